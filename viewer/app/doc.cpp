/*
 * Loads a job into the scene graph, draws it and carries axis values between the job's mesh and
 * m_axis. OnOpenDocument comes first: before a load GetMesh gives null, and both axis routines
 * then leave the axis data alone. Windows outside the document are reached through FrameServices.
 */
#include "doc.h"

#include <GL/gl.h>

#include "frame_services.h"
#include "mesh_link.h"
#include "viewer/data/result_reader.h"
#include "viewer/scene/mesh.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMirvakDoc, wxDocument);

CMirvakDoc::CMirvakDoc() : m_nPolygonMode(GL_LINE) {}

CMirvakDoc::~CMirvakDoc() {
  // The destructor body runs before the members are destroyed, so the window references and scene
  // graph still exist during these calls.
  m_pLegendDlg.Destroy();
  m_pLoadcaseDlg.Destroy();
  m_pViewOptions.Destroy();
  m_pInfoLegend.Destroy();
  m_pVideoDlg.Destroy();
  FrameServices().DestroyPlotWindows(*this);
}

bool CMirvakDoc::OnOpenDocument(const wxString& path) {
  int result = 0;
  {
    // The block ends the reader's life before any window or view hears of the job.
    CResultReader reader;
    reader.SetMeshFactory(&NewSceneMesh);
    result = reader.LoadJobResults(path.ToStdString(), m_SceneGraph);
  }
  if (!result) return false;
  SetFilename(path, true);
  Modify(false);
  // Set ahead of the calls below, so whatever they reach already finds IsLoaded() true.
  m_bLoaded = true;
  BindJobCommands();
  FrameServices().JobLoaded(*this);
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
  // The cast keeps the fraction: 1000 by 700 gives about 1.43, not 1. A zero height gives the
  // width itself instead of dividing by zero.
  m_dAspect = cy != 0 ? static_cast<double>(cx) / cy : static_cast<double>(cx);
}

void CMirvakDoc::InitPlotSettings() {
  // The data platform and the Axis Change dialog, hidden.
  FrameServices().CreatePlotWindows(*this);
}

void CMirvakDoc::LoadAxisSettings() {
  const CMesh3d* m = GetMesh();
  if (!m) return;
  m_axis.xMin = m->plot_x_min;
  m_axis.xMax = m->plot_x_max;
  m_axis.yMin = m->plot_y_min;
  m_axis.yMax = m->plot_y_max;
  m_axis.xLabel = m->plot_titles[0];
  m_axis.yLabel = m->plot_titles[1];
  m_axis.graphTitle = m->plot_titles[2];
  m_axis.xTickSpacing = m->plot_x_tick;
  m_axis.yTickSpacing = m->plot_y_tick;
  m_axis.xLabelInterval = m->plot_x_label_every;
  m_axis.yLabelInterval = m->plot_y_label_every;
  m_axis.xDigits = m->plot_x_digits;
  m_axis.yDigits = m->plot_y_digits;
  // Any nonzero flag is stored as 1.
  m_axis.xAutoPlot = m->plot_x_auto != 0 ? 1 : 0;
  m_axis.yAutoPlot = m->plot_y_auto != 0 ? 1 : 0;
}

void CMirvakDoc::ApplyAxisSettings(const AxisSettings& v) {
  if (CMesh3d* m = GetMesh())
    m->SetPlotParameters(v.xMin, v.xMax, v.yMin, v.yMax, v.xLabel, v.yLabel, v.xTickSpacing, v.yTickSpacing,
                         v.xLabelInterval, v.yLabelInterval, v.xDigits, v.yDigits, v.xAutoPlot, v.yAutoPlot,
                         v.graphTitle);
  UpdateAllViews();
}

CMirvakDoc* GetActiveMirvakDoc() { return FrameServices().ActiveDocument(); }
