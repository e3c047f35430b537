#include "viewer/scene/glyph_shapes.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

constexpr float kTol = 1e-5f;

void ExpectAt(Vec3 got, float x, float y, float z = 0) {
  EXPECT_NEAR(got.x, x, kTol);
  EXPECT_NEAR(got.y, y, kTol);
  EXPECT_NEAR(got.z, z, kTol);
}

// The portal of the scene tests: N1 (-1.5, -0.75), N3 (1.5, 0.75); the z
// range comes from the 300 mm wide layers (0.15 normalised).
const float kPortalBox[6] = {-1.5f, 1.5f, -0.75f, 0.75f, -0.075f, 0.075f};

TEST(GlyphSize, IsATenthOfTheLargestGridSpacing) {
  struct Case {
    int counts[3];
    float box[6];
    float size;
  } cases[] = {
      {{2, 2, 2}, {-1.5f, 1.5f, -0.75f, 0.75f, -0.075f, 0.075f}, 0.3f},  // portal: 3.0 / 10
      {{3, 2, 0}, {0, 4, 0, 1, 0, 0}, 0.2f},                            // spacing 2.0
      {{2, 0, 0}, {0, 0.1f, 0, 0, 0, 0}, 0.06f},                        // 0.01 is below 0.02
      {{2, 0, 0}, {0, 0.2f, 0, 0, 0, 0}, 0.06f},                        // 0.2f / 10 lies just below 0.02
      {{2, 0, 0}, {0, 0.21f, 0, 0, 0, 0}, 0.021f},
      {{2, 0, 0}, {0, 0.6f, 0, 0, 0, 0}, 0.06f},
      {{0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0.06f},                           // no spacing at all
      {{2, 2, 0}, {0, 0, 0, 0, 0, 0}, 0.06f},                           // zero extents
  };
  for (const auto& c : cases) {
    const GlyphSizeResult r = GlyphSizeFromGrid(c.counts, c.box);
    EXPECT_TRUE(r.computed);
    EXPECT_TRUE(r.message.empty());
    EXPECT_NEAR(r.size, c.size, 1e-7f) << c.box[1];
  }
}

TEST(GlyphSize, ASingleCoordinateOnAnAxisIsReportedAndNothingStored) {
  const int xOne[3] = {1, 2, 2}, yOne[3] = {2, 1, 2}, zOne[3] = {2, 2, 1}, xyOne[3] = {1, 1, 2};
  EXPECT_EQ(GlyphSizeFromGrid(xOne, kPortalBox).message, "Invalid model X min/max values!");
  EXPECT_EQ(GlyphSizeFromGrid(yOne, kPortalBox).message, "Invalid model Y min/max values!");
  EXPECT_EQ(GlyphSizeFromGrid(zOne, kPortalBox).message, "Invalid model Z min/max values!");
  EXPECT_EQ(GlyphSizeFromGrid(xyOne, kPortalBox).message, "Invalid model X min/max values!");
  EXPECT_FALSE(GlyphSizeFromGrid(zOne, kPortalBox).computed);
}

TEST(SupportSymbols, FixedBaseNodesOfThePortalGetAPinBelowAndTheFixedSymbolOutside) {
  // N1 on the x-min and y-min faces: X and Y give a pin below (code 3, since
  // dx' = 0 is not below my = 0); the rotation gives the fixed symbol on -x.
  auto n1 = ChooseSupportSymbols(1, 1, 0, 1, {-1.5f, -0.75f, 0}, kPortalBox);
  ASSERT_EQ(n1.size(), 2u);
  EXPECT_EQ(n1[0].kind, SupportKind::pin);
  EXPECT_EQ(n1[0].code, 3);
  EXPECT_EQ(n1[0].plane, 0);
  EXPECT_EQ(n1[1].kind, SupportKind::fixed);
  EXPECT_EQ(n1[1].code, 1);
  // N4 is its mirror: pin below, fixed on +x.
  auto n4 = ChooseSupportSymbols(1, 1, 0, 1, {1.5f, -0.75f, 0}, kPortalBox);
  ASSERT_EQ(n4.size(), 2u);
  EXPECT_EQ(n4[0].code, 3);
  EXPECT_EQ(n4[1].kind, SupportKind::fixed);
  EXPECT_EQ(n4[1].code, 0);
  // Free nodes and Z-only restraints get nothing.
  EXPECT_TRUE(ChooseSupportSymbols(0, 0, 0, 0, {-1.5f, 0.75f, 0}, kPortalBox).empty());
  EXPECT_TRUE(ChooseSupportSymbols(0, 0, 1, 0, {-1.5f, 0.75f, 0}, kPortalBox).empty());
}

TEST(SupportSymbols, TranslationRowsFollowTheRestrainedDirections) {
  struct Case {
    int tx, ty, tz, rot;
    Vec3 p;
    std::vector<SupportSymbol> want;
  } cases[] = {
      // X only on the x-min face half-way up: roller on -x.
      {1, 0, 0, 0, {-1.5f, 0, 0}, {{SupportKind::roller, 1, 0}}},
      // Y only at the top right corner: roller on +y.
      {0, 1, 0, 0, {1.5f, 0.75f, 0}, {{SupportKind::roller, 2, 0}}},
      // X and Y at a base node inside the x range: pin below.
      {1, 1, 0, 0, {0.5f, -0.75f, 0}, {{SupportKind::pin, 3, 0}}},
      // X and Y on the x-max face half-way up: dx' = 0 < my, My: pin on +x.
      {1, 1, 0, 0, {1.5f, 0, 0}, {{SupportKind::pin, 0, 0}}},
      // A node exactly in the middle takes the negative codes.
      {1, 0, 0, 0, {0, 0, 0}, {{SupportKind::roller, 1, 0}}},
      // X, Y, Z on the x-min face: pins in XY and XZ on -x.
      {1, 1, 1, 0, {-1.5f, 0, 0}, {{SupportKind::pin, 1, 0}, {SupportKind::pin, 1, 2}}},
      // Y and Z at a base node inside the z range: dy' = 0 < mz, Mz.
      {0, 1, 1, 0, {0.5f, -0.75f, 0}, {{SupportKind::roller, 3, 0}, {SupportKind::pin, 3, 1}}},
      // X and Z on the x-max face.
      {1, 0, 1, 0, {1.5f, 0, 0}, {{SupportKind::roller, 0, 0}, {SupportKind::pin, 0, 2}}},
      // A base node with X, Y and the rotation: the fixed symbol below.
      {1, 1, 0, 1, {0.5f, -0.75f, 0}, {{SupportKind::pin, 3, 0}, {SupportKind::fixed, 3, 0}}},
      // Rotation alone at an inner node: nothing on a face, nothing drawn.
      {0, 0, 0, 1, {0.5f, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    auto got = ChooseSupportSymbols(c.tx, c.ty, c.tz, c.rot, c.p, kPortalBox);
    ASSERT_EQ(got.size(), c.want.size()) << c.p.x << "," << c.p.y;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.want[i].kind) << i;
      EXPECT_EQ(got[i].code, c.want[i].code) << i;
      EXPECT_EQ(got[i].plane, c.want[i].plane) << i;
    }
  }
}

TEST(SupportSymbols, PinAndFixedVerticesAtThePortalBase) {
  // Glyph size 0.3 x scale 3: E = 0.9.
  const float E = 0.9f;
  const Vec3 n1{-1.5f, -0.75f, 0};
  GlyphShape pin = PinShape(3, 0, E, n1);
  ASSERT_EQ(pin.outline.size(), 1u);
  ASSERT_EQ(pin.fill.size(), 1u);
  EXPECT_EQ(pin.fill[0].kind, PrimKind::triangles);
  ExpectAt(pin.fill[0].v[0], -1.5f, -0.75f);
  ExpectAt(pin.fill[0].v[1], -1.95f, -1.65f);
  ExpectAt(pin.fill[0].v[2], -1.05f, -1.65f);

  // Fixed on -x: legs h = 0.45, u = -x, v = +y.
  GlyphShape fixed = FixedShape(1, 0, E, n1, {});
  ASSERT_EQ(fixed.fill.size(), 1u);
  const auto& v = fixed.fill[0].v;
  ASSERT_EQ(v.size(), 6u);
  ExpectAt(v[0], -1.5f, -0.75f);
  ExpectAt(v[1], -1.5f, -1.2f);
  ExpectAt(v[2], -1.95f, -1.2f);
  ExpectAt(v[3], -1.5f, -0.75f);
  ExpectAt(v[4], -1.5f, -0.3f);
  ExpectAt(v[5], -1.95f, -0.3f);
}

TEST(SupportSymbols, RollerIsACircleThroughTheNodeOnItsSide) {
  // Glyph size 0.06 x 3: diameter 0.18; code 1 puts the centre at x - 0.09.
  GlyphShape r = RollerShape(1, 0, 0.18f, {1, 2, 0});
  ASSERT_EQ(r.outline.size(), 1u);
  EXPECT_EQ(r.outline[0].kind, PrimKind::line_loop);
  ASSERT_EQ(r.outline[0].v.size(), 13u);
  ExpectAt(r.outline[0].v[0], 1.0f, 2.0f);                // t = 0 passes through the node
  ExpectAt(r.outline[0].v[6], 1.0f - 0.18f, 2.0f);        // t = 180
  ExpectAt(r.outline[0].v[3], 1.0f - 0.09f, 2.0f + 0.09f);  // t = 90
  ExpectAt(r.outline[0].v[12], 1.0f, 2.0f);
  ASSERT_EQ(r.fill.size(), 1u);
  EXPECT_EQ(r.fill[0].kind, PrimKind::triangle_fan);
  ASSERT_EQ(r.fill[0].v.size(), 14u);
  ExpectAt(r.fill[0].v[0], 0.91f, 2.0f);
  // A code with a plane that does not hold its axis draws nothing.
  EXPECT_TRUE(RollerShape(0, 1, 0.18f, {}).empty());
  EXPECT_TRUE(PinShape(2, 2, 0.18f, {}).empty());
  EXPECT_TRUE(PinShape(6, 0, 0.18f, {}).empty());
}

TEST(SupportSymbols, FixedSymbolInACutViewOnlyWhereTheCutHoldsItsDirection) {
  CutFlags yz;
  yz.yz = true;
  EXPECT_TRUE(FixedShape(0, 0, 0.18f, {}, yz).empty());
  EXPECT_TRUE(FixedShape(1, 0, 0.18f, {}, yz).empty());
  EXPECT_FALSE(FixedShape(3, 0, 0.18f, {}, yz).empty());
  CutFlags xz;
  xz.xz = true;
  EXPECT_FALSE(FixedShape(0, 0, 0.18f, {}, xz).empty());
  EXPECT_TRUE(FixedShape(2, 0, 0.18f, {}, xz).empty());
}

TEST(SupportSymbols, RotationRestraintTurnsWithTheLocalAxes) {
  const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  GlyphShape k6 = RotationRestraintShape(1, 2, 6, I, {1, 1, 0}, {1, 1, 1}, 0.2f, {});
  ASSERT_EQ(k6.fill.size(), 2u);
  ExpectAt(k6.fill[0].v[1], 0.9f, 1, 0);   // s = -1 for x side 1
  ExpectAt(k6.fill[0].v[2], 1, 1, -0.1f);
  ExpectAt(k6.fill[1].v[2], 1, 1, 1.1f);
  // Swapped x and y axes put kind 7's side offset along global x.
  const float S[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  GlyphShape k7 = RotationRestraintShape(0, 2, 7, S, {0, 0, 0}, {0, 0, 0}, 0.2f, {});
  ExpectAt(k7.fill[0].v[1], 0.1f, 0, 0);
  EXPECT_TRUE(RotationRestraintShape(0, 2, 5, I, {}, {}, 0.2f, {}).empty());
  // In a YZ cut kind 6 uses local axis 1, which crosses the cut: hidden;
  // kind 7 uses axes 2 and 3, which lie in it: shown.
  CutFlags yz;
  yz.yz = true;
  EXPECT_TRUE(RotationRestraintShape(0, 2, 6, I, {}, {}, 0.2f, yz).empty());
  EXPECT_FALSE(RotationRestraintShape(0, 2, 7, I, {}, {}, 0.2f, yz).empty());
}

TEST(ForceArrow, PointsAlongTheSignAndLiesOnTheCodesSide) {
  const float G = 0.12f;  // 0.04 x 3
  const Vec3 P{1, 2, 0};
  struct Case {
    int code;
    float value;
    float tipX, tailX;  // tip and tail end along x
  } cases[] = {
      {0, 2.5f, 1 + 1.75f * G, 1},    // outward on +x
      {0, -2.5f, 1, 1 + 1.75f * G},   // inward on +x, pointing -x
      {1, 2.5f, 1, 1 - 1.75f * G},    // inward on -x
      {1, -2.5f, 1 - 1.75f * G, 1},   // outward on -x
      {1, 0.001f, 1, 1 - 1.75f * G},  // size does not follow the value
      {1, 1000.f, 1, 1 - 1.75f * G},
  };
  for (const auto& c : cases) {
    GlyphShape a = ForceArrowShape(c.code, 0, c.value, G, P, {});
    ASSERT_EQ(a.outline.size(), 1u);
    ASSERT_EQ(a.fill.size(), 2u);
    EXPECT_EQ(a.fill[0].kind, PrimKind::triangles);
    EXPECT_EQ(a.fill[1].kind, PrimKind::quads);
    const auto& loop = a.outline[0].v;
    ASSERT_EQ(loop.size(), 7u);
    ExpectAt(loop[0], c.tipX, 2);
    // The tail end is the shaft's far side (vertices 3 and 4 of the loop).
    EXPECT_NEAR(loop[3].x, c.tailX, kTol) << c.code << " " << c.value;
    EXPECT_NEAR(loop[3].y - loop[4].y, 2 * G / 16, kTol);
  }
  EXPECT_TRUE(ForceArrowShape(0, 0, 0, G, P, {}).empty());
  EXPECT_TRUE(ForceArrowShape(0, 3, 1, G, P, {}).empty());
}

TEST(ForceArrow, PlanesFollowTheCutFlags) {
  const Vec3 P{0, 0, 0};
  // Z arrow: crossed in XZ and YZ without a cut, not drawn in an XY cut.
  GlyphShape z = ForceArrowShape(4, 2, 1, 1, P, {});
  ASSERT_EQ(z.outline.size(), 2u);
  ASSERT_EQ(z.fill.size(), 4u);
  EXPECT_NEAR(z.outline[0].v[1].x, 0.25f, kTol);  // XZ: cross axis x
  EXPECT_NEAR(z.outline[1].v[1].y, 0.25f, kTol);  // YZ: cross axis y
  EXPECT_NEAR(z.outline[0].v[0].z, 1.75f, kTol);
  CutFlags xy;
  xy.xy = true;
  EXPECT_TRUE(ForceArrowShape(4, 2, 1, 1, P, xy).empty());
  // X arrow in an XZ cut lies in XZ (cross axis z); in a YZ cut it is hidden.
  CutFlags xz;
  xz.xz = true;
  GlyphShape x = ForceArrowShape(0, 0, 1, 1, P, xz);
  ASSERT_EQ(x.outline.size(), 1u);
  EXPECT_NEAR(x.outline[0].v[1].z, 0.25f, kTol);
  CutFlags yz;
  yz.yz = true;
  EXPECT_TRUE(ForceArrowShape(0, 0, 1, 1, P, yz).empty());
  // Two cuts: drawn once for each, YZ first.
  CutFlags two;
  two.yz = two.xy = true;
  GlyphShape y = ForceArrowShape(2, 1, 1, 1, P, two);
  ASSERT_EQ(y.outline.size(), 2u);
  EXPECT_NEAR(y.outline[0].v[1].z, 0.25f, kTol);
  EXPECT_NEAR(y.outline[1].v[1].x, 0.25f, kTol);
}

TEST(MomentRing, RadiiAndHeadsShowTheTurn) {
  const float G = 0.04f;
  const Vec3 P{1, 2, 0};
  GlyphShape r = MomentRingShape(0, 2, 1.0f, G, P, {});
  ASSERT_EQ(r.outline.size(), 3u);  // outer, inner, heads
  ASSERT_EQ(r.outline[0].v.size(), 13u);
  ExpectAt(r.outline[0].v[0], 1, 2 + 0.0425f);  // t = 0 lies on +y for a Z ring
  ExpectAt(r.outline[1].v[3], 1 + 0.0375f, 2);  // t = 90 on +x
  ASSERT_EQ(r.fill.size(), 2u);
  EXPECT_EQ(r.fill[0].kind, PrimKind::quad_strip);
  EXPECT_EQ(r.fill[0].v.size(), 26u);
  const auto& h = r.fill[1].v;
  ASSERT_EQ(h.size(), 6u);
  // Counter-clockwise: the head at +x points to +y, the head at -x to -y.
  ExpectAt(h[1], 1 + G, 2 + G / 2);
  ExpectAt(h[4], 1 - G, 2 - G / 2);
  // Clockwise for a negative value.
  GlyphShape cw = MomentRingShape(1, 2, -1.0f, G, P, {});
  ExpectAt(cw.fill[1].v[1], 1 + G, 2 - G / 2);
  // A head axis along the ring's own axis, or a zero value: no heads.
  EXPECT_EQ(MomentRingShape(4, 2, 1.0f, G, P, {}).fill.size(), 1u);
  EXPECT_EQ(MomentRingShape(0, 2, 0.0f, G, P, {}).fill.size(), 1u);
  // A cut that is not normal to the axis hides the ring.
  CutFlags yz;
  yz.yz = true;
  EXPECT_TRUE(MomentRingShape(0, 2, 1.0f, G, P, yz).empty());
  EXPECT_FALSE(MomentRingShape(2, 0, 1.0f, G, P, yz).empty());
}

TEST(LocalMoment, DoubleHeadPointsAtTheAnchor) {
  const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  GlyphShape g = LocalMomentShape(6, 3.5f, 0.04f, I, {1, 2, 0}, {}, false);
  ASSERT_EQ(g.fill.size(), 4u);
  ASSERT_EQ(g.outline.size(), 4u);
  ExpectAt(g.fill[0].v[0], 1, 2);
  ExpectAt(g.fill[0].v[1], 0.98f, 1.96f);
  ExpectAt(g.fill[0].v[2], 1.02f, 1.96f);
  ExpectAt(g.fill[3].v[0], 1, 1.96f);
  ExpectAt(g.fill[3].v[1], 1, 1.92f, -0.02f);
  ExpectAt(g.fill[3].v[2], 1, 1.92f, 0.02f);
  GlyphShape neg = LocalMomentShape(6, -3.5f, 0.04f, I, {1, 2, 0}, {}, false);
  ExpectAt(neg.fill[0].v[1], 0.98f, 2.04f);
  EXPECT_TRUE(LocalMomentShape(6, 0, 0.04f, I, {}, {}, false).empty());
  EXPECT_TRUE(LocalMomentShape(5, 1, 0.04f, I, {}, {}, false).empty());
  // Swapped axes: kind 6 points along global x.
  const float S[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  GlyphShape sw = LocalMomentShape(6, 1, 0.04f, S, {0, 0, 0}, {}, false);
  ExpectAt(sw.fill[0].v[1], -0.04f, -0.02f);
}

TEST(LocalMoment, CutTestsDifferBetweenTheFilledAndTheOutlineForm) {
  const float I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  CutFlags xz;
  xz.xz = true;
  GlyphShape k7 = LocalMomentShape(7, 1, 0.04f, I, {}, xz, false);
  EXPECT_EQ(k7.fill.size(), 2u);  // fin B only, near and far
  EXPECT_NEAR(k7.fill[0].v[1].z, -0.02f, kTol);
  EXPECT_TRUE(LocalMomentShape(6, 1, 0.04f, I, {}, xz, false).empty());
  GlyphShape o6 = LocalMomentShape(6, 1, 0.04f, I, {}, xz, true);
  EXPECT_EQ(o6.outline.size(), 4u);
  EXPECT_TRUE(o6.fill.empty());
  EXPECT_TRUE(LocalMomentShape(7, 1, 0.04f, I, {}, xz, true).empty());
  CutFlags xy;
  xy.xy = true;
  for (bool outline : {false, true})
    for (int kind : {6, 7}) EXPECT_TRUE(LocalMomentShape(kind, 1, 0.04f, I, {}, xy, outline).empty());
}

}  // namespace
}  // namespace kx
