// The three modal section-cut dialogs, one per model axis: each shows the
// range of its coordinate over the model's nodes as drawn, takes a value,
// clamps it into the range and stores it in the active document's mesh as
// its plane's cut coordinate. Cancel stores nothing.
#pragma once
#include <wx/dialog.h>

#include "viewer/overlays/section_cut_model.h"

class CSectionCutDlg : public wxDialog {
 public:
  // The ids of one dialog's controls and its texts.
  struct Layout {
    int idd;
    const char* caption;
    char axis;  // 'X', 'Y' or 'Z'
    int edit, minText, maxText;
  };

  CSectionCutDlg(overlays::CutAxis axis, wxWindow* parent);

  // The framework's initialisation (the edit shows 0), then the range.
  void OnInitDialog();
  // Reads the edit (a bad text: the framework's message, nothing stored,
  // the dialog stays open), clamps and stores the value, ends with OK.
  void OnOK();
  void OnCancel();

  const Layout& GetLayout() const { return layout_; }
  float m_fCoordinate = 0;
  float m_fMin = 0;
  float m_fMax = 0;
  int m_nNodeCount = 0;

 private:
  overlays::CutAxis axis_;
  Layout layout_;
};

class CSectionXDlg : public CSectionCutDlg {
 public:
  explicit CSectionXDlg(wxWindow* parent = nullptr) : CSectionCutDlg(overlays::CutAxis::kX, parent) {}
};
class CSectionYDlg : public CSectionCutDlg {
 public:
  explicit CSectionYDlg(wxWindow* parent = nullptr) : CSectionCutDlg(overlays::CutAxis::kY, parent) {}
};
class CSectionZDlg : public CSectionCutDlg {
 public:
  explicit CSectionZDlg(wxWindow* parent = nullptr) : CSectionCutDlg(overlays::CutAxis::kZ, parent) {}
};
