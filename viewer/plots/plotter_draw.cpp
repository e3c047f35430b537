/*
 * Turns a plot definition and its table of rows into canvas calls, and a pointer position back
 * into data values. Draw picks the columns, clips the row range, passes both to DrawSeriesPlot and
 * then frames the legend if that reports two series or more. Readout applies the inverse of the
 * same mapping through PlotReadout. The two share m_rcPlot and m_AxisWindow, so Readout needs a
 * Draw that got as far as scaling the axes.
 */
#include "viewer/plots/plotter_draw.h"

#include <algorithm>
#include <cstdio>

#include "viewer/plots/plot_axes.h"
#include "viewer/plots/plot_scale.h"
#include "viewer/plots/value_extract.h"
#include "viewer/data/number_text.h"

namespace {

const CRgb kBlack{0, 0, 0};
const CRgb kRed{255, 0, 0};
// Series colours: blue, red, green, orange, and purple for a fifth series
// (five occur when the load stage is x and all five variables are plotted).
const CRgb kSeries[5] = {{0, 0, 255}, {255, 0, 0}, {0, 176, 80}, {255, 153, 0}, {128, 0, 128}};

// Cuts the fraction off instead of rounding: 540.9 becomes 540.
int to_px(float v) { return static_cast<int>(v); }

}  // namespace

CPlotterColumns ChoosePlotterColumns(const CPlotData& def) {
  CPlotterColumns c;
  const int X = def.GetXAxisVariable();
  // Any value outside 1 to 5, not just 0, takes the load-stage path below.
  if (X >= 1 && X <= 5) {
    for (int i = 1; i <= 5; ++i) {
      if (def.GetIncludeFlag(i) != 1) continue;
      // The x variable must itself be included; otherwise x stays -1 and Draw stops, even with
      // series collected.
      if (i != X) {
        c.series.push_back(i);
      } else {
        c.x = i;
        // Names are numbered from 1 but codes from 0, hence i - 1.
        c.x_label = TitleWithUnit(def.GetVariableName(i), def.GetVariableCode(i - 1));
      }
    }
    return c;
  }
  if (def.GetIncludeFlag(0) == 1) {
    c.x = 0;
    c.x_label = "Load Stage";
  }
  for (int i = 1; i <= 5; ++i) {
    if (def.GetIncludeFlag(i) != 1) continue;
    // x doubles as the state of the loop: while it is -1, the next included variable claims the
    // axis, and later ones become series.
    if (c.x >= 0) {
      c.series.push_back(i);
    } else {
      c.x = i;
      c.x_label = TitleWithUnit(def.GetVariableName(i), def.GetVariableCode(i - 1));
    }
  }
  return c;
}

int DrawSeriesPlot(CPlotCanvas& dc, const CPlotData& def, const CPlotterColumns& cols,
                   const std::vector<CPlotRow>& rows, int row_lo, int row_hi, int lo, int hi, const float rect[4],
                   float axis_window[4]) {
  const float L = rect[0], T = rect[1], R = rect[2], B = rect[3];
  const int n = static_cast<int>(cols.series.size());
  // The row is not checked here, so the caller must keep both row ranges inside the table.
  auto cell = [&](int r, int c) { return rows[static_cast<size_t>(r)].GetValue(c); };

  // The limits start reversed, so the first cell replaces them all.
  float xmax = -3.4e38f, ymax = -3.4e38f, xmin = 3.4e38f, ymin = 3.4e38f;
  for (int c : cols.series)
    for (int r = row_lo; r <= row_hi; ++r) {
      const float x = cell(r, cols.x), y = cell(r, c);
      if (x > xmax) xmax = x;
      if (x < xmin) xmin = x;
      if (y > ymax) ymax = y;
      if (y < ymin) ymin = y;
    }
  // The scale comes from row_lo .. row_hi, not lo .. hi, so the axes hold still when a caller
  // draws just part of the rows.
  const AxisScale ax = ScaleAxis(xmin, xmax);
  const AxisScale ay = ScaleAxis(ymin, ymax);
  axis_window[0] = ax.min;
  axis_window[1] = ax.max;
  axis_window[2] = ay.min;
  axis_window[3] = ay.max;
  const PlotMapping map{L, T, R, B, ax, ay};
  auto sx_of = [&](float x) { return map.X(x); };
  auto sy_of = [&](float y) { return map.Y(y); };

  const PlotAxes axes = PlaceAxes(map, xmin, xmax, ymin, ymax);
  DrawHorizontalAxisLines(dc, map, axes);

  dc.SetTextAlign(TextAlign::CentreBaseline);
  dc.SetFont(PlotFont::Title);
  dc.Text(to_px((L + R) / 2), to_px(B + 45), cols.x_label);
  if (n == 1) {
    dc.SetFont(PlotFont::Vertical);
    dc.Text(to_px(L - 40), to_px((T + B) / 2),
            TitleWithUnit(def.GetVariableName(cols.series[0]), def.GetVariableCode(cols.series[0] - 1)));
  }
  dc.SetFont(PlotFont::Label);
  DrawAxisTicks(dc, map, axes);

  const int c = to_px((L + R) / 2);
  for (int k = 0; k < n; ++k) {
    const int col = cols.series[static_cast<size_t>(k)];
    const CRgb colour = kSeries[std::min(k, 4)];
    dc.SetPen(colour, 2);
    // Ten rows give nine segments; a single row gives none.
    for (int r = lo; r + 1 <= hi; ++r)
      dc.Line(sx_of(cell(r, cols.x)), sy_of(cell(r, col)), sx_of(cell(r + 1, cols.x)), sy_of(cell(r + 1, col)));
    if (hi - lo >= 1) {
      dc.SetPen(kRed, 5);
      dc.Line(sx_of(cell(hi - 1, cols.x)), sy_of(cell(hi - 1, col)), sx_of(cell(hi, cols.x)), sy_of(cell(hi, col)));
      // The legend line below is drawn with the current pen, so the series pen has to come back
      // first.
      dc.SetPen(colour, 2);
    }
    if (n > 1) {
      const int y = to_px(B) + 80 + 20 * k;
      dc.Line(c - 50, y, c + 40, y);
      dc.SetFont(PlotFont::Title);
      dc.Text(c + 55, to_px(B) + 84 + 20 * k, def.GetVariableName(col));
    }
  }
  return n;
}

void PlotReadout(int mx, int my, const float rect[4], const float axis_window[4], int plot, CPlotCanvas& measure,
                 CReadout& out) {
  const float* a = rect;
  const float* w = axis_window;
  // With the rectangle from 280 to 800 and a window of 0 to 10, mx = 540 gives 260 * 10 / 520 = 5.
  const float X = (static_cast<float>(mx) - a[0]) * (w[1] - w[0]) / (a[2] - a[0]) + w[0];
  // Measured from the bottom edge; both differences are negative, so the value grows upwards.
  const float Y = (static_cast<float>(my) - a[3]) * (w[3] - w[2]) / (a[1] - a[3]) + w[2];
  char text[96];
  std::snprintf(text, sizeof text, "X: %1.2f, Y: %1.2f", static_cast<double>(X), static_cast<double>(Y));
  out.plot = plot;
  out.text = vdata::WithoutNegativeZero(text);
  int cx = 0, cy = 0;
  measure.TextExtent(out.text, cx, cy);
  // The text width cx plus 5 pixels on either side, up and to the right of the pointer.
  out.box = CRectI{mx + 3, my - cy - 5, mx + cx + 13, my - 1};
  out.text_x = mx + 8;
  out.text_y = my - 3;
}

void CPlotterDrawing::Draw(CPlotCanvas& dc, const CPlotData& def, const std::vector<CPlotRow>& rows) {
  m_bReadoutShown = false;
  m_rcPlot[0] = 280;
  m_rcPlot[1] = 50;
  m_rcPlot[2] = 800;
  m_rcPlot[3] = 570;
  const CPlotterColumns cols = ChoosePlotterColumns(def);

  // Rows of the definition's range that the table holds.
  const int row_lo = std::max(def.GetFirstRow(), 0);
  // The row count is an end, not a length: first row 4 with count 5 plots row 4 alone.
  const int row_hi = std::min(def.GetRowCount(), static_cast<int>(rows.size())) - 1;
  // Keeps the reversed start limits of an empty range out of ScaleAxis; nothing has reached the
  // canvas yet.
  if (cols.x < 0 || cols.series.empty() || row_hi < row_lo) return;
  const int n = DrawSeriesPlot(dc, def, cols, rows, row_lo, row_hi, row_lo, row_hi, m_rcPlot, m_AxisWindow);
  if (n > 1) {
    // The legend box as an outline, so that it leaves its entries visible.
    const int c = to_px((m_rcPlot[0] + m_rcPlot[2]) / 2), B = to_px(m_rcPlot[3]);
    dc.SetPen(kBlack, 1);
    // The 20 pixels per entry must match the legend step in DrawSeriesPlot: two series give a box
    // from 635 to 685.
    const int top = B + 65, bottom = B + 75 + 20 * n;
    dc.Line(c - 70, top, c + 70, top);
    dc.Line(c + 70, top, c + 70, bottom);
    dc.Line(c + 70, bottom, c - 70, bottom);
    dc.Line(c - 70, bottom, c - 70, top);
  }
  dc.SetDefaultPen();
}

bool CPlotterDrawing::Readout(int mx, int my, CPlotCanvas& measure, CReadout& out) const {
  const float x = static_cast<float>(mx), y = static_cast<float>(my);
  const float* a = m_rcPlot;
  if (x < a[0] || x > a[2] || y < a[1] || y > a[3]) return false;
  PlotReadout(mx, my, m_rcPlot, m_AxisWindow, 1, measure, out);
  return true;
}
