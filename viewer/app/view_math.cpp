/*
 * Does the arithmetic behind mouse panning, wheel zooming and the rescaling of drawn
 * displacements. The camera functions only add to the values passed in by reference. Rescaling
 * multiplies the stored displacements in place and records the new scale, which the next rescale
 * divides by, so the two must change together.
 */
#include "view_math.h"

#include "viewer/data/mesh_data.h"

namespace pelix {

void PanStep(float& transX, float& transY, int lastX, int lastY, int x, int y, float panSpeed) {
  transX -= static_cast<float>(lastX - x) * panSpeed;
  transY += static_cast<float>(lastY - y) * panSpeed;
}

void WheelZoom(int projection, int delta, float panSpeed, float& transZ, float& scaleX, float& scaleY,
               float& scaleZ) {
  if (projection == 0) {
    transZ += static_cast<float>(delta) * panSpeed / 10.0f;
    return;
  }
  // A notch of 120 at a pan speed of 1/35 adds about 0.069 to each axis.
  const float step = static_cast<float>(delta) * panSpeed / 5.0f / 10.0f;
  scaleX += step;
  scaleY += step;
  scaleZ += step;
}

bool RescaleDisplacements(CMesh3dData& mesh, float factor) {
  CStageControl* sc = mesh.StageControl();
  const int count = mesh.GetNodeCount();
  // Written as a negated test so that a NaN factor is turned away too.
  if (!sc || !(factor > 0.0f) || mesh.node_results.GetSize() == 0) return false;
  const float old = sc->GetDeformationScale();
  const float model = sc->GetModelScale();
  // Displacements held at a zero scale carry nothing to rescale; only the
  // stages read later take the new scale.
  if (old != 0.0f) {
    // Takes out the old scale and puts in the new one: model 0.5, old 2 and factor 2 give k = 0.5,
    // so a stored 4 becomes 2.
    const float k = model / old * factor;
    const int perStage = count + 2;
    const int stages = mesh.node_results.GetSize() / perStage;
    for (int s = 0; s < stages; ++s)
      for (int i = 0; i < count; ++i) {
        CNodeResult* r = mesh.node_results.GetAt(perStage * s + i);
        if (!r) continue;
        r->SetDisplacements(r->GetDisplacementX() * k, r->GetDisplacementY() * k, 0.0f, r->GetRotationZ());
      }
  }
  sc->SetDeformationScale(model * factor);
  mesh.SetDirty(1);
  return true;
}

float UserDeformFactor(const CMesh3dData& mesh) {
  const CStageControl* sc = mesh.StageControl();
  if (!sc || sc->GetModelScale() == 0.0f) return 0.0f;
  return sc->GetDeformationScale() / sc->GetModelScale();
}

}  // namespace pelix
