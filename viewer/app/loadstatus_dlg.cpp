/*
 * Shows the load's progress in a modeless dialog backed by a LoadStatusLines model. The loader
 * reports each step through the setters, which change the model and copy its lines to the labels,
 * while a timer keeps the current line blinking between reports. A static copy of the lines and a
 * count of open windows outlive each dialog.
 */
#include "loadstatus_dlg.h"

#include <wx/app.h>
#include <wx/statbox.h>

#include "platform/winui/ids.h"

namespace {
pelix::LoadStatusLines g_lastLines;
int g_openWindows = 0;
}  // namespace

const pelix::LoadStatusLines& CLoadStatusDlg::LastLines() { return g_lastLines; }
bool CLoadStatusDlg::LastWindowOpen() { return g_openWindows > 0; }

CLoadStatusDlg::CLoadStatusDlg(CResultReader* loader, CMesh3dData* mesh, wxWindow* parent)
    : m_pLoader(loader), m_pMesh(mesh), m_timer(this, winui::TIMER_LOAD_STATUS) {
  (void)parent;  // the window is made without a parent
  Bind(wxEVT_TIMER, &CLoadStatusDlg::OnTimer, this, winui::TIMER_LOAD_STATUS);
}

CLoadStatusDlg::~CLoadStatusDlg() {
  m_timer.Stop();
  // DestroyWindow may have lowered the count already; the flag keeps one window from being
  // subtracted twice.
  if (m_bCounted) --g_openWindows;
}

bool CLoadStatusDlg::Create() {
  if (!wxDialog::Create(nullptr, winui::IDD_LOAD_STATUS, "Load Status", wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxDIALOG_NO_PARENT))
    return false;
  // Counted only once the window exists, so a failed creation leaves the count unchanged.
  ++g_openWindows;
  m_bCounted = true;
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  SetClientSize(dlus(221, 116));
  static const int kIds[] = {winui::IDC_LOAD_JOB, winui::IDC_LOAD_STRUCTURE, winui::IDC_LOAD_LOADS,
                             winui::IDC_LOAD_RESULTS, winui::IDC_LOAD_EDITION4};
  static const int kY[] = {8, 24, 40, 56, 72};
  // Line order on the window: job, structure, load, result, edition 4.
  for (int i = 0; i < pelix::LoadStatusLines::kLineCount; ++i)
    m_pText[i] = new wxStaticText(this, kIds[i], "", dlu(7, kY[i]), dlus(207, 8), wxST_NO_AUTORESIZE);
  new wxStaticBox(this, wxID_ANY, "", dlu(7, 83), dlus(208, 27));
  auto* note = new wxStaticText(
      this, wxID_ANY,
      "NOTE: Use +/- or PgUp/ PgDown buttons to switch load stages. Or access the Navigation Dialog in the toolbar.",
      dlu(17, 90), dlus(200, 20), wxST_NO_AUTORESIZE);
  note->Wrap(dlus(200, 20).x);
  // Enter and Esc only hide the window; the loader goes on updating it.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    const int k = e.GetKeyCode();
    if (k == WXK_ESCAPE || k == WXK_RETURN || k == WXK_NUMPAD_ENTER)
      Hide();
    else
      e.Skip();
  });
  // Comes after the labels are made, because it writes the first texts into them.
  OnInitDialog();
  return true;
}

void CLoadStatusDlg::OnInitDialog() {
  // One phase lasts 500 ms, so a full blink takes a second.
  m_timer.Start(500);
  if (wxWindow* main = wxTheApp->GetTopWindow()) {
    const wxSize c = main->GetClientSize();
    // A main client area of 1000 by 800 places the window at 400, 350.
    Move(c.x / 2 - 100, c.y / 2 - 50);
  }
  m_lines.Init();
  UpdateControls();
}

void CLoadStatusDlg::UpdateControls() {
  for (int i = 0; i < pelix::LoadStatusLines::kLineCount; ++i)
    if (m_pText[i]) m_pText[i]->SetLabel(wxString::FromUTF8(m_lines.Line(i)));
  // Copied on each refresh, so LastLines matches what the labels were last given.
  g_lastLines = m_lines;
}

void CLoadStatusDlg::SetJobFileStatus(int result) {
  m_lines.SetJobFileStatus(result);
  UpdateControls();
}

// Only the extensions change; they show with the next line that is written.
void CLoadStatusDlg::SetStatusEdition(int edition) { m_lines.SetStatusEdition(edition); }

void CLoadStatusDlg::UpdateStatusLines() {
  m_lines.UpdateStatusLines();
  UpdateControls();
  // Paints at once, without waiting for the event loop, which a busy loader may hold up.
  Update();
}

void CLoadStatusDlg::SetStructureFileStatus(int result) {
  m_lines.SetStructureFileStatus(result);
  UpdateControls();
  Update();
}

void CLoadStatusDlg::SetLoadFileStatus(int result) {
  m_lines.SetLoadFileStatus(result);
  UpdateControls();
  Update();
}

void CLoadStatusDlg::SetResultFileStatus(int result) {
  m_lines.SetResultFileStatus(result);
  UpdateControls();
  Update();
}

void CLoadStatusDlg::OnTimer(wxTimerEvent& event) {
  UpdateStatusLines();
  event.Skip();
}

void CLoadStatusDlg::DestroyWindow() {
  // Destroy deletes a top-level window later, so the timer and the count are settled here and not
  // left to the destructor.
  m_timer.Stop();
  if (m_bCounted) --g_openWindows;
  m_bCounted = false;
  Destroy();
}
