// The colour legend: a modeless "Legend Dialog" beside the contour of a
// result, with the variable's title, twenty swatches and their values, and
// the layer controls of the layered results.
//
// It binds, when it opens, to the active document and keeps to it; a 50 ms
// window timer re-reads the document's displayed family and component and
// the mesh's lists and refreshes the window. Close and Escape destroy it
// (the timer stops with it); an owner holds it by weak reference.
#pragma once
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <array>
#include <memory>

#include "platform/winui/timer.h"
#include "viewer/overlays/legend_model.h"
#include "viewer/overlays/overlay_host.h"

namespace overlays {
class SwatchBox;
}

class CLegendK5Dlg : public wxDialog {
 public:
  enum : int {
    IDD = 252,
    kTimerId = 292,
    kTimerPeriodMs = 50,
    IDC_DESCRIPTION = 1377,
    IDC_LAYER_RANGE = 1452,
    IDC_APPLY_LAYER = 1470,
    IDC_PREVIOUS_LAYER = 1484,
    IDC_LAYER = 1449,
    IDC_NEXT_LAYER = 1483,
  };
  static const std::array<int, 20> kSwatchIds;
  static const std::array<int, 20> kValueIds;

  CLegendK5Dlg();
  // Creates the window from its layout with the main window as owner, binds
  // it to the active document, starts its timer, places it and fills it.
  // The owner then shows it.
  bool Create(wxWindow* owner);
  // Stops the timer, then destroys the window.
  bool Destroy() override;

  // The handlers (public so that tests drive them as the controls do).
  void OnTimerTick();
  void OnOK();
  void OnCancel();
  void OnApplyLayer();
  void OnNextLayer();
  void OnPreviousLayer();
  void OnChangeLayer();

  bool TimerRunning() const { return m_timer.IsRunning(); }
  // Refreshes run so far.
  int TickCount() const { return m_nTicks; }
  wxPoint RequestedPosition() const { return m_placedAt; }
  overlays::OverlayDocument* BoundDocument() const;
  int Layer() const { return m_nLayer; }
  const overlays::LegendFrame& LastFrame() const { return m_frame; }
  overlays::SwatchBox* Swatch(int band) const { return m_pSwatch[size_t(band)]; }

 private:
  void BuildControls();
  void ToControls();
  bool FromControls();
  CMesh3d* Mesh() const;
  void OnTimer(wxTimerEvent& e);

  std::shared_ptr<overlays::OverlayDocument> m_pDoc;
  wxWeakRef<wxEvtHandler> m_docAlive;
  std::array<overlays::SwatchBox*, 20> m_pSwatch{};
  int m_nRebarDirection = 0;
  int m_nMaxConcreteLayers = 0;
  int m_nMaxRebarLayers = 0;
  int m_nShownFamily = 0;
  int m_nShownComponent = 0;
  overlays::BandTexts m_strValue;
  int m_nLayer = 1;
  std::string m_strLayerRange;
  bool m_bEditing = false;
  overlays::LegendFrame m_frame;
  wxPoint m_placedAt;
  int m_nTicks = 0;
  winui::WindowTimer m_timer;
};
