// Confinement and dilatation of concrete: the strength and strain
// enhancement factors of concrete under lateral compression, the confined
// strength on a three-dimensional failure surface, and the Poisson ratio of
// a layer as it approaches crushing or cracks. Stresses in MPa, compression
// negative; fc and ft positive; strains negative in compression.
#pragma once

#include <algorithm>

namespace kx {

// Strength (Ks) and strain (Ke) enhancement factors of one principal
// direction from the normal stresses sx, sy, sz of the previous pass.
// base: Compression Base Curve code (7, 8, 9 change Ke); opt: Confinement
// Strength code.
void CONFINE(int base, int opt, int ignored, double sx, double sy, double sz, double fcd, double& Ks,
             double& Ke, double ftd);
// Confined strength (negative) at failure for the lateral stresses s1 >= s2,
// surface form 2 (Ottosen) or 3 (Selby); NaN for any other form.
double CONFSURF(double s1, double s2, double fc, int form, double ft);
// Parameter K of the Ottosen surface for the confinement ratio rho.
double OTTOSENK(double fc, double ft, double rho);
// Poisson ratio of a principal direction by the Concrete Dilatation code.
// ecrd cracking strain, e0d peak strain, epd softened peak strain (both
// negative), e the strain of the direction, eh its largest tensile strain so
// far, dir 1 or 2.
[[gnu::always_inline]] inline double DILAT(int opt, int /*mode*/, double nu0, double ecrd, double e0d, double /*ignored*/, double e,
                    double eh, double sx, double sy, double sz, int dir, double epd, double fcd) {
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
      std::sort(v, v + 3);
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

}  // namespace kx
