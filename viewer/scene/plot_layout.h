// Layout of the in-scene x-y response plot, without GL: which columns are
// plotted, the axis ranges and scales (automatic or stored), the tick steps,
// digits and label intervals written back into the settings, the curve
// segments, the grid lines, the zero axes and the tick labels.
//
// Plot coordinates: the plot square spans -4.5 .. 4.5 in x and y; a value v
// maps to (v - centre of the range) x scale. Rows first .. end - 1 of the
// plot table are plotted; column 0 is the load stage, 1 to 5 the variables.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/plot_records.h"
#include "viewer/data/record_list.h"

namespace kx {

// The axis settings the plot reads and writes back (the mesh's plot fields).
struct PlotAxis {
  float min = 0, max = 0;
  int automatic = 0;
  float tick = 1;
  int label_every = 1;
  int digits = 1;
};

struct PlotSegment {
  float x0, y0, x1, y1;
};

struct PlotLabel {
  float p;           // grid position of the label (plot units)
  float value;       // the value shown
  std::string text;  // "%8.<digits>f"
};

struct PlotAxisLayout {
  float lo = 0, hi = 0;  // range R .. U (or V .. W), data units
  float scale = 1;       // plot units per data unit
  std::vector<float> grid;  // grid line positions, in sweep order
  std::vector<PlotLabel> labels;
  bool zero_axis = false;
  float zero_at = 0;  // plot position of the value 0
  int too_many = 0;   // sweeps cut short at their line or label limit
};

struct PlotLayout {
  int x_column = -1;  // -1: no column found
  std::string x_title;
  struct Series {
    int variable;  // 1 to 5: its colour and its column
    std::string name;
    std::vector<PlotSegment> segments;
  };
  std::vector<Series> series;
  PlotAxisLayout x, y;
};

// Digits of the tick labels of an automatic axis of scale s.
int DigitsForScale(float s);

// Lays out the plot of definition `def` over `rows`, writing the automatic
// values into the axis settings as the plot does. A definition naming no
// included x variable plots against the load stage; with no data the
// automatic ranges are -1 .. 1; rows outside the table are not read.
PlotLayout LayOutPlot(const CPlotData& def, const CRecordList<CPlotRow>& rows, PlotAxis& x, PlotAxis& y);

// The text of a tick label: right-aligned, at least eight characters, the
// axis's digits (0 to 5) after the point; -0 shows as 0.
std::string TickText(float value, int digits);

}  // namespace kx
