#include "childfrm.h"

#include <wx/app.h>

#include "doc.h"
#include "mainfrm.h"
#include "platform/winui/strings.h"
#include "view.h"
#include "viewer/app/plots/data_platform_dlg.h"
#include "viewer/app/plots/details_dialog.h"

wxBEGIN_EVENT_TABLE(CChildFrame, wxDocMDIChildFrame)
  EVT_CLOSE(CChildFrame::OnCloseWindow)
  EVT_ACTIVATE(CChildFrame::OnActivate)
wxEND_EVENT_TABLE()

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, doc ? doc->GetFilename() : wxString()) {}

void CChildFrame::BuildJobMenuBar() {
  if (GetMenuBar()) return;
  wxDocument* doc = GetDocument();
  m_pHistoryManager = doc ? doc->GetDocumentManager() : nullptr;
  SetMenuBar(CMainFrame::BuildMenuBar(true, m_pHistoryManager, m_historyMenus));
}

CChildFrame::~CChildFrame() {
  // Once this window is gone, the main frame names the job now active, or
  // none.
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIParent()))
    if (!main->IsBeingDeleted()) wxTheApp->CallAfter([] {
        if (CMainFrame* m = GetMainFrame()) {
          CMirvakDoc* doc = GetActiveMirvakDoc();
          const wxString app = wxString::FromUTF8(winui::LoadRcString(128));
          m->SetTitle(doc ? app + " - " + doc->GetUserReadableName() : app);
        }
      });
  // The recent-file menus leave the history with the window: by now a
  // closed view has already let go of the document, so the manager is the
  // one kept when the menus were made.
  if (m_pHistoryManager)
    for (wxMenu* menu : m_historyMenus) m_pHistoryManager->FileHistoryRemoveMenu(menu);
}

void CChildFrame::OnUpdateFrameTitle() {
  wxDocument* doc = GetDocument();
  const wxString app = wxString::FromUTF8(winui::LoadRcString(128));
  if (auto* main = dynamic_cast<wxFrame*>(GetMDIParent())) main->SetTitle(doc ? app + " - " + doc->GetUserReadableName() : app);
  if (!doc) return;
  SetTitle(doc->GetFilename().empty() ? doc->GetUserReadableName() : doc->GetFilename());
}

namespace {

// The job's modeless windows: its panel, legends, recorder, data platform,
// Axis Change dialog and the Details dialogs of its main views.
std::vector<wxWindow*> ToolWindowsOf(CMirvakDoc& d) {
  std::vector<wxWindow*> all = {d.m_pLegendDlg.Get(), d.m_pLoadcaseDlg.Get(), d.m_pVideoDlg.Get(),
                                d.m_pViewOptions.Get(), d.m_pInfoLegend.Get(), DataPlatformOf(&d), AxisDialogOf(&d)};
  for (wxObject* v : d.GetViews())
    if (auto* main = dynamic_cast<CMirvakView*>(v)) all.push_back(main->GetDetailsDialog());
  std::vector<wxWindow*> out;
  for (wxWindow* w : all)
    if (w && !w->IsBeingDeleted()) out.push_back(w);
  return out;
}

}  // namespace

void ShowToolWindowsOf(CMirvakDoc* job) {
  static wxWeakRef<CMirvakDoc> shown;
  CMirvakDoc* from = shown.get();
  if (from == job) return;
  if (from) {
    from->m_toolWindowsAway.clear();
    for (wxWindow* w : ToolWindowsOf(*from))
      if (w->IsShown()) {
        from->m_toolWindowsAway.emplace_back(w);
        w->Hide();
      }
  }
  shown = job;
  if (job) {
    for (const wxWeakRef<wxWindow>& w : job->m_toolWindowsAway)
      if (w) w->Show();
    job->m_toolWindowsAway.clear();
  }
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
  if (event.GetActive()) OnUpdateFrameTitle();
  event.Skip();
}

void CChildFrame::OnCloseWindow(wxCloseEvent& event) {
  // Closing any window of a job hides the job's panel and legends.
  if (auto* doc = dynamic_cast<CMirvakDoc*>(GetDocument())) {
    doc->m_pViewOptions.Hide();
    doc->m_pLegendDlg.Hide();
    doc->m_pInfoLegend.Hide();
  }
  event.Skip();
}
