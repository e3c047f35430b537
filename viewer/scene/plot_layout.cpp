/*
 * Turns rows of results into an x-y plot: curve segments, grid lines and tick labels in plot
 * units, where each axis range spans -4.5 to 4.5. LayOutPlot chooses the x column and the curves,
 * finds the data's extremes, settles both ranges and maps the points. It may write ranges, ticks
 * and digits back into the caller's axis settings. LayOutAxis reads those settings and therefore
 * runs last.
 */
#include "viewer/scene/plot_layout.h"
#include "viewer/data/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace kx {

namespace {

constexpr float kHalf = 4.5f;
// Slightly beyond 4.5, so that rounding in the summed steps does not drop the line on the border.
constexpr float kEdge = 4.50001f;
constexpr int kMaxLines = 50;  // a sweep stops after line 51

// Scale of an automatic axis from the data's extremes: the range is
// symmetric about 0 and covers the largest magnitude.
float AutomaticScale(float hi, float lo, bool any) {
  if (!any) return kHalf;  // no data: -1 .. 1
  if (hi < 0) hi = std::fabs(hi);
  if (lo < 0) lo = std::fabs(lo);
  // Both values are magnitudes by now, so their difference cannot exceed the larger, and the span
  // ends as that larger one. For hi = 2 and lo = -3 it goes 1, 2, 3, giving a scale of 1.5 and a
  // range of -3 to 3.
  float span = std::fabs(hi - lo);
  if (hi > span) span = hi;
  if (lo > span) span = lo;
  // Data that is zero throughout would otherwise cause a division by zero.
  if (span < 1e-6f) span = 1e-6f;
  return kHalf / span;
}

// One grid or label sweep from `start` by `step` plot units: upward while p
// <= 4.5, downward while p >= -4.5. visit(i, p) for every position; a grid
// sweep stops after its 51st line, a label sweep after index 51.
void Sweep(float start, float step, bool down, bool labels, int& tooMany, const std::function<void(int, float)>& visit) {
  int i = 0;
  for (float p = start; down ? p >= -kEdge : p <= kEdge; p += down ? -step : step) {
    visit(i, p);
    // This limit also ends a sweep whose step is zero, where p would never reach the edge. Each
    // sweep cut short adds one to tooMany.
    if (labels ? i > kMaxLines : i + 1 > kMaxLines) {
      ++tooMany;
      return;
    }
    ++i;
  }
}

void LayOutAxis(PlotAxisLayout& a, const PlotAxis& s) {
  // The plot position of data value 0. For lo = -2, hi = 4 and scale 1.5 it is -1.5.
  const float origin = -(a.lo + a.hi) / 2 * a.scale;
  const float step = s.tick * a.scale;
  // An interval of 0 or less becomes 1, which keeps the modulo below from dividing by zero.
  const int every = std::max(1, s.label_every);
  auto label = [&](float p, float v) {
    v += 0.0f;  // no "-0.0" over the "0.0" of the upward sweep
    a.labels.push_back({p, v, TickText(v, s.digits)});
  };
  // Zero lies outside the range, so ticks start at the lower edge. For 2 to 8 with a tick of 2 the
  // scale is 1.5 and the step 3, so lines fall at -4.5, -1.5, 1.5 and 4.5, for the values 2, 4, 6
  // and 8.
  if (a.lo * a.hi > 0) {
    Sweep(-kHalf, step, false, false, a.too_many, [&](int, float p) { a.grid.push_back(p); });
    Sweep(-kHalf, step, false, true, a.too_many, [&](int i, float p) {
      if (i % every == 0) label(p, a.lo + i * s.tick);
    });
  } else {
    // The range contains zero, so sweeps run outward from it in both directions and a tick always
    // falls on zero. Both visit the origin, whose line and label are therefore stored twice.
    Sweep(origin, step, false, false, a.too_many, [&](int, float p) { a.grid.push_back(p); });
    Sweep(origin, step, true, false, a.too_many, [&](int, float p) { a.grid.push_back(p); });
    Sweep(origin, step, false, true, a.too_many, [&](int i, float p) {
      if (i % every == 0) label(p, i * s.tick);
    });
    Sweep(origin, step, true, true, a.too_many, [&](int i, float p) {
      if (i % every == 0) label(p, -(i * s.tick));
    });
  }
  a.zero_axis = a.lo * a.hi <= 0;
  // Set even when zero lies outside the plot, so zero_axis must be checked before it is used.
  a.zero_at = origin;
}

}  // namespace

// A larger scale means a smaller data range and needs more decimals: data up to 0.05 gives a scale
// of 90 and two digits.
int DigitsForScale(float s) {
  if (s <= 10) return 1;
  if (s <= 100) return 2;
  if (s <= 1000) return 3;
  if (s <= 10000) return 4;
  return 5;
}

std::string TickText(float value, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.*f", std::clamp(digits, 0, 5), double(value + 0.0f));
  return vdata::WithoutNegativeZero(buf);
}

PlotLayout LayOutPlot(const CPlotData& def, const CRecordList<CPlotRow>& rows, PlotAxis& xs, PlotAxis& ys) {
  PlotLayout out;
  const int v = def.GetXAxisVariable();
  std::vector<int> series;
  // With variable 0 the first included column becomes x and the later ones become curves. If only
  // flags 2 and 4 are set, column 2 is x and column 4 the single curve.
  if (v == 0) {
    if (def.GetIncludeFlag(0) == 1) {
      out.x_column = 0;
      out.x_title = "Load Stage";
    }
    for (int k = 1; k <= 5; ++k) {
      if (def.GetIncludeFlag(k) != 1) continue;
      if (out.x_column < 0) {
        out.x_column = k;
        out.x_title = def.GetVariableName(k);
      } else {
        series.push_back(k);
      }
    }
  } else {
    for (int k = 1; k <= 5; ++k) {
      if (def.GetIncludeFlag(k) != 1) continue;
      if (k != v) {
        series.push_back(k);
      } else {
        out.x_column = v;
        out.x_title = def.GetVariableName(v);
      }
    }
  }
  // An x variable that is not plotted: the curves run against the stage.
  if (out.x_column < 0 && !series.empty()) {
    out.x_column = 0;
    out.x_title = "Load Stage";
  }

  const int first = std::max(0, def.GetFirstRow());
  // Bounded by both the declared row count and the rows actually held.
  const int end = std::min(def.GetRowCount(), rows.GetSize());
  // The x column is still -1 when nothing is plotted; the clamp keeps it a valid column number.
  const int xc = std::max(0, out.x_column);

  // The extremes start inverted, so the first row read replaces them.
  float xmax = -3.4e38f, xmin = 3.4e38f, ymax = -3.4e38f, ymin = 3.4e38f;
  bool any = false;
  for (int k : series)
    for (int r = first; r < end; ++r) {
      const CPlotRow* row = rows.GetAt(r);
      if (!row) continue;
      const float xv = row->GetValue(xc), yv = row->GetValue(k);
      xmax = std::max(xmax, xv), xmin = std::min(xmin, xv);
      ymax = std::max(ymax, yv), ymin = std::min(ymin, yv);
      any = true;
    }
  float xscale = AutomaticScale(xmax, xmin, any), yscale = AutomaticScale(ymax, ymin, any);
  const float R = -kHalf / xscale, U = kHalf / xscale, V = -kHalf / yscale, W = kHalf / yscale;
  out.x.lo = R, out.x.hi = U, out.x.scale = xscale;
  out.y.lo = V, out.y.hi = W, out.y.scale = yscale;

  // Fixed limits count only if they differ, which also keeps the 9 / (max - min) below from
  // dividing by zero.
  const bool fixedX = xs.max - xs.min != 0 && xs.automatic == 0;
  const bool fixedY = ys.max - ys.min != 0 && ys.automatic == 0;
  if (fixedX || fixedY) {
    if (fixedX) out.x.scale = 9 / (xs.max - xs.min), out.x.lo = xs.min, out.x.hi = xs.max;
    if (fixedY) out.y.scale = 9 / (ys.max - ys.min), out.y.lo = ys.min, out.y.hi = ys.max;
  } else if (xscale != 0 && yscale != 0) {
    xs.min = R, xs.max = U, ys.min = V, ys.max = W;
    // A tick is 1.5 plot units, which splits the 9-unit axis into six intervals. For a range of -3
    // to 3 the scale is 1.5 and the tick 1.
    xs.tick = 1.5f / xscale, ys.tick = 1.5f / yscale;
    xs.digits = DigitsForScale(xscale), ys.digits = DigitsForScale(yscale);
  }
  if (xs.automatic == 1) {
    out.x.lo = R, out.x.hi = U, out.x.scale = xscale;
    xs.tick = 1.5f / xscale, xs.label_every = 2, xs.digits = DigitsForScale(xscale);
  }
  if (ys.automatic == 1) {
    out.y.lo = V, out.y.hi = W, out.y.scale = yscale;
    ys.tick = 1.5f / yscale, ys.label_every = 1, ys.digits = DigitsForScale(yscale);
  }

  // Subtracting the middle of the range puts it at plot position 0, and the ends at -4.5 and 4.5.
  const float xmid = (out.x.lo + out.x.hi) / 2, ymid = (out.y.lo + out.y.hi) / 2;
  for (int k : series) {
    PlotLayout::Series s{k, def.GetVariableName(k), {}};
    // Each segment joins two neighbouring rows, so a missing row leaves a gap, and a single row
    // gives a series without segments.
    for (int r = first; r + 1 < end; ++r) {
      const CPlotRow* a = rows.GetAt(r);
      const CPlotRow* b = rows.GetAt(r + 1);
      if (!a || !b) continue;
      s.segments.push_back({(a->GetValue(xc) - xmid) * out.x.scale, (a->GetValue(k) - ymid) * out.y.scale,
                            (b->GetValue(xc) - xmid) * out.x.scale, (b->GetValue(k) - ymid) * out.y.scale});
    }
    out.series.push_back(std::move(s));
  }
  LayOutAxis(out.x, xs);
  LayOutAxis(out.y, ys);
  return out;
}

}  // namespace kx
