#include "section/crack.h"

#include <algorithm>
#include <cmath>

namespace kx {

double CRACKLIM(int opt, double agg, double w, double sigma) {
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

void CRKSLIP(int opt, double fcd, double, double w, double agg, double vci, double& slip) {
  slip = 0;
  if (opt < 1 || opt > 6) return;  // no slip model for these codes
  const double wm = std::max(0.01, w);
  const double vmax = std::sqrt(fcd) / (0.31 + 24 * w / (agg + 16));
  const double g = std::fabs(vci);
  double psi = std::min(0.99, g / vmax);
  if (psi < 1e-7) psi = 0;
  const double q = std::sqrt(psi / (1 - psi));
  const double A = std::max(1.0, 1.8 * std::pow(wm, -0.8) + (0.234 * std::pow(wm, -0.707) - 0.2) * 1.2 * fcd);
  switch (opt) {
    case 1:
    case 4:
      slip = 0.4 * vmax * q / A;
      break;
    case 2:
    case 5:
      if (psi < 0.01)
        slip = 0;
      else if (psi > 0.1)
        slip = g / A;
      else
        slip = 10 * psi * 0.1 * vmax / A;
      break;
    default:  // 3, 6
      slip = q * wm;
      break;
  }
  if (slip > wm || g > vmax) slip = wm;
  if (vci < 0) slip = -slip;
}

double VCICHECK(int opt, int& code, double fcd, double agg, double w, int k, double s1, double vci) {
  if (opt <= 0) return s1;
  const double r = std::sqrt(fcd);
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
