/*
 * Builds the application's main window and answers the requests that documents and tool windows
 * make through CFrameServices. Its constructor sets up the menus, a table-driven toolbar, the
 * status panes and a timer that keeps idle processing going. Requests about a job go to the active
 * MDI child's document or to the views of the document passed in. The status panes are refreshed
 * from that document's scene and then fitted to their texts. Once destruction begins,
 * FrameServices hands out an inert object instead of this frame.
 */
#include "mainfrm.h"

#include <dlfcn.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "viewer/app/plots/plotter_view.h"

#include "app.h"
#include "doc.h"
#include "doc_menus.h"
#include "platform/winui/ids.h"
#include "platform/winui/strings.h"
#include "splash.h"
#include "viewer/res/icons.h"
#include "status_adapter.h"
#include "status_panes.h"
#include "view.h"
#include "view_options_dlg.h"
#include "view_toggles.h"
#include "viewer/app/plots/data_platform_dlg.h"
#include "viewer/app/plots/detailed_view.h"
#include "viewer/app/plots/history_window.h"
#include "viewer/scene/mesh.h"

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

// The answers without a main frame.
class NoFrameServices : public CFrameServices {
 public:
  CMirvakDoc* ActiveDocument() override { return nullptr; }
  void UpdateStatusPanes() override {}
  void JobLoaded(CMirvakDoc&) override {}
  wxView* ActiveMainView() override { return nullptr; }
  bool AnswersViewOptions(const wxView&) override { return false; }
  bool LeaveMemberView(CMirvakDoc&) override { return false; }
  wxWindow* MainWindow() override { return nullptr; }
  void CreatePlotWindows(CMirvakDoc&) override {}
  void DestroyPlotWindows(CMirvakDoc&) override {}
  void OpenViewOptions(CMirvakDoc&) override {}
  void ViewOptionsFollow(CMirvakDoc&, PanelCue) override {}
};

// Set once the main frame's destructor runs: what it destroys after that
// finds no frame.
bool g_mainFrameGoing = false;

}  // namespace

CFrameServices& FrameServices() {
  // A static object, so the reference handed out stays valid after the call.
  static NoFrameServices none;
  CMainFrame* main = GetMainFrame();
  // The flag is tested as well as the pointer, because the frame's destructor can be running while
  // the pointer is still set.
  if (!main || g_mainFrameGoing) return none;
  return *main;
}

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

// Used for the toolbar's bitmap size and for each icon, so the two stay equal.
constexpr int kToolSize = 30;
// The room a status pane's text needs beyond its own width: the pane's
// border and the inset of its text.
constexpr int kPaneMargin = 14;

// GTK pads each toolbar button by several pixels a side, so 28 buttons of
// 30 pixels need more than 1,300 pixels and the last ones fall into the
// bar's overflow menu on a 1,200-pixel window. A style sheet for toolbars
// only trims that padding. GTK is loaded by wx already; its four calls are
// looked up in the process (no development headers needed), and without
// them the bar keeps the theme's padding.
void TrimToolbarPadding() {
  static bool done = false;
  if (done) return;
  // Set before the lookups, so a failed attempt is not repeated and a second call does not add the
  // style sheet again.
  done = true;
  using NewProvider = void* (*)();
  using LoadData = int (*)(void*, const char*, long, void**);
  using DefaultScreen = void* (*)();
  using AddProvider = void (*)(void*, void*, unsigned);
  // dlsym finds functions in libraries already loaded and gives null for a name it cannot find.
  // The compiler cannot check these casts, so the pointer types above must match GTK's C
  // signatures.
  auto newProvider = reinterpret_cast<NewProvider>(dlsym(RTLD_DEFAULT, "gtk_css_provider_new"));
  auto loadData = reinterpret_cast<LoadData>(dlsym(RTLD_DEFAULT, "gtk_css_provider_load_from_data"));
  auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
  auto addProvider = reinterpret_cast<AddProvider>(dlsym(RTLD_DEFAULT, "gtk_style_context_add_provider_for_screen"));
  // All four functions are needed; without one of them nothing has been changed yet.
  if (!newProvider || !loadData || !defaultScreen || !addProvider) return;
  void* screen = defaultScreen();
  if (!screen) return;
  void* css = newProvider();
  static const char kCss[] =
      "toolbar { padding: 2px 2px; }\n"
      "toolbar button { padding: 2px 3px; min-width: 0; min-height: 0; }\n"
      "toolbar separator { margin-left: 3px; margin-right: 3px; }\n";
  // The length -1 tells GTK that the text ends at its null character, and the null error pointer
  // means that only the return value reports a failure.
  if (!css || !loadData(css, kCss, -1, nullptr)) return;
  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION.
  addProvider(screen, css, 600);
}

// The picture of each button: the name of its SVG source in viewer/res/icons.
const char* ToolIconName(int id) {
  // An id added to kToolbar needs a case here too, otherwise its icon is looked up under an empty
  // name.
  switch (id) {
    case ID_FILE_OPEN: return "open";
    case ID_HOTSPOT: return "hotspot";
    case ID_TOGGLE_FACE_FILL: return "face_fill";
    case ID_TOGGLE_NODE_FEATURE: return "node_feature";
    case ID_TOGGLE_3D_VIEW: return "view_3d";
    case ID_SECTION_XY: return "section_xy";
    case ID_SECTION_YZ: return "section_yz";
    case ID_SECTION_XZ: return "section_xz";
    case ID_LAYER_VIEW: return "layer_view";
    case ID_CRACK_VIEW: return "crack_view";
    case ID_FRAME_VIEW_2D: return "frame_2d";
    case ID_VIEW_OPTIONS: return "view_options";
    case ID_SECTION_INCREASE: return "section_increase";
    case ID_SECTION_DECREASE: return "section_decrease";
    case ID_DATA_PLATFORM: return "data_platform";
    case ID_NAVIGATION_DIALOG: return "navigation";
    case ID_TOGGLE_LEGEND: return "legend";
    case ID_VIDEO_RECORDER: return "video_recorder";
    case ID_NODE_SPACING_UP: return "node_spacing_up";
    case ID_NODE_SPACING_DOWN: return "node_spacing_down";
    case ID_MEMBER_SPACING_UP: return "member_spacing_up";
    case ID_MEMBER_SPACING_DOWN: return "member_spacing_down";
    case ID_FOOTER_WIDE: return "footer_wide";
    case ID_FOOTER_NARROW: return "footer_narrow";
    case ID_PLOTS: return "plots";
    case ID_AXIAL_DIAGRAM: return "axial_diagram";
    case ID_SHEAR_DIAGRAM: return "shear_diagram";
    case ID_MOMENT_DIAGRAM: return "moment_diagram";
    default: return "";
  }
}

// A button's picture, sharp at any scale. (The desktop theme's Open icon is
// pale beside the others at this size: the program's own folder is used.)
wxBitmapBundle ToolBitmap(int id) { return pelix_res::IconBundle(ToolIconName(id), wxSize(kToolSize, kToolSize)); }

}  // namespace

const std::vector<int>& CMainFrame::ToolbarCommands() {
  // Built on the first call and kept, so callers may hold the reference. Separators are dropped
  // and the button order is kept: the 37 table entries give 28 commands.
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int id : kToolbar)
      if (id != 0) v.push_back(id);
    return v;
  }();
  return ids;
}

// Builds the bar for the main frame or, with jobWindow set, for a job window, which adds Close,
// the two print commands and Copy View. With a manager, the Recent File submenu is registered and
// added to historyMenus, so the caller can unregister it later. With a null manager the submenu
// stays empty.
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
    // Registration makes the menu follow later changes to the history; the next call fills this
    // one menu with the files already known, leaving the other registered menus alone.
    manager->FileHistoryUseMenu(recent);
    manager->GetFileHistory()->AddFilesToMenu(recent);
    historyMenus.push_back(recent);
  }

  auto* view = new wxMenu;
  // The check marks are not set here; the frame's update handlers set them from whether each bar
  // is shown.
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
  SetIcons(pelix_res::ApplicationIcons());
  // The frame's own bar has no job commands. JobLoaded extends the bars of the job windows
  // instead.
  SetMenuBar(BuildMenuBar(false, manager, m_historyMenus));
  CreateMainToolBar();
  CreateStatusPanes();
  // One tick a second, handled by OnIdleTimer.
  m_idleTimer.Start(1000);
  // Comes last, when the frame passed to it already has its menus, toolbar and status bar.
  ShowFirstDialog(this);
}

CMainFrame::~CMainFrame() {
  // Set first, so that anything torn down from here on, the base class's part included, gets the
  // inert services and does not call into a half-destroyed frame.
  g_mainFrameGoing = true;
  m_idleTimer.Stop();
  // The file history holds plain pointers to these menus. They are removed before the frame's menu
  // bar deletes them, or a later history update would reach freed menus.
  if (wxDocManager* m = GetDocumentManager())
    for (wxMenu* menu : m_historyMenus) m->FileHistoryRemoveMenu(menu);
}

void CMainFrame::CreateMainToolBar() {
  // The style sheet applies to the whole screen, so it is installed before the bar is created and
  // laid out.
  TrimToolbarPadding();
  wxToolBar* tb = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TOP);
  tb->SetToolBitmapSize(wxSize(kToolSize, kToolSize));
  for (int id : kToolbar) {
    if (id == 0) {
      tb->AddSeparator();
      continue;
    }
    // Every button has a tooltip: the prompt serves where the command's
    // string has no tooltip part (the crack view).
    std::string tip = CommandToolTip(id);
    if (tip.empty()) tip = CommandStatusText(id);
    tb->AddTool(id, "", ToolBitmap(id), wxString::FromUTF8(tip), wxITEM_NORMAL);
    // The long help is always the full prompt, even where the tooltip is a shorter text.
    tb->SetToolLongHelp(id, wxString::FromUTF8(CommandStatusText(id)));
  }
  // Tools added to a wx toolbar take effect only once it is realized, so this follows the loop.
  tb->Realize();
  tb->Show();
}

void CMainFrame::CreateStatusPanes() {
  wxStatusBar* sb = CreateStatusBar(pelix::kStatusPaneCount);
  int styles[pelix::kStatusPaneCount];
  for (int& s : styles) s = wxSB_NORMAL;
  sb->SetStatusStyles(pelix::kStatusPaneCount, styles);
  // These widths only serve until the first refresh with a loaded job, which computes them again
  // from the texts.
  const auto widths = pelix::InitialPaneWidths(GetClientSize().x);
  sb->SetStatusWidths(pelix::kStatusPaneCount, widths.data());
  // The index is the pane number. The 0 in front leaves pane 0 empty; the others start with their
  // resource strings.
  static const int kIndicators[] = {0, ID_INDICATOR_STAGE, ID_INDICATOR_CONVERGENCE, ID_INDICATOR_LOADS,
                                    ID_INDICATOR_DEFORMATIONS, ID_INDICATOR_NODE, ID_INDICATOR_MODE};
  for (int i = 0; i < pelix::kStatusPaneCount; ++i)
    sb->SetStatusText(wxString::FromUTF8(kIndicators[i] ? LoadRcString(kIndicators[i]) : ""), i);
  // 14 pixels is also the first height UpdateStatusPanes tries, so the font changes only when the
  // texts need a smaller one.
  m_statusFont = wxFont(wxFontInfo(wxSize(0, 14)).Family(wxFONTFAMILY_SWISS).FaceName("Helvetica"));
  sb->SetFont(m_statusFont);
  sb->Refresh();
  // Pane 0 is a sliver a few pixels wide: a menu or toolbar prompt there
  // would show as one stray letter before the stage pane, so prompts are
  // left to the tooltips.
  SetStatusBarPane(-1);
}

// Null when no child is active, when the child is of another kind, when its document is of another
// class or when the document has not finished loading. Callers must test the result.
CMirvakDoc* CMainFrame::ActiveDocument() {
  auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
  if (!child) return nullptr;
  auto* doc = dynamic_cast<CMirvakDoc*>(child->GetDocument());
  return doc && doc->IsLoaded() ? doc : nullptr;
}

void CMainFrame::JobLoaded(CMirvakDoc& doc) {
  // Without a mesh the menus are built for structure type 0.
  const int structureType = doc.GetMesh() ? doc.GetMesh()->GetStructureType() : 0;
  for (wxObject* v : doc.GetViews())
    if (auto* view = dynamic_cast<CMirvakView*>(v)) {
      // The guard keeps a view that has had its first update from getting it again. Views of other
      // classes are passed over.
      if (!view->InitialUpdateDone()) view->OnInitialUpdate();
      if (wxWindow* frame = view->GetFrame())
        if (auto* f = dynamic_cast<wxFrame*>(frame)) {
          // The menus go to the frame that holds the view, not to this main frame.
          AppendJobMenus(f->GetMenuBar(), structureType);
          AppendViewCommands(f->GetMenuBar(), structureType);
        }
    }
}

wxView* CMainFrame::ActiveMainView() { return GetActiveMirvakView(); }

bool CMainFrame::AnswersViewOptions(const wxView& view) {
  // The casts are on pointers, so a view of another kind gives null and hence false; a reference
  // cast would throw.
  return dynamic_cast<const CMirvakView*>(&view) || dynamic_cast<const DetailedView*>(&view);
}

bool CMainFrame::LeaveMemberView(CMirvakDoc& doc) {
  // The first main view decides, and its answer is returned even when it is false. The leading ::
  // selects the free function, since the member of the same name would hide it.
  for (wxObject* v : doc.GetViews())
    if (auto* main = dynamic_cast<CMirvakView*>(v)) return ::LeaveMemberView(*main);
  return false;
}

void CMainFrame::CreatePlotWindows(CMirvakDoc& doc) { CreatePlotToolWindows(&doc); }

void CMainFrame::DestroyPlotWindows(CMirvakDoc& doc) { DestroyPlotToolWindows(&doc); }

void CMainFrame::OpenViewOptions(CMirvakDoc& doc) { OpenViewOptionsOfDocument(doc); }

void CMainFrame::ViewOptionsFollow(CMirvakDoc& doc, PanelCue cue) {
  // There is no default case, so a cue added to the enum does nothing until it gets a line here.
  switch (cue) {
    case PanelCue::kStageChanged: ViewOptionsStageChanged(doc); break;
    case PanelCue::kBeforeFrameSwitch: ViewOptionsBeforeFrameSwitch(doc); break;
    case PanelCue::kFrameSwitched: ViewOptionsFrameSwitched(doc); break;
    case PanelCue::kAfterFrameSwitch: ViewOptionsAfterFrameSwitch(doc); break;
  }
}

// Works in three steps: gather the inputs from the active document, write the texts, then fit font
// and widths to them. The texts must be written first, because the fitting reads them back from
// the bar. An early return leaves the panes showing what they had.
void CMainFrame::UpdateStatusPanes() {
  CMirvakDoc* doc = ActiveDocument();
  if (!doc) return;
  m_pSceneGraph = &doc->SceneGraph();
  wxStatusBar* sb = GetStatusBar();
  pelix::StatusInputs in;
  // The starting width factor, in force unless StatusInputsFromDocument replaces it.
  float factor = 0.7f;
  if (!StatusInputsFromDocument(*doc, in, factor)) return;
  if (!sb) return;
  const int clientWidth = GetClientSize().x;
  const auto widths = pelix::RefreshPaneWidths(clientWidth, factor);
  const pelix::StatusTexts t = pelix::ComputeStatusTexts(in);
  sb->SetStatusText(wxString::FromUTF8(t.stage), 1);
  sb->SetStatusText(wxString::FromUTF8(t.mode), 6);
  sb->SetStatusText(wxString::FromUTF8(t.convergence), 2);
  // Panes 3 to 5 are written only when their flags say so; otherwise they keep their earlier text,
  // which still counts in the fitting below.
  if (t.loadPanesWritten) sb->SetStatusText(wxString::FromUTF8(t.loads), 3);
  if (t.nodePanesWritten) {
    sb->SetStatusText(wxString::FromUTF8(t.deformations), 4);
    sb->SetStatusText(wxString::FromUTF8(t.node), 5);
  }
  // Every pane as wide as its text: the panes' own widths where the texts
  // fit in them, else widened from the room the others leave. A bar too
  // narrow for the texts in the 14-pixel font takes a smaller one.
  pelix::FittedPanes fitted;
  // Tries 14 pixels first and goes down one at a time. If the texts fit at 12, the loop stops
  // there; at 10 the result is taken whether or not they fit.
  for (int height = 14; height >= 10; --height) {
    const wxFont font(wxFontInfo(wxSize(0, height)).Family(wxFONTFAMILY_SWISS).FaceName("Helvetica"));
    wxClientDC dc(sb);
    // The texts are measured in the candidate font, not in the one the bar has now.
    dc.SetFont(font);
    // The loop starts at 1, so pane 0 asks for no room. A text 86 pixels wide asks for 100 with
    // the margin.
    std::array<int, pelix::kStatusPaneCount> need{};
    for (int i = 1; i < pelix::kStatusPaneCount; ++i)
      need[size_t(i)] = dc.GetTextExtent(sb->GetStatusText(i)).x + kPaneMargin;
    fitted = pelix::FitPaneWidths(widths, need, clientWidth);
    if (fitted.fits || height == 10) {
      // The font is replaced only when its height differs, so an ordinary refresh does not set it
      // again.
      if (sb->GetFont().GetPixelSize().y != height) {
        m_statusFont = font;
        sb->SetFont(m_statusFont);
      }
      break;
    }
  }
  // The loop always leaves through its break, at height 10 at the latest, so these are the widths
  // for the font now in use.
  sb->SetStatusWidths(pelix::kStatusPaneCount, fitted.widths.data());
}

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
  wxStatusBar* sb = GetStatusBar();
  if (!sb) return;
  // An active job is needed only to refresh the stage text; the bar is shown or hidden without one
  // too.
  if (CMirvakDoc* doc = ActiveDocument()) {
    m_pSceneGraph = &doc->SceneGraph();
    pelix::StatusInputs in;
    float factor = 0.7f;
    if (StatusInputsFromDocument(*doc, in, factor))
      sb->SetStatusText(wxString::Format("   Load stage = %d", pelix::StatusStageNumber(in)), 1);
  }
  sb->Show(!sb->IsShown());
  // Makes the frame lay itself out again, so the client area takes or gives up the bar's room.
  SendSizeEvent();
}

void CMainFrame::OnUpdateToggleStatusBar(wxUpdateUIEvent& event) {
  // Available with or without a job. The check mark follows the bar's real state, and a null bar
  // counts as hidden.
  event.Enable(true);
  event.Check(GetStatusBar() && GetStatusBar()->IsShown());
}

void CMainFrame::OnToggleToolBar(wxCommandEvent&) {
  if (wxToolBar* tb = GetToolBar()) {
    tb->Show(!tb->IsShown());
    // As with the status bar, the layout has to be redone after the change.
    SendSizeEvent();
  }
}

void CMainFrame::OnUpdateToggleToolBar(wxUpdateUIEvent& event) {
  event.Enable(true);
  event.Check(GetToolBar() && GetToolBar()->IsShown());
}

// Wakes the event loop so that wx runs its idle work, including the menu update handlers, even
// when no input arrives.
void CMainFrame::OnIdleTimer(wxTimerEvent&) { wxWakeUpIdle(); }

void CMainFrame::OnClose(wxCloseEvent& event) {
  m_idleTimer.Stop();
  if (CFirstDialog* s = FirstDialog()) s->HideFirstDialog();
  // Passes the event on to the base class, which does the actual closing; without this the frame
  // would stay open.
  event.Skip();
}

void CMainFrame::OpenPlotterView(bool closeActive) {
  // The active document may be null here and is passed on as it is.
  OpenPlotterViewFor(ActiveDocument(), closeActive);
}

// Unlike the plotter view, this works from the view the caller names, not from the active
// document.
void CMainFrame::OpenDetailedView(bool closeActive, CMirvakView* view) { OpenDetailedViewFor(view, closeActive); }
