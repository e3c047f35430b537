#include "viewer/plots/plot_axes.h"

#include <gtest/gtest.h>

#include <string>

// A window of 0 .. 250000 is labelled in units of 1e5 (an exponent of 5):
// the last major x and y ticks carry "x10" and the exponent as a whole number.
TEST(PlotAxes, LastMajorTicksCarryTheExponent) {
  const AxisScale a = ScaleAxis(1000.0f, 250000.0f);
  ASSERT_TRUE(a.ShowsExponent());
  const PlotMapping map{100, 50, 500, 450, a, a};
  const PlotAxes axes = PlaceAxes(map, 1000.0f, 250000.0f, 1000.0f, 250000.0f);
  EXPECT_EQ(axes.xaxis, a.min);
  EXPECT_EQ(axes.sx, 1);

  CRecordingCanvas dc;
  DrawAxisTicks(dc, map, axes);
  int x10 = 0, exponents = 0;
  for (const auto& op : dc.ops) {
    if (op.kind != CRecordingCanvas::Kind::Text) continue;
    if (op.text == "x10") ++x10;
    if (op.font == PlotFont::Exponent) {
      ++exponents;
      EXPECT_EQ(op.text, std::to_string(a.Exponent()));
    }
  }
  EXPECT_EQ(x10, 2);
  EXPECT_EQ(exponents, 2);
}
