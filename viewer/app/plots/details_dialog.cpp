/*
 * Builds the dialog's controls and keeps them in step with m_model, which holds the same state as
 * strings, lists and indices. An event handler copies the controls into the model, runs one model
 * method and copies the result back, so both sides agree between events. Requests from the model
 * return through the CDetailsActions overrides, which reach the detail view by way of the main
 * view. That view is held weakly and may go before the dialog does. The lists stay empty until
 * InitDetails has run.
 */
#include "viewer/app/plots/details_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/winui/message.h"
#include "viewer/app/view.h"
#include "viewer/app/plots/detailed_view.h"

using namespace DetailsControl;

namespace {

// The model keeps its text as UTF-8, and ToModel makes the reverse conversion. Bytes that are not
// valid UTF-8 come out as an empty string.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s); }

}  // namespace

// The view must not be null, since the model is handed a reference to it. The controls are
// children of the dialog and wx deletes them with it, so the member pointers own nothing.
DetailsDialog::DetailsDialog(wxWindow* parent, CMirvakView* view)
    : wxDialog(parent, wxID_ANY, "Details", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_pView(static_cast<wxView*>(view)),
      m_model(*view, *this) {
  // Places a control at a rectangle of the template, in dialog units.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  m_group = new wxStaticBox(this, kGroupLoadStage, "Load Stage", at(8, 7), size(136, 54));
  m_from = new wxTextCtrl(this, kEditFrom, "", at(12, 24), size(24, 14));
  new wxStaticText(this, wxID_ANY, "to", at(40, 27), size(8, 8));
  m_to = new wxTextCtrl(this, kEditTo, "", at(49, 24), size(24, 14));
  // GTK's button padding leaves no room for a label in a button this small:
  // these two are drawn without it, as the legends' "-" and "+" are.
  new wxButton(this, kStageDown, "-", at(107, 24), size(16, 14), wxBU_EXACTFIT | wxBORDER_NONE);
  new wxButton(this, kStageUp, "+", at(125, 24), size(15, 14), wxBU_EXACTFIT | wxBORDER_NONE);
  new wxStaticBox(this, wxID_ANY, "Other", at(7, 139), size(137, 84));
  new wxStaticText(this, wxID_ANY, "Member", at(15, 152), size(26, 8));
  new wxStaticText(this, wxID_ANY, "Concrete Layer", at(13, 170), size(50, 8));
  new wxStaticText(this, wxID_ANY, "Steel Layer", at(13, 185), size(54, 8));
  new wxButton(this, kReload, "Reload All Data", at(47, 206), size(58, 14));
  new wxButton(this, kRefresh, "Refresh", at(74, 24), size(30, 14));
  m_prev = new wxButton(this, kPrevWindow, "Prev Window", at(12, 45), size(50, 14));
  m_next = new wxButton(this, kNextWindow, "Next Window", at(81, 46), size(50, 14));
  new wxStaticBox(this, wxID_ANY, "Plots", at(9, 70), size(133, 66));
  new wxStaticText(this, wxID_ANY, "One", at(16, 82), size(14, 8));
  new wxStaticText(this, wxID_ANY, "Two", at(16, 100), size(14, 8));
  new wxStaticText(this, wxID_ANY, "Three", at(13, 122), size(20, 8));
  m_plots[0] = new wxChoice(this, kPlotOne, at(41, 79), size(94, 14));
  m_plots[1] = new wxChoice(this, kPlotTwo, at(42, 101), size(93, 14));
  m_plots[2] = new wxChoice(this, kPlotThree, at(42, 120), size(93, 14));
  m_member = new wxChoice(this, kMember, at(86, 148), size(48, 14));
  m_concrete = new wxChoice(this, kConcreteLayer, at(85, 167), size(48, 14));
  m_steel = new wxChoice(this, kSteelLayer, at(86, 186), size(48, 14));
  // Also in dialog units: the lowest box ends at 139 + 84 = 223, which leaves a margin of 3 below
  // it.
  SetClientSize(size(153, 226));

  // The model method is a template argument, so one Run serves the six buttons. The two layer
  // lists have no handler here: their selections reach the model with the next event that calls
  // ToModel.
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnStageUp>, this, kStageUp);
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnStageDown>, this, kStageDown);
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnReloadAllData>, this, kReload);
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnRefresh>, this, kRefresh);
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnNextWindow>, this, kNextWindow);
  Bind(wxEVT_BUTTON, &DetailsDialog::Run<&CDetailsDialogModel::OnPrevWindow>, this, kPrevWindow);
  Bind(wxEVT_CHOICE, &DetailsDialog::OnPlotChoice, this, kPlotOne);
  Bind(wxEVT_CHOICE, &DetailsDialog::OnPlotChoice, this, kPlotTwo);
  Bind(wxEVT_CHOICE, &DetailsDialog::OnPlotChoice, this, kPlotThree);
  Bind(wxEVT_CHOICE, &DetailsDialog::OnMemberChoice, this, kMember);
}

// The downcast holds because the constructor stored a CMirvakView. The result is null once the
// weak reference has been cleared.
CMirvakView* DetailsDialog::View() const { return static_cast<CMirvakView*>(m_pView.get()); }

// There is no ToModel first, so whatever the model sets up replaces what the controls show.
void DetailsDialog::InitDetails() {
  m_model.OnInitDialog();
  FromModel();
}

// Carries over only what the user can change; list contents and enabled states travel the other
// way. The edit text is passed on unparsed, and a list with nothing selected gives -1.
void DetailsDialog::ToModel() {
  m_model.m_strFrom = std::string(m_from->GetValue().utf8_str());
  m_model.m_strTo = std::string(m_to->GetValue().utf8_str());
  for (int k = 0; k < 3; ++k) m_model.m_nPlotSel[k] = m_plots[k]->GetSelection();
  m_model.m_nMemberSel = m_member->GetSelection();
  m_model.m_nConcreteSel = m_concrete->GetSelection();
  m_model.m_nSteelSel = m_steel->GetSelection();
}

void DetailsDialog::FromModel() {
  auto fill = [](wxChoice* c, const std::vector<std::string>& items, int sel) {
    bool same = c->GetCount() == items.size();
    // The counts are compared first, so GetString stays within the list. Unchanged lists are not
    // rebuilt.
    for (size_t i = 0; same && i < items.size(); ++i) same = c->GetString(static_cast<unsigned>(i)) == Wx(items[i]);
    if (!same) {
      c->Clear();
      for (const std::string& s : items) c->Append(Wx(s));
    }
    // With 4 items, selections 0 to 3 are kept, while -1 or 4 leaves the list with nothing
    // selected.
    c->SetSelection(sel >= 0 && sel < static_cast<int>(c->GetCount()) ? sel : wxNOT_FOUND);
  };
  m_group->SetLabel(Wx(m_model.m_strGroup));
  // ChangeValue, unlike SetValue, sends no text event.
  m_from->ChangeValue(Wx(m_model.m_strFrom));
  m_to->ChangeValue(Wx(m_model.m_strTo));
  for (int k = 0; k < 3; ++k) {
    fill(m_plots[k], m_model.m_PlotList[k], m_model.m_nPlotSel[k]);
    m_plots[k]->Enable(m_model.m_bPlotEnabled[k]);
  }
  fill(m_member, m_model.m_MemberList, m_model.m_nMemberSel);
  fill(m_concrete, m_model.m_ConcreteList, m_model.m_nConcreteSel);
  fill(m_steel, m_model.m_SteelList, m_model.m_nSteelSel);
  m_prev->Enable(m_model.m_bPrevEnabled);
  m_next->Enable(m_model.m_bNextEnabled);
}

template <void (CDetailsDialogModel::*Handler)()>
void DetailsDialog::Run(wxCommandEvent&) {
  // Once the view has gone, the model is not called. A handler that reaches RunPlotsCommand gets
  // this dialog replaced while it runs; Destroy puts off the deletion, so FromModel still finds
  // the controls.
  if (!m_pView) return;
  ToModel();
  (m_model.*Handler)();
  FromModel();
}

void DetailsDialog::OnPlotChoice(wxCommandEvent& event) {
  if (!m_pView) return;
  ToModel();
  // The model counts plots from 1 here, while m_plots and m_nPlotSel count from 0: kPlotTwo gives
  // 2, whose selection is in m_nPlotSel[1].
  const int k = event.GetId() == kPlotOne ? 1 : event.GetId() == kPlotTwo ? 2 : 3;
  m_model.OnSelchangePlot(k);
  FromModel();
}

void DetailsDialog::OnMemberChoice(wxCommandEvent&) {
  ToModel();
  m_model.OnSelchangeMember();
  FromModel();
}

void DetailsDialog::ShowMessageBox(const std::string& text) { winui::ShowMessage(text); }

// This and the next three overrides do nothing when the main view has gone or has no detail view
// open.
void DetailsDialog::InvalidatePlots() {
  if (m_pView)
    if (DetailedView* v = View()->GetDetailedView()) v->RefreshPlots();
}
void DetailsDialog::InvalidatePlot(int k) {
  if (m_pView)
    if (DetailedView* v = View()->GetDetailedView()) v->RefreshPlot(k);
}
void DetailsDialog::InvalidateUpperPanels() {
  if (m_pView)
    if (DetailedView* v = View()->GetDetailedView()) v->RefreshUpper();
}
void DetailsDialog::InvalidateDetailView() {
  if (m_pView)
    if (DetailedView* v = View()->GetDetailedView()) v->RefreshAll();
}
// The dialog and its model live on while hidden; CHistoryPlotWindows destroys them.
void DetailsDialog::HideDialog() { Hide(); }
// Only asks for a repaint; new values reach the controls through FromModel.
void DetailsDialog::InvalidateDialog() { Refresh(); }
void DetailsDialog::RunPlotsCommand() {
  if (m_pView) View()->ShowHistoryPlot();
}
