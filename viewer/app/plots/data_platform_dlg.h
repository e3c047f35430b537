// The data platform window (CViewData) and the Axis Change dialog (CAxis):
// modeless tool windows of a job's document, created hidden once the job's
// main view has its first update and shown by their commands. Esc hides
// them; Enter in the data platform hides it as well, so the commands always
// find a window to show again.
#pragma once
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>
#include <ostream>
#include <string>

#include "viewer/plots/data_platform.h"

class CMirvakDoc;

class CViewData : public wxDialog {
 public:
  CViewData(wxWindow* parent, CMirvakDoc* doc);
  // The fields from the document's model (stage range, layers, the first
  // plot definition's columns).
  void LoadFields();
  // The Data Platform command: To = the stages read, then shown.
  void ShowDataPlatform();
  CDataPlatformModel& Model() { return m_model; }
  // The save dialog; tests replace it. Returns false when not confirmed.
  static std::function<bool(wxWindow*, std::string&)>& SaveFileChooser();
  std::string ResultText() const;
  // Characters of the text area (positions, as the selection counts them)
  // and its selection.
  long ResultTextLength() const { return m_ctrlResultText->GetLastPosition(); }
  void SelectedRange(long& from, long& to) const;
  // The text area's vertical scroll position, thumb and range.
  void DumpScroll(std::ostream& out) const;
  // Where a popup menu's choice comes from; tests replace it. Returns the
  // chosen command, or wxID_NONE when the menu was dismissed.
  static std::function<int(wxWindow*, wxMenu&, const wxPoint&)>& MenuChooser();

 private:
  bool Exchange(bool save);
  void AppendColoredText(const std::string& text, CRgb colour);
  void OnGenerateData(wxCommandEvent&);
  void OnCreateExcelFile(wxCommandEvent&);
  void OnPlot(wxCommandEvent&);
  void OnSetXAxis(wxCommandEvent&);
  void OnIncludeLoadStages(wxCommandEvent&);
  void OnAxisChange(wxCommandEvent&);
  void OnSelectVariable(wxCommandEvent&);
  void OnHide(wxCommandEvent&);
  void OnFileEditMenu(wxCommandEvent&);
  void OnResultTextRightDown(wxMouseEvent&);
  void OnEditSelectAll(wxCommandEvent&);
  void OnEditCopy(wxCommandEvent&);
  void PostMenuChoice(wxMenu& menu, wxWindow* window, const wxPoint& at);
  void ShowEnableStates();

  CMirvakDoc* m_pDoc;
  CDataPlatformModel m_model;
  wxTextCtrl* m_ctrlResultText = nullptr;
};

class CAxis : public wxDialog {
 public:
  CAxis(wxWindow* parent, CMirvakDoc* doc);
  // Fields and controls from the model's graph settings.
  void LoadFields();
  // CMirvakDoc::ShowAxisDialog: reloaded, then shown.
  void ShowAxisDialog();

 private:
  bool Exchange(bool save);
  void Apply();
  void OnOK(wxCommandEvent&);
  void OnApply(wxCommandEvent&);
  void OnCancel(wxCommandEvent&);

  CMirvakDoc* m_pDoc;
  float m_fXMin = 0, m_fXMax = 0, m_fYMin = 0, m_fYMax = 0;
  std::string m_strXLabel, m_strYLabel;
  float m_fYTickSpacing = 0, m_fXTickSpacing = 0;
  int m_nXLabelInterval = 0, m_nYLabelInterval = 0, m_nXDigits = 0, m_nYDigits = 0;
  int m_bXAutoPlot = 0, m_bYAutoPlot = 0;
  std::string m_strGraphTitle;
};

// The document's two windows: made at the main view's first update, hidden.
void CreatePlotToolWindows(CMirvakDoc* doc);
CViewData* DataPlatformOf(CMirvakDoc* doc);
CAxis* AxisDialogOf(CMirvakDoc* doc);
void DestroyPlotToolWindows(CMirvakDoc* doc);
// The probe's lines for the data platform, the Axis Change dialog, the
// x-y plot's settings and the plotter views of a job (nothing without one).
void DumpPlotToolWindows(std::ostream& out, CMirvakDoc* doc);
