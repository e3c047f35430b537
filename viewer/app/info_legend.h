// The Info legend: a small modeless window that explains the line styles of
// the 2-D deformed frame view (crack-width classes and reinforcement
// conditions). The first legend of a document closes itself after ten
// seconds; later ones stay until they are closed.
#pragma once
#include <wx/dialog.h>
#include <wx/weakref.h>

#include "platform/winui/timer.h"

class CMirvakDoc;

class CrackWidthsDialog : public wxDialog {
 public:
  // Self-close period of the first legend of a document.
  static constexpr int kSelfCloseMs = 10000;
  explicit CrackWidthsDialog(CMirvakDoc* doc);
  // Makes the window (placed beside the main window's right edge, its timer
  // armed while the document's first legend has not closed itself yet).
  bool Create();

 private:
  void OnPaint(wxPaintEvent&);
  void OnTimer(wxTimerEvent&);
  void OnClose(wxCloseEvent&);
  void OnShow(wxShowEvent&);

  wxWeakRef<CMirvakDoc> m_doc;
  winui::WindowTimer m_timer;
};

// Shows the document's Info legend when it has none, or destroys the one it
// has ("Show Info" of the View Options panel).
void ToggleInfoLegend(CMirvakDoc& doc);
