#include "driver/dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "runtime/runtime.h"
#include "testkit/engine.h"

namespace {

using kx::DMat;
using kx::Dyn;

const double PI = 3.141592653589793;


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
  auto r = kxtest::captured([&] { kx::DYNSETUP(m->in, xi1, xi2, D, *ds); });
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
  EXPECT_NEAR(std::fabs(out.shape(1, 1)), 1 / std::sqrt(c.m * 1e-6), 1e-9);
  EXPECT_NEAR(out.shape(2, 1), 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(out.shape(2, 2)), 1 / std::sqrt(c.m * 1e-6), 1e-9);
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
  // Every mode's shape, to see that the damping leaves the others alone.
  struct Reference {
    Reference() { kx::eigen_reference_path() = true; }
    ~Reference() { kx::eigen_reference_path() = false; }
  } reference;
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
          for (int j = 1; j <= 3; ++j) v += out.shape(i, r) * D.CMODAL(i, j) * out.shape(j, s);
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
    auto r = kxtest::captured([&] { eigen(D, c.K, mode1, mode2, c.xi1, xi2, cf, out); });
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
  auto r = kxtest::captured([&] { eigen(D, b.K, mode1, mode2, 0.05, xi2, cf, out); });
  EXPECT_EQ(r.second, -1) << r.first;
  EXPECT_NEAR(out.dampratio[1], 5.0, 1e-12);
}

}  // namespace

namespace {

// Two free equations (a mass equation 1 and a massless equation 2) of a
// one-node model; node 1 carries equations 1 (X), 2 (Y) and the restrained
// rotation 3. The stiffness [[4, -1], [-1, 2]] kN/mm as compressed rows of
// its upper triangle.
struct StepModel {
  Dyn D;
  kx::Tab1<int, kx::MAXEQ> EQNUM;
  std::unique_ptr<kx::DynStateTab> DS = std::make_unique<kx::DynStateTab>();
  StepModel(int timeint, double dt, double mass) {
    D.NDOF = 2;
    D.NDOFT = 3;
    kx::integration_constants(timeint, D.BETA, D.GAMMA, D.THETA);
    D.THETADT = D.THETA * dt;
    D.NMASS = 1;
    D.EQMASS = {0, mass, 0, 0};
    D.DOFMASS = D.EQMASS;  // node 1: X, Y, rotation
    D.MASSORD = {0, 1, 2, 3};
    D.MASSDIR = {0, 1, 0, 0};
    D.KDDIAG = D.FDYN = D.FDAMP = D.ACCEQ = D.VELEQ = D.DSPEQ = D.FGPREV = D.RWORK = D.SWORK =
        std::vector<double>(4, 0.0);
    D.FIPREV = std::vector<double>(2, 0.0);
    D.KSVAL = {0, 4, -1, 2};
    D.KSCOL = {0, 1, 2, 2};
    D.KSROW = {0, 1, 3, 4};
    D.KSNNZ = 3;
    D.KDVAL = D.KSVAL;
    D.KDCOL = D.KSCOL;
    D.KDROW = D.KSROW;
    D.NZDYN = 10;
    D.TRIVAL.assign(11, 0.0);
    D.TRICOL.assign(11, 0);
    D.TRIROW.assign(11, 0);
    D.IWORK1.assign(4, 0);
    D.IWORK2.assign(4, 0);
    for (int k = 1; k <= 3; ++k) EQNUM(k) = k;
  }
  void state(int d, double a, double v, double u) {
    (*DS)(kx::dsrow(kx::DQ_ACC, d, true), 1) = a;
    (*DS)(kx::dsrow(kx::DQ_VEL, d, true), 1) = v;
    (*DS)(kx::dsrow(kx::DQ_DSP, d, true), 1) = u;
  }
};

TEST(DynamicStep, HistoryLoadIsTheNewmarkClosedForm) {
  // FDYN = 1e-6 M (u/(b h^2) + v/(b h) + (1/(2b) - 1) a)
  //      + C (g u/(b h) + (g/b - 1) v + h (g/(2b) - 1) a),  C = a1 K + a0 1e-6 M.
  struct Case {
    int timeint, dampopt;
  } cases[] = {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeint * 10 + c.dampopt);
    StepModel s(c.timeint, 0.01, 2000.0);
    s.D.DAMPOPT = c.dampopt;
    s.D.DAMPFLAG = c.dampopt != 0;
    const double a0 = 0.8, a1 = 0.002;
    s.D.CMODAL = DMat(1);
    s.D.CMODAL(1, 1) = 0.3;
    s.state(1, 150.0, -20.0, 1.5);
    s.state(2, -40.0, 7.0, -0.5);
    s.state(3, 9.0, 9.0, 9.0);  // the restrained rotation: equation 3, outside the products
    kx::DYNHISTORY(s.D, *s.DS, s.EQNUM, 1, true, a0, a1);
    const double b = s.D.BETA, g = s.D.GAMMA, h = s.D.THETADT, m = 2000e-6;
    const double u[3] = {0, 1.5, -0.5}, v[3] = {0, -20.0, 7.0}, a[3] = {0, 150.0, -40.0};
    double C[3][3] = {};
    if (c.dampopt == 1) {
      const double K[3][3] = {{0, 0, 0}, {0, 4, -1}, {0, -1, 2}};
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) C[i][j] = a1 * K[i][j];
      C[1][1] += a0 * m;
    } else if (c.dampopt == 2) {
      C[1][1] = 0.3;
    }
    for (int i = 1; i <= 2; ++i) {
      double want = i == 1 ? m * (u[1] / (b * h * h) + v[1] / (b * h) + (1 / (2 * b) - 1) * a[1]) : 0.0;
      for (int j = 1; j <= 2; ++j)
        want += C[i][j] * (g * u[j] / (b * h) + (g / b - 1) * v[j] + h * (g / (2 * b) - 1) * a[j]);
      EXPECT_NEAR(s.D.FDYN[i], want, 1e-9 * std::fabs(want) + 1e-12) << i;
    }
    // The state moved to the previous values.
    EXPECT_EQ((*s.DS)(kx::dsrow(kx::DQ_VEL, 2, false), 1), 7.0);
  }
  // Outside a dynamic stage: the shift only.
  StepModel s(1, 0.01, 2000.0);
  s.state(1, 1.0, 2.0, 3.0);
  kx::DYNHISTORY(s.D, *s.DS, s.EQNUM, 1, false, 0.0, 0.0);
  EXPECT_EQ(s.D.FDYN[1], 0.0);
  EXPECT_EQ((*s.DS)(kx::dsrow(kx::DQ_DSP, 1, false), 1), 3.0);
}

TEST(DynamicStep, EffectiveStiffnessAddsTheMassTerm) {
  // Average acceleration, dt = 0.01 s: 1000 kg add 1000e-6 / (0.25 1e-4) =
  // 40 kN/mm on the diagonal of the mass equation, and nothing elsewhere.
  StepModel s(1, 0.01, 1000.0);
  kx::DYNHISTORY(s.D, *s.DS, s.EQNUM, 1, true, 0.0, 0.0);
  s.D.FDYN[1] = 5.0;
  s.D.FDYN[2] = 0.0;
  std::vector<double> val = {0, 4, -1, 2, 0, 0, 0}, fext = {0, 1.0, 2.0, 0.0};
  std::vector<int> col = {0, 1, 2, 2, 0, 0, 0}, row = {0, 1, 3, 4, 0, 0, 0};
  kx::DYNEFFECTIVE(s.D, true, fext.data(), val.data(), col.data(), row.data(), 6);
  EXPECT_EQ(row[3], 4);
  EXPECT_NEAR(val[1], 44.0, 1e-12);
  EXPECT_EQ(val[2], -1.0);
  EXPECT_EQ(val[3], 2.0);
  EXPECT_EQ(fext[1], 6.0);
  EXPECT_EQ(fext[2], 2.0);
  // KSTIF keeps the stiffness alone.
  EXPECT_EQ(s.D.KSVAL[1], 4.0);

  // A sum that does not fit the main program's arrays stops at once.
  s.D.DAMPFLAG = true;
  s.D.DAMPOPT = 2;
  s.D.NMASS = 2;
  s.D.EQMASS[2] = 1000.0;
  s.D.CMODAL = DMat(2);
  s.D.CMODAL(1, 2) = s.D.CMODAL(2, 1) = 0.1;
  std::vector<double> v2 = {0, 4, 2};
  std::vector<int> c2 = {0, 1, 2}, r2 = {0, 1, 2, 3};
  kx::DYNHISTORY(s.D, *s.DS, s.EQNUM, 1, true, 0.0, 0.0);
  auto r = kxtest::captured([&] { kx::DYNEFFECTIVE(s.D, true, fext.data(), v2.data(), c2.data(), r2.data(), 2); });
  EXPECT_EQ(r.second, 1);
  EXPECT_EQ(r.first, " *ERROR* MKL_DCSRADD FAILED, ERROR4 = 2\n");  // row 2 would pass the capacity
}

TEST(DynamicStep, ImpulseValue) {
  const double T[4] = {0.1, 0.2, 0.3, 0.3}, F[4] = {10, 10, 0, 0};
  const double T2[4] = {0.0, 0.1, 0.1, 0.4}, F2[4] = {0, 8, 2, 5};
  struct Case {
    const double *T, *F;
    double t, want;
  } cases[] = {{T, F, 0.05, 0}, {T, F, 0.1, 10}, {T, F, 0.15, 10}, {T, F, 0.25, 5}, {T, F, 0.3, 0},
               {T, F, 1.0, 0},  {T2, F2, 0.05, 4}, {T2, F2, 0.1, 2}, {T2, F2, 0.25, 3.5}};
  for (const Case& c : cases) EXPECT_NEAR(kx::IMPVALUE(c.t, c.T, c.F), c.want, 1e-12) << c.t;
}

TEST(DynamicStep, KinematicUpdateByMethod) {
  // u0 = 0, v0 = 10, a0 = 100 in every direction; solved displacement 0.2.
  // X carries the mass, Y is a free direction without mass, the rotation is
  // a restrained equation.
  struct Case {
    int timeint;
    bool rotation;  // the rotation's acceleration follows
    bool massless;  // so does that of the massless Y
  } cases[] = {{1, true, true}, {2, false, false}, {3, true, true}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeint);
    const double dt = 0.01;
    StepModel s(c.timeint, dt, 1000.0);
    for (int d = 1; d <= 3; ++d) s.state(d, 100.0, 10.0, 0.0);
    kx::DYNHISTORY(s.D, *s.DS, s.EQNUM, 1, true, 0.0, 0.0);
    std::vector<double> disp = {0, 0.2, 0.2, 0.2};
    kx::DYNKINEMATIC(s.D, *s.DS, c.timeint, dt, true, 1, s.EQNUM, disp.data());
    const double b = s.D.BETA, g = s.D.GAMMA, th = s.D.THETA, h = th * dt;
    const double ah = 0.2 / (b * h * h) - 10.0 / (b * h) - (1 / (2 * b) - 1) * 100.0;  // at t + h
    const double a1 = 100.0 + (ah - 100.0) / th;
    const double v1 = 10.0 + dt * ((1 - g) * 100.0 + g * a1);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_ACC, 1, true), 1), a1, 1e-9);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_VEL, 1, true), 1), v1, 1e-9);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_ACC, 3, true), 1), c.rotation ? a1 : 100.0, 1e-9);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_ACC, 2, true), 1), c.massless ? a1 : 100.0, 1e-9);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_VEL, 2, true), 1), c.massless ? v1 : 10.0, 1e-9);
    const double u1 = c.timeint == 3 ? 10.0 * dt + dt * dt * (100.0 / 2 + b * (a1 - 100.0)) : 0.2;
    EXPECT_NEAR(disp[1], u1, 1e-12);
    EXPECT_NEAR((*s.DS)(kx::dsrow(kx::DQ_DSP, 1, true), 1), u1, 1e-12);
  }
}

}  // namespace
