/*
 * Turns one result component into colours stored on node, member and element records. Apart from
 * materials, a ColorBy function first looks for its results and may stop with a message when there
 * are none. It then notes the view in ContourState and collects values, usually in a vector whose
 * last two slots hold the range. ColorNodesByValues or ColorMembersByValues sets the legend and
 * paints; truss and bond-slip results are painted directly. The caller must set result_family
 * beforehand, because the member painting reads it and nothing here writes it.
 */
#include "viewer/scene/contours.h"

#include <cmath>
#include <limits>

#include "viewer/data/app_services.h"
#include "viewer/scene/contour_rules.h"

namespace kx {

namespace {

// NaN fails every ordered comparison, so a missing value never widens the range in ValueRange.
// ColorNodesByValues and PaintMembers recognise it with isnan and give the no-data colour.
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// Built on first use and then shared by all colourings except the one by height, which takes its
// table from the caller.
const CSpectrumTable& Table() {
  static const CSpectrumTable t = [] {
    CSpectrumTable s;
    s.BuildSpectrum();
    return s;
  }();
  return t;
}

// The mask would turn -1 into 255, the top of the table, so callers must sort out a "no entry"
// result before they come here.
void Paint(CRgba& c, const CSpectrumTable& t, int entry) {
  const uint8_t e = uint8_t(entry & 0xFF);
  c.Set(t.GetRed(e), t.GetGreen(e), t.GetBlue(e));
}

// Used by the colourings that carry a view code and a caption. MemberFamily and ColorByBondSlip
// set their three fields themselves and leave those two as they were.
void Store(ContourState& st, int view, int component, int draw, int colour, const std::string& caption) {
  st.colour_mode = colour;
  st.draw_mode = draw;
  st.component = component;
  st.view_code = view;
  st.caption = caption;
}

// Keeps the divisions by the stage count valid while no stage has been counted yet.
int Stages(const ContourState& st) { return st.stage_count < 1 ? 1 : st.stage_count; }

// Output-member numbers of the detailed output, without the empty marker.
std::vector<int> Outputs(const CMesh3dData& m) {
  std::vector<int> list;
  // Null cells are skipped here and in ColorMembersByValues alike, so position j names the same
  // member when values are collected and when they are painted.
  for (int i = 0; i < m.output_members.GetSize(); ++i)
    if (const CIntCell* c = m.output_members.GetAt(i)) list.push_back(c->value);
  return OutputMemberNumbers(list);
}

std::vector<int> MemberNumbers(const CMesh3dData& m) {
  std::vector<int> numbers;
  for (int i = 0; i < m.members.GetSize(); ++i) {
    const CMemberRecord* r = m.members.GetAt(i);
    // A null record still takes a place, so that paint i belongs to member record i.
    numbers.push_back(r ? r->GetMemberNumber() : -1);
  }
  return numbers;
}

// Node families: component k of the node result (1..6).
float NodeField(const CNodeResult& r, int family, int component) {
  if (family == kFamilyDisplacements) {
    switch (component) {
      case 1: return r.GetDisplacementX();
      case 2: return r.GetDisplacementY();
      case 3: return r.GetDisplacementZ();
      case 4: return r.GetRotationX();
      case 5: return r.GetRotationY();
      case 6: return r.GetRotationZ();
    }
  } else {
    // Any family other than displacements is read as reactions; NodeFamily is called with just
    // these two.
    switch (component) {
      case 1: return r.GetReactionX();
      case 2: return r.GetReactionY();
      case 3: return r.GetReactionZ();
      case 4: return r.GetMomentX();
      case 5: return r.GetMomentY();
      case 6: return r.GetMomentZ();
    }
  }
  // A component outside 1 .. 6 gives every node the same value, so all of them end up in entry 0.
  return 0;
}

// Shared path of displacements and reactions. The empty check comes before Store, so a failed
// request leaves the previous view's settings in place.
int NodeFamily(CMesh3dData& m, ContourState& st, int family, int view, int component, int draw, int colour,
               const std::string& caption) {
  if (m.node_results.IsEmpty()) {
    ShowMessage("No Displacement Data! Check Input Files");
    return 0;
  }
  Store(st, view, component, draw, colour, caption);
  const int n = m.nodes.GetSize();
  const int N = m.GetNodeCount();
  std::vector<float> v(size_t(n) + 2, 0.0f);
  // A stage's block is N + 2 records long: with N = 4, node 1 of stage 2 is record 6 * 2 + 1 = 13.
  // The loop runs two past the nodes to fill the range slots, and a null record leaves its value
  // at 0.
  for (int i = 0; i < n + 2; ++i)
    if (const CNodeResult* r = m.node_results.GetAt((N + 2) * m.result_stage_index + i))
      v[size_t(i)] = NodeField(*r, family, component);
  // Must come before the block below, which replaces the legend range that this call sets.
  ColorNodesByValues(m, st, v, n);
  // The node records hold dx and dy times the drawing's deformation scale;
  // the colours do not depend on it, but the legend shows the values of the
  // file, which the per-file arrays keep as read (row i is node i). Records
  // filled without a stage file (no rows kept) are shown as they are.
  const std::vector<float>& read = component == 1 ? m.disp_x : m.disp_y;
  if (family == kFamilyDisplacements && (component == 1 || component == 2) && n > 0 && !read.empty()) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (int i = 0; i < n; ++i) {
      // A node without a row counts as 0 and so takes part in the range.
      const float x = size_t(i) < read.size() ? read[size_t(i)] : 0.0f;
      if (x < lo) lo = x;
      if (x > hi) hi = x;
    }
    // Fails when every row is NaN; the legend then keeps the range from the painting.
    if (lo <= hi) {
      st.legend_min = lo;
      st.legend_max = hi;
    }
  }
  st.dirty = true;
  return 1;
}

// The value of a layered family's component, or false for a component the
// family does not colour.
bool StressComponent(const CConcreteStressRecord& r, int family, int c, float& v) {
  if (family == kFamilyTotalStress) {
    if (c == 7) return v = r.GetFCX(), true;
    if (c == 8) return v = r.GetFCY(), true;
    if (c == 10) return v = r.GetVC(), true;
  } else if (family == kFamilyPrincipalStress) {
    if (c == 4) return v = r.GetFC1(), true;
    if (c == 5) return v = r.GetFC2(), true;
  }
  return false;
}

// Counterpart of StressComponent: v is written only when the result is true, so the caller's
// starting value stands for a component not listed here.
bool StrainComponent(const CNetStrainRecord& r, int family, int c, float& v) {
  if (family == kFamilyTotalStrain) {
    if (c == 7) return v = r.GetEX(), true;
    if (c == 8) return v = r.GetEY(), true;
    if (c == 10) return v = r.GetGXY(), true;
  } else if (family == kFamilyPrincipalStrain) {
    if (c == 1) return v = r.GetE1T(), true;
    if (c == 2) return v = r.GetE2T(), true;
    if (c == 4) return v = r.GetE1(), true;
    if (c == 5) return v = r.GetE2(), true;
  }
  return false;
}

// Has to agree with StressComponent and StrainComponent. A component accepted here but unknown
// there would paint its members as if their value were 0.
bool Colours(int family, int c) {
  switch (family) {
    case kFamilyTotalStress:
    case kFamilyTotalStrain: return c == 7 || c == 8 || c == 10;
    case kFamilyPrincipalStress: return c == 4 || c == 5;
    case kFamilyPrincipalStrain: return c == 1 || c == 2 || c == 4 || c == 5;
    case kFamilyTemperature: return true;
  }
  return false;
}

// Lowers the selected layer to L.
void ClampLayer(ContourState& st, int L) {
  // The lowered choice stays in the state and is not raised again for a later result with more
  // layers. With L = 0 the layer becomes 0 at most, LayeredRecordIndex refuses it, and the output
  // members have no value.
  if (st.selected_layer > L) st.selected_layer = L;
}

// Values of the output members from a layered list of `records` records; the
// value of record idx comes from read (NaN when the record is missing). The
// last two entries are the least and greatest value.
template <class Read>
std::vector<float> LayeredValues(CMesh3dData& m, const ContourState& st, int L, int records, Read read) {
  // Row j belongs to output member j, the order PaintMembers expects for families that are not
  // indexed by member.
  const std::vector<int> outputs = Outputs(m);
  const int count = int(outputs.size());
  std::vector<float> v(size_t(count) + 2, 0.0f);
  for (int j = 0; j < count; ++j) {
    const int k = m.element_id.Find5(outputs[size_t(j)]);
    // With 30 records, 2 stages and L = 3 a stage has 3 blocks of 5. Member index 1, stage 1,
    // layer 2 is then record 5 * (1 + 3 * 1) + 1 = 21.
    const int idx = LayeredRecordIndex(records, Stages(st), L, k, m.result_stage_index, st.selected_layer);
    v[size_t(j)] = idx < 0 ? kNoValue : read(idx);
  }
  // The two range slots lie behind the values being scanned, so writing them does not disturb the
  // scan. With no known value they keep low above high, which ColorMembersByValues takes as "no
  // data".
  ValueRange(v.data(), count, v[size_t(count)], v[size_t(count) + 1]);
  return v;
}

// Shared path of stress, strain and temperature. Stress and strain records come from the mesh,
// temperatures from the element results, and all of them are addressed through LayeredValues.
int LayeredFamily(CMesh3dData& m, ContourState& st, int family, int view, int component, int draw, int colour,
                  const std::string& caption, const ElementResults* e) {
  const bool stress = family == kFamilyTotalStress || family == kFamilyPrincipalStress;
  const bool temperature = family == kFamilyTemperature;
  const int layered = temperature ? (e ? int(e->temperatures.size()) : 0)
                      : stress    ? m.concrete_stresses.GetSize()
                                  : m.net_strains.GetSize();
  // Element records count as data too. When they are all there is, the view is still stored, and
  // the output members get no value and turn black.
  const int elementList = temperature ? 0 : e ? (stress ? e->element_stresses : e->element_strains) : 0;
  if (layered == 0 && elementList == 0 && (temperature || !st.alternate_results)) {
    ShowMessage(temperature ? "No Temperature Data! Check Input Files"
                : stress    ? "No Stress Data! Check Input Files"
                            : "No Strain Data! Check Input Files");
    return 0;
  }
  // Reached for stress or strain with alternate results present: success without a message, and
  // the state stays untouched.
  if (layered == 0 && elementList == 0) return 1;
  Store(st, view, component, draw, colour, caption);
  const CModelSummary* sum = m.Summary();
  const int L = sum ? sum->GetMaxConcreteLayers() : 0;
  ClampLayer(st, L);
  // A component the family does not colour still has its view stored, but no member is painted and
  // the state is not marked dirty.
  const bool colours = Colours(family, component);
  std::vector<float> v = LayeredValues(m, st, L, layered, [&](int idx) {
    float x = 0;
    if (!colours) return 0.0f;
    // Here e cannot be null: an index is handed out only when the record count is above 0, and for
    // temperatures that count comes from e.
    if (temperature) return e->temperatures[size_t(idx)];
    if (stress) {
      if (const CConcreteStressRecord* r = m.concrete_stresses.GetAt(idx)) StressComponent(*r, family, component, x);
      else return kNoValue;
    } else {
      if (const CNetStrainRecord* r = m.net_strains.GetAt(idx)) StrainComponent(*r, family, component, x);
      else return kNoValue;
    }
    return x;
  });
  if (colours) {
    ColorMembersByValues(m, st, v, int(v.size()) - 2);
    st.dirty = true;
  }
  return 1;
}

// Per-member families (end forces, deformations): record i of the stage.
template <class List, class Field>
int MemberFamily(CMesh3dData& m, ContourState& st, const List& list, const char* message, int component, int draw,
                 int colour, Field field) {
  if (list.IsEmpty()) {
    ShowMessage(message);
    return 0;
  }
  // The view code and the caption keep the values the caller gave them.
  st.colour_mode = colour;
  st.draw_mode = draw;
  st.component = component;
  const int count = m.members.GetSize();
  std::vector<float> v(size_t(count) + 2, 0.0f);
  for (int i = 0; i < count; ++i) {
    // Blocks are count + 2 records long: with 3 members, member 2 of stage 1 is record 5 * 1 + 2 =
    // 7.
    const auto* r = list.GetAt((count + 2) * m.result_stage_index + i);
    v[size_t(i)] = r ? field(*r) : kNoValue;
  }
  // The range is taken from the values just read and not from the two further records of the
  // block, so a missing record has no influence on it.
  ValueRange(v.data(), count, v[size_t(count)], v[size_t(count) + 1]);
  ColorMembersByValues(m, st, v, count);
  st.dirty = true;
  return 1;
}

}  // namespace

// Needs two passes, because no node can be placed before the whole range is known. The legend is
// left alone.
void ColorNodesByHeight(CMesh3dData& mesh, ContourState& st, const CSpectrumTable& table) {
  float lo = std::numeric_limits<float>::infinity(), hi = 0;
  for (int i = 0; i < mesh.nodes.GetSize(); ++i)
    if (const CNodeRecord* n = mesh.nodes.GetAt(i)) {
      if (n->GetZ() < lo) lo = n->GetZ();
      if (n->GetZ() > hi) hi = n->GetZ();
    }
  for (int i = 0; i < mesh.nodes.GetSize(); ++i)
    if (CNodeRecord* n = mesh.nodes.GetAt(i)) Paint(n->GetColor(), table, HeightColorIndex(n->GetZ(), lo, hi));
  st.dirty = true;
}

void ColorNodesUniform(CMesh3dData& mesh, ContourState& st, float r, float g, float b) {
  auto byte = [](float c) {
    const double v = double(c) * 255.0;
    // Clamped before the conversion, since a value outside the byte's range would wrap. The
    // fraction is dropped: 0.5 gives 127.
    return uint8_t(v <= 0 ? 0 : v >= 255 ? 255 : int(v));
  };
  for (int i = 0; i < mesh.nodes.GetSize(); ++i)
    if (CNodeRecord* n = mesh.nodes.GetAt(i)) n->SetColor(byte(r), byte(g), byte(b));
  st.dirty = true;
}

// Takes the range from the n values themselves; the two slots after them serve the legend only
// when n is 0. For the values 2, NaN and 6 the range is 2 .. 6, the first node gets entry 0, the
// last 255, and the middle one the job's node colour.
void ColorNodesByValues(CMesh3dData& mesh, ContourState& st, const std::vector<float>& v, int n) {
  if (n < 0 || v.size() < size_t(n) + 2) return;
  float lo = std::numeric_limits<float>::infinity(), hi = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < n; ++i) {
    if (v[size_t(i)] < lo) lo = v[size_t(i)];
    if (v[size_t(i)] > hi) hi = v[size_t(i)];
  }
  // The legend shows the range the colours were taken over: the known
  // values (unknown ones never compare); with none, the legend's "no data"
  // range 0 .. 0.
  if (n > 0 && !(lo <= hi)) lo = hi = 0.0f;
  st.legend_min = n > 0 ? lo : v[size_t(n)];
  st.legend_max = n > 0 ? hi : v[size_t(n) + 1];
  const CSpectrumTable& t = Table();
  // A node whose value is unknown keeps the job's node colour, the colour
  // of a node no result has coloured: its "no data" colour.
  const unsigned nd = mesh.custom_node_colour;
  for (int i = 0; i < n; ++i)
    if (CNodeRecord* node = mesh.nodes.GetAt(i)) {
      // Tested first because NodeColorIndex answers 0 for a NaN, which would look like the lowest
      // value.
      if (std::isnan(v[size_t(i)]))
        node->SetColor(nd & 0xFF, (nd >> 8) & 0xFF, (nd >> 16) & 0xFF);
      else
        Paint(node->GetColor(), t, NodeColorIndex(v[size_t(i)], lo, hi));
    }
  st.dirty = true;
}

// Unlike the node version it takes the range from the last two slots of v, so the caller must have
// filled them. Members are handled first; point and bond elements follow only when e is given.
void ColorMembersByValues(CMesh3dData& mesh, ContourState& st, const std::vector<float>& v, int n,
                          ElementResults* e) {
  if (n < 0 || v.size() < size_t(n) + 2) return;
  const float lo = v[size_t(n)], hi = v[size_t(n) + 1];
  // No known value: the legend's "no data" range 0 .. 0.
  const bool known = lo <= hi;
  st.legend_min = known ? lo : 0.0f;
  st.legend_max = known ? hi : 0.0f;
  const int f = st.result_family;
  // These families keep one value per member index; the others keep one per output member. A wrong
  // result_family would therefore pair members with the values of others.
  const bool byIndex = f == kFamilyMaterials || f == kFamilyEndForces || f == kFamilyDeformations;
  std::vector<int> outputs;
  for (int i = 0; i < mesh.output_members.GetSize(); ++i)
    if (const CIntCell* c = mesh.output_members.GetAt(i)) outputs.push_back(c->value);
  // The list goes in with its possible -1 marker, which PaintMembers removes.
  const auto paints = PaintMembers(MemberNumbers(mesh), byIndex, outputs,
                                   [&](int number) { return mesh.element_id.Find5(number); }, v, n);
  const CSpectrumTable& t = Table();
  for (size_t i = 0; i < paints.size(); ++i) {
    CMemberRecord* r = mesh.members.GetAt(int(i));
    if (!r) continue;
    // Members marked keep fall through both tests and retain the colour of an earlier painting.
    if (paints[i].kind == MemberPaint::black) r->SetColor(0, 0, 0);
    else if (paints[i].kind == MemberPaint::entry) Paint(r->GetColor(), t, paints[i].index);
  }
  st.dirty = true;
  // Of the callers here, ColorByMaterial is the one that passes element results.
  if (!e) return;

  // Point and bond elements: for materials by their type or number offset by
  // the member-type count, black for every other family.
  const CModelSummary* sum = mesh.Summary();
  const float types = sum ? float(sum->GetMemberTypeCount()) : 0.0f;
  auto element = [&](CRgba& c, int key) {
    if (f != kFamilyMaterials) {
      c.Set(0, 0, 0);
      return;
    }
    int k = mesh.element_id.Find0(key);
    // A key missing from the map serves as its own index, the same rule PaintMembers follows for
    // members.
    if (k < 0) k = key;
    if (k < 0 || k >= n) return;
    const int idx = MemberColorIndex(types + v[size_t(k)], lo, hi);
    if (idx >= 0) Paint(c, t, idx);
  };
  // Colours and keys are parallel arrays; stopping at the shorter one keeps both accesses in
  // range.
  for (size_t i = 0; i < e->point_colours.size() && i < e->point_types.size(); ++i)
    element(e->point_colours[i], e->point_types[i]);
  for (size_t i = 0; i < e->bond_colours.size() && i < e->bond_numbers.size(); ++i)
    element(e->bond_colours[i], e->bond_numbers[i]);
  for (size_t i = 0; i < e->bond_colours2.size() && i < e->bond_numbers2.size(); ++i)
    element(e->bond_colours2[i], e->bond_numbers2[i]);
}

int ColorByDisplacement(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                        const std::string& caption) {
  return NodeFamily(m, st, kFamilyDisplacements, view, component, draw, colour, caption);
}

int ColorByReaction(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                    const std::string& caption) {
  return NodeFamily(m, st, kFamilyReactions, view, component, draw, colour, caption);
}

// Uses the member type as the value and fills the range slots itself. The component in the state
// is not changed.
void ColorByMaterial(CMesh3dData& m, ContourState& st, int view, int draw, int colour, const std::string& caption,
                     ElementResults* elements) {
  st.colour_mode = colour;
  st.draw_mode = draw;
  st.view_code = view;
  st.caption = caption;
  const int n = m.member_type_of_member.GetSize();
  std::vector<float> v(size_t(n) + 2, 0.0f);
  for (int i = 0; i < n; ++i) v[size_t(i)] = float(m.MemberTypeAt(i));
  // A fixed range from 1 to the type count gives a type the same colour whichever types are in
  // use: type 2 of 3 gets ceil(1 / 2 * 255) = 128.
  v[size_t(n)] = 1;
  const CModelSummary* sum = m.Summary();
  v[size_t(n) + 1] = sum ? float(sum->GetMemberTypeCount()) : 1.0f;
  ColorMembersByValues(m, st, v, n, elements);
  st.dirty = true;
}

int ColorByTotalStress(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* e) {
  return LayeredFamily(m, st, kFamilyTotalStress, view, component, draw, colour, caption, e);
}

int ColorByTotalStrain(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* e) {
  return LayeredFamily(m, st, kFamilyTotalStrain, view, component, draw, colour, caption, e);
}

int ColorByPrincipalStress(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                           const std::string& caption, const ElementResults* e) {
  return LayeredFamily(m, st, kFamilyPrincipalStress, view, component, draw, colour, caption, e);
}

int ColorByPrincipalStrain(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                           const std::string& caption, const ElementResults* e) {
  return LayeredFamily(m, st, kFamilyPrincipalStrain, view, component, draw, colour, caption, e);
}

// A temperature record is a single number, so the component is stored for the view but does not
// select a value.
int ColorByTemperature(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, const ElementResults* e) {
  return LayeredFamily(m, st, kFamilyTemperature, view, component, draw, colour, caption, e);
}

// The component number carries both the direction and the quantity: it repeats every four
// directions, and each further group of four is another quantity.
int ColorByReinforcement(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                         const std::string& caption) {
  if (m.long_rebars.IsEmpty() && m.trans_rebars.IsEmpty()) {
    ShowMessage("No Stress Data! Check Input Files");
    return 0;
  }
  // Component 7 gives 6 % 4 + 1 = 3 and component 9 gives 1. A component below 1 gives 0, which is
  // neither reinforcement and paints nothing.
  const int direction = component >= 1 ? (component - 1) % 4 + 1 : 0;
  // Direction 1 is the longitudinal reinforcement; directions 2 and 3 both
  // show the transverse reinforcement (the frame has two directions).
  const bool longitudinal = direction == 1;
  const bool transverse = direction == 2 || direction == 3;
  // The first check passes when either list has records; this one asks for the list the direction
  // needs, still before any state is changed.
  if ((longitudinal && m.long_rebars.IsEmpty()) || (transverse && m.trans_rebars.IsEmpty())) {
    ShowMessage("No Stress Data! Check Input Files");
    return 0;
  }
  Store(st, view, component, draw, colour, caption);
  if (!longitudinal && !transverse) return 1;  // direction 4 paints nothing

  const CModelSummary* sum = m.Summary();
  // Transverse records are laid out by concrete layers and longitudinal ones by rebar layers, so L
  // must match the list or the block length comes out wrong.
  const int L = sum ? (longitudinal ? sum->GetMaxRebarLayers() : sum->GetMaxConcreteLayers()) : 0;
  ClampLayer(st, L);
  // Moves direction 2 onto direction 3, whose numbers the transverse switch knows: 6 becomes 7 and
  // 10 becomes 11. It has to follow Store, which would overwrite it, and precede the reading of c.
  if (direction == 2 && !Outputs(m).empty()) st.component = component + 1;
  const int c = st.component;
  const int records = longitudinal ? m.long_rebars.GetSize() : m.trans_rebars.GetSize();
  std::vector<float> v = LayeredValues(m, st, L, records, [&](int idx) {
    if (longitudinal) {
      const CLongRebarResult* r = m.long_rebars.GetAt(idx);
      if (!r) return kNoValue;
      switch (c) {
        case 1: return r->GetAverageStrain();
        case 5: return r->GetStrainAtCrack();
        case 9: return r->GetAverageStress();
        case 13: return r->GetCrackStress();
      }
    } else {
      const CTransRebarResult* r = m.trans_rebars.GetAt(idx);
      if (!r) return kNoValue;
      switch (c) {
        case 3: return r->GetAverageStrain();
        case 7: return r->GetCrackStrain();
        case 11: return r->GetAverageStress();
        case 15: return r->GetCrackStress();
      }
    }
    // A component beyond the listed ones counts as 0 for every member.
    return 0.0f;
  });
  ColorMembersByValues(m, st, v, int(v.size()) - 2);
  st.dirty = true;
  return 1;
}

// Paints members from truss and point elements from truss2 on one common scale, so that equal
// colours mean equal values in both.
int ColorByTrussResult(CMesh3dData& m, ContourState& st, int view, int component, int draw, int colour,
                       const std::string& caption, ElementResults* e) {
  const bool members = e && !m.members.IsEmpty() && !e->truss.empty();
  const bool points = e && !e->point_types.empty() && !e->truss2.empty();
  if (!members && !points) {
    // With alternate results the request succeeds silently and leaves the state as it was.
    if (!st.alternate_results) ShowMessage("There are no Truss Elements!");
    return st.alternate_results ? 1 : 0;
  }
  Store(st, view, component, draw, colour, caption);
  const int stages = Stages(st);
  // Each stage ends with two range records: 12 records in 2 stages leave 12 / 2 - 2 = 4 elements.
  const int nm = int(e->truss.size()) / stages - 2;
  const int np = int(e->truss2.size()) / stages - 2;
  // Component 1 average strain, 2 strain at crack, 3 average stress, 4 stress at crack.
  auto field = [&](const std::array<float, 4>& r) {
    switch (component) {
      // The record holds the two stresses first and the two strains after them, the reverse of the
      // component order.
      case 1: return r[2];
      case 2: return r[3];
      case 3: return r[0];
      case 4: return r[1];
    }
    return 0.0f;
  };
  float lo = 3.4e38f, hi = -3.4e38f;
  std::vector<float> v;
  // Appends one list's values for the selected stage and widens the common range by the two
  // records that close its block.
  auto take = [&](const std::vector<std::array<float, 4>>& list, int count) {
    if (count <= 0) return;
    const size_t base = size_t(count + 2) * size_t(m.result_stage_index);
    // A list that ends before the selected stage does is left out whole and does not affect the
    // range.
    if (base + size_t(count) + 2 > list.size()) return;
    for (int i = 0; i < count; ++i) v.push_back(field(list[base + size_t(i)]));
    lo = std::fmin(lo, field(list[base + size_t(count)]));
    hi = std::fmax(hi, field(list[base + size_t(count) + 1]));
  };
  take(e->truss, nm);
  // Marks where the member values end and the point-element values begin in v.
  const size_t nMembers = v.size();
  take(e->truss2, np);
  st.legend_min = lo;
  st.legend_max = hi;
  const CSpectrumTable& t = Table();
  // Value i goes to member record i directly, with no lookup by number.
  for (size_t i = 0; i < nMembers; ++i)
    if (CMemberRecord* r = m.members.GetAt(int(i))) Paint(r->GetColor(), t, NodeColorIndex(v[i], lo, hi));
  for (size_t i = nMembers; i < v.size() && i - nMembers < e->point_colours.size(); ++i)
    Paint(e->point_colours[i - nMembers], t, NodeColorIndex(v[i], lo, hi));
  st.dirty = true;
  return 1;
}

// Paints both sets of bond elements from one list of slip records, found through the element map.
// View code and caption are not changed.
int ColorByBondSlip(CMesh3dData& m, ContourState& st, int component, int draw, int colour, ElementResults* e) {
  if (!e || (e->bond_numbers.empty() && e->bond_numbers2.empty()) || e->bond_slip.empty()) {
    ShowMessage("There are no Bond Slip Elements!");
    return 0;
  }
  st.colour_mode = colour;
  st.draw_mode = draw;
  st.component = component;
  const int n = int(e->bond_slip.size()) / Stages(st) - 2;
  const size_t base = size_t(n + 2) * size_t(m.result_stage_index);
  // The test of n comes first because a negative n would turn into a huge index in the size
  // comparison.
  if (n <= 0 || base + size_t(n) + 2 > e->bond_slip.size()) return 1;  // too few records a stage
  // Components 1 to 3 read slots 0 to 2, while component 4 reads slot 5. A slot outside 0 .. 5 is
  // read as 0.
  const int slot = component == 4 ? 5 : component - 1;
  auto field = [&](size_t i) { return slot >= 0 && slot < 6 ? e->bond_slip[i][size_t(slot)] : 0.0f; };
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(field(base + size_t(i)));
  // The range comes from the two records that close the stage's block and is not computed from the
  // values.
  const float lo = field(base + size_t(n)), hi = field(base + size_t(n) + 1);
  st.legend_min = lo;
  st.legend_max = hi;
  const CSpectrumTable& t = Table();
  int current = 0;  // an element whose number is not found keeps the last index found
  // The captured index runs on from one call to the next, so the second list starts with the last
  // index found in the first.
  auto paint = [&](std::vector<CRgba>& colours, const std::vector<int>& numbers, bool blackForSlip) {
    for (size_t i = 0; i < colours.size() && i < numbers.size(); ++i) {
      const int k = m.element_id.Find9(numbers[i]);
      // Updated before the black case is decided, so component 3 still moves the index on for the
      // second list.
      if (k >= 0) current = k;
      if (blackForSlip) colours[i].Set(0, 0, 0);
      else if (current < n) Paint(colours[i], t, NodeColorIndex(v[size_t(current)], lo, hi));
    }
  };
  paint(e->bond_colours, e->bond_numbers, component == 3);
  paint(e->bond_colours2, e->bond_numbers2, false);
  st.dirty = true;
  return 1;
}

int ColorByMemberEndForce(CMesh3dData& m, ContourState& st, int component, int draw, int colour) {
  return MemberFamily(m, st, m.end_forces, "No Member End Force Data! Check Input Files", component, draw, colour,
                      [component](const CMemberEndForces& r) {
                        // Whatever is not listed gives 0 for every member, a range without width,
                        // and so entry 0 throughout.
                        switch (component) {
                          case 1: return r.GetN1();
                          case 2: return r.GetV1();
                          case 3: return r.GetM1();
                          case 4: return r.GetN2();
                          case 5: return r.GetV2();
                          case 6: return r.GetM2();
                          case 7: return r.GetUnbalancedRatio();
                        }
                        return 0.0f;
                      });
}

// Same path as the end forces with another list and reader: MemberFamily takes care of the stage,
// the range, the painting and the message for an empty list.
int ColorByMemberDeformation(CMesh3dData& m, ContourState& st, int component, int draw, int colour) {
  return MemberFamily(m, st, m.deformations, "No Member Deformation Data! Check Input Files", component, draw, colour,
                      [component](const CMemberDeformation& r) {
                        switch (component) {
                          case 1: return r.GetECL();
                          case 2: return r.GetGXY();
                          case 3: return r.GetPHI();
                          case 4: return r.GetESLMax();
                          case 5: return r.GetESLMin();
                          case 6: return r.GetESTMax();
                          case 7: return r.GetWCRMax();
                        }
                        return 0.0f;
                      });
}

}  // namespace kx
