/*
 * Handles the commands that show one chosen member in place of the whole structure, step through
 * the output members, and search that member for values in a range. InstallMemberCommands binds
 * the handlers; each one fetches the document and mesh from the view anew, runs a modal dialog
 * where a choice is needed, writes the result into the mesh's fields and asks for a repaint. Those
 * mesh fields are the shared state: the caption and state dump functions read them back later. A
 * member has to be selected and member_view set before stepping or a hotspot search does its work.
 */
#include "viewer/app/member_commands.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/winui/ddx.h"
#include "platform/winui/ids.h"
#include "platform/winui/message.h"
#include "viewer/app/doc.h"
#include "viewer/app/view.h"
#include "viewer/app/view_toggles.h"
#include "viewer/scene/member_views.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"
#include "viewer/app/media.h"
#include "viewer/data/number_text.h"

namespace {

// A 16 x 15 legend swatch of the hotspot dialog: a one-pixel black border
// around a fill of the given red.
wxBitmap HitSwatch(unsigned char red) {
  wxImage img(16, 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool border = x == 0 || y == 0 || x == 15 || y == 14;
      // Green and blue stay 0, so border and fill differ in red alone: 128 gives dark red inside
      // black.
      img.SetRGB(x, y, border ? 0 : red, 0, 0);
    }
  return wxBitmap(img);
}

// The step buttons stay disabled for this structure type; see stepRule in InstallMemberCommands.
constexpr int kStructureTypeShell = 4;

// Dialog units follow the window's font, so the fixed layout numbers below scale with it.
wxPoint Dlu(wxWindow* w, int x, int y) { return w->ConvertDialogToPixels(wxPoint(x, y)); }
wxSize DluSize(wxWindow* w, int cx, int cy) { return w->ConvertDialogToPixels(wxSize(cx, cy)); }

// The document's reset of the result overlays (supports and loads off), and
// the picture marked for rebuilding.
void ResetOverlays(CMirvakDoc* doc, CMesh3d* mesh) {
  doc->ResetResultOverlays();
  mesh->SetDirty(1);
}

// Changes the view's fields only; a repaint has to be asked for separately. Scale is reset to 1,
// since 0 would flatten the picture.
void ResetCamera(CMirvakView* view) {
  view->m_fRotX = view->m_fRotY = view->m_fRotZ = 0;
  view->m_fScaleX = view->m_fScaleY = view->m_fScaleZ = 1;
}

// Refresh only queues a repaint, so the paint sees every field the calling handler has set by the
// time it returns.
void Redraw(CMirvakView* view, CMirvakDoc* doc) {
  if (view->GetCanvas()) view->GetCanvas()->Refresh(false);
  doc->UpdateAllViews(nullptr);
}

// ---- member pickers -----------------------------------------------------------

class CMemberPicker : public wxDialog {
 public:
  // Positions and the width w are in dialog units. If the document is not loaded or has no mesh,
  // the list stays empty, and OK can then only show its message.
  CMemberPicker(CMirvakDoc& doc, const wxString& caption, const wxString& label, int comboId, int w, int labelX,
                int comboX, int okX, int cancelX)
      : wxDialog(nullptr, wxID_ANY, caption) {
    SetClientSize(DluSize(this, w, 66));
    new wxStaticText(this, wxID_ANY, label, Dlu(this, labelX, 9));
    m_pCombo = new wxChoice(this, comboId, Dlu(this, comboX, 25), DluSize(this, 75, 12));
    auto* ok = new wxButton(this, wxID_OK, "OK", Dlu(this, okX, 44), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", Dlu(this, cancelX, 44), DluSize(this, 50, 14));
    ok->SetDefault();
    if (doc.IsLoaded())
      if (CMesh3d* mesh = doc.GetMesh()) {
        for (int i = 0; i < mesh->output_members.GetSize(); ++i) {
          const CIntCell* c = mesh->output_members.GetAt(i);
          // A single -1 stands for "no members named".
          if (!c || c->value == -1) continue;
          // The list and m_members grow together, so a list index finds its member even where
          // entries were skipped: 5, null, 9 gives indices 0 and 1, and index 1 is member 9.
          m_pCombo->Append(wxString::Format("%d", c->value));
          m_members.push_back(c->value);
        }
      }
    // OnOK does not skip the event, so wxDialog's own OK handling does not run and the dialog can
    // stay open on a missing choice. Cancel keeps the default handling.
    Bind(wxEVT_BUTTON, &CMemberPicker::OnOK, this, wxID_OK);
  }
  // Meaningful only after ShowModal has returned wxID_OK; until then it is 0.
  int Chosen() const { return m_nChosen; }

 private:
  void OnOK(wxCommandEvent&) {
    const int i = m_pCombo->GetSelection();
    // wxNOT_FOUND is negative and must be ruled out before the cast to size_t below.
    if (i == wxNOT_FOUND || i >= static_cast<int>(m_members.size())) {
      winui::ShowMessage("Please enter a valid element selection");
      return;
    }
    m_nChosen = m_members[static_cast<size_t>(i)];
    EndModal(wxID_OK);
  }
  wxChoice* m_pCombo;
  std::vector<int> m_members;
  int m_nChosen = 0;
};

void OnMemberView(CMirvakView* view, bool crack) {
  // Asking for the other view while one is shown does not leave the member display: it goes on to
  // the picker and swaps the drawing. The same happens if LeaveMemberView returns false.
  CMirvakDoc* doc = view->GetDocument();
  CMesh3d* mesh = doc ? doc->GetMesh() : nullptr;
  if (!mesh) return;
  // The button of the view on screen leads back to the frame view.
  if (mesh->member_view && !mesh->show_frame_2d && !mesh->show_member_sections &&
      (mesh->crack_view != 0) == crack && LeaveMemberView(*view))
    return;
  // Deformed shape and Gauss points are not drawn in the member views.
  if (doc->m_bDeformed) mesh->show_deformed = 0;
  // Only the mesh's flags go off; the document's m_bDeformed and m_bGaussPoints keep their values.
  if (doc->m_bGaussPoints) mesh->gauss_points = 0;
  int chosen = 0;
  if (crack) {
    // The control ids, 1524 here and 1097 below, are also how the GUI test addresses the two
    // lists, so changing them breaks its script.
    CMemberPicker picker(*doc, "Crack View Member Selection", "Select member:", 1524, 145, 44, 33, 19, 74);
    if (picker.ShowModal() != wxID_OK) return;
    chosen = picker.Chosen();
  } else {
    CMemberPicker picker(*doc, "Output Member Selection", "Select output member:", 1097, 133, 29, 28, 9, 73);
    if (picker.ShowModal() != wxID_OK) return;
    chosen = picker.Chosen();
  }
  mesh->selected_member = chosen;
  mesh->member_view = 1;
  mesh->crack_view = crack ? 1 : 0;
  // Both must be off: the toggle test above and MemberViewCaption count a member view as on screen
  // only when neither of these displays is set.
  mesh->show_member_sections = 0;
  mesh->show_frame_2d = 0;
  ResetOverlays(doc, mesh);
  // With family 0 in the document the mesh keeps the family it already has.
  if (doc->m_nResultFamily != 0) {
    mesh->result_family = doc->m_nResultFamily;
    const int f = mesh->result_family;
    // For these four families the legend window is closed; for others it stays as it is.
    if ((f == 1 || f == 2 || f == 14 || f == 15) && doc->m_pLegendDlg) doc->m_pLegendDlg.Destroy();
  }
  ResetCamera(view);
  Redraw(view, doc);
}

// ---- section step buttons -------------------------------------------------------

void StepOutputMember(CMirvakView* view, int direction) {
  CMirvakDoc* doc = view->GetDocument();
  CMesh3d* mesh = doc ? doc->GetMesh() : nullptr;
  // Repeats the condition of the update rule, so a command that arrives outside a member view
  // changes nothing.
  if (!mesh || !mesh->member_view) return;
  const auto& list = mesh->output_members;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CIntCell* c = list.GetAt(i);
    if (!c || c->value != mesh->selected_member) continue;
    // At the first entry with direction -1 the index is -1, so this counts on GetAt giving null
    // outside the list. A null or -1 neighbour leaves the selection where it is, which is how
    // stepping stops at the ends.
    const CIntCell* next = list.GetAt(i + direction);
    if (next && next->value != -1) mesh->selected_member = next->value;
    // Without this the loop would meet the new selection again: in the list 3, 5, 7 a step forward
    // from 3 would run on to 7.
    break;
  }
  ResetOverlays(doc, mesh);
  doc->UpdateAllViews(nullptr);
  if (doc->m_nResultFamily != 0) mesh->result_family = doc->m_nResultFamily;
  ResetCamera(view);
  if (view->GetCanvas()) view->GetCanvas()->Refresh(false);
}

// ---- hotspot dialog -------------------------------------------------------------

class CHotspotSectionK5Dlg : public wxDialog {
 public:
  explicit CHotspotSectionK5Dlg(CMesh3d* mesh)
      : wxDialog(nullptr, wxID_ANY, "Hotspot Variable and Range Selection"), m_pMesh(mesh) {
    // The mesh is written to while the dialog is open: picking a variable takes effect at once,
    // while the bounds and range mode wait for OK.
    SetClientSize(DluSize(this, 380, 232));
    struct Box {
      const char* text;
      int x, y, w, h;
    };
    const Box boxes[] = {{"Concrete Strain", 7, 7, 142, 52},        {"Total Strain", 7, 66, 142, 24},
                         {"Concrete Stress", 7, 97, 142, 49},       {"Cracking Information ", 159, 7, 104, 64},
                         {"RC Reinforcement", 159, 76, 104, 71},    {"Output Member Properties", 268, 7, 108, 140},
                         {"Hotspot Range", 7, 153, 140, 43},        {"Variable Properties", 155, 153, 104, 43}};
    // The boxes are created before the controls they frame, because all are siblings in the dialog
    // and the later ones must lie on top.
    for (const Box& b : boxes) new wxStaticBox(this, wxID_ANY, b.text, Dlu(this, b.x, b.y), DluSize(this, b.w, b.h));
    // GTK always has one button of a group chosen: a hidden first button
    // holds the group's "none chosen" state.
    m_pNone = new wxRadioButton(this, wxID_ANY, "", Dlu(this, 0, 0), DluSize(this, 1, 1), wxRB_GROUP);
    m_pNone->Hide();
    m_pNone->SetValue(true);
    struct Place {
      int radio, x, y;
    };
    // The order of the rows carries no meaning; HotspotVariableOfRadio maps the id to a variable.
    // The GUI test, for example, picks 1211 and finds variable 7 chosen.
    const Place places[] = {
        {1229, 14, 18}, {1230, 14, 30}, {1232, 14, 42}, {1235, 80, 18}, {1236, 80, 30},  // concrete strain
        {1226, 14, 76}, {1227, 80, 76},                                                  // total strain
        {1211, 14, 108}, {1212, 14, 120}, {1214, 14, 132}, {1217, 80, 108}, {1218, 80, 120},
        {1487, 166, 18}, {1488, 166, 30}, {1489, 166, 42}, {1490, 166, 54},  // cracking
        {1495, 166, 98}, {1496, 166, 110}, {1491, 166, 122}, {1492, 166, 134},  // L column
        {1464, 180, 98}, {1465, 180, 110}, {1493, 180, 122}, {1494, 180, 134},  // T column
        {1287, 275, 18}, {1288, 275, 31}, {1289, 275, 44}, {1290, 275, 57}, {1291, 275, 70},
        {1292, 275, 83}, {1286, 275, 96}, {1293, 275, 109}, {1294, 275, 122}};
    for (const Place& p : places) {
      const int v = kx::HotspotVariableOfRadio(p.radio);
      // No wxRB_GROUP here, so each button joins the group begun by the hidden one, and at most
      // one variable is chosen across all the boxes.
      new wxRadioButton(this, p.radio, "", Dlu(this, p.x, p.y), DluSize(this, 9, 10));
      const bool reinforcement = p.radio >= 1491 && p.radio <= 1496 || p.radio == 1464 || p.radio == 1465;
      const bool longitudinal = reinforcement && p.x == 166;
      // A reinforcement row has two buttons but one label, made with its L button. It starts at
      // 166 + 25 = 191, clear of the T button, which covers 180 to 189. Other labels start 11
      // units from their button, for example at 25 for x = 14.
      if (!reinforcement || longitudinal)
        new wxStaticText(this, wxID_ANY, kx::HotspotVariable(v).label, Dlu(this, reinforcement ? p.x + 25 : p.x + 11, p.y + 1));
      Bind(wxEVT_RADIOBUTTON, &CHotspotSectionK5Dlg::OnVariable, this, p.radio);
    }
    new wxStaticText(this, wxID_ANY, "L", Dlu(this, 168, 86));
    new wxStaticText(this, wxID_ANY, "T", Dlu(this, 182, 86));
    new wxStaticText(this, wxID_ANY, "Lower", Dlu(this, 38, 165));
    new wxStaticText(this, wxID_ANY, "Upper", Dlu(this, 98, 165));
    // OnOK reads the two fields by the ids 1295 and 1296, not through the member pointers.
    m_pLower = new wxTextCtrl(this, 1295, "0", Dlu(this, 19, 176), DluSize(this, 57, 13), wxTE_CENTRE);
    m_pUpper = new wxTextCtrl(this, 1296, "0", Dlu(this, 79, 176), DluSize(this, 57, 13), wxTE_CENTRE);
    new wxStaticText(this, wxID_ANY, "Load Stage:", Dlu(this, 160, 163));
    new wxStaticText(this, wxID_ANY, "Min:", Dlu(this, 160, 174));
    new wxStaticText(this, wxID_ANY, "Max:", Dlu(this, 160, 184));
    // The fixed size with wxST_NO_AUTORESIZE keeps the text right-aligned when OnVariable changes
    // it. DumpMemberViewState finds these two texts by their ids.
    m_pMin = new wxStaticText(this, 1301, "null", Dlu(this, 183, 174), DluSize(this, 67, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_pMax = new wxStaticText(this, 1302, "null", Dlu(this, 183, 184), DluSize(this, 67, 8), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    // The stage's number: the index counts from the job's first stage.
    const int first = mesh->StageControl() ? mesh->StageControl()->GetFirstStage() : 1;
    // Index 2 in a job whose first stage is 5 shows 7. The frame edition keeps its index in
    // another field than the other structure types.
    const int stage = (mesh->GetStructureType() == kFrameEdition ? mesh->current_stage_index
                                                                  : mesh->GetResultStageIndex()) + first;
    new wxStaticText(this, 1304, wxString::Format("%d", stage), Dlu(this, 211, 163), DluSize(this, 40, 8),
                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    new wxStaticText(this, wxID_ANY, "Legend:", Dlu(this, 269, 155));
    // Bitmaps 187 and 188: the colours of the between and over hits.
    new wxStaticBitmap(this, 187, HitSwatch(128), Dlu(this, 269, 169), DluSize(this, 11, 9));
    // The GUI test counts the same reds in the picture: 128 for layers inside the range, 255 for
    // those beyond it.
    new wxStaticBitmap(this, 188, HitSwatch(255), Dlu(this, 269, 192), DluSize(this, 11, 9));
    new wxStaticText(this, wxID_ANY, "Elements are between Lower and Upper Bound", Dlu(this, 283, 169), DluSize(this, 90, 20));
    new wxStaticText(this, wxID_ANY, "Elements are equal or greater than Upper Bound", Dlu(this, 283, 192), DluSize(this, 90, 20));
    new wxStaticText(this, wxID_ANY, "If Lower = Upper, Elements are equal or greater than Upper Bound", Dlu(this, 155, 199),
                     DluSize(this, 112, 30));
    auto* ok = new wxButton(this, wxID_OK, "OK", Dlu(this, 79, 202), DluSize(this, 50, 14));
    new wxButton(this, wxID_CANCEL, "Cancel", Dlu(this, 27, 202), DluSize(this, 50, 14));
    ok->SetDefault();
    Bind(wxEVT_BUTTON, &CHotspotSectionK5Dlg::OnOK, this, wxID_OK);
  }

 private:
  void OnVariable(wxCommandEvent& e) {
    CMesh3d& m = *m_pMesh;
    // ClearHotspotSelection
    for (auto& r : m.hotspot_range_mode) r = 0;
    // Clearing every flag first leaves at most one variable set, whatever was chosen before.
    std::fill(std::begin(m.hotspot_variable), std::end(m.hotspot_variable), 0);
    const int v = kx::HotspotVariableOfRadio(e.GetId());
    // An id without a variable ends here with nothing chosen and the shown minimum and maximum
    // unchanged.
    if (v < 0) return;
    m.hotspot_variable[v] = 1;
    // SelectHotspotCategory
    const bool rebar = kx::HotspotVariable(v).rebar;
    // The two categories exclude each other: a rebar variable gives 0 and 1, a concrete one 1 and
    // 0.
    m.hotspot_category[kx::kHotConcreteCategory] = rebar ? 0 : 1;
    m.hotspot_category[kx::kHotRebarCategory] = rebar ? 1 : 0;
    float lo = 0, hi = 0;
    // The range covers the selected member at the current result stage. If there is none, the
    // texts go back to "null" so that the last variable's numbers do not linger.
    if (kx::HotspotRange(m, m.selected_member, v, m.GetResultStageIndex(), lo, hi)) {
      m_pMin->SetLabel(vdata::FixedText(lo, 6));
      m_pMax->SetLabel(vdata::FixedText(hi, 6));
    } else {
      m_pMin->SetLabel("null");
      m_pMax->SetLabel("null");
    }
  }

  // Both bounds are checked before anything is stored; then exactly one
  // range mode is set.
  void OnOK(wxCommandEvent&) {
    float lower = 0, upper = 0;
    winui::DataExchange dx(this, true);
    dx.Text(1295, lower);
    // The limits lie just inside the largest float, so in practice they admit any finite value a
    // user would enter.
    dx.MinMax(1295, lower, -3.4e38f, 3.4e38f);
    dx.Text(1296, upper);
    dx.MinMax(1296, upper, -3.4e38f, 3.4e38f);
    // On a bad field the dialog stays open and the mesh keeps its old bounds and range mode: after
    // "abc" the GUI test still finds "0 0".
    if (!dx.ok()) return;
    CMesh3d& m = *m_pMesh;
    for (auto& r : m.hotspot_range_mode) r = 0;
    // Bounds 2 and 2 set the equal mode, 2 and 5 the between mode, 5 and 2 the reversed mode.
    if (upper == lower) m.hotspot_range_mode[kx::kRangeEqual] = 1;
    if (upper > lower) m.hotspot_range_mode[kx::kRangeBetween] = 1;
    if (lower > upper) m.hotspot_range_mode[kx::kRangeReversed] = 1;
    m.hotspot_lower = lower;
    m.hotspot_upper = upper;
    EndModal(wxID_OK);
  }

  // Not owned; it has to outlive the dialog, which holds because the dialog is modal and local to
  // OnHotspot.
  CMesh3d* m_pMesh;
  wxRadioButton* m_pNone;
  wxTextCtrl *m_pLower, *m_pUpper;
  wxStaticText *m_pMin, *m_pMax;
};

void OnHotspot(CMirvakView* view) {
  CMirvakDoc* doc = view->GetDocument();
  CMesh3d* mesh = doc ? doc->GetMesh() : nullptr;
  if (!mesh) return;
  // Stands before both early returns, so the reset also happens outside a member view and when the
  // dialog is then cancelled.
  mesh->ResetHotspots();
  if (!mesh->member_view) return;
  {
    CHotspotSectionK5Dlg dlg(mesh);
    if (dlg.ShowModal() != wxID_OK) return;
  }
  // The search takes the place of the material and result colours, so both are switched off in the
  // document and the family in the mesh as well.
  doc->m_bMaterials = 0;
  doc->m_nResultFamily = 0;
  mesh->result_family = kFamilyNone;
  ResetOverlays(doc, mesh);
  mesh->hotspot_mode = 1;
  // With no result family left there is no colour scale for the legend to explain.
  if (doc->m_pLegendDlg) doc->m_pLegendDlg.Destroy();
  if (doc->m_bSupports) {
    doc->m_bSupports = 0;
    mesh->ShowSupportSymbols(0);
  }
  if (doc->m_nLoadKind != 0) {
    doc->m_nLoadKind = 0;
    // Only the kind of load shown is switched off; the document's load case is passed on
    // unchanged.
    mesh->SetLoadDisplay(kLoadNone, doc->m_nLoadCase);
  }
  mesh->SetDirty(1);
  doc->UpdateAllViews(nullptr);
  if (view->GetCanvas()) view->GetCanvas()->Refresh(false);
}

// Looked up at each call, so the update rules never hold on to a mesh pointer between events.
CMesh3d* ViewMesh(CMirvakView* view) {
  CMirvakDoc* doc = view->GetDocument();
  return doc ? doc->GetMesh() : nullptr;
}

}  // namespace

// The handlers capture the raw view pointer. They are bound to that same view, so they cannot
// outlive it.
void InstallMemberCommands(CMirvakView* view) {
  using namespace winui;
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { OnHotspot(view); }, ID_HOTSPOT);
  // Enabled outside a member view too, where the command only resets the hotspots and shows no
  // dialog.
  view->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_HOTSPOT);
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { OnMemberView(view, false); }, ID_LAYER_VIEW);
  view->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, ID_LAYER_VIEW);
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { OnMemberView(view, true); }, ID_CRACK_VIEW);
  view->Bind(wxEVT_UPDATE_UI,
             [view](wxUpdateUIEvent& e) {
               CMesh3d* mesh = ViewMesh(view);
               // The crack view is offered only when the mesh has detailed_reading set.
               e.Enable(mesh && mesh->detailed_reading);
             },
             ID_CRACK_VIEW);
  // The cut-plane buttons are never enabled: no section plane is cut.
  for (int id : {ID_SECTION_XY, ID_SECTION_YZ, ID_SECTION_XZ}) {
    // The empty handler consumes the command, so it does not travel on to another handler.
    view->Bind(wxEVT_MENU, [](wxCommandEvent&) {}, id);
    view->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, id);
  }
  auto stepRule = [view](wxUpdateUIEvent& e) {
    CMesh3d* mesh = ViewMesh(view);
    e.Enable(mesh && mesh->member_view && mesh->GetStructureType() != kStructureTypeShell);
  };
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { StepOutputMember(view, +1); }, ID_SECTION_INCREASE);
  view->Bind(wxEVT_UPDATE_UI, stepRule, ID_SECTION_INCREASE);
  view->Bind(wxEVT_MENU, [view](wxCommandEvent&) { StepOutputMember(view, -1); }, ID_SECTION_DECREASE);
  view->Bind(wxEVT_UPDATE_UI, stepRule, ID_SECTION_DECREASE);
}

namespace {

// The drawing's depth and scale (mm per scene unit) of the member view shown.
bool MemberViewGeometry(const CMesh3d& mesh, double& T, double& S) {
  if (mesh.crack_view) {
    kx::CrackView cv;
    // The frame edition takes its cracks from slot 0, whatever the stage.
    const int slot = mesh.GetStructureType() == kFrameEdition ? 0 : mesh.GetResultStageIndex();
    if (!kx::MemberCrackView(mesh, mesh.selected_member, slot, cv)) return false;
    T = cv.T;
    S = cv.S;
  } else {
    kx::SectionView sv;
    if (!kx::MemberSectionView(mesh, mesh.selected_member, sv)) return false;
    T = sv.T;
    S = sv.S;
  }
  // Callers divide by S, so a scale of zero or less has to count as no drawing.
  return S > 0;
}

// The longest of 1, 2 and 5 times a power of ten that is at most `most`.
double RoundBarLength(double most) {
  // Written as a negation so that NaN is turned away along with zero and negative values, for
  // which the logarithm below has no use.
  if (!(most > 0)) return 0;
  // For most = 340 the logarithm is about 2.53, so p is 100; 500 is too long and 200 is returned.
  double p = std::pow(10.0, std::floor(std::log10(most)));
  // Tried from the largest down, so the first fit is the longest. The tiny tolerance keeps a limit
  // of 500 that was computed as a hair less from dropping to 200.
  for (double f : {5.0, 2.0, 1.0})
    if (f * p <= most * (1 + 1e-9)) return f * p;
  return p;
}

}  // namespace

bool MemberViewCaption(CMirvakDoc& doc, std::string& caption, double& barMm) {
  CMesh3d* mesh = doc.GetMesh();
  if (!mesh || !mesh->member_view || mesh->show_frame_2d || mesh->show_member_sections) return false;
  double T = 0, S = 0;
  if (!MemberViewGeometry(*mesh, T, S)) return false;
  int first = 1, count = 0;
  LoadedStageRange(doc, first, count);
  const CStageControl* sc = mesh->StageControl();
  // The stage index counts from 0 here, so index 2 with a first stage of 5 is named stage 7.
  // Without a stage control the first stage is named.
  const int stage = (sc ? sc->GetCurrentStage() : 0) + first;
  caption = std::string(mesh->crack_view ? "Crack view" : "Layer view") + "   Member " +
            std::to_string(mesh->selected_member) + "   Load stage " + std::to_string(stage);
  // A bar of at most 1.2 of the 3 units the drawing spans.
  barMm = RoundBarLength(1.2 * S);
  return true;
}

void DrawMemberViewCaption(CMirvakDoc& doc, int w, int h) {
  std::string caption;
  double barMm = 0, T = 0, S = 0;
  // Both calls must succeed, so S is above zero below. With S = 200 and T = 600 the bar stands for
  // 200 mm and is 1 unit long, and y is -1.8, which is 0.3 under the drawing's lower edge at -1.5.
  if (!MemberViewCaption(doc, caption, barMm) || !MemberViewGeometry(*doc.GetMesh(), T, S)) return;
  scene::EnsureGlut();
  // Saves the enable flags, colour and line width changed below. The matrices are not part of it
  // and are pushed separately.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  // Without this the drawing could hide parts of the bar and the text.
  glDisable(GL_DEPTH_TEST);
  glColor3f(0.0f, 0.0f, 0.0f);
  // The scale bar, under the drawing (the views are centred on the origin
  // and T / S high), in the picture's own plane so that it zooms with it.
  const float half = static_cast<float>(barMm / S / 2), y = static_cast<float>(-T / S / 2 - 0.3);
  glLineWidth(2.0f);
  glBegin(GL_LINES);
  glVertex3f(-half, y, 0);
  glVertex3f(half, y, 0);
  // The two end ticks, each 0.12 units high.
  glVertex3f(-half, y - 0.06f, 0);
  glVertex3f(-half, y + 0.06f, 0);
  glVertex3f(half, y - 0.06f, 0);
  glVertex3f(half, y + 0.06f, 0);
  glEnd();
  char mm[32];
  std::snprintf(mm, sizeof mm, "%g mm", barMm);
  // The position goes through the picture's camera, so the text follows the end of the bar, but
  // its bitmap letters keep their size in pixels.
  glRasterPos3f(half + 0.08f, y - 0.03f, 0);
  scene::DrawBitmapString(scene::Helvetica12(), mm);
  // The caption, in window pixels.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w, 0, h, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The origin is at the bottom left, so this is 20 pixels below the top edge. In a window less
  // than 20 pixels high the point is clipped and OpenGL draws no caption.
  glRasterPos2i(10, h - 20);
  scene::DrawBitmapString(scene::Helvetica12(), caption);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The matrix mode is not among the saved attributes, so it is set back by hand.
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}

// The key names and number formats are compared as text by the GUI test, so a change here needs
// one there.
void DumpMemberViewState(std::ostream& out, CMirvakDoc* doc, CMirvakView* view) {
  CMesh3d* mesh = doc ? doc->GetMesh() : nullptr;
  if (!mesh) return;
  out << "member_view = " << int(mesh->member_view) << "\n";
  std::string caption;
  double barMm = 0;
  if (MemberViewCaption(*doc, caption, barMm))
    out << "member_view.caption = " << caption << "\n"
        << "member_view.scale_bar = " << barMm << " mm\n";
  out << "crack_view = " << int(mesh->crack_view) << "\n";
  out << "selected_member = " << mesh->selected_member << "\n";
  out << "hotspot_mode = " << int(mesh->hotspot_mode) << "\n";
  out << "hotspot_variable = " << mesh->HotspotVariableChosen() << "\n";
  out << "hotspot_bounds = " << mesh->hotspot_lower << " " << mesh->hotspot_upper << "\n";
  out << "scene_supports = " << int(mesh->show_supports) << "\n";
  out << "output_members =";
  // Prints the list as stored, including a -1 entry, which the picker leaves out.
  for (int i = 0; i < mesh->output_members.GetSize(); ++i)
    if (const CIntCell* c = mesh->output_members.GetAt(i)) out << " " << c->value;
  out << "\n";
  if (CMirvakView* v = view)
    out << "camera_rot_scale = " << v->m_fRotX << " " << v->m_fRotY << " " << v->m_fRotZ << " " << v->m_fScaleX << " "
        << v->m_fScaleY << " " << v->m_fScaleZ << "\n";
  // The minimum and maximum texts of an open hotspot dialog.
  if (wxWindow* lo = wxWindow::FindWindowById(1301)) out << "hotspot_min_text = " << lo->GetLabel().utf8_string() << "\n";
  if (wxWindow* hi = wxWindow::FindWindowById(1302)) out << "hotspot_max_text = " << hi->GetLabel().utf8_string() << "\n";
  // The enable rules of the member commands, as the toolbar would ask them.
  if (CMirvakView* v = view) {
    out << "tool_enabled =";
    // The GUI test compares the whole line, so the order of the numbers matters as well.
    for (int number : {32960, 32961, 32962, 32963, 32964, 32965, 32996, 33084}) {
      wxUpdateUIEvent e(winui::CommandFromNumber(number));
      // Starts as enabled, so a command without a rule in the view is reported as 1; a rule that
      // turns it off gives an entry such as "32960:0".
      e.Enable(true);
      v->ProcessEventLocally(e);
      out << " " << number << ":" << (e.GetEnabled() ? 1 : 0);
    }
    out << "\n";
  }
}
