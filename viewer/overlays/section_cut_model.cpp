/*
 * Measures how far the model's nodes reach along one axis, and clamps and keeps a typed cut
 * coordinate for that axis. SectionCutRange works in scene units and converts its result to model
 * units at the end; ClampCutCoordinate takes that range, and the value is then stored in the mesh
 * field of the plane normal to the axis.
 */
#include "viewer/overlays/section_cut_model.h"

#include <cstdio>

#include "viewer/scene/mesh.h"
#include "viewer/data/number_text.h"

namespace overlays {
namespace {

float Coordinate(const CNodeRecord& n, CutAxis a) {
  return a == CutAxis::kX ? n.GetX() : a == CutAxis::kY ? n.GetY() : n.GetZ();
}
float Displacement(const CNodeResult& r, CutAxis a) {
  return a == CutAxis::kX ? r.GetDisplacementX() : a == CutAxis::kY ? r.GetDisplacementY() : r.GetDisplacementZ();
}

}  // namespace

CutRange SectionCutRange(const CMesh3d& mesh, CutAxis axis) {
  CutRange r;
  // The box keeps a low and high bound per axis, so Y reads entries 2 and 3.
  const int lowIdx = 2 * int(axis), highIdx = lowIdx + 1;
  const CModelSummary* sum = mesh.Summary();
  const int n = sum ? sum->GetNodeCount() : 0;
  r.nodeCount = n;
  if (n <= 0) {
    r.lo = mesh.world_box[lowIdx];
    r.hi = mesh.world_box[highIdx];
    return r;
  }
  const long long slot = mesh.GetResultStageIndex() > 0 ? mesh.GetResultStageIndex() : 0;
  float lo = 3.4e38f, hi = -3.4e38f;
  bool any = false;
  // The summary's count may exceed the node list; only nodes held count.
  for (int i = 0; i < n && i < mesh.nodes.GetSize(); ++i) {
    const CNodeRecord* node = mesh.nodes.GetAt(i);
    if (!node) continue;
    float v = Coordinate(*node, axis);
    if (mesh.show_deformed) {
      // Each stage takes n + 2 records: with 10 nodes, node index 3 at stage index 2 is record 27.
      // The product is widened before multiplying so it can't overflow int, and an index past the
      // list leaves the node undeformed.
      const long long at = (long long)(n + 2) * slot + i;
      if (at < mesh.node_results.GetSize())
        if (const CNodeResult* d = mesh.node_results.GetAt(int(at))) v += Displacement(*d, axis);
    }
    if (v < lo) lo = v;
    if (v > hi) hi = v;
    any = true;
  }
  if (!any) {
    r.lo = mesh.world_box[lowIdx];
    r.hi = mesh.world_box[highIdx];
    return r;
  }
  // Scene units back to model units: v x (largest extent / 3) + centre.
  const float scale = (mesh.world_box[kOverallMax] - mesh.world_box[kOverallMin]) / 3.0f;
  // For an axis from 0 to 6000 that is also the largest extent, scale is 2000 and centre 3000, so
  // -1.5 becomes 0 and 1.5 becomes 6000.
  const float centre = (mesh.world_box[lowIdx] + mesh.world_box[highIdx]) / 2.0f;
  r.lo = lo * scale + centre;
  r.hi = hi * scale + centre;
  return r;
}

std::string FormatCutBound(float v) {
  char buf[64];
  return vdata::FixedText(v, 2);
}

float ClampCutCoordinate(float v, const CutRange& r) {
  if (v > r.hi) v = r.hi;
  if (r.lo > v) v = r.lo;
  return v;
}

void StoreCutCoordinate(CMesh3d& mesh, CutAxis axis, float v) {
  (axis == CutAxis::kX ? mesh.cut_yz_at : axis == CutAxis::kY ? mesh.cut_xz_at : mesh.cut_xy_at) = v;
}

float StoredCutCoordinate(const CMesh3d& mesh, CutAxis axis) {
  return axis == CutAxis::kX ? mesh.cut_yz_at : axis == CutAxis::kY ? mesh.cut_xz_at : mesh.cut_xy_at;
}

}  // namespace overlays
