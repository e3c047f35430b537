// The section-cut coordinate of a plane normal to one model axis, without
// windows: the range of that coordinate over the model's nodes as drawn
// (deformed at the stage shown when the deformed shape is on), in model
// units (mm), and the typed value clamped into it and stored in the mesh.
#pragma once
#include <string>

class CMesh3d;

namespace overlays {

// The axis of the coordinate: X for the YZ plane, Y for XZ, Z for XY.
enum class CutAxis { kX = 0, kY = 1, kZ = 2 };

struct CutRange {
  float lo = 0, hi = 0;
  int nodeCount = 0;  // nodes of the model summary
};

// With no nodes the model box's bounds of the axis.
CutRange SectionCutRange(const CMesh3d& mesh, CutAxis axis);
// A bound as the dialog shows it ("%.2f").
std::string FormatCutBound(float v);
// The typed coordinate: above the maximum it becomes the maximum, then
// below the minimum the minimum.
float ClampCutCoordinate(float v, const CutRange& r);
// Stores the cut coordinate of the axis's plane in the mesh.
void StoreCutCoordinate(CMesh3d& mesh, CutAxis axis, float v);
float StoredCutCoordinate(const CMesh3d& mesh, CutAxis axis);

}  // namespace overlays
