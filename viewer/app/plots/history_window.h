// The main view's side of the load-stage history plots: the Plots command
// with its windows (the Details dialog and the member detail view), and the
// host that carries the collection workers' message boxes and repaint
// requests over to the user-interface thread.
#pragma once
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/weakref.h>

#include <atomic>
#include <memory>
#include <ostream>

#include "viewer/plots/history_plots.h"

class CMirvakDoc;
class CMirvakView;
class DetailedView;
class DetailsDialog;

class CHistoryPlotWindows : public CHistoryPlots, public CHistoryPlotHost {
 public:
  CHistoryPlotWindows();
  // Stops the workers, then destroys the Details dialog.
  ~CHistoryPlotWindows() override;

  // Command 33091 (also the Details dialog's Reload All Data).
  void ShowHistoryPlot();
  void SetDetailedView(DetailedView* view);
  DetailedView* GetDetailedView() const;
  DetailsDialog* GetDetailsDialog() const;
  // A new Details dialog, its lists filled, shown.
  DetailsDialog* CreateDetailsDialog();

  void PostMessageBox(const std::string& text) override;
  void PostDetailRepaint() override;

 protected:
  virtual CMirvakView* PlotsView() = 0;

 private:
  wxWeakRef<wxDialog> m_pDetailsDlg;  // a DetailsDialog
  wxWeakRef<wxView> m_pDetailedView;  // a DetailedView
  // Cleared when the owner goes, so that a repaint still queued finds
  // nothing to do.
  std::shared_ptr<std::atomic<bool>> m_alive;
};

// Opens a detail view on the view's document, linked to the view; the one
// opened before for it is closed first.
void OpenDetailedViewFor(CMirvakView* view, bool closeFirst);
// The probe's lines for the plot windows of a job (nothing without one).
void DumpHistoryPlots(std::ostream& out, CMirvakDoc* doc);
