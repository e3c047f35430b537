/*
 * Turns crack shear into a signed slip no larger than the floored crack width, and hands the
 * tension check to the header's inline form with sqrt(fcd).
 */
#include "section/crack.h"

#include <algorithm>
#include <cmath>

namespace kx {

void CRKSLIP(int opt, double fcd, double, double w, double agg, double vci, double& slip) {
  slip = 0;
  if (opt < 1 || opt > 6) return;  // no slip model for these codes
  // Keeps the negative powers in A finite at zero width; vmax uses the unfloored w.
  const double wm = std::max(0.01, w);
  const double vmax = std::sqrt(fcd) / (0.31 + 24 * w / (agg + 16));
  const double g = std::fabs(vci);
  // Stopping at 0.99 keeps q finite, at most about 9.95.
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
  // For codes 3 and 6 this cap acts once psi passes 0.5, where q exceeds 1.
  if (slip > wm || g > vmax) slip = wm;
  if (vci < 0) slip = -slip;
}

double VCICHECK(int opt, int& code, double fcd, double agg, double w, int k, double s1, double vci) {
  if (opt <= 0) return s1;
  return vcicheck_at(opt, code, std::sqrt(fcd), agg, w, k, s1, vci);
}

}  // namespace kx
