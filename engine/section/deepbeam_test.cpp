// The deep-member shear model on a 1200 mm deep member of a 600 x 300
// section read from a structure file: the stiffnesses of the first pass,
// the fixed point, the mirror symmetry of codes 1 and 2, chords without
// bars, and the concrete table.
#include "section/deepbeam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "input/structure_testkit.h"

using namespace kx;
using kxtest::S5;

namespace {

// Two deep members of one type: member 1 from node 1 (0, 0) to node 2
// (1200, 0), member 2 from node 3 (1200, 0) to node 4 (2400, 0), its mirror
// image about x = 1200 when the member direction is kept.
void deep_model(const std::vector<std::string>& rebars, int code1 = 1, int code2 = 2) {
  S5 s;
  s.nnode = 4;
  s.nmemb = 2;
  s.nodes = {"1 0 0 /", "2 1200 0 /", "3 1200 0 /", "4 2400 0 /"};
  s.members = {"1 1 2 1 /", "2 3 4 1 /"};
  s.specs = {"1 30 0 0 0 0 0 0 20 2400 0 0"};
  s.types = {"1 10 " + std::to_string(rebars.size()) + " 0 150 10 400 500 200000 10 100 0 8"};
  s.layers = {"1 60 300 0.2 0 10"};
  s.rebars = rebars;
  ASSERT_EQ(kxtest::read_s5(s).status, 0);
  reset_geometry();
  reset_state();
  GEOMASS();
  Model& M = MDL();
  // Plates of 200 mm at both ends; loading-zone length 200 mm, so that the
  // two crack angles are equal.
  for (int m = 1; m <= 2; ++m) {
    M.DPBMCODE(m) = m == 1 ? code1 : code2;
    M.DPBMDIM(1, m) = 200;
    M.DPBMDIM(2, m) = 200;
    M.DPBMDIM(3, m) = 200;
    M.DPBMDIM(4, m) = 0;
  }
}

const std::vector<std::string> SYMMETRIC = {"1 1 550 1500 25 420 550 200000 8 80 0 0",
                                            "1 2 50 1500 25 420 550 200000 8 80 0 0"};

void set_disp(int node, double dx, double dy, double rot) {
  STATE().DISP(dof(node, 1)) = dx;
  STATE().DISP(dof(node, 2)) = dy;
  STATE().DISP(dof(node, 3)) = rot;
}

struct Eval {
  double N = 1, V = 0, M = 0;
  DeepOut o;
  std::string console;
};

Eval eval(int m, int stage, const DeepHist& h = DeepHist(), int lastPass = 200) {
  std::ostringstream out;
  EngineIO saved = IO();
  IO().out = &out;
  Eval e;
  DEEPBEAM(e.N, e.V, e.M, m, stage, h, e.o, lastPass);
  IO() = saved;
  e.console = out.str();
  return e;
}

bool finite(const Eval& e) {
  const DeepOut& o = e.o;
  for (double v : {e.N, e.V, e.M, o.theta1, o.theta2, o.D, o.VS, o.VCLZ, o.VD, o.VCI, o.M1, o.M2, o.e1, o.e2,
                   o.alphaB, o.lk, o.carry.KM1, o.carry.KM2, o.carry.KV, o.carry.k1, o.carry.k2, o.carry.thp1,
                   o.carry.thp2, o.carry.dp})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

TEST(DeepBeam, FirstPassRunsWithHalfTheStartStiffnesses) {
  deep_model(SYMMETRIC, 1, 2);
  // End 2 of each member 1 mm down, no rotation: theta1 = theta2 =
  // -sgn L KV dy / Dn and D = (KM1 + KM2) |dy| / Dn, Dn = L^2 KV + KM1 + KM2.
  set_disp(2, 0, -1, 0);
  set_disp(4, 0, -1, 0);
  DeepHist committed;
  committed.c.KM1 = 4e9;
  committed.c.KM2 = 2e9;
  committed.c.KV = 6e6;
  committed.c.k1 = 3e9;
  committed.c.k2 = 4e9;
  committed.c.thp1 = 1e-4;
  // Unloading stiffness of stage 1, 180000 As z^2 / l, for both chords:
  // As = 1500, z = 550 and, the crack angle atan(600 / 1200) being below 30
  // degrees, l = z cot(30) + (cot(alpha) - cot(30)) z = z cot(alpha) = 1100.
  const double k0 = 180000.0 * 1500.0 * 550.0 * 550.0 / 1100.0;
  struct Case {
    int m, stage;
    double KM1, KM2, KV, theta, D, k1, k2;
  };
  const std::vector<Case> cases = {
      // Stages 1 and 2: 1e11, 1e11, 1e8 halved; Dn = 7.21e13.
      {1, 1, 5e10, 5e10, 5e7, 6e10 / 7.21e13, 1e11 / 7.21e13, k0, k0},
      {1, 2, 5e10, 5e10, 5e7, 6e10 / 7.21e13, 1e11 / 7.21e13, 3e9, 4e9},
      // Code 2 reverses the rotations; D stays a magnitude.
      {2, 1, 5e10, 5e10, 5e7, -6e10 / 7.21e13, 1e11 / 7.21e13, k0, k0},
      // Stage 3: half the committed values; Dn = 4.323e12.
      {1, 3, 2e9, 1e9, 3e6, 3.6e9 / 4.323e12, 3e9 / 4.323e12, 0, 0},
  };
  for (const Case& c : cases) {
    Eval e = eval(c.m, c.stage, committed, 0);
    EXPECT_EQ(e.o.carry.KM1, c.KM1) << c.stage;
    EXPECT_EQ(e.o.carry.KM2, c.KM2) << c.stage;
    EXPECT_EQ(e.o.carry.KV, c.KV) << c.stage;
    // Stage 1 starts the unloading data afresh, stage 2 keeps the committed
    // ones (from stage 3 they follow the chords' yielding).
    if (c.stage <= 2) {
      EXPECT_NEAR(e.o.carry.k1, c.k1, 1e-9 * c.k1) << c.stage;
      EXPECT_NEAR(e.o.carry.k2, c.k2, 1e-9 * c.k2) << c.stage;
      EXPECT_EQ(e.o.carry.thp1, c.stage == 1 ? 0.0 : 1e-4) << c.stage;
    }
    EXPECT_NEAR(e.o.theta1, c.theta, 1e-12 * std::fabs(c.theta));
    EXPECT_NEAR(e.o.theta2, c.theta, 1e-12 * std::fabs(c.theta));
    EXPECT_NEAR(e.o.D, c.D, 1e-12 * c.D);
    EXPECT_EQ(e.N, 0.0);
  }
}

TEST(DeepBeam, ConvergedStiffnessesAreTheSecantsOfTheirForces) {
  deep_model(SYMMETRIC);
  set_disp(1, 0, 0, 0.0004);
  set_disp(2, 0, -0.8, -0.0002);
  Eval e = eval(1, 1);
  ASSERT_TRUE(finite(e));
  EXPECT_EQ(e.console, "");
  const DeepOut& o = e.o;
  ASSERT_GT(o.theta1, 0);
  ASSERT_GT(o.theta2, 0);
  EXPECT_NEAR(o.carry.KM1, o.M1 / o.theta1, 1e-4 * o.carry.KM1);
  EXPECT_NEAR(o.carry.KM2, o.M2 / o.theta2, 1e-4 * o.carry.KM2);
  const double V = o.VCLZ + o.VCI + o.VS + o.VD;
  EXPECT_GT(V, 0);
  EXPECT_NEAR(o.carry.KV, V / o.D, 1e-4 * o.carry.KV);
  // Code 1 hands back the shear and the mean end moment with the factor -0.001.
  EXPECT_NEAR(e.V, -0.001 * V, 1e-9 * V);
  EXPECT_NEAR(e.M, -0.001 * (o.M1 - o.M2) / 2.0, 1e-9 * std::fabs(o.M1 - o.M2) + 1e-12);
  // First stage: unloading stiffness 180000 As z^2 / l of each chord, no
  // plastic values.
  EXPECT_GT(o.carry.k1, 0);
  EXPECT_EQ(o.carry.k1, o.carry.k2);  // equal chords
  EXPECT_EQ(o.carry.thp1, 0);
}

TEST(DeepBeam, CodeTwoIsTheMirrorImageOfCodeOne) {
  // Member 2 (code 2) under the displacements of member 1 (code 1)
  // mirrored about x = 1200: translations along the axis and rotations
  // change sign, and end 1 of the one is end 2 of the other. The mirror
  // reverses the shear force and keeps the bending moment.
  deep_model(SYMMETRIC, 1, 2);
  struct Disp {
    double dx1, dy1, r1, dx2, dy2, r2;
  };
  const std::vector<Disp> cases = {{0.1, 0, 0.0004, -0.05, -0.8, -0.0002},
                                   {0, 0, -0.0003, 0, -1.2, 0.0006},
                                   {0, 0.5, 0.001, 0.2, -0.4, 0.0005}};
  for (const Disp& d : cases) {
    set_disp(1, d.dx1, d.dy1, d.r1);
    set_disp(2, d.dx2, d.dy2, d.r2);
    set_disp(3, -d.dx2, d.dy2, -d.r2);
    set_disp(4, -d.dx1, d.dy1, -d.r1);
    Eval a = eval(1, 1), b = eval(2, 1);
    ASSERT_TRUE(finite(a) && finite(b));
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-4 * std::max(std::fabs(x), std::fabs(y)) + 1e-12; };
    EXPECT_TRUE(near(b.o.theta1, a.o.theta2)) << b.o.theta1 << " " << a.o.theta2;
    EXPECT_TRUE(near(b.o.theta2, a.o.theta1)) << b.o.theta2 << " " << a.o.theta1;
    EXPECT_TRUE(near(b.o.D, a.o.D));
    EXPECT_TRUE(near(b.o.M1, a.o.M2));
    EXPECT_TRUE(near(b.o.M2, a.o.M1));
    EXPECT_TRUE(near(b.o.VCLZ, a.o.VCLZ));
    EXPECT_TRUE(near(b.o.VCI, a.o.VCI));
    EXPECT_TRUE(near(b.o.VS, a.o.VS));
    EXPECT_TRUE(near(b.o.VD, a.o.VD));
    EXPECT_TRUE(near(b.V, -a.V)) << b.V << " " << a.V;
    EXPECT_TRUE(near(b.M, a.M)) << b.M << " " << a.M;
    EXPECT_NE(a.V, 0.0);
  }
}

TEST(DeepBeam, CommittedHistoryLimitsShearAndMoments) {
  deep_model(SYMMETRIC);
  set_disp(2, 0, -1, 0);
  DeepHist h;
  h.c.KM1 = h.c.KM2 = 1e11;
  h.c.KV = 1e6;
  h.c.k1 = h.c.k2 = 1e12;

  // Stage 3: the shear spring's secant of the reference pairs of stages 1
  // and 2, (1500 - 1000) / (2 - 1) = 500 N/mm, bounds the shear to 500 D.
  h.Dref[0] = 1;
  h.Dref[1] = 2;
  h.Vref[0] = 1000;
  h.Vref[1] = 1500;
  Eval e = eval(1, 3, h);
  ASSERT_TRUE(finite(e));
  EXPECT_NEAR(-1000.0 * e.V, 500.0 * e.o.D, 1e-9 * 500.0 * e.o.D);
  EXPECT_LT(-1000.0 * e.V, e.o.VCLZ + e.o.VCI + e.o.VS + e.o.VD);
  EXPECT_EQ(e.o.carry.dp, 0.0);
  // A committed plastic shear displacement beyond D leaves no shear.
  h.c.dp = 10.0;
  e = eval(1, 3, h);
  EXPECT_EQ(e.V, 0.0);
  EXPECT_NE(e.console.find(" KV IS NEGATIVE.\n"), std::string::npos);

  // Stage 4: the end moments follow the committed unloading lines
  // M = (theta - theta_p) k when those lie below the chord's moment.
  h = DeepHist();
  h.c.KM1 = h.c.KM2 = 1e11;
  h.c.KV = 1e6;
  h.c.k1 = h.c.k2 = 1e9;
  e = eval(1, 4, h);
  ASSERT_TRUE(finite(e));
  ASSERT_GT(e.o.theta1, 0);
  EXPECT_NEAR(e.o.M1, 1e9 * e.o.theta1, 1e-9 * e.o.M1);
  EXPECT_NEAR(e.o.M2, 1e9 * e.o.theta2, 1e-9 * e.o.M2);
  // Without the limit (stage 3) the moments are larger.
  Eval f = eval(1, 3, h);
  EXPECT_GT(f.o.M1, 1e9 * f.o.theta1);
}

TEST(DeepBeam, ChordsWithoutBarsStayFinite) {
  struct Case {
    std::string name;
    std::vector<std::string> rebars;
    bool dowel;  // the bottom chord has bars that can carry dowel action
  };
  const std::vector<Case> cases = {
      {"no top bars", {"1 1 550 1500 25 420 550 200000 8 80 0 0"}, true},
      {"no bottom bars", {"1 1 50 1500 25 420 550 200000 8 80 0 0"}, false},
      {"no bars", {}, false},
      {"less than half a bar (no bar counted)", {"1 1 550 100 25 420 550 200000 8 80 0 0"}, false},
  };
  for (const Case& c : cases) {
    deep_model(c.rebars);
    set_disp(2, 0, -1, 0);
    for (int stage : {1, 3, 4}) {
      DeepHist h;
      h.c.KM1 = h.c.KM2 = 1e9;
      h.c.KV = 1e6;
      Eval e = eval(1, stage, h);
      EXPECT_TRUE(finite(e)) << c.name << " stage " << stage;
      if (!c.dowel) EXPECT_EQ(e.o.VD, 0.0) << c.name;
    }
  }
  // With bottom bars, a positive bottom-chord strain brings dowel action.
  deep_model({"1 1 550 1500 25 420 550 200000 8 80 0 0"});
  set_disp(2, 0, -1, 0);
  Eval e = eval(1, 1);
  EXPECT_GT(e.o.e2, 0);
  EXPECT_GT(e.o.VD, 0);
}

TEST(DeepBeam, NoCrackDisplacementMeansNoShearStiffness) {
  deep_model(SYMMETRIC);
  Eval e = eval(1, 1);
  ASSERT_TRUE(finite(e));
  EXPECT_EQ(e.o.D, 0.0);
  EXPECT_EQ(e.V, 0.0);
  EXPECT_NE(e.console.find(" KV IS NEGATIVE.\n"), std::string::npos);
  EXPECT_LT(e.o.carry.KV, 1e-6);

  // A code other than 1 or 2, or a type without concrete layers, leaves the
  // section's shear and moment.
  for (int c : {3, 0, 1}) {
    MDL().DPBMCODE(1) = c;
    if (c == 1) MDL().MTPROP(1).H = 0.0;
    double N = 5, V = 7, Mom = 9;
    DeepOut o;
    DEEPBEAM(N, V, Mom, 1, 1, DeepHist(), o);
    EXPECT_EQ(N, 0.0);
    EXPECT_EQ(V, 7.0);
    EXPECT_EQ(Mom, 9.0);
  }
}

TEST(DeepBeam, ConcreteTable) {
  // At e0 = f nc / (Ec (nc - 1)) the curve passes through f whatever its
  // exponent; the mean stress over 0..e never exceeds the largest stress.
  DeepConcTable t;
  const double f = 30, Ec = 25000;
  t.build(f, Ec);
  const double nc = 0.8 + f / 17.0, e0 = f * nc / (Ec * (nc - 1.0));
  EXPECT_NEAR(t.stress(e0), f, 0.01 * f);
  EXPECT_NEAR(t.stress(0.0001), 0.5 * (t.S[0] + t.S[1]), 1e-12);
  double smax = 0;
  for (int k = 0; k < DeepConcTable::N; ++k) smax = std::max(smax, t.S[k]);
  for (int k = 0; k < DeepConcTable::N; ++k) EXPECT_LE(t.mean[k], smax);
  EXPECT_NEAR(t.mean[1], 0.5 * t.S[1], 1e-12);
  // Outside the table.
  EXPECT_EQ(t.stress(0.0502), 0.0);
  EXPECT_EQ(t.stress(-0.001), 0.0);
  EXPECT_EQ(t.mean_stress(0.06), t.mean[DeepConcTable::N - 1]);
  EXPECT_EQ(t.mean_stress(-0.001), 0.0);
  EXPECT_EQ(t.mean_stress(std::nan("")), 0.0);
  // A strength of 3.4 MPa or less has no peak: the stresses are 0, not NaN.
  t.build(2.0, Ec);
  for (int k = 0; k < DeepConcTable::N; ++k) EXPECT_EQ(t.S[k], 0.0);
  t.build(3.5, Ec);
  for (int k = 0; k < DeepConcTable::N; ++k) EXPECT_TRUE(std::isfinite(t.S[k]) && t.S[k] >= 0);
}
