/*
 * Compares each member's current forces and stiffness terms with the previous ones and turns the
 * result into bounded convergence factors in the shared state; a second entry point copies out the
 * values for printing. Both set nfail first, return early without members, then walk members from
 * 1, so entries past nmemb keep their contents.
 */
#include "output/convratio.h"

#include <algorithm>
#include <cmath>

#include "tables/state.h"

namespace kx {

namespace {

// A value of magnitude below 0.001 counts as +0.001, whatever its sign.
double floor_small(double x) { return std::fabs(x) < 0.001 ? 0.001 : x; }

double clip(double r) { return std::max(std::min(r, 99.9999), -9.9999); }

// Flooring keeps the divisor from zero: 50 over 0 becomes 50 / 0.001 = 50000, which clip cuts to
// 99.9999.
double ratio(double cur, double prev) { return clip(floor_small(cur) / floor_small(prev)); }

// 1 + |unbalance / section force|, or exactly 1 below half a unit.
double equilibrium(double unbalance, double force) {
  double x = floor_small(unbalance), y = floor_small(force);
  return clip(std::fabs(x) < 0.5 ? 1.0 : 1.0 + std::fabs(x / y));
}

int failure_count(int nmemb) {
  const State& S = STATE();
  int n = 0;
  for (int m = 1; m <= nmemb; ++m)
    if (S.MEMFAIL(m) > 0) n += 2;
  return n;
}

}  // namespace

void CONVRATIO(int nmemb, int& nfail, int ishear) {
  nfail = 0;
  if (nmemb <= 0) return;
  const Model& M = MDL();
  State& S = STATE();
  nfail = failure_count(nmemb);
  for (int m = 1; m <= nmemb; ++m) {
    double a = S.MEMCORN(m), b = S.MEMCORNP(m);
    // The test is on the absolute change, so 0.05 after 0 gives 0.9999 instead of a ratio of 50.
    S.CONVFAC(CF_PU, m) = std::fabs(b - a) < 0.1 ? 0.9999 : ratio(a, b);
    S.CONVFAC(CF_SU, m) = ratio(S.MEMCORV(m), S.MEMCORVP(m));
    S.CONVFAC(CF_MU, m) = ratio(S.MEMCORM(m), S.MEMCORMP(m));
    S.CONVFAC(CF_AX, m) = ratio(M.MEMAEFF(m), S.MEMAPREV(m));
    S.CONVFAC(CF_IZ, m) = ratio(M.MEMIEFF(m), S.MEMIPREV(m));
    S.CONVFAC(CF_EQN, m) = equilibrium(S.MEMFPAIR(4, m), S.MEMFPAIR(1, m));
    S.CONVFAC(CF_EQV, m) = equilibrium(ishear != 0 ? S.MEMFPAIR(5, m) : 0.0, S.MEMFPAIR(2, m));
    // Scaling both to kN-m puts the half-unit threshold at 500 kN-mm without changing the
    // quotient.
    S.CONVFAC(CF_EQM, m) = equilibrium(0.001 * S.MEMFPAIR(6, m), 0.001 * S.MEMFPAIR(3, m));
  }
}

void OUTVALS(int nmemb, int& nfail, Tab1<double, MAXMEMB>& NR, Tab1<double, MAXMEMB>& VR,
             Tab1<double, MAXMEMB>& MR, Tab1<double, MAXMEMB>& IZIO) {
  nfail = 0;
  if (nmemb <= 0) return;
  const Model& M = MDL();
  const State& S = STATE();
  nfail = failure_count(nmemb);
  for (int m = 1; m <= nmemb; ++m) {
    NR(m) = S.MEMCORN(m);
    VR(m) = S.MEMCORV(m);
    MR(m) = 0.001 * S.MEMCORM(m);
    IZIO(m) = M.MEMINER0(m) != 0 ? M.MEMIEFF(m) / M.MEMINER0(m) : 0.0;
  }
}

}  // namespace kx
