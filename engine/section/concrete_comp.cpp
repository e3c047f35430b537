/*
 * Serves callers without a ready logarithm of fcd: it computes std::log(fcd) and forwards to the
 * inline overload.
 */
#include "section/concrete_comp.h"

#include <algorithm>
#include <cmath>

namespace kx {

double CONCCOMP(int base, int post, int soft, double e0d, double e, double ep, double fp, double Ecd,
                double& b, double c, double fcd, int fibre) {
  return CONCCOMP(base, post, soft, e0d, e, ep, fp, Ecd, b, c, fcd, fibre, std::log(fcd));
}

}  // namespace kx
