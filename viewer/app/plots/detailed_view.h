// The member detail view: an MDI child view on a job's document with the
// three load-stage history plots, the member's section sketch and its
// through-depth profiles (drawn by CDetailDrawing), a hover read-out of the
// plot coordinates, a right-click copy of a plot's table and the View
// Options command, which shows or hides the Details dialog.
#pragma once
#include <wx/docview.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "viewer/plots/detail_draw.h"

class CMirvakView;
class DetailedView;

class CDetailCanvas : public wxWindow {
 public:
  CDetailCanvas(wxWindow* parent, DetailedView* view);
  // Draws the view into a bitmap of the client size.
  wxBitmap Render();

 private:
  void Paint(wxDC& dc, bool placeDialog);
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnHoverTimer(wxTimerEvent& event);
  DetailedView* m_pView;
  wxTimer m_hover;
  wxPoint m_mouse;
  bool m_bHoverPending = false;
  CReadout m_readout;
};

class DetailedView : public wxView {
 public:
  DetailedView();
  ~DetailedView() override;
  bool OnCreate(wxDocument* doc, long flags) override;
  // Printing and print preview: one page drawn as the window shows it.
  void OnDraw(wxDC* dc) override;
  wxPrintout* OnCreatePrintout() override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  // Closing the view leaves the document and its other views open.
  bool OnClose(bool deleteWindow) override;
  void OnInitialUpdate();

  void SetMirvakView(CMirvakView* view);
  CMirvakView* GetMirvakView() const;
  CDetailCanvas* GetCanvas() const { return m_pCanvas; }
  // Repaints: the whole view, the three plot panels, one plot (1-3), the
  // five upper panels.
  void RefreshAll();
  void RefreshPlots();
  void RefreshPlot(int k);
  void RefreshUpper();
  void OnToggleDetailsDialog(wxCommandEvent& event);

  CDetailDrawing m_drawing;

 private:
  void RefreshPanel(int panel);
  wxWeakRef<wxView> m_pMirvakView;  // the CMirvakView, not owned
  CDetailCanvas* m_pCanvas = nullptr;
  wxDECLARE_DYNAMIC_CLASS(DetailedView);
};
