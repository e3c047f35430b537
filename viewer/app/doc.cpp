#include "doc.h"

#include <GL/gl.h>

#include "app.h"
#include "childfrm.h"
#include "mainfrm.h"
#include "mesh_link.h"
#include "view.h"
#include "viewer/data/result_reader.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMirvakDoc, wxDocument);

CMirvakDoc::CMirvakDoc() : m_nPolygonMode(GL_LINE) {}

CMirvakDoc::~CMirvakDoc() {
  m_pLegendDlg.Destroy();
  m_pLoadcaseDlg.Destroy();
}

bool CMirvakDoc::OnOpenDocument(const wxString& path) {
  int result = 0;
  {
    CResultReader reader;
    reader.SetMeshFactory(&NewSceneMesh);
    result = reader.LoadJobResults(path.ToStdString(), m_SceneGraph);
  }
  if (!result) return false;
  SetFilename(path, true);
  Modify(false);
  m_bLoaded = true;
  for (wxObject* v : GetViews())
    if (auto* view = wxDynamicCast(v, CMirvakView))
      if (!view->InitialUpdateDone()) view->OnInitialUpdate();
  UpdateAllViews();
  return true;
}

CMesh3d* CMirvakDoc::GetMesh() const { return SceneMesh(m_SceneGraph); }

void CMirvakDoc::RenderScene() {
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(m_nPolygonMode));
  glDisable(GL_LIGHTING);
  m_SceneGraph.Draw();
}

void CMirvakDoc::ResizeViewport(int cx, int cy) {
  glViewport(0, 0, cx, cy);
  m_dAspect = cy != 0 ? static_cast<double>(cx) / cy : static_cast<double>(cx);
}

void CMirvakDoc::InitPlotSettings() {
  // The data platform and the Axis Change dialog are made by the plot
  // windows, which read the scene's stage control and plot definitions.
}

CMirvakDoc* GetActiveMirvakDoc() {
  CMainFrame* main = GetMainFrame();
  if (!main) return nullptr;
  auto* child = wxDynamicCast(main->GetActiveChild(), wxDocMDIChildFrame);
  if (!child) return nullptr;
  auto* doc = wxDynamicCast(child->GetDocument(), CMirvakDoc);
  return doc && doc->IsLoaded() ? doc : nullptr;
}
