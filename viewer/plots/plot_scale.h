// Axis scaling of the viewer's two-dimensional x-y plots (the member detail
// view and the plotter view).
//
// MapToScreen turns a data value into a screen coordinate inside a plot
// rectangle (logical units, y growing downwards), clamping values outside the
// axis window to its edges. NiceAxisStep picks a tick step of 1, 2 or 5 times
// a power of ten, an axis window a whole number of steps wide that covers the
// data, and the step count. AxisTicks lists the tick marks of such an axis:
// five sub-steps per step, a label on every step.
#pragma once
#include <string>
#include <vector>

enum class ScreenAxis { X, Y };

// X: (x - x min) / (x max - x min) * (right - left) + left, x clamped to the
// window. Y: the inverted axis, y min on the bottom edge and y max on the top.
float MapToScreen(ScreenAxis axis, float left, float top, float right, float bottom, float xMin, float xMax,
                  float yMin, float yMax, float x, float y);

// Data range a..b (a <= b); n is the wanted step count in (both views pass
// 10) and the step count of the window out. On return
// axisMax - axisMin = n * m * p, with m in {1, 2, 5} and p a power of ten.
void NiceAxisStep(float a, float b, int& n, float& m, float& axisMax, float& axisMin, float& p);

// One tick of an axis: V counts sub-steps from the axis minimum.
struct AxisTick {
  int v = 0;
  float value = 0;
  bool major = false;
  std::string label;  // major ticks only
};

struct AxisScale {
  int n = 0;
  float m = 1, p = 1, min = 0, max = 0;
  // log10 of p as an integer.
  int Exponent() const;
  // The last major tick carries "x10" and the exponent when p >= 1000 or
  // p <= 0.001.
  bool ShowsExponent() const;
  // Ticks V = 0 .. 5n.
  std::vector<AxisTick> Ticks() const;
  // The label of a value on a major tick: the value itself while
  // |exponent| <= 2, else the value in units of p; "%1.2f" for exponents -2
  // and -1, a whole number otherwise.
  std::string Label(float value) const;
};

// NiceAxisStep on a data range with the views' step count of 10.
AxisScale ScaleAxis(float a, float b);
