// The detailed-output record of a layer on the output list: the total
// principal strains, the crack spacings of the two principal directions, the
// Poisson ratio nu12 and the yield-limited tensile stress, each against its
// closed form for the state the layer update ended in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/layer.h"
#include "section/section_testkit.h"

namespace {

using namespace kx;

// A single 500 mm layer of member 1, which is on the output list, with
// transverse steel and one bar layer at its centre; crack spacings of 150 mm
// along the member and 400 mm across it.
void output_layer() {
  kxtest::SectionSpec sp = kxtest::stirruped_layer();
  sp.MU = 0.15;
  sp.bars = {{250, 942.5, 440}};
  kxtest::make_section(sp);
  Model& M = MDL();
  M.LAYERTAB(1, 1).Smx = 150;
  M.LAYERTAB(1, 1).Smy = 400;
  M.MODELOPT(OPT_COMP_BASE) = 1;
  M.MODELOPT(OPT_TENSION_STIFF) = 1;
  M.MODELOPT(OPT_TENSION_SOFT) = 1;
  M.MODELOPT(OPT_STEEL_HYST) = 1;
  M.NMOUT = 1;
  M.MOUTLIST(1) = 1;
  INITSTATE();  // with the output record of the listed member
  STATE().ITER = 1;
}

LayerCall call(double ex, double tau) {
  LayerCall C;
  C.mode = 1;
  C.ex = ex;
  C.tau = tau;
  LAYER_OF_MEMBER(C, 1, 1, LAY(1, 1), HotFac{}, RateFac{});
  return C;
}

double spacing(double cosn, double sinn, double sx, double sy) {
  return 1.0 / (std::fabs(cosn) / sx + std::fabs(sinn) / sy);
}

struct Quiet {
  std::ostringstream out;
  std::istringstream in;
  EngineIO saved = IO();
  Quiet() { IO() = EngineIO{&out, &in, "."}; }
  ~Quiet() { IO() = saved; }
};

// A diagonally cracked layer: the record's totals, spacings and the reserve
// of the steel crossing the crack.
TEST(LayerOutput, CrackedLayerRecordsItsTotalsSpacingAndSteelReserve) {
  Quiet q;
  output_layer();
  BAR(1, 1).stress = 200.0;  // the bar's average stress in this evaluation
  LAY(1, 1).fst = 50.0;      // the stirrups' stress of the last evaluation
  const ConcLayer& lt = MDL().LAYERTAB(1, 1);
  const LayerCall C = call(1.5e-3, 1.0);
  const LayerOut& o = OUTREC(1, 1);
  ASSERT_GT(o.crack[1], 0.0);  // cracked
  const double th = o.strain[6];
  EXPECT_GT(std::fabs(th), 0.1);

  // E1T, E2T: principal values of the total strains (ex, ey, gxy).
  const double m = 0.5 * (C.ex + C.ey), r = std::hypot(0.5 * (C.ex - C.ey), 0.5 * C.gam);
  EXPECT_NEAR(o.strain[8], m + r, 1e-12);
  EXPECT_NEAR(o.strain[9], m - r, 1e-12);
  // The offsets turn the net principal strains away from the totals.
  EXPECT_GT(std::fabs(o.strain[8] - o.strain[4]), 1e-7);

  // SPC1: spacing of the crack normal at THETA1, as in the crack record.
  EXPECT_DOUBLE_EQ(o.strain[12], spacing(std::cos(th), std::sin(th), 150, 400));
  EXPECT_DOUBLE_EQ(o.strain[12], o.crack[2]);
  // Direction 2 is in compression: no crack, no spacing.
  ASSERT_LT(o.strain[3], 0.0);
  EXPECT_EQ(o.strain[13], 0.0);

  // TRY: what the bar and the stirrups can still add across the crack.
  const double c = std::cos(th), s = std::sin(th);
  const double Y = lt.RhoL * (440.0 - 200.0) * c * c + lt.RhoT * (400.0 - 50.0) * s * s;
  EXPECT_NEAR(o.stress[11], Y, 1e-9 * Y);
  EXPECT_LE(o.stress[4], Y + 1e-9);  // the tensile stress stays within it

  // M12: the fixed Poisson ratio of the type.
  EXPECT_DOUBLE_EQ(o.stress[9], 0.15);
}

// A layer whose transverse direction cracked in an earlier stage: the
// largest tensile strain across the member is past the cracking strain, so
// direction 2 has its spacing of its own, the crack normal turned by 90
// degrees.
TEST(LayerOutput, SecondDirectionGetsItsSpacingOnceItHasCracked) {
  Quiet q;
  output_layer();
  LayerState& L = LAY(1, 1);
  L.c.et = {0.0, 0.002, 0.0};  // largest tensile strains: none along, 2 milli-strain across
  call(1.5e-3, 0.0);
  const LayerOut& o = OUTREC(1, 1);
  const double th = o.strain[6];
  EXPECT_NEAR(th, 0.0, 1e-6);
  EXPECT_DOUBLE_EQ(o.strain[12], spacing(std::cos(th), std::sin(th), 150, 400));
  EXPECT_DOUBLE_EQ(o.strain[13], spacing(std::sin(th), std::cos(th), 150, 400));
  EXPECT_NEAR(o.strain[13], 400.0, 0.01);
}

// An uncracked layer in compression: no crack values, the spacing that its
// crack would have, direction 2 without a spacing, the cracking stress as
// the yield-limited stress, and with the variable isotropic Poisson ratio
// nu12 = nu0 (1 + 1.5 (2 e2 / e0 - 1)^2) below half the peak strain.
TEST(LayerOutput, UncrackedLayerInCompression) {
  Quiet q;
  output_layer();
  MDL().MODELOPT(OPT_DILATATION) = 1;
  const LayerCall C = call(-1.5e-3, 0.0);
  const LayerOut& o = OUTREC(1, 1);
  for (int k : {1, 3, 4, 5}) EXPECT_EQ(o.crack[k], 0.0) << k;
  const double th = o.strain[6];
  EXPECT_NEAR(std::fabs(th), std::acos(-1.0) / 2, 1e-5);  // direction 1 across the member
  EXPECT_DOUBLE_EQ(o.strain[12], spacing(std::cos(th), std::sin(th), 150, 400));
  EXPECT_DOUBLE_EQ(o.strain[12], o.crack[2]);
  EXPECT_NEAR(o.strain[12], 400.0, 0.01);
  EXPECT_EQ(o.strain[13], 0.0);
  // Cracking criterion 0: the cracking stress is ft.
  EXPECT_DOUBLE_EQ(o.stress[11], 1.95);
  const double e2 = o.strain[3];
  ASSERT_LT(e2, 0.5 * -0.002);
  const double nu = std::min(0.5, 0.15 * (1 + 1.5 * std::pow(2 * e2 / -0.002 - 1, 2)));
  EXPECT_NEAR(o.stress[9], nu, 1e-12);
  EXPECT_GT(o.stress[9], 0.15);
  // The totals: the imposed shortening and the Poisson expansion across.
  EXPECT_NEAR(o.strain[9], C.ex, 1e-12);
  EXPECT_NEAR(o.strain[8], C.ey, 1e-12);
  EXPECT_GT(o.strain[8], 0.0);
}

}  // namespace
