/*
 * Runs the refresh timer only while the window is visible and lets a binding lapse with the
 * document's lifetime object.
 */
#include "viewer/gui/bound_legend.h"

namespace overlays {

BoundLegendDlg::BoundLegendDlg() : m_timer(this, kTimerId) {
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimerTick(); }, kTimerId);
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    if (e.IsShown()) {
      // A derived Create may have started the timer already, so showing the window then leaves it
      // alone.
      if (!m_timer.IsRunning()) m_timer.Set(kTimerPeriodMs);
    } else {
      m_timer.Kill();
    }
    e.Skip();
  });
}

bool BoundLegendDlg::Destroy() {
  m_timer.Kill();
  return wxDialog::Destroy();
}

void BoundLegendDlg::BindActiveDocument() {
  m_pDoc = ActiveOverlayDocument();
  m_docAlive = m_pDoc ? m_pDoc->Lifetime() : nullptr;
}

}  // namespace overlays
