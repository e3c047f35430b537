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
