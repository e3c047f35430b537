// Shear modes 2 to 4 of the section analysis on an uncracked linear-elastic
// section (linear base curve, Poisson ratio 0): a shear strain g gives each
// loaded layer the shear stress G g with G = Ec / 2, so the section shear is
// G g times the area of the layers that carry it, weighted by the parabola
// of mode 3. The normal forces do not feel the shear strain.
#include <gtest/gtest.h>

#include "testkit/engine.h"

#include <sstream>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "section/moca.h"
#include "section/section_testkit.h"

namespace {

using kxtest::Console;

struct Res {
  double N, V, M, gam;
};

Res eval(double top, double bot, double g) {
  Res r{0, 12345.0, 0, g};  // the member's shear force is not used in these modes
  double emid = 0, curv = 0;
  int fail = 0;
  kx::LinkTables links;
  kx::MOCA(1, 1, r.N, r.V, r.M, top, bot, emid, curv, r.gam, 0, 0, fail, 0, 1, 0, 101, links);
  return r;
}

}  // namespace

TEST(MocaShear, UncrackedSectionShearOfModes2To4) {
  Console con;
  const double b = 300, H = 500, Ec = 30000, G = Ec / 2, g = 1e-5;
  const int nl = 50;
  const double dc = H / nl;
  // Mode 4 without transverse steel: the layers centred within h/6 .. 5h/6
  // (centres 85 .. 415 mm) carry the reference stress of the mid layer.
  const int core = 34;
  struct Case {
    int mode;
    double RhoT;
    double area;  // effective shear area, mm2
  } cases[] = {
      {2, 0.0, b * H},
      {3, 0.0, b * H * (2.0 / 3.0 + 1.0 / (3.0 * nl * nl))},
      {4, 0.0, b * dc * core},
      {4, 0.002, b * H},  // every layer holds transverse steel
  };
  for (const Case& c : cases) {
    kxtest::SectionSpec s;
    s.b = b, s.H = H, s.nl = nl, s.Ec = Ec, s.MU = 0, s.RhoT = c.RhoT;
    s.bars = {kxtest::BarSpec{50, 942}, kxtest::BarSpec{450, 942}};
    kxtest::make_section(s);
    kx::MDL().ISHEAR = c.mode;
    const double V = G * g * c.area * 0.001;
    Res pure = eval(0, 0, g);
    EXPECT_NEAR(pure.V, V, 1e-6 * V) << c.mode << " " << c.RhoT;
    EXPECT_EQ(pure.gam, g);  // the shear strain is an input here
    EXPECT_NEAR(pure.N, 0, 0.01);  // strains are floored at 1e-9 in the layer update
    if (c.mode == 4) {
      EXPECT_NEAR(kx::STATE().MSHEAR(1), G * g, 1e-9);
      EXPECT_EQ(kx::LAY(1, 1).gamma, g);
    }
    // With bending: the same shear, and the normal forces of g = 0.
    Res bent = eval(-1.0e-4, 6.0e-5, g);
    Res plain = eval(-1.0e-4, 6.0e-5, 0);
    EXPECT_NEAR(bent.V, V, 1e-3 * V) << c.mode;
    EXPECT_NEAR(bent.N, plain.N, 1e-6 * std::fabs(plain.N));
    EXPECT_NEAR(bent.M, plain.M, 1e-6 * std::fabs(plain.M));
    EXPECT_NEAR(plain.V, 0, 0.01);
  }
  EXPECT_EQ(con.out.str(), "");
}
