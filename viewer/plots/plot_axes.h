// The axes of a history or plotter plot: where they cross, the three
// horizontal and three vertical lines (the axis and the window's edges), and
// the ticks on each with labels at the axis only, the last major tick
// carrying "x10" and the exponent.
#pragma once
#include "viewer/plots/plot_canvas.h"
#include "viewer/plots/plot_scale.h"


// A plot's rectangle and axis windows, mapping data values to pixels.
struct PlotMapping {
  float L = 0, T = 0, R = 0, B = 0;
  AxisScale ax, ay;
  int X(float x) const;
  int Y(float y) const;
};

// Where the axes stand: at the window's far end when all data are negative
// (their labels then step the other way, sx or sy = -1), at its near end when
// none are, else at zero.
struct PlotAxes {
  float xaxis = 0.0f, yaxis = 0.0f;
  int sx = 1, sy = 1;
};
PlotAxes PlaceAxes(const PlotMapping& m, float xmin, float xmax, float ymin, float ymax);

// The horizontal lines, in the axis pen (which stays set).
void DrawHorizontalAxisLines(CPlotCanvas& dc, const PlotMapping& m, const PlotAxes& a);
// The x ticks, the vertical lines and the y ticks, in the current label font.
void DrawAxisTicks(CPlotCanvas& dc, const PlotMapping& m, const PlotAxes& a);
