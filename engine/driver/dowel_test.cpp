// Dowel action of the bars: the dowel stiffness and strength of a bar layer
// and the dowel end moment of a member, worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "driver/memupdate.h"
#include "tables/state.h"
#include "input/structure_testkit.h"

using namespace kx;

namespace {

// One member of a 400 mm deep type: four concrete layers of 100 mm (centres
// at 50, 150, 250 and 350 mm), two bars of 20 mm (628.3 mm2) at 50 and at
// 350 mm, fc = 25 MPa, Fy = 400 MPa; Rebar Dowel Action on.
void dowel_model() {
  kxtest::S5 s;
  s.specs = {"1 25 /"};
  s.rebars = {"1 1 50 628.3185307 20 400 550 200000 8 80 0 0", "1 2 350 628.3185307 20 400 550 200000 8 80 0 0"};
  ASSERT_EQ(kxtest::read_struct(s.text(), "", 0, 1).status, 0);
  reset_geometry();
  reset_state();
  GEOMASS();
  INITSTATE();
}

}  // namespace

TEST(Dowel, StiffnessAndStrengthOfABarLayer) {
  dowel_model();
  // n = 2 bars; strength 1.27 Db^2 sqrt(fc) n = 1.27 x 400 x 5 x 2;
  // stiffness n pi Es Ib beta^2 with Ib = pi Db^4 / 64 and
  // beta = (101.6 sqrt(fc) Db^-0.667 Db / (4 Es Ib))^0.25 = 0.021639.
  const RebarLayer& B = MDL().REBARTAB(1, 1);
  EXPECT_NEAR(B.dowelF, 5080.0, 1e-4);
  EXPECT_NEAR(B.dowelK, 4.6213e6, 1e3);
}

TEST(Dowel, EndMomentOfAMember) {
  // Bar 1 (Ys 50) averages the layers at 50 and 150 mm, bar 2 (Ys 350)
  // those at 250 and 350 mm (within 7.5 x 20 = 150 mm). With dowel
  // stiffness 1e6: bar 1 a = (0.001 + 0.003) / 2 = 0.002, F = 2000 (the
  // stiffness governs); bar 2 a = 0.3, F = 5080 sqrt(q) (the strength
  // governs), q = 400 less the bar's tension. Moment -T z / 6000 with
  // T = sum F x L, L = 1000.
  struct Case {
    std::string name;
    double r1, r2;
    double stress2 = 0;   // tensile stress of bar 2 (MPa)
    int fracC2 = 0, fracT2 = 0;
    double fyt2 = 1;      // temperature factor of bar 2
    double moment;        // kN-mm
  };
  const double full = (2000.0 + 5080.0 * 20.0) * 1000.0 / 6000.0;
  const std::vector<Case> cases = {
      {"r1 governs, positive", 0.002, 0.001, 0, 0, 0, 1, full},
      {"r1 governs, negative", -0.002, 0.001, 0, 0, 0, 1, -full},
      {"r2 governs, positive", 0.001, 0.002, 0, 0, 0, 1, full},
      {"r2 governs, negative", 0.001, -0.002, 0, 0, 0, 1, -full},
      {"equal, opposite signs", 0.001, -0.001, 0, 0, 0, 1, 0.0},
      {"equal, both positive", 0.001, 0.001, 0, 0, 0, 1, full},
      {"equal, both negative", -0.001, -0.001, 0, 0, 0, 1, -full},
      {"no rotation", 0.0, 0.0, 0, 0, 0, 1, -full},
      {"bar 2 in tension", 0.002, 0.001, 300, 0, 0, 1, (2000.0 + 5080.0 * 10.0) * 1000.0 / 6000.0},
      {"bar 2 in compression", 0.002, 0.001, -300, 0, 0, 1, full},
      {"bar 2 hot", 0.002, 0.001, 0, 0, 0, 0.25, (2000.0 + 5080.0 * 10.0) * 1000.0 / 6000.0},
      {"bar 2 fractured before", 0.002, 0.001, 0, 1, 0, 1, 2000.0 * 1000.0 / 6000.0},
      {"bar 2 fractured now", 0.002, 0.001, 0, 0, -1, 1, 2000.0 * 1000.0 / 6000.0},
  };
  for (const Case& c : cases) {
    dowel_model();
    Model& M = MDL();
    M.REBARTAB(1, 1).dowelK = M.REBARTAB(2, 1).dowelK = 1e6;
    const double dw[] = {0.001, -0.003, 0.5, -0.1};
    for (int j = 1; j <= 4; ++j) LAY(1, j).dowel = dw[j - 1];
    BarState& B2 = BAR(1, 2);
    B2.stress = c.stress2;
    B2.fracC = c.fracC2;
    B2.fracT = c.fracT2;
    B2.fyt = c.fyt2;
    EXPECT_NEAR(DOWELMOMENT(1, 1000.0, c.r1, c.r2), c.moment, 1e-6 * std::max(1.0, std::fabs(c.moment)))
        << c.name;
  }
}
