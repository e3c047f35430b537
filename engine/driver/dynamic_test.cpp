#include "driver/dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "driver/runtime.h"

namespace {

using kx::DMat;
using kx::Dyn;

const double PI = 3.141592653589793;

// Runs f with a captured console; returns the console text and the stop
// status (-1 when the run did not stop).
template <class F>
std::pair<std::string, int> captured(F f) {
  std::istringstream in;
  std::ostringstream out;
  kx::EngineIO saved = kx::IO();
  kx::IO() = kx::EngineIO{&out, &in, "."};
  int status = -1;
  try {
    f();
  } catch (const kx::EngineStop& s) {
    status = s.status;
  }
  kx::IO() = saved;
  return {out.str(), status};
}

TEST(DynamicSetup, IntegrationConstants) {
  struct Case {
    int code;
    double beta, gamma, theta;
    bool check;
  } cases[] = {{1, 0.25, 0.5, 1.0, false},
               {2, 1.0 / 6, 0.5, 1.0, true},
               {3, 1.0 / 6, 0.5, 1.42, false},
               {0, 1.0 / 6, 0.5, 1.0, true},
               {4, 1.0 / 6, 0.5, 1.0, true}};
  for (const Case& c : cases) {
    double b, g, t;
    kx::integration_constants(c.code, b, g, t);
    EXPECT_DOUBLE_EQ(b, c.beta) << c.code;
    EXPECT_EQ(g, c.gamma) << c.code;
    EXPECT_EQ(t, c.theta) << c.code;
    EXPECT_EQ(kx::needs_stability_check(c.code), c.check) << c.code;
  }
}

// Three nodes: node 1 fixed, node 2 free, node 3 restrained in X. Free
// equations: node 2 X, Y, R = 1, 2, 3; node 3 Y, R = 4, 5; restrained
// node 1 = 6, 7, 8 and node 3 X = 9.
struct SetupModel {
  kx::Tab2<int, 3, kx::MAXNODE> RESTR;
  kx::Tab1<int, kx::MAXEQ> EQNUM;
  kx::Tab1<double, kx::MAXNODE> NODEMASS, LMASS, VINIX, VINIY;
  kx::Tab1<int, kx::MAXNODE> MFLAGX, MFLAGY;
  kx::DynSetupIn in;
  SetupModel() {
    for (int d = 1; d <= 3; ++d) RESTR(d, 1) = 1;
    RESTR(1, 3) = 1;
    const int eq[] = {0, 6, 7, 8, 1, 2, 3, 9, 4, 5};
    for (int k = 1; k <= 9; ++k) EQNUM(k) = eq[k];
    for (int n = 1; n <= 3; ++n) NODEMASS(n) = 40.0;
    LMASS(2) = 100.0;
    MFLAGX(2) = 1;  // the lumped mass acts in X only
    LMASS(3) = 500.0;
    MFLAGX(3) = 1;  // on a restrained direction
    VINIX(2) = 0.25;
    VINIY(3) = -0.1;
    in.TIMEINT = 3;
    in.DTIME = 0.01;
    in.DAMPOPT = 1;
    in.MASSFAC = 1.0;
    in.NNODE = 3;
    in.NDOF = 5;
    in.NDOFT = 9;
    in.TRIPCAP = 100;
    in.RESTR = &RESTR;
    in.EQNUM = &EQNUM;
    in.NODEMASS = &NODEMASS;
    in.LMASS = &LMASS;
    in.MFLAGX = &MFLAGX;
    in.MFLAGY = &MFLAGY;
    in.VINIFLAG = 1;
    in.VINIX = &VINIX;
    in.VINIY = &VINIY;
  }
};

TEST(DynamicSetup, MassesOrderingAndInitialVelocities) {
  auto m = std::make_unique<SetupModel>();
  auto ds = std::make_unique<kx::DynStateTab>();
  Dyn D;
  double xi1 = 0.05, xi2 = 0.0;
  kx::DYNSETUP(m->in, xi1, xi2, D, *ds);

  EXPECT_DOUBLE_EQ(D.THETADT, 0.0142);
  EXPECT_EQ(D.NMASS, 3);
  const double eqmass[] = {0, 140, 40, 0, 40, 0, 0, 0, 0, 0};
  for (int e = 1; e <= 9; ++e) EXPECT_EQ(D.EQMASS[e], eqmass[e]) << e;
  const double dofmass[] = {0, 0, 0, 0, 140, 40, 0, 0, 40, 0};
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(D.DOFMASS[k], dofmass[k]) << k;
  const int ord[] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 9};
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(D.MASSORD[j], ord[j]) << j;
  EXPECT_EQ(D.MASSDIR[1], 1);
  EXPECT_EQ(D.MASSDIR[2], 2);
  EXPECT_EQ(D.MASSDIR[3], 2);

  // m/s to mm/s, into the current velocities.
  EXPECT_EQ((*ds)(kx::dsrow(kx::DQ_VEL, 1, true), 2), 250.0);
  EXPECT_EQ((*ds)(kx::dsrow(kx::DQ_VEL, 2, true), 3), -100.0);
  EXPECT_EQ((*ds)(kx::dsrow(kx::DQ_VEL, 1, false), 2), 0.0);
  EXPECT_TRUE(D.DAMPFLAG);
  EXPECT_EQ(xi1, 0.05);
  EXPECT_EQ(D.NZDYN, 100);
}

TEST(DynamicSetup, DampingOptionsAndTimeIncrement) {
  auto m = std::make_unique<SetupModel>();
  auto ds = std::make_unique<kx::DynStateTab>();
  Dyn D;
  // No structural damping clears the ratios.
  m->in.DAMPOPT = 0;
  double xi1 = 0.05, xi2 = 0.02;
  kx::DYNSETUP(m->in, xi1, xi2, D, *ds);
  EXPECT_EQ(xi1, 0.0);
  EXPECT_EQ(xi2, 0.0);
  EXPECT_FALSE(D.DAMPFLAG);
  // Modal damping leaves room for the dense block of the three masses.
  m->in.DAMPOPT = 2;
  xi1 = 0.05;
  kx::DYNSETUP(m->in, xi1, xi2, D, *ds);
  EXPECT_EQ(D.NZDYN, 106);

  m->in.DTIME = 0.0;
  auto r = captured([&] { kx::DYNSETUP(m->in, xi1, xi2, D, *ds); });
  EXPECT_EQ(r.second, 1);
  EXPECT_EQ(r.first.rfind(" I/O ERROR: TIME INCREMENT CANNOT BE ZERO!\n            CHECK Kolvex.Job FILE!\n", 0),
            0u)
      << r.first;
}

// A Dyn for the eigen analysis from per-equation masses (kg) and the
// stiffness of the free equations.
Dyn eigen_input(const std::vector<double>& mass, const DMat& K, int dampopt) {
  Dyn D;
  const int n = static_cast<int>(mass.size());
  D.NDOF = D.NDOFT = n;
  D.DAMPOPT = dampopt;
  D.EQMASS.assign(static_cast<size_t>(n) + 1, 0.0);
  D.MASSORD.assign(static_cast<size_t>(n) + 1, 0);
  for (int e = 1; e <= n; ++e) D.EQMASS[e] = mass[e - 1];
  int j = 0;
  for (int e = 1; e <= n; ++e)
    if (mass[e - 1] != 0) D.MASSORD[++j] = e;
  D.NMASS = j;
  for (int e = 1; e <= n; ++e)
    if (mass[e - 1] == 0) D.MASSORD[++j] = e;
  (void)K;
  return D;
}

// The coefficients phase 5 leaves in the state.
struct Coef {
  double RAYA0 = 0, RAYA1 = 0, DTCRIT = 0;
};

void eigen(Dyn& D, const DMat& K, int& mode1, int& mode2, double xi1, double& xi2, Coef& c,
           kx::EigenOut& out) {
  kx::DYNEIGEN(D, K, mode1, mode2, xi1, xi2, c.RAYA0, c.RAYA1, c.DTCRIT, out);
}

// Vertical cantilever, length L, tip node X, Y, rotation (equations 1..3),
// tip mass m in X and Y, no rotational inertia.
struct Cantilever {
  double E = 30000, I = 4e8, A = 6e4, L = 3000, m = 2000;
  DMat K = DMat(3);
  Cantilever() {
    const double EI = E * I * 1e-3;  // kN mm2
    K(1, 1) = 12 * EI / (L * L * L);
    K(1, 3) = K(3, 1) = -6 * EI / (L * L);
    K(3, 3) = 4 * EI / L;
    K(2, 2) = E * A * 1e-3 / L;
  }
  double k_lateral() const { return 3 * E * I * 1e-3 / (L * L * L); }
};

TEST(DynamicEigen, CantileverWithTipMass) {
  Cantilever c;
  Dyn D = eigen_input({c.m, c.m, 0.0}, c.K, 0);
  int mode1 = 1, mode2 = 2;
  double xi2 = 0;
  kx::EigenOut out;
  Coef cf;
  eigen(D, c.K, mode1, mode2, 0.0, xi2, cf, out);
  ASSERT_EQ(out.n, 2);
  // Lateral mode first (the rotation condensed out: k = 3EI/L^3), then axial.
  const double T1 = 2 * PI * std::sqrt(c.m * 1e-6 / c.k_lateral());
  const double T2 = 2 * PI * std::sqrt(c.m * 1e-6 / c.K(2, 2));
  EXPECT_NEAR(out.period[1], T1, 1e-9 * T1);
  EXPECT_NEAR(out.period[2], T2, 1e-9 * T2);
  EXPECT_NEAR(cf.DTCRIT, T2 * 5.0 / 9.0, 1e-12);
  // Mass-normalised shapes: m 1e-6 phi^2 = 1 in the moving direction.
  EXPECT_NEAR(std::fabs(out.shapes(1, 1)), 1 / std::sqrt(c.m * 1e-6), 1e-9);
  EXPECT_NEAR(out.shapes(2, 1), 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(out.shapes(2, 2)), 1 / std::sqrt(c.m * 1e-6), 1e-9);
  EXPECT_FALSE(D.DAMPFLAG);
  EXPECT_EQ(out.dampratio[1], 0.0);
}

// Three storeys of 1000 kg on storey stiffnesses of 100 kN/mm:
// w_r = 2 sqrt(k/m) sin((2r - 1) pi / 14).
struct ShearBuilding {
  double k = 100, m = 1000;
  DMat K = DMat(3);
  ShearBuilding() {
    K(1, 1) = K(2, 2) = 2 * k;
    K(3, 3) = k;
    K(1, 2) = K(2, 1) = K(2, 3) = K(3, 2) = -k;
  }
  double omega(int r) const { return 2 * std::sqrt(k / (m * 1e-6)) * std::sin((2 * r - 1) * PI / 14); }
};

TEST(DynamicEigen, RayleighDampingHitsBothModes) {
  ShearBuilding b;
  struct Case {
    int mode1, mode2;
    double xi1, xi2;
  } cases[] = {{1, 3, 0.05, 0.05}, {1, 2, 0.02, 0.05}, {3, 1, 0.04, 0.01}};
  for (const Case& c : cases) {
    Dyn D = eigen_input({b.m, b.m, b.m}, b.K, 1);
    int mode1 = c.mode1, mode2 = c.mode2;
    double xi2 = c.xi2;
    kx::EigenOut out;
    Coef cf;
    eigen(D, b.K, mode1, mode2, c.xi1, xi2, cf, out);
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(out.omega[r], b.omega(r), 1e-9 * b.omega(r));
    const double w1 = b.omega(c.mode1), w2 = b.omega(c.mode2);
    const double d = w2 * w2 - w1 * w1;
    EXPECT_NEAR(cf.RAYA0, 2 * w1 * w2 * (c.xi1 * w2 - c.xi2 * w1) / d, 1e-9 * std::fabs(cf.RAYA0));
    EXPECT_NEAR(cf.RAYA1, 2 * (c.xi2 * w2 - c.xi1 * w1) / d, 1e-9 * std::fabs(cf.RAYA1));
    EXPECT_NEAR(out.dampratio[c.mode1], 100 * c.xi1, 1e-9);
    EXPECT_NEAR(out.dampratio[c.mode2], 100 * c.xi2, 1e-9);
    EXPECT_TRUE(D.DAMPFLAG);
  }
  // Equal ratios at modes 1 and 3: less between them.
  Dyn D = eigen_input({b.m, b.m, b.m}, b.K, 1);
  int mode1 = 1, mode2 = 3;
  double xi2 = 0.05;
  kx::EigenOut out;
  Coef cf;
  eigen(D, b.K, mode1, mode2, 0.05, xi2, cf, out);
  EXPECT_LT(out.dampratio[2], 5.0);
}

TEST(DynamicEigen, SingleMassRayleighAndCriticalStep) {
  // T = 0.009 s: k = m (2 pi / T)^2.
  const double m = 100.0, T = 0.009;
  const double w = 2 * PI / T;
  DMat K(2);
  K(1, 1) = m * 1e-6 * w * w + 50.0;
  K(1, 2) = K(2, 1) = 10.0;  // a massless equation, condensed: 10^2/2 = 50
  K(2, 2) = 2.0;
  Dyn D = eigen_input({m, 0.0}, K, 1);
  int mode1 = 1, mode2 = 1;
  double xi2 = 0.03;
  kx::EigenOut out;
  Coef cf;
  eigen(D, K, mode1, mode2, 0.05, xi2, cf, out);
  ASSERT_EQ(out.n, 1);
  EXPECT_NEAR(out.period[1], T, 1e-12);
  EXPECT_NEAR(cf.DTCRIT, 0.005, 1e-12);
  EXPECT_NEAR(cf.RAYA1, 0.1 / w, 1e-15);
  EXPECT_EQ(cf.RAYA0, 0.0);
  EXPECT_NEAR(out.dampratio[1], 5.0, 1e-9);
  EXPECT_EQ(mode2, 0);
  EXPECT_EQ(xi2, 0.0);
}

TEST(DynamicEigen, ModalDampingActsOnlyInItsModes) {
  ShearBuilding b;
  struct Case {
    int mode1, mode2;
    double xi1, xi2;
  } cases[] = {{1, 3, 0.02, 0.05}, {2, 3, 0.02, 0.0}, {2, 2, 0.02, 0.04}};
  for (const Case& c : cases) {
    Dyn D = eigen_input({b.m, b.m, b.m}, b.K, 2);
    int mode1 = c.mode1, mode2 = c.mode2;
    double xi2 = c.xi2;
    kx::EigenOut out;
    Coef cf;
    eigen(D, b.K, mode1, mode2, c.xi1, xi2, cf, out);
    // phi' C phi = diag(2 xi w) in the damped modes, 0 elsewhere.
    for (int r = 1; r <= 3; ++r)
      for (int s = 1; s <= 3; ++s) {
        double v = 0;
        for (int i = 1; i <= 3; ++i)
          for (int j = 1; j <= 3; ++j) v += out.shapes(i, r) * D.CMODAL(i, j) * out.shapes(j, s);
        double want = 0;
        if (r == s && r == c.mode1) want += 2 * c.xi1 * b.omega(r);
        if (r == s && r == c.mode2) want += 2 * c.xi2 * b.omega(r);
        EXPECT_NEAR(v, want, 1e-9 * b.omega(3)) << r << "," << s;
      }
    double ratio[4] = {0, 0, 0, 0};
    ratio[c.mode1] = 100 * c.xi1;
    ratio[c.mode2] = 100 * c.xi2;  // the second wins when the modes are equal
    for (int r = 1; r <= 3; ++r) EXPECT_NEAR(out.dampratio[r], ratio[r], 1e-12) << r;
    EXPECT_TRUE(D.DAMPFLAG);
  }
}

TEST(DynamicEigen, InputErrors) {
  ShearBuilding b;
  DMat twin(2);
  twin(1, 1) = twin(2, 2) = 10.0;  // two equal, uncoupled storeys
  DMat pivot(2);
  pivot(1, 1) = 10.0;
  pivot(1, 2) = pivot(2, 1) = 1.0;  // massless equation 2 without stiffness of its own
  DMat free(1);                      // no stiffness at all
  const std::string range = " ERROR: SELECTED DAMPING MODE MUST LIE BETWEEN 1 \n"
                            "        AND THE TOTAL NUMBER OF MODES!\n";
  struct Case {
    const char* name;
    std::vector<double> mass;
    DMat K;
    int dampopt, mode1, mode2;
    double xi1, xi2;
    std::string expect;
  } cases[] = {
      {"mode 2 above the modes", {b.m, b.m, b.m}, b.K, 1, 1, 4, 0.05, 0.05,
       " ERROR: 2ND SELECTED DAMPING MODE CANNOT BE GREATER \n        THAN TOTAL NUMBER OF MODES!\n"},
      {"no mass", {0.0, 0.0, 0.0}, b.K, 1, 1, 0, 0.05, 0.0,
       " ERROR: NO MASS ON A FREE DEGREE OF FREEDOM:\n        NO MODES FOR THE EIGEN ANALYSIS!\n"},
      {"mode 2 blank", {b.m, b.m, b.m}, b.K, 1, 1, 0, 0.05, 0.0, range},
      {"mode 1 above the modes", {b.m, b.m, b.m}, b.K, 1, 4, 2, 0.05, 0.05, range},
      {"modal, mode 1 blank", {b.m, b.m, b.m}, b.K, 2, 0, 2, 0.05, 0.05, range},
      {"equal frequencies", {b.m, b.m}, twin, 1, 1, 2, 0.05, 0.05,
       " ERROR: SELECTED DAMPING MODES HAVE EQUAL FREQUENCIES!\n        ERROR IN DAMPING CALCULATION!\n"},
      {"same mode twice", {b.m, b.m, b.m}, b.K, 1, 2, 2, 0.05, 0.05,
       " ERROR: SELECTED DAMPING MODES HAVE EQUAL FREQUENCIES!\n        ERROR IN DAMPING CALCULATION!\n"},
      {"single mode without stiffness", {b.m}, free, 1, 1, 0, 0.05, 0.0,
       " ERROR: SELECTED DAMPING MODE HAS ZERO FREQUENCY!\n        ERROR IN DAMPING CALCULATION!\n"},
      {"zero pivot", {b.m, 0.0}, pivot, 0, 1, 0, 0.0, 0.0,
       " ERROR: MASSLESS EQUATION 2 HAS NO STIFFNESS!\n        ERROR IN EIGEN ANALYSIS!\n"},
  };
  for (const Case& c : cases) {
    Dyn D = eigen_input(c.mass, c.K, c.dampopt);
    int mode1 = c.mode1, mode2 = c.mode2;
    double xi2 = c.xi2;
    kx::EigenOut out;
    Coef cf;
    auto r = captured([&] { eigen(D, c.K, mode1, mode2, c.xi1, xi2, cf, out); });
    EXPECT_EQ(r.second, 1) << c.name;
    EXPECT_EQ(r.first.rfind(c.expect, 0), 0u) << c.name << "\n" << r.first;
  }

  // Modal damping with a blank second mode of ratio 0 runs: that mode adds
  // nothing.
  Dyn D = eigen_input({b.m, b.m, b.m}, b.K, 2);
  int mode1 = 1, mode2 = 0;
  double xi2 = 0.0;
  kx::EigenOut out;
  Coef cf;
  auto r = captured([&] { eigen(D, b.K, mode1, mode2, 0.05, xi2, cf, out); });
  EXPECT_EQ(r.second, -1) << r.first;
  EXPECT_NEAR(out.dampratio[1], 5.0, 1e-12);
}

}  // namespace
