#include "section/sectprop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tables/model.h"

using namespace kx;

namespace {

// A rectangular type b x h in nl equal layers, with bars (depth, area).
void rect(int t, double b, double h, int nl, std::initializer_list<std::pair<double, double>> bars,
          double Es = 200000.0, double Ec = 25000.0) {
  Model& M = MDL();
  M.NCLAY(t) = nl;
  M.MTPROP(t).H = h;
  M.MTCONC(t).Ec = Ec;
  for (int q = 1; q <= nl; ++q) {
    M.LAYERTAB(q, t).Dc = h / nl;
    M.LAYERTAB(q, t).Wc = b;
    M.LAYERTAB(q, t).yL = (q - 0.5) * h / nl;
  }
  int k = 0;
  for (auto& bar : bars) {
    ++k;
    M.REBARTAB(k, t).Ys = bar.first;
    M.REBARTAB(k, t).As = bar.second;
    M.REBARTAB(k, t).Es = Es;
  }
  M.NSLAY(t) = k;
}

}  // namespace

TEST(SectionProperties, SinglyReinforcedRectangle) {
  reset_model();
  rect(1, 300, 500, 10, {{450, 1000}});
  double xt = 0, xb = 0;
  const double It = cracked_inertia(1, true, &xt);
  const double Ib = cracked_inertia(1, false, &xb);
  // Closed form with n = 8: 150 x^2 = 8000 (450 - x).
  const double x = (-8000 + std::sqrt(8000.0 * 8000 + 4 * 150 * 8000 * 450.0)) / 300;
  EXPECT_NEAR(xt, x, 0.01);
  EXPECT_NEAR(xt, 130.5, 0.1);
  EXPECT_NEAR(It, 300 * x * x * x / 3 + 8000 * (450 - x) * (450 - x), 1e-4 * It);
  EXPECT_NEAR(It, 1.0389e9, 0.0001e9);
  // Bottom face in compression: the bar sits 50 mm from it, in the
  // compression zone's reach: 150 x^2 = 8000 (50 - x).
  const double x2 = (-8000 + std::sqrt(8000.0 * 8000 + 4 * 150 * 8000 * 50.0)) / 300;
  EXPECT_NEAR(xb, x2, 0.01);
  EXPECT_NEAR(Ib, 5.86e6, 0.01e6);

  SECTPROP(1);
  EXPECT_DOUBLE_EQ(MDL().MTPROP(1).Icr_top, It);
  EXPECT_DOUBLE_EQ(MDL().MTPROP(1).Icr_bot, Ib);
}

TEST(SectionProperties, SymmetricSectionGivesEqualFaces) {
  reset_model();
  rect(2, 250, 400, 8, {{50, 600}, {350, 600}});
  SECTPROP(2);
  EXPECT_NEAR(MDL().MTPROP(2).Icr_top, MDL().MTPROP(2).Icr_bot, 1e-6 * MDL().MTPROP(2).Icr_top);
  // Doubly reinforced with n = 8: 125 x^2 + 7*600 (x - 50) = 8*600 (350 - x).
  const double a = 125, b = 4200 + 4800, c = -(4200 * 50 + 4800 * 350.0);
  const double x = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
  const double I = 250 * x * x * x / 3 + 4200 * (x - 50) * (x - 50) + 4800 * (350 - x) * (350 - x);
  EXPECT_NEAR(MDL().MTPROP(2).Icr_top, I, 1e-4 * I);
}

TEST(SectionProperties, DegenerateTypesEndWithFiniteValues) {
  reset_model();
  rect(3, 300, 500, 10, {});  // no bars: the search ends by the step limit
  SECTPROP(3);
  EXPECT_TRUE(std::isfinite(MDL().MTPROP(3).Icr_top));
  EXPECT_TRUE(std::isfinite(MDL().MTPROP(3).Icr_bot));
  rect(4, 300, 500, 0, {{450, 1000}});  // no concrete layers
  SECTPROP(4);
  EXPECT_EQ(MDL().MTPROP(4).Icr_top, 0.0);
  rect(5, 300, 500, 10, {{600, 1000}});  // bar beyond the far face
  SECTPROP(5);
  EXPECT_TRUE(std::isfinite(MDL().MTPROP(5).Icr_top));
}

// A section deeper than any real one (where x + 10 == x long before the
// axis) and a bar far beyond it: the search gives up after its pass limit
// instead of stepping for ever. The reader refuses such a bar; this is the
// search's own bound.
TEST(SectionProperties, SearchEndsForAnAbsurdDepth) {
  reset_model();
  rect(1, 300, 1e20, 2, {{4.5e20, 1000}});
  double x = 0;
  const double I = cracked_inertia(1, true, &x);
  EXPECT_TRUE(x > 0 && x < 1e20);
  EXPECT_FALSE(std::isnan(I));
}
