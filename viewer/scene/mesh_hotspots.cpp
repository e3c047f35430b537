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
