/*
 * Checks the camera arithmetic and the displacement rescale on small data built in memory. The
 * camera tests feed the result of one call into the next, so their expected values build up. The
 * rescale tests make their mesh through Held, whose displacements differ by stage and node, so
 * that a wrong index or a stage left out shows.
 */
#include "view_math.h"

#include <gtest/gtest.h>

#include "viewer/data/mesh_data.h"

namespace {

using pelix::PanStep;
using pelix::RescaleDisplacements;
using pelix::UserDeformFactor;
using pelix::WheelZoom;

TEST(ViewCamera, PanFollowsTheCursor) {
  float tx = 0, ty = 0;
  // 35 pixels right at the default speed is one unit; y runs downwards.
  PanStep(tx, ty, 100, 100, 135, 100, 1.0f / 35.0f);
  EXPECT_FLOAT_EQ(tx, 1.0f);
  EXPECT_FLOAT_EQ(ty, 0.0f);
  // 35 pixels up the screen raise ty by one unit.
  PanStep(tx, ty, 135, 100, 135, 65, 1.0f / 35.0f);
  EXPECT_FLOAT_EQ(ty, 1.0f);
}

TEST(ViewCamera, WheelNotchByProjection) {
  const float speed = 1.0f / 35.0f;
  float tz = -5, sx = 1, sy = 1, sz = 1;
  WheelZoom(0, 120, speed, tz, sx, sy, sz);
  EXPECT_FLOAT_EQ(tz, -5.0f + 120.0f / 350.0f);
  EXPECT_FLOAT_EQ(sx, 1.0f);
  WheelZoom(1, -120, speed, tz, sx, sy, sz);
  EXPECT_FLOAT_EQ(tz, -5.0f + 120.0f / 350.0f);
  // 120 / 35 / 5 / 10 is 120 / 1750, taken off because the notch is backwards.
  for (float s : {sx, sy, sz}) EXPECT_FLOAT_EQ(s, 1.0f - 120.0f / 1750.0f);
}

// Two nodes, `stages` stages held, displacements stored at user factor 4.
struct Held {
  CMesh3dData mesh;
  explicit Held(int stages, float model = 0.5f) {
    mesh.nodes.Add(new CNodeRecord(0, 0, 0));
    mesh.nodes.Add(new CNodeRecord(0, 0, 0));
    auto* sc = new CStageControl("T");
    sc->SetModelScale(model);
    sc->SetDeformationScale(model * 4.0f);
    mesh.stage_control.Add(sc);
    for (int s = 0; s < stages; ++s) {
      for (int i = 0; i < 2; ++i) {
        auto* r = new CNodeResult();
        // Stage 1 holds 4 and 8, stage 2 holds 8 and 16; the 16 read by dx(1, 1) is four times the
        // first value.
        r->SetDisplacements(4.0f * (i + 1) * (s + 1), -8.0f, 0, 0.01f);
        mesh.node_results.Add(r);
      }
      // Two blank records fill the stage up to node count + 2, which is the stride of 4 that dx
      // uses.
      mesh.node_results.Add(new CNodeResult());
      mesh.node_results.Add(new CNodeResult());
    }
  }
  float dx(int stage, int node) { return mesh.node_results.GetAt(4 * stage + node)->GetDisplacementX(); }
};

TEST(ViewRescale, FactorsTable) {
  struct Case {
    float factor;
    bool done;
    float firstDx;  // node 1 of stage 1 (4 at factor 4)
  } cases[] = {{2.0f, true, 2.0f}, {1.0f, true, 1.0f}, {8.0f, true, 8.0f}, {0.0f, false, 4.0f}, {-1.0f, false, 4.0f}};
  for (const Case& c : cases) {
    Held h(2);
    EXPECT_EQ(RescaleDisplacements(h.mesh, c.factor), c.done) << c.factor;
    EXPECT_FLOAT_EQ(h.dx(0, 0), c.firstDx) << c.factor;
    // Every held stage is rescaled; the rotation is not a displacement.
    EXPECT_FLOAT_EQ(h.dx(1, 1), c.firstDx * 4.0f) << c.factor;
    EXPECT_FLOAT_EQ(h.mesh.node_results.GetAt(0)->GetRotationZ(), 0.01f);
    EXPECT_FLOAT_EQ(UserDeformFactor(h.mesh), c.done ? c.factor : 4.0f) << c.factor;
  }
}

TEST(ViewRescale, TwoAfterFourHalvesAndNothingWithoutResults) {
  Held h(1);
  // The displacements are already drawn at factor 4, so k is 1 and the second node keeps its 8.
  ASSERT_TRUE(RescaleDisplacements(h.mesh, 4.0f));
  EXPECT_FLOAT_EQ(h.dx(0, 1), 8.0f);
  ASSERT_TRUE(RescaleDisplacements(h.mesh, 2.0f));
  EXPECT_FLOAT_EQ(h.dx(0, 1), 4.0f);
  EXPECT_FLOAT_EQ(h.mesh.StageControl()->GetDeformationScale(), 1.0f);

  // Without stages there are no node results: the call is refused and the factor stays at 4.
  Held empty(0);
  EXPECT_FALSE(RescaleDisplacements(empty.mesh, 2.0f));
  EXPECT_FLOAT_EQ(UserDeformFactor(empty.mesh), 4.0f);
}

}  // namespace
