// The load-case legend's grouping, paging, formats and texts, on hand-made
// load cases and on the portal example's load echo as the engine wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "viewer/data/echoed_job.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/overlays/loadcase_model.h"
#include "viewer/scene/load_groups.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

namespace {

using Rows = std::array<std::array<float, 3>, kLoadPageRows>;

// A mesh with load case c holding joint forces (x, y, mz) per record and a
// load factor f for every case.
std::unique_ptr<CMesh3d> MeshWithLoads(int c, const std::vector<std::array<float, 3>>& loads, float f = 1.0f,
                                       int kind = 1) {
  auto mesh = std::make_unique<CMesh3d>();
  mesh->SetStructureType(kFrameEdition);
  for (size_t i = 0; i < loads.size(); ++i)
    mesh->load_cases[c].Add(new CNodeLoad(int(i) + 1, kind, loads[i][0], loads[i][1], 0, loads[i][2]));
  mesh->loading_conditions.Add(new CLoadingCondition(f, f, f, f, f));
  return mesh;
}

std::vector<std::array<float, 3>> DistinctLoads(int n) {
  std::vector<std::array<float, 3>> v;
  for (int i = 0; i < n; ++i) v.push_back({float(i + 1), 0, 0});
  return v;
}

TEST(LoadCaseLegend, LoadsWithinTheToleranceFormOneRow) {
  // 1 and 1 + 5e-6 differ by less than 1e-5: one point; 1 + 1e-5 and more is
  // another.
  auto mesh = MeshWithLoads(0, {{1, 2, 3}, {1.000005f, 2, 3}, {1, 2.00002f, 3}, {1, 2, 3}});
  const LoadCaseFrame f = RefreshLoadCase(*mesh, 1, 0, 1, false, Rows{});
  EXPECT_EQ(f.groups, 2);
  EXPECT_EQ(f.rows, 2);
  EXPECT_EQ(f.rangeText, "(1 - 2)");
  EXPECT_FALSE(f.paging);
  EXPECT_EQ(f.valueTexts[0], "1.000");
  EXPECT_EQ(f.valueTexts[20 + 1], "2.000");
  for (int r = 2; r < 20; ++r) EXPECT_EQ(f.valueTexts[size_t(r)], "-");
  // A single load point: one row, colour entry 0, (1 - 1).
  auto one = MeshWithLoads(0, {{5, 5, 5}});
  const LoadCaseFrame g = RefreshLoadCase(*one, 1, 0, 1, false, Rows{});
  EXPECT_EQ(g.rangeText, "(1 - 1)");
  EXPECT_EQ(g.swatchEntries[0], 0);
}

TEST(LoadCaseLegend, TwentyPointsNeedNoPaging) {
  auto mesh = MeshWithLoads(2, DistinctLoads(20));
  const LoadCaseFrame f = RefreshLoadCase(*mesh, 1, 2, 1, false, Rows{});
  EXPECT_EQ(f.groups, 20);
  EXPECT_FALSE(f.paging);
  EXPECT_FALSE(f.askMessage);
  EXPECT_EQ(f.rangeText, "(1 - 20)");
  // Colour entries r / 20 x 255: 0, 12, 25, ... 242, as the scene colours.
  const int expected[20] = {0, 12, 25, 38, 51, 63, 76, 89, 102, 114, 127, 140, 153, 165, 178, 191, 204, 216, 229, 242};
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(f.swatchEntries[size_t(r)], expected[r]) << r;
    EXPECT_EQ(f.swatchEntries[size_t(r)], int(float(r) / 20.0f * 255.0f)) << r;
  }
  // The legend's colours are those of the scene for every page size.
  for (int m = 1; m <= 20; ++m)
    for (int r = 0; r < m; ++r) EXPECT_EQ(LoadSwatchEntry(r, m), kx::LoadGroupColorIndex(r, m));
  // A typed page has nowhere to go: 20 points clamp to 1.
  EXPECT_EQ(ClampTypedLoadPage(5, 20), 1);
  EXPECT_EQ(NextLoadPage(1, 20), 1);
}

TEST(LoadCaseLegend, TwentyOnePointsPageByOneLoadPoint) {
  auto mesh = MeshWithLoads(0, DistinctLoads(21));
  LoadCaseFrame f = RefreshLoadCase(*mesh, 1, 0, 1, false, Rows{});
  EXPECT_EQ(f.groups, 21);
  EXPECT_TRUE(f.paging);
  EXPECT_TRUE(f.askMessage);
  EXPECT_EQ(ManyLoadPointsMessage(f.groups),
            "21 unique applied loads detected!\nPelix will only display data for 20 load points at a time.");
  EXPECT_EQ(f.rangeText, "(1 - 20)");
  // Once shown, the message is not asked for again.
  EXPECT_FALSE(RefreshLoadCase(*mesh, 1, 0, 1, true, Rows{}).askMessage);

  int page = NextLoadPage(1, 21);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(NextLoadPage(page, 21), 2);  // a second "+" does nothing
  f = RefreshLoadCase(*mesh, 1, 0, page, true, Rows{});
  EXPECT_EQ(f.rangeText, "(2 - 21)");
  EXPECT_EQ(f.valueTexts[0], "2.000");   // page row 0 is load point 2
  EXPECT_EQ(f.valueTexts[19], "21.00");
  EXPECT_EQ(PreviousLoadPage(2), 1);
  EXPECT_EQ(PreviousLoadPage(1), 1);  // "-" at 1 does nothing
}

TEST(LoadCaseLegend, TypedPagesAndCaseChangesStayInsideTheCase) {
  EXPECT_EQ(ClampTypedLoadPage(0, 30), 1);
  EXPECT_EQ(ClampTypedLoadPage(999, 30), 11);  // (11 - 30)
  EXPECT_EQ(ClampTypedLoadPage(-3, 5), 1);
  EXPECT_EQ(ClampTypedLoadPage(7, 5), 7);  // fewer than 20 points: the refresh sets 1
  // Page at load point 30 of a 60-point case, then a 12-point case is shown.
  auto mesh = MeshWithLoads(0, DistinctLoads(60));
  for (const auto& l : DistinctLoads(12)) mesh->load_cases[1].Add(new CNodeLoad(1, 1, l[0], l[1], 0, l[2]));
  LoadCaseFrame f = RefreshLoadCase(*mesh, 1, 0, 30, true, Rows{});
  EXPECT_EQ(f.firstGroup, 30);
  EXPECT_FALSE(f.firstGroupChanged);
  EXPECT_EQ(f.rangeText, "(30 - 49)");
  f = RefreshLoadCase(*mesh, 1, 1, 30, true, Rows{});
  EXPECT_EQ(f.firstGroup, 1);
  EXPECT_TRUE(f.firstGroupChanged);
  EXPECT_EQ(f.rangeText, "(1 - 12)");
  EXPECT_EQ(f.rows, 12);
  // 60 points at 50: kept to 41 (the last page).
  EXPECT_EQ(RefreshLoadCase(*mesh, 1, 0, 50, true, Rows{}).firstGroup, 41);
}

TEST(LoadCaseLegend, NoLoadsOfTheShownKind) {
  auto mesh = MeshWithLoads(0, {{1, 2, 3}});
  // The case holds joint forces; imposed displacements are asked for.
  const LoadCaseFrame f = RefreshLoadCase(*mesh, 2, 0, 1, false, Rows{});
  EXPECT_EQ(f.groups, 0);
  EXPECT_EQ(f.rows, 0);
  EXPECT_EQ(f.rangeText, "(1 - )");
  EXPECT_FALSE(f.paging);
  EXPECT_FALSE(f.askMessage);
  for (const std::string& t : f.valueTexts) EXPECT_EQ(t, "-");
  // An empty case of a job without loads.
  CMesh3d empty;
  EXPECT_EQ(RefreshLoadCase(empty, 1, 4, 1, false, Rows{}).rangeText, "(1 - )");
}

TEST(LoadCaseLegend, FactorsFormatsTitlesAndHeadings) {
  auto mesh = MeshWithLoads(4, {{1500, 250, 12.5f}, {-0.25f, -1000, 0}}, 1.0f);
  LoadCaseFrame f = RefreshLoadCase(*mesh, 1, 4, 1, false, Rows{});
  EXPECT_EQ(f.valueTexts[0], "1500");
  EXPECT_EQ(f.valueTexts[20], "250.0");
  EXPECT_EQ(f.valueTexts[40], "12.50");
  EXPECT_EQ(f.valueTexts[1], "-0.250");
  EXPECT_EQ(f.valueTexts[21], "-1000");
  EXPECT_EQ(f.description, "Load Case 5 - Joint Forces/Moments (kN/kNm)");
  EXPECT_EQ(f.headings, (std::array<std::string, 3>{"Fx", "Fy", "Mz"}));
  // Load factor 0 at the stage shown: every value 0.000.
  mesh->loading_conditions.SetAt(0, new CLoadingCondition(0, 0, 0, 0, 0));
  f = RefreshLoadCase(*mesh, 1, 4, 1, false, Rows{});
  EXPECT_EQ(f.valueTexts[0], "0.000");
  EXPECT_EQ(f.valueTexts[41], "0.000");

  // Another structure type: the stage's own loading condition and the z
  // components; imposed displacements head "Dx", "Dy", "Rz" with dz (0).
  auto other = MeshWithLoads(0, {{2, 3, 4}}, 0.5f, 2);
  other->SetStructureType(4);
  other->loading_conditions.Add(new CLoadingCondition(2, 2, 2, 2, 2));
  other->result_stage_index = 1;
  f = RefreshLoadCase(*other, 2, 0, 1, false, Rows{});
  EXPECT_EQ(f.description, "Load Case 1 - Joint Displacements (mm)");
  EXPECT_EQ(f.headings, (std::array<std::string, 3>{"Dx", "Dy", "Rz"}));
  EXPECT_EQ(f.valueTexts[0], "4.000");   // 2 x factor 2
  EXPECT_EQ(f.valueTexts[40], "0.000");  // dz
  EXPECT_EQ(LoadCaseDescription(4, 1, 2), "Load Case 3 - Joint Forces (kN)");
  EXPECT_EQ(LoadCaseDescription(5, 2, 1), "Load Case 2 - Joint Displacements/Rotations (mm/deg)");
  EXPECT_EQ(LoadCaseHeadings(4, 1), (std::array<std::string, 3>{"Fx", "Fy", "Fz"}));
  EXPECT_EQ(LoadCaseDescription(5, 0, 0), "");
}

// The nodal loads of a load echo as the engine printed them: (Fx, Fy, Mz)
// rows of its NODAL LOADS table.
std::vector<std::array<float, 3>> EchoNodalLoads(const std::string& text) {
  std::vector<std::array<float, 3>> rows;
  std::istringstream in(text);
  std::string line;
  bool table = false, dashes = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("NODAL LOADS") != std::string::npos) table = true, dashes = false;
    else if (table && line.find("----") != std::string::npos) dashes = true;
    else if (table && dashes) {
      std::istringstream row(line);
      int node;
      float fx, fy, mz;
      if (!(row >> node >> fx >> fy >> mz)) break;
      rows.push_back({fx, fy, mz});
    }
  }
  return rows;
}

TEST(LoadCaseLegend, PortalExampleRowsAreTheLoadEchosLoads) {
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("portal-eqr"));
  CResultReader reader;
  CMesh3d mesh;
  ASSERT_TRUE(vdtest::ReadJobAndStructure(f, reader, mesh));
  ASSERT_EQ(reader.ReadLoadFile(mesh), 1);
  vdtest::MessageLog log;
  mesh.ReadNextStageFile(0);
  ASSERT_EQ(mesh.last_stage_status, 1) << (log.messages.empty() ? "" : log.messages[0]);

  std::string echo;
  for (const char* name : {"PGRAV.L5E", "pgrav.l5e"}) {
    echo = f.get(name);
    if (!echo.empty()) break;
  }
  const auto echoed = EchoNodalLoads(echo);
  ASSERT_EQ(echoed.size(), 3u);  // nodes 3, 4 and 5, 50 kN down each
  std::vector<std::array<float, 3>> distinct;
  for (const auto& e : echoed)
    if (std::none_of(distinct.begin(), distinct.end(), [&](const auto& d) { return d == e; })) distinct.push_back(e);

  const float factor = ShownLoadFactor(mesh, 0);
  EXPECT_FLOAT_EQ(factor, 1.0f);  // stage 1's loading condition
  const LoadCaseFrame lf = RefreshLoadCase(mesh, 1, 0, mesh.first_load_group, false, Rows{});
  EXPECT_EQ(lf.groups, int(distinct.size()));
  EXPECT_EQ(lf.description, "Load Case 1 - Joint Forces/Moments (kN/kNm)");
  ASSERT_EQ(lf.rows, int(distinct.size()));
  for (int r = 0; r < lf.rows; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(lf.rowValues[size_t(r)][size_t(c)], distinct[size_t(r)][size_t(c)] * factor);
  EXPECT_EQ(lf.valueTexts[0], "0.000");
  EXPECT_EQ(lf.valueTexts[20], "-50.00");
  EXPECT_EQ(lf.rangeText, "(1 - 1)");
}

}  // namespace
