// The main view's camera arithmetic and the rescale of the drawn
// displacements, without windows: the mouse and view commands call these.
#pragma once

class CMesh3dData;

namespace pelix {

// One mouse move of a left-button pan from (lastX, lastY) to (x, y), in
// client pixels with y downwards: the scene follows the cursor.
void PanStep(float& transX, float& transY, int lastX, int lastY, int x, int y, float panSpeed);

// The wheel's zoom for a signed delta (120 a notch): perspective (projection
// 0) moves the camera along z; orthographic scales the picture.
void WheelZoom(int projection, int delta, float panSpeed, float& transZ, float& scaleX, float& scaleY,
               float& scaleZ);

// Multiplies the displacements of every stage the node-result list holds
// (node count + 2 records a stage) so that they are drawn with the user
// factor f, and stores the new deformation scale (model scale x f) in the
// stage control. False, and nothing changed, without node results, without
// a stage control or with f <= 0.
bool RescaleDisplacements(CMesh3dData& mesh, float factor);

// The user factor the displacements are drawn with now (deformation scale /
// model scale); 0 without a stage control or a model scale.
float UserDeformFactor(const CMesh3dData& mesh);

}  // namespace pelix
