#include "viewer/plots/plotter_draw.h"

#include <gtest/gtest.h>

namespace {

using Kind = CRecordingCanvas::Kind;

// A table of rows 0..n-1: column 0 the stage s = r + 1, column c the value
// c * s (column 3 negative).
std::vector<CPlotRow> table(int n) {
  std::vector<CPlotRow> rows;
  for (int r = 0; r < n; ++r) {
    const float s = static_cast<float>(r + 1);
    rows.emplace_back(s, s, 2 * s, -3 * s, 4 * s, 5 * s);
  }
  return rows;
}

CPlotData definition(int x_axis, std::initializer_list<int> included, int rows) {
  CPlotData d;
  for (int c : included) d.SetIncludeFlag(c, 1);
  for (int v = 1; v <= 5; ++v) d.SetVariableName(v, "Var" + std::to_string(v));
  // Variable 3 is a member end moment (kNm); the others are ratios of no unit.
  for (int v = 0; v < 5; ++v) d.SetVariableCode(v, v == 2 ? 126 : 156);
  d.SetXAxisVariable(x_axis);
  d.SetFirstRow(0);
  d.SetRowCount(rows);
  return d;
}

bool has_line(const CRecordingCanvas& dc, int x1, int y1, int x2, int y2, CRgb pen) {
  for (const auto& op : dc.Of(Kind::Line))
    if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2 && op.pen == pen) return true;
  return false;
}

const CRgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

// x on the load stage with variables 2 and 4: "Load Stage" under the plot at
// (540, 615), variable 2 blue and variable 4 red, a legend of two entries
// at c = 540 below the plot and its box from y 635 to 685.
TEST(PlotterView, LoadStageAgainstTwoVariables) {
  const CPlotData d = definition(0, {0, 2, 4}, 10);
  const CPlotterColumns c = ChoosePlotterColumns(d);
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.series, (std::vector<int>{2, 4}));
  CRecordingCanvas dc;
  CPlotterDrawing v;
  v.Draw(dc, d, table(10));
  const auto* x_label = dc.FindText("Load Stage");
  ASSERT_NE(x_label, nullptr);
  EXPECT_EQ(x_label->x1, 540);
  EXPECT_EQ(x_label->y1, 615);
  EXPECT_EQ(x_label->font, PlotFont::Title);
  // Legend entries: the line in the series colour, the name beside it.
  EXPECT_TRUE(has_line(dc, 490, 650, 580, 650, kBlue));
  EXPECT_TRUE(has_line(dc, 490, 670, 580, 670, kRed));
  const auto* n2 = dc.FindText("Var2");
  const auto* n4 = dc.FindText("Var4");
  ASSERT_TRUE(n2 && n4);
  EXPECT_EQ(n2->x1, 595);
  EXPECT_EQ(n2->y1, 654);
  EXPECT_EQ(n4->y1, 674);
  EXPECT_TRUE(has_line(dc, 470, 635, 610, 635, kBlack));
  EXPECT_TRUE(has_line(dc, 610, 685, 470, 685, kBlack));
  // Data 1..10 on x: the window starts at 0 or 1 and ends at 10; the last
  // step is drawn again in heavy red.
  EXPECT_LE(v.m_AxisWindow[0], 1.0f);
  EXPECT_GE(v.m_AxisWindow[1], 10.0f);
  int heavy = 0;
  for (const auto& op : dc.Of(Kind::Line)) heavy += op.pen_width == 5 ? 1 : 0;
  EXPECT_EQ(heavy, 2);
}

// x on variable 3 with variables 1, 3, 5 and the load stage ticked: 1 and
// 5 are the series and the load stage is not drawn.
TEST(PlotterView, VariableOnXLeavesTheLoadStageOut) {
  const CPlotData d = definition(3, {0, 1, 3, 5}, 6);
  const CPlotterColumns c = ChoosePlotterColumns(d);
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.x_label, "Var3 (kNm)");  // an axis title carries its unit
  EXPECT_EQ(c.series, (std::vector<int>{1, 5}));
  CRecordingCanvas dc;
  CPlotterDrawing v;
  v.Draw(dc, d, table(6));
  EXPECT_EQ(dc.FindText("Load Stage"), nullptr);
  EXPECT_NE(dc.FindText("Var1"), nullptr);
  EXPECT_NE(dc.FindText("Var5"), nullptr);
  // All x values are negative: the vertical axis stands at the right end of
  // the frame (x 800), its labels 24 pixels to its right.
  EXPECT_EQ(v.m_AxisWindow[1], 0.0f);
  bool right_label = false;
  for (const auto& op : dc.Of(Kind::Text)) right_label = right_label || (op.font == PlotFont::Label && op.x1 == 824);
  EXPECT_TRUE(right_label);
}

// Without the load stage ticked the first variable is x; a single series
// is named along the vertical axis and has no legend.
TEST(PlotterView, WithoutTheLoadStageTheFirstVariableIsX) {
  const CPlotData d = definition(0, {2, 3}, 5);
  const CPlotterColumns c = ChoosePlotterColumns(d);
  EXPECT_EQ(c.x, 2);
  EXPECT_EQ(c.series, (std::vector<int>{3}));
  CRecordingCanvas dc;
  CPlotterDrawing v;
  v.Draw(dc, d, table(5));
  const auto* title = dc.FindText("Var3 (kNm)");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, PlotFont::Vertical);
  EXPECT_EQ(title->x1, 240);
  EXPECT_EQ(title->y1, 310);
  EXPECT_EQ(dc.FindText("Var2")->x1, 540);
  for (const auto& op : dc.Of(Kind::Line)) EXPECT_FALSE(op.y1 == 635 && op.y2 == 635);
}

// A range of one row draws no heavy segment and no row before the range; a
// row count past the table reads nothing beyond it; no series draws nothing.
TEST(PlotterView, ShortAndEmptyTables) {
  CPlotData d = definition(0, {0, 1}, 5);
  d.SetFirstRow(4);
  CRecordingCanvas one;
  CPlotterDrawing v;
  v.Draw(one, d, table(5));
  for (const auto& op : one.Of(Kind::Line)) EXPECT_NE(op.pen_width, 5);
  EXPECT_FALSE(one.ops.empty());

  d.SetFirstRow(0);
  d.SetRowCount(50);
  CRecordingCanvas past;
  v.Draw(past, d, table(5));
  EXPECT_LE(v.m_AxisWindow[1], 6.0f);  // rows 0-4 only (values up to 5)

  CRecordingCanvas none;
  v.Draw(none, definition(0, {0}, 5), table(5));
  EXPECT_TRUE(none.ops.empty());
}

// The read-out inverts the mapping on the plot rectangle, edges included.
TEST(PlotterView, ReadoutInsideThePlotOnly) {
  CPlotterDrawing v;
  CRecordingCanvas dc;
  v.Draw(dc, definition(0, {0, 1}, 10), table(10));
  CReadout r;
  ASSERT_TRUE(v.Readout(280, 570, dc, r));
  char want[64];
  std::snprintf(want, sizeof want, "X: %1.2f, Y: %1.2f", v.m_AxisWindow[0], v.m_AxisWindow[2]);
  EXPECT_EQ(r.text, want);
  EXPECT_TRUE(v.Readout(800, 50, dc, r));
  EXPECT_FALSE(v.Readout(279, 300, dc, r));
  EXPECT_FALSE(v.Readout(500, 571, dc, r));
}

}  // namespace
