#include "section/concrete_tens.h"

#include <algorithm>
#include <cmath>

namespace kx {

double CRACKSTR(int opt, double fc, double ft, double e0n, double ea, double eb, double /*eb2*/,
                double sx, double sy, double sz) {
  return crackstr_at(opt, crackstr_base(opt, fc, ft), fc, ft, e0n, ea, eb, sx, sy, sz);
}

double TENSTIFF(int opt, double M, double e, double Ecd, double ecr, double fcr, double p) {
  double l;
  if (e > ecr) {
    double t;
    switch (opt) {
      case 0: t = 1e-5; break;
      case 1: t = fcr / (1 + std::sqrt(3.6 * 0.6 * M * e)); break;
      case 2: t = fcr / (1 + std::sqrt(200 * e)); break;
      case 3: t = fcr / (1 + std::sqrt(500 * e)); break;
      case 4: t = fcr / (1 + std::sqrt(3.6 * M * e)); break;
      case 5: t = e >= 2 * ecr ? fcr * std::pow(2 * ecr / e, 0.4) : fcr; break;
      case 7: t = fcr / (1 + std::sqrt(2.16 * M * e)); break;
      case 8: t = fcr * std::exp(-800 * (e - ecr)); break;
      case 9:
      case 10:
      case 11:
      case 12: {
        double k = opt == 9 ? 0.5 : opt == 10 ? 1.5 : opt == 11 ? 1.0 : 0.8;
        t = fcr / (1 + std::pow(0.007 * p * (e - ecr), k));
        break;
      }
      default: t = 0; break;  // 6: tension chord model carries no stiffening here
    }
    if (opt != 0) t = std::max(0.0, t);
    l = std::min(Ecd * e, t);
  } else {
    l = Ecd * e;
  }
  if (opt == 7) return std::max(1e-5, l);
  double r;
  if (e > 0.02)
    r = 1e-5;
  else if (e > 0.018)
    r = (10 - 500 * e) * l;
  else
    r = l;
  return std::max(1e-5, r);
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

double TENSOFT(const TensoftLaw& T, int opt, double fcr, double ecr, double w, double s, double e, double emax) {
  const double Gf = T.Gf;
  double M = std::max({ecr, e, emax});
  double D = M - ecr;
  double P = 0;
  // The strain-based laws (1 to 3) need the softening strains, the crack
  // based ones (4, 5) the crack opening.
  double gF = 0, ef = 0, ets = 0, eend = 0, wp = 0;
  // The linear law ends at a strain of at most 20 ecr: beyond it the stress
  // is nil whatever the softening strains.
  const bool linearEnded = opt == 1 && M >= 20 * ecr;
  if (opt >= 1 && opt <= 3 && !linearEnded) {
    double U = std::max(0.1, fcr);
    double Lr = s / 2;
    const double rf = T.rf;
    gF = U < rf ? Gf * U / (Lr * rf) : Gf / Lr;
    ef = gF / U;
    ets = std::min(20 * ecr, std::max(1.1 * ecr, ecr + 2 * ef));
    eend = ecr + 10 * ef;
  } else if (opt == 4 || opt == 5) {
    wp = w * (s / 2) / s;
  }
  switch (opt) {
    case 1: P = !linearEnded && M < ets ? fcr * (1 - D / (ets - ecr)) : 0.0; break;
    case 2: {
      double e1 = ecr + 0.64 * ef, e2 = ecr + 6.8 * ef;
      if (M < e1)
        P = fcr * (1 - 0.8 * D / (e1 - ecr));
      else if (M < e2)
        P = 0.2 * fcr * (1 - (M - e1) / (e2 - e1));
      else
        P = 0;
      break;
    }
    case 3: {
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
      double ez = std::exp(z);
      double N = 1 + std::sqrt((ets - ecr) * ez);
      if (M >= ecr && M < ets)
        P = fcr / (1 + std::sqrt(D * ez));
      else if (M >= ets && M <= eend)
        P = fcr * (eend - M) / ((eend - ets) * N);
      else
        P = 0;
      break;
    }
    case 4: {
      double wc = 5.136 * Gf / fcr;
      if (wp < wc) {
        double r = wp / wc;
        P = fcr * ((1 + std::pow(3 * r, 3)) * std::exp(-6.93 * r) - 0.02738402431507105 * r);
      }
      break;
    }
    case 5: P = wp > 0 ? fcr * std::exp(-wp * fcr / Gf) : fcr; break;
    default: P = 0; break;  // 0, custom curves and fibre residuals (no data in this engine)
  }
  if (opt >= 1 && opt <= 3 && P < 0) P = 0;
  if (M <= 0 || e * P / M < 1e-6) return 1e-6;
  return e * P / M;
}

double TSTIFFR(double e, double fcr) { return fcr / (1 + std::sqrt(4166.666666666667 * std::max(1e-9, e))); }

}  // namespace kx
