// Layered member sections with crack-width classes.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawMemberSections(int nodeCount, int memberCount) { return 1; }
