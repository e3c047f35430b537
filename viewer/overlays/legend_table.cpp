/*
 * Turns a (family, component) pair into legend text and into a way to read the number behind it.
 * The row tables give each listed component a title and, where a range exists, a reader function
 * generated from Read; kFamilies ties each table to a mesh list and an index kind. LegendTitle and
 * LegendRangeSource both search the family first and then the row, so a title and its range come
 * from the same row. The tables are constant and no state is kept, so the functions can be called
 * in any order.
 */
#include "viewer/overlays/legend_table.h"

#include "viewer/data/mesh_data.h"

namespace overlays {
namespace {

// The list and the getter are template arguments, not run-time ones, so each instantiation is a
// plain function with the same signature. That lets one function pointer type in Row cover lists
// of different record classes.
template <class R, CRecordList<R> CMesh3dData::*List, float (R::*Get)() const>
bool Read(const CMesh3dData& mesh, int i, float& v) {
  const R* r = (mesh.*List).GetAt(i);
  // A missing record leaves v untouched, so a caller must test the result before using v.
  if (!r) return false;
  v = (r->*Get)();
  return true;
}

// One legend entry. field and read are set together or are both null.
struct Row {
  // Matched by value, not by position, so a table may leave out numbers.
  int component;
  const char* title;
  const char* field;  // null: a title without a range
  bool (*read)(const CMesh3dData&, int, float&);
};

// Expands to two initialisers, filling field and read in that order. The name is made from the
// same token as the getter, so the two cannot drift apart. The getter must be const and return
// float to match Read.
#define KX_FIELD(Type, list, Get) #Get, &Read<Type, &CMesh3dData::list, &Type::Get>
// Fills both members with null: the title is still found, but LegendRangeSource returns an unset
// source.
#define KX_NONE nullptr, nullptr

// The unit is part of the title text alone. Read hands on the getter's value without converting
// it, so a title must name the unit the record holds.
const Row kDisplacements[] = {
    {1, "Displacements dx (mm)", KX_FIELD(CNodeResult, node_results, GetDisplacementX)},
    {2, "Displacements dy (mm)", KX_FIELD(CNodeResult, node_results, GetDisplacementY)},
    {3, "Displacements dz (mm)", KX_FIELD(CNodeResult, node_results, GetDisplacementZ)},
    {4, "Rotations R1 (deg)", KX_FIELD(CNodeResult, node_results, GetRotationX)},
    {5, "Rotations R2 (deg)", KX_FIELD(CNodeResult, node_results, GetRotationY)},
    {6, "Rotations Rz (rad)", KX_FIELD(CNodeResult, node_results, GetRotationZ)},
};
const Row kReactions[] = {
    {1, "Reactions Rx (kN)", KX_FIELD(CNodeResult, node_results, GetReactionX)},
    {2, "Reactions Ry (kN)", KX_FIELD(CNodeResult, node_results, GetReactionY)},
    {3, "Reactions Rz (kN)", KX_FIELD(CNodeResult, node_results, GetReactionZ)},
    {4, "Moments M1 (kNm)", KX_FIELD(CNodeResult, node_results, GetMomentX)},
    {5, "Moments M2 (kNm)", KX_FIELD(CNodeResult, node_results, GetMomentY)},
    {6, "Moments Mz (kNm)", KX_FIELD(CNodeResult, node_results, GetMomentZ)},
};
// Rows without a reader keep their titles. The list named for this family in kFamilies is not
// reported for them, because LegendRangeSource returns before copying it.
const Row kStresses[] = {
    {1, "Total Stress fx (MPa)", KX_NONE},
    {2, "Total Stress fy (MPa)", KX_NONE},
    {3, "Total Stress fz (MPa)", KX_NONE},
    {4, "Total Stress vxy (MPa)", KX_NONE},
    {5, "Total Stress vyz (MPa)", KX_NONE},
    {6, "Total Stress vxz (MPa)", KX_NONE},
    {7, "Concrete Stress fcx (MPa)", KX_FIELD(CConcreteStressRecord, concrete_stresses, GetFCX)},
    {8, "Concrete Stress fcy (MPa)", KX_FIELD(CConcreteStressRecord, concrete_stresses, GetFCY)},
    {9, "Concrete Stress fcz (MPa)", KX_NONE},
    {10, "Concrete Stress vcxy (MPa)", KX_FIELD(CConcreteStressRecord, concrete_stresses, GetVC)},
    {11, "Concrete Stress vcyz (MPa)", KX_NONE},
    {12, "Concrete Stress vcxz (MPa)", KX_NONE},
};
const Row kStrains[] = {
    {1, "Total Strain ex (me)", KX_NONE},
    {2, "Total Strain ey (me)", KX_NONE},
    {3, "Total Strain ez (me)", KX_NONE},
    {4, "Total Strain exy (me)", KX_NONE},
    {5, "Total Strain eyz (me)", KX_NONE},
    {6, "Total Strain exz (me)", KX_NONE},
    {7, "Concrete Strain ecx (me)", KX_FIELD(CNetStrainRecord, net_strains, GetEX)},
    {8, "Concrete Strain ecy (me)", KX_FIELD(CNetStrainRecord, net_strains, GetEY)},
    {9, "Concrete Strain ecz (me)", KX_NONE},
    {10, "Concrete Strain ecxy (me)", KX_FIELD(CNetStrainRecord, net_strains, GetGXY)},
    {11, "Concrete Strain ecyz (me)", KX_NONE},
    {12, "Concrete Strain ecxz (me)", KX_NONE},
};
const Row kPrincipalStresses[] = {
    {1, "Total Stress f1 (MPa)", KX_NONE},
    {2, "Total Stress f2 (MPa)", KX_NONE},
    {3, "Total Stress f3 (MPa)", KX_NONE},
    {4, "Concrete Stress fc1 (MPa)", KX_FIELD(CConcreteStressRecord, concrete_stresses, GetFC1)},
    {5, "Concrete Stress fc2 (MPa)", KX_FIELD(CConcreteStressRecord, concrete_stresses, GetFC2)},
    {6, "Concrete Stress fc3 (MPa)", KX_NONE},
};
// Total and concrete strains come from the same records and differ in the getter alone: GetE1T for
// component 1, GetE1 for component 4.
const Row kPrincipalStrains[] = {
    {1, "Total Strain e1 (me)", KX_FIELD(CNetStrainRecord, net_strains, GetE1T)},
    {2, "Total Strain e2 (me)", KX_FIELD(CNetStrainRecord, net_strains, GetE2T)},
    {3, "Total Strain e3 (me)", KX_NONE},
    {4, "Concrete Strain ec1 (me)", KX_FIELD(CNetStrainRecord, net_strains, GetE1)},
    {5, "Concrete Strain ec2 (me)", KX_FIELD(CNetStrainRecord, net_strains, GetE2)},
    {6, "Concrete Strain ec3 (me)", KX_NONE},
};
const Row kTruss[] = {
    {1, "Average Truss Strain (me)", KX_NONE},
    {2, "Truss Strain At Crack (me)", KX_NONE},
    {3, "Average Truss Stress (MPa)", KX_NONE},
    {4, "Truss Stress At Crack (MPa)", KX_NONE},
};
// Components 4, 8, 12 and 16 have no row because they stand for direction 3. Directions 0 and 1
// share title and getter, as in rows 1 and 2. The list in each row must agree with the one
// LegendRangeSource derives from the direction.
const Row kRebars[] = {
    {1, "Long. Reinf. Avg. Strain (me)", KX_FIELD(CLongRebarResult, long_rebars, GetAverageStrain)},
    {2, "Long. Reinf. Avg. Strain (me)", KX_FIELD(CLongRebarResult, long_rebars, GetAverageStrain)},
    {3, "Trans. Reinf. Avg. Strain (me)", KX_FIELD(CTransRebarResult, trans_rebars, GetAverageStrain)},
    {5, "Long. Reinf. Strain At Crack (me)", KX_FIELD(CLongRebarResult, long_rebars, GetStrainAtCrack)},
    {6, "Long. Reinf. Strain At Crack (me)", KX_FIELD(CLongRebarResult, long_rebars, GetStrainAtCrack)},
    {7, "Trans. Reinf. Strain At Crack (me)", KX_FIELD(CTransRebarResult, trans_rebars, GetCrackStrain)},
    {9, "Long. Reinf. Avg. Stress (MPa)", KX_FIELD(CLongRebarResult, long_rebars, GetAverageStress)},
    {10, "Long. Reinf. Avg. Stress (MPa)", KX_FIELD(CLongRebarResult, long_rebars, GetAverageStress)},
    {11, "Trans. Reinf. Avg. Stress (MPa)", KX_FIELD(CTransRebarResult, trans_rebars, GetAverageStress)},
    {13, "Long. Reinf. Stress at Crack (MPa)", KX_FIELD(CLongRebarResult, long_rebars, GetCrackStress)},
    {14, "Long. Reinf. Stress at Crack (MPa)", KX_FIELD(CLongRebarResult, long_rebars, GetCrackStress)},
    {15, "Trans. Reinf. Stress at Crack (MPa)", KX_FIELD(CTransRebarResult, trans_rebars, GetCrackStress)},
};
// Title for family 10 components without a row, such as 4 or 0.
const char* const kDirectionNote = "For KX5 frame model, Long. Reinf. = Dir. 1 or 2, Trans. Reinf. = Dir. 3";
const Row kEndForces[] = {
    {1, "Member Axial Force at Node 1 (kN)", KX_FIELD(CMemberEndForces, end_forces, GetN1)},
    {2, "Member Shear Force at Node 1 (kN)", KX_FIELD(CMemberEndForces, end_forces, GetV1)},
    {3, "Member Moment at Node 1 (kNm)", KX_FIELD(CMemberEndForces, end_forces, GetM1)},
    {4, "Member Axial Force at Node 2 (kN)", KX_FIELD(CMemberEndForces, end_forces, GetN2)},
    {5, "Member Shear Force at Node 2 (kN)", KX_FIELD(CMemberEndForces, end_forces, GetV2)},
    {6, "Member Moment at Node 2 (kNm)", KX_FIELD(CMemberEndForces, end_forces, GetM2)},
    {7, "Unbalanced Force Factor", KX_FIELD(CMemberEndForces, end_forces, GetUnbalancedRatio)},
};
const Row kDeformations[] = {
    {1, "Concrete Axial Strain (me)", KX_FIELD(CMemberDeformation, deformations, GetECL)},
    {2, "Concrete Shear Strain (me)", KX_FIELD(CMemberDeformation, deformations, GetGXY)},
    {3, "Phi (me/m)", KX_FIELD(CMemberDeformation, deformations, GetPHI)},
    {4, "Long. Steel Max Strain (me)", KX_FIELD(CMemberDeformation, deformations, GetESLMax)},
    {5, "Long. Steel Min Strain (me)", KX_FIELD(CMemberDeformation, deformations, GetESLMin)},
    {6, "Trans. Steel Max Strain (me)", KX_FIELD(CMemberDeformation, deformations, GetESTMax)},
    {7, "Max Crack Width (mm)", KX_FIELD(CMemberDeformation, deformations, GetWCRMax)},
};

#undef KX_FIELD
#undef KX_NONE

// Binds a row table to its family number and to the list its readers use.
struct Family {
  int family;
  const Row* rows;
  int count;
  // Must be the list named in the rows' KX_FIELD entries. Otherwise LegendListSize would count one
  // list while read takes records from another.
  LegendList list;
  LegendKind kind;
};

// Takes the array by reference so that its length is deduced: adding a row updates the count, and
// passing a bare pointer does not compile.
template <size_t N>
constexpr int Count(const Row (&)[N]) {
  return int(N);
}

// Family 10 carries kNone because its list depends on the component, and family 9 because none of
// its rows has a reader.
const Family kFamilies[] = {
    {1, kDisplacements, Count(kDisplacements), LegendList::kNodeResults, LegendKind::kNode},
    {2, kReactions, Count(kReactions), LegendList::kNodeResults, LegendKind::kNode},
    {5, kStresses, Count(kStresses), LegendList::kConcreteStresses, LegendKind::kConcreteLayer},
    {6, kStrains, Count(kStrains), LegendList::kNetStrains, LegendKind::kConcreteLayer},
    {7, kPrincipalStresses, Count(kPrincipalStresses), LegendList::kConcreteStresses, LegendKind::kConcreteLayer},
    {8, kPrincipalStrains, Count(kPrincipalStrains), LegendList::kNetStrains, LegendKind::kConcreteLayer},
    {9, kTruss, Count(kTruss), LegendList::kNone, LegendKind::kNone},
    {10, kRebars, Count(kRebars), LegendList::kNone, LegendKind::kNone},
    {14, kEndForces, Count(kEndForces), LegendList::kEndForces, LegendKind::kMember},
    {15, kDeformations, Count(kDeformations), LegendList::kDeformations, LegendKind::kMember},
};

// Returns a pointer into the constant table, so it stays valid for the whole run; null for a
// number that is not listed.
const Family* FindFamily(int family) {
  for (const Family& f : kFamilies)
    if (f.family == family) return &f;
  return nullptr;
}

// Compares component numbers instead of indexing: in kRebars component 5 sits at index 3, so
// indexing by component - 1 would pick the row of component 6.
const Row* FindRow(const Family& f, int component) {
  for (int i = 0; i < f.count; ++i)
    if (f.rows[i].component == component) return &f.rows[i];
  return nullptr;
}

}  // namespace

// Component 7 gives (7 - 1) % 4 = 2, transverse. The range test must come first: component 0 would
// give -1 % 4, which is -1 in C++ and no direction.
int RebarDirection(int component) { return component >= 1 && component <= 16 ? (component - 1) % 4 : 3; }

std::string LegendTitle(int family, int component) {
  // Must precede the table search, since family 3 has no entry there; the component plays no part
  // in this title.
  if (family == 3) return "Materials";
  const Family* f = FindFamily(family);
  if (!f) return std::string();
  if (const Row* r = FindRow(*f, component)) return r->title;
  return family == 10 ? kDirectionNote : "";
}

LegendSource LegendRangeSource(int family, int component) {
  LegendSource s;
  const Family* f = FindFamily(family);
  if (!f) return s;
  const Row* r = FindRow(*f, component);
  // An unknown component and a title without a reader end alike, with the default source, so list
  // and kind stay kNone too.
  if (!r || !r->read) return s;
  s.field = r->field;
  s.read = r->read;
  // The component decides the list here: 11 gives direction 2 and the transverse list, 9 gives
  // direction 0 and the longitudinal list. Direction 3 cannot get this far, as it has no row.
  if (family == 10) {
    const bool transverse = RebarDirection(component) == 2;
    s.list = transverse ? LegendList::kTransRebars : LegendList::kLongRebars;
    s.kind = transverse ? LegendKind::kTransverse : LegendKind::kRebarLayer;
  } else {
    s.list = f->list;
    s.kind = f->kind;
  }
  return s;
}

// The size counts all records in the list, including the minimum and maximum records stored among
// the results.
int LegendListSize(const CMesh3dData& mesh, LegendList list) {
  switch (list) {
    case LegendList::kNodeResults: return mesh.node_results.GetSize();
    case LegendList::kEndForces: return mesh.end_forces.GetSize();
    case LegendList::kDeformations: return mesh.deformations.GetSize();
    case LegendList::kNetStrains: return mesh.net_strains.GetSize();
    case LegendList::kConcreteStresses: return mesh.concrete_stresses.GetSize();
    case LegendList::kLongRebars: return mesh.long_rebars.GetSize();
    case LegendList::kTransRebars: return mesh.trans_rebars.GetSize();
    // Listed instead of a default label, so a compiler that checks enum switches can report a
    // newly added list that is not handled.
    case LegendList::kNone: break;
  }
  return 0;
}

}  // namespace overlays
