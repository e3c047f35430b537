// The layout of the mesh's eye-space legend bars and the values of its legend
// column, as plain functions so they can be checked without GL.
//
// A bar is a column of boxes: the model-view matrix is reset, moved to the
// bar's start point for the camera's projection (0 perspective, 1
// orthographic), and every box is one further step down, so box i lies i + 1
// steps below the start. Each box takes the colour of one entry of the
// contour table.
#pragma once
#include <string>
#include <vector>

namespace scene {

enum class LegendBar { kTwentyStep, kMemberType, kSevenStep, kLoadGroup };

struct LegendBarLayout {
  int boxes = 0;                       // number of boxes drawn
  float startX = 0, startY = 0, startZ = 0;
  float step = 0;                      // downward step per box (negative)
  float left = 0, right = 0, bottom = 0, top = 0;  // one box, relative to its own origin
};

// count: the member-type bar's number of member types (both counts added) or
// the load-group bar's number of load groups (the highest group number found,
// -1 when none). Unused by the other bars.
LegendBarLayout LegendBarLayoutFor(LegendBar bar, int projection, int count = 0);

// Contour-table entry of box i (0 .. 255).
int LegendBoxEntry(LegendBar bar, int i, int boxes);

// The twenty values of the value column: min + i (max - min) / 19.
std::vector<float> LegendValues(float lo, float hi);
// One value as the column prints it ("%8.3f").
std::string FormatLegendValue(float v);

// The lines of the support-restraint legend, below its head.
const std::vector<std::string>& SupportRestraintLegendLines();

}  // namespace scene
