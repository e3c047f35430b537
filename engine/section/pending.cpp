// PENDING material blocks: neutral values (see pending.h).
#include "section/pending.h"

namespace kx {

void HOTPROP(int, double, HotFac& H) { H = HotFac{}; }
void RATEDIF(int, double, double, double, double, double, double, double, double, double, double, double,
             RateFac& R) {
  R = RateFac{};
}

}  // namespace kx
