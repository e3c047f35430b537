/*
 * Exercises both entry points through the global model and state tables that they read and write.
 * The table-driven tests give each case a member number of its own, so one case's inputs do not
 * overwrite another's. The remaining tests prefill outputs with marker values to show which
 * entries a call leaves alone.
 */
#include "output/convratio.h"

#include <gtest/gtest.h>

#include "tables/model.h"
#include "tables/state.h"

namespace {

using namespace kx;

struct ConvRatio : ::testing::Test {
  // The tables outlive a single test, so both are reset to keep earlier values from leaking in.
  void SetUp() override {
    reset_model();
    reset_state();
  }
  // Current and previous values of the five ratios of member m.
  static void set(int m, const double cur[5], const double prev[5]) {
    State& S = STATE();
    Model& M = MDL();
    S.MEMCORN(m) = cur[0], S.MEMCORNP(m) = prev[0];
    S.MEMCORV(m) = cur[1], S.MEMCORVP(m) = prev[1];
    S.MEMCORM(m) = cur[2], S.MEMCORMP(m) = prev[2];
    M.MEMAEFF(m) = cur[3], S.MEMAPREV(m) = prev[3];
    M.MEMIEFF(m) = cur[4], S.MEMIPREV(m) = prev[4];
  }
};

TEST_F(ConvRatio, RatiosFloorsAndLimits) {
  struct Case {
    const char* what;
    double cur, prev;
    // Factor 1 needs its own expectation because a change below 0.1 gives 0.9999 there, while the
    // others still take the ratio.
    double want_pu, want_other;  // factor 1, factors 2 to 5
  };
  // In the floored row, -0.0005 becomes +0.001, so the ratio is 0.001 / 5 = 0.0002. Two tiny
  // values both become 0.001 and give 1 despite their opposite signs.
  const Case cases[] = {
      {"equal values", 5.0, 5.0, 0.9999, 1.0},
      {"change below 0.1 only for factor 1", 5.05, 5.0, 0.9999, 1.01},
      {"change of 0.1 or more", 6.0, 5.0, 1.2, 1.2},
      {"both tiny", 0.0002, -0.0009, 0.9999, 1.0},
      {"small negative floored to +0.001", -0.0005, 5.0, 0.0002, 0.0002},
      {"sign change", -20.0, 4.0, -5.0, -5.0},
      {"large sign change limited", -100.0, 2.0, -9.9999, -9.9999},
      {"previous near zero", 50.0, 0.0, 99.9999, 99.9999},
      {"just inside the upper limit", 99.0, 1.0, 99.0, 99.0},
  };
  int m = 0;
  for (const Case& c : cases) {
    ++m;
    const double cur[5] = {c.cur, c.cur, c.cur, c.cur, c.cur};
    const double prev[5] = {c.prev, c.prev, c.prev, c.prev, c.prev};
    set(m, cur, prev);
  }
  MDL().NMEMB = m;
  // Starts at a value the call cannot return, so the check for 0 proves that it was written.
  int nfail = -1;
  CONVRATIO(m, nfail, 1);
  EXPECT_EQ(0, nfail);
  m = 0;
  for (const Case& c : cases) {
    ++m;
    const State& S = STATE();
    EXPECT_DOUBLE_EQ(c.want_pu, S.CONVFAC(CF_PU, m)) << c.what;
    for (int k = CF_SU; k <= CF_IZ; ++k) EXPECT_DOUBLE_EQ(c.want_other, S.CONVFAC(k, m)) << c.what << " factor " << k;
  }
}

TEST_F(ConvRatio, EquilibriumFactors) {
  struct Case {
    const char* what;
    double N, V, M, NU, VU, MU;  // section forces and unbalances (kN, kN-mm)
    int ishear;
    double want_n, want_v, want_m;
  };
  // Moments are scaled by 0.001 first: 499 becomes 0.499, below the half-unit limit, while -500
  // over 20000 gives 1 + 0.5 / 20 = 1.025. With force 0 and unbalance 5 the factor is 1 + 5 /
  // 0.001 = 5001, limited to 99.9999.
  const Case cases[] = {
      {"unbalances below half a unit", 100, 50, 20000, 0.49, -0.49, 499, 1, 1.0, 1.0, 1.0},
      {"unbalances of half a unit", 100, 50, 20000, 0.5, -0.5, -500, 1, 1.005, 1.01, 1.025},
      {"shear not considered", 100, 50, 20000, 10, 10, 0, 0, 1.1, 1.0, 1.0},
      {"section force near zero", 0, 0.0001, 0.2, 5, 5, 5000, 2, 99.9999, 99.9999, 99.9999},
      {"negative forces", -200, -40, -10000, 20, -4, 2000, 1, 1.1, 1.1, 1.2},
  };
  int m = 0;
  for (const Case& c : cases) {
    ++m;
    State& S = STATE();
    S.MEMFPAIR(1, m) = c.N, S.MEMFPAIR(2, m) = c.V, S.MEMFPAIR(3, m) = c.M;
    S.MEMFPAIR(4, m) = c.NU, S.MEMFPAIR(5, m) = c.VU, S.MEMFPAIR(6, m) = c.MU;
    int nfail = 0;
    // Each call also recomputes the earlier members with this case's ishear; that is harmless, as
    // their factors were checked in their own pass.
    CONVRATIO(m, nfail, c.ishear);
    EXPECT_DOUBLE_EQ(c.want_n, S.CONVFAC(CF_EQN, m)) << c.what;
    EXPECT_DOUBLE_EQ(c.want_v, S.CONVFAC(CF_EQV, m)) << c.what;
    EXPECT_DOUBLE_EQ(c.want_m, S.CONVFAC(CF_EQM, m)) << c.what;
  }
}

TEST_F(ConvRatio, FailureCountAndOutputValues) {
  State& S = STATE();
  Model& M = MDL();
  // Three positive codes within the count give 2 * 3 = 6; the code's size does not matter, and the
  // negative one is not counted.
  S.MEMFAIL(1) = 1, S.MEMFAIL(2) = 2, S.MEMFAIL(4) = 1, S.MEMFAIL(3) = -1;
  S.MEMFAIL(6) = 1;  // beyond the member count
  S.MEMCORN(2) = 12.5, S.MEMCORV(2) = -3.0, S.MEMCORM(2) = 4500.0;
  M.MEMIEFF(2) = 3e8, M.MEMINER0(2) = 4e8;
  M.MEMIEFF(3) = 3e8, M.MEMINER0(3) = 0;
  Tab1<double, MAXMEMB> NR, VR, MR, IZ;
  // No expected result equals -7, so an entry still holding it was not written.
  NR.fill(-7), VR.fill(-7), MR.fill(-7), IZ.fill(-7);
  int nfail = 0, nfail2 = 0;
  CONVRATIO(5, nfail, 1);
  OUTVALS(5, nfail2, NR, VR, MR, IZ);
  EXPECT_EQ(6, nfail);
  EXPECT_EQ(6, nfail2);
  EXPECT_DOUBLE_EQ(12.5, NR(2));
  EXPECT_DOUBLE_EQ(-3.0, VR(2));
  EXPECT_DOUBLE_EQ(4.5, MR(2));
  EXPECT_DOUBLE_EQ(0.75, IZ(2));
  EXPECT_DOUBLE_EQ(0.0, IZ(3));  // no gross second moment
  EXPECT_DOUBLE_EQ(-7, NR(6));   // beyond the count: untouched
}

TEST_F(ConvRatio, NoMembersTouchesNothing) {
  State& S = STATE();
  S.MEMFAIL(1) = 1;
  S.CONVFAC(CF_PU, 1) = 42;
  Tab1<double, MAXMEMB> NR, VR, MR, IZ;
  NR.fill(-7);
  int nfail = 9;
  CONVRATIO(0, nfail, 1);
  EXPECT_EQ(0, nfail);
  EXPECT_EQ(42, S.CONVFAC(CF_PU, 1));
  // Set again because the first call left 0, which would hide a call that never writes nfail.
  nfail = 9;
  OUTVALS(-1, nfail, NR, VR, MR, IZ);
  EXPECT_EQ(0, nfail);
  EXPECT_EQ(-7, NR(1));
}

}  // namespace
