// Layered member sections with crack-width classes: each member as a band as
// deep as its concrete section, divided into its layers and filled with the
// colour of the result shown; output members also get their crack through
// the layers, classed by crack width, and the largest width as a label.
#include <GL/gl.h>

#include <algorithm>

#include "viewer/scene/member_bands.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

// Components 1 to 16 repeat the same four kinds, so 1, 5, 9 and 13 give 0 and component 7 gives 2.
// Anything outside the range gives -1.
int ReinforcementKind(int component) { return component >= 1 && component <= 16 ? (component - 1) % 4 : -1; }

// In the reinforcement family, kinds 0 and 1 leave the layers empty: component 5 is kind 0, so
// only outlines and cracks are drawn. Kinds 2, 3 and the out-of-range -1 are filled.
bool CMesh3d::FillsConcreteLayers() const {
  if (result_family != kFamilyReinforcement) return true;
  const int kind = ReinforcementKind(result_component);
  return kind != 0 && kind != 1;
}

// Width and angle get exactly one entry per layer of the band, so both can be indexed like f.top.
// A layer without a record counts as width 0 or angle 0.
CMesh3d::LayerCracks CMesh3d::MemberCracks(const kx::BandFrame& f) const {
  const CModelSummary* summary = Summary();
  const int Lmax = summary ? summary->GetMaxConcreteLayers() : 0;
  const int M = summary ? summary->GetMemberCount() : 0;
  LayerCracks lc;
  for (size_t k = 0; k < f.top.size(); ++k) {
    const int r = kx::LayerRecord(static_cast<int>(k), Lmax, f.member, result_stage_index, M);
    const CCrackConditionRecord* crack = cracks.GetAt(r);
    const CNetStrainRecord* strain = net_strains.GetAt(r);
    lc.width.push_back(crack ? crack->GetValue(0) : 0.0f);
    lc.angle.push_back(strain ? strain->GetCrackAngle() : 0.0f);
    if (lc.width.back() > lc.largest) lc.largest = lc.width.back();
  }
  return lc;
}

void CMesh3d::DrawCrackWidthLabel(float largest, float x, float y) {
  // Written as a negated comparison so that NaN is turned away along with widths below 0.1.
  if (!(largest >= 0.1f)) return;
  // GL takes the bitmap colour when the raster position is set, so the colour has to come first.
  glColor3f(0.0f, 0.0f, 0.0f);
  glRasterPos3f(x, y, 0.0003f);
  scene::DrawBitmapString(scene::Helvetica10(), kx::CrackWidthText(largest));
}

// Colour and line width change only when the path enters another layer. GL forbids glLineWidth
// between glBegin and glEnd, so each piece has its own pair. The caller restores both settings.
void CMesh3d::DrawCrackPath(const kx::BandFrame& f, const LayerCracks& lc,
                            const std::function<void(double, double)>& vertex) {
  int layer = -1;
  for (const kx::CrackPiece& p : kx::CrackPath(f.L, f.top, f.bot, lc.width, lc.angle)) {
    if (p.layer != layer) {
      layer = p.layer;
      const kx::CrackClass cc = kx::CrackClassOf(lc.width[layer]);
      glColor3f(cc.r, cc.g, cc.b);
      glLineWidth(cc.width);
    }
    glBegin(GL_LINES);
    vertex(p.u0, p.v0);
    vertex(p.u1, p.v1);
    glEnd();
  }
}

int CMesh3d::DrawMemberSections(int nodeCount, int memberCount) {
  const bool fill = FillsConcreteLayers();
  for (int m = 0; m < memberCount; ++m) {
    ClampCurrentStage();
    kx::BandFrame f;
    // Skipping happens before any attribute push, which keeps the stack balanced.
    if (!kx::MemberBand(*this, m, f)) continue;
    // Here u runs along the member from 0 to f.L and v across it from h down to -h.
    auto vertex = [&](double u, double v) {
      float x, y;
      f.At(u, v, x, y);
      glVertex3f(x, y, 0.0f);
    };
    const double h = f.d / 2;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLineWidth(1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    vertex(0, h);
    vertex(f.L, h);
    vertex(f.L, -h);
    vertex(0, -h);
    glEnd();
    glPopAttrib();

    if (fill) {
      for (size_t k = 0; k < f.top.size(); ++k) {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // Pushes the fill back in depth, so that the outline and cracks in the same z = 0 plane
        // stay visible.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (!hotspot_mode) {
          glBegin(GL_QUADS);
          SetResultColor(f.number, static_cast<int>(k), result_family);
          vertex(f.L, f.top[k]);
          vertex(0, f.top[k]);
          vertex(0, f.bot[k]);
          vertex(f.L, f.bot[k]);
          glEnd();
        }
        glPopAttrib();
      }
    }

    if (!kx::IsOutputMemberIndex(*this, m)) continue;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    const LayerCracks lc = MemberCracks(f);
    // With depth 0.2 and no extra offset, b starts at 0.22; the portal's beam at y = 0.75 ends up
    // with its label at (-0.025, 0.92).
    double a = 0, b = h + 0.12 + member_label_offset;
    kx::LabelOffset(f.s, a, b, 0.05);
    float lx, ly;
    f.At(f.L / 2 + a, b, lx, ly);
    DrawCrackWidthLabel(lc.largest, lx, ly);
    DrawCrackPath(f, lc, vertex);
    glPopAttrib();
  }
  return 1;
}
