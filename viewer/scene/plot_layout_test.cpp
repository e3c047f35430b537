// Layout of the x-y response plot without GL: columns, automatic and stored
// axes, grid sweeps and their limit, tick labels; the Axis Change settings.
#include "viewer/scene/plot_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "viewer/scene/mesh.h"

using kx::PlotAxis;
using kx::PlotLayout;

namespace {

struct Plot {
  CPlotData def;
  CRecordList<CPlotRow> rows;
  PlotAxis x{0, 0, 1, 2.0f, 2, 0}, y{0, 0, 1, 0.5f, 1, 1};
  // Rows r = 0 .. n-1 with column values from f(r, column).
  template <class F>
  void Fill(int n, F f) {
    for (int r = 0; r < n; ++r) {
      auto* row = new CPlotRow();
      for (int c = 0; c < 6; ++c) row->SetValue(c, f(r, c));
      rows.Add(row);
    }
    def.SetFirstRow(0);
    def.SetRowCount(n);
  }
  PlotLayout Lay() { return kx::LayOutPlot(def, rows, x, y); }
};

std::vector<float> Values(const std::vector<kx::PlotLabel>& l) {
  std::vector<float> v;
  for (auto& x : l) v.push_back(x.value);
  return v;
}

}  // namespace

TEST(PlotLayout, ColumnsAndSeriesFollowTheIncludeFlagsAndTheXVariable) {
  struct Case {
    int xVar;
    int flags[6];
    int xColumn;
    std::vector<int> series;
    const char* title;
  } cases[] = {
      {0, {1, 1, 0, 1, 0, 0}, 0, {1, 3}, "Load Stage"},
      {0, {0, 0, 1, 0, 1, 0}, 2, {4}, "v2"},
      {3, {1, 1, 0, 1, 0, 0}, 3, {1}, "v3"},
      {3, {0, 0, 0, 1, 0, 0}, 3, {}, "v3"},
      // An x variable that is not plotted: the curves run against the stage.
      {5, {0, 1, 1, 0, 0, 0}, 0, {1, 2}, "Load Stage"},
  };
  for (const Case& c : cases) {
    Plot p;
    for (int k = 1; k <= 5; ++k) p.def.SetVariableName(k, "v" + std::to_string(k));
    for (int i = 0; i < 6; ++i) p.def.SetIncludeFlag(i, c.flags[i]);
    p.def.SetXAxisVariable(c.xVar);
    p.Fill(3, [](int r, int col) { return float(r + col); });
    PlotLayout l = p.Lay();
    EXPECT_EQ(l.x_column, c.xColumn) << c.xVar;
    EXPECT_EQ(l.x_title, c.title);
    ASSERT_EQ(l.series.size(), c.series.size());
    for (size_t i = 0; i < c.series.size(); ++i) EXPECT_EQ(l.series[i].variable, c.series[i]);
  }
}

TEST(PlotLayout, AutomaticAxesAreSymmetricAboutZeroWithAThirdOfTheHalfRangeATick) {
  // x (the load stage) 1 .. 10, y -2 .. 5.
  Plot p;
  p.def.SetIncludeFlag(0, 1);
  p.def.SetIncludeFlag(1, 1);
  p.Fill(10, [](int r, int c) { return c == 0 ? float(r + 1) : -2.0f + 7.0f * r / 9.0f; });
  PlotLayout l = p.Lay();
  EXPECT_FLOAT_EQ(p.x.min, -10);
  EXPECT_FLOAT_EQ(p.x.max, 10);
  EXPECT_FLOAT_EQ(p.y.min, -5);
  EXPECT_FLOAT_EQ(p.y.max, 5);
  EXPECT_NEAR(p.x.tick, 10 / 3.0f, 1e-5);
  EXPECT_NEAR(p.y.tick, 5 / 3.0f, 1e-5);
  EXPECT_EQ(p.x.digits, 1);
  EXPECT_EQ(p.y.digits, 1);
  EXPECT_EQ(p.x.label_every, 2);
  EXPECT_EQ(p.y.label_every, 1);
  // The origin and three steps each way: the origin belongs to both sweeps.
  ASSERT_EQ(l.x.grid.size(), 8u);
  const float xs[8] = {0, 1.5f, 3, 4.5f, 0, -1.5f, -3, -4.5f};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(l.x.grid[i], xs[i], 1e-5) << i;
  // x labels at indices 0 and 2 of each sweep, y labels on every line.
  ASSERT_EQ(l.x.labels.size(), 4u);
  EXPECT_NEAR(l.x.labels[1].value, 20 / 3.0f, 1e-4);
  EXPECT_NEAR(l.x.labels[1].p, 3.0f, 1e-5);
  EXPECT_EQ(l.x.labels[1].text, "     6.7");
  EXPECT_EQ(l.x.labels[2].text, "     0.0") << "the downward sweep's origin is not -0.0";
  EXPECT_EQ(l.y.labels.size(), 8u);
  EXPECT_TRUE(l.x.zero_axis && l.y.zero_axis);
  // One segment between neighbouring rows: row 0 at plot (0.45, -1.8).
  ASSERT_EQ(l.series.size(), 1u);
  ASSERT_EQ(l.series[0].segments.size(), 9u);
  EXPECT_NEAR(l.series[0].segments[0].x0, 0.45f, 1e-5);
  EXPECT_NEAR(l.series[0].segments[0].y0, -1.8f, 1e-5);
}

TEST(PlotLayout, AutomaticRangesCoverTheLargestMagnitude) {
  // All y negative, -10 .. -1: -10 .. 10. No magnitude above 1e-6: span
  // 1e-6, scale 4.5e6, five digits.
  Plot p;
  p.def.SetIncludeFlag(0, 1);
  p.def.SetIncludeFlag(1, 1);
  p.Fill(10, [](int r, int c) { return c == 0 ? float(r + 1) : -10.0f + r; });
  PlotLayout l = p.Lay();
  EXPECT_FLOAT_EQ(l.y.lo, -10);
  EXPECT_FLOAT_EQ(l.y.hi, 10);
  for (auto& s : l.series[0].segments) EXPECT_LE(std::fabs(s.y0), 4.5f);
  Plot q;
  q.def.SetIncludeFlag(0, 1);
  q.def.SetIncludeFlag(2, 1);
  q.Fill(4, [](int r, int c) { return c == 0 ? float(r + 1) : 0.0f; });
  l = q.Lay();
  EXPECT_NEAR(l.y.scale, 4.5e6f, 1.0f);
  EXPECT_EQ(q.y.digits, 5);
  // No curve at all: -1 .. 1 and finite labels.
  Plot e;
  l = e.Lay();
  EXPECT_FLOAT_EQ(l.x.lo, -1);
  EXPECT_FLOAT_EQ(l.y.hi, 1);
  for (auto& lab : l.y.labels) EXPECT_LE(lab.text.size(), 11u);
}

TEST(PlotLayout, StoredRangesSetTheScaleAndTheTicks) {
  // Stored x range 2 .. 8, tick 1, every label, x not automatic.
  Plot p;
  p.def.SetIncludeFlag(0, 1);
  p.def.SetIncludeFlag(1, 1);
  p.Fill(5, [](int r, int c) { return float(r * c + 3); });
  p.x = {2, 8, 0, 1.0f, 1, 0};
  PlotLayout l = p.Lay();
  EXPECT_FLOAT_EQ(l.x.scale, 1.5f);
  ASSERT_EQ(l.x.grid.size(), 7u);
  EXPECT_FLOAT_EQ(l.x.grid.front(), -4.5f);
  EXPECT_FLOAT_EQ(l.x.grid.back(), 4.5f);
  EXPECT_EQ(Values(l.x.labels), (std::vector<float>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(l.x.labels[0].text, "       2");
  EXPECT_FALSE(l.x.zero_axis);
  EXPECT_FLOAT_EQ(p.x.min, 2) << "a stored range is not overwritten";
  // 0 .. 10 counts as containing 0: the sweeps start at the left edge, which
  // carries the zero axis.
  p.x = {0, 10, 0, 2.0f, 1, 1};
  l = p.Lay();
  EXPECT_TRUE(l.x.zero_axis);
  EXPECT_FLOAT_EQ(l.x.zero_at, -4.5f);
  EXPECT_FLOAT_EQ(l.x.grid.front(), -4.5f);
  EXPECT_EQ(l.x.grid.size(), 6u + 1u) << "0, 2, .. 10 upward and the edge again downward";
}

TEST(PlotLayout, ASweepStopsAfterFiftyOneLinesAndFiftyTwoLabels) {
  struct Case {
    float max;
    size_t lines, labels;
    int tooMany;
  } cases[] = {
      {49, 50, 50, 0},   // 50 positions
      {50, 51, 51, 1},   // exactly 51: the grid sweep reports, the labels do not
      {80, 51, 52, 2},   // both sweeps report
  };
  for (const Case& c : cases) {
    Plot p;
    p.def.SetIncludeFlag(0, 1);
    p.def.SetIncludeFlag(1, 1);
    p.Fill(3, [](int r, int col) { return float(r); });
    p.x = {0, c.max, 0, 1.0f, 1, 0};
    PlotLayout l = p.Lay();
    // 0 .. max from the left edge upward, then the edge alone downward.
    EXPECT_EQ(l.x.grid.size(), c.lines + 1) << c.max;
    EXPECT_EQ(l.x.labels.size(), c.labels + 1) << c.max;
    EXPECT_EQ(l.x.too_many, c.tooMany) << c.max;
  }
}

TEST(PlotLayout, TickTextsAreBoundedAndRowsOutsideTheTableAreNotRead) {
  EXPECT_EQ(kx::TickText(-0.0f, 1), "     0.0");
  EXPECT_EQ(kx::TickText(3.14159f, 9), " 3.14159") << "at most five digits";
  EXPECT_EQ(kx::TickText(1e9f, 1), "1000000000.0");
  Plot p;
  p.def.SetIncludeFlag(0, 1);
  p.def.SetIncludeFlag(1, 1);
  p.Fill(4, [](int r, int c) { return float(r); });
  p.def.SetFirstRow(-3);
  p.def.SetRowCount(40);
  PlotLayout l = p.Lay();
  EXPECT_EQ(l.series[0].segments.size(), 3u);
}

TEST(PlotParameters, RejectedSettingsLeavePlotModeOff) {
  CMesh3d mesh;
  mesh.SetDirty(0);
  EXPECT_EQ(mesh.SetPlotParameters(0, 0, 0, 0, "x", "y", 1, 1, 1, 1, 1, 1, 0, 0, "t"), 1);
  EXPECT_EQ(mesh.plot_titles[0], "") << "all-zero limits store nothing";
  EXPECT_EQ(mesh.plot_x_tick, 2.0f);
  struct Case {
    float xTick;
    int every, digits;
    float xMin, xMax;
    int result;
  } cases[] = {{0, 1, 1, 0, 10, 1}, {1, 0, 1, 0, 10, 1}, {1, 1, -1, 0, 10, 1}, {1, 1, 1, 10, 10, 1},
               {1, 1, 1, 10, 0, 1}, {1, 1, 1, 0, 10, 0}};
  for (const Case& c : cases) {
    mesh.plot_mode = 0;
    mesh.SetDirty(0);
    EXPECT_EQ(mesh.SetPlotParameters(c.xMin, c.xMax, -1, 1, "Stage", "Load", c.xTick, 0.5f, c.every, 1, c.digits, 2,
                                     0, 1, "Pushover"),
              c.result);
    EXPECT_EQ(mesh.plot_mode, c.result == 0 ? 1 : 0);
    EXPECT_EQ(mesh.GetDirty(), c.result == 0 ? 1 : 0);
    // Stored whether accepted or not.
    EXPECT_EQ(mesh.plot_titles[0], "Stage");
    EXPECT_EQ(mesh.plot_titles[1], "Load");
    EXPECT_EQ(mesh.plot_titles[2], "Pushover");
    EXPECT_EQ(mesh.plot_x_tick, c.xTick);
    EXPECT_EQ(mesh.plot_y_auto, 1);
  }
}

TEST(PlotParameters, RoundHalfAwayFromZero) {
  const std::pair<float, int> cases[] = {{2.5f, 3}, {2.49f, 2}, {0.5f, 1}, {-0.5f, -1}, {-2.5f, -3}, {-2.4f, -2}, {0, 0}};
  for (auto [v, r] : cases) EXPECT_EQ(CMesh3d::RoundHalfAway(v), r) << v;
}
