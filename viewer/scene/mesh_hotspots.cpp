// Hotspots, section cuts and the member layer and crack views. The frame
// edition reaches these only through the hotspot and member view commands;
// until they are drawn here they put nothing into the list.
#include "viewer/scene/mesh.h"

int CMesh3d::FindNodeHotspots(float lower, float upper) { return 1; }
int CMesh3d::FindElementHotspots(float lower, float upper) { return 1; }
int CMesh3d::FindMemberHotspots(float lower, float upper, int lowerLayer, int upperLayer) { return 1; }
int CMesh3d::FindLayerHotspots(float lower, float upper) { return 1; }
int CMesh3d::DrawHotspotWireframe() { return 1; }
int CMesh3d::DrawSectionYZ(float& cut, int flag) { return 1; }
int CMesh3d::DrawSectionXZ(float& cut, int flag) { return 1; }
int CMesh3d::DrawSectionXY(float& cut, int flag) { return 1; }
int CMesh3d::DrawMemberCrackView(int member) { return 1; }
int CMesh3d::DrawMemberLayerView(int member) { return 1; }

// The layer colours of the member drawings. Until the contour colours of the
// layers are drawn here, every layer shows the custom face colour and every
// bar shown with a result family is black.
void CMesh3d::SetResultColor(int memberNumber, int layer, int family) { SetColorRef(custom_node_colour); }

void CMesh3d::SetReinforcementColor(int memberNumber, int layer, int family) {
  if (family != kFamilyNone) glColor3f(0.0f, 0.0f, 0.0f);
}
