// What the colour and load-case legends share: a modeless window bound, when
// it opens, to the document active then, and refreshed by a 50 ms window
// timer that runs only while the window is shown (shown again, it refreshes
// at once). Destroying the window stops the timer first.
#pragma once
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <memory>

#include "platform/winui/timer.h"
#include "viewer/gui/overlay_host.h"

namespace overlays {

class BoundLegendDlg : public wxDialog {
 public:
  enum : int {
    kTimerId = 292,
    kTimerPeriodMs = 50,
  };

  // Stops the timer, then destroys the window.
  bool Destroy() override;
  // One refresh from the bound document.
  virtual void OnTimerTick() = 0;

  bool TimerRunning() const { return m_timer.IsRunning(); }
  // Refreshes run so far.
  int TickCount() const { return m_nTicks; }
  wxPoint RequestedPosition() const { return m_placedAt; }
  // The bound document, or null once it is gone.
  OverlayDocument* BoundDocument() const { return m_docAlive ? m_pDoc.get() : nullptr; }

 protected:
  BoundLegendDlg();
  // Binds the window to the active document.
  void BindActiveDocument();

  std::shared_ptr<OverlayDocument> m_pDoc;
  wxWeakRef<wxEvtHandler> m_docAlive;
  wxPoint m_placedAt;
  int m_nTicks = 0;
  winui::WindowTimer m_timer;
};

}  // namespace overlays
