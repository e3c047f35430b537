// Glyph size and support symbols.
#include "viewer/scene/mesh.h"

int CMesh3d::ComputeGlyphSize() {
  if (glyph_size_computed) return 0;
  const std::vector<float>* grids[3] = {&grid_x, &grid_y, &grid_z};
  static const char* const kInvalid[3] = {"Invalid model X min/max values!", "Invalid model Y min/max values!",
                                          "Invalid model Z min/max values!"};
  // Display box: x min, x max, y min, y max, z min, z max.
  float largest = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const int n = static_cast<int>(grids[axis]->size());
    if (n == 1) {
      Message(kInvalid[axis]);
      return 0;
    }
    if (n < 2) continue;
    float spacing = (display_box[2 * axis + 1] - display_box[2 * axis]) / static_cast<float>(n - 1);
    if (spacing > 0.0f && spacing > largest) largest = spacing;
  }
  float size = largest / 10.0f;
  glyph_size = (largest > 0.0f && static_cast<double>(size) >= 0.02) ? size : 0.06f;
  glyph_size_computed = 1;
  return 1;
}

int CMesh3d::DrawSupports(int nodeCount) { return 1; }
