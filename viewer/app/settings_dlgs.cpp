/*
 * Builds the modal dialogs for the camera, the displacement scale, the choice of a result variable
 * and the visibility of elements. Controls are reached by id through FindWindow or the data
 * exchange, and few are kept as members. The camera and scale dialogs copy their public fields
 * into the controls when shown and back on OK, closing only if the exchange succeeds. The picker
 * turns the ticked button into a row of the variable table. The element dialog works on a model
 * between the scene and its boxes, and OK applies that model to the mesh.
 */
#include "settings_dlgs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cfloat>

#include "doc.h"
#include "platform/winui/ddx.h"
#include "variable_table.h"
#include "viewer/scene/mesh.h"

namespace {

enum : int {
  IDC_ROT_SPEED = 1046,
  IDC_ROT_X = 1043,
  IDC_ROT_Y = 1044,
  IDC_ROT_Z = 1045,
  IDC_TRANS_SPEED = 1051,
  IDC_POS_X = 1048,
  IDC_POS_Y = 1049,
  IDC_POS_Z = 1050,
  IDC_ZOOM = 1052,
  IDC_AXES_XY = 1055,
  IDC_AXES_XZ = 1057,
  IDC_PERSPECTIVE = 1089,
  IDC_ORTHOGRAPHIC = 1090,
  IDC_FACTOR = 1087,
};

wxTextCtrl* Edit(wxWindow* parent, int id) {
  return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(90, -1), wxTE_CENTRE);
}

// The parent is the group's static box, not the dialog. FindWindow on the dialog still finds the
// edit by id, because it searches children recursively.
void Row(wxWindow* parent, wxSizer* sizer, const char* label, int id) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(parent, wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(Edit(parent, id), 0);
  sizer->Add(row, 0, wxEXPAND | wxALL, 2);
}

wxStaticBoxSizer* Group(wxWindow* parent, const char* title) {
  return new wxStaticBoxSizer(wxVERTICAL, parent, title);
}

void OkCancel(wxDialog* d, wxSizer* top) {
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(d, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 4);
  buttons->Add(new wxButton(d, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
}

// Radio pair with ids that are not consecutive.
void ExchangeRadioPair(winui::DataExchange& dx, wxWindow* d, int id0, int id1, int& v) {
  // Once an earlier field has been refused, v keeps its value.
  if (!dx.ok()) return;
  auto* r0 = dynamic_cast<wxRadioButton*>(d->FindWindow(id0));
  auto* r1 = dynamic_cast<wxRadioButton*>(d->FindWindow(id1));
  if (!r0 || !r1) return;
  if (dx.saving()) {
    // The button with id0 stands for 0 and the one with id1 for 1; with neither ticked the result
    // is -1.
    v = r0->GetValue() ? 0 : r1->GetValue() ? 1 : -1;
  } else {
    r0->SetValue(v == 0);
    r1->SetValue(v == 1);
  }
}

}  // namespace

// ---------------------------------------------------------------- camera

CViewDialog::CViewDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Set Camera View", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* cols = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* right = new wxBoxSizer(wxVERTICAL);

  auto* rs = Group(this, "Rotation Speed");
  rs->Add(new wxStaticText(rs->GetStaticBox(), wxID_ANY, "Select a value between 1.0 - 5.0 "), 0, wxALL, 2);
  rs->Add(Edit(rs->GetStaticBox(), IDC_ROT_SPEED), 0, wxALL, 2);
  left->Add(rs, 0, wxEXPAND | wxALL, 4);

  auto* rot = Group(this, "Set Rotation");
  rot->Add(new wxStaticText(rot->GetStaticBox(), wxID_ANY, "Select between -180 to 180 degrees"), 0, wxALL, 2);
  Row(rot->GetStaticBox(), rot, "Rotation About X Axis", IDC_ROT_X);
  Row(rot->GetStaticBox(), rot, "Rotation About Y Axis", IDC_ROT_Y);
  Row(rot->GetStaticBox(), rot, "Rotation About Z Axis", IDC_ROT_Z);
  left->Add(rot, 0, wxEXPAND | wxALL, 4);

  auto* axes = Group(this, "Main Rotation Axes");
  // wxRB_GROUP on the first button opens the group and the second button joins it, so ticking one
  // clears the other.
  axes->Add(new wxRadioButton(axes->GetStaticBox(), IDC_AXES_XY, "X and Y Axes", wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP),
            0, wxALL, 2);
  axes->Add(new wxRadioButton(axes->GetStaticBox(), IDC_AXES_XZ, "X and Z Axes"), 0, wxALL, 2);
  left->Add(axes, 0, wxEXPAND | wxALL, 4);

  auto* ts = Group(this, "Translation Speed");
  ts->Add(new wxStaticText(ts->GetStaticBox(), wxID_ANY, "Select a value between 0.1 - 30.0"), 0, wxALL, 2);
  ts->Add(Edit(ts->GetStaticBox(), IDC_TRANS_SPEED), 0, wxALL, 2);
  right->Add(ts, 0, wxEXPAND | wxALL, 4);

  auto* pos = Group(this, "Set Position");
  pos->Add(new wxStaticText(pos->GetStaticBox(), wxID_ANY, "Select a value within the specified range"), 0, wxALL,
           2);
  Row(pos->GetStaticBox(), pos, "X Direction (-4.0 - 4.0)", IDC_POS_X);
  Row(pos->GetStaticBox(), pos, "Y Direction (-4.0 - 4.0)", IDC_POS_Y);
  Row(pos->GetStaticBox(), pos, "Z Direction ( <= 0)", IDC_POS_Z);
  right->Add(pos, 0, wxEXPAND | wxALL, 4);

  auto* zoom = Group(this, "Set Zoom / Scale");
  zoom->Add(new wxStaticText(zoom->GetStaticBox(), wxID_ANY, "Select a value\nbetween 0.1 - 10.0"), 0, wxALL, 2);
  zoom->Add(Edit(zoom->GetStaticBox(), IDC_ZOOM), 0, wxALL, 2);
  right->Add(zoom, 0, wxEXPAND | wxALL, 4);

  auto* cam = Group(this, "View Camera ");
  cam->Add(new wxRadioButton(cam->GetStaticBox(), IDC_PERSPECTIVE, "Perspective", wxDefaultPosition, wxDefaultSize,
                             wxRB_GROUP),
           0, wxALL, 2);
  cam->Add(new wxRadioButton(cam->GetStaticBox(), IDC_ORTHOGRAPHIC, "Orthographic "), 0, wxALL, 2);
  right->Add(cam, 0, wxEXPAND | wxALL, 4);

  cols->Add(left, 1, wxEXPAND);
  cols->Add(right, 1, wxEXPAND);
  top->Add(cols, 1, wxEXPAND);
  OkCancel(this, top);
  SetSizerAndFit(top);
  // OnOK does not skip the event, so the dialog's built-in OK handling does not run and EndModal
  // is reached only through a successful exchange. Cancel keeps the standard behaviour.
  Bind(wxEVT_BUTTON, &CViewDialog::OnOK, this, wxID_OK);
}

// Enables all three rotation fields first, so that a call with another type does not inherit
// earlier disabling. Types 2 and 5 then leave only Z open, type 6 leaves only Y, and other types
// keep all three.
void CViewDialog::EnableRotations(int structureType) {
  for (int id : {IDC_ROT_X, IDC_ROT_Y, IDC_ROT_Z})
    if (wxWindow* w = FindWindow(id)) w->Enable(true);
  auto disable = [this](int id) {
    if (wxWindow* w = FindWindow(id)) w->Enable(false);
  };
  if (structureType == 2 || structureType == 5) {
    disable(IDC_ROT_X);
    disable(IDC_ROT_Y);
  } else if (structureType == 6) {
    disable(IDC_ROT_X);
    disable(IDC_ROT_Z);
  }
}

// Serves both directions: with save false the members go to the controls, with save true the
// controls go to the members. Each range check follows the Text call of its own field, so that it
// tests the value just exchanged. The result tells OnOK whether it may close the dialog.
bool CViewDialog::Exchange(bool save) {
  winui::DataExchange dx(this, save);
  dx.Text(IDC_ROT_SPEED, m_fRotationSpeed);
  dx.Text(IDC_ROT_X, m_fRotationX);
  dx.Text(IDC_ROT_Y, m_fRotationY);
  dx.Text(IDC_ROT_Z, m_fRotationZ);
  dx.Text(IDC_TRANS_SPEED, m_fTranslationSpeed);
  dx.Text(IDC_POS_X, m_fPositionX);
  dx.Text(IDC_POS_Y, m_fPositionY);
  dx.Text(IDC_POS_Z, m_fPositionZ);
  // The lower bound lies near the most negative float, so in effect only the upper one restricts
  // the field: -5 passes and 0.5 is refused.
  dx.MinMax(IDC_POS_Z, m_fPositionZ, -3.4e38f, 0.0f);
  dx.Text(IDC_ZOOM, m_fScale);
  dx.MinMax(IDC_ZOOM, m_fScale, 0.0f, 10.0f);
  ExchangeRadioPair(dx, this, IDC_AXES_XY, IDC_AXES_XZ, m_nAxesOption);
  ExchangeRadioPair(dx, this, IDC_PERSPECTIVE, IDC_ORTHOGRAPHIC, m_nProjectionOption);
  return dx.ok();
}

int CViewDialog::ShowModal() {
  // Done here and not in the constructor, so that values the caller assigns to the members after
  // construction appear in the fields.
  Exchange(false);
  return wxDialog::ShowModal();
}

void CViewDialog::OnOK(wxCommandEvent&) {
  if (Exchange(true)) EndModal(wxID_OK);
}

// ---------------------------------------------------------------- scale

CDisplScale::CDisplScale(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* g = Group(this, "Displacement Magnification Factor ");
  g->Add(new wxStaticText(g->GetStaticBox(), wxID_ANY, "Select a Factor Between 0.01 and 100.0"), 0, wxALL, 2);
  g->Add(Edit(g->GetStaticBox(), IDC_FACTOR), 0, wxALL, 2);
  top->Add(g, 0, wxEXPAND | wxALL, 6);
  OkCancel(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, &CDisplScale::OnOK, this, wxID_OK);
}

bool CDisplScale::Exchange(bool save) {
  winui::DataExchange dx(this, save);
  dx.Text(IDC_FACTOR, m_fFactor);
  // With 0.01 as the lower bound, zero and negative factors are refused on OK.
  dx.MinMax(IDC_FACTOR, m_fFactor, 0.01f, 3.4e38f);
  return dx.ok();
}

int CDisplScale::ShowModal() {
  // Loads the factor at each showing, after the caller has had the chance to set it.
  Exchange(false);
  return wxDialog::ShowModal();
}

void CDisplScale::OnOK(wxCommandEvent&) {
  if (Exchange(true)) EndModal(wxID_OK);
}

// ---------------------------------------------------------------- picker

CSelectVariable::CSelectVariable(wxWindow* parent, int structureType)
    : wxDialog(parent, wxID_ANY, "Select Variable", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  // Created before the variable buttons and with wxRB_GROUP, so that they all join its group.
  // Being hidden and ticked, it lets the dialog open with no variable visibly chosen.
  m_pNone = new wxRadioButton(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_pNone->Hide();
  m_pNone->SetValue(true);
  wxBoxSizer* column = nullptr;
  std::string group;
  int rows = 0;
  for (const pelix::ResultVariable& v : pelix::ResultVariables()) {
    // Headings count as rows too, and the limit is tested only before a variable is added. If a
    // new group starts at row 22, its heading makes 23 and its first button 24, so the next
    // variable opens a new column. Starting at row 23, the same pair takes the column to 25.
    if (!column || rows >= 24) {
      column = new wxBoxSizer(wxVERTICAL);
      columns->Add(column, 0, wxALL, 4);
      rows = 0;
      // Forgetting the group makes its heading appear again at the top of the new column when the
      // group continues there.
      group.clear();
    }
    if (group != v.group) {
      group = v.group;
      column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(group)), 0, wxTOP, 4);
      ++rows;
    }
    column->Add(new wxRadioButton(this, v.button, wxString::FromUTF8(v.label)), 0, wxLEFT, 8);
    ++rows;
  }
  // Has to follow the loop above, since FindWindow finds only buttons that already exist.
  for (int id : pelix::DisabledVariableButtons(structureType))
    if (wxWindow* w = FindWindow(id)) w->Enable(false);
  top->Add(columns, 1, wxEXPAND);
  OkCancel(this, top);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, &CSelectVariable::OnOK, this, wxID_OK);
}

// Looks up each table row's button by id and keeps the index of the ticked one, so name and code
// come from the same row. If the hidden button is still ticked, the selection stays -1. The dialog
// ends with wxID_OK even then, so the caller has to check the selection as well as the return
// value.
void CSelectVariable::OnOK(wxCommandEvent&) {
  const auto& table = pelix::ResultVariables();
  m_nSelection = -1;
  for (size_t i = 0; i < table.size(); ++i)
    if (auto* r = dynamic_cast<wxRadioButton*>(FindWindow(table[i].button)))
      if (r->GetValue()) m_nSelection = static_cast<int>(i);
  if (m_nSelection >= 0) {
    m_strName = table[m_nSelection].name;
    m_nCode = table[m_nSelection].code;
  }
  EndModal(wxID_OK);
}

// ---------------------------------------------------------------- elements

namespace {

// Gives 0 when there is no document, when it is not loaded or when it has no mesh, so the model
// can be constructed in each of these cases.
int StructureTypeOf(CMirvakDoc* doc) {
  CMesh3d* m = doc && doc->IsLoaded() ? doc->GetMesh() : nullptr;
  return m ? m->GetStructureType() : 0;
}

}  // namespace

CToggleElementsDlg::CToggleElementsDlg(wxWindow* parent, CMirvakDoc* doc)
    : wxDialog(parent, wxID_ANY, "Toggle Elements Dialog", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_pDoc(doc),
      m_model(StructureTypeOf(doc)) {
  using namespace pelix;
  struct Box {
    int id;
    const char* label;
  };
  struct Edition {
    const char* title;
    std::vector<Box> boxes;
  };
  const Edition editions[] = {
      {"Kolvex2", {{kBoxK2Membrane, "Membrane (Tri/Rect/Quad)"}, {kBoxK2Truss, "Truss"}, {kBoxK2Bond, "Bond"}}},
      {"Kolvex3", {{kBoxK3Solid, "Solid (Wedge/Hex)"}, {kBoxK3Truss, "Truss"}, {kBoxK3Bond, "Bond"}}},
      {"Kolvex4", {{kBoxK4Shell, "Shell"}, {kBoxK4Truss, "Truss"}}},
      {"Kolvex5", {{kBoxK5Member, "Member"}}},
      {"Kolvex6", {{kBoxK6Annular, "Annuluar (Tri/Quad)"}, {kBoxK6Truss, "Truss"}, {kBoxK6RingBar, "Ring Bar"}}},
  };
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxGridSizer(3, wxSize(4, 4));
  // Boxes are created for every edition, whatever the job is; which of them can be used is settled
  // at the opening, when Exchange asks the model.
  for (const Edition& e : editions) {
    auto* g = Group(this, e.title);
    for (const Box& b : e.boxes) g->Add(new wxCheckBox(g->GetStaticBox(), b.id, b.label), 0, wxALL, 3);
    grid->Add(g, 1, wxEXPAND);
  }
  top->Add(grid, 0, wxEXPAND | wxALL, 6);
  top->Add(new wxCheckBox(this, kBoxSolidWireframe, "Draw Solid Wireframe"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
  OkCancel(this, top);
  SetSizerAndFit(top);
  // These boxes share one handler because the wireframe box has to be enabled or disabled again
  // whenever one of them is clicked.
  for (int id : {kBoxK2Membrane, kBoxK3Solid, kBoxK4Shell, kBoxK6Annular})
    Bind(wxEVT_CHECKBOX, &CToggleElementsDlg::OnMainElementCheck, this, id);
  Bind(wxEVT_BUTTON, &CToggleElementsDlg::OnOK, this, wxID_OK);
}

// Moves ticks between the boxes and the model only; the mesh is not touched here. Loading also
// sets whether each box is enabled, while saving reads just the tick. An id without a checkbox in
// the dialog is passed over.
void CToggleElementsDlg::Exchange(bool save) {
  for (int id : pelix::kToggleExchangeOrder) {
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(id));
    if (!box) continue;
    if (save) {
      m_model.SetChecked(id, box->GetValue());
    } else {
      box->SetValue(m_model.Checked(id));
      box->Enable(m_model.Enabled(id));
    }
  }
}

void CToggleElementsDlg::OnInitDialog() {
  CMesh3d* m = m_pDoc && m_pDoc->IsLoaded() ? m_pDoc->GetMesh() : nullptr;
  if (m) {
    // The wire-frame is drawn only over hidden main elements: the opening
    // clears it while they are shown, and the next paint follows.
    if (m_model.Open(m->element_visible, m->elements_toggled)) m->SetDirty(1);
  } else {
    // Without a loaded mesh the model is opened on zeroed local values, so the boxes still get a
    // defined state. The locals end with this block, and OnOK checks for a mesh again before
    // applying anything.
    unsigned char visible[pelix::kElementKindCount] = {};
    unsigned char wire = 0;
    m_model.Open(visible, wire);
  }
  Exchange(false);
}

int CToggleElementsDlg::ShowModal() {
  // Called directly before the modal loop starts, so the boxes show the scene as it is at this
  // showing.
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CToggleElementsDlg::OnMainElementCheck(wxCommandEvent& event) {
  m_model.MainElementClicked(event.IsChecked());
  // Refreshes only this box's enabled state. A full Exchange(false) would also reset the other
  // boxes from the model, losing ticks that are not stored there until OK.
  if (wxWindow* w = FindWindow(pelix::kBoxSolidWireframe)) w->Enable(m_model.Enabled(pelix::kBoxSolidWireframe));
}

// The order matters: the boxes go into the model, the model into the mesh, the mesh is marked
// dirty, and only then are the views told to update, so that they draw the new choice. The mesh is
// fetched anew instead of being remembered from the opening.
void CToggleElementsDlg::OnOK(wxCommandEvent&) {
  Exchange(true);
  if (CMesh3d* m = m_pDoc && m_pDoc->IsLoaded() ? m_pDoc->GetMesh() : nullptr) {
    m_model.Apply(m->element_visible, m->elements_toggled);
    m->SetDirty(1);
    m_pDoc->UpdateAllViews();
  }
  EndModal(wxID_OK);
}
