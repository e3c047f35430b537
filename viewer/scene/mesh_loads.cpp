// Load glyphs of the chosen load case, by load group.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawLoads(int nodeCount) { return 1; }
