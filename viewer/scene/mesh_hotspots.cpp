// Hotspots, section cuts and the member layer and crack views. The geometry
// and the search are in member_views.cpp; this file puts them into the
// display list being compiled.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "viewer/scene/glyph_emit.h"
#include "viewer/scene/member_views.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

// No choice of the hotspot dialog selects a node or a member variable.
int CMesh3d::FindNodeHotspots(float, float) { return 1; }
int CMesh3d::FindElementHotspots(float, float) { return 1; }
int CMesh3d::FindMemberHotspots(float, float, int, int) { return 1; }
// The cut-plane buttons are never enabled, so no plane is cut.
int CMesh3d::DrawSectionYZ(float&, int) { return 1; }
int CMesh3d::DrawSectionXZ(float&, int) { return 1; }
int CMesh3d::DrawSectionXY(float&, int) { return 1; }

// Clears the limits and the variable flags, after which HotspotVariableChosen gives -1; the hit
// lists, category flags and range modes keep their values.
void CMesh3d::ResetHotspots() {
  hotspot_lower = 0.0f;
  hotspot_upper = 0.0f;
  std::fill(std::begin(hotspot_variable), std::end(hotspot_variable), 0);
}

// The lowest flagged index wins: with flags 0 and 1 both set the result is 0. With none set it is
// -1, which FindLayerHotspots passes to the search unchanged.
int CMesh3d::HotspotVariableChosen() const {
  for (int v = 0; v < kx::kHotspotVariables; ++v)
    if (hotspot_variable[v]) return v;
  return -1;
}

// The limits come from the arguments, not from hotspot_lower and hotspot_upper, and the three
// modes may be set together.
int CMesh3d::FindLayerHotspots(float lower, float upper) {
  kx::RangeModes modes;
  modes.reversed = hotspot_range_mode[kx::kRangeReversed] != 0;
  modes.between = hotspot_range_mode[kx::kRangeBetween] != 0;
  modes.equal = hotspot_range_mode[kx::kRangeEqual] != 0;
  kx::LayerHits h =
      kx::FindLayerHits(*this, selected_member, HotspotVariableChosen(), result_stage_index, lower, upper, modes);
  // These assignments replace the whole lists of the last search, so a search without hits also
  // empties what SetHotspotLayerColor will colour.
  hotspot_hits[kx::kHitsConcreteBetween] = std::move(h.concreteBetween);
  hotspot_hits[kx::kHitsConcreteOver] = std::move(h.concreteOver);
  hotspot_hits[kx::kHitsRebarBetween] = std::move(h.rebarBetween);
  hotspot_hits[kx::kHitsRebarOver] = std::move(h.rebarOver);
  return 1;
}

// No attributes are pushed here, so the colour and line width stay current after the return; with
// zero members no GL drawing call is made.
int CMesh3d::DrawHotspotWireframe() {
  const int m = GetMemberCount();
  if (m == 0) return 1;
  glColor3f(0.0f, 0.0f, 0.3f);
  glLineWidth(1.0f);
  glBegin(GL_LINES);
  for (int i = 0; i < m; ++i) {
    const CMemberRecord* rec = members.GetAt(i);
    const CNodeRecord* a = rec ? nodes.GetAt(rec->GetStartNode()) : nullptr;
    const CNodeRecord* b = rec ? nodes.GetAt(rec->GetEndNode()) : nullptr;
    // GL_LINES pairs vertices in the order they arrive, so a member sends both ends or none: a
    // single vertex would join this member to the next and shift the pairs after it.
    if (!a || !b) continue;
    float pa[3] = {a->GetX(), a->GetY(), a->GetZ()};
    float pb[3] = {b->GetX(), b->GetY(), b->GetZ()};
    if (show_deformed) {
      const CNodeResult* da = NodeDisplacement(rec->GetStartNode());
      const CNodeResult* db = NodeDisplacement(rec->GetEndNode());
      // With the deformed shape shown, a member lacking a result at either end is left out, not
      // drawn at its undeformed place.
      if (!da || !db) continue;
      pa[0] += da->GetDisplacementX(), pa[1] += da->GetDisplacementY(), pa[2] += da->GetDisplacementZ();
      pb[0] += db->GetDisplacementX(), pb[1] += db->GetDisplacementY(), pb[2] += db->GetDisplacementZ();
    }
    glVertex3fv(pa);
    glVertex3fv(pb);
  }
  glEnd();
  return 1;
}

namespace {

bool Holds(const std::vector<int>& list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); }

}  // namespace

// True means a colour was set; on false the current colour is untouched and the callers leave the
// fill out. The between list is searched first, so a layer in both lists takes hotspot_colour1.
bool CMesh3d::SetHotspotLayerColor(bool rebar, int i) const {
  const unsigned char category = hotspot_category[rebar ? kx::kHotRebarCategory : kx::kHotConcreteCategory];
  const auto& between = hotspot_hits[rebar ? kx::kHitsRebarBetween : kx::kHitsConcreteBetween];
  const auto& over = hotspot_hits[rebar ? kx::kHitsRebarOver : kx::kHitsConcreteOver];
  if (!category) return false;
  if (Holds(between, i)) {
    SetColorRef(hotspot_colour1);
    return true;
  }
  if (Holds(over, i)) {
    SetColorRef(hotspot_colour2);
    return true;
  }
  return false;
}

namespace {

bool HotspotColour(const CMesh3d& mesh, bool rebar, int i) { return mesh.SetHotspotLayerColor(rebar, i); }

}  // namespace

// Outlines and fills of the layer rectangles or bands (x from -half to +half).
static void DrawLayerBoxes(CMesh3d& mesh, int number, const std::vector<float>& top,
                           const std::vector<float>& bottom, const std::vector<float>& left,
                           const std::vector<float>& right) {
  glLineWidth(1.0f);
  // The length of top sets the count, so the other three lists must be at least as long. Every
  // layer gets its outline, even when its fill is skipped below.
  for (size_t i = 0; i < top.size(); ++i) {
    glColor3f(0.0f, 0.0f, 0.3f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(right[i], top[i], 0.0f);
    glVertex3f(left[i], top[i], 0.0f);
    glVertex3f(left[i], bottom[i], 0.0f);
    glVertex3f(right[i], bottom[i], 0.0f);
    glEnd();
  }
  if (!mesh.FillsConcreteLayers()) return;
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The positive offset moves the fills back in depth, so the outlines at the same z = 0 stay
  // visible. It is still enabled on return; the callers' glPopAttrib ends it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  for (size_t i = 0; i < top.size(); ++i) {
    const int layer = static_cast<int>(i);
    if (mesh.hotspot_mode) {
      if (!HotspotColour(mesh, false, layer)) continue;
    } else if (mesh.result_family == kFamilyNone) {
      CMesh3d::SetColorRef(mesh.custom_node_colour);
    } else {
      mesh.SetResultColor(number, layer, mesh.result_family);
    }
    glBegin(GL_QUADS);
    glVertex3f(right[i], top[i], 0.0f);
    glVertex3f(left[i], top[i], 0.0f);
    glVertex3f(left[i], bottom[i], 0.0f);
    glVertex3f(right[i], bottom[i], 0.0f);
    glEnd();
  }
}

int CMesh3d::DrawMemberLayerView(int member) {
  kx::SectionView v;
  if (!kx::MemberSectionView(*this, member, v)) return 1;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  std::vector<float> left(v.half.size());
  std::transform(v.half.begin(), v.half.end(), left.begin(), [](float h) { return -h; });
  DrawLayerBoxes(*this, member, v.top, v.bottom, left, v.half);

  // Set again for the bars because DrawLayerBoxes returns before its own fill setup when concrete
  // layers are not filled.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  for (const kx::BarRow& row : v.bars) {
    if (hotspot_mode) {
      if (!HotspotColour(*this, true, row.layer)) continue;
    } else if (result_family == kFamilyNone) {
      SetColorRef(member_colour);
    } else {
      SetReinforcementColor(member, row.layer, result_family);
    }
    const float r = row.diameter / 2;
    for (float x : row.x) {
      glBegin(GL_TRIANGLE_FAN);
      // The fan starts on the rim, not at the centre, which still fills a convex disc. Steps of 15
      // degrees from 0 to 360 give 25 vertices, the last closing on the first.
      for (int a = 0; a <= 360; a += 15) {
        const double t = a * 0.017453292;
        // Bars and concrete carry the same polygon offset, so this small z is what sets the discs
        // apart from the fills at z = 0.
        glVertex3f(x + r * static_cast<float>(std::sin(t)), row.y + r * static_cast<float>(std::cos(t)), 0.0001f);
      }
      glEnd();
    }
  }
  glPopAttrib();
  return 1;
}

int CMesh3d::DrawMemberCrackView(int member) {
  // The stage drawn is the result stage slot; the view does not move the
  // scene's stage while the list is being compiled.
  kx::CrackView v;
  if (!kx::MemberCrackView(*this, member, result_stage_index, v)) return 1;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // The bands share one left and one right edge; repeating them per band lets DrawLayerBoxes draw
  // this view too.
  const std::vector<float> left(v.top.size(), v.xL), right(v.top.size(), v.xR);
  DrawLayerBoxes(*this, member, v.top, v.bottom, left, right);

  glLineWidth(2.0f);
  for (const kx::CrackSegment& s : v.segments) {
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    glVertex3f(s.x0, s.y0, 0.0f);
    glVertex3f(s.x1, s.y1, 0.0f);
    glEnd();
  }
  // glRasterPos latches the current colour for the bitmaps that follow, so the colour is set
  // before the positions.
  glColor3f(0.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < v.top.size(); ++i) {
    const float ym = (v.top[i] + v.bottom[i]) / 2;
    glRasterPos3f(v.xR + 0.05f, ym, 0.0f);
    scene::DrawBitmapString(scene::Helvetica10(), std::to_string(i + 1));
    // The width ends left of the band: its start stands back by the text's
    // length at the view's scale (about 0.07 scene units a character).
    const std::string width = kx::CrackWidthLabel(v.width[i]);
    glRasterPos3f(v.xL - 0.05f - 0.07f * float(width.size()), ym, 0.0f);
    scene::DrawBitmapString(scene::Helvetica10(), width);
    glRasterPos3f(v.xR + 0.2f, ym, 0.0f);
    scene::DrawBitmapString(scene::Helvetica10(), kx::CrackAngleLabel(v.angle[i]));
  }
  glPopAttrib();
  return 1;
}

// ---- member result colours ----------------------------------------------------

void CMesh3d::SetResultColor(int memberNumber, int layer, int family) {
  const int i = kx::LayerColourIndex(*this, memberNumber, layer, family, result_component, result_stage_index);
  if (i < 0) {
    SetColorRef(custom_node_colour);
    return;
  }
  kx::ContourColour(i).Apply();
}

void CMesh3d::SetReinforcementColor(int memberNumber, int layer, int family) {
  const int i = kx::BarColourIndex(*this, memberNumber, layer, family, result_component, result_stage_index);
  // Tested before the general negative case: -2 keeps the current colour, so a bar row then takes
  // whatever was set last, such as the previous row's colour. Other negative indices give black.
  if (i == -2) return;
  if (i < 0) {
    glColor3f(0.0f, 0.0f, 0.0f);
    return;
  }
  kx::ContourColour(i).Apply();
}
