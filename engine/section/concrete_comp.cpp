#include "section/concrete_comp.h"

#include <algorithm>
#include <cmath>

namespace kx {

double COMPSOFT(int soft, int slip, double e1, double e2, double e0d, double fcd) {
  double r = std::min(400.0, -e1 / e2);
  double Cs = slip > 0 ? 0.55 : 1.0;
  double f = 1.0;
  switch (soft) {
    case 1:
    case 9:
      f = (r - 0.281 > 0) ? 1.0 / (1.0 + 0.35 * Cs * std::pow(r - 0.28, 0.8)) : 1.0;
      break;
    case 2: {
      double Cd = std::max(0.0, -0.27 * e1 / e0d - 0.0999);
      f = 1.0 / (1.0 + Cs * std::min(50.0, Cd));
      break;
    }
    case 3: f = 1.0 / (0.85 - 0.27 * e1 / e2); break;
    case 4: f = 1.0 / (0.8 - 0.34 * e1 / e0d); break;
    case 5: f = 1.0 / (1.0 + Cs * std::max(0.0, 0.23 * r)); break;
    case 6: f = std::max(0.85, 1.0 / (0.8 - 0.34 * e1 / e0d)); break;
    case 7: f = std::max(0.65, 1.15 - 125.0 * e1); break;
    case 8:
      if (e1 > 0)
        f = fcd < 60 ? 1.0 / (0.27 + 0.96 * std::pow(-e1 / e0d, 0.167))
                     : 1.0 / (0.8 + 0.6 * std::pow(e1 + 0.0002, 0.39));
      break;
    default: f = 1.0; break;
  }
  if (f > 1.0) return 1.0;
  if (soft >= 0 && soft <= 5) return std::max(0.2, f);
  if (soft >= 6 && soft <= 9) return std::max(0.01, f);
  return 1.0;
}

double CONCCOMP(int base, int post, int soft, double e0d, double e, double ep, double fp, double Ecd,
                double& b, double c, double fcd, int fibre) {
  return CONCCOMP(base, post, soft, e0d, e, ep, fp, Ecd, b, c, fcd, fibre, std::log(fcd));
}

}  // namespace kx
