// Texts and raster positions of the node, member-number, member-type and
// member-length labels, without GL. Positions are in normalised scene units
// and exclude the small modelview translations the label drawers make.
#pragma once
#include <string>

#include "viewer/scene/glyph_shapes.h"

namespace kx {

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
int RoundHalfAway(float value);

// Offset (ox, oy) subtracted from a member's anchor to place its label: to
// the left of a vertical member, below a horizontal one, beside the middle of
// an inclined one; s is the member-label spacing. Ends compared exactly.
void MemberLabelOffset(float x1, float y1, float x2, float y2, float s, float& ox, float& oy);

// "MT " and the type number.
std::string MemberTypeText(int type);

// Length of a member in model units from its normalised ends: the inverse
// of the scene normalisation, with aMin/aMax the range of the largest axis
// and the x and y ranges of the world box.
float MemberModelLength(float x1, float y1, float x2, float y2, float aMin, float aMax, float xMin,
                        float xMax, float yMin, float yMax);

}  // namespace kx
