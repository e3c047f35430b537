/*
 * Runs the modeless panel that sets the load stage, playback, restraint size, line thickness,
 * labels, scale and deformed-view options of a job. Input is read from the controls into members
 * by Exchange, checked, and then passed on to the document, the mesh or the view. Each box thus
 * has up to three states to keep in step: the control, its member and the document's mirror flag.
 * ApplyViewOptions compares member with mirror to decide what to toggle, so handlers must write
 * those mirrors after it, not before. Two timers, of which one runs at a time, drive playback.
 */
#include "view_options_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "diagram_commands.h"
#include "doc.h"
#include "frame_services.h"
#include "info_legend.h"
#include "platform/winui/ddx.h"
#include "platform/winui/message.h"
#include "platform/winui/strings.h"
#include "view.h"
#include "view_commands.h"
#include "view_options_doc.h"
#include "viewer/scene/mesh.h"

namespace {

// The control ids are looked up with FindWindow, so they must be unique within this dialog. The
// two timer ids are only compared in OnTimer.
enum : int {
  IDC_DETAILED = 1546,
  IDC_STAGE = 1550,
  IDC_STAGE_SET = 1549,
  IDC_STAGE_BACK = 1097,
  IDC_STAGE_FORWARD = 1551,
  IDC_NEXT_YIELDING = 1560,
  IDC_BACK = 1553,
  IDC_PLAY = 1552,
  IDC_SMALLER = 1544,
  IDC_LARGER = 1547,
  IDC_NONE = 1529,
  IDC_SMALL = 1110,
  IDC_MEDIUM = 1527,
  IDC_LARGE = 1528,
  IDC_THIN = 1531,
  IDC_WIRE_MEDIUM = 1532,
  IDC_THICK = 1533,
  IDC_MATERIAL = 1530,
  IDC_NODE_DOTS = 1535,
  IDC_NODE_NUMBERS = 1536,
  IDC_MEMBER_NUMBERS = 1537,
  IDC_MEMBER_TYPES = 1538,
  IDC_MEMBER_LENGTHS = 1539,
  IDC_DIAGRAM_VALUES = 1573,
  IDC_SCALE = 1542,
  IDC_SCALE_SET = 1548,
  IDC_SHOW_INFO = 1565,
  IDC_CRACK_LINES = 1540,
  IDC_LAYER_LINES_HIDDEN = 1021,
  IDC_MAX_CRACK = 1019,
  IDC_MEMBER_LINES = 1541,
  IDC_LAYER_LINES = 1559,
  IDC_REBAR_LINES = 1022,
  IDC_AVG_REBAR = 1020,
  IDC_PERCENT = 1545,
  TIMER_FORWARD = 1,
  TIMER_BACKWARD = 2,
};

// Check boxes in the exchange order (before the three edits and the
// Detailed Reading box, which comes between them).
const int kCheckIds[] = {1525, 1526, 1016, 1017, 1018, IDC_MATERIAL, IDC_MEMBER_LENGTHS, IDC_MEMBER_NUMBERS,
                         IDC_MEMBER_TYPES, IDC_NODE_NUMBERS, IDC_NODE_DOTS, IDC_LARGE, IDC_MEDIUM, IDC_NONE,
                         IDC_SMALL, IDC_WIRE_MEDIUM, IDC_THICK, IDC_THIN, IDC_CRACK_LINES, IDC_REBAR_LINES,
                         IDC_MAX_CRACK, IDC_AVG_REBAR, IDC_LAYER_LINES_HIDDEN, IDC_MEMBER_LINES, IDC_DETAILED};
// A box's place in the table is also its slot in m_checks, which therefore needs at least this
// many slots. IDC_DETAILED has to stay last, because Exchange handles the last slot apart from the
// others.
constexpr int kCheckCount = sizeof kCheckIds / sizeof kCheckIds[0];

std::string Format(const char* fmt, double v) {
  char b[64];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

}  // namespace

CViewOptions::CViewOptions(CMirvakDoc* doc, CMirvakView* view)
    : m_doc(doc), m_view(view), m_forward(this, TIMER_FORWARD), m_backward(this, TIMER_BACKWARD) {}

// Clears the mesh's pointer only if it still points here, so that a panel opened later is not cut
// off.
CViewOptions::~CViewOptions() {
  StopTimers();
  if (CMesh3d* m = Mesh())
    if (m->view_options == this) m->view_options = nullptr;
}

// Looked up anew on each call and null without a document, so callers test the result before using
// it.
CMesh3d* CViewOptions::Mesh() const { return m_doc ? m_doc->GetMesh() : nullptr; }

// Finds the member behind a check box and returns it by reference, so the caller can also write
// it. An id outside the table that is not IDC_LAYER_LINES lands on m_bDiagramValues, so pass no id
// that has no member of its own.
int& CViewOptions::Check(int id) {
  for (int i = 0; i < kCheckCount; ++i)
    if (kCheckIds[i] == id) return m_checks[i];
  if (id == IDC_LAYER_LINES) return m_bLayerLines;
  return m_bDiagramValues;
}

// Changes the member and the control together, so that the next Exchange reads back the same
// value. wxCheckBox::SetValue sends no event, so OnCheck is not entered again from here.
void CViewOptions::SetCheck(int id, int v) {
  Check(id) = v ? 1 : 0;
  if (auto* c = dynamic_cast<wxCheckBox*>(FindWindow(id))) c->SetValue(v != 0);
}

void CViewOptions::EnableControl(int id, bool on) {
  if (wxWindow* w = FindWindow(id)) w->Enable(on);
}

// ChangeValue, unlike SetValue, sends no text event.
void CViewOptions::SetEditText(int id, const std::string& text) {
  if (auto* t = dynamic_cast<wxTextCtrl*>(FindWindow(id))) t->ChangeValue(wxString::FromUTF8(text));
}

// Gives the text as typed, which need not be a number; without the edit control it falls back on
// the last stage number read.
std::string CViewOptions::GetStageText() const {
  if (auto* t = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_STAGE))) return t->GetValue().ToStdString();
  return std::to_string(m_nStage);
}

void CViewOptions::SetStageText(const std::string& text) { SetEditText(IDC_STAGE, text); }

void CViewOptions::SetButtonText(int id, const std::string& text) {
  if (wxWindow* w = FindWindow(id)) w->SetLabel(wxString::FromUTF8(text));
}

void CViewOptions::SetNextYieldingText(const std::string& text) { SetButtonText(IDC_NEXT_YIELDING, text); }

// Copies the controls into the members when save is true, and the members into the controls
// otherwise. Inside an action, a refused save sets m_bActionRefused, and further saves then fail
// at once without reading the fields again. One handler can save several times, so this keeps a
// single bad entry from being refused over and over.
bool CViewOptions::Exchange(bool save) {
  if (save && m_nActionDepth > 0 && m_bActionRefused) return false;
  winui::DataExchange dx(this, save);
  // Stops one short of the table's end: Detailed Reading is exchanged below, between the percent
  // and the stage. The order matters because the fields are read one after another.
  for (int i = 0; i < kCheckCount - 1; ++i) dx.Check(kCheckIds[i], m_checks[i]);
  dx.Text(IDC_SCALE, m_fDiagramScale);
  dx.Text(IDC_PERCENT, m_fYieldPercent);
  dx.Check(IDC_DETAILED, m_checks[kCheckCount - 1]);
  dx.Text(IDC_STAGE, m_nStage);
  dx.Check(IDC_LAYER_LINES, m_bLayerLines);
  dx.Check(IDC_DIAGRAM_VALUES, m_bDiagramValues);
  if (save && !dx.ok() && m_nActionDepth > 0) m_bActionRefused = true;
  return dx.ok();
}

// Builds the controls, binds the handlers, fills the boxes from the document and last registers
// the panel with the mesh and the document. False means only that the window could not be made.
// Without a document or a mesh it still returns true, but nothing is filled in or registered.
bool CViewOptions::Create() {
  // Owned by the main window, so it stays above it (the document, not the
  // owner, decides how long it lives).
  if (!wxDialog::Create(FrameServices().MainWindow(), wxID_ANY, "View Options", wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
    return false;
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto group = [this, top](const char* title) {
    auto* g = new wxStaticBoxSizer(wxVERTICAL, this, title);
    top->Add(g, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    return g;
  };
  auto row = [](wxStaticBoxSizer* g) {
    auto* r = new wxBoxSizer(wxHORIZONTAL);
    g->Add(r, 0, wxEXPAND | wxALL, 1);
    return r;
  };
  auto button = [](wxStaticBoxSizer* g, wxSizer* r, int id, const char* text) {
    auto* b = new wxButton(g->GetStaticBox(), id, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    r->Add(b, 1, wxALL, 1);
    return b;
  };
  // A hidden box is still created, so that Exchange and SetCheck find a control for its id and it
  // can carry state the user does not see.
  auto check = [](wxStaticBoxSizer* g, wxSizer* r, int id, const char* text, bool hidden = false) {
    auto* c = new wxCheckBox(g->GetStaticBox(), id, text);
    r->Add(c, 1, wxALL, 1);
    if (hidden) c->Hide();
    return c;
  };
  auto edit = [](wxStaticBoxSizer* g, wxSizer* r, int id) {
    auto* t = new wxTextCtrl(g->GetStaticBox(), id, "", wxDefaultPosition, wxSize(70, -1), wxTE_CENTRE);
    r->Add(t, 1, wxALL, 1);
    return t;
  };

  auto* stage = group("Load Stage");
  auto* r = row(stage);
  check(stage, r, IDC_DETAILED, "Detailed Reading");
  r = row(stage);
  button(stage, r, IDC_STAGE_BACK, "-");
  edit(stage, r, IDC_STAGE);
  button(stage, r, IDC_STAGE_FORWARD, "+");
  button(stage, r, IDC_STAGE_SET, "Set");
  r = row(stage);
  button(stage, r, IDC_BACK, "Back");
  button(stage, r, IDC_PLAY, "Play");
  r = row(stage);
  button(stage, r, IDC_NEXT_YIELDING, "Show Next Yielding");

  auto* restraint = group("Restrain Size");
  r = row(restraint);
  button(restraint, r, IDC_SMALLER, "Smaller");
  button(restraint, r, IDC_LARGER, "Larger");
  check(restraint, r, IDC_NONE, "None");
  r = row(restraint);
  check(restraint, r, IDC_SMALL, "Small", true);
  check(restraint, r, IDC_MEDIUM, "Medium", true);
  check(restraint, r, IDC_LARGE, "Large", true);
  const char* const loadCases[] = {"1", "2", "3", "4", "5"};
  const int loadCaseIds[] = {1525, 1526, 1016, 1017, 1018};
  for (int i = 0; i < 5; ++i) check(restraint, r, loadCaseIds[i], loadCases[i], true);

  auto* wire = group("Wireframe Thickness");
  r = row(wire);
  check(wire, r, IDC_THIN, "Thin");
  check(wire, r, IDC_WIRE_MEDIUM, "Medium");
  check(wire, r, IDC_THICK, "Thick");

  auto* picture = group("Picture Options");
  r = row(picture);
  check(picture, r, IDC_MATERIAL, "Material View", true);
  check(picture, r, IDC_NODE_DOTS, "Node Dots", true);
  r = row(picture);
  check(picture, r, IDC_NODE_NUMBERS, "Node Numbers");
  check(picture, r, IDC_MEMBER_NUMBERS, "Member Numbers");
  r = row(picture);
  check(picture, r, IDC_MEMBER_TYPES, "Member Types");
  check(picture, r, IDC_MEMBER_LENGTHS, "Member Lenghts");
  r = row(picture);
  check(picture, r, IDC_DIAGRAM_VALUES, "Diagram Values (kN && m)");

  auto* scale = group("Deformation And Diagram Scale");
  r = row(scale);
  edit(scale, r, IDC_SCALE);
  button(scale, r, IDC_SCALE_SET, "Set");
  button(scale, r, IDC_SHOW_INFO, "Show Info");

  auto* deformed = group("Deformed View Options");
  r = row(deformed);
  // The controls of this group start disabled; EnableDeformedViewOptions switches them on once the
  // document is in its 2D frame view.
  check(deformed, r, IDC_CRACK_LINES, "Crack Lines")->Disable();
  check(deformed, r, IDC_LAYER_LINES_HIDDEN, "Layer Lines", true)->Disable();
  check(deformed, r, IDC_MAX_CRACK, "Maximum Crack Width")->Disable();
  r = row(deformed);
  check(deformed, r, IDC_MEMBER_LINES, "Member Lines")->Disable();
  check(deformed, r, IDC_LAYER_LINES, "Layer Lines")->Disable();
  r = row(deformed);
  check(deformed, r, IDC_REBAR_LINES, "Rebar Lines")->Disable();
  check(deformed, r, IDC_AVG_REBAR, "Average Rebar Stress")->Disable();
  r = row(deformed);
  r->Add(new wxStaticText(deformed->GetStaticBox(), wxID_ANY, "Show if larger than % of yield:"), 1,
         wxALIGN_CENTER_VERTICAL | wxALL, 1);
  edit(deformed, r, IDC_PERCENT)->Disable();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* apply = new wxButton(this, wxID_OK, "Apply");
  apply->SetDefault();
  buttons->Add(apply, 1, wxALL, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 1, wxALL, 4);
  top->Add(buttons, 0, wxEXPAND | wxALL, 4);
  SetSizerAndFit(top);

  Bind(wxEVT_BUTTON, &CViewOptions::OnApply, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CViewOptions::OnCancel, this, wxID_CANCEL);
  // Bound without an id, so the Apply and Cancel buttons can reach it as well. Its default branch
  // skips the event, which lets OnApply and OnCancel have it.
  Bind(wxEVT_BUTTON, &CViewOptions::OnButton, this);
  Bind(wxEVT_CHECKBOX, &CViewOptions::OnCheck, this);
  Bind(wxEVT_CLOSE_WINDOW, &CViewOptions::OnClose, this);
  Bind(wxEVT_SHOW, &CViewOptions::OnShow, this);
  Bind(wxEVT_TIMER, &CViewOptions::OnTimer, this);
  // The hook sees a key before the focused control does, so the stepping keys work wherever the
  // focus is.
  Bind(wxEVT_CHAR_HOOK, &CViewOptions::OnCharHook, this);

  // Initial state: placed over the main window, filled from the mirrors.
  if (wxWindow* main = FrameServices().MainWindow()) {
    const wxRect mr = main->GetScreenRect();
    Move(mr.GetLeft() + 50, mr.GetTop() + 150);
  }
  for (int id : loadCaseIds) EnableControl(id, false);
  EnableControl(IDC_DIAGRAM_VALUES, false);
  m_bYieldSearch = false;
  CMirvakDoc* d = m_doc.get();
  CMesh3d* m = Mesh();
  if (!d || !m) return true;
  SyncFromDocument();
  // The factor shown is deformation scale over model scale: 2 over 0.5 shows 4.00. Without a stage
  // control or with a model scale of zero it is 0, which avoids the division.
  m_fDiagramScale = static_cast<float>(m->StageControl() && m->StageControl()->GetModelScale() != 0
                                           ? m->StageControl()->GetDeformationScale() /
                                                 m->StageControl()->GetModelScale()
                                           : 0.0f);
  SetEditText(IDC_SCALE, Format("%.2f", m_fDiagramScale));
  UpdateStageDisplay();
  // The mesh counts stages from 0 while the panel shows the job's own numbers: with a first stage
  // of 1, index 4 shows as 5.
  m_nStage = m->current_stage_index + panel_doc::FirstStage(*m);
  m_fYieldPercent = m->stress_label_percent;
  SetEditText(IDC_PERCENT, Format("%.0f", m_fYieldPercent));
  m->view_options = this;
  d->m_pViewOptions = this;
  return true;
}

// Copies the document's flags into the boxes and changes nothing in the document. With all false
// it takes just the six flags that ApplyViewOptions compares, and leaves the other boxes as the
// user set them. The Small, Medium, Large and visible Layer Lines boxes are in neither list and
// keep their state.
void CViewOptions::SyncFromDocument(bool all) {
  CMirvakDoc* d = m_doc.get();
  if (!d) return;
  if (!all) {
    const std::pair<int, unsigned char> shown[] = {
        {IDC_MATERIAL, d->m_bMaterials},         {IDC_NODE_DOTS, d->m_bNodes},
        {IDC_NODE_NUMBERS, d->m_bNodeNumbers},   {IDC_MEMBER_NUMBERS, d->m_bMemberNumbers},
        {IDC_MEMBER_TYPES, d->m_bMemberTypes},   {IDC_MEMBER_LENGTHS, d->m_bMemberLengths}};
    for (const auto& [id, flag] : shown) SetCheck(id, flag);
    return;
  }
  const std::pair<int, unsigned char> mirrors[] = {
      {IDC_MATERIAL, d->m_bMaterials},       {IDC_MEMBER_LENGTHS, d->m_bMemberLengths},
      {IDC_MEMBER_NUMBERS, d->m_bMemberNumbers}, {IDC_NODE_NUMBERS, d->m_bNodeNumbers},
      {IDC_NODE_DOTS, d->m_bNodes},          {IDC_NONE, d->m_bNoRestraints},
      {IDC_WIRE_MEDIUM, d->m_bWireMedium},   {IDC_THICK, d->m_bWireThick},
      {IDC_THIN, d->m_bWireThin},            {IDC_CRACK_LINES, d->m_bCrackLines},
      {IDC_REBAR_LINES, d->m_bRebarLines},   {IDC_MAX_CRACK, d->m_bMaxCrackWidth},
      {IDC_AVG_REBAR, d->m_bAvgRebarStress}, {IDC_LAYER_LINES_HIDDEN, d->m_bLayerLines},
      {IDC_DIAGRAM_VALUES, d->m_bDiagramValues}, {IDC_MEMBER_LINES, d->m_bMemberLines},
      {IDC_DETAILED, d->m_bDetailedReading}, {IDC_MEMBER_TYPES, d->m_bMemberTypes}};
  for (const auto& [id, flag] : mirrors) SetCheck(id, flag);
}

void CViewOptions::UpdateStageDisplay() {
  if (CMesh3d* m = Mesh())
    SetEditText(IDC_STAGE, std::to_string(m->current_stage_index + panel_doc::FirstStage(*m)));
}

// Takes a percentage above 0.1 and up to 100 and stores it in the mesh. Otherwise it shows a
// message, goes back to the remembered value and leaves the mesh alone. The field is rewritten
// without decimals either way, so 33.4 shows as 33.
bool CViewOptions::ApplyPercent(float remembered) {
  CMesh3d* m = Mesh();
  bool ok = true;
  if (m_fYieldPercent <= 0.1f || m_fYieldPercent > 100.0f) {
    winui::ShowMessage("Please choose a percentage value between 0.1 and 100.0");
    m_fYieldPercent = remembered;
    ok = false;
  } else if (m) {
    m->stress_label_percent = m_fYieldPercent;
  }
  SetEditText(IDC_PERCENT, Format("%.0f", m_fYieldPercent));
  return ok;
}

// Brings the document and the mesh into line with the boxes, then redraws the views. It reads the
// controls itself, so a handler that adjusts a box must do so through SetCheck before calling it.
void CViewOptions::ApplyViewOptions() {
  CMirvakDoc* d = m_doc.get();
  CMesh3d* m = Mesh();
  if (!d || !m) return;
  // Kept from before the Exchange, which overwrites the member with what was typed; ApplyPercent
  // needs the old value to go back to.
  const float percent = m_fYieldPercent;
  Exchange(true);
  if (Check(IDC_SMALL)) panel_doc::Restraint(*d, 1);
  if (Check(IDC_MEDIUM)) panel_doc::Restraint(*d, 2);
  if (Check(IDC_LARGE)) panel_doc::Restraint(*d, 3);
  // Comes after the three sizes, so None has the last word if a size box is ticked as well.
  if (Check(IDC_NONE)) panel_doc::Restraint(*d, 0);
  // The toggle calls flip a flag instead of setting it, so they are made only when box and flag
  // differ. Calling one with the two equal would switch the option the wrong way.
  if (Check(IDC_MATERIAL) != d->m_bMaterials) panel_doc::ToggleMaterials(*d);
  if (Check(IDC_THIN)) panel_doc::Wireframe(*d, 2);
  if (Check(IDC_WIRE_MEDIUM)) panel_doc::Wireframe(*d, 4);
  if (Check(IDC_THICK)) panel_doc::Wireframe(*d, 6);
  if (Check(IDC_NODE_DOTS) != d->m_bNodes) panel_doc::ToggleNodes(*d);
  if (Check(IDC_NODE_NUMBERS) != d->m_bNodeNumbers) panel_doc::ToggleNodeNumbers(*d);
  if (Check(IDC_MEMBER_NUMBERS) != d->m_bMemberNumbers) panel_doc::ToggleMemberNumbers(*d);
  if (Check(IDC_MEMBER_TYPES) != d->m_bMemberTypes) panel_doc::ToggleMemberTypes(*d);
  if (Check(IDC_MEMBER_LENGTHS) != d->m_bMemberLengths) panel_doc::ToggleMemberLengths(*d);
  // A ticked box stores 1 in both arrays, whatever their names suggest. These are plain writes to
  // the mesh, and the SetDirty and UpdateAllViews at the end make them show.
  m->rebar_options_on[0] = Check(IDC_CRACK_LINES);
  m->rebar_options_on[1] = Check(IDC_REBAR_LINES);
  m->rebar_options_off[2] = Check(IDC_MEMBER_LINES);
  m->rebar_options_off[1] = Check(IDC_LAYER_LINES_HIDDEN);
  m->rebar_options_on[2] = Check(IDC_MAX_CRACK);
  m->rebar_options_off[0] = Check(IDC_AVG_REBAR);
  EnableControl(IDC_PERCENT, Check(IDC_AVG_REBAR) != 0);
  // Reads the factor back from the stage control, so a scale typed but not confirmed with Set or
  // Enter is dropped here and the field shows the one in use.
  m_fDiagramScale = static_cast<float>(m->StageControl() && m->StageControl()->GetModelScale() != 0
                                           ? m->StageControl()->GetDeformationScale() /
                                                 m->StageControl()->GetModelScale()
                                           : 0.0f);
  SetEditText(IDC_SCALE, Format("%.2f", m_fDiagramScale));
  ApplyPercent(percent);
  m->detailed_reading = Check(IDC_DETAILED) ? 1 : 0;
  m->SetDirty(1);
  d->UpdateAllViews();
}

// Reads the typed stage and goes to it. The number read before is saved first, because Exchange
// overwrites m_nStage.
void CViewOptions::RefreshViewOptions() {
  CMirvakDoc* d = m_doc.get();
  CMesh3d* m = Mesh();
  if (!d || !m) return;
  const int remembered = m_nStage;
  // A refused entry (the stage field is read last) moves no stage.
  if (!Exchange(true)) return;
  const int typed = m_nStage;
  SetEditText(IDC_STAGE, std::to_string(typed));
  const int first = panel_doc::FirstStage(*m);
  // A number below the first stage takes the one read before; when that is
  // below too, the first stage.
  int n = typed >= first ? typed : remembered >= first ? remembered : first;
  // With a first stage of 1, typing 0 after 3 gives n = 3 and so index 2; typing 0 after -1 gives
  // n = 1 and index 0.
  panel_doc::GoToStageIndex(*d, n - first);
  // The stage shown is the one the job has; the field keeps what was typed
  // unless the stage could not be shown.
  if (n - first != m->current_stage_index) UpdateStageDisplay();
  m_nStage = typed;
}

void CViewOptions::StepForward() {
  CMirvakDoc* d = m_doc.get();
  if (!d) return;
  panel_doc::StepStage(*d, +1);
}

void CViewOptions::StepBack() {
  CMirvakDoc* d = m_doc.get();
  if (!d) return;
  panel_doc::StepStage(*d, -1);
}

// Starts or stops forward playback. Starting it stops backward playback, and SetPlayingBack does
// the reverse; since the stopping branches call nothing back, the two cannot go round in circles.
void CViewOptions::SetPlaying(int playing) {
  if (playing) {
    m_bPlaying = true;
    m_forward.Set(kPlayPeriodMs);
    // During a yielding search the search button carries this text instead, so Play keeps its own.
    // That is why m_bYieldSearch must be set before this call.
    if (!m_bYieldSearch) SetButtonText(IDC_PLAY, winui::LoadRcString(101));
    SetPlayingBack(false);
  } else {
    m_bPlaying = false;
    m_forward.Kill();
    SetButtonText(IDC_PLAY, winui::LoadRcString(105));
  }
}

void CViewOptions::SetPlayingBack(bool on) {
  if (on) {
    m_bPlayingBack = true;
    m_backward.Set(kPlayPeriodMs);
    SetButtonText(IDC_BACK, winui::LoadRcString(101));
    SetPlaying(false);
  } else {
    m_bPlayingBack = false;
    m_backward.Kill();
    SetButtonText(IDC_BACK, winui::LoadRcString(106));
  }
}

// Leaves the button texts alone, unlike SetPlaying, so the destructor can use it without touching
// any controls.
void CViewOptions::StopTimers() {
  m_forward.Kill();
  m_backward.Kill();
  m_bPlaying = m_bPlayingBack = false;
}

// Takes one playback step per tick, forward or backward by the timer's id. When the document or
// mesh is gone it stops both timers.
void CViewOptions::OnTimer(wxTimerEvent& e) {
  Action action(*this);
  CMesh3d* m = Mesh();
  if (!m_doc || !m) {
    StopTimers();
    return;
  }
  // Ticks that arrive while a step runs, or while any message box is open,
  // are dropped: playback waits under the box and goes on once it is
  // answered, so a failing step can never stack a second box on it.
  if (m_bStepping || winui::MessageShowing()) return;
  // Reset at the very end of the method. A return added in between would leave it set, and every
  // later tick would be dropped.
  m_bStepping = true;
  if (e.GetId() == TIMER_FORWARD) {
    // No loaded stages means there is no end to test for. With 10 stages the search ends at index
    // 9, before another step is tried.
    const int stages = panel_doc::StagesLoaded(*m);
    if (m_bYieldSearch && stages != 0 && m->current_stage_index + 1 == stages) {
      m_bYieldSearch = false;
      SetPlaying(false);
      SetButtonText(IDC_NEXT_YIELDING, winui::LoadRcString(108));
      winui::ShowMessage("End of load stages. No more yielding has occurred.");
    } else if (!(m_bYieldSearch && m->GetDirty())) {
      // The search looks at every stage it passes: the next step waits
      // until the stage shown has been drawn.
      const int before = m->current_stage_index;
      StepForward();
      // A stage file that is missing or incomplete keeps the stage shown
      // before, and ends the playback.
      if (m->GetStructureType() == kFrameEdition && m->current_stage_index == before) SetPlaying(false);
    }
  } else if (e.GetId() == TIMER_BACKWARD) {
    // Backward playback ends at index 0. In the frame edition it also ends when the step left the
    // index where it was.
    const int before = m->current_stage_index;
    StepBack();
    if (m->current_stage_index == 0 ||
        (m->GetStructureType() == kFrameEdition && m->current_stage_index == before))
      SetPlayingBack(false);
  }
  m_bStepping = false;
}

// Steps the restraint size up or down and leaves just the Large or the Small box ticked to match
// the direction.
void CViewOptions::OnRestraintStep(bool larger) {
  CMirvakDoc* d = m_doc.get();
  CMesh3d* m = Mesh();
  if (!d || !m) return;
  Exchange(true);
  // Read now because the loop below clears the box, while the document's flag is set from it at
  // the end.
  const int none = Check(IDC_NONE);
  SetCheck(larger ? IDC_LARGE : IDC_SMALL, 1);
  for (int id : {1525, 1526, 1016, 1017, 1018, static_cast<int>(IDC_NONE)}) SetCheck(id, 0);
  SetCheck(larger ? IDC_SMALL : IDC_LARGE, 0);
  SetCheck(IDC_MEDIUM, 0);
  panel_doc::StepRestraintSize(*d, larger ? 1 : -1);
  SetEditText(IDC_SCALE, Format("%.2f", m_fDiagramScale));
  UpdateStageDisplay();
  d->m_bNoRestraints = none ? 1 : 0;
  d->UpdateAllViews();
}

// Takes a factor above 0 and up to 100 and hands it to the view for the rescale. Typing 150 brings
// the message and puts the earlier factor back in the field. With no view left, nothing is
// rescaled.
void CViewOptions::OnSetScale() {
  const float remembered = m_fDiagramScale;
  Exchange(true);
  if (m_fDiagramScale <= 0.0f || m_fDiagramScale > 100.0f) {
    winui::ShowMessage("Please choose a scale factor between 0.0 and 100.0");
    m_fDiagramScale = remembered;
  } else if (CMirvakView* v = m_view.get()) {
    OnSetDiagramScale(*v, m_fDiagramScale);
  }
  SetEditText(IDC_SCALE, Format("%.2f", m_fDiagramScale));
}

// Starts the search for the next yielding, or stops it when it is running. The search is forward
// playback with m_bYieldSearch set, which OnTimer checks at each tick. The shear, axial and moment
// diagrams are switched off in both cases.
void CViewOptions::OnShowNextYielding() {
  CMirvakDoc* d = m_doc.get();
  CMesh3d* m = Mesh();
  if (!d || !m) return;
  m->show_shear_diagram = m->show_axial_diagram = m->show_moment_diagram = 0;
  m_bYieldSearch = !m_bYieldSearch;
  // The call flips the view, so it is made only when the 2D frame view is off.
  if (!d->m_bFrameView2D) panel_doc::ToggleFrameView2D(*d);
  if (m_bYieldSearch) {
    SetPlaying(1);
    SetButtonText(IDC_NEXT_YIELDING, winui::LoadRcString(101));
  } else {
    m_bYieldSearch = false;
    SetPlaying(0);
    SetButtonText(IDC_NEXT_YIELDING, winui::LoadRcString(108));
  }
}

// Switches the panel between the deformed-view options and the ordinary ones, following the
// document's 2D frame view flag. The Material box stays disabled in both states.
void CViewOptions::EnableDeformedViewOptions() {
  CMirvakDoc* d = m_doc.get();
  if (!d) return;
  const bool on = d->m_bFrameView2D != 0;
  EnableControl(IDC_MATERIAL, false);
  if (on) {
    // If the document still has its materials on, the next apply sees the difference and switches
    // them off.
    SetCheck(IDC_MATERIAL, 0);
    for (int id : {IDC_CRACK_LINES, IDC_MAX_CRACK, IDC_MEMBER_LINES, IDC_LAYER_LINES, IDC_REBAR_LINES, IDC_AVG_REBAR,
                   IDC_PERCENT})
      EnableControl(id, true);
    SetCheck(IDC_LAYER_LINES_HIDDEN, 1);
    for (int id : {IDC_THICK, IDC_WIRE_MEDIUM, IDC_THIN}) EnableControl(id, false);
    // A made-up click runs the usual handler, so the box's present state is applied as if the user
    // had just set it.
    wxCommandEvent crack(wxEVT_CHECKBOX, IDC_CRACK_LINES);
    OnCheck(crack);
    // Also corrects the blanket enabling above: with Rebar Lines unticked, OnCheck clears and
    // disables Average Rebar Stress, and the apply that follows disables the percent field.
    wxCommandEvent rebar(wxEVT_CHECKBOX, IDC_REBAR_LINES);
    OnCheck(rebar);
  } else {
    // Nothing is applied in this branch. The two ticks take effect at the next apply, unless
    // SyncFromDocument rewrites them first.
    SetCheck(IDC_MATERIAL, 1);
    EnableControl(IDC_NODE_DOTS, false);
    SetCheck(IDC_NODE_DOTS, 1);
    for (int id : {IDC_LAYER_LINES, IDC_CRACK_LINES, IDC_MAX_CRACK, IDC_MEMBER_LINES, IDC_LAYER_LINES_HIDDEN,
                   IDC_REBAR_LINES, IDC_AVG_REBAR, IDC_PERCENT})
      EnableControl(id, false);
    for (int id : {IDC_THICK, IDC_WIRE_MEDIUM, IDC_THIN}) EnableControl(id, true);
  }
}

// Handles a click in four steps: read the controls, adjust the boxes that exclude each other,
// apply, and store the new state in the document's flags. For the label boxes the flags must come
// last: set earlier, they would equal the boxes, and ApplyViewOptions would skip the toggle.
void CViewOptions::OnCheck(wxCommandEvent& e) {
  Action action(*this);
  CMirvakDoc* d = m_doc.get();
  if (!d) return;
  const int id = e.GetId();
  Exchange(true);
  auto labelMirrors = [this, d] {
    d->m_bNodeNumbers = Check(IDC_NODE_NUMBERS);
    d->m_bMemberNumbers = Check(IDC_MEMBER_NUMBERS);
    d->m_bMemberTypes = Check(IDC_MEMBER_TYPES);
    d->m_bMemberLengths = Check(IDC_MEMBER_LENGTHS);
  };
  switch (id) {
    case IDC_NONE:
      if (Check(IDC_NONE)) {
        for (int c : {IDC_SMALL, IDC_MEDIUM, IDC_LARGE}) SetCheck(c, 0);
      } else {
        // Unticking None needs some size to go back to, and Large is the one taken.
        SetCheck(IDC_SMALL, 0);
        SetCheck(IDC_MEDIUM, 0);
        SetCheck(IDC_LARGE, 1);
      }
      ApplyViewOptions();
      d->m_bNoRestraints = Check(IDC_NONE);
      break;
    case IDC_THIN:
    case IDC_WIRE_MEDIUM:
    case IDC_THICK:
      // The three thickness boxes act as a radio group. Unticking the only one ticked puts it back
      // and returns, as nothing has changed.
      if (!Check(IDC_THIN) && !Check(IDC_WIRE_MEDIUM) && !Check(IDC_THICK)) {
        SetCheck(id, 1);
        return;
      }
      for (int c : {IDC_THIN, IDC_WIRE_MEDIUM, IDC_THICK})
        if (c != id) SetCheck(c, 0);
      ApplyViewOptions();
      d->m_bWireThin = Check(IDC_THIN);
      d->m_bWireMedium = Check(IDC_WIRE_MEDIUM);
      d->m_bWireThick = Check(IDC_THICK);
      break;
    case IDC_NODE_NUMBERS:
    case IDC_MEMBER_NUMBERS:
      // Node and member numbers may show together, but neither goes with lengths or types. Types
      // and lengths, in the cases below, each clear the other three.
      SetCheck(IDC_MEMBER_LENGTHS, 0);
      SetCheck(IDC_MEMBER_TYPES, 0);
      ApplyViewOptions();
      labelMirrors();
      break;
    case IDC_MEMBER_TYPES:
      for (int c : {IDC_MEMBER_LENGTHS, IDC_MEMBER_NUMBERS, IDC_NODE_NUMBERS}) SetCheck(c, 0);
      ApplyViewOptions();
      labelMirrors();
      break;
    case IDC_MEMBER_LENGTHS:
      for (int c : {IDC_MEMBER_TYPES, IDC_MEMBER_NUMBERS, IDC_NODE_NUMBERS}) SetCheck(c, 0);
      ApplyViewOptions();
      labelMirrors();
      break;
    case IDC_CRACK_LINES:
      ApplyViewOptions();
      d->m_bCrackLines = Check(IDC_CRACK_LINES);
      break;
    case IDC_MAX_CRACK:
      ApplyViewOptions();
      d->m_bMaxCrackWidth = Check(IDC_MAX_CRACK);
      break;
    case IDC_MEMBER_LINES:
      ApplyViewOptions();
      d->m_bMemberLines = Check(IDC_MEMBER_LINES);
      break;
    case IDC_REBAR_LINES:
      // The average stress box depends on the rebar lines, so it is cleared as well as disabled;
      // otherwise the apply below would still pass its tick to the mesh.
      if (Check(IDC_REBAR_LINES)) {
        EnableControl(IDC_AVG_REBAR, true);
      } else {
        SetCheck(IDC_AVG_REBAR, 0);
        EnableControl(IDC_AVG_REBAR, false);
      }
      d->m_bRebarLines = Check(IDC_REBAR_LINES);
      ApplyViewOptions();
      break;
    case IDC_AVG_REBAR:
      if (CMesh3d* m = Mesh()) m->rebar_options_off[0] = Check(IDC_AVG_REBAR);
      EnableControl(IDC_PERCENT, Check(IDC_AVG_REBAR) != 0);
      ApplyViewOptions();
      d->m_bAvgRebarStress = Check(IDC_AVG_REBAR);
      break;
    case IDC_DETAILED:
      ApplyViewOptions();
      d->m_bDetailedReading = Check(IDC_DETAILED);
      break;
    case IDC_LAYER_LINES:
      ApplyViewOptions();
      break;
    case IDC_DIAGRAM_VALUES:
      ApplyViewOptions();
      d->m_bDiagramValues = static_cast<unsigned char>(m_bDiagramValues);
      break;
    default: break;
  }
}

void CViewOptions::OnButton(wxCommandEvent& e) {
  Action action(*this);
  switch (e.GetId()) {
    case IDC_STAGE_SET:
      // The stage is changed first, so that the diagram follows to the new one.
      RefreshViewOptions();
      if (m_doc) FollowStageWithDiagram(*m_doc);
      break;
    case IDC_STAGE_BACK: StepBack(); break;
    case IDC_STAGE_FORWARD: StepForward(); break;
    case IDC_NEXT_YIELDING: OnShowNextYielding(); break;
    // The same button starts and stops: a press while playing back ends it.
    case IDC_BACK: SetPlayingBack(!m_bPlayingBack); break;
    case IDC_PLAY: SetPlaying(!m_bPlaying); break;
    case IDC_SMALLER: OnRestraintStep(false); break;
    case IDC_LARGER: OnRestraintStep(true); break;
    case IDC_SCALE_SET: OnSetScale(); break;
    case IDC_SHOW_INFO:
      if (m_doc) ToggleInfoLegend(*m_doc);
      break;
    default: e.Skip(); break;
  }
}

// The event is not skipped, so wxDialog's own handling of the OK button, which would close the
// dialog, does not run and the panel stays open.
void CViewOptions::OnApply(wxCommandEvent&) {
  Action action(*this);
  ApplyViewOptions();
}

// Destroy puts off the deletion of a top-level window until pending events are done, so it can be
// called from the window's own handler.
void CViewOptions::OnCancel(wxCommandEvent&) { Destroy(); }

void CViewOptions::OnClose(wxCloseEvent&) { Destroy(); }

// Hiding the panel ends playback in both directions, so that no timer goes on changing stages
// behind a panel nobody sees.
void CViewOptions::OnShow(wxShowEvent& e) {
  if (!e.IsShown()) {
    SetPlaying(0);
    SetPlayingBack(false);
  }
  e.Skip();
}

// Enter takes over the stage, the scale and the percentage in one go and then passes the key on.
// The stepping keys return without Skip, so '+', '=', '-' and the arrows move the stage and do not
// reach an edit field.
void CViewOptions::OnCharHook(wxKeyEvent& e) {
  Action action(*this);
  switch (e.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: {
      RefreshViewOptions();
      if (m_doc) FollowStageWithDiagram(*m_doc);
      OnSetScale();
      const float percent = m_fYieldPercent;
      ApplyPercent(percent);
      break;
    }
    case WXK_PAGEUP:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_ADD:
    case '+':
    case '=':
      StepForward();
      return;
    case WXK_PAGEDOWN:
    case WXK_LEFT:
    case WXK_DOWN:
    case WXK_NUMPAD_SUBTRACT:
    case '-':
      StepBack();
      return;
    default: break;
  }
  e.Skip();
}

// Null when the document has no panel open, so callers test the result.
CViewOptions* ViewOptionsOf(CMirvakDoc& doc) { return dynamic_cast<CViewOptions*>(doc.m_pViewOptions.Get()); }

// Keeps to one registered panel per document: an open one is shown again and keeps the view it was
// made with. If the window cannot be made, the object is deleted here and null is returned.
CViewOptions* OpenViewOptions(CMirvakDoc& doc, CMirvakView* view) {
  if (CViewOptions* p = ViewOptionsOf(doc)) {
    p->Show();
    return p;
  }
  auto* p = new CViewOptions(&doc, view);
  if (!p->Create()) {
    delete p;
    return nullptr;
  }
  p->Show();
  return p;
}

CViewOptions* OpenViewOptionsOfDocument(CMirvakDoc& doc) {
  if (!doc.IsLoaded()) return nullptr;
  // The first main view in the document's list is used. If there is none the panel still opens,
  // but its scale button has nothing to rescale.
  CMirvakView* main = nullptr;
  for (wxObject* v : doc.GetViews())
    if ((main = dynamic_cast<CMirvakView*>(v))) break;
  CViewOptions* p = OpenViewOptions(doc, main);
  if (p) p->Raise();
  return p;
}

void ToggleViewOptions(CMirvakDoc& doc, CMirvakView* view) {
  if (doc.m_pViewOptions.IsOpen()) {
    doc.m_pViewOptions.Destroy();
    return;
  }
  OpenViewOptions(doc, view);
}

// Rewrites the text of the stage field only; m_nStage follows when the field is next read.
void ViewOptionsStageChanged(CMirvakDoc& doc) {
  if (CViewOptions* p = ViewOptionsOf(doc)) p->UpdateStageDisplay();
}

// Takes over what is typed and ticked while the old frame view is still in force, the stage first
// and then the options.
void ViewOptionsBeforeFrameSwitch(CMirvakDoc& doc) {
  if (CViewOptions* p = ViewOptionsOf(doc)) {
    p->RefreshViewOptions();
    p->ApplyViewOptions();
  }
}

void ViewOptionsFrameSwitched(CMirvakDoc& doc) {
  if (CViewOptions* p = ViewOptionsOf(doc)) p->EnableDeformedViewOptions();
  // One legend at a time: a switch while one is open leaves it.
  if (!doc.m_bInfoLegendClosedOnce && !doc.m_pInfoLegend.IsOpen()) ToggleInfoLegend(doc);
}

void ViewOptionsAfterFrameSwitch(CMirvakDoc& doc) {
  if (CViewOptions* p = ViewOptionsOf(doc)) {
    // The switch has set the labels and materials itself: an apply with the
    // boxes as they were would switch them back.
    p->SyncFromDocument(false);
    // The six boxes now equal their flags, so no toggle is made; the restraint size, thickness,
    // rebar options and percentage are applied again.
    p->ApplyViewOptions();
  }
}
