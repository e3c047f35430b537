/*
 * Draws axes on a canvas from one mapping and one placement. PlaceAxes picks the crossing point
 * and label sides from the data range, and both drawing functions take its result. DrawAxisTicks
 * leaves out the horizontal lines, so a full set of axes needs DrawHorizontalAxisLines as well.
 */
#include "viewer/plots/plot_axes.h"

#include <string>

namespace {

const CRgb kBlack{0, 0, 0};

void AxisPen(CPlotCanvas& dc) { dc.SetPen(kBlack, 1); }
void MinorPen(CPlotCanvas& dc) { dc.SetPen(kBlack, 0); }

// The axis and the window's two edges across it, in screen units.
struct AxisLines {
  // Index 0 is the axis itself and the only line that gets labels, so the order of the values
  // matters.
  int at[3];
};

AxisLines HorizontalLines(const PlotMapping& m, const PlotAxes& a) {
  return {{m.Y(a.yaxis), m.Y(m.ay.min), m.Y(m.ay.max)}};
}

AxisLines VerticalLines(const PlotMapping& m, const PlotAxes& a) {
  return {{m.X(a.xaxis), m.X(m.ax.min), m.X(m.ax.max)}};
}

}  // namespace

// The cast drops the fraction. The window's max must differ from its min, since MapToScreen
// divides by the difference.
int PlotMapping::X(float x) const {
  return static_cast<int>(MapToScreen(ScreenAxis::X, L, T, R, B, ax.min, ax.max, ay.min, ay.max, x, 0));
}

int PlotMapping::Y(float y) const {
  return static_cast<int>(MapToScreen(ScreenAxis::Y, L, T, R, B, ax.min, ax.max, ay.min, ay.max, 0, y));
}

PlotAxes PlaceAxes(const PlotMapping& m, float xmin, float xmax, float ymin, float ymax) {
  const float tol = 0.001f * m.ax.p;
  PlotAxes a;
  // With p = 1, data of -50..0 count as all negative, because 0 is below the tolerance of 0.001.
  // Data that are all zero match neither branch and leave the axis at 0.
  if (xmin < 0 && xmax < tol) {
    a.xaxis = m.ax.max;
    a.sx = -1;
  } else if (xmin > -tol && xmax > 0) {
    a.xaxis = m.ax.min;
  }
  if (ymin < 0 && ymax < tol) {
    a.yaxis = m.ay.max;
    a.sy = -1;
  } else if (ymin > -tol && ymax > 0) {
    a.yaxis = m.ay.min;
  }
  return a;
}

void DrawHorizontalAxisLines(CPlotCanvas& dc, const PlotMapping& m, const PlotAxes& a) {
  AxisPen(dc);
  // Both ends move by 6, so the line is shifted, not lengthened: 100..500 becomes 106..506 when sx
  // is 1.
  const int x1 = m.X(m.ax.min) + 6 * a.sx, x2 = m.X(m.ax.max) + 6 * a.sx;
  for (int y : HorizontalLines(m, a).at) dc.Line(x1, y, x2, y);
}

void DrawAxisTicks(CPlotCanvas& dc, const PlotMapping& m, const PlotAxes& a) {
  const AxisScale& ax = m.ax;
  const AxisScale& ay = m.ay;

  const AxisLines hy = HorizontalLines(m, a);
  for (const AxisTick& t : ax.Ticks()) {
    const int x = m.X(t.value);
    for (int line = 0; line < 3; ++line) {
      const int y = hy.at[line];
      if (!t.major) {
        MinorPen(dc);
        dc.Line(x, y + 3, x, y - 3);
        continue;
      }
      AxisPen(dc);
      dc.Line(x, y + 6, x, y - 6);
      if (line != 0) continue;
      // This gives y + 24 when sy is 1 and y - 18 when it is -1.
      const int label_y = y + 18 * a.sy + 3 * (a.sy + 1);
      dc.Text(x, label_y, t.label);
      if (t.v == 5 * ax.n && ax.ShowsExponent()) {
        dc.Text(x + 23, label_y, "x10");
        dc.SetFont(PlotFont::Exponent);
        dc.Text(x + 31, label_y - 12, std::to_string(ax.Exponent()));
        dc.SetFont(PlotFont::Label);
      }
    }
  }

  AxisPen(dc);
  const AxisLines vx = VerticalLines(m, a);
  const int y1 = m.Y(ay.min) - 6 * a.sy, y2 = m.Y(ay.max) - 6 * a.sy;
  for (int x : vx.at) dc.Line(x, y1, x, y2);

  for (const AxisTick& t : ay.Ticks()) {
    const int y = m.Y(t.value);
    for (int line = 0; line < 3; ++line) {
      const int x = vx.at[line];
      if (!t.major) {
        MinorPen(dc);
        dc.Line(x - 3, y, x + 3, y);
        continue;
      }
      AxisPen(dc);
      dc.Line(x - 6, y, x + 6, y);
      if (line != 0) continue;
      dc.Text(x - 24 * a.sx, y + 6, t.label);
      if (t.v == 5 * ay.n && ay.ShowsExponent()) {
        dc.Text(x - 24 * a.sx, y - 10, "x10");
        dc.SetFont(PlotFont::Exponent);
        dc.Text(x - 24 * a.sx + 8, y - 22, std::to_string(ay.Exponent()));
        // The canvas keeps its font between calls, so without this the labels drawn next would
        // come out in the exponent font.
        dc.SetFont(PlotFont::Label);
      }
    }
  }
}
