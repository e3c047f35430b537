/*
 * Shows the plot table of a loaded document in a child window and adds a read-out where the mouse
 * rests. Each paint copies the table under its mutex and draws from the copy, so the lock is not
 * held while drawing. Mouse motion restarts a one-shot timer; when it fires, the read-out is
 * worked out and the repaint lays it over the plot.
 */
#include "viewer/plots/windows/plotter_view.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

#include <mutex>

#include "viewer/app/childfrm.h"
#include "viewer/app/doc.h"
#include "viewer/app/mainfrm.h"
#include "viewer/data/mesh_data.h"
#include "viewer/plots/history_plots.h"
#include "viewer/plots/windows/plot_dc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPlotterView, wxView);

namespace {
// The pause after which a resting mouse shows the read-out.
constexpr int kHoverMs = 400;
}  // namespace

CPlotterCanvas::CPlotterCanvas(wxWindow* parent, CPlotterView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_pView(view),
      m_hover(this) {
  // wxAutoBufferedPaintDC in OnPaint requires this background style.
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
  if (!m_pView->TableCopy(def, rows)) return;
  CDCCanvas canvas(dc);
  m_pView->m_drawing.Draw(canvas, def, rows);
  // The flag stays set after drawing, so later repaints keep the read-out until the mouse moves.
  if (m_bHoverPending) {
    CDetailDrawing::DrawReadout(canvas, m_readout);
    m_pView->m_drawing.m_bReadoutShown = true;
  }
}

wxBitmap CPlotterCanvas::Render() {
  const wxSize size = GetClientSize();
  // A bitmap needs a positive size: a 0 x 0 client area gives 1 x 1.
  wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
  wxMemoryDC dc(bitmap);
  Paint(dc);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void CPlotterCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Paint(dc);
}

void CPlotterCanvas::OnMotion(wxMouseEvent& event) {
  m_mouse = event.GetPosition();
  // Starting a running timer restarts it: moves at 0 and 300 ms make it fire at 700 ms.
  m_hover.StartOnce(kHoverMs);
  if (m_pView->m_drawing.m_bReadoutShown || m_bHoverPending) {
    // Both flags are cleared before the update, or the repaint would draw the old read-out again.
    m_bHoverPending = false;
    m_pView->m_drawing.m_bReadoutShown = false;
    if (wxDocument* doc = m_pView->GetDocument()) doc->UpdateAllViews();
  }
  event.Skip();
}

void CPlotterCanvas::OnHoverTimer(wxTimerEvent&) {
  // This DC serves for measuring text; the drawing itself waits for the paint event.
  wxClientDC measure_dc(this);
  CDCCanvas measure(measure_dc);
  if (m_pView->m_drawing.Readout(m_mouse.x, m_mouse.y, measure, m_readout)) {
    m_bHoverPending = true;
    Refresh(false);
  }
}

bool CPlotterView::OnCreate(wxDocument* doc, long) {
  CMainFrame* main = GetMainFrame();
  if (!main) return false;
  auto* frame = new CChildFrame(doc, this, main);
  frame->SetTitle("Plotter");
  m_pCanvas = new CPlotterCanvas(frame, this);
  frame->Show(true);
  return true;
}

bool CPlotterView::TableCopy(CPlotData& def, std::vector<CPlotRow>& rows) const {
  auto* doc = wxDynamicCast(GetDocument(), CMirvakDoc);
  if (!doc || !doc->IsLoaded()) return false;
  auto* m = dynamic_cast<CMesh3dData*>(doc->SceneGraph().GetSceneObject(0));
  if (!m) return false;
  std::lock_guard<std::mutex> lock(PlotTableMutex());
  const CPlotData* d = m->plot_data[0].GetAt(0);
  if (!d) return false;
  def = *d;
  rows.clear();
  for (int r = 0; r < m->plot_rows[0].GetSize(); ++r) {
    const CPlotRow* row = m->plot_rows[0].GetAt(r);
    // A null row becomes a default one, so later rows keep their index.
    rows.push_back(row ? *row : CPlotRow());
  }
  return true;
}

void CPlotterView::OnUpdate(wxView*, wxObject*) {
  // The canvas is null until OnCreate has made it.
  if (m_pCanvas) m_pCanvas->Refresh();
}

void CPlotterView::OnDraw(wxDC* dc) {
  CPlotData def;
  std::vector<CPlotRow> rows;
  if (!dc || !TableCopy(def, rows)) return;
  CDCCanvas canvas(*dc);
  m_drawing.Draw(canvas, def, rows);
}

// Does not call the base method, which would close the document along with the plot.
bool CPlotterView::OnClose(bool) {
  Activate(false);
  return true;
}

CPlotterView* OpenPlotterViewFor(CMirvakDoc* doc, bool closeFirst) {
  if (!doc) return nullptr;
  if (closeFirst) {
    // Views are gathered first, since closing a frame can change the list being walked.
    std::vector<CPlotterView*> old;
    for (wxObject* v : doc->GetViews())
      if (auto* p = wxDynamicCast(v, CPlotterView)) old.push_back(p);
    for (CPlotterView* p : old)
      if (wxWindow* frame = p->GetFrame()) frame->Close(true);
  }
  auto* pv = new CPlotterView;
  pv->SetDocument(doc);
  if (!pv->OnCreate(doc, 0)) {
    doc->RemoveView(pv);
    delete pv;
    return nullptr;
  }
  pv->Activate(true);
  return pv;
}
