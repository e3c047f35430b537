// The load-case legend: a modeless "Load Case Dialog", the key to the load
// colours of the shown load case. It lists the distinct load points twenty
// at a time, each row with its colour and its three components times the
// load factor at the stage shown, and pages through them one load point at
// a time; the page is the mesh's, so the scene colours the same points.
//
// Bound to the document active when it opens; a 50 ms window timer re-reads
// the document's load kind and case and the mesh's lists. Close and Escape
// destroy it, and the timer stops with it.
#pragma once
#include <array>

#include "viewer/gui/bound_legend.h"
#include "viewer/overlays/loadcase_model.h"

namespace overlays {
class SwatchBox;
}

class CLoadcaseDlg : public overlays::BoundLegendDlg {
 public:
  enum : int {
    IDD = 232,
    IDC_DESCRIPTION = 1441,
    IDC_RANGE = 1481,
    IDC_PREVIOUS_GROUP = 1478,
    IDC_FIRST_GROUP = 1479,
    IDC_NEXT_GROUP = 1480,
  };
  static const std::array<int, 20> kSwatchIds;
  // X of rows 0-19, Y of rows 0-19, third component of rows 0-19.
  static const std::array<int, 60> kValueIds;
  // Left X, Y, third; right X, Y, third.
  static const std::array<int, 6> kHeadingIds;

  // Creates the window with the main window as owner, binds it to the active
  // document, starts its timer and places it; the owner then shows it.
  bool Create(wxWindow* owner);

  void OnTimerTick() override;
  void OnOK();
  void OnCancel();
  void OnNextGroup();
  void OnPreviousGroup();
  void OnChangeFirstGroup();

  int FirstGroup() const { return m_nFirstGroup; }
  int LastGroup() const { return m_nLastGroup; }
  bool MessageShown() const { return m_bMessageShown; }
  overlays::SwatchBox* Swatch(int row) const { return m_pSwatch[size_t(row)]; }

 private:
  void BuildControls();
  void ToControls();
  // Stores the page in the mesh and redraws the document's views.
  void StorePage();

  std::array<std::array<float, 3>, 20> m_fRowValue{};
  bool m_bMessageShown = false;
  std::array<overlays::SwatchBox*, 20> m_pSwatch{};
  int m_nLastGroup = 0;
  bool m_bEditing = false;
  std::array<std::string, 68> m_strText;  // values, headings, description, range
  int m_nFirstGroup = 1;
};
