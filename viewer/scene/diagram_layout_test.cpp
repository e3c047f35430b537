#include "viewer/scene/diagram_layout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kx {
namespace {

constexpr float kTol = 1e-5f;

void ExpectAt(Vec3 got, float x, float y) {
  EXPECT_NEAR(got.x, x, kTol);
  EXPECT_NEAR(got.y, y, kTol);
}

TEST(Diagrams, DotSizeFollowsTheWireframeThickness) {
  EXPECT_EQ(JointDotSize(2), 4);
  EXPECT_EQ(JointDotSize(4), 5);
  EXPECT_EQ(JointDotSize(6), 7);
  EXPECT_EQ(JointDotSize(3), 4);
}

TEST(Diagrams, ReactionTicksArrowheadsAndValuesAtASupport) {
  // A fixed base under a vertical column: X = -12.5 kN, Y = 40 kN, M = 30 kN-m.
  const Vec3 P{-1.5f, -0.75f, 0};
  ReactionMarks m = ReactionMarksAt(P, {{-12.5f, 40.0f, 30.0f}}, {'v'});
  ASSERT_EQ(m.ticks.size(), 6u);
  ExpectAt(m.ticks[0], -1.8f, -0.75f);  // X tick
  ExpectAt(m.ticks[1], -1.6f, -0.75f);
  ExpectAt(m.ticks[2], -1.6f, -0.85f);  // moment tick
  ExpectAt(m.ticks[3], -1.8f, -1.05f);
  ExpectAt(m.ticks[4], -1.5f, -0.85f);  // lower Y tick of the vertical member
  ExpectAt(m.ticks[5], -1.5f, -1.05f);
  EXPECT_NEAR(m.ticks[0].z, 0.00001f, 1e-9f);
  ASSERT_EQ(m.triangles.size(), 4u);  // X, Y, two moment heads
  ExpectAt(m.triangles[0][2], -1.85f, -0.75f);  // negative X: points away
  ExpectAt(m.triangles[1][0], -1.5f, -0.8f);    // positive Y: points up at the node
  ExpectAt(m.triangles[2][0], -1.83f, -1.02f);  // positive moment: far end
  ExpectAt(m.triangles[3][0], -1.79f, -0.98f);
  ASSERT_EQ(m.values.size(), 3u);
  EXPECT_EQ(m.values[0].text, "-12.50");
  ExpectAt(m.values[0].pos, -1.8f, -0.695f);
  EXPECT_EQ(m.values[1].text, "40.00");
  ExpectAt(m.values[1].pos, -1.43f, -0.95f);
  EXPECT_EQ(m.values[2].text, "30.00");
  ExpectAt(m.values[2].pos, -1.95f, -0.95f);

  // A zero component gives nothing; a vertical and a horizontal member give
  // both Y ticks; a negative Y points down.
  m = ReactionMarksAt(P, {{0, -5, 0}}, {'v', 'h', 0});
  ASSERT_EQ(m.ticks.size(), 4u);
  ExpectAt(m.ticks[2], -1.5f, -0.65f);
  ASSERT_EQ(m.triangles.size(), 1u);
  ASSERT_EQ(m.triangles[0].size(), 6u);
  ExpectAt(m.triangles[0][0], -1.5f, -1.1f);
  ExpectAt(m.triangles[0][3], -1.5f, -0.7f);
  EXPECT_EQ(m.values.size(), 1u);
  EXPECT_TRUE(ReactionMarksAt(P, {}, {'v'}).ticks.empty());
}

TEST(Diagrams, MomentBandOfAHorizontalMember) {
  // M2 of the portal from (-1.5, 0.75) to (1.5, 0.75), S = 10: f(v) = v / 1000.
  const Vec3 P1{-1.5f, 0.75f, 0}, P2{1.5f, 0.75f, 0};
  Band b = DiagramBand(DiagramKind::moment, 'h', P1, P2, 60.0, -40.0, 10);
  ExpectAt(b.e1, -1.5f, 0.81f);
  ExpectAt(b.e2, 1.5f, 0.79f);
  EXPECT_FLOAT_EQ(b.fill.r, 0.69f);  // a >= 0 and b <= 0: light blue, blue edge
  EXPECT_FLOAT_EQ(b.outline.b, 1);
  b = DiagramBand(DiagramKind::moment, 'h', P1, P2, -60.0, 40.0, 10);
  EXPECT_FLOAT_EQ(b.fill.r, 0.847f);
  EXPECT_FLOAT_EQ(b.outline.r, 1);
  // Axial: opposite sides; vertical members offset in x.
  b = DiagramBand(DiagramKind::axial, 'h', P1, P2, 60.0, -40.0, 10);
  ExpectAt(b.e1, -1.5f, 0.69f);
  b = DiagramBand(DiagramKind::shear, 'v', {0, 0, 0}, {0, 1, 0}, 20.0, 20.0, 10);
  ExpectAt(b.e1, -0.02f, 0);
  ExpectAt(b.e2, 0.02f, 1);
  // Scale 0 collapses the band onto the member.
  b = DiagramBand(DiagramKind::moment, 'h', P1, P2, 60.0, -40.0, 0);
  ExpectAt(b.e1, -1.5f, 0.75f);
}

TEST(Diagrams, InclinedBandIsOffsetAlongTheMemberNormal) {
  // A rising member under a constant moment (a = -b) gets a band parallel
  // to it, one value to each side of the normal as for straight members.
  const Vec3 P1{0, 0, 0}, P2{1, 1, 0};
  Band b = DiagramBand(DiagramKind::moment, 'd', P1, P2, 50.0, -50.0, 10);
  const float n = 0.05f / std::sqrt(2.0f);
  ExpectAt(b.e1, -n, n);
  ExpectAt(b.e2, 1 - n, 1 + n);
}

TEST(Diagrams, DashedLineSideFollowsTheDirectionFlag) {
  Vec3 a, b;
  ASSERT_TRUE(DashedLine('h', 1, {0, 0, 0}, {1, 0, 0}, a, b));
  ExpectAt(a, 0, -0.01f);
  ASSERT_TRUE(DashedLine('v', 0, {0, 0, 0}, {0, 1, 0}, a, b));
  ExpectAt(b, -0.01f, 1);
  ASSERT_TRUE(DashedLine('d', 1, {0, 0, 0}, {1, 1, 0}, a, b));
  ExpectAt(a, 0.01f, 0.01f);
  EXPECT_FALSE(DashedLine(0, 1, {0, 0, 0}, {0, 0, 0}, a, b));
}

TEST(Diagrams, StartLabelsAreRoundedToOneDecimalAndSkippedWithinFivePercent) {
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(12.37), 12.4);
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(-12.37), -12.4);
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(double(12.7f)), 12.7);
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(double(0.7f)), 0.7);
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(98.97), 99.0);
  EXPECT_DOUBLE_EQ(RoundToOneDecimal(0.27), 0.3);

  const Vec3 P1{-1.5f, 0.75f, 0};
  double prev = 90000000;
  DiagramLabel l = DiagramStartLabel(DiagramKind::shear, 'h', P1, 12.37, 10, prev);
  EXPECT_EQ(l.text, "12.4");
  EXPECT_TRUE(l.raster3d);
  EXPECT_NEAR(l.pos.y, 0.75f + 0.0124f + 0.06f, kTol);
  l = DiagramStartLabel(DiagramKind::shear, 'h', P1, -12.37, 10, prev);
  EXPECT_EQ(l.text, "12.4");
  EXPECT_NEAR(l.pos.y, 0.75f - 0.0124f - 0.06f, kTol);
  // The axial force keeps its sign; zero reads "0.0", never "-0.0".
  prev = 90000000;
  EXPECT_EQ(DiagramStartLabel(DiagramKind::axial, 'h', P1, -91.09, 10, prev).text, "-91.1");
  prev = 90000000;
  EXPECT_EQ(DiagramStartLabel(DiagramKind::axial, 'h', P1, -0.04, 10, prev).text, "0.0");

  prev = 10.0;
  EXPECT_EQ(DiagramStartLabel(DiagramKind::moment, 'h', P1, 10.4, 10, prev).text, "");
  prev = 10.0;
  EXPECT_EQ(DiagramStartLabel(DiagramKind::moment, 'h', P1, 10.6, 10, prev).text, "10.6");

  // A zero start value is placed as a positive one, not at a NaN position.
  prev = 90000000;
  l = DiagramStartLabel(DiagramKind::axial, 'v', P1, 0.0, 10, prev);
  EXPECT_EQ(l.text, "0.0");
  EXPECT_NEAR(l.pos.x, -1.5f + 0.09f, kTol);
  // Vertical shear labels sit left of a band on the left by the text's
  // width, and right of a band on the right: never across the member.
  prev = 90000000;
  l = DiagramStartLabel(DiagramKind::shear, 'v', P1, 20.0, 10, prev);
  EXPECT_FALSE(l.raster3d);
  EXPECT_NEAR(l.pos.x, -1.5f - 0.02f - 0.02f - 0.16f, kTol);
  prev = 90000000;
  l = DiagramStartLabel(DiagramKind::moment, 'v', P1, -186.4, 10, prev);
  EXPECT_EQ(l.text, "186.4");
  EXPECT_NEAR(l.pos.x, -1.5f + 0.1864f + 0.02f, kTol);
  EXPECT_GT(l.pos.x, P1.x);
  prev = 90000000;
  l = DiagramStartLabel(DiagramKind::axial, 'v', P1, -30.0, 10, prev);
  EXPECT_EQ(l.text, "-30.0");
  EXPECT_NEAR(l.pos.x, -1.5f - 0.03f - 0.09f - 0.2f, kTol);
  // Coincident ends: no label, the previous value still moves on.
  prev = 90000000;
  l = DiagramStartLabel(DiagramKind::shear, 0, P1, 20.0, 10, prev);
  EXPECT_FALSE(l.placed);
  EXPECT_DOUBLE_EQ(prev, 20.0);
}

}  // namespace
}  // namespace kx
