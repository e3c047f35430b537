// The section-cut range and store, and the load-stage range, on the portal
// frame (0 to 6,000 mm in x, 0 to 3,000 mm in y, all nodes at z = 0).
#include <gtest/gtest.h>

#include <cmath>

#include "viewer/data/echoed_job.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/overlays/section_cut_model.h"
#include "viewer/overlays/stage_range_model.h"
#include "viewer/scene/portal_fixture.h"

using namespace overlays;

namespace {

std::unique_ptr<CMesh3d> Portal() {
  auto mesh = scenetest::MakePortal();
  const float box[8] = {0, 6000, 0, 3000, 0, 0, 0, 6000};
  for (int i = 0; i < 8; ++i) mesh->world_box[i] = box[i];
  return mesh;
}

TEST(SectionCut, RangeOfEachAxisInModelUnits) {
  auto mesh = Portal();
  // x' = -1.5 .. 1.5 scene units, 2,000 mm a unit about the centre 3,000.
  CutRange r = SectionCutRange(*mesh, CutAxis::kX);
  EXPECT_EQ(r.nodeCount, 4);
  EXPECT_EQ(FormatCutBound(r.lo), "0.00");
  EXPECT_EQ(FormatCutBound(r.hi), "6000.00");
  r = SectionCutRange(*mesh, CutAxis::kY);
  EXPECT_EQ(FormatCutBound(r.lo), "0.00");
  EXPECT_EQ(FormatCutBound(r.hi), "3000.00");
  // The plane frame's z: both bounds 0, and every input stores 0.
  r = SectionCutRange(*mesh, CutAxis::kZ);
  EXPECT_EQ(FormatCutBound(r.lo), "0.00");
  EXPECT_EQ(FormatCutBound(r.hi), "0.00");
  for (float typed : {-50.0f, 0.0f, 1e6f}) EXPECT_EQ(ClampCutCoordinate(typed, r), 0.0f);
}

TEST(SectionCut, PortalExampleAsTheEngineEchoedIt) {
  // Nodes from (0, 0) up to (0, 3000), across to (6000, 3000) and down to
  // (6000, 0) mm: a plane frame.
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("portal-eqr"));
  CResultReader reader;
  CMesh3d mesh;
  ASSERT_TRUE(vdtest::ReadJobAndStructure(f, reader, mesh));
  const struct {
    CutAxis axis;
    const char *lo, *hi;
  } cases[] = {{CutAxis::kX, "0.00", "6000.00"}, {CutAxis::kY, "0.00", "3000.00"}, {CutAxis::kZ, "0.00", "0.00"}};
  for (const auto& c : cases) {
    const CutRange r = SectionCutRange(mesh, c.axis);
    EXPECT_EQ(r.nodeCount, 7);
    EXPECT_EQ(FormatCutBound(r.lo), c.lo) << int(c.axis);
    EXPECT_EQ(FormatCutBound(r.hi), c.hi) << int(c.axis);
  }
}

TEST(SectionCut, DeformedShapeWidensTheRange) {
  auto mesh = Portal();
  // Node 4 (x' = 1.5) moved by 0.25 scene units: 500 mm beyond 6,000.
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0, 0}, {0, 0}, {0.25f, 0}});
  EXPECT_EQ(SectionCutRange(*mesh, CutAxis::kX).hi, 6000.0f);
  mesh->show_deformed = 1;
  EXPECT_EQ(FormatCutBound(SectionCutRange(*mesh, CutAxis::kX).hi), "6500.00");
  // The summary counts more nodes than the list holds: only held nodes count.
  mesh->Summary()->SetNodeCount(9);
  EXPECT_TRUE(std::isfinite(SectionCutRange(*mesh, CutAxis::kX).hi));
}

TEST(SectionCut, NoNodesShowTheModelBox) {
  auto mesh = Portal();
  mesh->Summary()->SetNodeCount(0);
  const CutRange r = SectionCutRange(*mesh, CutAxis::kY);
  EXPECT_EQ(r.lo, 0.0f);
  EXPECT_EQ(r.hi, 3000.0f);
}

TEST(SectionCut, ValuesBeyondTheModelAreClampedAndStoredForTheirPlane) {
  auto mesh = Portal();
  const CutRange r = SectionCutRange(*mesh, CutAxis::kX);
  EXPECT_EQ(ClampCutCoordinate(7000, r), 6000);
  EXPECT_EQ(ClampCutCoordinate(-1, r), 0);
  EXPECT_EQ(ClampCutCoordinate(2500, r), 2500);
  const CutRange same{42, 42, 4};
  EXPECT_EQ(ClampCutCoordinate(-9, same), 42);
  EXPECT_EQ(ClampCutCoordinate(99, same), 42);
  StoreCutCoordinate(*mesh, CutAxis::kX, 1000);
  StoreCutCoordinate(*mesh, CutAxis::kY, 2000);
  StoreCutCoordinate(*mesh, CutAxis::kZ, 3);
  EXPECT_EQ(mesh->cut_yz_at, 1000);
  EXPECT_EQ(mesh->cut_xz_at, 2000);
  EXPECT_EQ(mesh->cut_xy_at, 3);
}

TEST(StageRange, WarningAndBoundsOfTheJob) {
  CStageControl sc;
  sc.SetFirstStage(1);
  sc.SetStageCount(120);
  const StageBounds b = JobStageBounds(sc);
  EXPECT_EQ(b.first, 1);
  EXPECT_EQ(b.last, 120);
  EXPECT_EQ(StageRangeWarning(120, 35),
            "Warning: Significant number of load stages (120) and/or number of elements (35) detected. Attempt to "
            "load all?");
  sc.SetStageCount(0);
  EXPECT_EQ(JobStageBounds(sc).last, 1);  // no stages: the first stage alone
  sc.SetFirstStage(2000000000);
  sc.SetStageCount(2000000000);
  EXPECT_EQ(JobStageBounds(sc).last, 2147483647);  // no overflow
}

TEST(StageRange, TypedRangesAndWhatIsStored) {
  struct Case {
    int from, to, first, count;
  } cases[] = {
      {1, 120, 1, 120}, {50, 20, 20, 31}, {0, 500, 1, 120}, {200, 300, 120, 1}, {10, 12, 10, 3}, {-5, -1, 1, 1},
  };
  for (const Case& c : cases) {
    CStageControl sc;
    sc.SetFirstStage(1);
    sc.SetStageCount(120);
    StoreStageRange(sc, ValidStageRange(c.from, c.to, JobStageBounds(sc)));
    EXPECT_EQ(sc.GetFirstStage(), c.first) << c.from << ".." << c.to;
    EXPECT_EQ(sc.GetStageCount(), c.count) << c.from << ".." << c.to;
  }
  // A job without stages: its first stage, one stage.
  CStageControl none;
  none.SetFirstStage(7);
  none.SetStageCount(0);
  StoreStageRange(none, ValidStageRange(1, 9, JobStageBounds(none)));
  EXPECT_EQ(none.GetFirstStage(), 7);
  EXPECT_EQ(none.GetStageCount(), 1);
  // Cancel: the first stage alone.
  CStageControl sc;
  sc.SetFirstStage(1);
  sc.SetStageCount(120);
  StoreSingleStage(sc, 1);
  EXPECT_EQ(sc.GetFirstStage(), 1);
  EXPECT_EQ(sc.GetStageCount(), 1);
}

}  // namespace
