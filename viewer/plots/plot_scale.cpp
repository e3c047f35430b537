#include "viewer/plots/plot_scale.h"
#include "viewer/data/number_text.h"

#include <cmath>
#include <cstdio>

float MapToScreen(ScreenAxis axis, float left, float top, float right, float bottom, float xMin, float xMax,
                  float yMin, float yMax, float x, float y) {
  if (axis == ScreenAxis::X) {
    const float c = xMin >= x ? xMin : (x >= xMax ? xMax : x);
    return (c - xMin) / (xMax - xMin) * (right - left) + left;
  }
  const float c = yMin >= y ? yMin : (y >= yMax ? yMax : y);
  return (c - yMin) / (yMax - yMin) * (top - bottom) + bottom;
}

namespace {

const float kMultipliers[3] = {1.0f, 2.0f, 5.0f};

int nearest(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

}  // namespace

void NiceAxisStep(float a, float b, int& n, float& m, float& axisMax, float& axisMin, float& p) {
  // Data that are not numbers, or a range given upside down, get a unit
  // window at zero rather than a window of not-a-number values.
  if (!std::isfinite(a) || !std::isfinite(b) || b < a) a = 0, b = 0;
  if (n < 1) n = 1;
  // A constant: widen by one unit either side. Where the data are so large
  // that adding one changes nothing in single precision, widen by a part in
  // a million instead, so that the range is never empty.
  if (std::fabs(b - a) < 1e-7f) {
    a -= 1.0f;
    b += 1.0f;
    if (!(b > a)) {
      const float d = std::fabs(a) * 1e-6f;
      a -= d;
      b += d;
    }
  }

  float raw = (b - a) / static_cast<float>(n);
  float centre = (a + b) / 2.0f;
  p = std::pow(10.0f, std::floor(std::log10(raw)));
  raw /= p;
  centre /= p;

  int index;
  if (raw <= 1.0f) {
    index = 0;
  } else if (raw < 2.0f) {
    index = 1;
  } else if (raw < 5.0f) {
    index = 2;
  } else {
    index = 0;
    p *= 10.0f;
    raw /= 10.0f;
    centre /= 10.0f;
  }
  m = kMultipliers[index];

  const float half = static_cast<float>(n) / 2.0f;
  auto place = [&] {
    const float c = std::floor(centre / m + 0.5f) * m * p;
    axisMin = c - half * m * p;
    axisMax = c + half * m * p;
  };
  place();

  if (b > axisMax || a < axisMin) {
    if (index == 2) {
      index = 0;
      p *= 10.0f;
      centre /= 10.0f;
    } else {
      ++index;
    }
    m = kMultipliers[index];
    place();
  }

  const float s = m * p;
  if (std::fabs(a) < p * 0.001f) {
    n += nearest(axisMin / s);
    axisMin = 0;
  }
  if (std::fabs(b) < p * 0.001f) {
    n -= nearest(axisMax / s);
    axisMax = 0;
  }
  if (a > 0 && axisMin < 0) {
    n += nearest(axisMin / s);
    axisMin = 0;
  }
  if (b < 0 && axisMax > 0) {
    n -= nearest(axisMax / s);
    axisMax = 0;
  }
}

AxisScale ScaleAxis(float a, float b) {
  AxisScale s;
  s.n = 10;
  NiceAxisStep(a, b, s.n, s.m, s.max, s.min, s.p);
  return s;
}

int AxisScale::Exponent() const { return static_cast<int>(std::lround(std::log10(p))); }

bool AxisScale::ShowsExponent() const { return std::abs(Exponent()) > 2; }

std::string AxisScale::Label(float value) const {
  const int k = Exponent();
  char text[64];
  if (k >= -2 && k < 0) {
    std::snprintf(text, sizeof text, "%1.2f", static_cast<double>(value));
    return vdata::WithoutNegativeZero(text);
  }
  // The values on major ticks are whole multiples of the step. Dividing by a
  // power of ten that binary cannot hold exactly lands a hair beside the
  // whole number, so the label is rounded, not truncated.
  const double shown = std::abs(k) > 2 ? static_cast<double>(value) / static_cast<double>(p) : value;
  std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(shown)));
  return text;
}

std::vector<AxisTick> AxisScale::Ticks() const {
  std::vector<AxisTick> ticks;
  const float step = m * p;
  for (int v = 0; v <= 5 * n; ++v) {
    AxisTick t;
    t.v = v;
    t.value = min + static_cast<float>(v) * step / 5.0f;
    t.major = v % 5 == 0;
    if (t.major) t.label = Label(t.value);
    ticks.push_back(t);
  }
  return ticks;
}
