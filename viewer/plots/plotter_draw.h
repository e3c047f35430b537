// The plotter view without its window: the x-y plot of a plot definition's
// table (up to five value columns against the load stage or against one of
// them) on a fixed rectangle, and the hover read-out.
//
// Column choice: with a variable as x axis, the other included variables are
// the series and the load-stage column is not drawn; with the load stage as
// x axis, an included load stage is x and the included variables are the
// series, and without it the first included variable becomes x. Rows first
// row .. row count - 1 are drawn, as far as the table holds them; without an
// x column, a series or a row only the plot's nothing is drawn.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/plot_records.h"
#include "viewer/plots/detail_draw.h"
#include "viewer/plots/plot_canvas.h"

// The columns a definition plots: x (-1 none) with its label, and the series.
struct CPlotterColumns {
  int x = -1;
  std::string x_label;
  std::vector<int> series;
};
CPlotterColumns ChoosePlotterColumns(const CPlotData& def);

// The x-y plot the plotter view and the detail view's history plots share,
// in the rectangle L, T, R, B: the axes scaled to the series over rows
// row_lo .. row_hi (their windows, x min, x max, y min, y max, go into
// axis_window), the x title, the y title of a single series and the ticks;
// then the series over rows lo .. hi, the step into row hi again in heavy
// red, and with two series or more their legend entries. The caller frames
// the legend. Returns the number of series.
int DrawSeriesPlot(CPlotCanvas& dc, const CPlotData& def, const CPlotterColumns& cols,
                   const std::vector<CPlotRow>& rows, int row_lo, int row_hi, int lo, int hi, const float rect[4],
                   float axis_window[4]);

// The read-out of plot number `plot` at a client point, from the plot's
// rectangle and its axis windows of the last paint.
void PlotReadout(int mx, int my, const float rect[4], const float axis_window[4], int plot, CPlotCanvas& measure,
                 CReadout& out);

class CPlotterDrawing {
 public:
  // Draws the table of a definition; rows are the model's rows from 0.
  void Draw(CPlotCanvas& dc, const CPlotData& def, const std::vector<CPlotRow>& rows);
  // The read-out at a client point inside the plot rectangle (edges
  // included) with the windows of the last paint.
  bool Readout(int mx, int my, CPlotCanvas& measure, CReadout& out) const;

  // Plot rectangle (left, top, right, bottom) and the axis windows (x min,
  // x max, y min, y max) of the last paint.
  float m_rcPlot[4] = {280, 50, 800, 570};
  // The part of the plane a printed page shows (left, top, width, height):
  // the frame with its titles, tick labels and exponents, and the legend
  // of five series, centred on the frame.
  static constexpr int kPageRect[4] = {140, 0, 800, 800};
  float m_AxisWindow[4] = {0, 0, 0, 0};
  bool m_bReadoutShown = false;
};
