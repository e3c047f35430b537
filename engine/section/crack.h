// Rules of a cracked concrete layer: the compressive stress reduction past a
// crack-width limit, the shear slip along a crack from the shear it carries,
// and the limit that aggregate interlock sets on the average tension.
// fcd concrete strength of the direction (MPa), agg aggregate size (mm),
// w crack width (mm), vci shear stress on the crack (MPa, signed).
#pragma once

#include <algorithm>
#include <cmath>

namespace kx {

// Crack state code of a layer whose tension is limited by the crack
// interface (the layer's codes: 1 cracked, 2 softening, 3 yield-limited,
// 4 crack-width limited, 5 crack-shear limited).
constexpr int CRACK_SHEAR_LIMITED = 5;

// Compressive stress sigma scaled down once w passes the limit of the Crack
// Width Check code.
inline double CRACKLIM(int opt, double agg, double w, double sigma) {
  if (opt == 0) return sigma;
  double b;
  switch (opt) {
    case 1: b = 0.2 * agg; break;
    case 2: b = 0.1 * agg; break;
    case 3: b = 10; break;
    case 4: b = 5; break;
    case 5: b = 2; break;
    case 6: b = 1; break;
    default: b = 100; break;
  }
  if (w < b) return sigma;
  return sigma * std::max(0.001, 1 - (w - b) / 3);
}
// Shear slip along the crack (mm, with the sign of vci) by the Slip
// Distortion code.
void CRKSLIP(int opt, double fcd, double ignored, double w, double agg, double vci, double& slip);
// Whether the Slip Distortion code has no slip model (CRKSLIP gives 0).
inline bool crkslip_none(int opt) { return opt < 1 || opt > 6; }
// Average tensile stress s1 limited by the shear the crack interface can
// carry (Crack Shear Check code). code: crack state code of the layer, set to
// CRACK_SHEAR_LIMITED when the limit acts.
double VCICHECK(int opt, int& code, double fcd, double agg, double w, int k, double s1, double vci);
// VCICHECK with r = sqrt(fcd) given.
[[gnu::always_inline]] inline double vcicheck_at(int opt, int& code, double r, double agg, double w, int k, double s1,
                                                 double vci) {
  if (opt <= 0) return s1;
  const double vmin = 0.001 * r;
  const double den = 0.31 + 24 * w / (agg + 16);
  double vmax;
  if (opt == 1 || opt == 3)
    vmax = std::max(vmin, 0.18 * r / den);
  else if (opt == 2 || opt == 4)
    vmax = std::max(vmin, (1 - 0.1 * w) * (0.5 * k * r + 2) / den);
  else
    vmax = std::max(vmin, 0.0);
  if (std::fabs(vci) > vmax) {
    code = CRACK_SHEAR_LIMITED;
    return s1 * vmax / std::fabs(vci);
  }
  return s1;
}

}  // namespace kx
