// The records of the element editions and the mesh's lists of them: each
// accessor returns its field, each count the size of its list, and the
// truss and bond-slip colourings of the mesh read hand-filled lists through
// those counts and accessors.
#include "viewer/scene/element_records.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "viewer/data/app_services.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

namespace {

TEST(ElementRecords, AccessorsReturnTheirFields) {
  const CLocalAxisRecord axes({1, 2, 3, 4, 5, 6, 7, 8, 9});
  const CTrussResult2 truss(10, 11, 12, 13);
  const CBondSlipRecord slip({20, 21, 22, 23, 24, 25});
  const CTemperatureRecord temperature(412.5f);
  struct Row {
    const char* what;
    float got, want;
  } rows[] = {
      {"local axes row 1, element 0", axes.GetRow1(0), 1}, {"row 1, element 2", axes.GetRow1(2), 3},
      {"row 2, element 0", axes.GetRow2(0), 4},            {"row 2, element 1", axes.GetRow2(1), 5},
      {"row 3, element 1", axes.GetRow3(1), 8},            {"row 3, element 2", axes.GetRow3(2), 9},
      {"identity row 2", CLocalAxisRecord().GetRow2(1), 1}, {"identity row 3", CLocalAxisRecord().GetRow3(0), 0},
      {"truss field 4", truss.GetValue(), 13},             {"truss average stress", truss.GetAverageStress(), 10},
      {"truss stress at crack", truss.GetCrackStress(), 11}, {"truss average strain", truss.GetAverageStrain(), 12},
      {"bond slip field 2", slip.GetValue1(), 21},          {"bond slip field 3", slip.GetValue2(), 22},
      {"bond slip field 6", slip.GetValue5(), 25},          {"bond slip field 1", slip.GetValue(0), 20},
      {"temperature", temperature.GetTemperature(), 412.5f},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

TEST(ElementRecords, EachCountIsTheSizeOfItsList) {
  CMesh3d m;
  m.local_axes.SetSize(4);
  for (int i = 0; i < 3; ++i) m.truss_results.Add(new CTrussResult(0, 0, 0, 0));
  for (int i = 0; i < 5; ++i) m.truss_results2.Add(new CTrussResult2(0, 0, 0, 0));
  for (int i = 0; i < 6; ++i) m.bond_slips.Add(new CBondSlipRecord({}));
  for (int i = 0; i < 7; ++i) m.temperatures.Add(new CTemperatureRecord(1));
  for (int i = 0; i < 2; ++i) m.element_strains.Add(new CElementStrainRecord);
  m.element_stresses.Add(new CElementLayerRecord);
  auto* s = new CModelSummary("M");
  s->SetMemberTypeCount(3);
  s->SetMemberTypeCount2(2);
  m.model_summary.Add(s);
  struct Row {
    const char* what;
    int got, want;
  } rows[] = {
      {"local axes", m.LocalAxisListCount(), 4},
      {"truss results", m.TrussResultListCount(), 3},
      {"second truss results", m.TrussResultList2Count(), 5},
      {"bond slip", m.BondSlipListCount(), 6},
      {"temperatures", m.TemperatureListCount(), 7},
      {"element strains", m.ElementStrainListCount(), 2},
      {"element stresses", m.ElementStressListCount(), 1},
      {"second member-type count", m.Summary()->GetMemberTypeCount2(), 2},
      {"first member-type count", m.Summary()->GetMemberTypeCount(), 3},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // A fresh mesh: every list empty, and a fresh summary's second count 0.
  CMesh3d fresh;
  EXPECT_EQ(fresh.TrussResultListCount() + fresh.TrussResultList2Count() + fresh.BondSlipListCount() +
                fresh.TemperatureListCount() + fresh.ElementStrainListCount() + fresh.ElementStressListCount() +
                fresh.LocalAxisListCount(),
            0);
  EXPECT_EQ(CModelSummary("M").GetMemberTypeCount2(), 0);
}

// A node's local axes come from its record; without a list, or for a node
// the list does not reach, the global axes.
TEST(ElementRecords, LocalAxesOfANodeComeFromItsRecord) {
  CMesh3d m;
  EXPECT_EQ(m.LocalAxes(0), (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  m.local_axes.Add(new CLocalAxisRecord({0, -1, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(m.LocalAxes(0), (std::array<float, 9>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(m.LocalAxes(1), (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(SpectrumTable, AnIndexIsTakenAsAByte) {
  CSpectrumTable t;
  t.BuildSpectrum();
  ASSERT_NE(t.GetGreen(44), t.GetGreen(255));  // 300 is neither cut to the top entry
  EXPECT_EQ(t.GetGreen(300), t.GetGreen(44));
  EXPECT_EQ(t.GetBlue(300), t.GetBlue(44));
  EXPECT_EQ(t.GetRed(300), t.GetRed(44));
  EXPECT_EQ(t.GetGreen(-1), t.GetGreen(255));
}

TEST(Mesh, AbsFOfAFloat) {
  EXPECT_EQ(CMesh3d::AbsF(-2.5f), 2.5f);
  EXPECT_EQ(CMesh3d::AbsF(3.0f), 3.0f);
  EXPECT_EQ(CMesh3d::AbsF(0.0f), 0.0f);
}

class Messages : public CMessageSink {
 public:
  Messages() { SetMessageSink(this); }
  ~Messages() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// The contour entry a colour is (-1 for none).
int Entry(const CRgba& c) {
  static const CSpectrumTable t = [] {
    CSpectrumTable s;
    s.BuildSpectrum();
    return s;
  }();
  for (int i = 0; i < 256; ++i)
    if (c.GetRed() == t.GetRed(i) && c.GetGreen() == t.GetGreen(i) && c.GetBlue() == t.GetBlue(i)) return i;
  return -1;
}

TEST(ElementRecords, TrussAndBondSlipFamiliesColourTheMeshsLists) {
  Messages log;
  std::unique_ptr<CMesh3d> m = scenetest::MakePortal();
  m->StageControl()->SetStageCount(1);  // the lists below hold one stage
  // Without records: the families' messages.
  EXPECT_EQ(m->ColorByTrussResult(1, 3, 1, 1, "truss"), 0);
  EXPECT_EQ(m->ColorByBondSlip(1, 1, 1), 0);
  EXPECT_EQ(log.texts, (std::vector<std::string>{"There are no Truss Elements!", "There are no Bond Slip Elements!"}));

  // Truss results of the three members (average stress 1, 2, 3), then the
  // stage's minimum and maximum.
  for (float v : {1.0f, 2.0f, 3.0f, 1.0f, 3.0f}) m->truss_results.Add(new CTrussResult(v, 0, 0, 0));
  EXPECT_EQ(m->ColorByTrussResult(1, 3, 1, 1, "stress"), 1);
  EXPECT_EQ(Entry(m->members[0]->GetColor()), 0);
  EXPECT_EQ(Entry(m->members[1]->GetColor()), 127);
  EXPECT_EQ(Entry(m->members[2]->GetColor()), 255);
  // Point elements take the second list's values after the members'.
  m->point_elements.Add(new CPointElement(0, 1));
  for (float v : {0.0f, 0.0f, 8.0f}) m->truss_results2.Add(new CTrussResult2(v, 0, 0, 0));
  EXPECT_EQ(m->ColorByTrussResult(1, 3, 1, 1, "stress"), 1);
  EXPECT_EQ(m->legend_max, 8.0f);
  EXPECT_EQ(Entry(m->point_elements[0]->GetColor()), 0);

  // Bond slip of two bond elements numbered 7 and 8 (map 9): component 2
  // reads field 2, component 4 field 6.
  m->element_id.Allocate9(2);
  m->element_id.Set9(0, 7);
  m->element_id.Set9(1, 8);
  m->bond_elements.Add(new CBondElement({0, 1}, 7));
  m->bond_elements.Add(new CBondElement({1, 2}, 8));
  m->bond_elements2.Add(new CBondElement2({0, 1, 2, 3}, 8));
  // Fields 2 and 6 of the two elements, then of the stage's minimum and
  // maximum records.
  for (auto [a, b] : {std::pair{0.0f, 4.0f}, {4.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 4.0f}})
    m->bond_slips.Add(new CBondSlipRecord({0, a, 0, 0, 0, b}));
  EXPECT_EQ(m->ColorByBondSlip(2, 1, 1), 1);
  EXPECT_EQ(Entry(m->bond_elements[0]->GetColor()), 0);
  EXPECT_EQ(Entry(m->bond_elements[1]->GetColor()), 255);
  EXPECT_EQ(Entry(m->bond_elements2[0]->GetColor()), 255);
  EXPECT_EQ(m->legend_min, 0.0f);
  EXPECT_EQ(m->legend_max, 4.0f);
  EXPECT_EQ(m->ColorByBondSlip(4, 1, 1), 1);
  EXPECT_EQ(Entry(m->bond_elements[0]->GetColor()), 255);
  EXPECT_EQ(Entry(m->bond_elements[1]->GetColor()), 0);
  EXPECT_EQ(log.texts.size(), 2u);
}

}  // namespace
