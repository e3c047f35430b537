// The load pass as plain data: nodal load records are grouped by equal
// values (the load-case legend's "unique applied loads"), at most twenty
// groups make a page of colours, and each record becomes up to three glyph
// calls (X arrow, Y arrow, moment ring about Z) at its node.
#pragma once
#include <array>
#include <vector>

#include "viewer/scene/glyph_shapes.h"

namespace kx {

// Groups records whose three components all differ by less than 1e-5 from
// the first record of a group. A record within the tolerance of a later
// group's first record moves into that later group. Returns the group
// number of every record; groupCount receives the number of groups.
std::vector<int> GroupLoads(const std::vector<std::array<float, 3>>& components, int& groupCount);

// Colour-table entry of page position r on a page of p groups: r x 255 / p
// in integer arithmetic, at most 255.
int LoadGroupColorIndex(int r, int p);

// One glyph call of the load pass.
struct LoadGlyph {
  enum Kind { arrow_x, arrow_y, ring } kind;
  int code;       // direction code (the ring takes the X code)
  int axis;       // 0, 1 or 2
  float value;    // component x load factor
  int color;      // colour-table entry of the record's group
  Vec3 anchor;
};

// One record of the pass: its colour is set before its glyphs, whether it
// has any or not.
struct LoadRecordPlan {
  int color = 0;
  std::vector<LoadGlyph> glyphs;
};

struct LoadRecordIn {
  int nodeIndex;                     // node number - 1
  std::array<float, 3> components;  // X, Y and about-Z component
};

struct LoadPlan {
  int groupCount = 0;  // number of groups (the mesh keeps groupCount - 1)
  std::vector<LoadRecordPlan> records;
};

// nodes: undeformed node positions; displacements: the node displacement to
// add when the deformed shape is shown (empty: none); box: display box;
// factor: load factor of the load case at the stage shown; firstGroup:
// 1-based first load group on the page. Records at a node outside the node
// list take part in the grouping and draw nothing.
LoadPlan PlanLoads(const std::vector<LoadRecordIn>& records, const std::vector<Vec3>& nodes,
                   const std::vector<Vec3>& displacements, const float box[6], float factor,
                   int firstGroup);

}  // namespace kx
