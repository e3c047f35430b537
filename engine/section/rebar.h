// Reinforcing bar model: elastic range, yield plateau, strain hardening to
// rupture, compressive buckling (Dhakal-Maekawa and a refined variant),
// unloading and reloading by the Steel Hysteresis code, fracture.
// Pure function of its arguments: the caller owns the history.
#pragma once

#include <algorithm>
#include <cmath>

#include "tables/state.h"

namespace kx {

// Steel Hysteresis codes h: 0 linear, 1 Seckin (Bauschinger), 2 elastic-
// hardening nonlinear, 3 elastic-hardening trilinear, 4 elastic-plastic,
// 5 Seckin with local accumulation, 6 Menegotto-Pinto, 7 Akkaya modified
// Pinto, 8 Akkaya modified Seckin. Rebar Buckling codes b: 0 none,
// 1 refined Dhakal-Maekawa, 2 Dhakal-Maekawa, 3 Asatsu (no effect here).
//
// e: net strain (total - committed offset). hist: the bar's history; on
// entry hist.ep is the committed offset, on return the offset increment (or
// 999.999 when the bar fractures), and emax, emin, er and sr are the trial
// values. Returns the stress (MPa).
double REBAR(int h, int b, int kind, double e, BarHist& hist, double fy, double& fu, double Es,
             double& Esh, double esh, double LDb);

// The bar law of one set of REBAR's material arguments, prepared once for a
// caller that evaluates the same bar at many strains (fu and Esh as REBAR
// adjusts them). REBAR(law, e, hist) gives what REBAR gives with those
// arguments.
struct RebarLaw {
  struct Buckle {
    double es = 0, ssp = 0, slst = 0;  // buckling strain e*, s*' and the envelope stress at e*
    int k = 0;                         // hardening exponent of the unbuckled curve
  };
  int v = 0, b = 0;
  double fy = 0, fu = 0, Es = 0, Esh = 0, ey = 0, eshp = 0, eu = 0, R = 0;
  bool buck = false;
  Buckle K;  // the buckling point (when buck)
};
RebarLaw rebar_law(int h, int b, double fy, double fu, double Es, double Esh, double esh, double LDb);
double REBAR(const RebarLaw& law, double e, BarHist& hist);

// One bar law from one history at many trial strains, for a caller that
// keeps the stresses and none of the trial histories (the crack-strain
// search): what depends on the history alone (its range as REBAR widens it
// to the yield strains, a fracture) is found once. rebar_stress(T, e) is
// the stress that REBAR(law, e, a copy of hist) returns.
struct RebarTrial {
  const RebarLaw* law = nullptr;
  BarHist hist;               // the history as given
  double emin = 0, emax = 0;  // its range widened to the yield strains
  double eu = 0;              // the rupture strain of the law (infinite without rupture)
  double eshp = 0, Es = 0, fy = 0;  // the law's
  bool broken = false;   // fractured at any strain (an offset past 999 or a range past rupture)
  bool elastic = false;  // the range has not left the yield strains
  bool simple = false;   // no buckling: the elastic line and the plateau are the envelope
  bool linear = false;   // the linear law (no yield)
};
RebarTrial rebar_trial(const RebarLaw& law, const BarHist& hist);
// rebar_stress past the yield plateau, inside the range already visited or
// with buckling.
double rebar_stress_beyond(const RebarTrial& T, double e);
inline double rebar_stress(const RebarTrial& T, double e) {
  const double et = e + T.hist.ep;
  const double ae = std::fabs(et);
  if (T.broken || ae > T.eu) return 0.001 * T.fy;
  if (!(T.elastic || et < T.emin || et > T.emax) || !(ae <= T.eshp) || !T.simple) return rebar_stress_beyond(T, e);
  // Monotonic on the elastic line or the yield plateau (the envelope is fy).
  const double sg = e >= 0 ? 1.0 : -1.0;
  const double se = std::max(std::fabs(e), 1e-9) * T.Es;
  return sg * (T.linear ? se : std::min(T.fy, se));
}

}  // namespace kx
