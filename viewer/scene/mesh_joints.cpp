// Joints, support reaction ticks and member force diagrams.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawJointsAndDiagrams(int nodeCount) { return 1; }
