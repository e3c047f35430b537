// Confinement, dilatation, crack rules and concrete hysteresis at their
// defining points, against values worked by hand from the laws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/confine.h"
#include "section/crack.h"
#include "section/hysteresis.h"
#include "section/layer.h"
#include "section/section_testkit.h"

namespace {

using namespace kx;

// --- confinement ------------------------------------------------------------

struct ConfCase {
  const char* what;
  int base, opt;
  double sx, sy, sz, Ks, Ke;
};

TEST(Confine, FactorsAtDefiningPoints) {
  const double fc = 30, ft = 3;
  const ConfCase cases[] = {
      {"no lateral stress, option 0", 0, 0, 0, 0, 0, 1, 1},
      {"tension counts as no confinement, option 1", 0, 1, 2, 1, 0.5, 1, 1},
      // s1 = s2 = -3: h = 3, g = 0: Ks = 1 + 4 h/fc, Ke = 5 (Ks - 1) + 1
      {"Kupfer/Richart, equal lateral stresses", 0, 1, -6, -3, -3, 1.4, 3.0},
      // s1 = 0, s2 = -3: g = 3, o = 0.92 g/fc - 0.76 (g/fc)^2 = 0.0844
      {"Kupfer/Richart, one lateral stress", 0, 1, -9, -3, 0, 1.0844, 1.422},
      // Ks = (1 + 10 h/fc)^0.6, Ke = (69.4 - 13.2 ln fc) h/fc + 1
      {"Cui & Sheikh", 0, 4, -6, -3, -3, std::pow(2.0, 0.6), (69.4 - 13.2 * std::log(30.0)) * 0.1 + 1},
      // base curves 7-9: Ke = 5 o + (17 - 0.06 fc) h/fc + 1
      {"Attard base curve replaces Ke", 7, 0, -3, -3, -3, 1, 15.2 * 3 / 30 + 1},
  };
  for (const ConfCase& c : cases) {
    double Ks = 0, Ke = 0;
    CONFINE(c.base, c.opt, 0, c.sx, c.sy, c.sz, fc, Ks, Ke, ft);
    EXPECT_NEAR(c.Ks, Ks, 1e-9) << c.what;
    EXPECT_NEAR(c.Ke, Ke, 1e-9) << c.what;
  }
}

// The lateral stresses are put in order as std::sort does it, signed zeros
// and ties included (the factors see the order through s1, s2, s3).
TEST(Confine, ThreeValueSortMatchesTheLibrarySort) {
  const double vals[] = {-2.0, -0.0, 0.0, 1.5, -2.0};
  int n = 0;
  for (double a : vals)
    for (double b : vals)
      for (double c : vals) {
        double x[3] = {a, b, c}, y[3] = {a, b, c};
        sort3(x);
        std::sort(y, y + 3);
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(x[k], y[k]);
          EXPECT_EQ(std::signbit(x[k]), std::signbit(y[k])) << a << " " << b << " " << c;
        }
        ++n;
      }
  EXPECT_EQ(125, n);
}

// In plane stress (sz = +0) the factors are found without the sort; with
// sz = -0 the sort runs and must give the same factors (a zero's sign aside,
// the two orders of the stresses are the same).
TEST(Confine, PlaneStressFactorsAreThoseOfTheSortedStresses) {
  const double fc = 30, ft = 3;
  const double vals[] = {-12.0, -3.0, -3.0, -0.0, 0.0, 0.4, 2.0};
  const int laws[][2] = {{0, 1}, {0, 2}, {0, 4}, {7, 0}, {8, 1}, {9, 4}};
  for (const auto& bo : laws)
    for (double sx : vals)
      for (double sy : vals) {
        double Ks = 0, Ke = 0, KsRef = 0, KeRef = 0;
        CONFINE(bo[0], bo[1], 0, sx, sy, 0.0, fc, Ks, Ke, ft);
        CONFINE(bo[0], bo[1], 0, sx, sy, -0.0, fc, KsRef, KeRef, ft);
        EXPECT_EQ(KsRef, Ks) << "base " << bo[0] << " code " << bo[1] << " at " << sx << ", " << sy;
        EXPECT_EQ(KeRef, Ke) << "base " << bo[0] << " code " << bo[1] << " at " << sx << ", " << sy;
      }
}

TEST(Confine, FailureSurfacesMeetTheUniaxialStrength) {
  const double fc = 30, ft = 3;
  // Selby surface at s1 = s2 = 0: 0.67027 r^2 + (0.9714/sqrt 3 - 0.2312) r = 1.
  const double a = 0.6702666666666667, b = 0.9714 / std::sqrt(3.0) - 0.2312;
  const double r = (-b + std::sqrt(b * b + 4 * a)) / (2 * a);
  EXPECT_NEAR(-r * fc, CONFSURF(0, 0, fc, 3, ft), 1e-3);
  EXPECT_TRUE(std::isnan(CONFSURF(0, 0, fc, 1, ft)));

  // Montoya/Ottosen never below 1, more strength under lateral pressure;
  // its strain factor 1 + (24.44 - 0.116 fc) p/fc.
  double Ks0, Ke0, Ks5, Ke5;
  CONFINE(0, 2, 0, 0, 0, 0, fc, Ks0, Ke0, ft);
  CONFINE(0, 2, 0, -20, -5, -5, fc, Ks5, Ke5, ft);
  EXPECT_GE(Ks0, 1.0);
  EXPECT_EQ(1.0, Ke0);
  EXPECT_GT(Ks5, 1.2);
  EXPECT_NEAR(1 + (24.44 - 0.116 * fc) * 5 / fc, Ke5, 1e-9);

  // Selby has no floor: its factor is the surface strength over fc.
  double Ks3, Ke3;
  CONFINE(0, 3, 0, 0, 0, 0, fc, Ks3, Ke3, ft);
  EXPECT_NEAR(r, Ks3, 1e-4);
  EXPECT_NEAR(r, Ke3, 1e-4);  // no s3: Ke = k
}

TEST(Confine, OttosenParameterBranches) {
  EXPECT_DOUBLE_EQ(18.72, OTTOSENK(30, 1.5, 0));  // d = 0.33 sqrt(fc) >= ft
  EXPECT_DOUBLE_EQ(4.63, OTTOSENK(150, 5, 0));
  EXPECT_DOUBLE_EQ(10.62, OTTOSENK(50, 1, 0));     // 40 < fc <= 130, d < b, d >= ft
  EXPECT_DOUBLE_EQ(13.91, OTTOSENK(50, 1, 0.3));   // the same with rho > 0.2
  EXPECT_DOUBLE_EQ(17.45, OTTOSENK(100, 1, 0));    // d > b (fc above about 54), b >= ft
  EXPECT_DOUBLE_EQ(15.06, OTTOSENK(100, 1, 0.3));
  // fc = 30, ft = 3: 8.07 + 9.03 (c - ft)/(c - b)
  const double b = 0.65 * std::pow(30.0, 0.33), c = 0.6 * std::sqrt(30.0);
  EXPECT_NEAR(8.07 + 9.03 * (c - 3) / (c - b), OTTOSENK(30, 3, 0), 1e-12);
  EXPECT_DOUBLE_EQ(8.07, OTTOSENK(30, 3.5, 0));  // ft above c: the floor
}

// --- dilatation ----------------------------------------------------------------

TEST(Dilat, PoissonRatioAtDefiningPoints) {
  const double nu0 = 0.15, e0 = -0.002, ecr = 1e-4, fc = 30;
  struct C {
    const char* what;
    int opt;
    double e, eh, s, nu;
  } cases[] = {
      {"fixed ratio", 0, -0.003, 0, 0, nu0},
      {"variable, at half the peak strain", 1, 0.5 * e0, 0, 0, nu0},
      {"variable, at the peak strain", 1, e0, 0, 0, 2.5 * nu0},
      {"variable, capped at 0.5", 2, 1.5 * e0, 0, 0, 0.5},
      // Montoya: nu0 - 1.9 e/(1000 ep^2) for unconfined concrete
      {"Montoya, small strain", 3, -0.0002, 0, 0, nu0 + 1.9 * 0.0002 / (1000 * 4e-6)},
      {"Montoya, capped at 1.1", 4, e0, 0, 0, 1.1},
      {"Montoya with limit", 5, e0, 0, 0, 0.5},
      {"Montoya, confined", 3, -0.0002, 0, -3, nu0 + (1.9 + 24.2 * 3.0 / fc) * 0.0002 / (1000 * 4e-6)},
      {"tension below cracking", 1, 0.5 * ecr, 0, 0, nu0},
      {"tension past cracking by history", 1, 0.5 * ecr, 1.5 * ecr, 0, 0.25 * nu0},
      {"tension at twice cracking", 3, 2 * ecr, 0, 0, 0},
  };
  for (const C& c : cases)
    EXPECT_NEAR(c.nu, DILAT(c.opt, 1, nu0, ecr, e0, 0, c.e, c.eh, c.s, c.s, c.s, 1, e0, fc), 1e-12) << c.what;
}

// --- crack-width limit, slip, crack shear ----------------------------------

TEST(CrackRules, WidthLimitFactor) {
  const double s = -20, agg = 20;
  struct C {
    int opt;
    double w, f;
  } cases[] = {
      {0, 50, 1},     {1, 3.9, 1},  // agg/5 = 4 mm
      {1, 4.0, 1},    {1, 5.5, 0.5}, {1, 7.0, 0.001}, {1, 30, 0.001},
      {2, 3.5, 0.5},  // agg/10 = 2 mm
      {3, 11.5, 0.5}, {4, 6.5, 0.5}, {5, 3.5, 0.5}, {6, 2.5, 0.5},
      {9, 99, 1},     {9, 101.5, 0.5},  // no named limit: 100 mm
  };
  for (const C& c : cases) EXPECT_NEAR(s * c.f, CRACKLIM(c.opt, agg, c.w, s), 1e-12) << c.opt << " " << c.w;
}

TEST(CrackRules, SlipAtDefiningPoints) {
  const double fc = 25, w = 0.5, agg = 20;
  const double vmax = 5 / (0.31 + 24 * w / (agg + 16));
  const double A = 1.8 * std::pow(w, -0.8) + (0.234 * std::pow(w, -0.707) - 0.2) * 1.2 * fc;
  for (int opt = 0; opt <= 12; ++opt) {
    double slip = 1;
    CRKSLIP(opt, fc, 0, w, agg, 0, slip);
    EXPECT_EQ(0, slip) << opt;
  }
  struct C {
    int opt;
    double psi, slip;
  } cases[] = {
      {1, 0.5, 0.4 * vmax / A},          // q = sqrt(psi/(1 - psi)) = 1
      {4, 0.2, 0.4 * vmax * 0.5 / A},    // q = 1/2
      {4, 0.8, 0.5},                     // 0.4 vmax q/A above wm: wm
      {2, 0.5, 0.5 * vmax / A},          // g/A
      {5, 0.05, 10 * 0.05 * 0.1 * vmax / A},
      {2, 0.005, 0},
      {3, 0.5, 0.5},                     // q wm
      {6, 0.2, 0.5 * 0.5},
      {3, 1.5, 0.5},                     // past the interface capacity: wm
      {7, 0.5, 0},
  };
  for (const C& c : cases) {
    double slip = 0;
    CRKSLIP(c.opt, fc, 0, w, agg, c.psi * vmax, slip);
    EXPECT_NEAR(c.slip, slip, 1e-12) << c.opt << " " << c.psi;
    CRKSLIP(c.opt, fc, 0, w, agg, -c.psi * vmax, slip);
    EXPECT_NEAR(-c.slip, slip, 1e-12) << c.opt << " " << c.psi << " negative";
  }
}

TEST(CrackRules, CrackShearLimitsTheTension) {
  const double fc = 25, w = 0.5, agg = 20, s1 = 2;
  const double den = 0.31 + 24 * w / (agg + 16);
  const double basic = 0.18 * 5 / den, advanced = (1 - 0.1 * w) * (0.5 * 5 + 2) / den;
  struct C {
    int opt;
    double vci, lim;
    int code;
  } cases[] = {
      {0, 100, s1, 1},
      {1, 0.5 * basic, s1, 1},
      {1, 2 * basic, 0.5 * s1, CRACK_SHEAR_LIMITED},
      {3, -4 * basic, 0.25 * s1, CRACK_SHEAR_LIMITED},
      {2, 2 * advanced, 0.5 * s1, CRACK_SHEAR_LIMITED},
      {4, 0.9 * advanced, s1, 1},
  };
  for (const C& c : cases) {
    int code = 1;
    EXPECT_NEAR(c.lim, VCICHECK(c.opt, code, fc, agg, w, 1, s1, c.vci), 1e-12) << c.opt << " " << c.vci;
    EXPECT_EQ(c.code, code) << c.opt;
  }
  // A wide crack: the capacity never falls below 0.001 sqrt(fc).
  int code = 1;
  EXPECT_NEAR(s1 * 0.005 / 0.01, VCICHECK(1, code, fc, agg, 1000, 1, s1, 0.01), 1e-12);
}

// --- hysteresis ----------------------------------------------------------------

// Hognestad parabola, fp = 30 MPa at -0.002, and a cracked tension envelope
// (Ec e to 1e-4, then fcr / (1 + sqrt(500 e))).
const double Ec = 30000, ep0 = -0.002, fp = 30, ecr = 1e-4, fcr = 3;
double envC(double e) {
  const double n = e / ep0;
  return n >= 2 ? -1e-16 : -fp * (2 * n - n * n);
}
double envT(double e) { return e <= ecr ? Ec * e : fcr / (1 + std::sqrt(500 * e)); }

HystDir start_c() {
  HystDir h;
  h.ep = -1e-6;
  return h;
}
HystDir start_t() {
  HystDir h;
  h.ep = 1e-6;
  return h;
}

// Drives one direction through a strain path, one committed step per
// strain as the stage commit does it; returns the stresses.
std::vector<double> path_c(int opt, const std::vector<double>& es, HystDir& h) {
  std::vector<double> out;
  for (double e : es) {
    HystDir t = h;
    int code = 0;
    const double emK = hyst::comp_extreme(opt, t, ep0);
    out.push_back(hyst::comp_step(1, opt, Ec, e, ep0, fp, envC(e), envC(emK), t, code));
    h = t;
  }
  return out;
}
std::vector<double> path_t(int opt, const std::vector<double>& es, HystDir& h) {
  std::vector<double> out;
  for (double e : es) {
    HystDir t = h;
    int code = 0;
    out.push_back(hyst::tens_step(1, opt, Ec, ecr, fcr, e, envT(e), envT(hyst::tens_extreme(t)), t, code));
    h = t;
  }
  return out;
}

TEST(ConcreteHysteresis, CompressiveLoopShapePerOption) {
  // Load into the post-peak range (-0.003, envelope -22.5), unload to
  // -0.0024 and -0.0005, reload to -0.003 and on to -0.0035.
  const std::vector<double> es = {-0.001, -0.002, -0.003, -0.0024, -0.0005, -0.0024, -0.003, -0.0035};
  const double fm = envC(-0.003);
  ASSERT_NEAR(-22.5, fm, 1e-12);
  std::vector<double> s[4];
  for (int opt = 0; opt <= 3; ++opt) {
    HystDir h = start_c();
    s[opt] = path_c(opt, es, h);
    for (int k = 0; k <= 2; ++k) EXPECT_NEAR(envC(es[k]), s[opt][k], 1e-12) << opt << " loading";
    EXPECT_NEAR(envC(-0.0035), s[opt][7], 1e-9) << opt << " back on the envelope";
    for (double v : s[opt]) EXPECT_LE(v, -1e-16) << opt;
  }
  // 0: straight back to the start offset (-1e-6) and up the same line.
  const double p0 = -1e-6;
  EXPECT_NEAR(fm * (-0.0024 - p0) / (-0.003 - p0), s[0][3], 1e-9);
  EXPECT_NEAR(s[0][3], s[0][5], 1e-9);
  EXPECT_NEAR(fm, s[0][6], 1e-9);
  // 1: straight to the plastic offset e - 0.6525 ep0 = -0.001695, nothing
  // below it, and back up the same line.
  const double p1 = -0.003 - 0.6525 * ep0;
  EXPECT_NEAR(fm * (-0.0024 - p1) / (-0.003 - p1), s[1][3], 1e-6);
  EXPECT_NEAR(-1e-16, s[1][4], 1e-12);
  EXPECT_NEAR(s[1][3], s[1][5], 1e-6);
  EXPECT_NEAR(fm, s[1][6], 1e-9);
  // 2: the nonlinear curve leaves with the slope Ec and reaches zero at the
  // same offset, so it lies above (less compressive than) the straight line.
  EXPECT_GT(s[2][3], s[1][3] + 3);
  EXPECT_LT(s[2][3], fm + Ec * 0.0006);
  {
    HystDir h = start_c();
    path_c(2, {-0.001, -0.002, -0.003}, h);
    EXPECT_NEAR(p1, h.ep, 1e-12);
    const double d = 1e-7;
    HystDir a = h, b = h;
    EXPECT_NEAR(Ec, (path_c(2, {-0.003 + d}, a)[0] - fm) / d, 0.01 * Ec);
    EXPECT_NEAR(-1e-16, path_c(2, {p1}, b)[0], 1e-6);
  }
  // 2 reloads along the line from the reversal to the extreme point.
  EXPECT_NEAR(fm, s[2][6], 1e-9);
  // 3: damage bd = 1/(1 + 0.175 (0.0025/0.002)^0.6) lowers the point the
  // reloading reaches at the old extreme.
  const double bd = 1 / (1 + 0.175 * std::pow(1.25, 0.6));
  EXPECT_NEAR(bd * fm, s[3][6], 1e-6);
  EXPECT_GT(s[3][6], fm + 3);
}

TEST(ConcreteHysteresis, TensileLoopShapePerOption) {
  // Crack and open to 0.002 (envelope 1.5), unload to 0.001 and 0.0005,
  // reload to 0.0019 and past the extreme to 0.003.
  const std::vector<double> es = {5e-5, 0.001, 0.002, 0.001, 0.0005, 0.0019, 0.003};
  const double ftm = envT(0.002);
  ASSERT_NEAR(1.5, ftm, 1e-12);
  std::vector<double> s[4];
  for (int opt = 0; opt <= 3; ++opt) {
    HystDir h = start_t();
    s[opt] = path_t(opt, es, h);
    for (int k = 0; k <= 2; ++k) EXPECT_NEAR(envT(es[k]), s[opt][k], 1e-12) << opt << " loading";
    EXPECT_NEAR(envT(0.003), s[opt][6], 1e-9) << opt << " back on the envelope";
    for (double v : s[opt]) {
      EXPECT_GE(v, 1e-16) << opt;
      EXPECT_LE(v, Ec * ecr) << opt;
    }
  }
  // 0: to the origin; 1: to the offset 5e-5; 2: the nonlinear curve from
  // the slope Ec down to the origin, well below both lines.
  EXPECT_NEAR(0.5 * ftm, s[0][3], 1e-9);
  EXPECT_NEAR(ftm * (0.001 - 5e-5) / (0.002 - 5e-5), s[1][3], 1e-9);
  const double N = 0.002 * Ec / (0.002 * Ec - ftm);
  EXPECT_NEAR(ftm - 0.001 * Ec + Ec * std::pow(0.001, N) / (N * std::pow(0.002, N - 1)), s[2][3], 1e-9);
  EXPECT_LT(s[2][3], 0.5 * s[1][3]);
  // Reloading of the linear rules runs from the reversal to the extreme
  // point; the decay rule aims at bt x the decay stress there instead.
  EXPECT_NEAR(s[0][4] + (ftm - s[0][4]) * 0.0014 / 0.0015, s[0][5], 1e-9);
  const double bt = 1 / (1 + 1.15 * std::pow(0.0015, 0.25));
  const double target = bt * fcr / (1 + std::sqrt(4166.666666666667 * 0.002));
  EXPECT_NEAR(s[3][4] + (target - s[3][4]) * 0.0014 / 0.0015, s[3][5], 1e-9);
  EXPECT_LT(s[3][5], s[2][5]);
}

TEST(ConcreteHysteresis, WithoutLoadHistoryTheEnvelopeStands) {
  HystDir h = start_c();
  h.ex = -0.003;
  h.fx = -22.5;
  h.er = -0.003;
  h.sr = -22.5;
  h.ep = -0.0017;
  int code = 0;
  EXPECT_NEAR(envC(-0.0024), CONCHYSC(0, 2, Ec, -0.0024, envC(-0.0024), fp, h, code), 1e-12);
  EXPECT_EQ(-1e-16, CONCHYSC(0, 2, Ec, -1e-9, -1e-20, fp, h, code));
  HystDir t = start_t();
  EXPECT_NEAR(Ec * ecr, CONCHYST(0, 1, Ec, ecr, 0.001, 5.0, t, code), 1e-12);
  EXPECT_EQ(1e-16, CONCHYST(0, 1, Ec, ecr, 0.001, -1.0, t, code));
}

// The layer update evaluates the envelope at a direction's extreme strain
// only where comp_uses_extreme / tens_extreme say the step reads it; where
// they say no, any value must give the same stress, code and history.
TEST(ConcreteHysteresis, StepsReadTheExtremeEnvelopeOnlyWhereTheySaySo) {
  auto same = [](const HystDir& a, const HystDir& b) {
    return a.ex == b.ex && a.fx == b.fx && a.ep == b.ep && a.er == b.er && a.sr == b.sr && a.Er == b.Er &&
           a.e0r == b.e0r && a.s0r == b.s0r && a.ei == b.ei && a.si == b.si && a.b == b.b && a.decay == b.decay;
  };
  const std::vector<double> ec = {-0.001, -0.002, -0.003, -0.0024, -0.0005, -0.0024, -0.003, -0.0035, -0.001};
  const std::vector<double> et = {5e-5, 0.001, 0.002, 0.001, 0.0005, 0.0019, 0.002, 0.003, 0.0001};
  int used = 0, skipped = 0;
  for (int hist = 0; hist <= 1; ++hist) {
    for (int opt = 0; opt <= 3; ++opt) {
      HystDir h = start_c();
      for (double e : ec) {
        const double emK = hyst::comp_extreme(opt, h, ep0);
        HystDir a = h, b = h;
        int ca = 0, cb = 0;
        const double fa = hyst::comp_step(hist, opt, Ec, e, ep0, fp, envC(e), envC(emK), a, ca);
        const double fb = hyst::comp_step(hist, opt, Ec, e, ep0, fp, envC(e), -123.0, b, cb);
        if (hyst::comp_uses_extreme(hist, opt, h, ep0, e)) {
          ++used;
        } else {
          ++skipped;
          EXPECT_EQ(fa, fb) << hist << " " << opt << " " << e;
          EXPECT_EQ(ca, cb);
          EXPECT_TRUE(same(a, b)) << hist << " " << opt << " " << e;
        }
        h = a;
      }
      HystDir t = start_t();
      for (double e : et) {
        HystDir a = t, b = t;
        int ca = 0, cb = 0;
        const double fa = hyst::tens_step(hist, opt, Ec, ecr, fcr, e, envT(e), envT(hyst::tens_extreme(t)), a, ca);
        const double fb = hyst::tens_step(hist, opt, Ec, ecr, fcr, e, envT(e), 7.7, b, cb);
        if (hyst::tens_uses_extreme(hist, t, ecr, e)) {
          ++used;
        } else {
          ++skipped;
          EXPECT_EQ(fa, fb) << hist << " " << opt << " " << e;
          EXPECT_EQ(ca, cb);
          EXPECT_TRUE(same(a, b)) << hist << " " << opt << " " << e;
        }
        t = a;
      }
    }
  }
  // Both kinds of step occur on these loops (loading beyond the extreme,
  // unloading and reloading inside it).
  EXPECT_GT(used, 20);
  EXPECT_GT(skipped, 20);
}

TEST(ConcreteHysteresis, DecayModelSelections) {
  using namespace hyst;
  // Compression: an unloading that starts at the extreme takes it as its
  // reversal; on the envelope the current point is the candidate.
  EXPECT_EQ(-0.002, comp_rev_strain(-0.001, -0.002, -0.002, -0.0015, 2, -1e-5, -0.0025));
  EXPECT_EQ(-0.0015, comp_rev_strain(-0.001, -0.002, -0.0021, -0.0015, 2, -1e-5, -0.0025));
  EXPECT_EQ(-0.003, comp_rev_strain(-0.003, -0.002, -0.002, -0.0015, 1, -1e-5, -0.0025));
  EXPECT_EQ(-0.0015, comp_rev_strain(-0.002, -0.002, -0.002, -0.0015, 1, -1e-5, -0.0025));
  EXPECT_EQ(-20, comp_rev_stress(-0.001, -0.002, -0.002, -20, -15, 2, -1e-5, -25, -0.0025));
  EXPECT_EQ(-25, comp_rev_stress(-0.003, -0.002, -0.002, -20, -15, 1, -1e-5, -25, -0.0025));
  EXPECT_NEAR(ep0 * (0.166 * 2.25 + 0.132 * 1.5),
              comp_decay_offset(-0.001, -0.0005, -0.0004, -0.0007, 2, -1e-5, -5, -0.003, ep0), 1e-15);
  EXPECT_EQ(-0.0005, comp_decay_offset(-0.001, -0.0005, -0.0005, -0.0007, 3, -1e-5, -5, -0.003, ep0));
  // Tension: the same selections about the tensile extreme.
  EXPECT_EQ(0.002, tens_rev_strain(0.001, 0.002, 0.002, 0.0015, 5, 0.002, 1e-4, 0));
  EXPECT_EQ(0.003, tens_rev_strain(0.003, 0.002, 0.002, 0.0015, 4, 0.002, 1e-4, 0));
  EXPECT_EQ(0.0015, tens_rev_strain(0.0025, 0.002, 0.002, 0.0015, 6, 0.002, 1e-4, 0));
  EXPECT_EQ(1.2, tens_rev_stress(0.001, 0.002, 0.002, 1.2, 0.9, 5, 0.002, 1e-4, 1.5, 0));
  EXPECT_EQ(1.5, tens_rev_stress(0.003, 0.002, 0.002, 1.2, 0.9, 4, 0.002, 1e-4, 1.5, 0));
  EXPECT_NEAR(146 * 4e-6 + 0.523 * 0.002, tens_decay_offset(0.0005, 0.001, 0.0011, 0, 5, 0.002, 1e-4, 0, 0.05),
              1e-15);
  EXPECT_EQ(0.001, tens_decay_offset(0.0015, 0.001, 0.001, 0, 5, 0.002, 1e-4, 0, 0.5));
}

TEST(ConcreteHysteresis, OffsetsAndDecayHelpers) {
  // COFFSET at e = 1.5 ep0: both forms of code 1 meet (0.8475 ep0).
  EXPECT_NEAR(1.5 * ep0 - 0.6525 * ep0, COFFSET(1, Ec, -20, 1.5 * ep0, ep0, 0, 0), 1e-15);
  EXPECT_NEAR(ep0 * (0.166 * 4 + 0.132 * 2), COFFSET(3, Ec, -5, 2 * ep0, ep0, 0, 0), 1e-15);
  EXPECT_NEAR(-0.001 + 25 / Ec, COFFSET(3, Ec, -25, -0.001, ep0, 0, 0), 1e-15);  // e - s/Ec governs
  EXPECT_EQ(-0.002, COFFSET(1, Ec, -20, -0.001, ep0, -0.002, 0));                 // never above the old one
  EXPECT_EQ(-1e-6, COFFSET(0, Ec, -20, -0.003, ep0, -1e-6, 0));
  EXPECT_EQ(2e-4, TOFFSET(2, Ec, 1, 0.002, 2e-4));
  EXPECT_EQ(0, TOFFSET(0, Ec, 1, 0.002, -1e-6));
  // Decay stress: -0.7875 fp exp(-0.25) at the peak strain.
  EXPECT_NEAR(-0.7875 * fp * std::exp(-0.25), DECAYSTR(ep0, ep0, fp, 1), 1e-12);
  // Damage factors outside their reloading range keep the stored value.
  EXPECT_EQ(1, hyst::comp_damage(2, -0.001, -0.003, -0.0005, ep0, -0.003, -0.0005, 1));
  EXPECT_EQ(0.9, hyst::comp_damage(3, -0.004, -0.003, -0.0005, ep0, -0.003, -0.0005, 0.9));
  EXPECT_NEAR(1 / (1 + 0.1 * std::sqrt(0.5)), hyst::comp_damage(3, -0.0008, -0.001, 0.0, ep0, -0.001, -0.0005, 1),
              1e-12);
  EXPECT_NEAR(1 / (1 + 1.15 * std::pow(0.001, 0.25)), hyst::tens_damage(3, 0.0015, 0.002, 0.001, 0.002, 0.001, 1, 0),
              1e-12);
}

// A plain concrete layer driven through the same compressive history by
// the layer update, committed after every step as the end of a stage does:
// the history survives the rotation into the principal directions and the
// commit, so each option unloads along its own line.
TEST(ConcreteHysteresis, LayerUpdateKeepsTheLoopThroughTheCommit) {
  std::ostringstream out;
  std::istringstream in;
  const EngineIO saved = IO();
  IO() = EngineIO{&out, &in, "."};
  const std::vector<double> es = {-0.001, -0.002, -0.003, -0.0024, -0.0005, -0.0024, -0.003};
  std::vector<double> s[2];
  for (int opt = 0; opt <= 1; ++opt) {
    kxtest::SectionSpec sp;
    sp.nl = 1;
    sp.H = 100;
    kxtest::make_section(sp);
    MDL().MODELOPT(OPT_COMP_BASE) = 1;  // Hognestad parabola
    MDL().MODELOPT(OPT_PREV_HISTORY) = 1;
    MDL().MODELOPT(OPT_CONC_HYST) = opt;
    LayerState& L = LAY(1, 1);
    for (double e : es) {
      STATE().ITER = 1;
      LayerCall C;
      C.ex = e;
      LAYER_OF_MEMBER(C, 1, 1, L, HotFac{}, RateFac{});
      commit_layer(L);
      s[opt].push_back(C.sig);
    }
  }
  IO() = saved;
  // The rising branch is the parabola; the layer's own post-peak envelope
  // gives the extreme point fm.
  const double fm = s[0][2], p1 = -0.003 - 0.6525 * ep0, p0 = -1e-6;
  EXPECT_NEAR(fm, s[1][2], 1e-9);
  for (int opt = 0; opt <= 1; ++opt)
    for (int k = 0; k <= 1; ++k) EXPECT_NEAR(envC(es[k]), s[opt][k], 1e-6) << opt << " " << k;
  EXPECT_NEAR(fm * (-0.0024 - p0) / (-0.003 - p0), s[0][3], 1e-4);
  EXPECT_NEAR(fm * (-0.0005 - p0) / (-0.003 - p0), s[0][4], 1e-4);
  EXPECT_NEAR(fm * (-0.0024 - p1) / (-0.003 - p1), s[1][3], 1e-4);
  EXPECT_NEAR(0, s[1][4], 1e-6);  // below the plastic offset: no stress left
  for (int opt = 0; opt <= 1; ++opt) {
    EXPECT_NEAR(s[opt][3], s[opt][5], 1e-4) << opt;
    EXPECT_NEAR(fm, s[opt][6], 1e-4) << opt;
  }
}

}  // namespace
