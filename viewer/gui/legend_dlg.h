// The colour legend: a modeless "Legend Dialog" beside the contour of a
// result, with the variable's title, twenty swatches and their values, and
// the layer controls of the layered results.
//
// It binds, when it opens, to the active document and keeps to it; a 50 ms
// window timer re-reads the document's displayed family and component and
// the mesh's lists and refreshes the window. Close and Escape destroy it
// (the timer stops with it); an owner holds it by weak reference.
#pragma once
#include <array>

#include "viewer/gui/bound_legend.h"
#include "viewer/overlays/legend_model.h"

namespace overlays {
class SwatchBox;
}

class CLegendK5Dlg : public overlays::BoundLegendDlg {
 public:
  enum : int {
    IDD = 252,
    IDC_DESCRIPTION = 1377,
    IDC_LAYER_RANGE = 1452,
    IDC_APPLY_LAYER = 1470,
    IDC_PREVIOUS_LAYER = 1484,
    IDC_LAYER = 1449,
    IDC_NEXT_LAYER = 1483,
  };
  static const std::array<int, 20> kSwatchIds;
  static const std::array<int, 20> kValueIds;

  // Creates the window from its layout with the main window as owner, binds
  // it to the active document, starts its timer, places it and fills it.
  // The owner then shows it.
  bool Create(wxWindow* owner);

  // The handlers (public so that tests drive them as the controls do).
  void OnTimerTick() override;
  void OnOK();
  void OnCancel();
  void OnApplyLayer();
  void OnNextLayer();
  void OnPreviousLayer();
  void OnChangeLayer();

  int Layer() const { return m_nLayer; }
  const overlays::LegendFrame& LastFrame() const { return m_frame; }
  overlays::SwatchBox* Swatch(int band) const { return m_pSwatch[size_t(band)]; }

 private:
  void BuildControls();
  void ToControls();
  bool FromControls();
  CMesh3d* Mesh() const;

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
};
