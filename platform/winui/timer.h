// Window timers: a wxTimer that delivers wxEVT_TIMER with its id to its
// owner, as a window timer does, and stops with its owner.
//
// A window timer's tick waits until the program has nothing else to do, and
// ticks that fall due meanwhile do not pile up. A periodic wxTimer instead
// fires again at once when its handler took longer than the period, and on a
// slow machine its ticks then keep the event loop from ever going idle. So
// the timer here runs one period at a time: the next period starts when the
// owner has handled the tick.
#pragma once
#include <wx/timer.h>

namespace winui {

class WindowTimer : public wxTimer {
 public:
  WindowTimer(wxEvtHandler* owner, int id) : wxTimer(owner, id) {}
  ~WindowTimer() override {
    if (alive_) *alive_ = false;
  }
  // Starts (or restarts) the timer with the period in milliseconds.
  bool Set(int periodMs) {
    period_ = periodMs;
    return StartOnce(periodMs);
  }
  void Kill() {
    period_ = 0;
    if (wxTimer::IsRunning()) Stop();
  }
  // Between Set and Kill, also while the owner handles a tick.
  bool IsRunning() const { return period_ != 0; }

  void Notify() override {
    // The owner may set the timer again, kill it, or destroy it (and this
    // timer with it) while it handles the tick.
    bool alive = true;
    alive_ = &alive;
    const int period = period_;
    wxTimer::Notify();
    if (!alive) return;
    alive_ = nullptr;
    if (period_ != 0 && period_ == period && !wxTimer::IsRunning()) StartOnce(period_);
  }

 private:
  int period_ = 0;
  bool* alive_ = nullptr;
};

}  // namespace winui
