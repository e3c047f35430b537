// Section analysis against hand-checkable values: the transformed elastic
// section, pure curvature of a symmetric section, the yield moment of a
// singly reinforced beam, and the break points of the concrete and bar laws.
#include <gtest/gtest.h>

#include "testkit/engine.h"

#include <cmath>
#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/concrete_comp.h"
#include "section/concrete_tens.h"
#include "section/moca.h"
#include "section/rebar.h"
#include "section/section_testkit.h"

namespace {

using kxtest::BarSpec;
using kxtest::SectionSpec;

struct Eval {
  double N, V, M, emid, curv, gam;
  int fail;
};

Eval moca(int mode, double top, double bot, double N = 0, double M = 0) {
  Eval r{N, 0, M, 0, 0, 0, 0};
  kx::LinkTables links;
  kx::MOCA(mode, 1, r.N, r.V, r.M, top, bot, r.emid, r.curv, r.gam, 0, 0, r.fail, 0, 1, 0, 101, links);
  return r;
}

using kxtest::Console;

SectionSpec doubly() {
  SectionSpec s;
  s.bars = {BarSpec{50, 942}, BarSpec{450, 942}};
  return s;
}

// Uncracked elastic section: forces equal those of the transformed section
// of the layers, each layer a fibre at its centre (its own Wc Dc^3 / 12 is
// not carried: Ic = b H^3 / 12 (1 - 1/n^2) for n equal layers).
TEST(Moca, ElasticSectionGivesTransformedSectionForces) {
  Console con;
  SectionSpec s = doubly();
  s.bars[1].As = 1500;  // unsymmetric steel
  kxtest::make_section(s);
  const double top = -1.0e-4, bot = 6.0e-5;
  Eval r = moca(1, top, bot);
  const double emid = 0.5 * (top + bot), k = (bot - top) / s.H;
  double N = s.Ec * s.b * s.H * emid * 1e-3;
  double M = s.Ec * s.b * s.H * s.H * s.H / 12 * (1 - 1.0 / (s.nl * s.nl)) * k * 1e-3;
  for (const BarSpec& b : s.bars) {
    const double e = top + (bot - top) * b.Ys / s.H;
    N += b.Es * e * b.As * 1e-3;
    M += b.Es * e * b.As * (b.Ys - s.H / 2) * 1e-3;
  }
  EXPECT_NEAR(r.N, N, 1e-6 * std::fabs(N));
  EXPECT_NEAR(r.M, M, 1e-6 * std::fabs(M));
  EXPECT_EQ(r.fail, 0);
  EXPECT_DOUBLE_EQ(r.emid, emid);
  EXPECT_DOUBLE_EQ(r.curv, k);
  EXPECT_EQ(kx::STATE().CRACKFLAG(1), 0);
  EXPECT_TRUE(con.out.str().empty());
}

TEST(Moca, SymmetricSectionUnderPureCurvatureHasNoAxialForce) {
  Console con;
  kxtest::make_section(doubly());
  const double k = 2e-7;
  Eval r = moca(1, -k * 250, k * 250);
  EXPECT_NEAR(r.N, 0.0, 1e-6);
  const double EI = 30000.0 * 300 * 500.0 * 500 * 500 / 12 * (1 - 1.0 / 2500) + 2 * 200000.0 * 942 * 200 * 200;
  EXPECT_NEAR(r.M, EI * k * 1e-3, 1e-6 * EI * k * 1e-3);
}

// Mode 2 finds the strains of given forces; zero targets return the start
// strains unchanged.
TEST(Moca, Mode2SolvesForTargetForces) {
  Console con;
  kxtest::make_section(doubly());
  Eval z = moca(2, 0, 0, 0, 0);
  EXPECT_EQ(z.fail, 0);
  EXPECT_EQ(z.emid, 0.0);
  EXPECT_EQ(z.curv, 0.0);

  kxtest::make_section(doubly());
  const double Nt = -500, Mt = 20000;  // kN, kN-mm: uncracked
  Eval r = moca(2, 0, 0, Nt, Mt);
  EXPECT_EQ(r.fail, 0);
  EXPECT_NEAR(r.N, Nt, 0.1);
  EXPECT_NEAR(r.M, Mt, 0.1);
  const double EA = 30000.0 * 300 * 500 + 2 * 200000.0 * 942;
  const double EI = 30000.0 * 300 * 500.0 * 500 * 500 / 12 + 2 * 200000.0 * 942 * 200 * 200;
  EXPECT_NEAR(r.emid, Nt * 1e3 / EA, 0.002 * std::fabs(Nt * 1e3 / EA));
  EXPECT_NEAR(r.curv, Mt * 1e3 / EI, 0.002 * Mt * 1e3 / EI);
}

// Singly reinforced beam: the moment at first yield of the bar against the
// cracked elastic (straight-line) theory: k = sqrt(2 rho n + (rho n)^2) - rho n,
// My = As fy (d - k d / 3).
TEST(Moca, SinglyReinforcedYieldMomentNearTextbookValue) {
  Console con;
  SectionSpec s;
  s.bars = {BarSpec{450, 942}};
  s.fc = 30;
  s.e0 = 0.002;
  s.Ec = 2 * s.fc / s.e0;
  kxtest::make_section(s);
  kx::MDL().MODELOPT(kx::OPT_COMP_BASE) = 1;  // Hognestad parabola
  const double ey = 400.0 / 200000;
  // For a curvature, the mid-depth strain with N = 0 (bisection on mode 1).
  auto at_curv = [&](double k) {
    double lo = -0.01, hi = 0.01;
    Eval r{};
    for (int it = 0; it < 80; ++it) {
      const double em = 0.5 * (lo + hi);
      r = moca(1, em - k * 250, em + k * 250);
      if (r.N > 0)
        hi = em;
      else
        lo = em;
    }
    return r;
  };
  double klo = 1e-7, khi = 2e-5, My = 0;
  for (int it = 0; it < 50; ++it) {
    const double k = 0.5 * (klo + khi);
    Eval r = at_curv(k);
    const double es = r.emid + k * 200;  // bar at 450 = mid-depth + 200
    if (es < ey)
      klo = k;
    else
      khi = k;
    My = r.M;
  }
  const double n = 200000 / s.Ec, rho = 942 / (300.0 * 450);
  const double kk = std::sqrt(2 * rho * n + rho * n * rho * n) - rho * n;
  const double Mtext = 942 * 400 * (450 - kk * 450 / 3) * 1e-3;
  EXPECT_NEAR(My, Mtext, 0.05 * Mtext);
  EXPECT_EQ(kx::STATE().CRACKFLAG(1), 1);
}

// ---- concrete compression --------------------------------------------------

TEST(ConcreteCompression, BaseCurvesPeakAtFcAtE0) {
  const double fc = 30, e0 = -0.002, Ec = 30000;
  for (int base = 1; base <= 9; ++base) {
    double b = 0;
    const double s = kx::CONCCOMP(base, 0, 0, e0, e0, e0, fc, Ec, b, 0, fc, 0);
    EXPECT_NEAR(s, -fc, 1e-9 * fc) << "base curve " << base;
  }
  double b = 0;
  EXPECT_DOUBLE_EQ(kx::CONCCOMP(0, 0, 0, e0, 3 * e0, e0, fc, Ec, b, 0, fc, 0), Ec * 3 * e0);
  EXPECT_DOUBLE_EQ(kx::CONCCOMP(0, 0, 0, e0, 0.0, e0, fc, Ec, b, 0, fc, 0), 0.0);
  // Hognestad at half the peak strain: -fc (2 x 0.5 - 0.25)
  EXPECT_NEAR(kx::CONCCOMP(1, 0, 0, e0, 0.5 * e0, e0, fc, Ec, b, 0, fc, 0), -0.75 * fc, 1e-12);
  // Strains below 1e-9 in magnitude are evaluated at -1e-9.
  EXPECT_DOUBLE_EQ(kx::CONCCOMP(9, 0, 0, e0, 1e-3, e0, fc, Ec, b, 0, fc, 0), -Ec * 1e-9);
  // Residual floor of the base curve: -0.2 fp far beyond the peak.
  EXPECT_DOUBLE_EQ(kx::CONCCOMP(5, 0, 0, e0, 10 * e0, e0, fc, Ec, b, 0, fc, 0), -0.2 * fc);
}

TEST(ConcreteCompression, PostPeakBranches) {
  const double fc = 30, e0 = -0.002, Ec = 30000, e = 2 * e0;
  double b = 0;
  const double base = kx::CONCCOMP(1, 0, 0, e0, e, e0, fc, Ec, b, 0, fc, 0);
  EXPECT_NEAR(base, -fc * 2 * std::exp(-1.0), 1e-12);
  for (int post : {0, 2, 3, 11}) {  // without confinement these follow the base curve
    b = 0;
    EXPECT_DOUBLE_EQ(kx::CONCCOMP(1, post, 0, e0, e, e0, fc, Ec, b, 0, fc, 0), base) << post;
  }
  struct Case {
    int post;
    double expect;
  } cases[] = {
      {4, -fc - std::min(0.5 * Ec, 11.2 * fc * fc / (2 * 0.2)) * (e - e0)},  // Hoshikuma, M = 0.2
      {9, -fc},                                                              // elastic-plastic
      {12, -fc * (1 - 0.25)},                                                // Facconi: ((e-ep)/2ep)^2 = 1/4
  };
  for (const Case& c : cases) {
    b = 0;
    const double s = kx::CONCCOMP(1, c.post, 0, e0, e, e0, fc, Ec, b, 0, fc, 0);
    EXPECT_NEAR(s, std::min(-0.2 * fc, std::max(-fc, c.expect)), 1e-9) << c.post;
  }
  for (int post = 0; post <= 12; ++post) {
    b = 5;
    const double s = kx::CONCCOMP(1, post, 0, e0, 3 * e0, e0, fc, Ec, b, 2.0, fc, 0);
    EXPECT_LE(s, -0.2 * fc + 1e-12) << post;
    EXPECT_GE(s, -fc - 1e-12) << post;
  }
}

TEST(ConcreteCompression, SofteningFactorsAndPeakValues) {
  const double e0 = -0.002, fc = 30;
  struct Case {
    int code;
    double e1, e2, expect;
  } cases[] = {
      {0, 0.002, -0.001, 1.0},
      {3, 0.002, -0.001, 1.0 / (0.85 + 0.54)},
      {4, 0.002, -0.001, 1.0 / (0.8 + 0.34)},
      {6, 0.01, -0.001, 0.85},    // Mehlhorn floor
      {7, 0.01, -0.001, 0.65},    // Maekawa floor
      {7, 0.001, -0.001, 1.0},    // 1.15 - 0.125 > 1
      {2, 0.1, -0.001, 0.2},      // floor of codes 0-5
  };
  for (const Case& c : cases)
    EXPECT_NEAR(kx::COMPSOFT(c.code, 0, c.e1, c.e2, e0, fc), c.expect, 1e-12) << c.code;
  EXPECT_DOUBLE_EQ(kx::PEAKSTR(1, 0.8, 1.0, 1.0, 1.0, fc), 24.0);
  EXPECT_DOUBLE_EQ(kx::PEAKSTR(0, 0.8, 1.0, 1.0, 1.0, fc), 30.0);
  EXPECT_DOUBLE_EQ(kx::PEAKSTN(1, 0.8, 1.0, 1.0, 1.0, e0), 0.8 * e0);
  EXPECT_DOUBLE_EQ(kx::PEAKSTN(4, 0.8, 1.0, 1.0, 1.0, e0), e0);
}

// ---- concrete tension ------------------------------------------------------

TEST(ConcreteTension, CrackingStiffeningSoftening) {
  const double fc = 30, ft = 3, e0 = -0.002, Ec = 30000, fcr = 3, ecr = fcr / Ec;
  EXPECT_DOUBLE_EQ(kx::CRACKSTR(0, fc, ft, e0, 0.001, -0.003, -0.003, 0, 0, 0), ft);
  // Mohr-Coulomb (stress) at the peak compressive strain: 0, floored at 0.2 ft
  EXPECT_DOUBLE_EQ(kx::CRACKSTR(1, fc, ft, e0, 0.0001, e0, e0, 0, 0, 0), 0.2 * ft);
  EXPECT_DOUBLE_EQ(kx::CRACKSTR(1, fc, ft, e0, 0.0001, 0.0, 0.0, 0, 0, 0), ft);

  struct Case {
    int code;
    double e, expect;
  } stiff[] = {
      {3, 0.001, fcr / (1 + std::sqrt(0.5))},
      {2, 0.019, 0.5 * fcr / (1 + std::sqrt(3.8))},
      {6, 0.001, 1e-5},
      {0, 0.001, 1e-5},
      {5, 4 * ecr, fcr * std::pow(0.5, 0.4)},
      {3, 0.5 * ecr, 0.5 * fcr},  // uncracked: Ec e
      {3, 0.03, 1e-5},
  };
  for (const Case& c : stiff) EXPECT_NEAR(kx::TENSTIFF(c.code, 1.0, c.e, Ec, ecr, fcr), c.expect, 1e-12) << c.code;

  EXPECT_DOUBLE_EQ(kx::TENSOFT(0, fc, fcr, ecr, 0.1, 10, 100, 0.001, 0.001), 1e-6);
  // below cracking every curve gives Ec e (secant to the cracking point)
  for (int code = 1; code <= 5; ++code)
    EXPECT_NEAR(kx::TENSOFT(code, fc, fcr, ecr, 0, 10, 100, 0.5 * ecr, 0.5 * ecr), 0.5 * fcr, 1e-12) << code;
  // linear softening half way to ets; unloading follows the secant
  const double Gf = std::pow(fc / 0.051, 0.46) * 0.004932670292061677 * std::pow(1 + 10 / 11.27, 0.22);
  const double gF = Gf / 50, ef = gF / fcr;  // U = 3 >= 0.33 sqrt(30)
  const double ets = std::min(20 * ecr, std::max(1.1 * ecr, ecr + 2 * ef));
  const double mid = 0.5 * (ecr + ets);
  EXPECT_NEAR(kx::TENSOFT(1, fc, fcr, ecr, 0, 10, 100, mid, mid), 0.5 * fcr, 1e-9);
  EXPECT_NEAR(kx::TENSOFT(1, fc, fcr, ecr, 0, 10, 100, 0.5 * mid, mid), 0.25 * fcr, 1e-9);
  // exponential in the crack width w' = w / 2
  EXPECT_NEAR(kx::TENSOFT(5, fc, fcr, ecr, 0.2, 10, 100, 0.001, 0.001), fcr * std::exp(-0.1 * fcr / Gf), 1e-9);
}

// ---- reinforcing bar -------------------------------------------------------

// REBAR over a history held in separate variables, as the cases below keep it.
double rebar(int h, int b, double e, double& ep, double fy, double& fu, double Es, double& Esh, double esh,
             double& emax, double& emin, double& er, double& sr, double LDb) {
  kx::BarHist hist{ep, emax, emin, er, sr};
  const double s = kx::REBAR(h, b, 1, e, hist, fy, fu, Es, Esh, esh, LDb);
  ep = hist.ep;
  emax = hist.emax;
  emin = hist.emin;
  er = hist.er;
  sr = hist.sr;
  return s;
}

struct BarPt {
  int h;
  double e;       // net strain from a virgin bar
  double stress;  // expected
};

TEST(Rebar, ElasticPlasticHardeningPoints) {
  const double fy = 400, fu = 600, Es = 200000, ey = fy / Es, esh = 0.01, Esh = 2500;
  const double eu = esh + (fu - fy) / Esh;  // 0.09
  const double mid = 0.5 * (esh + eu);
  const BarPt pts[] = {
      {4, 0.5 * ey, 0.5 * fy},  {4, -0.5 * ey, -0.5 * fy}, {4, 3 * ey, fy},
      {4, 0.05, fy},            {3, mid, fy + 0.5 * (fu - fy)},
      {2, mid, fu - (fu - fy) * std::pow(0.5, 4)},          {0, 0.05, Es * 0.05},
      {3, -mid, -(fy + 0.5 * (fu - fy))},
  };
  for (const BarPt& p : pts) {
    double ep = 0, fuv = fu, Eshv = Esh, emax = 0, emin = 0, er = 0, sr = 0;
    const double s = rebar(p.h, 0, p.e, ep, fy, fuv, Es, Eshv, esh, emax, emin, er, sr, 10);
    EXPECT_NEAR(s, p.stress, 1e-9) << "h " << p.h << " e " << p.e;
    EXPECT_NEAR(ep, p.e - s / Es, 1e-15);
  }
  // Rupture: 0.001 fy and the fracture marker.
  double ep = 0, fuv = fu, Eshv = Esh, emax = 0, emin = 0, er = 0, sr = 0;
  EXPECT_DOUBLE_EQ(rebar(3, 0, 1.01 * eu, ep, fy, fuv, Es, Eshv, esh, emax, emin, er, sr, 10), 0.001 * fy);
  EXPECT_DOUBLE_EQ(ep, 999.999);
  double ep2 = 999.999;
  EXPECT_DOUBLE_EQ(rebar(3, 0, 0.0, ep2, fy, fuv, Es, Eshv, esh, emax, emin, er, sr, 10), 0.001 * fy);
  // Esh below 1: elastic-perfectly plastic up to eu = esh.
  ep = 0;
  fuv = fu;
  Eshv = 0.5;
  emax = emin = 0;
  EXPECT_DOUBLE_EQ(rebar(3, 0, 0.005, ep, fy, fuv, Es, Eshv, esh, emax, emin, er, sr, 10), fy);
  EXPECT_DOUBLE_EQ(fuv, fy);
}

TEST(Rebar, UnloadingAfterYieldIsElastic) {
  const double fy = 400, Es = 200000, ey = fy / Es;
  double fu = 600, Esh = 2500;
  // committed history after loading to 3 ey: offset 2 ey, emax 3 ey
  double ep = 2 * ey, emax = 3 * ey, emin = -0.999 * ey, er = 0, sr = fy;
  const double s = rebar(4, 0, -0.5 * ey, ep, fy, fu, Es, Esh, 0.01, emax, emin, er, sr, 10);
  EXPECT_NEAR(s, -0.5 * fy, 1e-9);
  EXPECT_NEAR(ep, 0.0, 1e-15);
}

TEST(Rebar, BucklingDhakalMaekawaFloor) {
  const double fy = 400, Es = 200000;
  double prev = 1e9;
  for (double e = -0.003; e > -0.08; e -= 0.002) {
    double ep = 0, fu = 600, Esh = 2500, emax = 0, emin = 0, er = 0, sr = 0;
    const double s = rebar(1, 2, e, ep, fy, fu, Es, Esh, 0.01, emax, emin, er, sr, 12);
    EXPECT_LE(s, -0.2 * fy + 1e-9);
    EXPECT_LE(std::fabs(s), prev + 1e-9 + 0.0 * prev);
    if (e < -0.03) prev = std::fabs(s);
  }
  // slenderness below 5 switches buckling off
  double ep = 0, fu = 600, Esh = 2500, emax = 0, emin = 0, er = 0, sr = 0;
  EXPECT_DOUBLE_EQ(rebar(1, 2, -0.005, ep, fy, fu, Es, Esh, 0.01, emax, emin, er, sr, 4), -fy);
}

// ---- state -----------------------------------------------------------------

TEST(State, StartValues) {
  SectionSpec s;
  s.nl = 3;
  s.RhoT = 0.004;
  s.bars = {BarSpec{450, 942}};
  kxtest::make_section(s);
  kx::State& S = kx::STATE();
  EXPECT_EQ(S.layN(1), 3);
  EXPECT_EQ(S.barN(1), 1);
  const kx::LayerState& L = kx::LAY(1, 3);
  EXPECT_EQ(L.c.offC.x, -1e-6);
  EXPECT_EQ(L.c.offT.y, 1e-6);
  EXPECT_EQ(L.c.bd.x, 1.0);
  EXPECT_EQ(L.c.bt.xy, 0.0);
  EXPECT_EQ(L.Esec1, 30000.0);
  EXPECT_EQ(L.EsecT, 200000.0);
  EXPECT_EQ(L.vciAllow2, 1e6);
  EXPECT_EQ(L.rateEc[1], 1.0);
  EXPECT_EQ(kx::BAR(1, 1).rateFu, 1.0);
  EXPECT_EQ(S.MEMCORV(1), 0.001);
  EXPECT_EQ(S.MEMRLXM(1), 0.5);
  EXPECT_EQ(kx::MDL().MEMAEFF(1), kx::MDL().MEMAREA0(1));
}

}  // namespace
