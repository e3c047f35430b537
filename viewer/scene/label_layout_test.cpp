#include "viewer/scene/label_layout.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(Labels, RoundHalfAwayTakesHalvesAwayFromZero) {
  const struct {
    float in;
    int out;
  } cases[] = {{2.5f, 3},  {2.49f, 2}, {0.5f, 1},  {-0.5f, -1}, {-2.5f, -3},
               {-2.4f, -2}, {12.5f, 13}, {12.4f, 12}, {0.0f, 0},   {3000.0f, 3000}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.in), c.out) << c.in;
}

TEST(Labels, MemberLabelsSitBesideTheMiddle) {
  const struct {
    float x1, y1, x2, y2, s;
    float ox, oy;
  } cases[] = {
      {0, 0, 0, 1, 0, 0.07f, 0},         // vertical: left of the member
      {0, 0, 1, 0, 0, 0, 0.06f},         // horizontal: below
      {0, 0, 1, 1, 0, -0.03f, 0.03f},    // rising
      {0, 1, 1, 0, 0, -0.03f, -0.03f},   // falling
      {1, 1, 1, 1, 0, 0, 0},             // coincident ends
      {0, 0, 0, 1, 0.01f, 0.08f, 0},     // the spacing widens the offset
      {0, 1, 1, 0, 0.01f, -0.04f, -0.04f},
  };
  for (const auto& c : cases) {
    float ox, oy;
    MemberLabelOffset(c.x1, c.y1, c.x2, c.y2, c.s, ox, oy);
    EXPECT_FLOAT_EQ(ox, c.ox);
    EXPECT_FLOAT_EQ(oy, c.oy);
  }
}

TEST(Labels, TypeTextAndModelLength) {
  EXPECT_EQ(MemberTypeText(1), "MT 1");
  EXPECT_EQ(MemberTypeText(3), "MT 3");
  // The portal: x 0..6000, y 0..3000 mm, normalised by 6000 / 3. M1 runs from
  // (-1.5, -0.75) to (-1.5, 0.75): 3000 mm; M2 from (-1.5, 0.75) to (1.5, 0.75).
  EXPECT_NEAR(MemberModelLength(-1.5f, -0.75f, -1.5f, 0.75f, 0, 6000, 0, 6000, 0, 3000), 3000, 1e-3);
  EXPECT_NEAR(MemberModelLength(-1.5f, 0.75f, 1.5f, 0.75f, 0, 6000, 0, 6000, 0, 3000), 6000, 1e-3);
}

}  // namespace
}  // namespace kx
