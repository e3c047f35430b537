// Node and member number, member-type and member-length labels.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawNumberLabels(int nodeCount, int memberCount) { return 1; }
int CMesh3d::DrawMemberTypeLabels(int memberCount) { return 1; }
int CMesh3d::DrawMemberLengthLabels(int memberCount) { return 1; }
