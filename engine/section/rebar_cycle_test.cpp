// Reinforcing bar under cycles: a reloading branch with a steep exponent.
#include <gtest/gtest.h>

#include <cmath>

#include "section/rebar.h"

namespace {

// Seckin reloading inside the visited range, from a state the cyclic
// pushover reaches: the branch's exponent is about 246. The stress stays
// finite and on the reloading side: positive, at most the elastic value
// from the offset and at most the envelope.
TEST(RebarCycle, SteepSeckinReloadingStaysFinite) {
  const double fy = 440, Es = 200000, esh = 0.01;
  double fu = 600, Esh = 1000 * (600 - 440) / (100 - 10.0);
  kx::BarHist h;
  h.emax = 0.0333389;
  h.emin = -0.0021978;
  h.er = 0.0305797;
  h.sr = -1.82479;
  h.ep = 0.0305686;
  const double e = 0.000341025;
  const double s = kx::REBAR(1, 0, 1, e, h, fy, fu, Es, Esh, esh, 0.0);
  ASSERT_TRUE(std::isfinite(s));
  ASSERT_TRUE(std::isfinite(h.ep));
  EXPECT_GT(s, 0);
  EXPECT_LE(s, Es * e + 1e-9);
  EXPECT_LE(s, 600.0);
}

}  // namespace
