// The deformed frame with the states of its reinforcement: the layered bands
// of the member sections placed on the displaced frame, each end section
// turned by its node's rotation, with the cracks of the output members and a
// line per bar layer whose colour and pattern give the bar's state.
#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "viewer/scene/member_bands.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"
#include "viewer/data/number_text.h"

namespace {

// The band of a member on the deformed frame: the end sections through the
// displaced nodes, turned by the nodes' rotations, and the straight blend
// between them.
struct DeformedBand {
  double ax = 0, ay = 0, bx = 0, by = 0;  // displaced node positions
  double e = 0, f = 0;                    // end-section angles
  double L = 1;
  void A(double v, double& x, double& y) const {
    x = ax - std::sin(e) * v;
    y = ay + std::cos(e) * v;
  }
  void B(double v, double& x, double& y) const {
    x = bx - std::sin(f) * v;
    y = by + std::cos(f) * v;
  }
  void Vertex(double u, double v) const {
    double x1, y1, x2, y2;
    A(v, x1, y1);
    B(v, x2, y2);
    const double t = u / L;
    glVertex3f(static_cast<float>((1 - t) * x1 + t * x2), static_cast<float>((1 - t) * y1 + t * y2), 0.0f);
  }
  void VertexA(double v) const { Vertex(0, v); }
  void VertexB(double v) const { Vertex(L, v); }
};

void DrawText10(double x, double y, const std::string& text) {
  glRasterPos3f(static_cast<float>(x), static_cast<float>(y), 0.0003f);
  scene::DrawBitmapString(scene::Helvetica10(), text);
}

// A stress label: the value rounded to a whole number.
std::string WholePart(float v) { return vdata::FixedText(v, 0); }

}  // namespace

int CMesh3d::DrawDeformedFrame(int nodeCount, int memberCount) {
  const CModelSummary* summary = Summary();
  const CStageControl* sc = StageControl();
  const int Rmax = summary ? summary->GetMaxRebarLayers() : 0;
  const int M = summary ? summary->GetMemberCount() : 0;
  const double kappa =
      sc && sc->GetModelScale() != 0.0f ? double(sc->GetDeformationScale()) / sc->GetModelScale() : 0.0;
  const bool fill = FillsConcreteLayers();
  const bool crackLines = rebar_options_on[0] != 0;
  const bool rebarLines = rebar_options_on[1] != 0;
  const bool widthLabel = rebar_options_on[2] != 0;
  const bool stressLabels = rebar_options_off[0] != 0;
  const bool layerDivision = rebar_options_off[1] != 0;
  const bool memberLines = rebar_options_off[2] != 0;
  const bool layerOutlines = view_options && view_options->GetLayerLines();

  // A free end is a node that only one member has as an end.
  std::vector<int> ends(static_cast<size_t>(std::max(0, GetNodeCount())), 0);
  for (int i = 0; i < GetMemberCount(); ++i)
    if (const CMemberRecord* r = members.GetAt(i))
      for (int n : {r->GetStartNode(), r->GetEndNode()})
        if (n >= 0 && n < static_cast<int>(ends.size())) ++ends[static_cast<size_t>(n)];
  auto freeEnd = [&](int n) { return n >= 0 && n < static_cast<int>(ends.size()) && ends[size_t(n)] == 1; };

  // The layers' state: thin outlines, and fills offset behind them (the
  // polygon state touches no line). It is entered once for a run of members
  // and left before the cracks and bars of an output member, since changing
  // the renderer's state for every member is most of the cost of this picture
  // under a software renderer; the push saves the groups the layers change.
  const bool fills = fill && !hotspot_mode;
  bool layerState = false;
  auto EnterLayerState = [&] {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glLineWidth(0.1f);
    if (fills) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1.0f, 1.0f);
      glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
  };

  for (int m = 0; m < memberCount; ++m) {
    ClampCurrentStage();
    kx::BandFrame f;
    if (!kx::MemberBand(*this, m, f)) continue;
    DeformedBand band;
    band.L = f.L;
    band.ax = f.x1, band.ay = f.y1, band.bx = f.x2, band.by = f.y2;
    band.e = band.f = f.phi;
    const int stride = GetNodeCount() + 2;
    if (const CNodeResult* d = node_results.GetAt(f.start + stride * result_stage_index)) {
      band.ax += d->GetDisplacementX();
      band.ay += d->GetDisplacementY();
      band.e += d->GetRotationZ() * kappa;
    }
    if (const CNodeResult* d = node_results.GetAt(f.end + stride * result_stage_index)) {
      band.bx += d->GetDisplacementX();
      band.by += d->GetDisplacementY();
      band.f += d->GetRotationZ() * kappa;
    }
    const double midx = (band.ax + band.bx) / 2, midy = (band.ay + band.by) / 2;
    auto labelPoint = [&](double a, double b, double& x, double& y) {
      x = midx + f.c * a - f.s * b;
      y = midy + f.s * a + f.c * b;
    };

    // Layers: outlines on request, fills in the result colour.
    if (!layerState) {
      EnterLayerState();
      layerState = true;
    }
    double above = 0;
    // Without layer division the first layer spans the section and the others
    // are flat: they cover no pixel and are not sent. The outline colour is set
    // only for outlines (a fill sets its own), so that the fills of a run of
    // members reach the renderer as one batch.
    for (size_t k = 0; k < f.thickness.size(); ++k) {
      const double top = (f.D / 2 - above) / f.lambda;
      above = layerDivision ? above + f.thickness[k] : f.D;
      const double bottom = (f.D / 2 - above) / f.lambda;
      if (layerOutlines) {
        glColor3f(0.0f, 0.0f, 0.3f);
        glBegin(GL_LINES);
        if (memberLines || freeEnd(f.start)) band.VertexA(top), band.VertexA(bottom);
        if (memberLines || freeEnd(f.end)) band.VertexB(bottom), band.VertexB(top);
        band.VertexA(bottom), band.VertexB(bottom);
        band.VertexB(top), band.VertexA(top);
        glEnd();
      }
      if (fills && top != bottom) {
        glBegin(GL_QUADS);
        SetResultColor(f.number, static_cast<int>(k), result_family);
        band.VertexA(top);
        band.VertexA(bottom);
        band.VertexB(bottom);
        band.VertexB(top);
        glEnd();
      }
    }

    if (!kx::IsOutputMemberIndex(*this, m)) continue;
    // Cracks and bars are drawn in the state the picture had.
    glPopAttrib();
    layerState = false;

    if (crackLines) {
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      const LayerCracks lc = MemberCracks(f);
      if (widthLabel) {
        double a = 0, b = -f.d / 2 - 0.06 - member_label_offset, x, y;
        kx::LabelOffset(f.s, a, b, 0.05);
        labelPoint(a, b, x, y);
        DrawCrackWidthLabel(lc.largest, static_cast<float>(x), static_cast<float>(y));
      }
      DrawCrackPath(f, lc, [&](double u, double v) { band.Vertex(u, v); });
      glPopAttrib();
    }

    const CMemberTypeRecord* type = MemberType(f.type);
    const int nr = type ? std::min(type->GetRebarLayerCount(), Rmax) : 0;
    if (!rebarLines || nr <= 0) continue;
    // In hotspot mode the bars of the member the search examined show its
    // hits in the hotspot colours; its other bars, and the bars of every
    // other member, are not drawn.
    if (hotspot_mode && f.number != selected_member) continue;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    float upper = 0, lower = 0, lastYield = 0;
    for (int j = 0; j < nr; ++j) {
      const CRebarLayerRecord* bar = rebar_layers.GetAt((f.type - 1) * Rmax + j);
      if (!bar) continue;
      const CLongRebarResult* res = long_rebars.GetAt(kx::LayerRecord(j, Rmax, m, result_stage_index, M));
      lastYield = bar->GetFy();
      const float stress = res ? res->GetAverageStress() : 0.0f;
      if (j == 0) upper = stress;
      if (nr >= 2 && j == nr - 1) lower = stress;
      if (hotspot_mode) {
        if (!SetHotspotLayerColor(true, j)) continue;
      } else if (result_family == kFamilyNone) {
        SetColorRef(member_colour);
      } else {
        SetReinforcementColor(f.number, j, result_family);
      }
      const double y = (f.D / 2 - bar->GetDepth()) / f.lambda;
      glPushAttrib(GL_ENABLE_BIT);
      glLineWidth(1.0f);
      // A bar without a result at this stage has no state to show.
      const kx::RebarState st = res ? kx::RebarStateOf(res->GetAverageStress(), res->GetAverageStrain(), *bar)
                                : kx::RebarState::kNone;
      switch (st) {
        case kx::RebarState::kNone:
          break;
        case kx::RebarState::kYielding:
          glColor3f(0.223f, 1.0f, 0.078f);
          glLineWidth(2.0f);
          break;
        case kx::RebarState::kHardening:
          glColor3f(0.9f, 1.0f, 0.0f);
          glLineWidth(2.0f);
          break;
        case kx::RebarState::kBeforeRupture:
          glColor3f(1.0f, 0.0f, 0.0f);
          glLineWidth(2.0f);
          break;
        case kx::RebarState::kRuptured:
          glColor3f(1.0f, 0.0f, 0.0f);
          glLineWidth(2.0f);
          glLineStipple(1, 0xAAAA);
          glEnable(GL_LINE_STIPPLE);
          break;
      }
      glBegin(GL_LINES);
      band.VertexA(y);
      band.VertexB(y);
      glEnd();
      glPopAttrib();
      // The first yielding bar stops a playback that waits for it.
      if (res && res->GetAverageStress() >= bar->GetFy() && view_options && view_options->IsNextYieldingArmed()) {
        view_options->SetNextYieldingArmed(false);
        CViewOptionsPanel* panel = view_options;
        AfterBuild([panel] {
          panel->SetPlaying(0);
          panel->SetNextYieldingText("Show Next Yielding");
        });
      }
    }
    if (stressLabels) {
      glColor3f(0.0f, 0.0f, 0.0f);
      const float threshold = stress_label_percent * 0.01f * lastYield;
      const bool up = std::fabs(f.phi - 1.57) < 0.01;
      auto label = [&](float value, double a, double b, double df) {
        if (!(std::fabs(value) >= threshold)) return;
        double x, y;
        kx::LabelOffset(f.s, a, b, df);
        labelPoint(a, b, x, y);
        if (up) x -= 0.1;
        DrawText10(x, y, WholePart(value));
      };
      label(upper, 0, f.d / 2 + 0.12 + member_label_offset, 0.05);
      if (nr >= 2) label(lower, 0, -f.d / 2 - 0.12 - member_label_offset, 0.0);
    }
    glPopAttrib();
  }
  if (layerState) glPopAttrib();
  return 1;
}
