// The layer update's inner loop ends on states that a relative test on the
// strains alone cannot see settle: a transverse strain at rest beside the
// layer's axial strain, strains within the floor of zero, and the shear
// strain of a layer that has failed. Each ends well before the pass limit,
// in the state an engineer expects of it.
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

struct Call {
  int pass;
  double gam, ey, sigx, sigy, f1, f2;
};

// One call of the layer update on a fresh single-layer section with
// transverse steel, under the model options of examples/pushover.
Call layer_call(double ex, double tau, int mode) {
  kxtest::SectionSpec sp = kxtest::stirruped_layer();
  kxtest::make_section(sp);
  Model& M = MDL();
  M.MODELOPT(OPT_COMP_BASE) = 2;
  M.MODELOPT(OPT_COMP_POSTPEAK) = 1;
  M.MODELOPT(OPT_COMP_SOFTENING) = 1;
  M.MODELOPT(OPT_TENSION_STIFF) = 1;
  M.MODELOPT(OPT_TENSION_SOFT) = 1;
  M.MODELOPT(OPT_CONFINEMENT) = 1;
  M.MODELOPT(OPT_CRACKING) = 1;
  M.MODELOPT(OPT_CONC_HYST) = 2;
  M.MODELOPT(OPT_STEEL_HYST) = 1;
  M.MODELOPT(OPT_PREV_HISTORY) = 1;
  STATE().ITER = 1;
  LayerState& L = LAY(1, 1);
  LayerCall C;
  C.mode = mode;
  C.ex = ex;
  C.tau = tau;
  const int pass = LAYER_OF_MEMBER(C, 1, 1, L, HotFac{}, RateFac{});
  return {pass, C.gam, C.ey, L.sigx, L.sigy, L.f1, L.f2};
}

class LayerSettles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = IO();
    IO() = EngineIO{&out_, &in_, "."};
  }
  void TearDown() override { IO() = saved_; }
  std::ostringstream out_;
  std::istringstream in_;
  EngineIO saved_;
};

// Uniaxial compression without shear: the layer is free to expand sideways,
// so its transverse stress is zero and the Poisson offset carries the
// lateral expansion. The transverse strain that balances is near zero beside
// the axial strain; the loop ends in a few passes instead of halving its way
// down to the strain floor.
TEST_F(LayerSettles, UniaxialCompressionEndsWithNoTransverseStress) {
  for (int mode : {1, 2})
    for (double ex : {-1e-4, -3.85e-4, -1e-3}) {
      const Call c = layer_call(ex, 0.0, mode);
      EXPECT_LE(c.pass, 12) << mode << " " << ex;
      EXPECT_EQ(0, STATE().CONVCNT(1)) << mode << " " << ex;
      // Concrete in compression along x, at about Ec times the strain.
      EXPECT_LT(c.sigx, 0.5 * 26400 * ex) << mode << " " << ex;
      EXPECT_NEAR(0.0, c.sigy, 1e-4 * std::fabs(c.sigx)) << mode << " " << ex;
    }
}

// A layer at rest (longitudinal strain and shear stress zero, or within the
// strain floor of 1e-9): its strains, held at least 1e-9 from zero, would
// flip sign from pass to pass. The call settles with its strains at the
// floor.
TEST_F(LayerSettles, ALayerAtRestSettlesAtTheStrainFloor) {
  for (double ex : {0.0, -3e-10})
    for (double tau : {0.0, 1e-8}) {
      const Call c = layer_call(ex, tau, 1);
      EXPECT_LT(c.pass, 120) << ex << " " << tau;
      EXPECT_EQ(0, STATE().CONVCNT(1)) << ex << " " << tau;
      EXPECT_LE(std::fabs(c.gam), 2e-9) << ex << " " << tau;
      EXPECT_LE(std::fabs(c.ey), 2e-9) << ex << " " << tau;
    }
}

// A layer opened far past cracking and asked for a shear stress above what
// its cracks can transfer cannot balance: every pass throws its shear strain
// further out. Past a strain of 1 the loop stops, the layer's stresses at
// their floors, and nothing is left non-finite.
TEST_F(LayerSettles, AFailedLayerStopsWithFiniteStrains) {
  for (double tau : {4.0, -4.0}) {
    const Call c = layer_call(0.02, tau, 1);
    EXPECT_LT(c.pass, 120) << tau;
    EXPECT_GT(std::fabs(c.gam), 1.0) << tau;
    EXPECT_TRUE(std::isfinite(c.gam) && std::isfinite(c.ey) && std::isfinite(c.sigx)) << tau;
    EXPECT_LT(std::fabs(c.f1), 2.0) << tau;
  }
}

}  // namespace
