// The modeless Details dialog (template 275) over CDetailsDialogModel: the
// controls of the template, copied into the model before each handler and
// shown from it afterwards.
#pragma once
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/weakref.h>

#include "viewer/plots/details_model.h"

class CMirvakView;
class wxChoice;
class wxTextCtrl;
class wxStaticBox;
class wxButton;

class DetailsDialog : public wxDialog, public CDetailsActions {
 public:
  DetailsDialog(wxWindow* parent, CMirvakView* view);
  // Runs the model's initialisation and shows its state. (Not wx's
  // InitDialog, which every Show runs: what the user typed stays.)
  void InitDetails();
  CDetailsDialogModel& Model() { return m_model; }

  // CDetailsActions.
  void ShowMessageBox(const std::string& text) override;
  void InvalidatePlots() override;
  void InvalidatePlot(int k) override;
  void InvalidateUpperPanels() override;
  void InvalidateDetailView() override;
  void HideDialog() override;
  void InvalidateDialog() override;
  void RunPlotsCommand() override;

 private:
  void ToModel();
  void FromModel();
  template <void (CDetailsDialogModel::*Handler)()>
  void Run(wxCommandEvent&);
  void OnPlotChoice(wxCommandEvent& event);
  void OnMemberChoice(wxCommandEvent& event);

  CMirvakView* View() const;
  wxWeakRef<wxView> m_pView;  // the CMirvakView, not owned
  CDetailsDialogModel m_model;
  wxStaticBox* m_group = nullptr;
  wxTextCtrl* m_from = nullptr;
  wxTextCtrl* m_to = nullptr;
  wxButton* m_prev = nullptr;
  wxButton* m_next = nullptr;
  wxChoice* m_plots[3] = {};
  wxChoice* m_member = nullptr;
  wxChoice* m_concrete = nullptr;
  wxChoice* m_steel = nullptr;
};
