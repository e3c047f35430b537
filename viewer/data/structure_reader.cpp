// The expanded structure echo (.S5E) into the model half of a new mesh:
// summary, members and their maps, nodes with normalised coordinates and
// restraints, member types with their layers, the output-member list, the
// model boxes and the two scales.
//
// Tables are read as a fixed number of words per row. Node numbers of the
// member and restraint tables, member-type numbers and the output-member
// entries are checked against their lists: a value outside makes the echo
// invalid (result 0), as does a model whose nodes all coincide.
#include <cmath>

#include "viewer/data/capacities.h"
#include "viewer/data/names.h"
#include "viewer/data/parse.h"
#include "viewer/data/result_reader.h"

using vdata::to_float;
using vdata::to_int;
using vdata::word_at;

namespace {

struct MemberLayout {
  const char* key;
  int dash_words;
  bool has_sp;
  bool has_out;
};

// First match wins: the SP-only and OUT+SP keys before the OUT-only key, the
// plain key last.
const MemberLayout kLayouts[] = {
    {"Member     Inc1     Inc2     Member Type    SP", 5, true, false},
    {"Member     Inc1     Inc2     Member Type   OUT    SP", 6, true, true},
    {"Member     Inc1     Inc2     Member Type    OUT", 5, false, true},
    {"Member     Inc1     Inc2     Member Type", 4, false, false},
};

const char* const kNodeHeader = "Node     X-Coord     Y-Coord";
const char* const kRestraintHeader = "Node      X-Rst      Y-Rst      Z-Rst";
const char* const kConcreteUnits =
    " Typ  (MPa)   (MPa)   (me)     (MPa)            (/C)  (mm2/hr)(kg/m3) (mm)";
const char* const kComponentUnits = "Typ (MPa) (mm)  (mm) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)    (/C)        Typ";
const char* const kConcreteLayerUnits = "Typ             (mm)      (mm)      (%)      (%)      (%)     (mm)    (mm)";
const char* const kRebarLayerUnits = "Typ     (mm)   (mm)   (mm2) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)  (me)";

}  // namespace

int CResultReader::ReadStructureFile(CMesh3dData& m) {
  CTextScanner& sc = scanner;
  member_count = member_type_count = node_count = support_node_count = 0;
  member_array.clear();
  m.model_summary.SetSize(1);
  sc.SetCursor(0);

  auto word = [&]() -> const std::string& {
    ReadToken();
    return sc.Token();
  };
  auto int_word = [&](int& v) { to_int(word(), v); };
  auto float_word = [&](float& v) { to_float(word(), v); };
  auto skip = [&](int n) {
    for (int i = 0; i < n; ++i) ReadToken();
  };
  auto seek_top = [&](const std::string& key) {
    sc.SetCursor(0);
    return SeekKeyword(key) == 1;
  };
  // Moves past a key found at the cursor and one more character.
  auto pass = [&](const std::string& key) { sc.Advance(key.size() + 1); };
  auto count_word = [&](int k, int& v) { to_int(word_at(sc.Line(), k), v); };

  // Title and counts.
  if (!SeekKeyword("Structure Title")) return 0;
  {
    const std::string after = vdata::after_colon(sc.Line());
    std::string title = vdata::base_word(after, 19);
    m.model_summary.SetAt(0, new CModelSummary(title));
  }
  CModelSummary& sum = *m.model_summary[0];
  if (!SeekKeyword("No. of Members")) return 0;
  count_word(5, member_count);
  if (!SeekKeyword("No. of Member Types")) return 0;
  count_word(6, member_type_count);
  if (SeekKeyword("No. of Nodes")) count_word(5, node_count);
  if (seek_top("No. of Joints")) count_word(5, node_count);
  if (seek_top("No. of Support Joints")) count_word(6, support_node_count);
  if (seek_top("No. of Support Nodes")) count_word(6, support_node_count);
  if (member_count < 0 || member_type_count < 0 || node_count < 0 || support_node_count < 0) return 0;
  // Counts beyond the engine's capacities, or more rows than the file can
  // hold, are refused before any list is sized by them.
  {
    const long long bytes = static_cast<long long>(sc.ImageSize());
    using namespace vdata;
    if (member_count > kMaxMembers || node_count > kMaxNodes || member_type_count > kMaxMemberTypes ||
        support_node_count > node_count)
      return 0;
    if (!rows_fit(member_count, 4, bytes) || !rows_fit(node_count, 3, bytes) ||
        !rows_fit(member_type_count, 11, bytes) || !rows_fit(support_node_count, 4, bytes))
      return 0;
  }
  sum.SetMemberCount(member_count);
  sum.SetMemberTypeCount(member_type_count);
  sum.SetNodeCount(node_count);
  sum.SetSupportNodeCount(support_node_count);

  if (member_count > 0) {
    m.element_id.Allocate5(member_count);
    m.element_id.Allocate0(member_count);
  }

  // Output members: a single -1 when the echo names none.
  int output_count = -1;
  if (SeekKeyword("No. of Members for Output")) {
    output_count = 0;
    count_word(7, output_count);
    if (output_count < 0 || output_count > vdata::kMaxOutputMembers || output_count > member_count) return 0;
    m.output_members.SetSize(output_count);
    m.echo_output_count = output_count;
  } else {
    m.output_members.SetSize(1);
    m.output_members.SetAt(0, new CIntCell(-1));
    m.echo_output_count = -1;
  }

  // Member table.
  if (member_count != 0) {
    m.members.SetSize(member_count);
    m.member_type_of_member.SetSize(member_count);
    const MemberLayout* layout = nullptr;
    for (const MemberLayout& l : kLayouts)
      if (seek_top(l.key)) {
        layout = &l;
        break;
      }
    if (!layout) return 0;
    pass(layout->key);
    skip(layout->dash_words);
    int k = 0;
    for (int i = 0; i < member_count; ++i) {
      int number = 0, inc1 = 0, inc2 = 0, type = 0, out = 0, sp = 0;
      int_word(number);
      int_word(inc1);
      int_word(inc2);
      int_word(type);
      if (layout->has_out && layout->has_sp) {
        int_word(out);
        int_word(sp);
      } else if (layout->has_sp) {
        int_word(sp);
      } else if (layout->has_out) {
        int_word(out);
      }
      if (inc1 < 1 || inc1 > node_count || inc2 < 1 || inc2 > node_count) return 0;
      if (type < 1 || type > member_type_count) return 0;
      // Without an output count the echo names no output members (the -1
      // marker stays); more OUT rows than the count is a broken echo.
      if (out == 1 && output_count >= 0) {
        if (k >= output_count) return 0;
        m.output_members.SetAt(k++, new CIntCell(number));
      }
      m.member_type_of_member.SetAt(i, new CIntCell(type));
      Member d;
      d.SetStartNode(inc1 - 1);
      d.SetEndNode(inc2 - 1);
      d.SetMemberNumber(number);
      member_array.push_back(d);
      auto* rec = new CMemberRecord(inc1 - 1, inc2 - 1);
      rec->SetMemberNumber(number);
      m.members.SetAt(i, rec);
      m.element_id.Set5(i, number);
      m.element_id.Set0(i, number);
    }
    // Entries the table did not fill would be output members without a number.
    if (output_count > 0 && k < output_count) m.output_members.SetSize(k);
  }

  // Node coordinates, first pass: the extents and the truncated coordinates.
  m.nodes.SetSize(node_count);
  if (!seek_top("NODAL COORDINATES") || !SeekKeyword(kNodeHeader)) return 0;
  pass(kNodeHeader);
  skip(3);
  float xmax = kMaxStart, ymax = kMaxStart, zmax = kMaxStart;
  float xmin = kMinStart, ymin = kMinStart, zmin = kMinStart;
  std::vector<int> tx, ty;
  tx.reserve(static_cast<size_t>(node_count));
  ty.reserve(static_cast<size_t>(node_count));
  for (int i = 0; i < node_count; ++i) {
    float x = 0, y = 0;
    const float z = 0;
    skip(1);
    float_word(x);
    float_word(y);
    if (x > xmax) xmax = x;
    if (x < xmin) xmin = x;
    if (y > ymax) ymax = y;
    if (y < ymin) ymin = y;
    if (z > zmax) zmax = z;
    if (z < zmin) zmin = z;
    tx.push_back(static_cast<int>(x));
    ty.push_back(static_cast<int>(y));
  }

  // Member orientation and direction on whole millimetres.
  for (Member& d : member_array) {
    const size_t s = static_cast<size_t>(d.GetStartNode()), e = static_cast<size_t>(d.GetEndNode());
    const int xs = tx[s], ys = ty[s], xe = tx[e], ye = ty[e];
    if (xs == xe && ys != ye)
      d.SetOrientation('v');
    else if (xs != xe && ys == ye)
      d.SetOrientation('h');
    else if (xs != xe && ys != ye)
      d.SetOrientation('d');
    d.SetDirectionFlag(xs < xe || ys < ye ? 1 : 0);
  }

  // Largest extent: x before y before z on ties.
  float r = kMaxStart, omin = 0, omax = 0;
  if (xmax - xmin > r) r = xmax - xmin, omin = xmin, omax = xmax;
  if (ymax - ymin > r) r = ymax - ymin, omin = ymin, omax = ymax;
  if (zmax - zmin > r) r = zmax - zmin, omin = zmin, omax = zmax;
  // Coinciding nodes leave nothing to scale the picture by.
  if (node_count > 0 && !(r > 0.0f)) return 0;
  const float s3 = r / 3.0f;

  m.SetMemberArray(member_array);
  m.world_box[kXMin] = xmin;
  m.world_box[kXMax] = xmax;
  m.world_box[kYMin] = ymin;
  m.world_box[kYMax] = ymax;
  m.world_box[kOverallMin] = omin;
  m.world_box[kOverallMax] = omax;
  auto norm = [&](float v, float lo, float hi) { return (v - (hi + lo) / 2.0f) / s3; };
  m.display_box[kXMin] = norm(xmin, xmin, xmax);
  m.display_box[kXMax] = norm(xmax, xmin, xmax);
  m.display_box[kYMin] = norm(ymin, ymin, ymax);
  m.display_box[kYMax] = norm(ymax, ymin, ymax);
  m.display_box[kOverallMin] = norm(omin, omin, omax);
  m.display_box[kOverallMax] = norm(omax, omin, omax);

  // Node coordinates, second pass: the normalised node records.
  if (!seek_top("NODAL COORDINATES") || !SeekKeyword(kNodeHeader)) return 0;
  pass(kNodeHeader);
  skip(3);
  for (int i = 0; i < node_count; ++i) {
    float x = 0, y = 0;
    skip(1);
    float_word(x);
    float_word(y);
    m.nodes.SetAt(i, new CNodeRecord(norm(x, xmin, xmax), norm(y, ymin, ymax), norm(0.0f, zmin, zmax)));
  }

  // Scales: displacements are drawn at displacement factor / (R / 3).
  if (CStageControl* stage = m.StageControl()) {
    const float deformation = displacement_factor / s3;
    stage->SetDeformationScale(deformation);
    stage->SetModelScale(deformation / displacement_factor);
  }

  // Restraints. The third column of the plane frame is the rotation.
  if (!seek_top("SUPPORT RESTRAINT LIST") || !SeekKeyword(kRestraintHeader)) return 0;
  pass(kRestraintHeader);
  skip(4);
  for (int i = 0; i < node_count; ++i)
    if (CNodeRecord* n = m.nodes[i]) n->SetRestraints(0, 0, 0, 0);
  m.support_nodes.clear();
  for (int i = 0; i < support_node_count; ++i) {
    int n = 0, rx = 0, ry = 0, rz = 0;
    int_word(n);
    int_word(rx);
    int_word(ry);
    int_word(rz);
    if (n < 1 || n > node_count) return 0;
    m.support_nodes.push_back(n);
    m.nodes[n - 1]->SetRestraints(rx, ry, 0, rz);
  }

  // Concrete material table.
  int max_nc = 0;
  if (member_type_count > 0) {
    m.member_types.SetSize(member_type_count);
    if (!seek_top(kConcreteUnits)) return 0;
    sc.Advance(std::string(kConcreteUnits).size());
    for (int t = 0; t < member_type_count; ++t) {
      float v[9] = {};
      int nc = 0;
      skip(1);
      for (float& x : v) float_word(x);
      int_word(nc);
      if (nc < 0 || nc > vdata::kMaxConcreteLayers) return 0;
      m.member_types.SetAt(t, new CMemberTypeRecord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], nc));
      if (nc > max_nc) max_nc = nc;
    }
    sum.SetMaxConcreteLayers(max_nc);

    if (!seek_top(kComponentUnits)) return 0;
    pass(kComponentUnits);
    int max_ns = 0;
    for (int t = 0; t < member_type_count; ++t) {
      float v[10] = {};
      int ns = 0, ref = 0;
      skip(1);
      for (float& x : v) float_word(x);
      int_word(ns);
      int_word(ref);
      if (ns < 0 || ns > vdata::kMaxRebarLayers) return 0;
      // Fyz, St, Dbt, Fyt, Fut, Est, Esht, esht, (eu not kept), Cs.
      m.member_types[t]->SetComponentProperties(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[9], ns, ref);
      if (ns > max_ns) max_ns = ns;
    }
    sum.SetMaxRebarLayers(max_ns);
  }

  // Concrete layers: type t's layer j at t * L + j, zero records after its own.
  const int lc = sum.GetMaxConcreteLayers();
  if (lc > 0) {
    m.concrete_layers.SetSize(member_type_count * lc);
    if (!seek_top(kConcreteLayerUnits)) return 0;
    pass(kConcreteLayerUnits);
    for (int t = 0; t < member_type_count; ++t) {
      CMemberTypeRecord& type = *m.member_types[t];
      const int n = type.GetConcreteLayerCount();
      int transverse = 0;
      for (int j = 0; j < n; ++j) {
        float v[7] = {};
        skip(2);
        for (float& x : v) float_word(x);
        m.concrete_layers.SetAt(t * lc + j, new CConcreteLayerRecord(v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
        if (v[2] > 0) ++transverse;
      }
      type.SetTransverseLayerCount(transverse);
      for (int j = n; j < lc; ++j) m.concrete_layers.SetAt(t * lc + j, new CConcreteLayerRecord);
    }
  }

  ComputeModelExtents(member_count, m);

  // Rebar layers: the record keeps Dep before eu; L/Db is not kept.
  const int ls = sum.GetMaxRebarLayers();
  if (ls > 0) {
    m.rebar_layers.SetSize(member_type_count * ls);
    if (!seek_top(kRebarLayerUnits)) return 0;
    pass(kRebarLayerUnits);
    for (int t = 0; t < member_type_count; ++t) {
      const int n = m.member_types[t]->GetRebarLayerCount();
      for (int j = 0; j < n; ++j) {
        float v[11] = {};
        skip(2);
        for (float& x : v) float_word(x);
        m.rebar_layers.SetAt(t * ls + j,
                             new CRebarLayerRecord(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[9], v[8]));
      }
      for (int j = n; j < ls; ++j) m.rebar_layers.SetAt(t * ls + j, new CRebarLayerRecord);
    }
  }
  return 1;
}

int CResultReader::ComputeModelExtents(int count, CMesh3dData& m) {
  const float r = m.world_box[kOverallMax] - m.world_box[kOverallMin];
  const float s = r / 3.0f;

  // z extent from the layer widths, the frame plane in the middle.
  float zmax = kMaxStart, zmin = kMinStart;
  for (int i = 0; i < m.concrete_layers.GetSize(); ++i) {
    const CConcreteLayerRecord* l = m.concrete_layers[i];
    const float w = l ? l->GetWidth() : 0.0f;
    if (w / 2 > zmax) zmax = w / 2;
    if (zmin > -w / 2) zmin = -w / 2;
  }
  m.world_box[kZMin] = zmin;
  m.world_box[kZMax] = zmax;
  const float c = (zmax + zmin) / 2;
  m.display_box[kZMin] = (zmin - c) / s;
  m.display_box[kZMax] = (zmax - c) / s;

  // Grid lists: the box ends, then every value strictly inside them once.
  auto insert = [](std::vector<float>& list, float v) {
    for (size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i] < v && v < list[i + 1]) {
        list.insert(list.begin() + static_cast<long>(i) + 1, v);
        return;
      }
  };
  m.grid_x = {m.display_box[kXMin], m.display_box[kXMax]};
  m.grid_y = {m.display_box[kYMin], m.display_box[kYMax]};
  m.grid_z = {m.display_box[kZMin], m.display_box[kZMax]};
  for (int i = 0; i < m.concrete_layers.GetSize(); ++i) {
    const CConcreteLayerRecord* l = m.concrete_layers[i];
    const float w = l ? l->GetWidth() : 0.0f;
    insert(m.grid_z, -(w - c) / s / 2);
    insert(m.grid_z, (w - c) / s / 2);
  }
  insert(m.grid_z, 0.0f);

  // Layer geometry records, member by member, layer by layer, start end first.
  const CModelSummary* sum = m.Summary();
  const int lc = sum ? sum->GetMaxConcreteLayers() : 0;
  for (int i = 0; i < count; ++i) {
    const CMemberRecord* mr = m.members[i];
    if (!mr) continue;
    const int number = mr->GetMemberNumber();
    const CNodeRecord* a = m.nodes[mr->GetStartNode()];
    const CNodeRecord* b = m.nodes[mr->GetEndNode()];
    if (!a || !b) continue;
    const int pos = m.element_id.Find5(number);
    const int t = m.MemberTypeAt(pos >= 0 ? pos : number - 1);
    const CMemberTypeRecord* type = m.MemberType(t);
    const int n = type ? type->GetConcreteLayerCount() : 0;
    for (int j = 1; j <= n; ++j) {
      const CConcreteLayerRecord* l = m.concrete_layers[(t - 1) * lc + (j - 1)];
      const float w = l ? l->GetWidth() : 0.0f, d = l ? l->GetThickness() : 0.0f;
      m.k5_scratch = CK5StructList{number, j, mr->GetStartNode(), a->GetX(), a->GetY(), 0.0f, w, d};
      m.k5_list.push_back(m.k5_scratch);
      m.k5_scratch = CK5StructList{number, j, mr->GetEndNode(), b->GetX(), b->GetY(), 0.0f, w, d};
      m.k5_list.push_back(m.k5_scratch);
    }
    insert(m.grid_x, a->GetX());
    insert(m.grid_x, b->GetX());
    insert(m.grid_y, a->GetY());
    insert(m.grid_y, b->GetY());
  }
  return 1;
}
