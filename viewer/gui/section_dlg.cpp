/*
 * Asks for the coordinate of a section cut along one axis and writes it to the active document's
 * mesh. One class serves three axes: a layout row supplies the ids and caption, and the axis
 * selects the range and the stored coordinate. Initialisation reads the range from the mesh and
 * keeps it in the members, and OK clamps against that kept range, so initialisation must come
 * first. The mesh itself is looked up anew each time.
 */
#include "viewer/gui/section_dlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "platform/winui/ddx.h"
#include "viewer/gui/dlu.h"
#include "viewer/gui/overlay_host.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

namespace {

// Indexed by the CutAxis value, so the rows must stay in the enumerators' order. The last two ids
// are the minimum's text, then the maximum's; in the Z row they run downwards.
const CSectionCutDlg::Layout kLayouts[3] = {
    {169, "Set YZ Section View", 'X', 1107, 1335, 1336},
    {170, "Set XZ Section View", 'Y', 1108, 1337, 1338},
    {171, "Set XY Section View", 'Z', 1109, 1340, 1339},
};

// Gives null when no document is active; callers test for it. The pointer carries no ownership.
CMesh3d* ActiveMesh() {
  const std::shared_ptr<OverlayDocument> doc = ActiveOverlayDocument();
  return doc ? doc->Mesh() : nullptr;
}

}  // namespace

CSectionCutDlg::CSectionCutDlg(CutAxis axis, wxWindow* parent) : axis_(axis), layout_(kLayouts[int(axis)]) {
  Create(parent, layout_.idd, layout_.caption, wxDefaultPosition, wxDefaultSize, wxCAPTION);
  SetClientSize(DluSize(this, 119, 68));
  const std::string a(1, layout_.axis);
  const long right = wxALIGN_RIGHT | wxST_NO_AUTORESIZE, centre = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE;
  Place(new wxStaticText(this, wxID_ANY, a + " Coord Max:", wxDefaultPosition, wxDefaultSize, right), 7, 7, 50, 11);
  Place(new wxStaticText(this, layout_.maxText, a + "CoordMax", wxDefaultPosition, wxDefaultSize, centre), 62, 7, 50, 9);
  Place(new wxStaticText(this, wxID_ANY, a + " Coord Min:", wxDefaultPosition, wxDefaultSize, right), 7, 18, 50, 11);
  Place(new wxStaticText(this, layout_.minText, a + "CoordMin", wxDefaultPosition, wxDefaultSize, centre), 62, 18, 50,
        9);
  Place(new wxStaticText(this, wxID_ANY, a + " Coord Input:", wxDefaultPosition, wxDefaultSize, right), 7, 31, 50, 11);
  Place(new wxTextCtrl(this, layout_.edit, "", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE), 62, 29, 50, 13);
  auto* ok = new wxButton(this, wxID_OK, "OK");
  Place(ok, 7, 46, 50, 14);
  ok->SetDefault();
  Place(new wxButton(this, wxID_CANCEL, "Cancel"), 62, 46, 50, 14);
  // None of these handlers skips its event, so wxDialog's own handling doesn't run and the methods
  // must end the dialog themselves.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
}

void CSectionCutDlg::OnInitDialog() {
  winui::DataExchange(this, false).Text(layout_.edit, m_fCoordinate);
  CutRange r;
  // Without a mesh, r keeps its default values and those are shown as the bounds.
  if (const CMesh3d* mesh = ActiveMesh()) r = SectionCutRange(*mesh, axis_);
  m_fMin = r.lo;
  m_fMax = r.hi;
  m_nNodeCount = r.nodeCount;
  SetControlText(FindWindow(layout_.minText), FormatCutBound(m_fMin));
  SetControlText(FindWindow(layout_.maxText), FormatCutBound(m_fMax));
}

void CSectionCutDlg::OnOK() {
  winui::DataExchange dx(this, true);
  // Read into a local, so a refused text leaves m_fCoordinate as it was.
  float v = m_fCoordinate;
  dx.Text(layout_.edit, v);
  // These limits span nearly the whole float range; the model's range is applied afterwards by
  // clamping, without a message.
  dx.MinMax(layout_.edit, v, -3.4e38f, 3.4e38f);
  if (!dx.ok()) return;
  m_fCoordinate = ClampCutCoordinate(v, CutRange{m_fMin, m_fMax, m_nNodeCount});
  // With no active mesh the dialog still ends with OK, and the value remains only in
  // m_fCoordinate.
  if (CMesh3d* mesh = ActiveMesh()) StoreCutCoordinate(*mesh, axis_, m_fCoordinate);
  FinishDialog(*this, wxID_OK);
}

void CSectionCutDlg::OnCancel() { FinishDialog(*this, wxID_CANCEL); }
