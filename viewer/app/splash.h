// The splash window shown while the main frame starts: a 533 x 658 picture,
// gone after 3.5 s or at the first key or mouse-button press.
#pragma once
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class wxEvent;

class CFirstDialog : public wxFrame {
 public:
  CFirstDialog() = default;
  ~CFirstDialog() override;
  bool CreateFirstDialog(wxWindow* owner);
  void HideFirstDialog();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnTimer(wxTimerEvent& event);

  wxBitmap m_bitmap;
  wxTimer m_timer;
};

// The splash window while it exists, else null.
CFirstDialog* FirstDialog();
void ShowFirstDialog(wxWindow* owner);
// True (and the splash closes) when the splash exists and the event is a
// key or mouse-button press; the caller then drops the event.
bool HideFirstDialogOnInput(const wxEvent& event);
// The splash picture (bitmap 199).
wxBitmap SplashBitmap();
