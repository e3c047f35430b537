#include "viewer/scene/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "viewer/data/app_services.h"

namespace kx {
namespace {

class Messages : public CMessageSink {
 public:
  Messages() { SetMessageSink(this); }
  ~Messages() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// The portal: N1 (0, 0), N2 (0, 3000), N3 (6000, 3000), N4 (6000, 0) mm;
// M1 = N1-N2 (type 1), M2 = N2-N3 (type 2), M3 = N4-N3 (type 1); output
// member 2; three concrete and two bar layers a type.
void BuildPortal(CMesh3dData& m) {
  const float xy[4][2] = {{-1.5f, -0.75f}, {-1.5f, 0.75f}, {1.5f, 0.75f}, {1.5f, -0.75f}};
  for (auto& p : xy) m.nodes.Add(new CNodeRecord(p[0], p[1], 0));
  const int ends[3][2] = {{0, 1}, {1, 2}, {3, 2}};
  m.element_id.Allocate0(3);
  m.element_id.Allocate5(3);
  for (int i = 0; i < 3; ++i) {
    auto* r = new CMemberRecord(ends[i][0], ends[i][1]);
    r->SetMemberNumber(i + 1);
    m.members.Add(r);
    m.element_id.Set0(i, i + 1);
    m.element_id.Set5(i, i + 1);
  }
  for (int t : {1, 2, 1}) m.member_type_of_member.Add(new CIntCell(t));
  m.output_members.Add(new CIntCell(2));
  auto* s = new CModelSummary("PORTAL");
  s->SetMemberTypeCount(2);
  s->SetMemberCount(3);
  s->SetNodeCount(4);
  s->SetMaxConcreteLayers(3);
  s->SetMaxRebarLayers(2);
  m.model_summary.Add(s);
}

const CSpectrumTable& Spectrum() {
  static CSpectrumTable t = [] {
    CSpectrumTable s;
    s.BuildSpectrum();
    return s;
  }();
  return t;
}

void ExpectEntry(const CRgba& c, int entry) {
  const CSpectrumTable& t = Spectrum();
  EXPECT_EQ(c.GetRed(), t.GetRed(uint8_t(entry)));
  EXPECT_EQ(c.GetGreen(), t.GetGreen(uint8_t(entry)));
  EXPECT_EQ(c.GetBlue(), t.GetBlue(uint8_t(entry)));
  EXPECT_EQ(c.GetAlpha(), 255);
}

void ExpectRgb(const CRgba& c, int r, int g, int b) {
  EXPECT_EQ(c.GetRed(), r);
  EXPECT_EQ(c.GetGreen(), g);
  EXPECT_EQ(c.GetBlue(), b);
}

// End forces N1, V1, M1, N2, V2, M2 of the three members, then the stage's
// minimum and maximum records.
void AddEndForces(CMesh3dData& m, const float moments[3]) {
  for (int i = 0; i < 3; ++i) m.end_forces.Add(new CMemberEndForces(1, 2, moments[i], 4, 5, -moments[i]));
  m.end_forces.Add(new CMemberEndForces(0, 0, -99, 0, 0, 0));
  m.end_forces.Add(new CMemberEndForces(0, 0, 99, 0, 0, 0));
}

TEST(Contours, EndForceColouringSpansTheSpectrumOverTheValuesColoured) {
  CMesh3dData m;
  BuildPortal(m);
  const float moments[3] = {-10, 5, 20};
  AddEndForces(m, moments);
  ContourState st;
  st.result_family = kFamilyEndForces;
  EXPECT_EQ(ColorByMemberEndForce(m, st, 3, 0, 1), 1);
  ExpectEntry(m.members[0]->GetColor(), 0);    // lowest: first colour (blue)
  ExpectRgb(m.members[0]->GetColor(), 0, 0, 255);
  ExpectEntry(m.members[1]->GetColor(), 128);  // ceil(15 / 30 x 255)
  ExpectEntry(m.members[2]->GetColor(), 255);  // highest: last colour (red)
  ExpectRgb(m.members[2]->GetColor(), 255, 0, 0);
  EXPECT_EQ(st.legend_min, -10);  // the values coloured, not the file's records
  EXPECT_EQ(st.legend_max, 20);
  EXPECT_EQ(st.component, 3);
  EXPECT_EQ(st.colour_mode, 1);
  EXPECT_TRUE(st.dirty);

  // All values equal: one colour, entry 0.
  CMesh3dData e;
  BuildPortal(e);
  const float same[3] = {7, 7, 7};
  AddEndForces(e, same);
  ContourState se;
  se.result_family = kFamilyEndForces;
  ColorByMemberEndForce(e, se, 3, 0, 1);
  for (int i = 0; i < 3; ++i) ExpectEntry(e.members[i]->GetColor(), 0);
}

TEST(Contours, MissingListsGiveTheFamilysMessageAndChangeNothing) {
  Messages log;
  CMesh3dData m;
  BuildPortal(m);
  m.members[1]->SetColor(1, 2, 3);
  ContourState st;
  st.legend_min = -4;
  st.legend_max = 4;
  st.caption = "before";
  EXPECT_EQ(ColorByMemberEndForce(m, st, 3, 0, 1), 0);
  EXPECT_EQ(ColorByMemberDeformation(m, st, 1, 0, 1), 0);
  EXPECT_EQ(ColorByDisplacement(m, st, 1, 2, 0, 0, "dy"), 0);
  EXPECT_EQ(ColorByReaction(m, st, 1, 2, 0, 0, "Fy"), 0);
  EXPECT_EQ(ColorByTotalStress(m, st, 1, 7, 0, 1, "fcx"), 0);
  EXPECT_EQ(ColorByPrincipalStrain(m, st, 1, 1, 0, 1, "e1"), 0);
  EXPECT_EQ(ColorByReinforcement(m, st, 1, 9, 0, 1, "fs"), 0);
  EXPECT_EQ(ColorByTemperature(m, st, 1, 1, 0, 1, "T"), 0);
  EXPECT_EQ(ColorByTrussResult(m, st, 1, 1, 1, 1, "truss"), 0);
  EXPECT_EQ(ColorByBondSlip(m, st, 1, 1, 1), 0);
  EXPECT_EQ(log.texts, (std::vector<std::string>{
                           "No Member End Force Data! Check Input Files",
                           "No Member Deformation Data! Check Input Files",
                           "No Displacement Data! Check Input Files", "No Displacement Data! Check Input Files",
                           "No Stress Data! Check Input Files", "No Strain Data! Check Input Files",
                           "No Stress Data! Check Input Files", "No Temperature Data! Check Input Files",
                           "There are no Truss Elements!", "There are no Bond Slip Elements!"}));
  ExpectRgb(m.members[1]->GetColor(), 1, 2, 3);
  EXPECT_EQ(st.legend_min, -4);
  EXPECT_EQ(st.legend_max, 4);
  EXPECT_EQ(st.caption, "before");
  EXPECT_FALSE(st.dirty);
}

// Net strains of the portal: (L + 2) = 5 records a member; layer l of
// member k holds EX = 100 k + l.
void AddNetStrains(CMesh3dData& m) {
  for (int k = 0; k < 3; ++k)
    for (int l = 1; l <= 5; ++l) m.net_strains.Add(new CNetStrainRecord(100.0f * k + l, 0, 0));
}

TEST(Contours, LayeredFamiliesColourOnlyTheOutputMembers) {
  CMesh3dData m;
  BuildPortal(m);
  AddNetStrains(m);
  for (int i = 0; i < 3; ++i) m.members[i]->SetColor(9, 9, 9);
  ContourState st;
  st.result_family = kFamilyTotalStrain;
  st.selected_layer = 5;  // beyond the three concrete layers: clamped
  st.stage_count = 5;
  EXPECT_EQ(ColorByTotalStrain(m, st, 1, 7, 0, 1, "Concrete Strain ecx   (me)"), 1);
  EXPECT_EQ(st.selected_layer, 3);
  ExpectRgb(m.members[0]->GetColor(), 0, 0, 0);  // not an output member
  ExpectEntry(m.members[1]->GetColor(), 0);      // the only value: lo = hi
  ExpectRgb(m.members[2]->GetColor(), 0, 0, 0);
  EXPECT_EQ(st.legend_min, 103);  // member 2 (index 1), layer 3
  EXPECT_EQ(st.legend_max, 103);
  EXPECT_EQ(st.caption, "Concrete Strain ecx   (me)");

  // A component the family has no colour for paints nothing and keeps the
  // legend, but stores the view state and lowers the layer.
  for (int i = 0; i < 3; ++i) m.members[i]->SetColor(9, 9, 9);
  st.legend_min = -1;
  st.selected_layer = 4;
  EXPECT_EQ(ColorByTotalStrain(m, st, 1, 3, 0, 1, "ez"), 1);
  ExpectRgb(m.members[0]->GetColor(), 9, 9, 9);
  EXPECT_EQ(st.legend_min, -1);
  EXPECT_EQ(st.component, 3);
  EXPECT_EQ(st.selected_layer, 3);

  // The -1 marker of an empty output list touches no member.
  m.output_members.RemoveAll();
  m.output_members.Add(new CIntCell(-1));
  EXPECT_EQ(ColorByTotalStrain(m, st, 1, 7, 0, 1, "ecx"), 1);
  ExpectRgb(m.members[1]->GetColor(), 9, 9, 9);
  // No value at all: the legend's "no data" range, never the start values.
  EXPECT_EQ(st.legend_min, 0.0f);
  EXPECT_EQ(st.legend_max, 0.0f);
}

TEST(Contours, LayeredReadsStayInsideTheList) {
  // An output member whose number is not in the map, a list cut short and a
  // model without concrete layers read nothing outside the list.
  CMesh3dData m;
  BuildPortal(m);
  m.output_members.Add(new CIntCell(42));
  for (int l = 1; l <= 5; ++l) m.net_strains.Add(new CNetStrainRecord(float(l), 0, 0));  // member 1 only
  ContourState st;
  st.result_family = kFamilyTotalStrain;
  EXPECT_EQ(ColorByTotalStrain(m, st, 1, 7, 0, 1, "ecx"), 1);
  EXPECT_EQ(st.legend_min, 0.0f);  // member 2's block is missing, 42 is unknown: no data
  m.model_summary[0]->SetMaxConcreteLayers(0);
  EXPECT_EQ(ColorByTotalStrain(m, st, 1, 7, 0, 1, "ecx"), 1);
  EXPECT_EQ(st.selected_layer, 0);
}

TEST(Contours, NodeColouringFollowsTheNodeValues) {
  CMesh3dData m;
  BuildPortal(m);
  const float dy[4] = {0, -4, -8, 0};
  for (float v : dy) {
    auto* r = new CNodeResult();
    r->SetDisplacements(0, v, 0, 0);
    m.node_results.Add(r);
  }
  for (float v : {-20.0f, 20.0f}) {  // the stage's min and max records
    auto* r = new CNodeResult();
    r->SetDisplacements(0, v, 0, 0);
    m.node_results.Add(r);
  }
  ContourState st;
  st.result_family = kFamilyDisplacements;
  EXPECT_EQ(ColorByDisplacement(m, st, 1, 2, 0, 0, " Displacement dy  mm"), 1);
  ExpectEntry(m.nodes[0]->GetColor(), 255);  // 0 is the highest
  ExpectEntry(m.nodes[1]->GetColor(), 127);  // trunc(4 / 8 x 255)
  ExpectEntry(m.nodes[2]->GetColor(), 0);
  EXPECT_EQ(st.legend_min, -8);  // the legend shows the range coloured
  EXPECT_EQ(st.legend_max, 0);
  EXPECT_EQ(st.colour_mode, 0);

  ColorNodesUniform(m, st, 1, 0.5f, 0);
  for (int i = 0; i < 4; ++i) ExpectRgb(m.nodes[i]->GetColor(), 255, 127, 0);
  // Every node of a plane frame lies at z = 0: one colour, entry 0.
  ColorNodesByHeight(m, st, Spectrum());
  for (int i = 0; i < 4; ++i) ExpectEntry(m.nodes[i]->GetColor(), 0);
}

TEST(Contours, MaterialsColourEveryMemberByItsType) {
  CMesh3dData m;
  BuildPortal(m);
  ContourState st;
  st.result_family = kFamilyMaterials;
  ColorByMaterial(m, st, 2, 0, 1, "          Material Type");
  ExpectEntry(m.members[0]->GetColor(), 0);
  ExpectEntry(m.members[1]->GetColor(), 255);
  ExpectEntry(m.members[2]->GetColor(), 0);
  EXPECT_EQ(st.legend_min, 1);
  EXPECT_EQ(st.legend_max, 2);
  EXPECT_EQ(st.view_code, 2);
}

TEST(Contours, ReinforcementShowsTheTransverseDirectionForDirectionTwo) {
  Messages log;
  CMesh3dData m;
  BuildPortal(m);
  // Longitudinal: two bar layers (4 records a member); transverse: three
  // concrete layers (5 records a member).
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 4; ++l) m.long_rebars.Add(new CLongRebarResult(10.0f * k + l, 0, 1.0f * k, 0));
  ContourState st;
  st.result_family = kFamilyReinforcement;
  // Direction 2 with an empty transverse list: the direction's own message.
  EXPECT_EQ(ColorByReinforcement(m, st, 1, 2, 0, 1, "Dir.2"), 0);
  EXPECT_EQ(log.texts.back(), "No Stress Data! Check Input Files");
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 5; ++l) m.trans_rebars.Add(new CTransRebarResult(0, 0, 5.0f + k, 0));
  EXPECT_EQ(ColorByReinforcement(m, st, 1, 2, 0, 1, "Dir.2"), 1);
  EXPECT_EQ(st.component, 3);  // replaced, and kept
  EXPECT_EQ(st.legend_min, 6);  // transverse average strain of member 2
  ExpectRgb(m.members[0]->GetColor(), 0, 0, 0);
  ExpectEntry(m.members[1]->GetColor(), 0);
  // Longitudinal average stress of layer 2 of member 2 (index 1): 11.
  st.selected_layer = 2;
  EXPECT_EQ(ColorByReinforcement(m, st, 1, 9, 0, 1, "Dir.1"), 1);
  EXPECT_EQ(st.legend_min, 11);
  // Direction 4 paints nothing and keeps the range.
  m.members[1]->SetColor(9, 9, 9);
  EXPECT_EQ(ColorByReinforcement(m, st, 1, 4, 0, 1, "Dir.4"), 1);
  ExpectRgb(m.members[1]->GetColor(), 9, 9, 9);
  EXPECT_EQ(st.legend_min, 11);
}

TEST(Contours, ElementEditionFamiliesColourHandFilledLists) {
  CMesh3dData m;
  BuildPortal(m);
  ElementResults e;
  // Truss results of the three members, then the stage's min and max.
  for (float v : {1.0f, 2.0f, 3.0f, 1.0f, 3.0f}) e.truss.push_back({v, 0, 0, 0});
  ContourState st;
  st.result_family = kFamilyTruss;
  EXPECT_EQ(ColorByTrussResult(m, st, 1, 3, 1, 1, "stress", &e), 1);  // component 3: average stress
  ExpectEntry(m.members[0]->GetColor(), 0);
  ExpectEntry(m.members[1]->GetColor(), 127);
  ExpectEntry(m.members[2]->GetColor(), 255);

  // Bond slip: two elements numbered 7 and 8 in map 9.
  m.element_id.Allocate9(2);
  m.element_id.Set9(0, 7);
  m.element_id.Set9(1, 8);
  e.bond_numbers = {7, 8, 99};
  e.bond_colours.resize(3);
  for (float v : {0.0f, 4.0f, 0.0f, 4.0f}) e.bond_slip.push_back({v, 0, 0, 0, 0, 0});
  st.result_family = kFamilyBondSlip;
  EXPECT_EQ(ColorByBondSlip(m, st, 1, 1, 1, &e), 1);
  ExpectEntry(e.bond_colours[0], 0);
  ExpectEntry(e.bond_colours[1], 255);
  ExpectEntry(e.bond_colours[2], 255);  // number not found: the last index found
  EXPECT_EQ(ColorByBondSlip(m, st, 3, 1, 1, &e), 1);
  ExpectRgb(e.bond_colours[0], 0, 0, 0);

  // Temperatures, layered like the concrete layers.
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 5; ++l) e.temperatures.push_back(20.0f + k);
  st.result_family = kFamilyTemperature;
  EXPECT_EQ(ColorByTemperature(m, st, 1, 99, 0, 1, "T", &e), 1);
  EXPECT_EQ(st.legend_min, 21);
  ExpectEntry(m.members[1]->GetColor(), 0);

  // Point elements coloured by type under materials, black otherwise.
  e.point_types = {1, 2};
  e.point_colours.resize(2);
  st.result_family = kFamilyMaterials;
  ColorByMaterial(m, st, 2, 0, 1, "Material", &e);
  // Type 1 becomes 2 types + 1 = 3, above the range 1..2: left as it was.
  EXPECT_EQ(e.point_colours[0].GetAlpha(), 0);
  st.result_family = kFamilyEndForces;
  ColorMembersByValues(m, st, {1, 2, 3, 1, 3}, 3, &e);
  ExpectRgb(e.point_colours[0], 0, 0, 0);
}

}  // namespace
}  // namespace kx
