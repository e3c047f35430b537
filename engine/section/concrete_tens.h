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
inline double crackstr_at(int opt, double h0, double fc, double ft, double e0n, double ea, double eb, double sx,
                       double sy, double sz) {
  double h = h0;
  if (opt == 6) {
    h = h * (1 + std::min({0.0, sx, sy, sz}) / fc);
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
double TENSTIFF(int opt, double M, double e, double Ecd, double ecr, double fcr, double p = 0.0);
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
double TENSOFT(const TensoftLaw& law, int opt, double fcr, double ecr, double w, double s, double e, double emax);
// Fixed stiffening ratio of the decay hysteresis rules.
double TSTIFFR(double e, double fcr);

}  // namespace kx
