// The in-scene x-y response plot.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawResponsePlot() { return 1; }
