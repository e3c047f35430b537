// The document's side of the legend windows: the legends see the active job
// through an adapter over its document, and the document opens, toggles and
// closes them.
#include <memory>

#include "doc.h"
#include "frame_services.h"
#include "mesh_link.h"
#include "viewer/gui/legend_dlg.h"
#include "viewer/gui/loadcase_dlg.h"
#include "viewer/gui/overlay_host.h"
#include "viewer/scene/mesh.h"

namespace {

class DocOverlay : public overlays::OverlayDocument {
 public:
  explicit DocOverlay(CMirvakDoc* doc) : doc_(doc) {}
  wxEvtHandler* Lifetime() override { return doc_; }
  CMesh3d* Mesh() override { return doc_->GetMesh(); }
  int ResultFamily() override { return doc_->m_nResultFamily; }
  int ResultComponent() override { return doc_->m_nComponent; }
  overlays::ContourArgs StoredContour() override {
    const CMesh3d* mesh = doc_->GetMesh();
    return {mesh ? mesh->view_code : 0, doc_->m_nDrawMode, doc_->m_nColorMode, doc_->m_strVariable};
  }
  int LoadKind() override { return doc_->m_nLoadKind; }
  int LoadCase() override { return doc_->m_nLoadCase; }
  void RedrawViews() override { doc_->UpdateAllViews(); }

 private:
  CMirvakDoc* doc_;
};

// The legends find the active job through the application's own lookup.
const bool kFinderInstalled = [] {
  overlays::SetActiveDocumentFinder([]() -> std::shared_ptr<overlays::OverlayDocument> {
    CMirvakDoc* doc = GetActiveMirvakDoc();
    if (!doc) return nullptr;
    return std::make_shared<DocOverlay>(doc);
  });
  return true;
}();

// Opens a legend window of its own and keeps it in the document's slot; a
// window that cannot be created is destroyed and the slot left as it was.
template <class Legend>
void OpenLegend(winui::ToolWindowRef<wxDialog>& slot) {
  auto* legend = new Legend;
  if (!legend->Create(FrameServices().MainWindow())) {
    legend->Destroy();
    return;
  }
  legend->Show();
  slot = legend;
}

}  // namespace

void CMirvakDoc::ShowLegend() {
  // A legend hidden when a window of the job closed is shown again.
  if (m_pLegendDlg.IsOpen()) {
    if (!m_pLegendDlg.IsShown()) {
      m_pLegendDlg->Show();
      m_pLegendDlg->Raise();
    }
    return;
  }
  OpenLegend<CLegendK5Dlg>(m_pLegendDlg);
}

void CMirvakDoc::OnToggleLegend() {
  const bool legendWasOpen = m_pLegendDlg.IsOpen();
  const bool loadCaseWasOpen = m_pLoadcaseDlg.IsOpen();
  m_pLegendDlg.Destroy();
  m_pLoadcaseDlg.Destroy();
  if (!legendWasOpen && (m_nResultFamily != 0 || m_bGaussPoints)) OpenLegend<CLegendK5Dlg>(m_pLegendDlg);
  if (!loadCaseWasOpen && m_nLoadKind != 0) OpenLegend<CLoadcaseDlg>(m_pLoadcaseDlg);
}

void CMirvakDoc::ShowLoadCase() {
  CMesh3d* mesh = GetMesh();
  if (!mesh || mesh->member_view) return;
  mesh->hotspot_mode = 0;
  if (m_bSupports) {
    m_bSupports = 0;
    mesh->ShowSupportSymbols(0);
  }
  mesh->SetLoadDisplay(m_nLoadKind, m_nLoadCase);
  if (!m_pLoadcaseDlg.IsOpen())
    OpenLegend<CLoadcaseDlg>(m_pLoadcaseDlg);
  else if (!m_pLoadcaseDlg.IsShown())
    m_pLoadcaseDlg->Show();
  UpdateAllViews();
}
