// Whole-iteration tests on frames filled directly into the tables: elastic
// closed-form displacements, reactions in equilibrium, prescribed support
// displacements, mechanisms and the convergence criteria.
#include "driver/iterate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "driver/memupdate.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stages.h"
#include "driver/stiffness.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using namespace kx;

namespace {

constexpr double EC = 25000.0;     // MPa
constexpr double IC = 3.125e9;     // mm4, 300 x 500
constexpr double AREA = 150000.0;  // mm2

struct Node {
  double x, y;
  int rx, ry, rr;
};
struct Memb {
  int i, j, type;
};
struct Type {
  int eltype;
  double A, I;
};

// Fills the model, geometry, state and work arrays of a frame.
void frame(const std::vector<Node>& nodes, const std::vector<Memb>& membs,
           const std::vector<Type>& types = {{1, AREA, IC}}) {
  reset_model();
  reset_geometry();
  reset_state();
  reset_solution();
  reset_stage_run();
  Model& M = MDL();
  M.NNODE = static_cast<int>(nodes.size());
  M.NMEMB = static_cast<int>(membs.size());
  M.NMTYPE = static_cast<int>(types.size());
  for (int n = 1; n <= M.NNODE; ++n) {
    const Node& nd = nodes[n - 1];
    M.NODEX(n) = nd.x;
    M.NODEY(n) = nd.y;
    M.RESTR(1, n) = nd.rx;
    M.RESTR(2, n) = nd.ry;
    M.RESTR(3, n) = nd.rr;
  }
  for (int t = 1; t <= M.NMTYPE; ++t) {
    const Type& ty = types[t - 1];
    M.ELTYPE(t) = ty.eltype;
    M.MTCONC(t).Ec = EC;
    M.MTPROP(t).Ic = ty.I;
    M.MTPROP(t).H = 500.0;
    if (ty.eltype >= 2 && ty.eltype <= 7) M.IMIXTYPE = 1;
  }
  for (int m = 1; m <= M.NMEMB; ++m) {
    const Memb& mb = membs[m - 1];
    const Type& ty = types[mb.type - 1];
    M.INC1(m) = mb.i;
    M.INC2(m) = mb.j;
    M.MEMTYPE(m) = mb.type;
    M.METYPE(m) = ty.eltype == 9 ? 1 : ty.eltype;
    M.MEMEC(m) = EC;
    M.MEMAREA0(m) = ty.A;
    M.MEMINER0(m) = ty.I;
  }
  M.MODELFMT = 1;
  M.IANTYPE = 4;  // elastic: gross concrete second moments
  M.ICONV = 1;
  M.CONVLIM = 1.0001;
  M.MAXITER = 20;
  M.AVGFAC = 0.999999999999999;
  M.AUXFAC2 = 2.0;
  GEOMASS();
  INITSTATE();
  EQNUMBER();
  ALLOCWORK();
  STG().NSTG = 1;
}

struct IterRun {
  int status = -1;  // -1: the iterations ended normally
  std::string out;
};

IterRun iterate() {
  auto [out, status] = kxtest::captured(std::string("."), [] { ITERATE(1); });
  return {status, out};
}

double disp(int node, int d) { return STATE().DISP(dof(node, d)); }
double reac(int node, int d) { return STATE().SUPREAC(dof(node, d)); }

int iterations(const std::string& out) {
  int n = 0;
  std::istringstream is(out);
  std::string line;
  while (std::getline(is, line))
    if (line.size() == 56 && line.compare(0, 26, std::string(26, ' ')) == 0) ++n;
  return n;
}

}  // namespace

TEST(ElasticFrame, CantileverTipLoadClosedForm) {
  // Column of three 1000 mm members fixed at node 1, loads at node 4.
  frame({{0, 0, 1, 1, 1}, {0, 1000, 0, 0, 0}, {0, 2000, 0, 0, 0}, {0, 3000, 0, 0, 0}},
        {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  const double P = 20.0, Q = -50.0, L = 3000.0;  // kN, kN, mm
  STG().NODELOAD(dof(4, 1)) = P;
  STG().NODELOAD(dof(4, 2)) = Q;
  IterRun r = iterate();
  ASSERT_EQ(r.status, -1) << r.out;
  const double EI = EC * IC * 0.001, EA = EC * AREA * 0.001;
  EXPECT_NEAR(disp(4, 1), P * L * L * L / (3 * EI), 1e-6 * P * L * L * L / (3 * EI));
  EXPECT_NEAR(disp(4, 3), -P * L * L / (2 * EI), 1e-6 * P * L * L / (2 * EI));  // anticlockwise
  EXPECT_NEAR(disp(4, 2), Q * L / EA, 1e-6 * std::fabs(Q * L / EA));
  // Mid-height node: P x^2 (3L - x) / 6EI.
  EXPECT_NEAR(disp(2, 1), P * 1e6 * (3 * L - 1000) / (6 * EI), 1e-6 * disp(2, 1));
  // Reactions balance the loads; the base moment is P L.
  EXPECT_NEAR(reac(1, 1), -P, 1e-9);
  EXPECT_NEAR(reac(1, 2), -Q, 1e-9);
  EXPECT_NEAR(reac(1, 3), P * L, 1e-6 * P * L);
  for (int n = 2; n <= 4; ++n)
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(reac(n, d), 0.0);
  EXPECT_EQ(disp(1, 1), 0.0);
  // Member 1 carries the base moment at its first end.
  EXPECT_NEAR(std::fabs(STATE().MEMEND(3, 1)), P * L, 1e-6 * P * L);
  // Console: heading, then factors 99.99999 in iterations 1 and 2, end at 4.
  EXPECT_EQ(r.out.rfind(" \n" + std::string(25, ' ') + "ITERATION             CONVERGENCE\n", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(std::string(26, ' ') + "    1" + std::string(15, ' ') + " 99.999990\n"),
            std::string::npos);
  EXPECT_NE(r.out.find(std::string(26, ' ') + "    2" + std::string(15, ' ') + " 99.999990\n"),
            std::string::npos);
  EXPECT_EQ(iterations(r.out), 4) << r.out;
  EXPECT_EQ(STATE().ITER, 4);
  EXPECT_EQ(SOL().CONVERGED, 1);
}

TEST(ElasticFrame, PortalSwayClosedFormAndEquilibrium) {
  // Fixed-base portal, h = L = 4000 mm, equal EI, axially near-rigid
  // members: sway = 5 H h^3 / (84 EI) by slope-deflection.
  const double h = 4000.0, H = 10.0;
  frame({{0, 0, 1, 1, 1}, {0, h, 0, 0, 0}, {h, h, 0, 0, 0}, {h, 0, 1, 1, 1}},
        {{1, 2, 1}, {2, 3, 1}, {4, 3, 1}}, {{1, 1e9, IC}});
  STG().NODELOAD(dof(2, 1)) = H;
  IterRun r = iterate();
  ASSERT_EQ(r.status, -1) << r.out;
  const double EI = EC * IC * 0.001;
  const double sway = 5 * H * h * h * h / (84 * EI);
  EXPECT_NEAR(disp(2, 1), sway, 1e-5 * sway);
  EXPECT_NEAR(disp(3, 1), sway, 1e-5 * sway);
  // Antisymmetry: equal joint rotations, equal base shears and moments.
  EXPECT_NEAR(disp(2, 3), disp(3, 3), 1e-5 * std::fabs(disp(2, 3)));
  EXPECT_NEAR(reac(1, 1), -H / 2, 1e-4);
  EXPECT_NEAR(reac(4, 1), -H / 2, 1e-4);
  // Equilibrium: forces and the moment about node 1.
  EXPECT_NEAR(reac(1, 1) + reac(4, 1), -H, 1e-9);
  EXPECT_NEAR(reac(1, 2) + reac(4, 2), 0.0, 1e-9);
  EXPECT_NEAR(reac(1, 3) + reac(4, 3) + reac(4, 2) * h - H * h, 0.0, 1e-6 * H * h);
}

TEST(ElasticFrame, PropWithPrescribedSupportDisplacement) {
  // Beam fixed at node 1, propped at node 3 whose support moves by delta:
  // prop reaction 3 EI delta / L^3, the prescribed value exact.
  const double L = 5000.0, delta = -12.5;
  frame({{0, 0, 1, 1, 1}, {L / 2, 0, 0, 0, 0}, {L, 0, 0, 1, 0}}, {{1, 2, 1}, {2, 3, 1}});
  STG().PRESDISP(dof(3, 2)) = delta;
  IterRun r = iterate();
  ASSERT_EQ(r.status, -1) << r.out;
  const double EI = EC * IC * 0.001;
  const double R = 3 * EI * delta / (L * L * L);
  EXPECT_EQ(disp(3, 2), delta);
  EXPECT_NEAR(reac(3, 2), R, 1e-6 * std::fabs(R));
  EXPECT_NEAR(reac(1, 2), -R, 1e-6 * std::fabs(R));
  EXPECT_NEAR(reac(1, 3), -R * L, 1e-6 * std::fabs(R * L));
  // Deflection at mid-span of the propped beam: delta x^2 (3L - x) / (2 L^3).
  EXPECT_NEAR(disp(2, 2), delta * (L / 2) * (L / 2) * (2.5 * L) / (2 * L * L * L), 1e-6 * std::fabs(delta));
}

TEST(ElasticFrame, MechanismIsReportedNotSolved) {
  const std::string lines =
      " *ERROR* MKL PARDISO FAILED, EFLAG = -4\n"
      " *ERROR* STIFFNESS MATRIX IS NOT POSITIVE DEFINITE.\n"
      "         EXECUTION IS TERMINATED.*\n";
  struct Case {
    const char* what;
    std::vector<Node> nodes;
    std::vector<Memb> membs;
    std::vector<Type> types;
  };
  const std::vector<Case> cases = {
      {"no supports", {{0, 0, 0, 0, 0}, {3000, 0, 0, 0, 0}}, {{1, 2, 1}}, {{1, AREA, IC}}},
      {"link element without axial stiffness: its free end has no X stiffness",
       {{0, 0, 1, 1, 1}, {3000, 0, 0, 0, 0}}, {{1, 2, 1}}, {{9, AREA, IC}}},
      {"unconnected node", {{0, 0, 1, 1, 1}, {3000, 0, 0, 0, 0}, {9000, 0, 0, 0, 0}},
       {{1, 2, 1}}, {{1, AREA, IC}}},
  };
  for (const Case& c : cases) {
    frame(c.nodes, c.membs, c.types);
    STG().NODELOAD(dof(2, 2)) = -10.0;
    IterRun r = iterate();
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.out.find(lines), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(iterations(r.out), 0) << c.what;  // no iteration reported
  }
}

TEST(ConvergenceCriteria, EachCriterionEndsWhereItShould) {
  struct Case {
    const char* what;
    int iconv;
    double limit;
    int maxiter;
    bool loaded;
    int expect;
  };
  const std::vector<Case> cases = {
      {"1: stiffness ratios settle, ends at 4", 1, 1.0001, 20, true, 4},
      {"2: displacement changes vanish, ends at 4", 2, 1.0001, 20, true, 4},
      {"2: a limit below 1 is never met", 2, 0.5, 3, true, 3},
      {"3: largest displacement settles", 3, 1.0001, 20, true, 4},
      {"3: a frame that does not move has factor 2", 3, 2.5, 20, false, 4},
      {"3: ... and never meets a limit below 2", 3, 1.5, 7, false, 7},
      {"an iteration limit of 0 still ends", 1, 1.0001, 0, true, 1},
  };
  for (const Case& c : cases) {
    frame({{0, 0, 1, 1, 1}, {0, 1000, 0, 0, 0}, {0, 2000, 0, 0, 0}}, {{1, 2, 1}, {2, 3, 1}});
    MDL().ICONV = c.iconv;
    MDL().CONVLIM = c.limit;
    MDL().MAXITER = c.maxiter;
    if (c.loaded) STG().NODELOAD(dof(3, 1)) = 5.0;
    IterRun r = iterate();
    ASSERT_EQ(r.status, -1) << c.what;
    EXPECT_EQ(iterations(r.out), c.expect) << c.what << "\n" << r.out;
    if (!c.loaded && c.iconv == 3 && c.expect == 7) EXPECT_DOUBLE_EQ(SOL().CONVF, 2.0);
  }
}

TEST(ConvergenceCriteria, FactorsOfHandMadeStates) {
  frame({{0, 0, 1, 1, 1}, {0, 1000, 0, 0, 0}}, {{1, 2, 1}});
  State& S = STATE();
  // 2: 1 + rms of the X and Y changes over all nodes.
  MDL().ICONV = 2;
  S.DISP(dof(2, 1)) = 3.0;
  S.DISP(dof(2, 2)) = 4.0;
  EXPECT_DOUBLE_EQ(CONVFACTOR(), 1.0 + std::sqrt(25.0 / 4.0));
  // 3: the largest displacement against its previous value.
  MDL().ICONV = 3;
  SOL().DISPOLD(dof(2, 2)) = 2.0;
  EXPECT_DOUBLE_EQ(CONVFACTOR(), 2.0);
  // 1 with an effective-stiffness type: rms of the second-moment ratios, a
  // ratio below 1 taken as its reciprocal.
  MDL().ICONV = 1;
  MDL().MEMIEFF(1) = 1.0e9;
  S.MEMIPREV(1) = 2.0e9;
  EXPECT_DOUBLE_EQ(CONVFACTOR(), 2.0);
}

TEST(MemberStiffness, ElementMatrixHasRigidBodyModes) {
  double k[6][6];
  const double c = 0.6, s = 0.8, L = 2500.0;
  ELEMK(1234.0, 5.0e10, L, c, s, k);
  // Rigid translations in X and Y and a rigid rotation about end 1.
  const double modes[3][6] = {{1, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 1, 0}, {0, 0, 1, -L * s, L * c, 1}};
  for (auto& u : modes)
    for (int i = 0; i < 6; ++i) {
      double f = 0;
      for (int j = 0; j < 6; ++j) f += k[i][j] * u[j];
      EXPECT_NEAR(f, 0.0, 1e-6 * k[2][2]) << i;
    }
  // Axial stretch along the axis gives +-a at the ends.
  const double u[6] = {0, 0, 0, c, s, 0};
  EXPECT_NEAR(k[3][0] * u[3] + k[3][1] * u[4], -1234.0 * c, 1e-9);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(k[i][j], k[j][i]);
}

TEST(MemberStiffness, TripletsAndRestrainedColumns) {
  // Member 1 between two fixed nodes: KR only. Member 2 a horizontal link
  // element: no axial term, so no triplet for its X-X entry.
  frame({{0, 0, 1, 1, 1}, {1000, 0, 1, 1, 1}, {2000, 0, 0, 0, 0}}, {{1, 2, 1}, {2, 3, 2}},
        {{1, AREA, IC}, {9, AREA, IC}});
  Solution& W = SOL();
  ASSEMBLE(0);
  const Geometry& G = GEO();
  ASSERT_EQ(G.NDOF, 3);
  // Free equations 1..3 are node 3: its Y and rotation terms, 3 of the 6
  // upper entries of its block; X-X, X-Y and X-R are exactly 0.
  EXPECT_EQ(W.NTRIP, 3);
  for (int k = 1; k <= W.NTRIP; ++k) {
    EXPECT_LE(W.TRIPR[k], W.TRIPC[k]);
    EXPECT_NE(W.TRIPR[k], 1);
  }
  // KR column of node 1's X holds member 1's axial stiffness on both ends.
  const double a = EC * AREA * 0.001 / 1000.0;
  const int c1 = G.EQNUM(dof(1, 1)) - G.NDOF, r2 = G.EQNUM(dof(2, 1));
  EXPECT_DOUBLE_EQ(W.kr(G.EQNUM(dof(1, 1)), c1), a);
  EXPECT_DOUBLE_EQ(W.kr(r2, c1), -a);
  EXPECT_DOUBLE_EQ(W.kr(G.EQNUM(dof(1, 1)), G.EQNUM(dof(2, 1)) - G.NDOF), -a);
}

TEST(MemberUpdate, EffectiveSecondMomentRules) {
  frame({{0, 0, 1, 1, 1}, {0, 1000, 0, 0, 0}}, {{1, 2, 1}});
  SectionProps& P = MDL().MTPROP(1);
  P.Ic = 3.0e9;
  P.Icr_top = 1.0e9;
  P.Icr_bot = 0.5e9;
  P.Mcr_bot = 20.0;
  P.Mcr_top = -30.0;
  MDL().MEMINER0(1) = 3.3e9;
  struct Case {
    int type;
    double M1, M2, expect;
  };
  const double f3 = 0.125;  // (20 / 40)^3
  const std::vector<Case> cases = {
      {2, -40, 30, (1 - f3) * 1.0e9 + f3 * 3.0e9},  // governing -M1 = 40, positive
      {2, 10, -60, (1 - 0.125) * 0.5e9 + 0.125 * 3.0e9},  // M2 = -60, negative: (30/60)^3
      {2, 0, 0, 3.0e9},                                   // uncracked
      {3, -40, 30, 1.0e9},
      {3, -10, 5, 3.0e9},
      {4, -40, 30, 3.0e9},
      {5, -40, 30, 1.0e9},
      {5, 40, 30, 0.5e9},  // -M1 = -40 governs: negative bending
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(EFFINERTIA(1, c.type, c.M1, c.M2), c.expect) << c.type << " " << c.M1;
  MDL().MEMINER0(1) = 2.0e9;
  EXPECT_DOUBLE_EQ(EFFINERTIA(1, 4, 0, 0), 2.0e9);  // limited to the gross value
}

TEST(MemberUpdate, TrussMembersSwitchOffAndOn) {
  // A tension-only bar (type 4) that shortens, outside the first stage, is
  // switched off; a plain truss bar (type 2) always carries e E A.
  frame({{0, 0, 1, 1, 1}, {1000, 0, 0, 1, 1}, {2000, 0, 1, 1, 1}}, {{1, 2, 1}, {2, 3, 2}},
        {{4, 1000, 0}, {2, 1000, 0}});
  MDL().IANTYPE = 1;
  STG().NSTG = 2;
  STATE().MEMLEN0(1) = 999.0;  // shortened by 1 mm
  STATE().MEMLEN0(2) = 1001.0;
  MEMUPDATE();
  EXPECT_EQ(SOL().MEMINACT(1), 1);
  EXPECT_EQ(MDL().MEMAEFF(1), INACTIVE_AREA);
  EXPECT_EQ(STATE().MEMFPAIR(1, 1), 0.0);
  EXPECT_DOUBLE_EQ(STATE().MEMFPAIR(1, 2), 0.001 * EC * 1000 * 0.001);
  // Lengthened again: reactivating, no force this time, area restored.
  STATE().MEMLEN0(1) = 1001.0;
  MEMUPDATE();
  EXPECT_EQ(SOL().MEMINACT(1), 0);
  EXPECT_EQ(STATE().MEMFPAIR(1, 1), 0.0);
  EXPECT_EQ(MDL().MEMAEFF(1), 1000.0);
  MEMUPDATE();
  EXPECT_DOUBLE_EQ(STATE().MEMFPAIR(1, 1), 0.001 * EC * 1000 * 0.001);
  // In the first stage nothing is switched off.
  STG().NSTG = 1;
  STATE().MEMLEN0(1) = 999.0;
  MEMUPDATE();
  EXPECT_EQ(SOL().MEMINACT(1), 0);
}
