// Test support for jobs at the engine's capacity: a long multi-bay frame of
// a few storeys, fixed at every base, whose beams are cut into short members
// until the frame has the asked numbers of nodes and members, pushed
// sideways at its top right corner. It is elastic, so the engine converges in
// a few iterations.
//
// Numbering: the grid nodes level by level from the base, left to right
// (node(level, line)); then the beams' inner nodes. The columns first, level
// by level, left to right; then the beams, level by level, left to right,
// each beam's pieces in order from its left end.
#pragma once
#include <string>

#include "testkit/jobfolder.h"

namespace kxtest {

struct WideFrame {
  int bays = 101, storeys = 2;
  int nodes = 1100, members = 1200;  // members - nodes = bays * (storeys - 1) - 1
  double bay = 3000.0, storey = 3000.0;  // mm
  int stages = 2;
  double push = 50.0;   // kN in +X at the top right node, times the load factor (1, 2, ...)
  int out_first = 1, out_count = 111, out_step = 10;  // the detailed-output list
};

// The grid node at a level (0 = base) and column line (0 = left).
inline int wide_frame_node(const WideFrame& f, int level, int line) { return level * (f.bays + 1) + line + 1; }

// Writes KOLVEX.JOB, KX5.AUX, WIDE.S5R and WIDEL.L5R into d (the load series
// is WIDE, so the stage files are WIDE_01.A5E, ...).
void write_wide_frame(const JobFolder& d, const WideFrame& f = WideFrame());

}  // namespace kxtest
