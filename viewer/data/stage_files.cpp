#include "viewer/data/mesh_data.h"

void CMesh3dData::ReadNextStageFile(int) {}
int CMesh3dData::CountStageFiles() { return 0; }
bool CMesh3dData::ReadStageResults() { return false; }
