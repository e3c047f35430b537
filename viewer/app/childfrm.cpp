#include "childfrm.h"

#include <wx/app.h>

#include "doc.h"
#include "mainfrm.h"
#include "platform/winui/strings.h"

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
  if (auto* main = wxDynamicCast(GetMDIParent(), CMainFrame))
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
  if (auto* main = wxDynamicCast(GetMDIParent(), wxFrame)) main->SetTitle(doc ? app + " - " + doc->GetUserReadableName() : app);
  if (!doc) return;
  SetTitle(doc->GetFilename().empty() ? doc->GetUserReadableName() : doc->GetFilename());
}

void CChildFrame::OnActivate(wxActivateEvent& event) {
  if (event.GetActive()) OnUpdateFrameTitle();
  event.Skip();
}

void CChildFrame::OnCloseWindow(wxCloseEvent& event) {
  // Closing any window of a job hides the job's panel and legends.
  if (auto* doc = wxDynamicCast(GetDocument(), CMirvakDoc)) {
    doc->m_pViewOptions.Hide();
    doc->m_pLegendDlg.Hide();
    doc->m_pInfoLegend.Hide();
  }
  event.Skip();
}
