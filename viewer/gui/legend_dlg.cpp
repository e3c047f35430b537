/*
 * Each tick takes the family and component from the bound document, has RefreshLegend turn them
 * and the mesh into a frame, and copies that frame into the members, swatches and controls.
 * Control runs the other way in OnOK: the layer field is read, clamped to the model's limits and
 * applied to the mesh, and the views are redrawn. Update and the step buttons end there too. Both
 * directions share m_nLayer, while m_bEditing keeps the ticks off a number being typed until OnOK
 * takes it.
 */
#include "viewer/gui/legend_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/winui/ddx.h"
#include "viewer/gui/dlu.h"
#include "viewer/overlays/legend_table.h"
#include "viewer/gui/swatch.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

// The ids are not consecutive (band 10 is 1396, between 1387 and 1389), so a band's id has to be
// looked up here and not computed.
const std::array<int, 20> CLegendK5Dlg::kSwatchIds = {1378, 1379, 1380, 1381, 1382, 1383, 1384, 1385, 1386, 1387,
                                                      1396, 1389, 1390, 1391, 1392, 1393, 1394, 1395, 1397, 1398};
const std::array<int, 20> CLegendK5Dlg::kValueIds = {1376, 1335, 1336, 1339, 1340, 1341, 1342, 1343, 1345, 1347,
                                                     1348, 1349, 1350, 1351, 1352, 1353, 1354, 1355, 1356, 1357};

// Returns false before any control exists or the timer starts if the window itself cannot be
// created.
bool CLegendK5Dlg::Create(wxWindow* owner) {
  if (!owner) owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!wxDialog::Create(owner, IDD, "Legend Dialog", wxDefaultPosition, wxDefaultSize, wxCAPTION)) return false;
  SetClientSize(DluSize(this, 217, 219));
  BuildControls();

  m_timer.Set(kTimerPeriodMs);
  BindActiveDocument();
  // Beside the right edge of the main window's client area.
  wxRect client;
  if (owner) client = wxRect(wxPoint(0, 0), owner->GetClientSize());
  // For a client area 1000 pixels wide, GetRight() is 999, so x is 999 + 1 - 550 = 450 and y is
  // 100.
  m_placedAt = wxPoint(client.GetRight() + 1 - 550, client.GetTop() + 100);
  SetPosition(m_placedAt);
  ToControls();
  return true;
}

void CLegendK5Dlg::BuildControls() {
  Place(new wxButton(this, wxID_CANCEL, "Close"), 6, 200, 206, 14);
  Place(new wxStaticBox(this, wxID_ANY, "Legend"), 6, 3, 206, 193);
  Place(new wxStaticText(this, IDC_DESCRIPTION, "Variable Description", wxDefaultPosition, wxDefaultSize,
                         wxST_NO_AUTORESIZE),
        12, 14, 195, 10);
  for (int i = 0; i < 20; ++i) {
    // Bands 0 to 9 fill the left column and 10 to 19 the right one: band 13 has r = 3 and y = 28 +
    // 45 = 73.
    const int r = i % 10, y = 28 + 15 * r;
    const int sx = i < 10 ? 12 : 112;
    // Right-hand values start at 167 for bands 10 to 12 (ids 1348 to 1350) and at 168 from band 13
    // (id 1351) on.
    const int vx = i < 10 ? 67 : (kValueIds[size_t(i)] >= 1351 ? 168 : 167);
    // SwatchBox takes pixels, hence the explicit conversion. The dialog owns the swatch as its
    // parent; m_pSwatch only points to it.
    auto* s = new SwatchBox(this, kSwatchIds[size_t(i)], DluPos(this, sx, y), DluSize(this, 50, 10));
    m_pSwatch[size_t(i)] = s;
    Place(new wxStaticText(this, kValueIds[size_t(i)], "", wxDefaultPosition, wxDefaultSize,
                           wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
          vx, y, 40, 10);
  }
  Place(new wxStaticText(this, wxID_ANY, "Concrete/Reinf. Layer Select:", wxDefaultPosition, wxDefaultSize,
                         wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
        12, 178, 50, 16);
  Place(new wxStaticText(this, IDC_LAYER_RANGE, "(1-99)", wxDefaultPosition, wxDefaultSize,
                         wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
        67, 181, 32, 12);
  Place(new wxButton(this, IDC_APPLY_LAYER, "Update"), 101, 181, 31, 12);
  Place(new wxButton(this, IDC_PREVIOUS_LAYER, "-", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE), 137, 180, 10, 13);
  // Without wxTE_PROCESS_ENTER the field would not send the wxEVT_TEXT_ENTER that is bound to OnOK
  // below.
  Place(new wxTextCtrl(this, IDC_LAYER, "", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE | wxTE_PROCESS_ENTER), 152,
        181, 40, 12);
  Place(new wxButton(this, IDC_NEXT_LAYER, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE), 197, 181, 10, 12);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyLayer(); }, IDC_APPLY_LAYER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNextLayer(); }, IDC_NEXT_LAYER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreviousLayer(); }, IDC_PREVIOUS_LAYER);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeLayer(); }, IDC_LAYER);
  Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOK(); }, IDC_LAYER);
  // Escape closes the window as Close does.
  SetEscapeId(wxID_CANCEL);
}

// Null both when the document is gone and when it has no mesh yet, so callers need a single test.
CMesh3d* CLegendK5Dlg::Mesh() const {
  OverlayDocument* d = BoundDocument();
  return d ? d->Mesh() : nullptr;
}

void CLegendK5Dlg::ToControls() {
  for (int i = 0; i < 20; ++i) SetControlText(FindWindow(kValueIds[size_t(i)]), m_strValue[size_t(i)]);
  SetControlText(FindWindow(IDC_LAYER_RANGE), m_strLayerRange);
  // While a number is being typed the field is left alone; otherwise a tick would overwrite it
  // every 50 ms.
  if (!m_bEditing) SetControlText(FindWindow(IDC_LAYER), std::to_string(m_nLayer));
}

// Reads into a local copy first, so text that is not an integer leaves m_nLayer as it was.
bool CLegendK5Dlg::FromControls() {
  winui::DataExchange dx(this, true);
  int layer = m_nLayer;
  dx.Text(IDC_LAYER, layer);
  if (dx.ok()) m_nLayer = layer;
  return dx.ok();
}

void CLegendK5Dlg::OnTimerTick() {
  ++m_nTicks;
  OverlayDocument* doc = BoundDocument();
  CMesh3d* mesh = doc ? doc->Mesh() : nullptr;
  if (!mesh) {
    // The document this legend described is gone: nothing left to show.
    Destroy();
    // wxWidgets deletes a dialog later, not inside Destroy, so the handler still has to leave here
    // before it uses the null mesh.
    return;
  }
  m_nShownFamily = doc->ResultFamily();
  m_nShownComponent = doc->ResultComponent();
  m_nRebarDirection = RebarDirection(m_nShownComponent);
  const LayerLimits limits = ModelLayerLimits(*mesh);
  m_nMaxConcreteLayers = limits.maxConcrete;
  m_nMaxRebarLayers = limits.maxRebar;

  m_frame = RefreshLegend(*mesh, m_nShownFamily, m_nShownComponent);
  for (int id : {int(IDC_APPLY_LAYER), int(IDC_PREVIOUS_LAYER), int(IDC_NEXT_LAYER), int(IDC_LAYER)})
    if (wxWindow* c = FindWindow(id)) c->Enable(m_frame.layerControlsEnabled);
  // The range text, like the band values further down, is replaced only when the frame says so;
  // otherwise the earlier text stays on show.
  if (m_frame.setRangeText) m_strLayerRange = m_frame.rangeText;
  SetControlText(FindWindow(IDC_DESCRIPTION), m_frame.title);
  for (int i = 0; i < 20; ++i) {
    SwatchBox* s = m_pSwatch[size_t(i)];
    if (m_frame.paint == LegendFrame::kNoSwatches) {
      s->Clear();
      continue;
    }
    const Rgb c = m_frame.swatches[size_t(i)];
    s->SetColours(wxColour(c.r, c.g, c.b), *wxBLACK);
  }
  if (m_frame.setValues) m_strValue = m_frame.values;
  // The mesh's layer wins over the window's, so a layer changed elsewhere shows up here at the
  // next tick.
  if (m_frame.meshLayer != m_nLayer) m_nLayer = m_frame.meshLayer;
  ToControls();
}

// Every layer change made in this window passes through here: read the field, clamp, show the
// result, recolour, redraw.
void CLegendK5Dlg::OnOK() {
  OverlayDocument* doc = BoundDocument();
  CMesh3d* mesh = Mesh();
  // No refresh may run while a message box of the exchange or of the
  // contour is up.
  const bool running = m_timer.IsRunning();
  m_timer.Kill();
  // Has to be cleared before ToControls, which would otherwise leave the typed text in place of
  // the clamped layer.
  m_bEditing = false;
  FromControls();
  if (doc && mesh) {
    const int family = doc->ResultFamily();
    // With layers 1 to 3, a typed 9 becomes 3 before the contour is coloured.
    m_nLayer = ClampLegendLayer(m_nLayer, family, m_nShownComponent, ModelLayerLimits(*mesh));
    ToControls();
    ApplyLegendLayer(*mesh, m_nLayer, family, m_nShownComponent, doc->StoredContour());
    doc->RedrawViews();
  } else {
    // Without a mesh there are no upper limits to clamp to, so only the lower bound holds: 0 or -4
    // becomes 1.
    if (m_nLayer < 1) m_nLayer = 1;
    ToControls();
  }
  // Restarted only if it ran before, so the timer of a hidden window stays stopped.
  if (running) m_timer.Set(kTimerPeriodMs);
}

void CLegendK5Dlg::OnCancel() { Destroy(); }

void CLegendK5Dlg::OnApplyLayer() {
  m_bEditing = true;
  OnOK();
}

void CLegendK5Dlg::OnNextLayer() {
  OverlayDocument* doc = BoundDocument();
  if (doc && Mesh())
    m_nLayer = NextLegendLayer(m_nLayer, doc->ResultFamily(), m_nShownComponent, ModelLayerLimits(*Mesh()));
  // OnOK takes the layer from the field, so the stepped value has to be written there first;
  // otherwise the old number would be read back.
  ToControls();
  OnOK();
}

void CLegendK5Dlg::OnPreviousLayer() {
  // Stepping back needs no layer limits and so no document; OnOK still clamps the result.
  m_nLayer = PreviousLegendLayer(m_nLayer);
  ToControls();
  OnOK();
}

// Runs on typing but not on ToControls, whose ChangeValue sends no event. The flag then stays set
// until OnOK.
void CLegendK5Dlg::OnChangeLayer() { m_bEditing = true; }
