// Window timers: a wxTimer that delivers wxEVT_TIMER with its id to its
// owner, as a window timer does, and stops with its owner.
#pragma once
#include <wx/timer.h>

namespace winui {

class WindowTimer : public wxTimer {
 public:
  WindowTimer(wxEvtHandler* owner, int id) : wxTimer(owner, id) {}
  // Starts (or restarts) the timer with the period in milliseconds.
  bool Set(int periodMs) { return Start(periodMs, wxTIMER_CONTINUOUS); }
  void Kill() {
    if (IsRunning()) Stop();
  }
};

}  // namespace winui
