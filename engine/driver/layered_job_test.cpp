// Whole runs of reinforced-concrete cantilevers with the layered section
// analysis (analysis type 1), checked against hand calculations: the
// uncracked elastic deflection, the cracking load and the yield plateau.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tables/solution.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

namespace {

using kxtest::table_value;

using kxtest::JobFolder;
using namespace kx;




std::string stage_file(const std::string& lsid, int s) {
  char b[32];
  std::snprintf(b, sizeof b, "%s_%02d.A5E", lsid.c_str(), s);
  return b;
}

// The section of the examples: 300 x 500 mm, twenty 25 mm layers, 942.5 mm2
// of steel 50 mm from each face.
struct Section {
  double b = 300, h = 500, t = 25, As = 942.5, cover = 50, Es = 200000, fy = 440;
};

// The layered section's elastic bending stiffness (N mm2): each concrete
// layer is a fibre at its centre, and a plane-stress layer whose Poisson
// strain is an offset of the other direction has the modulus Ec (1 - nu^2)
// under longitudinal stress alone; the bars carry Es As y^2.
double layered_EI(const Section& s, double Ec, double nu) {
  double Ic = 0;
  for (double y = s.t / 2 - s.h / 2; y < s.h / 2; y += s.t) Ic += s.b * s.t * y * y;
  const double y = s.h / 2 - s.cover;
  return Ec * (1 - nu * nu) * Ic + s.Es * 2 * s.As * y * y;
}

TEST(LayeredRun, UncrackedCantileverFollowsTheElasticDeflection) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "3");  // 0, 5 and 10 kN
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("CHECK LAYER"));
  const Model& M = MDL();
  const double Ec = M.MEMEC(1), nu = M.MTCONC(1).MU;
  EXPECT_NEAR(nu, 0.15, 1e-12);
  const double EI = layered_EI(Section{}, Ec, nu), L = 3000;
  for (int s = 2; s <= 3; ++s) {
    const double P = 5.0 * (s - 1) * 1000;  // N
    const double tip = P * L * L * L / (3 * EI);
    // The last stage from the state itself, the earlier one from its file.
    const double got = s == 3 ? STATE().DISP(10)
                              : table_value(d.read(stage_file("CANT", s)), "JOINT DISPLACEMENTS", "4");
    EXPECT_NEAR(got, tip, 0.005 * tip) << "stage " << s;
  }
  for (const auto& it : kxtest::stage_iterations(r.out)) EXPECT_LT(it.last, M.MAXITER);
  // Below cracking (the base moment is 30 kNm at 10 kN; Mcr is about
  // 28 kNm at the base but the first member's section sees 25 kNm).
  EXPECT_EQ(STATE().CRACKFLAG(1), 0);
}

// Cracked transformed section with steel on both faces (elastic concrete,
// steel at first yield): neutral-axis depth and yield moment (kN mm).
double yield_moment(const Section& s, double Ec) {
  const double n = s.Es / Ec, d = s.h - s.cover, dp = s.cover;
  const double rho = s.As / (s.b * d);
  const double a = 2 * rho * n;
  const double k = std::sqrt(a * a + 2 * n * rho * (1 + dp / d)) - a;
  const double c = k * d;
  const double ey = s.fy / s.Es;
  const double ec = ey * c / (d - c), esc = ey * (c - dp) / (d - c);
  const double C = 0.5 * ec * Ec * s.b * c, Cs = esc * (s.Es - Ec) * s.As;
  return (C * (d - c / 3) + Cs * (d - dp)) * 0.001;
}

TEST(LayeredRun, CantileverCracksAndYieldsNearHandValues) {
  const Section sec;
  const double L = 3000, Lm = 300;
  // The section of the first member sits at its mid-length: it carries
  // the moment P (L - Lm/2).
  const double arm = L - Lm / 2;

  // Load control: the tip deflection under a lateral top load P, one run
  // per load (0 then P, so the deflection is read exactly from the state);
  // the tangent stiffness between neighbouring loads leaves its elastic
  // value near the cracking load.
  double Pcr_hand = 0, Pcr_run = 0, k_el = 0, prevP = 0, prevTip = 0;
  for (double P = 6000; P <= 14000 && Pcr_run == 0; P += 500) {
    JobFolder d;
    d.copy_example("pushover");
    // The cantilever's point-load case, moved to the top node.
    std::ifstream in(std::string(KX_EXAMPLES_DIR) + "/cantilever/CANTL.L5R", std::ios::binary);
    std::stringstream load;
    load << in.rdbuf();
    d.write("CANTL.L5R", load.str());
    replace_text(d, "CANTL.L5R", "    4    5.0    0.0    0.0 /", "   11    1.0    0.0    0.0 /");
    replace_text(d, "KOLVEX.JOB", "    1PUSHD", "    1CANTL");
    set_case(d, "CANTL", 0.0, P / 1000, P / 1000);
    set_value(d, "KOLVEX.JOB", "No. of Load Stages", "2");
    // Largest displacement steady to 1e-7 of itself.
    set_value(d, "KOLVEX.JOB", "Convergence Criteria", "3");
    set_value(d, "KOLVEX.JOB", "Convergence Limit", "1.0000001");
    auto r = kxtest::run(d);
    ASSERT_EQ(0, r.status) << r.out;
    const Model& M = MDL();
    for (const auto& it : kxtest::stage_iterations(r.out)) ASSERT_LT(it.last, M.MAXITER) << P;
    const double tip = STATE().DISP(3 * 10 + 1);  // X of node 11
    if (prevP > 0) {
      const double k = (P - prevP) / (tip - prevTip);
      if (k_el == 0) k_el = k;
      if (k < 0.98 * k_el) Pcr_run = P;
    }
    prevP = P;
    prevTip = tip;
    // Hand: the first layer cracks when the strain at its centre, h/2 - t/2
    // from the axis, reaches ft / Ec, with the elastic stiffness of the
    // layered section.
    const double Ec = M.MEMEC(1), ft = M.MTCONC(1).ft;
    const double EI = layered_EI(sec, Ec, M.MTCONC(1).MU);
    Pcr_hand = ft / Ec * EI / (sec.h / 2 - sec.t / 2) / arm;  // N
  }
  ASSERT_GT(Pcr_run, 0) << "no stiffness drop up to 14 kN";
  EXPECT_NEAR(Pcr_run, Pcr_hand, 0.10 * Pcr_hand);

  // Displacement control in 2.5 mm steps to 40 mm: the top force rises to
  // the yield load and then stays on a plateau until the bars harden.
  JobFolder d;
  d.copy_example("pushover");
  // The hand values are those of flexure alone: no limit of the tension by
  // the shear the crack interface carries.
  set_value(d, "KOLVEX.JOB", "Crack Shear Check", "0");
  set_case(d, "PUSHD", 0.0, 16.0 * 2.5, 2.5);
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "17");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  for (const auto& it : kxtest::stage_iterations(r.out)) EXPECT_LT(it.last, MDL().MAXITER);
  const double Py = yield_moment(sec, MDL().MEMEC(1)) / arm;  // kN
  std::vector<double> F(18, 0.0);
  for (int s = 2; s <= 17; ++s) F[s] = table_value(d.read(stage_file("PUSH", s)), " SUPPORT REACTIONS ", "11");
  // Rising branch: the force grows by more than 10% of Py per step up to
  // 15 mm (stage 7) ...
  for (int s = 3; s <= 7; ++s) EXPECT_GT(F[s] - F[s - 1], 0.1 * Py) << s;
  // ... and the plateau from 25 to 35 mm (stages 11 to 15) lies within 10%
  // of the hand yield load and rises by less than 2% of it per step.
  for (int s = 11; s <= 15; ++s) {
    EXPECT_NEAR(F[s], Py, 0.10 * Py) << s;
    if (s > 11) EXPECT_LT(std::fabs(F[s] - F[s - 1]), 0.02 * Py) << s;
  }
  EXPECT_GT(BAR(1, 1).strain, sec.fy / sec.Es);  // the tension bars of member 1 have yielded
}

// The bundled pushover runs to failure: the top force climbs past the
// yield load, hardens, and collapses once the tension bars of the base
// member fracture.
TEST(LayeredRun, PushoverExampleRunsToBarFracture) {
  JobFolder d;
  d.copy_example("pushover");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  const Model& M = MDL();
  const int n = M.NSTAGE;
  std::vector<double> F(static_cast<size_t>(n + 1), 0.0);
  double peak = 0;
  int at = 0;
  for (int s = 1; s <= n; ++s) {
    F[s] = table_value(d.read(stage_file("PUSH", s)), " SUPPORT REACTIONS ", "11");
    if (F[s] > peak) peak = F[s], at = s;
  }
  const double Py = yield_moment(Section{}, M.MEMEC(1)) / 2850.0;
  EXPECT_GT(peak, 1.1 * Py);    // strain hardening past the yield plateau
  EXPECT_GT(at, n / 4);         // at a large drift
  EXPECT_LT(F[n], 0.1 * peak);  // the base hinge has lost its steel
  // The stages up to a drift of 90 mm (through the yield plateau) have
  // converged; further on, where the hinge's stirrups yield, some stages
  // may end at the iteration limit.
  const auto it = kxtest::stage_iterations(r.out);
  ASSERT_EQ(static_cast<int>(it.size()), n);
  for (int s = 1; s <= 19; ++s) EXPECT_LT(it[static_cast<size_t>(s - 1)].last, M.MAXITER) << s;
}

}  // namespace

// Stage-start section analysis (effective-stiffness analysis type 4): the
// bottom bars of the cantilever carry a prestrain of 0.5 milli-strain, so the
// unloaded section finds its free strain and curvature, and the column bends
// by kappa L^2 / 2 without any load.
TEST(StageStart, PrestrainedBarsGiveTheFreeCurvatureOfTheSection) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KX5.AUX", "Analysis Type", "4");
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "1");  // load factor 0
  replace_text(d, "CANT.S5R", "    1    2  450.0  942.5  20.0  440.0  600.0 200000.0 10.0 100.0 0.0 0.0",
               "    1    2  450.0  942.5  20.0  440.0  600.0 200000.0 10.0 100.0 0.5 0.0");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  const Model& M = MDL();
  // Hand: N = 0 and M = 0 about mid-depth with the bars' free strains
  // (0 and -0.0005 at y = -200 and +200 mm); concrete fibres with the
  // modulus Ec (1 - nu^2), bars with Es.
  const Section s;
  const double Ec = M.MEMEC(1) * (1 - M.MTCONC(1).MU * M.MTCONC(1).MU);
  double Ac = 0, Ic = 0;
  for (double y = s.t / 2 - s.h / 2; y < s.h / 2; y += s.t) Ac += s.b * s.t, Ic += s.b * s.t * y * y;
  const double y = s.h / 2 - s.cover, f = -0.0005;
  const double a11 = Ec * Ac + s.Es * 2 * s.As, a22 = Ec * Ic + s.Es * 2 * s.As * y * y;
  const double e0 = s.Es * s.As * f / a11, kap = s.Es * s.As * y * f / a22;  // the bars are symmetric
  EXPECT_NEAR(SOL().MEMEPSF(1), e0, 1e-3 * std::fabs(e0));
  EXPECT_NEAR(SOL().MEMKAPF(1), kap, 1e-3 * std::fabs(kap));
  EXPECT_EQ(SOL().MEMKAPF(2), SOL().MEMKAPF(1));  // taken over from the member before
  const double L = 3000;
  EXPECT_NEAR(std::fabs(STATE().DISP(10)), std::fabs(kap) * L * L / 2, 0.01 * std::fabs(kap) * L * L / 2);
}
