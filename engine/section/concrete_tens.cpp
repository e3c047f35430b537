#include "section/concrete_tens.h"

#include <algorithm>
#include <cmath>

namespace kx {

double CRACKSTR(int opt, double fc, double ft, double e0n, double ea, double eb, double /*eb2*/,
                double sx, double sy, double sz) {
  return crackstr_at(opt, crackstr_base(opt, fc, ft), fc, ft, e0n, ea, eb, sx, sy, sz);
}

TensoftLaw tensoft_law(double fcd, double agg) {
  // The law depends on the strength and the aggregate alone, which rarely
  // change from one layer to the next: the last one is kept.
  thread_local double lastFc = -1, lastAgg = -1;
  thread_local TensoftLaw last;
  if (fcd != lastFc || agg != lastAgg) {
    // Fracture energy of the concrete (N/mm).
    last.Gf = std::pow(fcd / 0.051, 0.46) * 0.004932670292061677 * std::pow(1 + agg / 11.27, 0.22);
    last.rf = 0.33 * std::sqrt(fcd);
    lastFc = fcd;
    lastAgg = agg;
  }
  return last;
}

double TENSOFT(int opt, double fcd, double fcr, double ecr, double w, double agg, double s, double e,
               double emax) {
  return TENSOFT(tensoft_law(fcd, agg), opt, fcr, ecr, w, s, e, emax);
}

double tensoft_exponent(double ets, double ecr, double fcr, double gF, double eend) {
  double R = fcr * (eend - ets) / 2;
  auto resid = [&](double z) {
    double ez = std::exp(z);
    double N = 1 + std::sqrt((ets - ecr) * ez);
    return gF - (R / N + 2 * fcr * (std::sqrt((ets - ecr) * ez) - std::log(N)) / ez + ecr * fcr / 2);
  };
  // The exponent z depends on the softening branch only; a layer asks
  // for the same branch on every pass, so the last solution is kept.
  thread_local double kE = -1, kC = -1, kF = -1, kG = -1, kEnd = -1, kZ = 0;
  double lo = 5, hi = 20, z = 0.5 * (lo + hi);
  const bool known = kE == ets && kC == ecr && kF == fcr && kG == gF && kEnd == eend;
  if (known) z = kZ;
  for (int k = 0; k < 1000 && !known; ++k) {
    z = 0.5 * (lo + hi);
    double r = resid(z);
    if (std::fabs(r) < 1e-6) break;
    if (r > 0)
      hi = z;
    else
      lo = z;
    if (hi - lo <= 0 || z == lo || z == hi) break;  // interval no longer shrinks
  }
  kE = ets;
  kC = ecr;
  kF = fcr;
  kG = gF;
  kEnd = eend;
  kZ = z;
  return z;
}

double TSTIFFR(double e, double fcr) { return fcr / (1 + std::sqrt(4166.666666666667 * std::max(1e-9, e))); }

}  // namespace kx
