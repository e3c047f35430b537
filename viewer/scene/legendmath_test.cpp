#include "legendmath.h"

#include <gtest/gtest.h>

using scene::LegendBar;

TEST(LegendMath, BoxEntriesSpreadOverTheContourTable) {
  // Twenty steps: i * 255 / 19, so box 19 is the last entry and box 1 is 13.
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kTwentyStep, 0, 20), 0);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kTwentyStep, 1, 20), 13);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kTwentyStep, 7, 20), 93);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kTwentyStep, 19, 20), 255);
  // Member types: three types give 0, 127, 255; one type gives 0.
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kMemberType, 1, 3), 127);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kMemberType, 2, 3), 255);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kMemberType, 0, 1), 0);
  // Seven fixed entries.
  const int seven[] = {0, 31, 102, 145, 194, 225, 254};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kSevenStep, i, 7), seven[i]);
  // Load groups: i * 255 / n by integer division; 4 boxes give 0, 63, 127, 191.
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kLoadGroup, 1, 4), 63);
  EXPECT_EQ(scene::LegendBoxEntry(LegendBar::kLoadGroup, 3, 4), 191);
}

TEST(LegendMath, BarLayoutsByProjection) {
  auto t = scene::LegendBarLayoutFor(LegendBar::kTwentyStep, 0);
  EXPECT_EQ(t.boxes, 20);
  EXPECT_FLOAT_EQ(t.startX, 1.9f);
  EXPECT_FLOAT_EQ(t.step, -0.1f);
  EXPECT_FLOAT_EQ(t.left, 0.3f);
  auto o = scene::LegendBarLayoutFor(LegendBar::kTwentyStep, 1);
  EXPECT_FLOAT_EQ(o.startX, 2.55f);
  EXPECT_FLOAT_EQ(o.step, -0.127f);
  // The seven-step bar is drawn only for the two projections, at z 0 in the
  // orthographic one.
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kSevenStep, 1).startZ, 0.0f);
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kSevenStep, 2).boxes, 0);
  EXPECT_FLOAT_EQ(scene::LegendBarLayoutFor(LegendBar::kSevenStep, 0).left, 0.55f);
  // Member types: at least one box; load groups: groups + 1, at most 20, none
  // when no group was found.
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kMemberType, 0, 0).boxes, 1);
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kMemberType, 0, 5).boxes, 5);
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kLoadGroup, 0, 3).boxes, 4);
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kLoadGroup, 0, 40).boxes, 20);
  EXPECT_EQ(scene::LegendBarLayoutFor(LegendBar::kLoadGroup, 0, -1).boxes, 0);
  // Another projection mode: no start translation.
  auto u = scene::LegendBarLayoutFor(LegendBar::kLoadGroup, 3, 3);
  EXPECT_EQ(u.startX, 0.0f);
  EXPECT_EQ(u.startY, 0.0f);
}

TEST(LegendMath, ValueColumnRunsFromMinimumToMaximumInNineteenSteps) {
  auto v = scene::LegendValues(-1.0f, 18.0f);
  ASSERT_EQ(v.size(), 20u);
  EXPECT_FLOAT_EQ(v[0], -1.0f);
  EXPECT_FLOAT_EQ(v[1], 0.0f);
  EXPECT_FLOAT_EQ(v[19], 18.0f);
  EXPECT_EQ(scene::FormatLegendValue(v[0]), "  -1.000");
  EXPECT_EQ(scene::FormatLegendValue(12.3456f), "  12.346");
  // Equal bounds: twenty equal values, no division by zero.
  for (float x : scene::LegendValues(2.0f, 2.0f)) EXPECT_EQ(x, 2.0f);
}
