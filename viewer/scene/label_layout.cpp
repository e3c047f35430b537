/*
 * Computes label texts, offsets and model lengths from plain numbers. The functions share no state
 * and can be called in any order.
 */
#include "viewer/scene/label_layout.h"

#include <cmath>

namespace kx {

int RoundHalfAway(float value) {
  const float m = std::fabs(value);
  int i = int(m);
  if (m - float(i) >= 0.5f) ++i;
  return value < 0 ? -i : i;
}

void MemberLabelOffset(float x1, float y1, float x2, float y2, float s, float& ox, float& oy) {
  ox = 0;
  oy = 0;
  if (x1 == x2 && y1 != y2) {
    ox = 0.07f + s;
  } else if (y1 == y2 && x1 != x2) {
    oy = 0.06f + s;
  } else if (x1 != x2) {
    // The offset is subtracted, so a rising member's label moves right and down, a falling one's
    // right and up.
    const float slope = (y2 - y1) / (x2 - x1);
    if (slope > 0) {
      ox = -0.03f - s;
      oy = 0.03f + s;
    } else if (slope < 0) {
      ox = -0.03f - s;
      oy = -0.03f - s;
    }
  }
}

std::string MemberTypeText(int type) { return "MT " + std::to_string(type); }

float MemberModelLength(float x1, float y1, float x2, float y2, float aMin, float aMax, float xMin,
                        float xMax, float yMin, float yMax) {
  // Model units per scene unit: a range of 6000 gives 2000. The midpoints added below cancel in
  // the differences.
  const float k = (aMax - aMin) / 3.0f;
  const float X1 = k * x1 + (xMin + xMax) / 2, Y1 = k * y1 + (yMin + yMax) / 2;
  const float X2 = k * x2 + (xMin + xMax) / 2, Y2 = k * y2 + (yMin + yMax) / 2;
  return std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1));
}

}  // namespace kx
