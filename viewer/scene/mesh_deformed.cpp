// The deformed frame with the states of its reinforcement.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawDeformedFrame(int nodeCount, int memberCount) { return 1; }
