// Band geometry of the member drawings without GL: the portal's member
// frames, the crack-width classes and label, the crack path and the bar
// states.
#include "viewer/scene/member_bands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "viewer/scene/portal_fixture.h"

using kx::BandFrame;
using kx::CrackPiece;

TEST(MemberBand, PortalMembersHaveTheirHandWorkedFrames) {
  auto mesh = scenetest::MakePortal();
  BandFrame f;
  // M2 = N2 -> N3: 6000 mm over 3 scene units, 2000 mm a unit; the section
  // 100 + 200 + 100 = 400 mm deep is 0.2 units, centred on the axis.
  ASSERT_TRUE(kx::MemberBand(*mesh, 1, f));
  EXPECT_EQ(f.type, 2);
  EXPECT_DOUBLE_EQ(f.L, 3.0);
  EXPECT_NEAR(f.lambda, 2000.0, 1e-9);
  EXPECT_NEAR(f.d, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(f.phi, 0.0);
  const double top[3] = {0.1, 0.05, -0.05}, bot[3] = {0.05, -0.05, -0.1};
  ASSERT_EQ(f.top.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(f.top[k], top[k], 1e-12);
    EXPECT_NEAR(f.bot[k], bot[k], 1e-12);
  }
  // M1 = N1 -> N2 points up (90 degrees); its layer 0 lies on the left face.
  ASSERT_TRUE(kx::MemberBand(*mesh, 0, f));
  EXPECT_NEAR(f.phi, 3.14159265 / 2, 1e-12);
  float x, y;
  f.At(0, f.top[0], x, y);
  EXPECT_NEAR(x, -1.6f, 1e-6);
  EXPECT_NEAR(y, -0.75f, 1e-6);
  EXPECT_NEAR(kx::MemberDirection(0, 1, 0, 0), 3 * 3.14159265 / 2, 1e-12);
  EXPECT_NEAR(kx::MemberDirection(1, 0, 0, 0), 3.14159265, 1e-6);
}

TEST(MemberBand, MembersWithoutAFrameAreSkipped) {
  // A type that is not there, coincident ends, a section of no depth.
  {
    auto mesh = scenetest::MakePortal();
    mesh->member_type_of_member[1]->value = 7;
    BandFrame f;
    EXPECT_FALSE(kx::MemberBand(*mesh, 1, f));
    EXPECT_TRUE(kx::MemberBand(*mesh, 0, f));
  }
  {
    auto mesh = scenetest::MakePortal();
    mesh->members.SetAt(1, new CMemberRecord(1, 1));
    BandFrame f;
    EXPECT_FALSE(kx::MemberBand(*mesh, 1, f));
  }
  {
    auto mesh = scenetest::MakePortal();
    for (int k = 3; k < 6; ++k) mesh->concrete_layers.SetAt(k, new CConcreteLayerRecord(0, 300));
    BandFrame f;
    EXPECT_FALSE(kx::MemberBand(*mesh, 1, f));
    EXPECT_FALSE(kx::MemberBand(*mesh, 7, f));
  }
  {
    // A layer of zero thickness has no height but keeps its place.
    auto mesh = scenetest::MakePortal();
    mesh->concrete_layers.SetAt(4, new CConcreteLayerRecord(0, 300));
    BandFrame f;
    ASSERT_TRUE(kx::MemberBand(*mesh, 1, f));
    EXPECT_NEAR(f.d, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(f.top[1], f.bot[1]);
  }
}

TEST(MemberBand, OutputMembersByNumberWithTheEmptyListMarker) {
  auto mesh = scenetest::MakePortal();
  EXPECT_FALSE(kx::IsOutputMemberIndex(*mesh, 0));
  EXPECT_TRUE(kx::IsOutputMemberIndex(*mesh, 1));
  mesh->output_members[0]->value = -1;
  mesh->output_members.Add(new CIntCell(2));
  EXPECT_FALSE(kx::IsOutputMemberIndex(*mesh, 1));
  // A number that map 5 does not know is compared with the index itself.
  // {9, 2, 0}: 9 matches nothing, 2 is member index 1, 0 is no member number
  // and so stands for index 0.
  mesh->output_members[0]->value = 9;
  mesh->output_members.Add(new CIntCell(0));
  EXPECT_TRUE(kx::IsOutputMemberIndex(*mesh, 0));
  EXPECT_TRUE(kx::IsOutputMemberIndex(*mesh, 1));
  EXPECT_FALSE(kx::IsOutputMemberIndex(*mesh, 2));
}

TEST(CrackClasses, BoundsTakeTheLowerClass) {
  struct Case {
    float w;
    float r, g, b, width;
  } cases[] = {
      {0.0f, 1, 1, 1, 2},  {0.05f, 1, 1, 1, 2}, {0.1f, 0, 0, 0, 1},  // a stored 0.1 is just above 0.1
      {0.5f, 0, 0, 0, 1},  {0.51f, 0, 0, 0, 2}, {1.0f, 0, 0, 0, 2},  {1.2f, 0, 0, 0, 3},
      {1.5f, 0, 0, 0, 3},  {2.0f, 1, 0, 0, 2},  {3.0f, 1, 0, 0, 2},  {3.01f, 1, 0, 0, 3},
  };
  for (const Case& c : cases) {
    const kx::CrackClass k = kx::CrackClassOf(c.w);
    EXPECT_EQ(k.r, c.r) << c.w;
    EXPECT_EQ(k.g, c.g) << c.w;
    EXPECT_EQ(k.b, c.b) << c.w;
    EXPECT_EQ(k.width, c.width) << c.w;
  }
  EXPECT_EQ(kx::CrackClassOf(0.1).width, 2) << "exactly 0.1 in double is the lowest class";
}

TEST(CrackClasses, WidthLabelIsRoundedToOneDecimal) {
  EXPECT_EQ(kx::CrackWidthText(0.27f), "0.3");
  EXPECT_EQ(kx::CrackWidthText(1.69f), "1.7");
  EXPECT_EQ(kx::CrackWidthText(12.06f), "12.1");
  EXPECT_EQ(kx::CrackWidthText(-0.01f), "0.0");
  EXPECT_EQ(kx::CrackWidthText(0.1f), "0.1");
  // The floats 0.7 and 0.9 lie just below; the label still shows the digit
  // that was stored.
  EXPECT_EQ(kx::CrackWidthText(0.7f), "0.7");
  EXPECT_EQ(kx::CrackWidthText(0.9f), "0.9");
  EXPECT_EQ(kx::CrackWidthText(3.0f), "3.0");
}

TEST(CrackPath, FortyFiveDegreesWrapsAtTheEndOfTheBand) {
  // h = L = 1: from u = 1/2 the crack leaves the band at u = L halfway down
  // the layer, enters at u = 0 and reaches the bottom at u = 1/2.
  auto p = kx::CrackPath(1.0, {0.5}, {-0.5}, {0.3f}, {45.0f});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].u0, 0.5, 1e-12);
  EXPECT_NEAR(p[0].v0, 0.5, 1e-12);
  EXPECT_NEAR(p[0].u1, 1.0, 1e-12);
  EXPECT_NEAR(p[0].v1, 0.0, 1e-6);
  EXPECT_NEAR(p[1].u0, 0.0, 1e-12);
  EXPECT_NEAR(p[1].v0, 0.0, 1e-6);
  EXPECT_NEAR(p[1].u1, 0.5, 1e-6);
  EXPECT_NEAR(p[1].v1, -0.5, 1e-12);
  // -45 degrees runs the other way and wraps at u = 0.
  p = kx::CrackPath(1.0, {0.5}, {-0.5}, {0.3f}, {-45.0f});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].u1, 0.0, 1e-12);
  EXPECT_NEAR(p[1].u0, 1.0, 1e-12);
  EXPECT_NEAR(p[1].u1, 0.5, 1e-6);
}

TEST(CrackPath, LayersJoinAndPerpendicularCracksStayAtMidLength) {
  const std::vector<double> top = {0.1, 0.05, -0.05}, bot = {0.05, -0.05, -0.1};
  // 0, exactly 90 and beyond 135 degrees cross straight; a layer without a
  // crack leaves a zero-length piece and the position unchanged.
  for (float theta : {0.0f, 90.0f, 150.0f, -60.0f}) {
    auto p = kx::CrackPath(3.0, top, bot, {0.2f, 0.2f, 0.2f}, {theta, theta, theta});
    ASSERT_EQ(p.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(p[k].u0, 1.5) << theta;
      EXPECT_DOUBLE_EQ(p[k].u1, 1.5) << theta;
      EXPECT_DOUBLE_EQ(p[k].v0, top[k]);
      EXPECT_DOUBLE_EQ(p[k].v1, bot[k]);
    }
  }
  auto p = kx::CrackPath(3.0, top, bot, {0.2f, 0.0f, 0.2f}, {45.0f, 30.0f, 120.0f});
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NEAR(p[0].u1, 1.55, 1e-6);                 // 0.05 tan 45
  EXPECT_DOUBLE_EQ(p[1].u0, p[1].u1);               // no crack in layer 1
  EXPECT_DOUBLE_EQ(p[1].v0, p[1].v1);
  EXPECT_NEAR(p[2].u0, 1.55, 1e-6);                 // layer 2 starts where layer 0 ended
  EXPECT_NEAR(p[2].u1, 1.55 - 0.05 * std::tan(60 * M_PI / 180), 1e-6);  // 120 degrees runs back
}

TEST(CrackPath, DegenerateLayersAndNearlyParallelCracksStayBounded) {
  // A layer of zero thickness; an angle a hair from 90 degrees that would
  // wrap round the band thousands of times.
  auto p = kx::CrackPath(1.0, {0.1, 0.1}, {0.1, 0.0}, {0.2f, 0.2f}, {45.0f, 89.9999f});
  ASSERT_GE(p.size(), 2u);
  EXPECT_LT(p.size(), 400u);
  for (const CrackPiece& q : p) {
    EXPECT_TRUE(std::isfinite(q.u0) && std::isfinite(q.u1) && std::isfinite(q.v0) && std::isfinite(q.v1));
    EXPECT_GE(q.u1, -1e-9);
    EXPECT_LE(q.u1, 1.0 + 1e-9);
  }
  EXPECT_DOUBLE_EQ(p.back().v1, 0.0);
}

TEST(RebarStates, TheLastTrueTestWins) {
  // fy 400, fu 600, hardening from 10 me, ultimate 100 me.
  const CRebarLayerRecord bar(50, 16, 400, 400, 600, 200000, 2000, 10, 0, 100);
  using S = kx::RebarState;
  struct Case {
    float stress, strain;
    S state;
  } cases[] = {
      {399.9f, 2, S::kNone},         {400, 2, S::kYielding},        {400, 10, S::kHardening},
      {450, 9, S::kYielding},        {510, 5, S::kBeforeRupture},  // 600 - 510 = 15 % of fu
      {480, 9, S::kBeforeRupture},   {470, 12, S::kHardening},      // 21.7 % short of fu
      {510, 100, S::kRuptured},      {-400, -3, S::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(kx::RebarStateOf(c.stress, c.strain, bar), c.state) << c.stress << " " << c.strain;
  // Without an ultimate stress there is no margin to test.
  const CRebarLayerRecord noFu(50, 16, 400, 400, 0, 200000, 2000, 10, 0, 100);
  EXPECT_EQ(kx::RebarStateOf(10, 1, noFu), S::kNone);
}
