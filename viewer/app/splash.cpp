/*
 * Draws the start picture into a bitmap and shows it in a borderless frame, tracked by one global
 * pointer. ShowFirstDialog sets that pointer only after the frame has been created. The timer and
 * the first key or button press both end in HideFirstDialog, which clears the pointer before it
 * asks for the frame's destruction, so later input passes through.
 */
#include "splash.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/event.h>

#include "platform/winui/ids.h"

namespace {
CFirstDialog* g_pFirstDialog = nullptr;
constexpr int kSplashWidth = 533;
constexpr int kSplashHeight = 658;
}  // namespace

CFirstDialog* FirstDialog() { return g_pFirstDialog; }

wxBitmap SplashBitmap() {
  wxBitmap bmp(kSplashWidth, kSplashHeight, 24);
  wxMemoryDC dc(bmp);
  dc.GradientFillLinear(wxRect(0, 0, kSplashWidth, kSplashHeight), wxColour(24, 40, 72), wxColour(120, 150, 190),
                        wxSOUTH);
  // A portal frame: two columns and a beam.
  dc.SetPen(wxPen(wxColour(0, 255, 255), 8));
  dc.DrawLine(130, 520, 130, 300);
  dc.DrawLine(130, 300, 403, 300);
  dc.DrawLine(403, 300, 403, 520);
  dc.SetPen(wxPen(wxColour(230, 230, 230), 3));
  dc.DrawLine(90, 524, 443, 524);
  dc.SetTextForeground(*wxWHITE);
  dc.SetFont(wxFontInfo(48).Family(wxFONTFAMILY_SWISS).Bold());
  const wxString title = "Pelix";
  wxSize t = dc.GetTextExtent(title);
  // Centres the text by its measured width: a title 200 pixels wide would start at (533 - 200) / 2
  // = 166.
  dc.DrawText(title, (kSplashWidth - t.x) / 2, 120);
  dc.SetFont(wxFontInfo(14).Family(wxFONTFAMILY_SWISS));
  const wxString line = "Kolvex5 result viewer";
  t = dc.GetTextExtent(line);
  dc.DrawText(line, (kSplashWidth - t.x) / 2, 200);
  // Releases the bitmap from the drawing context before it is returned and used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

CFirstDialog::~CFirstDialog() {
  // Covers a frame destroyed without HideFirstDialog, for example along with its owner. The
  // comparison leaves the pointer alone if it refers to another splash.
  if (g_pFirstDialog == this) g_pFirstDialog = nullptr;
}

bool CFirstDialog::CreateFirstDialog(wxWindow* owner) {
  m_bitmap = SplashBitmap();
  if (!m_bitmap.IsOk()) return false;
  if (!Create(owner, wxID_ANY, "", wxPoint(0, 0), wxSize(m_bitmap.GetWidth(), m_bitmap.GetHeight()),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT))
    return false;
  const wxSize size(m_bitmap.GetWidth(), m_bitmap.GetHeight());
  // The picture is painted by a child of the picture's size, which also
  // gives the top-level window its size under GTK.
  auto* picture = new wxWindow(this, wxID_ANY, wxPoint(0, 0), size);
  // Stops the background from being erased first, which would flicker; OnPaint covers the whole
  // area.
  picture->SetBackgroundStyle(wxBG_STYLE_PAINT);
  picture->SetMinSize(size);
  picture->Bind(wxEVT_PAINT, &CFirstDialog::OnPaint, this);
  SetSizeHints(size, size);
  m_timer.SetOwner(this, winui::TIMER_SPLASH);
  Bind(wxEVT_TIMER, &CFirstDialog::OnTimer, this, winui::TIMER_SPLASH);
  CentreOnScreen();
  // The timer repeats by default; HideFirstDialog stops it at the first tick.
  m_timer.Start(3500);
  return true;
}

void CFirstDialog::OnPaint(wxPaintEvent& event) {
  // The handler belongs to the frame but is bound to the child, so the window to paint comes from
  // the event.
  wxPaintDC dc(static_cast<wxWindow*>(event.GetEventObject()));
  dc.DrawBitmap(m_bitmap, 0, 0);
}

void CFirstDialog::OnTimer(wxTimerEvent&) { HideFirstDialog(); }

void CFirstDialog::HideFirstDialog() {
  m_timer.Stop();
  // Later input is no longer taken, although wx frees the object only once
  // the event loop turns.
  if (g_pFirstDialog == this) g_pFirstDialog = nullptr;
  // Read before Destroy, while the frame is certain to exist.
  wxWindow* owner = GetParent();
  Destroy();
  if (owner) owner->Update();
}

void ShowFirstDialog(wxWindow* owner) {
  auto* splash = new CFirstDialog;
  if (!splash->CreateFirstDialog(owner)) {
    delete splash;
    return;
  }
  g_pFirstDialog = splash;
  splash->Show();
  splash->Update();
}

bool HideFirstDialogOnInput(const wxEvent& event) {
  if (!g_pFirstDialog) return false;
  const wxEventType t = event.GetEventType();
  if (t == wxEVT_KEY_DOWN || t == wxEVT_LEFT_DOWN || t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN) {
    g_pFirstDialog->HideFirstDialog();
    return true;
  }
  return false;
}
