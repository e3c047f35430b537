#include "viewer/plots/plotter_draw.h"

#include <algorithm>
#include <cstdio>

#include "viewer/plots/plot_axes.h"
#include "viewer/plots/plot_scale.h"

namespace {

const CRgb kBlack{0, 0, 0};
const CRgb kRed{255, 0, 0};
// Series colours: blue, red, green, orange, and purple for a fifth series
// (five occur when the load stage is x and all five variables are plotted).
const CRgb kSeries[5] = {{0, 0, 255}, {255, 0, 0}, {0, 176, 80}, {255, 153, 0}, {128, 0, 128}};

int to_px(float v) { return static_cast<int>(v); }

}  // namespace

CPlotterColumns ChoosePlotterColumns(const CPlotData& def) {
  CPlotterColumns c;
  const int X = def.GetXAxisVariable();
  if (X >= 1 && X <= 5) {
    for (int i = 1; i <= 5; ++i) {
      if (def.GetIncludeFlag(i) != 1) continue;
      if (i != X) {
        c.series.push_back(i);
      } else {
        c.x = i;
        c.x_label = def.GetVariableName(i);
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
    if (c.x >= 0) {
      c.series.push_back(i);
    } else {
      c.x = i;
      c.x_label = def.GetVariableName(i);
    }
  }
  return c;
}

void CPlotterDrawing::Draw(CPlotCanvas& dc, const CPlotData& def, const std::vector<CPlotRow>& rows) {
  m_bReadoutShown = false;
  m_rcPlot[0] = 280;
  m_rcPlot[1] = 50;
  m_rcPlot[2] = 800;
  m_rcPlot[3] = 570;
  const float L = m_rcPlot[0], T = m_rcPlot[1], R = m_rcPlot[2], B = m_rcPlot[3];
  const CPlotterColumns cols = ChoosePlotterColumns(def);
  const int n = static_cast<int>(cols.series.size());

  // Rows of the definition's range that the table holds.
  const int row_lo = std::max(def.GetFirstRow(), 0);
  const int row_hi = std::min(def.GetRowCount(), static_cast<int>(rows.size())) - 1;
  if (cols.x < 0 || n == 0 || row_hi < row_lo) return;
  auto cell = [&](int r, int c) { return rows[static_cast<size_t>(r)].GetValue(c); };

  float xmax = -3.4e38f, ymax = -3.4e38f, xmin = 3.4e38f, ymin = 3.4e38f;
  for (int c : cols.series)
    for (int r = row_lo; r <= row_hi; ++r) {
      const float x = cell(r, cols.x), y = cell(r, c);
      if (x > xmax) xmax = x;
      if (x < xmin) xmin = x;
      if (y > ymax) ymax = y;
      if (y < ymin) ymin = y;
    }
  const AxisScale ax = ScaleAxis(xmin, xmax);
  const AxisScale ay = ScaleAxis(ymin, ymax);
  m_AxisWindow[0] = ax.min;
  m_AxisWindow[1] = ax.max;
  m_AxisWindow[2] = ay.min;
  m_AxisWindow[3] = ay.max;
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
    dc.Text(to_px(L - 40), to_px((T + B) / 2), def.GetVariableName(cols.series[0]));
  }
  dc.SetFont(PlotFont::Label);
  DrawAxisTicks(dc, map, axes);

  // The series; the last step is drawn again in heavy red when the range
  // holds two rows or more (never a row before the range).
  const int c = to_px((L + R) / 2);
  for (int k = 0; k < n; ++k) {
    const int col = cols.series[static_cast<size_t>(k)];
    const CRgb colour = kSeries[std::min(k, 4)];
    dc.SetPen(colour, 2);
    for (int r = row_lo; r + 1 <= row_hi; ++r)
      dc.Line(sx_of(cell(r, cols.x)), sy_of(cell(r, col)), sx_of(cell(r + 1, cols.x)), sy_of(cell(r + 1, col)));
    if (row_hi - row_lo >= 1) {
      dc.SetPen(kRed, 5);
      dc.Line(sx_of(cell(row_hi - 1, cols.x)), sy_of(cell(row_hi - 1, col)), sx_of(cell(row_hi, cols.x)),
              sy_of(cell(row_hi, col)));
      dc.SetPen(colour, 2);
    }
    if (n > 1) {
      const int y = to_px(B) + 80 + 20 * k;
      dc.Line(c - 50, y, c + 40, y);
      dc.SetFont(PlotFont::Title);
      dc.Text(c + 55, to_px(B) + 84 + 20 * k, def.GetVariableName(col));
    }
  }
  if (n > 1) {
    // The legend box as an outline, so that it leaves its entries visible.
    dc.SetPen(kBlack, 1);
    const int top = to_px(B) + 65, bottom = to_px(B) + 75 + 20 * n;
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
  const float* w = m_AxisWindow;
  const float X = (x - a[0]) * (w[1] - w[0]) / (a[2] - a[0]) + w[0];
  const float Y = (y - a[3]) * (w[3] - w[2]) / (a[1] - a[3]) + w[2];
  char text[96];
  std::snprintf(text, sizeof text, "X: %1.2f, Y: %1.2f", static_cast<double>(X), static_cast<double>(Y));
  out.plot = 1;
  out.text = text;
  int cx = 0, cy = 0;
  measure.TextExtent(out.text, cx, cy);
  out.box = CRectI{mx + 3, my - cy - 5, mx + cx + 13, my - 1};
  out.text_x = mx + 8;
  out.text_y = my - 3;
  return true;
}
