/*
 * Works out the geometry, colour entries and values of the legend bars. LegendBarLayoutFor picks a
 * start and step by bar and projection and settles the number of boxes; LegendBoxEntry needs that
 * same number to spread the member-type and load-group colours. Nothing is kept between calls
 * except constant tables and text lines.
 */
#include "legendmath.h"
#include "viewer/data/number_text.h"

#include <algorithm>
#include <cstdio>

namespace scene {

namespace {

struct Start {
  float x, y, z, step;
};

// Start point and step of a bar by projection: perspective, then orthographic.
const Start kTwentyStep[2] = {{1.9f, 0.72f, -4.0f, -0.1f}, {2.55f, 0.72f, -4.0f, -0.127f}};
const Start kMemberType[2] = {{1.8f, 1.73f, -4.0f, -0.101f}, {2.4f, 1.97f, -4.0f, -0.12577f}};
const Start kSevenStep[2] = {{1.9f, 0.53f, -4.0f, -0.1f}, {2.5f, 0.47f, 0.0f, -0.125f}};
const Start kLoadGroup[2] = {{1.3f, 0.535f, -4.0f, -0.1f}, {1.8f, 0.45f, -4.0f, -0.11f}};

const int kSevenStepEntries[7] = {0, 31, 102, 145, 194, 225, 254};

}  // namespace

LegendBarLayout LegendBarLayoutFor(LegendBar bar, int projection, int count) {
  LegendBarLayout l;
  const Start* table = nullptr;
  switch (bar) {
    case LegendBar::kTwentyStep:
      table = kTwentyStep;
      l.boxes = 20;
      break;
    case LegendBar::kMemberType:
      table = kMemberType;
      l.boxes = std::max(1, count);
      break;
    case LegendBar::kSevenStep:
      table = kSevenStep;
      // Drawn only for the two known projections.
      l.boxes = (projection == 0 || projection == 1) ? 7 : 0;
      break;
    case LegendBar::kLoadGroup:
      table = kLoadGroup;
      // The count is the highest group number, so 3 means groups 0 to 3 and four boxes, while -1
      // gives none.
      l.boxes = std::clamp(count + 1, 0, 20);
      break;
  }
  // An unknown projection leaves the bar at the eye-space origin.
  if (projection == 0 || projection == 1) {
    // The check above also keeps the index inside the two-row tables.
    const Start& s = table[projection];
    l.startX = s.x, l.startY = s.y, l.startZ = s.z, l.step = s.step;
  }
  bool narrow = bar == LegendBar::kSevenStep || bar == LegendBar::kLoadGroup;
  l.left = narrow ? 0.55f : 0.3f;
  l.right = 0.7f;
  l.bottom = -0.8f;
  // A box is 0.08 high, less than the smallest step of 0.1, so neighbours never touch.
  l.top = -0.72f;
  return l;
}

int LegendBoxEntry(LegendBar bar, int i, int boxes) {
  int e = 0;
  switch (bar) {
    case LegendBar::kTwentyStep:
      // The fraction i / 19 of the table: multiply first so the entries spread
      // over the whole table instead of collapsing to 0.
      e = i * 255 / 19;
      break;
    case LegendBar::kMemberType:
      // A single box has no interval to divide by and takes entry 0.
      e = boxes <= 1 ? 0 : i * 255 / (boxes - 1);
      break;
    case LegendBar::kSevenStep:
      e = (i >= 0 && i < 7) ? kSevenStepEntries[i] : 255;
      break;
    case LegendBar::kLoadGroup:
      // Dividing by the full count keeps the last box short of 255: four boxes end at 191.
      e = boxes <= 0 ? 0 : i * 255 / boxes;
      break;
  }
  return std::clamp(e, 0, 255);
}

std::vector<float> LegendValues(float lo, float hi) {
  std::vector<float> v(20);
  for (int i = 0; i < 20; ++i) v[i] = lo + float(i) * (hi - lo) / 19.0f;
  return v;
}

std::string FormatLegendValue(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.3f", v);
  // A value such as -0.0001 rounds to -0.000 in the buffer.
  return vdata::WithoutNegativeZero(buf);
}

const std::vector<std::string>& SupportRestraintLegendLines() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::vector<std::string> lines = {
      "  X   Y   Z",   "           ",   "  1    0    0", "  0    1    0", "  0    0    1",
      "  1    1    0", "  1    0    1", "  0    1    1", "  1    1    1"};
  return lines;
}

}  // namespace scene
