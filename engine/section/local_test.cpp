// Reinforcement at a crack: closed forms of the single-component rules,
// rupture, and the search that brings both components into equilibrium
// with the average tension.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/local.h"
#include "section/section_testkit.h"

namespace {

using namespace kx;

struct Console {
  std::ostringstream out;
  std::istringstream in;
  EngineIO saved;
  Console() : saved(IO()) { IO() = EngineIO{&out, &in, "."}; }
  ~Console() { IO() = saved; }
};

// One member, one layer of 100 x 300 mm with the given ratios; bar steel
// fy 400, fu 600, Es 200000, Esh 2000, esh 0.01; stirrups alike.
struct Fixture {
  Fixture(double rhoL, double rhoT) {
    kxtest::SectionSpec s;
    s.nl = 1;
    s.H = 100;
    s.RhoT = rhoT;
    kxtest::make_section(s);
    ConcLayer& L = MDL().LAYERTAB(1, 1);
    L.RhoL = rhoL;
    L.Fy = 400;
    L.Fu = 600;
    L.Es = 200000;
    L.Esh = 2000;
    L.esh = 10;
    L.LDb = 10;
    MDL().MTREINF(1).Esht = 2000;
  }
  LocalOut run(double theta, double f1, double& fsL, double& fsT, double slNet = 0, double eT = 0,
               int hyst = 0) {
    LocalIn A;
    A.steelHyst = hyst;
    A.lay = &MDL().LAYERTAB(1, 1);
    A.reinf = &MDL().MTREINF(1);
    A.shearFail = STATE().MSHEARFAIL(1);
    A.theta = theta;
    A.f1 = f1;
    A.slNet = slNet;
    A.exAvg = slNet;
    A.eT = eT;
    LocalOut O;
    LocalWarn W;
    LOCAL(A, fsL, fsT, HotFac{}, RateFac{}, LAY(1, 1), O, W);
    return O;
  }
};

TEST(Local, NoReinforcementCarriesNothing) {
  Console con;
  Fixture F(0, 0);
  double fsL = 0, fsT = 0;
  LocalOut O = F.run(0.3, 1.5, fsL, fsT);
  EXPECT_EQ(0, O.vci);
  EXPECT_EQ(0, O.trans);
}

TEST(Local, OneComponentInClosedForm) {
  Console con;
  const double f1 = 1.2, a = 0.4;
  {
    // Longitudinal steel alone: fLc = fsL + f1/(RhoL cos^2 a), vci = f1 tan a.
    Fixture F(0.01, 0);
    double fsL = 100, fsT = 0;
    LocalOut O = F.run(a, f1, fsL, fsT);
    const double fLc = 100 + f1 / (0.01 * std::cos(a) * std::cos(a));
    EXPECT_NEAR(fLc, LAY(1, 1).csLs, 1e-9);
    EXPECT_NEAR(fLc / 200000, LAY(1, 1).csL, 1e-15);
    EXPECT_NEAR(f1 * std::tan(a), O.vci, 1e-9);
    EXPECT_NEAR(f1, O.trans, 1e-9);
    // Past yield the strain follows the hardening line.
    fsL = 390;
    F.run(a, f1, fsL, fsT);
    const double f = 390 + f1 / (0.01 * std::cos(a) * std::cos(a));
    EXPECT_NEAR((f - 400) / 2000 + 0.01, LAY(1, 1).csL, 1e-12);
    // A crack along the bars: they carry nothing across it.
    O = F.run(1.5707963267948966, f1, fsL, fsT);
    EXPECT_EQ(0, O.trans);
  }
  {
    // Transverse steel alone: fTc = fsT + f1/(RhoT sin^2 a), vci = -f1 cot a.
    Fixture F(0, 0.02);
    double fsL = 0, fsT = 50;
    LocalOut O = F.run(a, f1, fsL, fsT);
    const double fTc = 50 + f1 / (0.02 * std::sin(a) * std::sin(a));
    ASSERT_GT(fTc, 400);  // past yield: on the hardening line
    EXPECT_NEAR(fTc, LAY(1, 1).csTs, 1e-9);
    EXPECT_NEAR((fTc - 400) / 2000 + 0.01, LAY(1, 1).csT, 1e-12);
    EXPECT_NEAR(-f1 / std::tan(a), O.vci, 1e-9);
    EXPECT_NEAR(f1, O.trans, 1e-9);
  }
}

TEST(Local, RuptureAtTheCrack) {
  Console con;
  Fixture F(0.002, 0);
  double fsL = 300, fsT = 0;
  // 300 + 1.0/0.002 = 800 > fu: the bar ruptures, nothing is carried.
  LocalOut O = F.run(0, 1.0, fsL, fsT, 0.0015);
  EXPECT_EQ(100, LAY(1, 1).csL);
  EXPECT_NEAR(0.4, LAY(1, 1).csLs, 1e-12);
  EXPECT_NEAR(0.4, fsL, 1e-12);
  EXPECT_EQ(0, O.trans);
}

TEST(Local, BothComponentsCarryTheAverageTension) {
  Console con;
  struct C {
    double theta, f1, slNet, eT;
    int hyst;
  } cases[] = {
      {0.6, 1.0, 0.001, 0.0005, 0},
      {0.3, 2.0, 0.0005, 0.0001, 0},
      {1.1, 0.5, 0.0002, 0.0012, 1},
      {0.8, 0.3, 0.0015, 0.0019, 3},  // stirrups yield at the crack
  };
  for (const C& c : cases) {
    Fixture F(0.01, 0.004);
    double fsL = 200000 * c.slNet, fsT = std::min(400.0, 200000 * c.eT);
    const double fsT0 = fsT;
    LocalOut O = F.run(c.theta, c.f1, fsL, fsT, c.slNet, c.eT, c.hyst);
    const LayerState& L = LAY(1, 1);
    const double ca = std::cos(c.theta), sa = std::sin(c.theta);
    const double S = 0.01 * L.csLs * ca * ca + 0.004 * L.csTs * sa * sa;
    EXPECT_LE(O.steps, 301) << c.theta;
    // The search stops within one fine step (5e-6 of crack strain) of the
    // average tension.
    const double fine = 5e-6 * (0.01 * 200000 * std::pow(ca, 4) + 0.004 * 200000 * std::pow(sa, 4));
    EXPECT_NEAR(c.f1, O.trans, fine + 1e-4 * S) << c.theta;
    EXPECT_NEAR(S - (0.01 * fsL * ca * ca + 0.004 * fsT0 * sa * sa), O.trans, 1e-9) << c.theta;
    EXPECT_GT(O.dcr, 0) << c.theta;
    EXPECT_NEAR(c.slNet + O.dcr * ca * ca, L.csL, 1e-12) << c.theta;
    if (c.hyst == 3) {
      EXPECT_EQ(400.0, L.csTs) << c.theta;  // capped at fy, never above
    }
  }
}

// Searches that cannot settle run to their step limit and report that step:
// a bar fractured at the crack (its stress no longer rises as the crack
// opens) and a crack that would have to close (the carried stress is above
// the target at the smallest increment).
TEST(Local, UnsettledSearchesEndAtTheirLastStep) {
  Console con;
  const double theta = 0.3, ca = std::cos(theta), sa = std::sin(theta);
  {
    // Without a hardening modulus the bar fractures past its hardening
    // strain (0.01).
    Fixture F(0.01, 0.004);
    MDL().LAYERTAB(1, 1).Esh = 0;
    double fsL = 400, fsT = 100;
    LocalOut O = F.run(theta, 1.0, fsL, fsT, 0.012, 0.0005, 3);
    const LayerState& L = LAY(1, 1);
    double d = 1e-7 + 0.0001;
    for (int c = 3; c < 301; ++c) d += c == 3 ? 0.0005 : 0.001;
    EXPECT_EQ(301, O.steps);
    EXPECT_EQ(d, O.dcr);
    EXPECT_NEAR(0.4, L.csLs, 1e-12);
    EXPECT_NEAR(0.012 + d * ca * ca, L.csL, 1e-12);
    EXPECT_NEAR(0.0005 + d * sa * sa, L.csT, 1e-12);
  }
  {
    // The average bar stress given is far below what the bars carry at the
    // crack strain: the increment is held at its floor.
    Fixture F(0.01, 0.004);
    double fsL = 0, fsT = 0;
    LocalOut O = F.run(theta, 0.1, fsL, fsT, 0.001, 0.0005, 0);
    EXPECT_EQ(301, O.steps);
    EXPECT_EQ(1e-9, O.dcr);
    EXPECT_NEAR(200000 * (0.001 + 1e-9 * ca * ca), LAY(1, 1).csLs, 1e-9);
  }
}

}  // namespace
