// Drawers of the element editions (quadrilateral, triangular, bond, strip
// and fan elements, node points and restrained nodes). The frame edition
// fills none of their lists, so they draw nothing.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawNodePoints(int nodeCount) { return 1; }
int CMesh3d::DrawRestrainedNodes(int nodeCount) { return 1; }
int CMesh3d::DrawQuadElements(int count) { return 1; }
int CMesh3d::DrawQuadCracks(int count) { return 1; }
int CMesh3d::DrawQuadContours(int count) { return 1; }
int CMesh3d::DrawTriangleElements(int count) { return 1; }
int CMesh3d::DrawTriangleCracks(int count) { return 1; }
int CMesh3d::DrawTriangleContours(int count) { return 1; }
int CMesh3d::DrawBondElements(int count) { return 1; }
int CMesh3d::DrawBondElements2(int count) { return 1; }
int CMesh3d::DrawStripElements(int count) { return 1; }
int CMesh3d::DrawStripPoints(int count) { return 1; }
int CMesh3d::DrawFanElements(int count) { return 1; }
int CMesh3d::DrawFanPoints(int count) { return 1; }
