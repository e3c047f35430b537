// Concrete in tension, one principal direction: cracking stress, tension
// stiffening, tension softening. Tension positive.
#pragma once

#include <algorithm>
#include <cmath>

namespace kx {

// Cracking stress in [0.2 ft, ft]; e0n the (negative) peak strain, ea, eb
// the principal strains, sx, sy, sz the normal stresses of the previous pass.
double CRACKSTR(int opt, double fc, double ft, double e0n, double ea, double eb, double eb2,
                double sx, double sy, double sz);
// What CRACKSTR takes from the strengths alone: the larger of ft and the
// strength that fc gives (h0 below), for a caller that evaluates one concrete
// many times.
inline double crackstr_base(int opt, double fc, double ft) {
  const double f0 = opt == 3 ? 0.6 * std::sqrt(fc) : 0.2485836198891456 * fc;
  return std::max(ft, f0);
}
// Whether the cracking stress of opt depends on the strengths alone (not on
// the strains or the stresses).
inline bool crackstr_fixed(int opt) { return !(opt >= 1 && opt <= 6); }
// CRACKSTR with h0 = crackstr_base(opt, fc, ft).
[[gnu::always_inline]] inline double crackstr_at(int opt, double h0, double fc, double ft, double e0n, double ea, double eb, double sx,
                       double sy, double sz) {
  double h = h0;
  if (opt == 6) {
    h = h * (1 + std::min(std::min(std::min(0.0, sx), sy), sz) / fc);
  } else if (opt >= 0 && opt <= 5) {
    double t = std::min(ea, eb);
    double v;
    if (t > 0)
      v = 0;
    else if (t < e0n)
      v = -fc;
    else
      v = -(2 * t / e0n - (t / e0n) * (t / e0n)) * fc;
    v = std::min(0.0, v);
    switch (opt) {
      case 0: h = ft; break;
      case 1:
      case 5: h = h * (1 + v / fc); break;
      case 2: h = (t < e0n) ? 0.0 : h * (1 - t / e0n); break;
      case 3: h = h * (1 + 0.8 * v / fc); break;
      case 4:
        if (ea >= 0 && eb <= 0)
          h = ft * (1 - eb / e0n);
        else if (eb >= 0 && ea <= 0)
          h = ft * (1 - ea / e0n);
        else
          h = (ea < e0n || eb < e0n) ? 0.25 * ft : ft;
        h = std::max(h, 0.25 * ft);
        break;
    }
  } else {
    h = 0;
  }
  return std::max(0.2 * ft, std::min(ft, h));
}
// Stiffening stress at strain e (M the bond parameter, p the reinforcement
// parameter, 0 in this engine).
[[gnu::always_inline]] inline double TENSTIFF(int opt, double M, double e, double Ecd, double ecr, double fcr, double p = 0.0) {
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
// Softening stress at strain e; emax the largest tensile strain so far, w the
// crack width, agg the aggregate size, s the crack spacing.
double TENSOFT(int opt, double fcd, double fcr, double ecr, double w, double agg, double s, double e,
               double emax);
// What TENSOFT takes from the strength and the aggregate alone, for a caller
// that evaluates one concrete many times.
struct TensoftLaw {
  double Gf = 0;   // fracture energy (N/mm)
  double rf = 0;   // 0.33 sqrt(fcd)
};
TensoftLaw tensoft_law(double fcd, double agg);
// Exponent of the power softening law (code 3) for its branch strains.
double tensoft_exponent(double ets, double ecr, double fcr, double gF, double eend);
[[gnu::always_inline]] inline double TENSOFT(const TensoftLaw& T, int opt, double fcr, double ecr, double w, double s, double e, double emax) {
  const double Gf = T.Gf;
  double M = std::max(std::max(ecr, e), emax);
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
      const double z = tensoft_exponent(ets, ecr, fcr, gF, eend);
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
// Fixed stiffening ratio of the decay hysteresis rules.
double TSTIFFR(double e, double fcr);

}  // namespace kx
