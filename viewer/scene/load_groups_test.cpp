#include "viewer/scene/load_groups.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

const float kPortalBox[6] = {-1.5f, 1.5f, -0.75f, 0.75f, -0.075f, 0.075f};

TEST(LoadGroups, RecordsWithinTheToleranceShareAGroup) {
  int count = 0;
  auto g = GroupLoads({{1, 0, 0}, {1.000005f, 0, 0}, {2, 0, 0}}, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(g, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(LoadGroupColorIndex(0, 2), 0);
  EXPECT_EQ(LoadGroupColorIndex(1, 2), 127);

  // A = 0, B = 1.6e-5, C = 8e-6: C joins A first, then B's group takes it over.
  g = GroupLoads({{0, 0, 0}, {0.000016f, 0, 0}, {0.000008f, 0, 0}}, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(g, (std::vector<int>{0, 1, 1}));

  g = GroupLoads({}, count);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(g.empty());
}

TEST(LoadGroups, TwentyFiveGroupsShowTwentyAPageInTheSpectrumSteps) {
  std::vector<LoadRecordIn> recs;
  for (int i = 0; i < 25; ++i) recs.push_back({1, {float(i + 1), 0, 0}});
  const std::vector<Vec3> nodes = {{-1.5f, -0.75f, 0}, {-1.5f, 0.75f, 0}};
  const int fullPage[20] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114,
                            127, 140, 153, 165, 178, 191, 204, 216, 229, 242};

  LoadPlan p = PlanLoads(recs, nodes, {}, kPortalBox, 1.0f, 1);
  EXPECT_EQ(p.groupCount, 25);
  for (int i = 0; i < 25; ++i) {
    if (i < 20) {
      ASSERT_EQ(p.records[i].glyphs.size(), 1u) << i;
      EXPECT_EQ(p.records[i].glyphs[0].color, fullPage[i]) << i;
    } else {
      EXPECT_TRUE(p.records[i].glyphs.empty()) << i;
    }
  }
  // First group at 6: groups 5 to 24 are drawn, group 5 in entry 0.
  p = PlanLoads(recs, nodes, {}, kPortalBox, 1.0f, 6);
  for (int i = 0; i < 25; ++i) {
    if (i < 5) {
      EXPECT_TRUE(p.records[i].glyphs.empty()) << i;
    } else {
      ASSERT_EQ(p.records[i].glyphs.size(), 1u) << i;
      EXPECT_EQ(p.records[i].glyphs[0].color, fullPage[i - 5]) << i;
    }
  }
}

TEST(LoadGroups, GlyphsOfARecordTakeTheSidesAwayFromTheMiddle) {
  // Fx = +50, Fy = -20, M = 0 at N2 (top left): X code 1 (-x), Y code 2 (+y).
  const std::vector<Vec3> nodes = {{-1.5f, -0.75f, 0}, {-1.5f, 0.75f, 0}, {1.5f, 0.75f, 0},
                                   {0, 0, 0}};
  LoadPlan p = PlanLoads({{1, {50, -20, 0}}}, nodes, {}, kPortalBox, 1.0f, 1);
  ASSERT_EQ(p.records.size(), 1u);
  const auto& g = p.records[0].glyphs;
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].kind, LoadGlyph::arrow_x);
  EXPECT_EQ(g[0].code, 1);
  EXPECT_EQ(g[0].axis, 0);
  EXPECT_FLOAT_EQ(g[0].value, 50);
  EXPECT_EQ(g[1].kind, LoadGlyph::arrow_y);
  EXPECT_EQ(g[1].code, 2);
  EXPECT_FLOAT_EQ(g[1].value, -20);
  EXPECT_EQ(g[0].color, 0);

  // A moment at N3 rides on the X code (+x there); a negative factor turns
  // every value round; a node exactly in the middle gets code 1.
  p = PlanLoads({{2, {0, 0, 30}}, {3, {5, 0, 0}}}, nodes, {}, kPortalBox, -2.0f, 1);
  ASSERT_EQ(p.records[0].glyphs.size(), 1u);
  EXPECT_EQ(p.records[0].glyphs[0].kind, LoadGlyph::ring);
  EXPECT_EQ(p.records[0].glyphs[0].code, 0);
  EXPECT_EQ(p.records[0].glyphs[0].axis, 2);
  EXPECT_FLOAT_EQ(p.records[0].glyphs[0].value, -60);
  EXPECT_EQ(p.records[1].glyphs[0].code, 1);

  // Deformed: the anchor moves, the codes stay those of the undeformed node.
  const std::vector<Vec3> disp = {{0, 0, 0}, {3.5f, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}};
  p = PlanLoads({{1, {50, 0, 0}}}, nodes, disp, kPortalBox, 1.0f, 1);
  EXPECT_EQ(p.records[0].glyphs[0].code, 1);
  EXPECT_FLOAT_EQ(p.records[0].glyphs[0].anchor.x, 2.0f);
  EXPECT_FLOAT_EQ(p.records[0].glyphs[0].anchor.y, 0.85f);
}

TEST(LoadGroups, ZeroFactorsZeroValuesAndUnknownNodesDrawNothingButStillGroup) {
  const std::vector<Vec3> nodes = {{-1.5f, -0.75f, 0}, {-1.5f, 0.75f, 0}};
  LoadPlan p = PlanLoads({{1, {50, -20, 7}}}, nodes, {}, kPortalBox, 0.0f, 1);
  EXPECT_EQ(p.groupCount, 1);
  EXPECT_TRUE(p.records[0].glyphs.empty());

  p = PlanLoads({{1, {0, 0, 0}}, {7, {1, 0, 0}}, {-3, {2, 0, 0}}, {1, {3, 0, 0}}}, nodes, {},
                kPortalBox, 1.0f, 1);
  EXPECT_EQ(p.groupCount, 4);
  EXPECT_TRUE(p.records[0].glyphs.empty());
  EXPECT_TRUE(p.records[1].glyphs.empty());
  EXPECT_TRUE(p.records[2].glyphs.empty());
  ASSERT_EQ(p.records[3].glyphs.size(), 1u);
  EXPECT_EQ(p.records[3].glyphs[0].color, 3 * 255 / 4);
}

}  // namespace
}  // namespace kx
