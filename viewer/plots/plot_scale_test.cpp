#include "viewer/plots/plot_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct ScaleCase {
  float a, b;
  float m, p, min, max;
  int n;
  std::vector<std::string> labels;  // the major tick labels, first to last
  bool exponent;
  int k;
};

std::vector<std::string> range_labels(int from, int to, int step) {
  std::vector<std::string> out;
  for (int v = from; v <= to; v += step) out.push_back(std::to_string(v));
  return out;
}

// Each window worked out by hand: raw step = (b - a) / 10 scaled into
// [1, 10) by p, m the first of 1, 2, 5 above it, the centre snapped to a
// multiple of m p, five steps either side, one widening when the data stick
// out, and an end cut back to zero when the data lie on one side of it.
TEST(NiceAxisStep, WindowsOfTypicalRanges) {
  const std::vector<ScaleCase> cases = {
      // raw 9.5 -> m 1 at p 10; centre 4.75 -> 5: window 0..100.
      {0, 95, 1, 10, 0, 100, 10, range_labels(0, 100, 10), false, 1},
      // raw 9.6: 10..110 misses 8; widened to m 2: -40..160; all positive,
      // so cut at zero: 0..160 in 8 steps of 20.
      {8, 104, 2, 10, 0, 160, 8, range_labels(0, 160, 20), false, 1},
      // Constant: 2..4, raw 0.2 / 0.1 = 2 -> m 5 at p 0.1; centre 30 -> 30:
      // 0.5..5.5, labelled with two decimals.
      {3, 3, 5, 0.1f, 0.5f, 5.5f, 10,
       {"0.50", "1.00", "1.50", "2.00", "2.50", "3.00", "3.50", "4.00", "4.50", "5.00", "5.50"}, false, -1},
      // raw 4.8 -> m 5; centre -26 -> -25: -50..0, ending exactly at zero.
      {-50, -2, 5, 1, -50, 0, 10, range_labels(-50, 0, 5), false, 0},
      // raw 1.11 -> m 2; centre 2.35 -> 2: -8..12 with zero inside.
      {-3.2f, 7.9f, 2, 1, -8, 12, 10, range_labels(-8, 12, 2), false, 0},
      // raw 2.49 at p 1e4 -> m 5; centre 12.55 -> 15: -1e5..4e5, cut at
      // zero: 0..4e5 in 8 steps; labels in units of 1e4 with x10^4.
      {1000, 250000, 5, 10000, 0, 400000, 8, range_labels(0, 40, 5), true, 4},
      // raw 1 at p 1e4 -> m 1; centre 10: 5e4..1.5e5, labels 5..15.
      {50000, 150000, 1, 10000, 50000, 150000, 10, range_labels(5, 15, 1), true, 4},
      // raw 1.9 at p 1e-5 -> m 2; centre 21.5 -> 22: 0.00012..0.00032,
      // labels 12, 14, ..., 32 in units of 1e-5.
      {0.00012f, 0.00031f, 2, 1e-5f, 0.00012f, 0.00032f, 10, range_labels(12, 32, 2), true, -5},
      // raw 4 at p 1e-4 -> m 5; centre -20 -> -20: -0.0045..0.0005; the
      // data end at zero, so the top is cut to zero and n drops to 9.
      {-0.004f, 0, 5, 1e-4f, -0.0045f, 0, 9, range_labels(-45, 0, 5), true, -4},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " .. " + std::to_string(c.b));
    const AxisScale s = ScaleAxis(c.a, c.b);
    EXPECT_EQ(s.n, c.n);
    EXPECT_FLOAT_EQ(s.m, c.m);
    EXPECT_NEAR(s.p, c.p, c.p * 1e-5f);
    EXPECT_NEAR(s.min, c.min, c.p * 1e-3f);
    EXPECT_NEAR(s.max, c.max, c.p * 1e-3f);
    // The window is n steps wide and covers the data.
    EXPECT_NEAR(s.max - s.min, s.n * s.m * s.p, c.p * 1e-3f);
    EXPECT_LE(s.min, c.a + c.p * 1e-3f);
    EXPECT_GE(s.max, c.b - c.p * 1e-3f);
    EXPECT_EQ(s.Exponent(), c.k);
    EXPECT_EQ(s.ShowsExponent(), c.exponent);

    const std::vector<AxisTick> ticks = s.Ticks();
    ASSERT_EQ(static_cast<int>(ticks.size()), 5 * s.n + 1);
    std::vector<std::string> labels;
    for (const AxisTick& t : ticks) {
      EXPECT_EQ(t.major, t.v % 5 == 0);
      if (t.major) labels.push_back(t.label);
      else EXPECT_TRUE(t.label.empty());
    }
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(NiceAxisStep, DataThatAreNotNumbersGetAUnitWindow) {
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    const AxisScale s = ScaleAxis(bad, 1.0f);
    EXPECT_TRUE(std::isfinite(s.min) && std::isfinite(s.max));
    EXPECT_LT(s.min, s.max);
    EXPECT_GT(s.n, 0);
  }
  // A constant too large for a unit widening in single precision.
  const AxisScale big = ScaleAxis(6e8f, 6e8f);
  EXPECT_LT(big.min, 6e8f);
  EXPECT_GT(big.max, 6e8f);
  EXPECT_GT(big.n, 0);
}

// The rectangle (100, 50)-(300, 250) over x 0..10 and y -5..5: y min lies on
// the bottom edge, y max on the top.
TEST(MapToScreen, CornersCentreAndOutsidePoints) {
  auto sx = [](float x) { return MapToScreen(ScreenAxis::X, 100, 50, 300, 250, 0, 10, -5, 5, x, 0); };
  auto sy = [](float y) { return MapToScreen(ScreenAxis::Y, 100, 50, 300, 250, 0, 10, -5, 5, 0, y); };
  EXPECT_FLOAT_EQ(sx(0), 100);
  EXPECT_FLOAT_EQ(sx(10), 300);
  EXPECT_FLOAT_EQ(sy(-5), 250);
  EXPECT_FLOAT_EQ(sy(5), 50);
  EXPECT_FLOAT_EQ(sx(5), 200);
  EXPECT_FLOAT_EQ(sy(0), 150);
  EXPECT_FLOAT_EQ(sx(2.5f), 150);
  EXPECT_FLOAT_EQ(sy(2.5f), 100);
  // Outside the window: clamped to the edges.
  EXPECT_FLOAT_EQ(sx(-3), 100);
  EXPECT_FLOAT_EQ(sx(20), 300);
  EXPECT_FLOAT_EQ(sy(-9), 250);
  EXPECT_FLOAT_EQ(sy(9), 50);
  // Each form reads only its own coordinate.
  EXPECT_FLOAT_EQ(MapToScreen(ScreenAxis::X, 100, 50, 300, 250, 0, 10, -5, 5, 5, 1e9f), 200);
  EXPECT_FLOAT_EQ(MapToScreen(ScreenAxis::Y, 100, 50, 300, 250, 0, 10, -5, 5, -1e9f, 0), 150);
}

}  // namespace
