/*
 * Shows a document's plot table in a child window, on a bitmap or on a printed page, all through
 * the view's one `m_drawing`. Each draw first takes a fresh copy of the table with `TableCopy`, so
 * nothing drawn depends on data that may change meanwhile. On the canvas, a mouse move restarts a
 * one-shot timer; when it fires, the read-out is computed and marked pending, and the following
 * paint puts it over the plot. The next move clears that state and has the document's views
 * repaint.
 */
#include "viewer/app/plots/plotter_view.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include <mutex>

#include "platform/winui/ids.h"
#include "viewer/app/childfrm.h"
#include "viewer/app/doc.h"
#include "viewer/app/doc_menus.h"
#include "viewer/app/mainfrm.h"
#include "viewer/app/media.h"
#include "viewer/app/result_commands.h"
#include "viewer/data/mesh_data.h"
#include "viewer/scene/mesh.h"
#include "viewer/plots/history_plots.h"
#include "viewer/gui/plot_dc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPlotterView, wxView);

namespace {
// The pause after which a resting mouse shows the read-out.
constexpr int kHoverMs = 400;
}  // namespace

CPlotterCanvas::CPlotterCanvas(wxWindow* parent, CPlotterView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_pView(view),
      m_hover(this) {
  // `wxAutoBufferedPaintDC` requires this style; the background is then left to `Paint`, which
  // clears it itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_PAINT, &CPlotterCanvas::OnPaint, this);
  Bind(wxEVT_MOTION, &CPlotterCanvas::OnMotion, this);
  Bind(wxEVT_TIMER, &CPlotterCanvas::OnHoverTimer, this);
}

void CPlotterCanvas::Paint(wxDC& dc) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  CPlotData def;
  std::vector<CPlotRow> rows;
  // Without a table the canvas stays plain white, since it has been cleared already.
  if (!m_pView->TableCopy(def, rows)) return;
  CDCCanvas canvas(dc);
  m_pView->m_drawing.Draw(canvas, def, rows);
  // The flag is not reset here, so the read-out survives repaints until `HideReadout`.
  if (m_bHoverPending) {
    CDetailDrawing::DrawReadout(canvas, m_readout);
    m_pView->m_drawing.m_bReadoutShown = true;
  }
}

wxBitmap CPlotterCanvas::Render() {
  const wxSize size = GetClientSize();
  // A bitmap needs a positive size: a client area of 0 by 0 gives 1 by 1.
  wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
  wxMemoryDC dc(bitmap);
  Paint(dc);
  // The bitmap must leave the memory DC before others can select or use it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void CPlotterCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Paint(dc);
}

void CPlotterCanvas::OnMotion(wxMouseEvent& event) {
  // Kept for `OnHoverTimer`, as a timer event carries neither position nor keys.
  m_mouse = event.GetPosition();
  m_nKeyFlags = event.GetModifiers();
  m_pView->OnMouseMove(m_nKeyFlags, m_mouse);
  // Starting again cancels the running wait: moves at 0, 100 and 300 ms give one hover, at 700 ms.
  m_hover.StartOnce(kHoverMs);
  event.Skip();
}

// The hover: the mouse has rested since the last move.
void CPlotterCanvas::OnHoverTimer(wxTimerEvent&) { m_pView->OnMouseHover(m_nKeyFlags, m_mouse); }

bool CPlotterCanvas::ShowReadout(const wxPoint& point) {
  wxClientDC measure_dc(this);
  CDCCanvas measure(measure_dc);
  if (!m_pView->m_drawing.Readout(point.x, point.y, measure, m_readout)) return false;
  m_bHoverPending = true;
  Refresh(false);
  return true;
}

bool CPlotterCanvas::HideReadout() {
  // A read-out still waiting for its paint counts as well. With both flags cleared, further moves
  // return false and cause no repaint until the next hover.
  const bool shown = m_pView->m_drawing.m_bReadoutShown || m_bHoverPending;
  m_bHoverPending = false;
  m_pView->m_drawing.m_bReadoutShown = false;
  return shown;
}

bool CPlotterView::OnCreate(wxDocument* doc, long) {
  CMainFrame* main = GetMainFrame();
  if (!main) return false;
  auto* frame = new CChildFrame(doc, this, main);
  // The job window's menus: printing, and the document's result and
  // structure commands, which act on the job as from its main window.
  frame->BuildJobMenuBar();
  auto* mirvak = dynamic_cast<CMirvakDoc*>(doc);
  if (mirvak && mirvak->GetMesh()) AppendJobMenus(frame->GetMenuBar(), mirvak->GetMesh()->GetStructureType());
  // Commands of the main view (its camera, planes, clipboard copy) have no
  // meaning here.
  for (const pelix::MenuCommand& c : pelix::JobMenuCommands())
    if (c.action == pelix::Action::kViewCommand)
      Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, winui::CommandId(c.number));
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, winui::ID_EDIT_COPY);
  // File > Close closes this window, not the job.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        if (wxWindow* f = GetFrame()) f->Close();
      },
      winui::ID_FILE_CLOSE);
  frame->SetTitle("Plotter");
  m_pCanvas = new CPlotterCanvas(frame, this);
  frame->Show(true);
  return true;
}

void CPlotterView::OnMouseHover(int, const wxPoint& point) {
  if (m_pCanvas) m_pCanvas->ShowReadout(point);
}

void CPlotterView::OnMouseMove(int, const wxPoint&) {
  // The update comes back through `OnUpdate`, whose refresh paints the plot without the read-out.
  if (m_pCanvas && m_pCanvas->HideReadout())
    if (wxDocument* doc = GetDocument()) doc->UpdateAllViews();
}

namespace {

// The plotter's page: the plot drawn by the view at its own coordinates,
// the page's part of the plane fitted to the page.
class CPlotterPrintout : public CPagePrintout {
 public:
  explicit CPlotterPrintout(CPlotterView* view) : m_pView(view) {}

 protected:
  wxRect PictureRect(int, int, bool) override {
    const int* r = CPlotterDrawing::kPageRect;
    return wxRect(r[0], r[1], r[2], r[3]);
  }
  bool DrawPicture(wxDC& dc, const wxRect& picture) override {
    if (!m_pView) return false;
    // No pen, so that the white ground gets no border line.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(picture);
    m_pView->OnDraw(&dc);
    return true;
  }

 private:
  CPlotterView* m_pView;
};

}  // namespace

wxPrintout* CPlotterView::OnCreatePrintout() { return new CPlotterPrintout(this); }

bool CPlotterView::TableCopy(CPlotData& def, std::vector<CPlotRow>& rows) const {
  auto* doc = dynamic_cast<CMirvakDoc*>(GetDocument());
  if (!doc || !doc->IsLoaded()) return false;
  auto* m = dynamic_cast<CMesh3dData*>(doc->SceneGraph().GetSceneObject(0));
  if (!m) return false;
  // Held for the copy alone; drawing works on the caller's data with the lock released. Every
  // failing return leaves `def` and `rows` as they were.
  std::lock_guard<std::mutex> lock(PlotTableMutex());
  const CPlotData* d = m->plot_data[0].GetAt(0);
  if (!d) return false;
  def = *d;
  rows.clear();
  for (int r = 0; r < m->plot_rows[0].GetSize(); ++r) {
    const CPlotRow* row = m->plot_rows[0].GetAt(r);
    // A null row becomes a default one, so row numbers still match the table: three rows with a
    // null second still give three.
    rows.push_back(row ? *row : CPlotRow());
  }
  return true;
}

void CPlotterView::OnUpdate(wxView*, wxObject*) {
  if (m_pCanvas) m_pCanvas->Refresh();
}

void CPlotterView::OnDraw(wxDC* dc) {
  CPlotData def;
  std::vector<CPlotRow> rows;
  if (!dc || !TableCopy(def, rows)) return;
  CDCCanvas canvas(*dc);
  m_drawing.Draw(canvas, def, rows);
}

bool CPlotterView::OnClose(bool) {
  Activate(false);
  return true;
}

CPlotterView* OpenPlotterViewFor(CMirvakDoc* doc, bool closeFirst) {
  if (!doc) return nullptr;
  if (closeFirst) {
    // Collected first, because closing a frame can change the document's view list during the
    // walk.
    std::vector<CPlotterView*> old;
    for (wxObject* v : doc->GetViews())
      if (auto* p = dynamic_cast<CPlotterView*>(v)) old.push_back(p);
    for (CPlotterView* p : old)
      if (wxWindow* frame = p->GetFrame()) frame->Close(true);
  }
  auto* pv = new CPlotterView;
  pv->SetDocument(doc);
  if (!pv->OnCreate(doc, 0)) {
    // `SetDocument` added the view to the document, so a failed creation takes it out again before
    // the delete.
    doc->RemoveView(pv);
    delete pv;
    return nullptr;
  }
  pv->Activate(true);
  return pv;
}
