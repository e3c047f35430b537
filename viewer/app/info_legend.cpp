#include "info_legend.h"

#include <wx/dcclient.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "doc.h"
#include "frame_services.h"
#include "platform/winui/message.h"

namespace {

constexpr int kTimerSelfClose = 1;

struct Sample {
  int id;
  wxPenStyle style;
  int width;
  unsigned char r, g, b;
};

// The pens of the frame view's crack-width classes and reinforcement
// conditions; the widths are the legend's own.
const Sample kSamples[] = {
    {1553, wxPENSTYLE_SOLID, 3, 255, 255, 255}, {1554, wxPENSTYLE_SOLID, 1, 0, 0, 0},
    {1555, wxPENSTYLE_SOLID, 3, 0, 0, 0},       {1556, wxPENSTYLE_SOLID, 6, 0, 0, 0},
    {1557, wxPENSTYLE_SOLID, 3, 255, 0, 0},     {1558, wxPENSTYLE_SOLID, 6, 255, 0, 0},
    {1561, wxPENSTYLE_SOLID, 1, 57, 255, 20},   {1562, wxPENSTYLE_SOLID, 1, 230, 255, 0},
    {1563, wxPENSTYLE_SOLID, 1, 255, 0, 0},     {1564, wxPENSTYLE_SHORT_DASH, 1, 255, 0, 0},
};

struct Item {
  int id;  // wxID_ANY for labels and group boxes
  bool box;
  const char* text;
  int x, y, w, h;  // dialog units
};

const Item kItems[] = {
    {wxID_ANY, true, "Crack Widths", 6, 6, 66, 120},
    {wxID_ANY, false, "< 0.1", 12, 24, 19, 8},
    {wxID_ANY, false, "< 0.5", 12, 42, 19, 8},
    {wxID_ANY, false, "< 1.0", 12, 60, 19, 8},
    {wxID_ANY, false, "< 1.5", 12, 78, 19, 8},
    {wxID_ANY, false, "< 3.0", 12, 96, 19, 8},
    {wxID_ANY, false, "> 3.0", 12, 114, 19, 8},
    {wxID_ANY, true, "Colors", 78, 6, 48, 120},
    {1553, false, "", 84, 18, 30, 8},
    {1554, false, "", 84, 36, 30, 8},
    {1555, false, "", 84, 54, 30, 8},
    {1556, false, "", 84, 72, 30, 8},
    {1557, false, "", 84, 90, 30, 8},
    {1558, false, "", 84, 108, 30, 8},
    {wxID_ANY, true, "Rebar Conditions", 6, 132, 66, 72},
    {wxID_ANY, true, "Colors", 78, 132, 48, 72},
    {wxID_ANY, false, "Yielding", 11, 145, 25, 8},
    {wxID_ANY, false, "Strain Hardening", 11, 161, 54, 8},
    {wxID_ANY, false, "Before Rupture", 12, 175, 50, 8},
    {wxID_ANY, false, "Ruptured", 11, 190, 31, 8},
    {1561, false, "Static", 84, 145, 30, 8},
    {1562, false, "Static", 84, 159, 30, 8},
    {1563, false, "Static", 84, 172, 30, 8},
    {1564, false, "Static", 84, 188, 30, 8},
};

}  // namespace

CrackWidthsDialog::CrackWidthsDialog(CMirvakDoc* doc) : m_doc(doc), m_timer(this, kTimerSelfClose) {}

bool CrackWidthsDialog::Create() {
  // Owned by the main window, so it stays above it (the document, not the
  // owner, decides how long it lives).
  if (!wxDialog::Create(FrameServices().MainWindow(), wxID_ANY, "Info", wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
    return false;
  SetClientSize(ConvertDialogToPixels(wxSize(129, 212)));
  for (const Item& it : kItems) {
    const wxPoint at = ConvertDialogToPixels(wxPoint(it.x, it.y));
    const wxSize size = ConvertDialogToPixels(wxSize(it.w, it.h));
    if (it.box) {
      new wxStaticBox(this, wxID_ANY, it.text, at, size);
    } else {
      auto* label = new wxStaticText(this, it.id, it.text, at, size);
      if (it.id != wxID_ANY) label->Hide();
    }
  }
  Bind(wxEVT_PAINT, &CrackWidthsDialog::OnPaint, this);
  Bind(wxEVT_TIMER, &CrackWidthsDialog::OnTimer, this, kTimerSelfClose);
  Bind(wxEVT_CLOSE_WINDOW, &CrackWidthsDialog::OnClose, this);
  Bind(wxEVT_SHOW, &CrackWidthsDialog::OnShow, this);

  if (wxWindow* main = FrameServices().MainWindow()) {
    const wxRect r = main->GetScreenRect();
    Move(r.GetRight() + 1 - 320, r.GetTop() + 150);
  }
  if (m_doc && !m_doc->m_bInfoLegendClosedOnce) m_timer.Set(kSelfCloseMs);
  return true;
}

void CrackWidthsDialog::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  for (const Sample& s : kSamples) {
    wxWindow* w = FindWindow(s.id);
    if (!w) continue;
    const wxRect r = w->GetRect();
    dc.SetPen(wxPen(wxColour(s.r, s.g, s.b), s.width, s.style));
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight(), r.GetBottom());
  }
}

void CrackWidthsDialog::OnTimer(wxTimerEvent&) {
  // The legend belongs to the document that opened it; once that document
  // is gone there is no flag to keep, and the timer has nothing to do.
  if (!m_doc) {
    m_timer.Kill();
    return;
  }
  if (m_doc->m_bInfoLegendClosedOnce) return;
  m_doc->m_bInfoLegendClosedOnce = 1;
  m_timer.Kill();
  Destroy();
}

void CrackWidthsDialog::OnClose(wxCloseEvent&) {
  m_timer.Kill();
  Destroy();
}

void CrackWidthsDialog::OnShow(wxShowEvent& e) {
  // Hidden (the job window closed, or Esc), the legend does not close
  // itself later behind the user's back.
  if (!e.IsShown()) m_timer.Kill();
  e.Skip();
}

void ToggleInfoLegend(CMirvakDoc& doc) {
  if (doc.m_pInfoLegend.IsOpen()) {
    doc.m_pInfoLegend.Destroy();
    return;
  }
  auto* dlg = new CrackWidthsDialog(&doc);
  if (!dlg->Create()) {
    delete dlg;
    winui::ShowMessage("Failed to create subtitles.");
    return;
  }
  dlg->Show();
  doc.m_pInfoLegend = dlg;
}
