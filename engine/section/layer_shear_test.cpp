// The layer update under a given shear stress (shear input mode 1): a layer
// cracked by longitudinal tension carries a shear stress of either sign. The
// two cases are mirror images about the member axis, so the shear strain
// changes its sign and the crack spacing and crack width stay the same.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/layer.h"
#include "section/section_testkit.h"

namespace {

using namespace kx;

struct Shot {
  double gam, ey, wcr, sp1, theta;
};

// One call of the layer update on a fresh single-layer section with
// transverse steel, at the longitudinal strain ex and the shear stress tau.
Shot shear_layer(double ex, double tau) {
  kxtest::SectionSpec sp = kxtest::stirruped_layer();
  kxtest::make_section(sp);
  Model& M = MDL();
  M.MODELOPT(OPT_COMP_BASE) = 1;
  M.MODELOPT(OPT_TENSION_STIFF) = 1;
  M.MODELOPT(OPT_TENSION_SOFT) = 1;
  M.MODELOPT(OPT_STEEL_HYST) = 1;
  STATE().ITER = 1;
  LayerState& L = LAY(1, 1);
  LayerCall C;
  C.mode = 1;
  C.ex = ex;
  C.tau = tau;
  LAYER_OF_MEMBER(C, 1, 1, L, HotFac{}, RateFac{});
  return {C.gam, C.ey, C.wcr, L.sp1, L.theta};
}

TEST(LayerShear, ReversedShearStressMirrorsTheCrackedLayer) {
  std::ostringstream out;
  std::istringstream in;
  const EngineIO saved = IO();
  IO() = EngineIO{&out, &in, "."};
  for (double tau : {0.5, 1.0}) {
    const Shot p = shear_layer(1.5e-3, tau);
    const Shot n = shear_layer(1.5e-3, -tau);
    // A diagonally cracked layer: the crack normal is well away from both
    // axes, on opposite sides of the member axis for the two signs.
    EXPECT_GT(p.gam, 1e-4) << tau;
    EXPECT_GT(p.theta, 0.1) << tau;
    EXPECT_LT(n.theta, -0.1) << tau;
    EXPECT_NEAR(-p.gam, n.gam, 1e-6 * std::fabs(p.gam)) << tau;
    EXPECT_NEAR(p.ey, n.ey, 1e-6 * std::fabs(p.ey)) << tau;
    EXPECT_NEAR(p.sp1, n.sp1, 1e-6 * p.sp1) << tau;
    EXPECT_NEAR(p.wcr, n.wcr, 1e-6 * p.wcr) << tau;
    // The spacings of the layer's two reinforcement directions (both the
    // section depth here) bound the spacing of an inclined crack.
    EXPECT_LE(n.sp1, 500.0) << tau;
    EXPECT_LT(n.wcr, 1.0) << tau;
  }
  IO() = saved;
  EXPECT_EQ("", out.str());
}

}  // namespace
