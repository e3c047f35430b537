/*
 * Shows a member's plots in a child window of the job and keeps picture, hover read-out, printing
 * and Details dialog in step. Nothing is cached as data here: each draw fetches the main view
 * through a weak reference and the model from the document, and gives up quietly if one is gone.
 * Screen, bitmap and print output share one CDetailDrawing, whose panel rectangles also serve
 * partial repaints and whose flags link mouse handling to painting. SetMirvakView has to be called
 * before anything can be drawn.
 */
#include "viewer/app/plots/detailed_view.h"

#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "platform/winui/ids.h"
#include "platform/winui/message.h"
#include "viewer/app/childfrm.h"
#include "viewer/app/doc.h"
#include "viewer/app/mainfrm.h"
#include "viewer/app/media.h"
#include "viewer/app/view.h"
#include "viewer/data/mesh_data.h"
#include "viewer/app/plots/details_dialog.h"
#include "viewer/gui/plot_dc.h"

wxIMPLEMENT_DYNAMIC_CLASS(DetailedView, wxView);

namespace {

// The pause after which a resting mouse shows the read-out.
constexpr int kHoverMs = 400;

// Null when the view has no document, the document is of another type or its scene object 0 is no
// mesh model, so callers test the result before drawing.
CMesh3dData* model_of(DetailedView* v) {
  auto* doc = v ? dynamic_cast<CMirvakDoc*>(v->GetDocument()) : nullptr;
  return doc ? dynamic_cast<CMesh3dData*>(doc->SceneGraph().GetSceneObject(0)) : nullptr;
}

}  // namespace

// ---- the drawing window --------------------------------------------------------

CDetailCanvas::CDetailCanvas(wxWindow* parent, DetailedView* view)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
      m_pView(view),
      m_hover(this) {
  // wxAutoBufferedPaintDC in OnPaint requires this style; it also stops the system erasing the
  // background first, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  Bind(wxEVT_PAINT, &CDetailCanvas::OnPaint, this);
  Bind(wxEVT_MOTION, &CDetailCanvas::OnMotion, this);
  Bind(wxEVT_RIGHT_DOWN, &CDetailCanvas::OnRightDown, this);
  Bind(wxEVT_TIMER, &CDetailCanvas::OnHoverTimer, this);
}

// Shared by the window and Render. Render passes false for placeDialog, so taking a picture does
// not move or show a dialog.
void CDetailCanvas::Paint(wxDC& dc, bool placeDialog) {
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  CMirvakView* owner = m_pView->GetMirvakView();
  CMesh3dData* model = model_of(m_pView);
  if (!owner || !model) return;
  const wxSize size = GetClientSize();
  CDCCanvas canvas(dc);
  m_pView->m_drawing.Draw(canvas, *owner, model, size.x, size.y);
  // Drawn last so that it lies on top of the plots. The flag tells OnMotion that there is
  // something on screen to take away.
  if (m_bHoverPending) {
    CDetailDrawing::DrawReadout(canvas, m_readout);
    m_pView->m_drawing.m_bReadoutShown = true;
  }
  // The Details dialog goes back onto the plot Three panel once after each
  // View Options command.
  DetailsDialog* dlg = owner->GetDetailsDialog();
  if (placeDialog && dlg && !m_pView->m_drawing.m_bDialogPlaced) {
    const CRectI& p = m_pView->m_drawing.m_rcPanel[kPanelPlotThree];
    const wxPoint centre = ClientToScreen(wxPoint(p.CentreX(), p.CentreY()));
    const wxSize s = dlg->GetSize();
    // Centres the dialog on the panel: with the centre at x 600 and a dialog 200 wide, its left
    // edge goes to 500.
    dlg->Move(centre.x - s.x / 2, centre.y - s.y / 2);
    dlg->Show();
    m_pView->m_drawing.m_bDialogPlaced = true;
  }
}

void CDetailCanvas::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Paint(dc, true);
}

wxBitmap CDetailCanvas::Render() {
  const wxSize size = GetClientSize();
  // A bitmap needs a size above zero, so a collapsed window still gives a 1 by 1 picture.
  wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
  wxMemoryDC dc(bitmap);
  Paint(dc, false);
  // Releases the bitmap from the memory DC before it is handed out, so that its content is
  // complete and other DCs can select it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void CDetailCanvas::OnMotion(wxMouseEvent& event) {
  m_mouse = event.GetPosition();
  // Restarts the one-shot timer at each move, so the pause counts from the last one: moves at 0
  // and 300 ms bring the read-out at 700 ms.
  m_hover.StartOnce(kHoverMs);
  // Repaints just when a read-out is up or waiting, so that plain mouse movement costs no redraw.
  if (m_pView->m_drawing.m_bReadoutShown || m_bHoverPending) {
    m_bHoverPending = false;
    m_pView->m_drawing.m_bReadoutShown = false;
    Refresh(false);
  }
  event.Skip();
}

void CDetailCanvas::OnHoverTimer(wxTimerEvent&) {
  // This DC serves for measuring text; the read-out itself is drawn by the Paint that Refresh
  // brings about.
  wxClientDC measure_dc(this);
  CDCCanvas measure(measure_dc);
  if (m_pView->m_drawing.Readout(m_mouse.x, m_mouse.y, measure, m_readout)) {
    m_bHoverPending = true;
    Refresh(false);
  }
}

void CDetailCanvas::OnRightDown(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  CMirvakView* owner = m_pView->GetMirvakView();
  CMesh3dData* model = model_of(m_pView);
  const int k = m_pView->m_drawing.PlotAt(p.x, p.y);
  if (owner && model && k > 0) {
    // PlotAt counts plots from 1 while PanelData counts from 0: plot 2 reads index 1, yet
    // ClipboardText gets the 2.
    const CPlotPanelData data = CDetailDrawing::PanelData(*owner, *model, k - 1);
    if (data.ready && wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      // The clipboard takes ownership of the data object, so it must not be deleted here.
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(CDetailDrawing::ClipboardText(k, data))));
      wxTheClipboard->Close();
    }
  }
  event.Skip();
}

// ---- the view ------------------------------------------------------------------------

DetailedView::DetailedView() {
  Bind(wxEVT_MENU, &DetailedView::OnToggleDetailsDialog, this, winui::ID_VIEW_OPTIONS);
  // File > Close closes this window, not the job.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        if (wxWindow* f = GetFrame()) f->Close();
      },
      winui::ID_FILE_CLOSE);
}

namespace {

// The detail view's page: the window's picture at its client size, fitted
// and centred on the page.
class CDetailPrintout : public CPagePrintout {
 public:
  explicit CDetailPrintout(DetailedView* view) : m_pView(view) {}

 protected:
  // Ignores the page arguments and reports the canvas size in pixels, so an 800 by 600 window
  // gives a picture of 800 by 600. Without a canvas the rectangle is empty.
  wxRect PictureRect(int, int, bool) override {
    if (!m_pView || !m_pView->GetCanvas()) return wxRect();
    const wxSize s = m_pView->GetCanvas()->GetClientSize();
    return wxRect(0, 0, s.x, s.y);
  }
  bool DrawPicture(wxDC& dc, const wxRect& picture) override {
    if (!m_pView) return false;
    // OnDraw does not clear its background as Paint does, so the white area is laid down first,
    // without an outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(picture);
    dc.SetPen(*wxBLACK_PEN);
    m_pView->OnDraw(&dc);
    return true;
  }

 private:
  DetailedView* m_pView;
};

}  // namespace

wxPrintout* DetailedView::OnCreatePrintout() { return new CDetailPrintout(this); }

DetailedView::~DetailedView() {
  // The main view keeps its Details dialog, hidden, and forgets this view.
  // A view replaced by a new one (Reload All Data, the window buttons) is
  // no longer the main view's: the dialog then belongs to its successor.
  if (CMirvakView* v = GetMirvakView())
    if (v->GetDetailedView() == this) {
      if (DetailsDialog* d = v->GetDetailsDialog()) d->Hide();
      v->SetDetailedView(nullptr);
    }
}

bool DetailedView::OnCreate(wxDocument* doc, long) {
  CMainFrame* main = GetMainFrame();
  if (!main) return false;
  auto* frame = new CChildFrame(doc, this, main);
  // The job window's File menu: Close (this window alone), Print and Print
  // Preview of the view as it stands.
  frame->BuildJobMenuBar();
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, winui::ID_EDIT_COPY);
  frame->SetTitle("Member Details");
  m_pCanvas = new CDetailCanvas(frame, this);
  frame->Show(true);
  return true;
}

void DetailedView::OnUpdate(wxView*, wxObject*) { RefreshAll(); }

// Lays out by the window's client size whatever DC it is given, and leaves out the read-out and
// the dialog placement that Paint adds.
void DetailedView::OnDraw(wxDC* dc) {
  CMirvakView* owner = GetMirvakView();
  CMesh3dData* model = model_of(this);
  if (!dc || !owner || !model || !m_pCanvas) return;
  const wxSize size = m_pCanvas->GetClientSize();
  CDCCanvas canvas(*dc);
  m_drawing.Draw(canvas, *owner, model, size.x, size.y);
}

// The base class version would ask the document to close, so it is not called.
bool DetailedView::OnClose(bool) {
  Activate(false);
  return true;
}

void DetailedView::OnInitialUpdate() {
  CMirvakView* active = GetActiveMirvakView();
  if (!active) active = GetMirvakView();
  // The flag belongs to the main view, so the warning comes once per main view, however many
  // detail views are opened from it.
  if (active && active->m_bShowPlotMemoryWarning) {
    winui::ShowMessage(
        "Please note that plot functions consume large amounts of memory and you may experience associated "
        "issues.");
    active->m_bShowPlotMemoryWarning = 0;
  }
}

void DetailedView::SetMirvakView(CMirvakView* view) { m_pMirvakView = view; }
// The cast holds because SetMirvakView is the one place that sets the reference. It yields null
// once the main view is destroyed.
CMirvakView* DetailedView::GetMirvakView() const { return static_cast<CMirvakView*>(m_pMirvakView.get()); }

void DetailedView::RefreshAll() {
  if (m_pCanvas) m_pCanvas->Refresh();
}

void DetailedView::RefreshPanel(int panel) {
  if (!m_pCanvas) return;
  const CRectI& r = m_drawing.m_rcPanel[panel];
  // A panel without a width has no usable rectangle, so the whole canvas is repainted instead.
  if (r.Width() <= 0) return RefreshAll();
  // The extra pixel takes in the right and bottom border lines: a width of 100 repaints 101
  // columns.
  m_pCanvas->RefreshRect(wxRect(r.left, r.top, r.Width() + 1, r.Height() + 1));
}

void DetailedView::RefreshPlots() {
  for (int p : {kPanelPlotOne, kPanelPlotTwo, kPanelPlotThree}) RefreshPanel(p);
}

void DetailedView::RefreshPlot(int k) {
  // Plot numbers outside 1 to 3 are ignored.
  if (k >= 1 && k <= 3) RefreshPanel(k == 1 ? kPanelPlotOne : k == 2 ? kPanelPlotTwo : kPanelPlotThree);
}

void DetailedView::RefreshUpper() {
  // Relies on the upper panels' constants being consecutive from kPanelSketch to kPanelVc; a panel
  // added between them is repainted too.
  for (int p = kPanelSketch; p <= kPanelVc; ++p) RefreshPanel(p);
}

void DetailedView::OnToggleDetailsDialog(wxCommandEvent&) {
  CMirvakView* v = GetMirvakView();
  if (!v) return;
  if (DetailsDialog* d = v->GetDetailsDialog()) {
    d->Show(!d->IsShown());
  } else {
    // A new dialog gets its lists filled as the Plots command fills them.
    v->CreateDetailsDialog();
  }
  m_drawing.m_bDialogPlaced = false;
  RefreshAll();
}
