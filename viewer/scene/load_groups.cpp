/*
 * Sorts nodal loads into groups of near-equal values and plans the glyphs that show them.
 * PlanLoads first has GroupLoads number every record, then turns each group number into a position
 * on the current page, a colour entry and up to three glyphs at the record's node. The page size,
 * at most twenty, is also the divisor for the colours, so grouping has to be finished before the
 * first record is planned.
 */
#include "viewer/scene/load_groups.h"

#include <cmath>

namespace kx {

std::vector<int> GroupLoads(const std::vector<std::array<float, 3>>& c, int& groupCount) {
  const size_t n = c.size();
  std::vector<int> group(n, -1);
  int last = -1;
  for (size_t i = 0; i < n; ++i) {
    if (group[i] == -1) group[i] = ++last;
    // Record i hands on its group even if it only joined that group itself, so near values chain:
    // 0, 8e-6 and 1.6e-5 in this order all end in group 0.
    for (size_t j = i + 1; j < n; ++j) {
      if (std::fabs(c[i][0] - c[j][0]) < 1e-5f && std::fabs(c[i][1] - c[j][1]) < 1e-5f &&
          std::fabs(c[i][2] - c[j][2]) < 1e-5f)
        group[j] = group[i];
    }
  }
  groupCount = last + 1;
  return group;
}

int LoadGroupColorIndex(int r, int p) {
  if (p <= 0) return 0;
  const int L = r * 255 / p;
  return L > 255 ? 255 : L;
}

LoadPlan PlanLoads(const std::vector<LoadRecordIn>& records, const std::vector<Vec3>& nodes,
                   const std::vector<Vec3>& displacements, const float box[6], float factor,
                   int firstGroup) {
  LoadPlan plan;
  std::vector<std::array<float, 3>> comps;
  comps.reserve(records.size());
  for (const auto& r : records) comps.push_back(r.components);
  const std::vector<int> group = GroupLoads(comps, plan.groupCount);
  const int pageSize = plan.groupCount < 20 ? plan.groupCount : 20;

  float dx = box[1] - box[0], dy = box[3] - box[2];
  if (dx == 0) dx = 1;
  if (dy == 0) dy = 1;

  for (size_t i = 0; i < records.size(); ++i) {
    LoadRecordPlan rp;
    // Group numbers count from 0 and firstGroup from 1: with firstGroup 6, group 5 gets position 0
    // and group 24 position 19.
    const int r = group[i] - firstGroup + 1;
    const bool onPage = r >= 0 && r < 20;
    rp.color = LoadGroupColorIndex(r, pageSize) & 0xFF;  // off-page groups wrap, as a byte
    const int node = records[i].nodeIndex;
    if (node >= 0 && size_t(node) < nodes.size()) {
      const Vec3 p = nodes[node];
      Vec3 anchor = p;
      if (size_t(node) < displacements.size()) anchor = anchor + displacements[node];
      // Code 0 means the node lies right of the box middle; a tie gives 1. The test uses the
      // undeformed p, so displacements cannot flip an arrow.
      const int xcode = (p.x - box[0]) / dx > (box[1] - p.x) / dx ? 0 : 1;
      const int ycode = (p.y - box[2]) / dy > (box[3] - p.y) / dy ? 2 : 3;
      const float vx = records[i].components[0] * factor;
      const float vy = records[i].components[1] * factor;
      const float vm = records[i].components[2] * factor;
      if (onPage && vx != 0) rp.glyphs.push_back({LoadGlyph::arrow_x, xcode, 0, vx, rp.color, anchor});
      if (onPage && vy != 0) rp.glyphs.push_back({LoadGlyph::arrow_y, ycode, 1, vy, rp.color, anchor});
      if (onPage && vm != 0) rp.glyphs.push_back({LoadGlyph::ring, xcode, 2, vm, rp.color, anchor});
    }
    // Pushed even without glyphs, so that plan.records[i] stays matched to records[i].
    plan.records.push_back(std::move(rp));
  }
  return plan;
}

}  // namespace kx
