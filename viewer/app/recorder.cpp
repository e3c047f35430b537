// The Video Recorder: its dialog, the region outline and the record loop
// over the load stages, writing an uncompressed AVI movie.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/prntbase.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <vector>

#include "doc.h"
#include "frame_services.h"
#include "media.h"
#include "platform/winui/avi.h"
#include "platform/winui/ids.h"
#include "platform/winui/message.h"
#include "platform/winui/probe.h"
#include "view.h"
#include "view_options_doc.h"
#include "viewer/data/mesh_data.h"
#include "viewer/scene/mesh.h"

namespace {

// Ids of the controls the code looks up again after building the dialog. RecordMovie finds the
// progress gauge by the literal 1513, so IDC_PROGRESS and that number have to change together. The
// values are not in field order, so code should not derive one id from another.
enum {
  IDC_FRAME_RATE = 1019,
  IDC_FIRST_STAGE = 1020,
  IDC_LAST_STAGE = 1021,
  IDC_INCREMENT = 1022,
  IDC_FULL_SCREEN = 1014,
  IDC_REGION_X = 1521,
  IDC_REGION_Y = 1024,
  IDC_REGION_HEIGHT = 1522,
  IDC_REGION_WIDTH = 1523,
  IDC_PROGRESS = 1513,
};
// The region's four labels (1517 to 1520, created from kLabels) and its four edits, which are
// enabled and disabled as one group.
const int kRegionControls[] = {1517, 1518, 1519, 1520, IDC_REGION_X, IDC_REGION_Y, IDC_REGION_HEIGHT, IDC_REGION_WIDTH};

// A decimal integer with leading blanks and a sign; text that is no number
// reads as 0.
int ParseInt(const wxString& text) { return std::atoi(text.utf8_str()); }

// The record button's picture: a red dot on a light ground.
wxBitmap RecordIcon() {
  wxBitmap bmp(24, 24, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(wxColour(236, 236, 236)));
  dc.Clear();
  dc.SetPen(wxPen(wxColour(150, 0, 0)));
  dc.SetBrush(wxBrush(wxColour(220, 20, 20)));
  dc.DrawCircle(12, 12, 8);
  // The bitmap is taken out of the memory DC before it is returned, because a bitmap still
  // selected into a DC cannot be used reliably elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

// The recorder window of each document, with its document and view.
struct RecorderBinding {
  wxWeakRef<CMirvakDoc> doc;
  wxWeakRef<CMirvakView> view;
};

}  // namespace

// ---------------------------------------------------------------- stages

void LoadedStageRange(CMirvakDoc& doc, int& first, int& count) {
  // The outputs are set before anything can fail, so a document without a mesh or stage control
  // reports first 1 and count 0, and callers need to test only the count. The last loaded stage is
  // first + count - 1: first 3 with count 5 means stages 3 to 7.
  first = 1;
  count = 0;
  CMesh3d* m = doc.GetMesh();
  CStageControl* sc = m ? m->StageControl() : nullptr;
  if (!sc) return;
  first = sc->GetFirstStage();
  count = panel_doc::StagesLoaded(*m);
}

void JumpToStageForRecording(CMirvakDoc& doc, int stageNumber) {
  // The stage is inside the loaded range (the loop clamps it), so the
  // document's jump shows no message: it makes the stage current, reads the
  // stage file of the frame edition, applies the displayed result family
  // again and redraws.
  doc.GoToStage(stageNumber);
}

// ---------------------------------------------------------------- dialog

CVideoDlg::CVideoDlg(CMirvakDoc* doc, CMirvakView* view) : m_pDoc(doc), m_pView(view) {
  // The window is created without a parent and without a resize border, so the fixed layout below
  // holds.
  Create(nullptr, wxID_ANY, "Video Recorder", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  if (view && view->GetCanvas()) {
    // The canvas size in pixels gives both the region's starting size and the limits used while
    // typing. It is taken once here; a view resized later is handled by RecordMovie, which fits
    // the region to the size at that time.
    const wxSize px = view->GetCanvas()->PixelSize();
    m_nRegionWidth = m_nViewWidthLimit = px.x;
    m_nRegionHeight = m_nViewHeightLimit = px.y;
  }
  SetClientSize(ConvertDialogToPixels(wxSize(303, 176)));
  // Positions and sizes below are in dialog units, converted to pixels from the dialog's font, so
  // the layout scales with the text.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto sz = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  struct Label {
    int id;
    const char* text;
    int x, y, w, h;
  };
  static const Label kLabels[] = {{1511, "Frame Rate (fps)", 25, 17, 56, 8},  {1512, "Initial Load Step", 25, 38, 52, 8},
                                  {1514, "Final Load Step", 25, 58, 50, 8},   {1515, "Load Step Increment", 25, 78, 72, 10},
                                  {1516, "Record Full Screen", 166, 17, 60, 8}, {1517, "Window Bottom X", 166, 37, 58, 8},
                                  {1518, "Window Bottom Y", 166, 57, 58, 8},  {1519, "Window Height", 166, 78, 50, 8},
                                  {1520, "Window Width", 166, 97, 48, 8}};
  // Each label gets 10 by 2 units more than its listed size, leaving room for a wider font. The
  // controls are owned by the dialog, as its children, and are deleted with it.
  for (const Label& l : kLabels) new wxStaticText(this, l.id, l.text, at(l.x, l.y), sz(l.w + 10, l.h + 2));
  struct Edit {
    int id, x, y, w, h;
  };
  static const Edit kEdits[] = {{IDC_FRAME_RATE, 100, 15, 45, 14},   {IDC_FIRST_STAGE, 100, 35, 45, 15},
                                {IDC_LAST_STAGE, 100, 55, 45, 14},   {IDC_INCREMENT, 100, 75, 45, 14},
                                {IDC_REGION_X, 236, 31, 45, 14},     {IDC_REGION_Y, 236, 51, 45, 15},
                                {IDC_REGION_HEIGHT, 236, 71, 45, 14}, {IDC_REGION_WIDTH, 236, 91, 45, 14}};
  for (const Edit& e : kEdits) new wxTextCtrl(this, e.id, "", at(e.x, e.y), sz(e.w, e.h));
  // The check box has no text of its own; its caption is the separate label 1516.
  m_pFullScreen = new wxCheckBox(this, IDC_FULL_SCREEN, "", at(237, 18), sz(10, 10));
  // A range of 1 is a placeholder until OnOK works out the number of frames.
  m_pProgress = new wxGauge(this, IDC_PROGRESS, 1, at(25, 160), sz(272, 9));
  auto* ok = new wxButton(this, wxID_OK, "", at(25, 138), sz(50, 15));
  ok->SetBitmap(RecordIcon());
  ok->SetDefault();
  new wxButton(this, wxID_CANCEL, "Cancel", at(88, 138), sz(50, 15));

  // The dialog's initial state.
  const bool region = doc && doc->m_bRecordRegion;
  // The box shows the opposite of m_bRecordRegion: checked means the whole view is recorded and
  // the region edits are disabled.
  m_pFullScreen->SetValue(!region);
  EnableRegionControls(region);
  // ChangeValue sends no text event, unlike SetValue, so filling the fields does not run
  // OnRegionText.
  static_cast<wxTextCtrl*>(FindWindow(IDC_REGION_X))->ChangeValue(wxString::Format("%d", m_nRegionX));
  static_cast<wxTextCtrl*>(FindWindow(IDC_REGION_Y))->ChangeValue(wxString::Format("%d", m_nRegionY));
  static_cast<wxTextCtrl*>(FindWindow(IDC_REGION_HEIGHT))->ChangeValue(wxString::Format("%d", m_nRegionHeight));
  static_cast<wxTextCtrl*>(FindWindow(IDC_REGION_WIDTH))->ChangeValue(wxString::Format("%d", m_nRegionWidth));
  // The left edge is placed 550 pixels short of the main window's client width: a width of 1600
  // gives x = 1050.
  if (wxWindow* main = FrameServices().MainWindow()) Move(main->GetClientSize().x - 550, 440);

  Bind(wxEVT_CHECKBOX, &CVideoDlg::OnRecordFullScreen, this, IDC_FULL_SCREEN);
  // One handler serves the four region edits and tells them apart by the event's id.
  for (int id : {IDC_REGION_X, IDC_REGION_Y, IDC_REGION_HEIGHT, IDC_REGION_WIDTH})
    Bind(wxEVT_TEXT, &CVideoDlg::OnRegionText, this, id);
  Bind(wxEVT_BUTTON, &CVideoDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CVideoDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CVideoDlg::OnClose, this);
}

// Covers a window destroyed without passing through Finish. After Finish the region flag is
// already 0, so the views are not refreshed a second time.
CVideoDlg::~CVideoDlg() {
  // The recorder's document may be gone before its window.
  if (CMirvakDoc* doc = m_pDoc) {
    const bool outline = doc->m_bRecordRegion != 0;
    doc->m_bRecordRegion = 0;
    doc->m_bVideoDlgOpen = 0;
    if (outline) doc->UpdateAllViews();
  }
}

void CVideoDlg::EnableRegionControls(bool enable) {
  for (int id : kRegionControls)
    if (wxWindow* w = FindWindow(id)) w->Enable(enable);
}

// DrawRecorderOutline reads the region from this dialog's fields and the flag from the document,
// so both have to be set before this is called.
void CVideoDlg::Redraw() {
  if (CMirvakDoc* doc = m_pDoc) doc->UpdateAllViews();
}

void CVideoDlg::OnRecordFullScreen(wxCommandEvent&) {
  CMirvakDoc* doc = m_pDoc;
  if (!doc) return;
  const bool full = m_pFullScreen->GetValue();
  doc->m_bRecordRegion = full ? 0 : 1;
  m_pFullScreen->SetValue(full);
  EnableRegionControls(!full);
  Redraw();
}

// Runs on each edit of a region field, so the outline follows the typing. An empty or half-typed
// field counts as 0 through ParseInt instead of raising a message.
void CVideoDlg::OnRegionText(wxCommandEvent& event) {
  auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(event.GetId()));
  // The flag keeps a correction written by this handler from being handled as new input.
  if (!edit || m_bRewriting) return;
  int v = ParseInt(edit->GetValue());
  bool rewrite = false;
  switch (event.GetId()) {
    case IDC_REGION_X:
      if (v < 0) v = 0, rewrite = true;
      m_nRegionX = v;
      break;
    case IDC_REGION_Y:
      if (v < 0) v = 0, rewrite = true;
      m_nRegionY = v;
      break;
    case IDC_REGION_HEIGHT:
      if (m_nRegionY + v > m_nViewHeightLimit) v = m_nViewHeightLimit, rewrite = true;
      m_nRegionHeight = v;
      break;
    case IDC_REGION_WIDTH:
      if (m_nRegionX + v > m_nViewWidthLimit) v = m_nViewWidthLimit, rewrite = true;
      m_nRegionWidth = v;
      break;
    default:
      return;
  }
  // The text is replaced only when the value was corrected; otherwise the user's own text and
  // caret stay as they are.
  if (rewrite) {
    m_bRewriting = true;
    edit->ChangeValue(wxString::Format("%d", v));
    m_bRewriting = false;
  }
  Redraw();
}

void CVideoDlg::OnOK(wxCommandEvent&) {
  CMirvakDoc* doc = m_pDoc;
  CMirvakView* view = m_pView;
  // With the document or view gone there is nothing to record, so the window just closes.
  if (!doc || !view) {
    Finish();
    return;
  }
  int values[4];
  const int ids[4] = {IDC_FRAME_RATE, IDC_FIRST_STAGE, IDC_LAST_STAGE, IDC_INCREMENT};
  for (int i = 0; i < 4; ++i) {
    // These four fields are checked more strictly than the region: ToLong must use the whole text,
    // so "12a" is refused where ParseInt would read 12. A refused entry returns without Finish,
    // leaving the dialog open for another try.
    const wxString text = static_cast<wxTextCtrl*>(FindWindow(ids[i]))->GetValue().Strip(wxString::both);
    long n = 0;
    if (text.empty() || !text.ToLong(&n)) {
      winui::ShowMessage("Please enter the frame rate, the initial and final load steps and the load step increment.");
      return;
    }
    values[i] = static_cast<int>(n);
  }
  const int rate = values[0], first = values[1], last = values[2], increment = values[3];
  // An increment of 0 would divide by zero in the gauge range below and keep the record loop from
  // advancing.
  if (rate < 1 || increment < 1) {
    winui::ShowMessage("The frame rate and the load step increment must be at least 1.");
    return;
  }
  // One gauge step per expected frame: stages 1 to 10 by 3 give 9 / 3 + 1 = 4, for 1, 4, 7 and 10.
  // A final step before the initial one falls back to 1.
  m_pProgress->SetRange(last >= first ? (last - first) / increment + 1 : 1);
  m_pProgress->SetValue(0);
  // This has to come before Finish, which clears the region flag that RecordMovie reads. The
  // result is not needed: RecordMovie shows its own messages and the dialog closes either way.
  RecordMovie(view, rate, first, last, increment, m_nRegionX, m_nRegionY, m_nRegionHeight, m_nRegionWidth);
  Finish();
}

void CVideoDlg::OnCancel(wxCommandEvent&) { Finish(); }

void CVideoDlg::OnClose(wxCloseEvent&) { Finish(); }

void CVideoDlg::Finish() {
  // Closing the recorder, after a recording or on Cancel, destroys it and
  // frees its document's command for a new one.
  if (CMirvakDoc* doc = m_pDoc) {
    // The flag is read before it is cleared, so the views are refreshed just when an outline was
    // showing, and after the flag is 0 so that it disappears.
    const bool outline = doc->m_bRecordRegion != 0;
    doc->m_bRecordRegion = 0;
    doc->m_bVideoDlgOpen = 0;
    doc->m_pVideoDlg = nullptr;
    if (outline) doc->UpdateAllViews();
  }
  // Destroy defers the deletion of a top-level window, which lets the calling event handler return
  // first; Hide takes it off the screen at once.
  Hide();
  Destroy();
}

void ShowVideoRecorder(CMirvakDoc* doc, CMirvakView* view) {
  if (!doc || !view || !doc->IsLoaded()) return;
  // A document has one recorder at a time. Both the flag and the window itself must say it is open
  // before a new request is ignored.
  if (doc->m_bVideoDlgOpen && doc->m_pVideoDlg.IsOpen()) return;
  auto* dlg = new CVideoDlg(doc, view);
  doc->m_pVideoDlg = dlg;
  dlg->Show();
  doc->m_bVideoDlgOpen = 1;
}

// Draws nothing unless region recording is on and the recorder window exists. Width goes before
// height here, the reverse of RecordMovie's parameters.
void DrawRecorderOutline(CMirvakView& view) {
  CMirvakDoc* doc = view.GetDocument();
  if (!doc || !doc->m_bRecordRegion) return;
  auto* dlg = dynamic_cast<CVideoDlg*>(doc->m_pVideoDlg.Get());
  if (!dlg) return;
  view.DrawRecordingRegion(dlg->m_nRegionX, dlg->m_nRegionY, dlg->m_nRegionWidth, dlg->m_nRegionHeight);
}

// ---------------------------------------------------------------- recording

bool RecordMovie(CMirvakView* view, int frameRate, int first, int last, int increment, int regionX, int regionY,
                 int regionHeight, int regionWidth) {
  // Unusable arguments return false without a message; the later failures each show one.
  CMirvakDoc* doc = view ? view->GetDocument() : nullptr;
  CMirvakCanvas* canvas = view ? view->GetCanvas() : nullptr;
  if (!doc || !canvas || !doc->IsLoaded() || frameRate < 1 || increment < 1) return false;
  const wxSize px = canvas->PixelSize();
  // Sizes are rounded down to a multiple of 4, so 1283 becomes 1280. A row of 3-byte pixels then
  // fills whole 4-byte units, as uncompressed bitmap rows require, with no padding.
  int x = 0, y = 0, w = px.x / 4 * 4, h = px.y / 4 * 4;
  if (doc->m_bRecordRegion) {
    // The region is kept inside the view as it is now.
    x = std::max(0, std::min(regionX, px.x));
    y = std::max(0, std::min(regionY, px.y));
    // Width is cut to what lies right of x, then rounded: view width 1000, x 300 and width 900
    // give min(900, 700) = 700. A negative or tiny size falls through to the check below.
    w = std::min(regionWidth, px.x - x) / 4 * 4;
    h = std::min(regionHeight, px.y - y) / 4 * 4;
  }
  if (w < 4 || h < 4) {
    winui::ShowMessage("The region to record is smaller than 4 x 4 pixels.");
    return false;
  }
  winui::CMovieWriter writer;
  const wxFileName job(doc->GetFilename());
  // The movie goes into the folder of the document's file under a fixed name.
  writer.SetFileName(std::string(wxFileName(job.GetPath(), "Untitled.avi").GetFullPath().utf8_str()));
  writer.SetFrameRate(frameRate);
  writer.SizeFrame(static_cast<float>(w), static_cast<float>(h));
  if (writer.OpenMovie() != 0) {
    winui::ShowMessage(writer.LastError());
    return false;
  }
  int firstLoaded = 1, count = 0;
  LoadedStageRange(*doc, firstLoaded, count);
  if (count <= 0) {
    // The movie is already open at this point, so leaving early has to abandon it.
    writer.Abandon();
    winui::ShowMessage("There are no load stages to record.");
    return false;
  }
  const int lastLoaded = firstLoaded + count - 1;
  // One buffer, sized by the writer's header for the chosen frame size, is reused for all frames.
  std::vector<unsigned char> frame(writer.FrameHeader().imageSize);
  // Without an open recorder window the gauge stays null and recording goes on without progress.
  auto* dlg = dynamic_cast<CVideoDlg*>(doc->m_pVideoDlg.Get());
  auto* gauge = dlg ? dynamic_cast<wxGauge*>(dlg->FindWindow(1513)) : nullptr;
  bool written = true;
  // The counter is wider than int so that adding the increment cannot overflow. Steps outside the
  // loaded range are pulled in: 1 to 20 by 5 with stages 3 to 10 loaded records 3, 8 and then 10,
  // since 13 is cut to the last stage and ends the loop.
  for (long long s = first; s <= last && written; s += increment) {
    bool final = false;
    if (s < firstLoaded) s = firstLoaded;
    if (s > lastLoaded) {
      s = lastLoaded;
      final = true;
    }
    const int stage = static_cast<int>(s);
    JumpToStageForRecording(*doc, stage);
    if (!canvas->RenderAndReadBgr(x, y, w, h, frame.data())) {
      // No GL context to read from: no movie of blank frames.
      writer.Abandon();
      winui::ShowMessage("The view could not be read for the movie.");
      return false;
    }
    // Progress counts increments from the first requested step: at stage 8 with first 1 and
    // increment 5 it is 7 / 5 + 1 = 2. The minimum keeps it within the gauge's range.
    if (gauge) gauge->SetValue(std::min(gauge->GetRange(), static_cast<int>((s - first) / increment + 1)));
    doc->UpdateAllViews();
    written = writer.WriteFrame(frame.data());
    if (final) break;
  }
  // Reached after a failed write as well, which ends the loop through its condition, so the writer
  // is closed on that path too.
  if (!writer.CloseMovie()) {
    winui::ShowMessage(writer.LastError());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- commands

void BindMediaCommands(CMirvakView* view) {
  // Headless runs print through wx's PostScript printer, into files.
  static bool factorySet = false;
  // The flag is static because this function runs per view while the print factory is global; wx
  // takes ownership of the new factory.
  if (!factorySet && winui::TestProbe::Get()) {
    factorySet = true;
    wxPrintFactory::SetPrintFactory(new wxNativePrintFactory);
  }
  // The handlers capture the view they are bound to, so they are dropped together with it and do
  // not outlive the pointer.
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { CopyViewToClipboard(view); }, winui::ID_EDIT_COPY);
  view->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, winui::ID_EDIT_COPY);
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { ShowVideoRecorder(view->GetDocument(), view); },
             winui::ID_VIDEO_RECORDER);
}
