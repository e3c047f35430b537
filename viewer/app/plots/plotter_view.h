// The plotter view: an MDI child view on a job's document that draws the
// x-y plot of the model's first plot definition (CPlotterDrawing) with a
// hover read-out of the data coordinates. It draws its own document's
// table, so a plotter of one job never shows another job's data. Its window
// carries the job window's menus; File > Print and Print Preview put the
// plot on one page.
#pragma once
#include <wx/bitmap.h>
#include <wx/docview.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "viewer/plots/plotter_draw.h"

class CPlotterView;
class CMirvakDoc;

class CPlotterCanvas : public wxWindow {
 public:
  CPlotterCanvas(wxWindow* parent, CPlotterView* view);
  void Paint(wxDC& dc);
  // Draws the view into a bitmap of the client size.
  wxBitmap Render();
  // The read-out at a client point, when it lies in the plot rectangle;
  // the next paint shows it.
  bool ShowReadout(const wxPoint& point);
  // Takes the read-out off; true when one was on the screen.
  bool HideReadout();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnHoverTimer(wxTimerEvent& event);
  CPlotterView* m_pView;
  wxTimer m_hover;
  wxPoint m_mouse;
  int m_nKeyFlags = 0;
  bool m_bHoverPending = false;
  CReadout m_readout;
};

class CPlotterView : public wxView {
 public:
  CPlotterView() = default;
  bool OnCreate(wxDocument* doc, long flags) override;
  // Printing and print preview draw at the same logical coordinates.
  void OnDraw(wxDC* dc) override;
  wxPrintout* OnCreatePrintout() override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  bool OnClose(bool deleteWindow) override;
  CPlotterCanvas* GetCanvas() const { return m_pCanvas; }
  // The definition and rows of the document's table, taken under the table
  // lock.
  bool TableCopy(CPlotData& def, std::vector<CPlotRow>& rows) const;

  // The mouse has rested over the canvas (the hover the last move armed):
  // the data coordinates under it, inside the plot rectangle.
  void OnMouseHover(int keyFlags, const wxPoint& point);
  // A move arms the next hover; a read-out on the screen goes, and every
  // view of the document repaints.
  void OnMouseMove(int keyFlags, const wxPoint& point);

  CPlotterDrawing m_drawing;

 private:
  CPlotterCanvas* m_pCanvas = nullptr;
  wxDECLARE_DYNAMIC_CLASS(CPlotterView);
};

// Opens a plotter view on the document; with closeFirst the plotter views
// opened before for the document are closed (one replaces the other).
CPlotterView* OpenPlotterViewFor(CMirvakDoc* doc, bool closeFirst);
