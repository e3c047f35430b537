/*
 * Finds the axial stress x at which concrete under lateral stresses s1 and s2 reaches a failure
 * surface, compression negative. CONFSURF picks the surface by form and returns NaN for a form it
 * doesn't know. For form 2 it takes K from OTTOSENK and derives the other parameters from it.
 * Newton steps then drive the surface function F towards zero, for at most 50 rounds.
 */
#include "section/confine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kx {

namespace {

// Larger-or-floor rule of the Ottosen parameter fits: the fitted value when
// the tensile strength lies below c and the value is not below the floor.
double fit_or_floor(double v, double c, double ft, double floor) {
  return (c >= ft && v >= floor) ? v : floor;
}

}  // namespace

double OTTOSENK(double fc, double ft, double rho) {
  const double b = 0.65 * std::pow(fc, 0.33);
  const double d = 0.33 * std::sqrt(fc);
  const double c = 0.6 * std::sqrt(fc);
  if (fc <= 40) {
    if (d >= ft) return 18.72;
    if (b >= ft) return std::max(17.1, 17.1 + 1.62 * (b - ft) / (b - d));
    return fit_or_floor(8.07 + 9.03 * (c - ft) / (c - b), c, ft, 8.07);
  }
  if (fc > 130) return 4.63;
  if (rho <= 0.2) {
    // The order of b and d flips near fc = 54, so each order has its own branch, and equality
    // skips both, where b - d would divide by zero.
    if (d < b) {
      if (d >= ft) return 10.62;
      if (b >= ft) return std::max(10.62, 10.62 + 6.83 * (ft - d) / (b - d));
      return fit_or_floor(4.63 + 12.82 * (c - ft) / (c - b), c, ft, 4.63);
    }
    if (d > b) {
      if (b >= ft) return 17.45;
      if (d >= ft) return std::max(10.62, 10.62 + 6.83 * (d - ft) / (d - b));
      return fit_or_floor(4.63 + 5.99 * (c - ft) / (c - d), c, ft, 4.63);
    }
    return 17.45;
  }
  if (d < b) {
    if (d >= ft) return 13.91;
    if (b >= ft) return std::max(13.91, 13.91 + 1.15 * (ft - d) / (b - d));
    return fit_or_floor(6.67 + 8.39 * (c - ft) / (c - b), c, ft, 6.67);
  }
  if (d > b) {
    if (b >= ft) return 15.06;
    if (d >= ft) return std::max(13.91, 13.91 + 1.15 * (d - ft) / (d - b));
    return fit_or_floor(6.67 + 7.24 * (c - ft) / (c - d), c, ft, 6.67);
  }
  return 15.06;
}

double CONFSURF(double s1, double s2, double fc, int form, double ft) {
  if (form != 2 && form != 3) return std::numeric_limits<double>::quiet_NaN();
  double K = 0, B = 0, Lc = 0, W = 0;
  if (form == 2) {
    // Mean lateral compression over fc, zero in net tension: s1 = -4, s2 = -8 and fc = 50 give
    // 0.12.
    const double rho = std::max(0.0, -(s1 + s2) / 2) / fc;
    K = OTTOSENK(fc, ft, rho);
    const double fbc = 1.16 * fc;
    B = K * (fbc - ft) / (9 * fc) + (fc / ft - fc / fbc) / 3;
    Lc = 0.8660254037844386 * (fc / ft + 1 - (ft / fc + 1) * K / 3);
    // B, Lc and W are tied together so that with s1 = s2 = 0 the root is x = -fc, whatever K is.
    W = (fc / ft - 1) - 2 * B - (K / 3) * (ft / fc - 1);
  }
  double x = -std::sqrt(s1 * s1 + s2 * s2 + fc * fc);
  for (int it = 0; it < 50; ++it) {
    double J2 = ((x - s1) * (x - s1) + (s2 - x) * (s2 - x) + (s1 - s2) * (s1 - s2)) / 6;
    // The start point lies below both lateral stresses, so J2 > 0; the floor
    // only keeps a step that lands on the hydrostatic axis finite.
    J2 = std::max(J2, 1e-18);
    const double sJ = std::sqrt(J2);
    const double I1 = s1 + s2 + x;
    const double g = 2 * x - s1 - s2;
    double F, dF;
    if (form == 2) {
      const double m = I1 / 3;
      const double L = Lc + 4.5 * W * (x - m) * (s2 - m) * (s1 - m) / (2 * std::pow(J2, 1.5));
      F = K * J2 / (fc * fc) + L * sJ / fc + B * I1 / fc - 1;
      // L is held constant in this slope although it varies with x; that alters the steps, not the
      // root.
      dF = g * L / (6 * fc * sJ) + g * (K / 3) / (fc * fc) + B / fc;
    } else {
      F = 0.33513333333333334 * (6 * J2) / (fc * fc) + 0.9714 * sJ / fc + 9.1412 * s1 / fc + 0.2312 * I1 / fc - 1;
      dF = 0.6702666666666667 * g / (fc * fc) + 0.16190000000000002 * g / (fc * sJ) + 0.2312 / fc;
    }
    if (dF == 0 || !std::isfinite(dF)) break;
    const double step = F / dF;
    const double xn = x - step;
    const bool done = std::fabs(step) <= 1e-5 && std::fabs(xn - x) <= 1e-5;
    x = xn;
    if (done) break;
  }
  return x;
}

}  // namespace kx
