#include "mainfrm.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "viewer/plots/windows/plotter_view.h"

#include "app.h"
#include "doc.h"
#include "platform/winui/ids.h"
#include "platform/winui/strings.h"
#include "splash.h"
#include "status_adapter.h"
#include "status_panes.h"
#include "viewer/plots/windows/history_window.h"

using namespace winui;

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocMDIParentFrame)
  EVT_MENU(ID_VIEW_STATUS_BAR, CMainFrame::OnToggleStatusBar)
  EVT_UPDATE_UI(ID_VIEW_STATUS_BAR, CMainFrame::OnUpdateToggleStatusBar)
  EVT_MENU(ID_VIEW_TOOLBAR, CMainFrame::OnToggleToolBar)
  EVT_UPDATE_UI(ID_VIEW_TOOLBAR, CMainFrame::OnUpdateToggleToolBar)
  EVT_TIMER(TIMER_MAINFRAME_IDLE, CMainFrame::OnIdleTimer)
  EVT_CLOSE(CMainFrame::OnClose)
wxEND_EVENT_TABLE()

CMainFrame* GetMainFrame() { return wxGetApp().GetMainFrame(); }

namespace {

// Buttons of toolbar 128; 0 marks a separator.
const int kToolbar[] = {ID_FILE_OPEN,         0,
                        ID_HOTSPOT,           0,
                        ID_TOGGLE_FACE_FILL,  ID_TOGGLE_NODE_FEATURE, ID_TOGGLE_3D_VIEW,    0,
                        ID_SECTION_XY,        ID_SECTION_YZ,          ID_SECTION_XZ,        ID_LAYER_VIEW,
                        ID_CRACK_VIEW,        ID_FRAME_VIEW_2D,       0,
                        ID_VIEW_OPTIONS,      0,
                        ID_SECTION_INCREASE,  ID_SECTION_DECREASE,    ID_DATA_PLATFORM,     ID_NAVIGATION_DIALOG,
                        ID_TOGGLE_LEGEND,     0,
                        ID_VIDEO_RECORDER,    0,
                        ID_NODE_SPACING_UP,   ID_NODE_SPACING_DOWN,   ID_MEMBER_SPACING_UP, ID_MEMBER_SPACING_DOWN,
                        0,
                        ID_FOOTER_WIDE,       ID_FOOTER_NARROW,       0,
                        ID_PLOTS,             ID_AXIAL_DIAGRAM,       ID_SHEAR_DIAGRAM,     ID_MOMENT_DIAGRAM};

constexpr int kToolSize = 30;

// A 30 x 30 button picture: a plain tile with a short mark of the command.
wxBitmap ToolBitmap(int id, int position) {
  if (id == ID_FILE_OPEN) {
    wxBitmap b = wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR, wxSize(kToolSize, kToolSize));
    if (b.IsOk() && b.GetWidth() == kToolSize && b.GetHeight() == kToolSize) return b;
  }
  wxBitmap bmp(kToolSize, kToolSize, 24);
  wxMemoryDC dc(bmp);
  const unsigned char hue = static_cast<unsigned char>(40 + (position * 37) % 180);
  dc.SetBackground(wxBrush(wxColour(220, 224, 230)));
  dc.Clear();
  dc.SetPen(wxPen(wxColour(90, 90, 110)));
  dc.SetBrush(wxBrush(wxColour(hue, static_cast<unsigned char>(255 - hue), 200)));
  dc.DrawRoundedRectangle(3, 3, kToolSize - 6, kToolSize - 6, 4);
  dc.SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS).Bold());
  dc.SetTextForeground(*wxBLACK);
  const wxString mark = wxString::Format("%d", position);
  const wxSize t = dc.GetTextExtent(mark);
  dc.DrawText(mark, (kToolSize - t.x) / 2, (kToolSize - t.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

}  // namespace

const std::vector<int>& CMainFrame::ToolbarCommands() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int id : kToolbar)
      if (id != 0) v.push_back(id);
    return v;
  }();
  return ids;
}

wxMenuBar* CMainFrame::BuildMenuBar(bool jobWindow, wxDocManager* manager, std::vector<wxMenu*>& historyMenus) {
  // No label carries an accelerator: keys reach the view unchanged.
  auto* bar = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(ID_FILE_OPEN, "&Open...", wxString::FromUTF8(CommandStatusText(ID_FILE_OPEN)));
  // A job window is a tab without a close box on GTK: its menu closes it.
  if (jobWindow) file->Append(ID_FILE_CLOSE, "&Close", wxString::FromUTF8(CommandStatusText(ID_FILE_CLOSE)));
  if (jobWindow) {
    file->Append(ID_FILE_PRINT, "&Print...", wxString::FromUTF8(CommandStatusText(ID_FILE_PRINT)));
    file->Append(ID_FILE_PRINT_PREVIEW, "Print Pre&view", wxString::FromUTF8(CommandStatusText(ID_FILE_PRINT_PREVIEW)));
  }
  file->Append(ID_FILE_PRINT_SETUP, "P&rint Setup...", wxString::FromUTF8(CommandStatusText(ID_FILE_PRINT_SETUP)));
  file->AppendSeparator();
  auto* recent = new wxMenu;
  file->AppendSubMenu(recent, "Recent File");
  file->AppendSeparator();
  file->Append(ID_APP_EXIT, "E&xit", wxString::FromUTF8(CommandStatusText(ID_APP_EXIT)));
  bar->Append(file, "&File");
  if (manager) {
    manager->FileHistoryUseMenu(recent);
    manager->GetFileHistory()->AddFilesToMenu(recent);
    historyMenus.push_back(recent);
  }

  auto* view = new wxMenu;
  view->AppendCheckItem(ID_VIEW_TOOLBAR, "&Toolbar", wxString::FromUTF8(CommandStatusText(ID_VIEW_TOOLBAR)));
  view->AppendCheckItem(ID_VIEW_STATUS_BAR, "&Status Bar",
                        wxString::FromUTF8(CommandStatusText(ID_VIEW_STATUS_BAR)));
  if (jobWindow) {
    view->AppendSeparator();
    view->Append(ID_EDIT_COPY, "&Copy View to Clipboard", wxString::FromUTF8(CommandStatusText(ID_EDIT_COPY)));
  }
  bar->Append(view, "&View");

  auto* help = new wxMenu;
  help->Append(ID_APP_ABOUT, "&About Pelix...", wxString::FromUTF8(CommandStatusText(ID_APP_ABOUT)));
  bar->Append(help, "&Help");
  return bar;
}

CMainFrame::CMainFrame(wxDocManager* manager, const wxString& title)
    : wxDocMDIParentFrame(manager, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1200, 900),
                          wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU),
      m_idleTimer(this, TIMER_MAINFRAME_IDLE) {
  SetMenuBar(BuildMenuBar(false, manager, m_historyMenus));
  CreateMainToolBar();
  CreateStatusPanes();
  m_idleTimer.Start(1000);
  ShowFirstDialog(this);
}

CMainFrame::~CMainFrame() {
  m_idleTimer.Stop();
  if (wxDocManager* m = GetDocumentManager())
    for (wxMenu* menu : m_historyMenus) m->FileHistoryRemoveMenu(menu);
}

void CMainFrame::CreateMainToolBar() {
  wxToolBar* tb = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
  tb->SetToolBitmapSize(wxSize(kToolSize, kToolSize));
  int position = 0;
  for (int id : kToolbar) {
    if (id == 0) {
      tb->AddSeparator();
      continue;
    }
    ++position;
    tb->AddTool(id, "", ToolBitmap(id, position), wxString::FromUTF8(CommandToolTip(id)), wxITEM_NORMAL);
    tb->SetToolLongHelp(id, wxString::FromUTF8(CommandStatusText(id)));
  }
  tb->Realize();
  tb->Show();
}

void CMainFrame::CreateStatusPanes() {
  wxStatusBar* sb = CreateStatusBar(pelix::kStatusPaneCount);
  int styles[pelix::kStatusPaneCount];
  for (int& s : styles) s = wxSB_NORMAL;
  sb->SetStatusStyles(pelix::kStatusPaneCount, styles);
  const auto widths = pelix::InitialPaneWidths(GetClientSize().x);
  sb->SetStatusWidths(pelix::kStatusPaneCount, widths.data());
  static const int kIndicators[] = {0, ID_INDICATOR_STAGE, ID_INDICATOR_CONVERGENCE, ID_INDICATOR_LOADS,
                                    ID_INDICATOR_DEFORMATIONS, ID_INDICATOR_NODE, ID_INDICATOR_MODE};
  for (int i = 0; i < pelix::kStatusPaneCount; ++i)
    sb->SetStatusText(wxString::FromUTF8(kIndicators[i] ? LoadRcString(kIndicators[i]) : ""), i);
  m_statusFont = wxFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_SWISS).FaceName("Helvetica"));
  sb->SetFont(m_statusFont);
  sb->Refresh();
  // Pane 0 is a sliver a few pixels wide: a menu or toolbar prompt there
  // would show as one stray letter before the stage pane, so prompts are
  // left to the tooltips.
  SetStatusBarPane(-1);
}

void CMainFrame::UpdateStatusPanes() {
  CMirvakDoc* doc = GetActiveMirvakDoc();
  if (!doc) return;
  m_pSceneGraph = &doc->SceneGraph();
  wxStatusBar* sb = GetStatusBar();
  pelix::StatusInputs in;
  float factor = 0.7f;
  if (!StatusInputsFromDocument(*doc, in, factor)) return;
  if (!sb) return;
  const auto widths = pelix::RefreshPaneWidths(GetClientSize().x, factor);
  sb->SetStatusWidths(pelix::kStatusPaneCount, widths.data());
  const pelix::StatusTexts t = pelix::ComputeStatusTexts(in);
  sb->SetStatusText(wxString::FromUTF8(t.stage), 1);
  sb->SetStatusText(wxString::FromUTF8(t.mode), 6);
  sb->SetStatusText(wxString::FromUTF8(t.convergence), 2);
  if (t.loadPanesWritten) sb->SetStatusText(wxString::FromUTF8(t.loads), 3);
  if (t.nodePanesWritten) {
    sb->SetStatusText(wxString::FromUTF8(t.deformations), 4);
    sb->SetStatusText(wxString::FromUTF8(t.node), 5);
  }
}

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
  wxStatusBar* sb = GetStatusBar();
  if (!sb) return;
  if (CMirvakDoc* doc = GetActiveMirvakDoc()) {
    m_pSceneGraph = &doc->SceneGraph();
    pelix::StatusInputs in;
    float factor = 0.7f;
    if (StatusInputsFromDocument(*doc, in, factor))
      sb->SetStatusText(wxString::Format("   Load stage = %d", pelix::StatusStageNumber(in)), 1);
  }
  sb->Show(!sb->IsShown());
  SendSizeEvent();
}

void CMainFrame::OnUpdateToggleStatusBar(wxUpdateUIEvent& event) {
  event.Enable(true);
  event.Check(GetStatusBar() && GetStatusBar()->IsShown());
}

void CMainFrame::OnToggleToolBar(wxCommandEvent&) {
  if (wxToolBar* tb = GetToolBar()) {
    tb->Show(!tb->IsShown());
    SendSizeEvent();
  }
}

void CMainFrame::OnUpdateToggleToolBar(wxUpdateUIEvent& event) {
  event.Enable(true);
  event.Check(GetToolBar() && GetToolBar()->IsShown());
}

void CMainFrame::OnIdleTimer(wxTimerEvent&) { wxWakeUpIdle(); }

void CMainFrame::OnClose(wxCloseEvent& event) {
  m_idleTimer.Stop();
  if (CFirstDialog* s = FirstDialog()) s->HideFirstDialog();
  event.Skip();
}

void CMainFrame::OpenPlotterView(bool closeActive) {
  OpenPlotterViewFor(GetActiveMirvakDoc(), closeActive);
}

void CMainFrame::OpenDetailedView(bool closeActive, CMirvakView* view) { OpenDetailedViewFor(view, closeActive); }
