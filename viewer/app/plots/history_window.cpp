/*
 * Opens and replaces the two windows of the history plots and links them to the main view.
 * ShowHistoryPlot prepares the data, swaps the Details dialog and the detail view for new ones,
 * and then starts the workers. Both windows are held by weak references, so one that has been
 * destroyed reads as null. Calls from worker threads are queued for the main thread, and a shared
 * flag stops a queued repaint from touching an object that has gone. DumpHistoryPlots writes the
 * resulting state as text lines.
 */
#include "viewer/app/plots/history_window.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <exception>

#include "platform/winui/message.h"
#include "viewer/data/mesh_data.h"
#include "viewer/app/doc.h"
#include "viewer/app/frame_services.h"
#include "viewer/app/view.h"
#include "viewer/app/plots/detailed_view.h"
#include "viewer/app/plots/details_dialog.h"

CHistoryPlotWindows::CHistoryPlotWindows() : m_alive(std::make_shared<std::atomic<bool>>(true)) { SetPlotHost(this); }

// The flag is cleared before the workers stop, so a repaint queued in the meantime finds it false
// when it runs.
CHistoryPlotWindows::~CHistoryPlotWindows() {
  *m_alive = false;
  StopWorkers();
  if (wxDialog* d = m_pDetailsDlg.get()) d->Destroy();
}

void CHistoryPlotWindows::PostMessageBox(const std::string& text) {
  if (wxIsMainThread()) {
    winui::ShowMessage(text);
    return;
  }
  // A worker never shows a window: the box is shown by the user-interface
  // thread, and the worker goes on.
  if (wxTheApp) wxTheApp->CallAfter([text] { winui::ShowMessage(text); });
}

void CHistoryPlotWindows::PostDetailRepaint() {
  // The lambda holds its own share of the flag, which therefore outlives this object. The flag has
  // to be tested before anything is reached through this.
  auto repaint = [this, alive = m_alive] {
    if (!*alive) return;
    if (DetailedView* v = GetDetailedView()) v->RefreshAll();
  };
  if (wxIsMainThread())
    repaint();
  else if (wxTheApp)
    wxTheApp->CallAfter(repaint);
}

// Passing null only drops the link; it closes nothing.
void CHistoryPlotWindows::SetDetailedView(DetailedView* view) { m_pDetailedView = view; }
DetailedView* CHistoryPlotWindows::GetDetailedView() const { return static_cast<DetailedView*>(m_pDetailedView.get()); }
DetailsDialog* CHistoryPlotWindows::GetDetailsDialog() const { return static_cast<DetailsDialog*>(m_pDetailsDlg.get()); }

// Leaves an earlier dialog open and merely forgets it, so ShowHistoryPlot removes that one first.
DetailsDialog* CHistoryPlotWindows::CreateDetailsDialog() {
  auto* dlg = new DetailsDialog(FrameServices().MainWindow(), PlotsView());
  // The second initialisation fills the lists.
  dlg->InitDetails();
  dlg->InitDetails();
  dlg->Show();
  m_pDetailsDlg = dlg;
  return dlg;
}

// The windows are opened before the workers start, so an early repaint request has a view to go
// to. An exception skips the remaining steps, and the workers are then not started.
void CHistoryPlotWindows::ShowHistoryPlot() {
  try {
    CMirvakView* view = PlotsView();
    if (CMirvakDoc* doc = view ? view->GetDocument() : nullptr)
      if (doc->IsLoaded()) doc->m_pViewOptions.Destroy();
    PrepareHistoryPlot();
    // The previous dialog goes once the handler that may run in it returns.
    if (wxDialog* old = m_pDetailsDlg.get()) {
      // The deletion is delayed, so without this the weak reference would go on giving the old
      // dialog until then.
      m_pDetailsDlg = nullptr;
      old->Hide();
      old->Destroy();
    }
    CreateDetailsDialog();
    OpenDetailedViewFor(view, m_pDetailedView.get() != nullptr);
    StartHistoryWorkers();
  } catch (const std::exception&) {
    winui::ShowMessage("Error");
  }
}

void OpenDetailedViewFor(CMirvakView* view, bool closeFirst) {
  if (!view) return;
  wxDocument* doc = view->GetDocument();
  if (!doc) return;
  if (closeFirst)
    if (DetailedView* old = view->GetDetailedView()) {
      // The link is cut before the frame closes, so GetDetailedView no longer returns a view that
      // is going away.
      view->SetDetailedView(nullptr);
      if (wxWindow* frame = old->GetFrame()) frame->Close(true);
    }
  auto* dv = new DetailedView;
  dv->SetDocument(doc);
  // SetDocument has put the new view on the document's list, so a failed creation must take it off
  // again before the delete.
  if (!dv->OnCreate(doc, 0)) {
    doc->RemoveView(dv);
    delete dv;
    return;
  }
  // The main view is linked before the first update, and the new view is recorded there only after
  // that update.
  dv->SetMirvakView(view);
  dv->OnInitialUpdate();
  view->SetDetailedView(dv);
  dv->Activate(true);
}

void DumpHistoryPlots(std::ostream& out, CMirvakDoc* doc) {
  if (!doc) return;
  CMirvakView* view = nullptr;
  // Takes the first main view among the document's views. If none matches, the last failed cast
  // leaves view null.
  for (wxObject* v : doc->GetViews())
    if ((view = dynamic_cast<CMirvakView*>(v))) break;
  if (!view) return;
  for (int k = 0; k < 3; ++k)
    out << "plot " << k + 1 << " = preset " << view->m_PlotSlot[k].nPreset << ", "
        << (view->PlotReady(k + 1) ? "ready" : "loading") << "\n";
  out << "plots_ready = " << (view->AllPlotsReady() ? "yes" : "no") << "\n";
  for (int k = 0; k < 3; ++k) out << "plot_member " << k + 1 << " = " << view->m_PlotSlot[k].nItem[0] << "\n";
  out << "plot_layers = " << view->m_nLayer << " " << view->m_nRebarLayer << "\n";
  out << "plot_range = " << view->m_nPlotFirstStage << " " << view->m_nPlotLastStage << "\n";
  // The collected series of each plot: the first variable's value per row.
  if (const CMesh3dData* m = view->GetModel()) {
    // The lock is held while the rows are read, since workers may still be collecting them. Null
    // rows are skipped, so a series can show fewer values than it has rows.
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    for (int k = 0; k < 3; ++k) {
      out << "plot_series " << k + 1 << " =";
      for (int r = 0; r < m->plot_rows[k].GetSize(); ++r)
        if (const CPlotRow* row = m->plot_rows[k].GetAt(r)) out << " " << row->GetValue(1);
      out << "\n";
    }
  }
  out << "detail_stages = " << view->m_nDetailFirstStage << " " << view->m_nDetailStage << "\n";
  if (DetailedView* dv = view->GetDetailedView()) {
    // A view without a canvas is still reported as open, with size 0 0.
    const wxSize s = dv->GetCanvas() ? dv->GetCanvas()->GetClientSize() : wxSize();
    out << "detailed_view = open " << s.x << " " << s.y << "\n";
  } else {
    out << "detailed_view = closed\n";
  }
  if (DetailsDialog* d = view->GetDetailsDialog()) {
    const CDetailsDialogModel& m = d->Model();
    out << "details_dialog = " << (d->IsShown() ? "shown" : "hidden") << "\n";
    // Where the dialog stands against the centre of the plot Three panel.
    if (DetailedView* dv = view->GetDetailedView())
      if (dv->GetCanvas()) {
        const CRectI& p = dv->m_drawing.m_rcPanel[kPanelPlotThree];
        // The panel's centre is converted to screen coordinates to match GetScreenRect. A dialog
        // at x 300 and 200 wide has its centre at 400; against a panel centre at 380 the offset is
        // 20, positive meaning to the right or below.
        const wxPoint c = dv->GetCanvas()->ClientToScreen(wxPoint(p.CentreX(), p.CentreY()));
        const wxRect r = d->GetScreenRect();
        out << "details_dialog_offset = " << (r.x + r.width / 2 - c.x) << " " << (r.y + r.height / 2 - c.y) << "\n";
      }
    out << "details_group = " << m.m_strGroup << "\n";
    out << "details_edits = " << m.m_strFrom << " " << m.m_strTo << "\n";
    out << "details_lists = " << m.m_PlotList[0].size() << " " << m.m_MemberList.size() << " "
        << m.m_ConcreteList.size() << " " << m.m_SteelList.size() << "\n";
    // Index 1 is plot Two; the flags of the other plots and of Next Window are not written.
    out << "details_enabled = " << m.m_bPlotEnabled[1] << " " << m.m_bPrevEnabled << "\n";
  } else {
    out << "details_dialog = none\n";
  }
}
