// Reinforcing bar under cycles: a reloading branch with a steep exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

// The crack-strain search takes a bar's stress at many trial strains from
// one prepared history: it must be REBAR's stress to the bit, for every
// code and buckling case, from a virgin, a yielded, a cycled and a
// fractured history, at strains on the elastic line, the plateau, the
// hardening branch, inside the visited range and past rupture.
TEST(RebarCycle, TrialStressIsRebarsStress) {
  struct Hist {
    const char* name;
    kx::BarHist h;
  };
  const Hist hists[] = {
      {"virgin", {}},
      {"yielded in tension", {0.004, 0.006, -0.001, 0.006, 300}},
      {"cycled", {0.0305686, 0.0333389, -0.0021978, 0.0305797, -1.82479}},
      {"compressed", {-0.003, 0.001, -0.012, -0.012, -420}},
      {"fractured", {999.999, 0.2, -0.001, 0.0, 0.0}},
  };
  for (int code : {0, 1, 2, 4, 5, 6, 8}) {
    for (int buck : {0, 1, 2}) {
      const kx::RebarLaw law = kx::rebar_law(code, buck, 440, 600, 200000, 1800, 0.01, 8.0);
      for (const Hist& H : hists) {
        const kx::RebarTrial T = kx::rebar_trial(law, H.h);
        for (double e = -0.16; e <= 0.16; e += 0.00037) {
          kx::BarHist h = H.h;
          const double want = kx::REBAR(law, e, h);
          const double got = kx::rebar_stress(T, e);
          ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
              << "code " << code << " buckling " << buck << " " << H.name << " e " << e << ": " << got
              << " for " << want;
        }
      }
    }
  }
}

}  // namespace
