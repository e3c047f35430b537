#include "viewer/data/result_reader.h"

#include "viewer/data/app_services.h"
#include "viewer/data/object3d.h"

CResultReader::CResultReader() : factory_([] { return new CMesh3dData; }) {}

CResultReader::~CResultReader() { CloseStatus(); }

void CResultReader::CloseStatus() {
  if (status && ViewerHost().LoadStatusExists(status)) ViewerHost().DestroyLoadStatus(status);
  status = nullptr;
}

int CResultReader::LoadJobResults(const std::string&, CSceneGraph3d&) { return 0; }
int CResultReader::ReadStageResults(int, CMesh3dData&) { return 0; }
int CResultReader::ResetCameraView(CMesh3dData&) { return 1; }
void CResultReader::SetupPlotDefinitions(CMesh3dData&, int) {}
