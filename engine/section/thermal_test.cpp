// Heat conduction through the section, elevated-temperature factors and
// strain-rate factors against hand values.
#include "section/thermal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "section/moca.h"
#include "section/section_testkit.h"

using namespace kx;

namespace {

// --- heat conduction ---

// Steady and limiting profiles: with the initial profile equal to the final
// one the series vanishes and the profile is exactly linear between the face
// temperatures (uniform when they are equal); after a long exposure any
// initial profile has decayed to that line; at t = 0 the series rebuilds
// the initial line (away from the faces, to the series' own accuracy).
TEST(Thermal, SlabProfilesSteadyLongExposureAndStart) {
  const double h = 400, kc = 4320;
  struct Case {
    double T1, T2, T3, T4, t;  // initial top, bottom; final top, bottom; hours
    double top, bot;           // the line the profile must follow
    double tol;
  } cases[] = {
      {0, 30, 0, 30, 0, 0, 30, 1e-12},          // steady gradient, no time
      {25, 25, 25, 25, 3, 25, 25, 1e-12},       // equal faces: uniform
      {-10, 40, -10, 40, 100, -10, 40, 1e-12},  // steady, any time
      {0, 0, 50, 200, 1e4, 50, 200, 1e-9},      // fire from cold after a long time
      {100, 100, 0, 0, 1e5, 0, 0, 1e-9},        // cooling to equal faces: uniform 0
      {20, 80, 0, 0, 0, 20, 80, 0.05},          // t = 0: the initial line
      {20, 80, 0, 0, -2, 20, 80, 0.05},         // negative time taken as 0
  };
  for (const Case& c : cases) {
    for (double x : {50.0, 123.0, 200.0, 333.0}) {  // distance from the bottom face
      const double expect = c.bot + (c.top - c.bot) * x / h;
      EXPECT_NEAR(SLABTEMP(x, h, kc, c.T1, c.T2, c.T3, c.T4, c.t), expect, c.tol)
          << c.T1 << " " << c.T2 << " " << c.T3 << " " << c.T4 << " t " << c.t << " x " << x;
    }
  }
}

// Transient: a slab at 100 degrees with both faces brought to 0. At the
// Fourier number kc t / h^2 = 0.2 the mid-depth temperature is
// (400/pi) sum over odd n of (-1)^((n-1)/2) / n exp(-n^2 pi^2 0.2) = 17.6867;
// the profile is symmetric about mid-depth.
TEST(Thermal, SlabCoolingMatchesSeriesSolution) {
  const double h = 300, kc = 4500, t = 0.2 * h * h / kc;
  EXPECT_NEAR(SLABTEMP(150, h, kc, 100, 100, 0, 0, t), 17.6867, 0.01);
  EXPECT_NEAR(SLABTEMP(60, h, kc, 100, 100, 0, 0, t), SLABTEMP(240, h, kc, 100, 100, 0, 0, t), 1e-9);
  // Hotter inside than near the faces, all between the two temperatures.
  EXPECT_GT(SLABTEMP(150, h, kc, 100, 100, 0, 0, t), SLABTEMP(20, h, kc, 100, 100, 0, 0, t));
  EXPECT_GT(SLABTEMP(20, h, kc, 100, 100, 0, 0, t), 0.0);
}

// HEATCOND gives every concrete layer centre and every bar its temperature
// by its distance from the bottom face; a type without depth is left alone.
TEST(Thermal, HeatcondWritesLayerAndBarTemperatures) {
  kxtest::SectionSpec s;
  s.H = 500;
  s.nl = 10;
  s.bars = {{50, 600}, {450, 600}};
  kxtest::make_section(s);
  MDL().MTCONC(1).Kc = 4320;
  kx::INITSTATE();
  const double tl[6] = {0, 10, 60, 10, 60, 0};  // steady: 10 at the top, 60 at the bottom
  HEATCOND(1, 1, tl);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(LAY(1, i).temp, 10 + 50 * (i - 0.5) / 10, 1e-12) << i;
  EXPECT_NEAR(BAR(1, 1).temp, 15, 1e-12);
  EXPECT_NEAR(BAR(1, 2).temp, 55, 1e-12);

  MDL().MTPROP(1).H = 0;  // no depth: nothing to conduct through
  const double hot[6] = {0, 500, 500, 500, 500, 1};
  HEATCOND(1, 1, hot);
  EXPECT_NEAR(LAY(1, 1).temp, 12.5, 1e-12);
}

// --- elevated-temperature factors ---

// At the points of the EN 1992-1-2 tables (Table 3.1 fc,theta/fck for both
// aggregates, Table 3.2a hot-rolled fsy,theta/fyk and Es,theta/Es); the rise
// is taken above a reference temperature of 20 degrees.
TEST(Thermal, HotpropFollowsTablesAtTheirPoints) {
  struct Row {
    double T, kcSil, kcCal, ksy, kEs;
  } rows[] = {
      {20, 1.00, 1.00, 1.00, 1.00},   {100, 1.00, 1.00, 1.00, 1.00},  {200, 0.95, 0.97, 1.00, 0.90},
      {300, 0.85, 0.91, 1.00, 0.80},  {400, 0.75, 0.85, 1.00, 0.70},  {500, 0.60, 0.74, 0.78, 0.60},
      {600, 0.45, 0.60, 0.47, 0.31},  {700, 0.30, 0.43, 0.23, 0.13},  {800, 0.15, 0.27, 0.11, 0.09},
      {900, 0.08, 0.15, 0.06, 0.07},  {1000, 0.04, 0.06, 0.04, 0.04}, {1100, 0.01, 0.02, 0.02, 0.02},
      {1200, 1e-6, 1e-6, 1e-6, 1e-6},
  };
  for (const Row& r : rows) {
    HotFac sil, cal;
    HOTPROP(2, r.T - 20, 20, sil);
    HOTPROP(1, r.T - 20, 20, cal);
    EXPECT_NEAR(sil.f[1], r.kcSil, 1e-12) << r.T;
    EXPECT_NEAR(cal.f[1], r.kcCal, 1e-12) << r.T;
    for (const HotFac* H : {&sil, &cal}) {
      EXPECT_NEAR(H->f[5], r.ksy, 1e-12) << r.T;
      EXPECT_NEAR(H->f[6], r.ksy, 1e-12) << r.T;
      EXPECT_NEAR(H->f[7], r.kEs, 1e-12) << r.T;
    }
  }
  // Linear between the points.
  HotFac H;
  HOTPROP(2, 530, 20, H);  // 550 degrees
  EXPECT_NEAR(H.f[1], 0.525, 1e-12);
  EXPECT_NEAR(H.f[5], 0.625, 1e-12);
  EXPECT_NEAR(H.f[7], 0.455, 1e-12);
}

// The remaining factors by hand: tensile strength 1.2 - 0.002 T above 100;
// the peak-strain ratio (ec1 - eth) / 0.0025 with the code's thermal strain;
// the thermal-strain ratios against the curves' slopes at 20.
TEST(Thermal, HotpropStrainAndTensionFactors) {
  struct Row {
    int agg;
    double T;
    int k;
    double v;
  } rows[] = {
      {2, 100, 2, 1.0},        {2, 300, 2, 0.6},         {1, 700, 2, 1e-6},  // kt, floored beyond 600
      {2, 100, 3, 1.3028},     {1, 500, 3, 4.148},       {2, 1000, 3, 4.4},
      {2, 100, 4, 1.0285347},  {1, 500, 4, 1.6031113},   {1, 900, 4, 2.2663814},
      {2, 100, 8, 1.0263158},  {1, 800, 8, 1.1597503},   {2, 1000, 8, 1.1580290},
  };
  for (const Row& r : rows) {
    HotFac H;
    HOTPROP(r.agg, r.T - 20, 20, H);
    EXPECT_NEAR(H.f[r.k], r.v, 1e-6) << "agg " << r.agg << " T " << r.T << " value " << r.k;
  }
  // Just above 20 the thermal-strain ratios tend to 1 without noise.
  HotFac H;
  HOTPROP(2, 1e-9, 20, H);
  EXPECT_NEAR(H.f[4], 1.0, 1e-9);
  EXPECT_NEAR(H.f[8], 1.0, 1e-9);
}

// At or below 20 degrees (any reference temperature) every factor is 1;
// above 1200 every strength and modulus factor is at its floor.
TEST(Thermal, HotpropAtAmbientAndBeyondTheTables) {
  for (double tref : {0.0, 15.0, 20.0})
    for (int agg : {1, 2}) {
      HotFac H;
      H.f[1] = H.f[4] = 0.5;
      HOTPROP(agg, 20 - tref, tref, H);
      for (int k = 1; k <= 8; ++k) EXPECT_EQ(H.f[k], 1.0) << "tref " << tref << " value " << k;
    }
  HotFac H;
  HOTPROP(2, 1500, 20, H);
  for (int k : {1, 2, 5, 6, 7}) EXPECT_EQ(H.f[k], 1e-6) << k;
}

// --- strain-rate factors ---

// Concrete after fib Model Code 2010 at the defining rates: the reference
// rates, the change of law at 30 (compression) and 10 (tension), and the
// caps at 300.
TEST(Thermal, RatedifConcreteAtDefiningRates) {
  struct Row {
    double rate, strain;
    double kf, ke, kE;
  } rows[] = {
      {3e-5, -0.001, 1, 1, 1},
      {30, -0.001, 1.2133889, 1.3182567, 1.4321879},
      {30.0001, -0.001, 1.1459924, 1.3182567, 1.4321879},
      {300, -0.001, 2.4500855, 1.3803843, 1.5205475},
      {5000, -0.001, 2.4500855, 1.3803843, 1.5205475},
      {1e-6, 0.0001, 1, 1, 1},
      {10, 0.0001, 1.3365955, 1.3803843, 1.5205475},
      {300, 0.0, 3.8890337, 1.4775508, 1.6611359},
      {5000, 0.0001, 3.8890337, 1.4775508, 1.6611359},
  };
  for (const Row& r : rows) {
    // Direction A carries the row, direction B stays at rest in compression.
    RateFac R;
    RATEDIF(2, r.rate, 0, 0, 0, r.strain, -1, 30, 0, 0, 0, 0, 20, 20, R);
    EXPECT_NEAR(R.f[7], r.kf, 1e-6) << r.rate;
    EXPECT_NEAR(R.f[9], r.ke, 1e-6) << r.rate;
    EXPECT_NEAR(R.f[11], r.kE, 1e-6) << r.rate;
    EXPECT_EQ(R.f[8], 1.0);
    EXPECT_EQ(R.f[10], 1.0);
    EXPECT_EQ(R.f[12], 1.0);
    // The same rate in direction B gives the same factors there.
    RateFac Q;
    RATEDIF(7, 0, r.rate, 0, 0, -1, r.strain, 30, 0, 0, 0, 0, 20, 20, Q);
    EXPECT_NEAR(Q.f[8], r.kf, 1e-6);
    EXPECT_NEAR(Q.f[10], r.ke, 1e-6);
    EXPECT_NEAR(Q.f[12], r.kE, 1e-6);
  }
}

// Steel: code 1 (Malvar and Crawford) and codes 2 and above (CEB 1988) at
// their thresholds and caps.
TEST(Thermal, RatedifSteelAtDefiningRates) {
  struct Row {
    int opt;
    double rate, fy, fu;
    double ky, ku, ke;
  } rows[] = {
      {1, 1e-4, 414, 600, 1, 1, 1},
      {1, 225, 414, 600, 1.6442741, 1.1575022, 1},
      {1, 1000, 414, 600, 1.6442741, 1.1575022, 1},
      {4, 10, 400, 600, 1.1830911, 1.1424042, 1.0610304},  // every code above 1: CEB
      {2, 5e-5, 400, 600, 1, 1, 1},
      {2, 10, 400, 600, 1.1830911, 1.1424042, 1.0610304},
      {5, 100, 400, 600, 1.1830911, 1.1424042, 1.0610304},
      {2, 10, 400, 0, 1.1830911, 1, 1.0610304},
  };
  for (const Row& r : rows) {
    RateFac R;
    RATEDIF(r.opt, 0, 0, r.rate, r.rate, 0, 0, 0, r.fy, r.fu, r.fy, r.fu, 20, 20, R);
    for (int set : {0, 3}) {
      EXPECT_NEAR(R.f[1 + set], r.ky, 1e-6) << r.opt << " " << r.rate;
      EXPECT_NEAR(R.f[2 + set], r.ku, 1e-6) << r.opt << " " << r.rate;
      EXPECT_NEAR(R.f[3 + set], r.ke, 1e-6) << r.opt << " " << r.rate;
    }
    for (int k = 7; k <= 12; ++k) EXPECT_EQ(R.f[k], 1.0);  // fc 0: concrete untouched
  }
  // Code 1 with a higher yield strength: smaller exponents.
  RateFac R;
  RATEDIF(1, 0, 0, 225, 0, 0, 0, 0, 500, 700, 0, 0, 20, 20, R);
  EXPECT_NEAR(R.f[1], 1.4561053, 1e-6);
  EXPECT_NEAR(R.f[2], 1.1262790, 1e-6);
  EXPECT_EQ(R.f[4], 1.0);  // set 2 without fy: untouched
}

// Factor sets that are not evaluated keep their factors as they were: code 0 nothing,
// fc 0 the concrete, fy 0 a steel set.
TEST(Thermal, RatedifLeavesSetsThatDoNotRun) {
  RateFac R;
  for (int k = 1; k <= 12; ++k) R.f[k] = 7;
  RATEDIF(0, 100, 100, 100, 100, -1, -1, 30, 400, 600, 400, 600, 20, 20, R);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(R.f[k], 7) << k;
  RATEDIF(2, 100, 100, 100, 100, -1, -1, 0, 0, 0, 400, 600, 20, 20, R);
  for (int k : {1, 2, 3, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(R.f[k], 7) << k;
  EXPECT_NEAR(R.f[4], 1.1830911, 1e-6);
}

// --- the factors in the section analysis ---

// A heated section: at 500 degrees (rise 480 above 20) the bars yield at
// 0.78 fy (hot-rolled steel) and report that factor; at ambient they yield
// at fy. The bars are strained 0.005 beyond their free thermal strain, past
// yield and short of hardening (Steel Hysteresis 1).
TEST(Thermal, MocaBarsYieldAtTheirHotStrength) {
  struct Row {
    double rise, fyt;
  } rows[] = {{0, 1.0}, {480, 0.78}, {580, 0.47}};
  for (const Row& r : rows) {
    kxtest::SectionSpec s;
    s.nl = 10;
    s.bars = {{50, 600}, {450, 600}};
    kxtest::make_section(s);
    Model& M = MDL();
    M.TREF = 20;
    M.IAGGTYPE = 2;
    M.MODELOPT(OPT_STEEL_HYST) = 1;
    HotFac H;
    HOTPROP(2, r.rise, 20, H);
    for (int i = 1; i <= 10; ++i) LAY(1, i).temp = r.rise;
    for (int k = 1; k <= 2; ++k) {
      BAR(1, k).temp = r.rise;
      BAR(1, k).free = M.MTREINF(1).Cs * H.f[8] * r.rise;
    }
    const double e = BAR(1, 1).free + 0.005;
    double N = 0, V = 0, Mom = 0, emid = 0, curv = 0, gam = 0;
    int fail = 0;
    LinkTables links;
    MOCA(1, 1, N, V, Mom, e, e, emid, curv, gam, 0, 0, fail, 0, 1, 1, 101, links);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(BAR(1, k).fyt, r.fyt, 1e-12) << r.rise;
      EXPECT_NEAR(BAR(1, k).stress, r.fyt * 400, 1e-6) << r.rise;
    }
  }
}

}  // namespace
