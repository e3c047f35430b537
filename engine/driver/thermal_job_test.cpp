// Whole jobs under temperature loads and prestrains: a simply supported beam
// whose bottom face is hotter than its top bows freely, without reactions;
// fixed at both ends it stays straight and the supports take the restraint.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "tables/geometry.h"
#include "tables/solution.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using kxtest::JobFolder;
using namespace kx;

namespace {

void replace(std::string& s, const std::string& from, const std::string& to) {
  const size_t p = s.find(from);
  ASSERT_NE(p, std::string::npos) << from;
  s.replace(p, from.size(), to);
}


// The Y displacement of node n in the JOINT DISPLACEMENTS table of a text
// results file.
double y_displacement(const std::string& text, int n) {
  const size_t p = text.find("JOINT DISPLACEMENTS");
  if (p == std::string::npos) return 1e30;
  std::istringstream in(text.substr(p));
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    int node = 0;
    double x = 0, y = 0;
    if (w >> node >> x >> y && node == n) return y;
  }
  return 1e30;
}

// The example cantilever's section and material turned into a beam of four
// 2000 mm members along X (nodes 1 to 5), pinned at node 1 and on a roller
// at node 5 (or fixed at both ends); the concrete and steel expansion coefficients are left to the
// engine's defaults. One load stage at factor 1 with the load case's
// temperature-load and concrete-prestrain lines (each "" for none) and their
// counts of members.
void write_beam(const JobFolder& d, int analysisType, const std::string& temps, int ntemp,
                const std::string& prestrains, int nprestr, bool fixedEnds = false) {
  d.copy_example("cantilever");
  if (analysisType != 1) set_value(d, "KX5.AUX", "Analysis Type", std::to_string(analysisType));
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "1");
  std::string job = d.read("KOLVEX.JOB");
  replace(job, "    1CANTL                      0.0      10.0       1.0",
          "    1CANTL                      1.0       1.0       0.0");
  d.write("KOLVEX.JOB", job);

  std::string s = d.read("CANT.S5R");
  replace(s, "No. of Members                                        3",
          "No. of Members                                        4");
  replace(s, "No. of Nodes                                          4",
          "No. of Nodes                                          5");
  replace(s, "No. of Support Nodes                                  1",
          "No. of Support Nodes                                  2");
  replace(s, "    1      0      0     4   1      0   1000 /", "    1      0      0     5   1   2000      0 /");
  replace(s, "    1    1    2     1    3    1    1 /", "    1    1    2     1    4    1    1 /");
  if (fixedEnds) {
    replace(s, "No. of Support Restraints                             3",
            "No. of Support Restraints                             6");
    replace(s, "    1   1   1   1 /", "    1   1   1   1 /\n    5   1   1   1 /");
  } else {
    replace(s, "    1   1   1   1 /", "    1   1   1   0 /\n    5   0   1   0 /");
  }
  d.write("CANT.S5R", s);

  std::string l = d.read("CANTL.L5R");
  replace(l, "No. of Loaded Nodes                                 1", "No. of Loaded Nodes                                 0");
  replace(l, "    4    5.0    0.0    0.0 /\n", "");
  replace(l, "No. of Members with Temperature Loads               0",
          "No. of Members with Temperature Loads               " + std::to_string(ntemp));
  replace(l, "No. of Members with Concrete Prestrain              0",
          "No. of Members with Concrete Prestrain              " + std::to_string(nprestr));
  const std::string th = "  (#)   (C)    (C)    (C)    (C)   (hr)  (#)  (#)  (#)  (#)\n\n";
  replace(l, th + "0 /", th + temps + "0 /");
  const std::string ph = "  (#)     (me)  (#)  (#)   (me)  (#)  (#)   (me)\n\n";
  replace(l, ph + "0 /", ph + prestrains + "0 /");
  d.write("CANTL.L5R", l);
}

// Steady temperature load on all four members: top t1, bottom t2.
std::string gradient(double t1, double t2) {
  std::ostringstream t;
  t << "    1  " << t1 << "  " << t2 << "  " << t1 << "  " << t2 << "  0.0  4  1 /\n";
  return t.str();
}

// A linear temperature difference dT through the depth h gives the free
// curvature alpha dT / h; the simply supported span L then bows by
// alpha dT L^2 / (8 h) at mid-span, with no reactions. Both the layered
// analysis (the free strains enter every section analysis) and the
// effective-stiffness analysis (the free curvature of the stage-start
// section analysis becomes a correction load) must find it.
TEST(ThermalJob, SimplySupportedBeamBowsUnderLinearGradient) {
  struct Case {
    int analysisType;
    double tTop, tBot;
  } cases[] = {{1, 0.0, 30.0}, {4, 0.0, 30.0}, {1, 30.0, 0.0}, {4, 30.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("analysis type " + std::to_string(c.analysisType) + ", top " + std::to_string(c.tTop));
    JobFolder d;
    write_beam(d, c.analysisType, gradient(c.tTop, c.tBot), 4, "", 0);
    auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    const Model& M = MDL();
    const State& S = STATE();
    const double alpha = M.MTCONC(1).Cc, h = M.MTPROP(1).H, L = 8000.0;
    ASSERT_EQ(h, 500.0);
    // Bottom hotter: the bottom fibre lengthens and the beam sags.
    const double expect = -alpha * (c.tBot - c.tTop) * L * L / (8 * h);
    const std::string res = d.read("CANT_01.A5E");
    const double mid = y_displacement(res, 3);
    EXPECT_NEAR(mid, expect, 0.05 * std::fabs(expect)) << r.out;
    // Symmetry about mid-span and a parabola: the quarter points move 3/4
    // of the mid-span deflection.
    EXPECT_NEAR(y_displacement(res, 2), 0.75 * mid, 0.002 + 0.01 * std::fabs(mid));
    EXPECT_NEAR(y_displacement(res, 4), y_displacement(res, 2), 0.002);
    // Statically determinate: free bowing leaves no support reactions.
    for (int dof = 1; dof <= 3 * M.NNODE; ++dof) EXPECT_NEAR(S.SUPREAC(dof), 0.0, 0.05) << dof;
    // The layers carry the steady linear temperature profile.
    EXPECT_NEAR(LAY(3, 1).temp, c.tTop + (c.tBot - c.tTop) * 12.5 / 500, 1e-9);
    EXPECT_NEAR(BAR(3, 2).temp, c.tTop + (c.tBot - c.tTop) * 450 / 500, 1e-9);
  }
}

// The stage-start section analysis of the effective-stiffness analysis
// finds each member's free strain under its own concrete prestrain: a
// member whose neighbour of the same type is prestrained differently keeps
// its own (here none), so only the prestrained half of the beam shortens.
// Free shrinkage of the reinforced section: eps = eps_p Ec Ac / (Ec Ac + Es As).
TEST(ThermalJob, FreeStrainOfEachMemberFollowsItsOwnPrestrain) {
  JobFolder d;
  write_beam(d, 4, "", 0, "    1   -0.5    2    1 /\n", 2);
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  const Model& M = MDL();
  const Solution& W = SOL();
  const double EcAc = M.MTCONC(1).Ec * 300 * 500, EsAs = 200000.0 * 2 * 942.5;
  const double eps = -0.5e-3 * EcAc / (EcAc + EsAs);
  EXPECT_NEAR(W.MEMEPSF(1), eps, 0.01 * std::fabs(eps));
  EXPECT_EQ(W.MEMEPSF(2), W.MEMEPSF(1));
  EXPECT_EQ(W.MEMEPSF(3), 0.0);
  EXPECT_EQ(W.MEMEPSF(4), 0.0);
  for (int m = 1; m <= 4; ++m) EXPECT_NEAR(W.MEMKAPF(m), 0.0, 1e-9) << m;  // symmetric bars
  const State& S = STATE();
  EXPECT_NEAR(S.DISP(dof(3, 1)), 4000 * W.MEMEPSF(1), 1e-6 * std::fabs(4000 * eps));
  EXPECT_NEAR(S.DISP(dof(5, 1)), S.DISP(dof(3, 1)), 1e-9);
}

// Fixed at both ends the beam cannot bow or lengthen: it stays straight and
// the supports take the restraint forces, the moment E I alpha dT / h and the
// axial force E A alpha dT_mean, equal and opposite at the two ends.
TEST(ThermalJob, FixedEndedBeamTakesTheRestraintForces) {
  for (int type : {1, 4}) {
    SCOPED_TRACE("analysis type " + std::to_string(type));
    JobFolder d;
    write_beam(d, type, gradient(0.0, 10.0), 4, "", 0, true);
    auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    const Model& M = MDL();
    const State& S = STATE();
    const double alpha = M.MTCONC(1).Cc, h = 500, E = M.MEMEC(1);
    // The analysis' own section stiffness: the transformed section in the
    // layered analysis, the concrete section in the elastic one.
    const double Mr = E * M.MEMIEFF(1) * alpha * 10 / h * 0.001;  // kN-mm
    const double Nr = E * M.MEMAEFF(1) * alpha * 5 * 0.001;       // kN
    for (int n = 2; n <= 4; ++n) EXPECT_NEAR(S.DISP(dof(n, 2)), 0.0, 0.002) << n;
    EXPECT_NEAR(S.SUPREAC(dof(1, 3)), -S.SUPREAC(dof(5, 3)), 1e-4 * Mr);
    EXPECT_NEAR(S.SUPREAC(dof(1, 1)), -S.SUPREAC(dof(5, 1)), 1e-4 * Nr);
    // The left support turns the end against the sagging bow (counter-
    // clockwise) and pushes it back against the lengthening (+X).
    EXPECT_NEAR(S.SUPREAC(dof(1, 3)), Mr, 0.05 * Mr);
    EXPECT_NEAR(S.SUPREAC(dof(1, 1)), Nr, 0.05 * Nr);
  }
}

}  // namespace
