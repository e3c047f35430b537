// Confinement and dilatation of concrete: the strength and strain
// enhancement factors of concrete under lateral compression, the confined
// strength on a three-dimensional failure surface, and the Poisson ratio of
// a layer as it approaches crushing or cracks. Stresses in MPa, compression
// negative; fc and ft positive; strains negative in compression.
#pragma once

#include <algorithm>
#include <cmath>

namespace kx {

// Sorts three values into ascending order, the way std::sort does (an
// insertion sort that keeps equal values in their order).
inline void sort3(double v[3]) {
  for (int i = 1; i < 3; ++i) {
    const double x = v[i];
    if (x < v[0]) {
      for (int j = i; j > 0; --j) v[j] = v[j - 1];
      v[0] = x;
    } else {
      int j = i;
      while (x < v[j - 1]) {
        v[j] = v[j - 1];
        --j;
      }
      v[j] = x;
    }
  }
}

// Confined strength (negative) at failure for the lateral stresses s1 >= s2,
// surface form 2 (Ottosen) or 3 (Selby); NaN for any other form.
double CONFSURF(double s1, double s2, double fc, int form, double ft);
// Parameter K of the Ottosen surface for the confinement ratio rho.
double OTTOSENK(double fc, double ft, double rho);
// Poisson ratio of a principal direction by the Concrete Dilatation code.
// ecrd cracking strain, e0d peak strain, epd softened peak strain (both
// negative), e the strain of the direction, eh its largest tensile strain so
// far, dir 1 or 2.
[[gnu::always_inline]] inline double DILAT(int opt, int /*mode*/, double nu0, double ecrd, double e0d,
                                           double /*ignored*/, double e, double eh, double sx, double sy, double sz,
                                           int dir, double epd, double fcd) {
  if (e <= 0) {
    if (opt == 1 || opt == 2) {
      if (e < 0.5 * e0d) {
        const double r = 2 * e / e0d - 1;
        return std::min(0.5, nu0 * (1 + 1.5 * r * r));
      }
      return std::min(0.5, nu0);
    }
    if (opt >= 3 && opt <= 6) {
      double v[3] = {sx, sy, sz};
      sort3(v);
      const double S = dir == 2 ? v[2] + v[0] : v[0] + v[1];
      // A softened peak strain of zero leaves no strain scale: the initial
      // ratio stands (the growth term would divide by zero).
      if (!(epd < 0)) return nu0;
      const double k = 1.9 + 24.2 * std::max(0.0, -S / 2) / fcd;
      double nu = nu0 - k * e / (1000 * epd * epd);
      nu = std::min(1.1, std::max(nu0, nu));
      if (opt >= 5) nu = std::min(0.5, nu);
      return nu;
    }
    return nu0;
  }
  const double g = std::max(e, eh);
  if (g < ecrd) return nu0;
  if (g > 2 * ecrd) return 0.0;
  return nu0 * (1 - g / (2 * ecrd));
}

// Strength (Ks) and strain (Ke) enhancement factors of one principal
// direction from the normal stresses sx, sy, sz of the previous pass.
// base: Compression Base Curve code (7, 8, 9 change Ke); opt: Confinement
// Strength code.
[[gnu::always_inline]] inline void CONFINE(int base, int opt, int /*ignored*/, double sx, double sy, double sz,
                                           double fcd, double& Ks, double& Ke, double ftd) {
  Ks = 1;
  Ke = 1;
  // Without a confinement law or a base curve that uses the lateral stresses
  // the factors are 1.
  if ((opt < 1 || opt > 4) && base != 7 && base != 8 && base != 9) return;
  // No lateral compression (and a strength to divide by): code 1 and the
  // base curves' strain factor are 1 as well, every term below being a
  // zero; the surfaces of codes 2 to 4 are not.
  if (sx >= 0 && sy >= 0 && sz >= 0 && fcd > 0 && opt != 2 && opt != 3 && opt != 4) return;
  double v[3] = {std::min(sx, 0.0), std::min(sy, 0.0), std::min(sz, 0.0)};
  if (opt != 3 && sz == 0 && !std::signbit(sz) && !std::isnan(sx) && !std::isnan(sy)) {
    // Plane stress (sz = +0): the sort leaves that +0 last, since the
    // others are at most zero and equal values keep their order, and
    // before it the larger of the two in-plane values (the second of two
    // equal ones, a signed zero included). The least one is read by code 3
    // alone.
    v[1] = std::max(v[1], v[0]);
  } else {
    sort3(v);
  }
  const double s3 = v[0], s2 = v[1], s1 = v[2];
  const double g = std::min(1.15 * fcd, s1 - s2);
  const double h = -s1;
  const double o = 0.92 * g / fcd - 0.76 * (g / fcd) * (g / fcd);
  Ks = 1;
  Ke = 1;
  switch (opt) {
    case 1:
      Ks = std::max(1.0, 1 + o + 4 * h / fcd);
      Ke = 5 * (Ks - 1) + 1;
      break;
    case 2:
      Ks = std::max(1.0, std::fabs(CONFSURF(s1, s2, fcd, 2, ftd)) / fcd);
      Ke = std::max(1.0, 1 + std::max(0.0, 24.44 - 0.116 * fcd) * std::max(0.0, -(s1 + s2) / 2) / fcd);
      break;
    case 3: {
      const double u = CONFSURF(s1, s2, fcd, 3, ftd);
      const double k = std::fabs(u) / fcd;
      const double q = s3 / u;
      const double F = k < 3 ? 1 + 13.7175 * std::sqrt(k) - 24.4151 * k + 13.3133 * k * k -
                                   2.8194 * k * k * k + 0.2036 * k * k * k * k
                             : 5 * k - 4;
      Ks = k;
      Ke = q * F + (1 - q) * k;
      break;
    }
    case 4: {
      const double u = fcd < 60 ? std::pow(1 + 10 * h / fcd, 0.6) : std::sqrt(1 + 14 * h / fcd);
      Ks = std::max(1.0, o + u);
      Ke = (69.4 - 13.2 * std::log(fcd)) * h / fcd + 1;
      break;
    }
    default:
      break;
  }
  if (base == 7 || base == 8 || base == 9) Ke = 5 * o + (17 - 0.06 * fcd) * std::max(0.0, h) / fcd + 1;
}

}  // namespace kx
