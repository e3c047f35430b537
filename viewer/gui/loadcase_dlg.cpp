/*
 * Shows up to twenty load points as one page, named by the number of its first point, so
 * neighbouring pages overlap. Each tick has RefreshLoadCase turn the mesh's loads into a frame,
 * keeps its texts in m_strText and lets ToControls copy them to the window. A typed page, a step
 * button or a correction made by a refresh changes m_nFirstGroup and then calls StorePage, which
 * hands the page to the mesh. m_nLastGroup, set by the ticks, bounds the paging in between.
 */
#include "viewer/gui/loadcase_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/winui/ddx.h"
#include "platform/winui/message.h"
#include "viewer/data/colour.h"
#include "viewer/gui/dlu.h"
#include "viewer/gui/swatch.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

namespace {
// Slots of m_strText: 0 to 59 hold the values in the order of kValueIds, 60 to 65 the headings, 66
// the description and 67 the range, 68 in all.
constexpr int kHeadingText = 60, kDescriptionText = 66, kRangeText = 67;
}

const std::array<int, 20> CLoadcaseDlg::kSwatchIds = {1378, 1379, 1380, 1381, 1382, 1383, 1384, 1385, 1386, 1387,
                                                      1396, 1389, 1390, 1391, 1392, 1393, 1394, 1395, 1397, 1398};
// Indexed by component * 20 + row: the Y value of row 3 is entry 23, id 1344.
const std::array<int, 60> CLoadcaseDlg::kValueIds = {
    // X
    1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416, 1417, 1418,
    1419,
    // Y
    1388, 1337, 1338, 1344, 1346, 1358, 1359, 1360, 1361, 1362, 1420, 1421, 1422, 1423, 1424, 1425, 1426, 1427, 1428,
    1429,
    // third component
    1399, 1339, 1340, 1345, 1347, 1363, 1364, 1365, 1366, 1367, 1430, 1431, 1432, 1433, 1434, 1435, 1436, 1437, 1438,
    1439};
// Ids 1449 and 1452 also number controls of the colour legend; they do not clash because each
// dialog binds and looks up its own.
const std::array<int, 6> CLoadcaseDlg::kHeadingIds = {1440, 1452, 1453, 1449, 1454, 1455};

bool CLoadcaseDlg::Create(wxWindow* owner) {
  if (!owner) owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (!wxDialog::Create(owner, IDD, "Load Case Dialog", wxDefaultPosition, wxDefaultSize, wxCAPTION)) return false;
  SetClientSize(DluSize(this, 242, 232));
  BuildControls();
  ToControls();
  m_timer.Set(kTimerPeriodMs);
  m_bMessageShown = false;
  BindActiveDocument();
  // Starts from the page the mesh already holds, so a reopened legend matches the scene. Without a
  // mesh the page stays 1.
  if (CMesh3d* mesh = m_pDoc ? m_pDoc->Mesh() : nullptr) m_nFirstGroup = mesh->first_load_group;
  // 50 right of and 100 below the top left of the main window's client area.
  m_placedAt = wxPoint(50, 100);
  SetPosition(m_placedAt);
  return true;
}

void CLoadcaseDlg::BuildControls() {
  auto text = [&](int id, int x, int y, int cx, int cy, long align) {
    return Place(new wxStaticText(this, id, "", wxDefaultPosition, wxDefaultSize, align | wxST_NO_AUTORESIZE), x, y,
                 cx, cy);
  };
  Place(new wxButton(this, wxID_CANCEL, "Close"), 6, 213, 230, 14);
  Place(new wxStaticBox(this, wxID_ANY, "Legend"), 6, 3, 230, 190);
  text(IDC_DESCRIPTION, 12, 12, 218, 10, wxALIGN_LEFT);
  // Dialog-unit x of the three left and three right columns, shared by headings and values so that
  // they line up.
  const int columns[6] = {38, 66, 93, 155, 182, 209};
  for (int h = 0; h < 6; ++h) text(kHeadingIds[size_t(h)], columns[h], 25, 21, 10, wxALIGN_CENTRE_HORIZONTAL);
  for (int r = 0; r < 20; ++r) {
    const bool right = r >= 10;
    // Rows 10 to 19 restart at the top of the right half: row 13 has y = 40 + 45 = 85.
    const int y = 40 + 15 * (r % 10);
    m_pSwatch[size_t(r)] =
        new SwatchBox(this, kSwatchIds[size_t(r)], DluPos(this, right ? 129 : 12, y), DluSize(this, 20, 10));
    // For row 13 and c = 1 the control is kValueIds[33], id 1423, in column 1 + 3 = 4 at x = 182.
    for (int c = 0; c < 3; ++c)
      text(kValueIds[size_t(c * 20 + r)], columns[c + (right ? 3 : 0)], y, 21, 10, wxALIGN_CENTRE_HORIZONTAL);
  }
  text(wxID_ANY, 6, 198, 87, 12, wxALIGN_LEFT)->SetLabel("Load Condition Selection:");
  text(IDC_RANGE, 102, 198, 39, 12, wxALIGN_CENTRE_HORIZONTAL);
  Place(new wxButton(this, IDC_PREVIOUS_GROUP, "-", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE), 146, 198, 10, 12);
  Place(new wxTextCtrl(this, IDC_FIRST_GROUP, "", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE | wxTE_PROCESS_ENTER),
        162, 198, 57, 12);
  Place(new wxButton(this, IDC_NEXT_GROUP, "+", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT | wxBORDER_NONE), 225, 198, 10, 12);

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNextGroup(); }, IDC_NEXT_GROUP);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPreviousGroup(); }, IDC_PREVIOUS_GROUP);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeFirstGroup(); }, IDC_FIRST_GROUP);
  Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnOK(); }, IDC_FIRST_GROUP);
  SetEscapeId(wxID_CANCEL);
}

void CLoadcaseDlg::ToControls() {
  for (int i = 0; i < 60; ++i) SetControlText(FindWindow(kValueIds[size_t(i)]), m_strText[size_t(i)]);
  for (int h = 0; h < 6; ++h) SetControlText(FindWindow(kHeadingIds[size_t(h)]), m_strText[size_t(kHeadingText + h)]);
  SetControlText(FindWindow(IDC_DESCRIPTION), m_strText[kDescriptionText]);
  SetControlText(FindWindow(IDC_RANGE), m_strText[kRangeText]);
  // Skipped during typing, so that a tick does not replace a half-typed page number.
  if (!m_bEditing) SetControlText(FindWindow(IDC_FIRST_GROUP), std::to_string(m_nFirstGroup));
}

// Call it after m_nFirstGroup has its new value. The page and the dirty mark are set before the
// redraw, so the views repaint from the new page; without a mesh nothing happens.
void CLoadcaseDlg::StorePage() {
  OverlayDocument* doc = BoundDocument();
  CMesh3d* mesh = doc ? doc->Mesh() : nullptr;
  if (!mesh) return;
  mesh->first_load_group = m_nFirstGroup;
  mesh->SetDirty(1);
  doc->RedrawViews();
}

void CLoadcaseDlg::OnTimerTick() {
  ++m_nTicks;
  OverlayDocument* doc = BoundDocument();
  CMesh3d* mesh = doc ? doc->Mesh() : nullptr;
  if (!mesh) {
    Destroy();
    return;
  }
  // The previous tick's row values and the message flag go in as state; the new row values are
  // kept below for the next tick.
  const LoadCaseFrame f =
      RefreshLoadCase(*mesh, doc->LoadKind(), doc->LoadCase(), m_nFirstGroup, m_bMessageShown, m_fRowValue);
  // Kept as the count less one, so the paging functions get m_nLastGroup + 1: 21 load points are
  // stored as 20 and passed as 21.
  m_nLastGroup = f.groups - 1;
  // The refresh may move the page; the mesh has to follow, or the scene would colour other points
  // than those listed.
  if (f.firstGroupChanged) {
    m_nFirstGroup = f.firstGroup;
    StorePage();
  }
  if (f.askMessage) {
    // No second refresh (and no second box) while the box is up.
    m_timer.Kill();
    winui::ShowMessage(ManyLoadPointsMessage(f.groups));
    // Goes into the next refresh as an argument, which keeps the message to once per window.
    m_bMessageShown = true;
    m_timer.Set(kTimerPeriodMs);
  }
  for (int id : {int(IDC_PREVIOUS_GROUP), int(IDC_NEXT_GROUP), int(IDC_FIRST_GROUP)})
    if (wxWindow* c = FindWindow(id)) c->Enable(f.paging);
  m_strText[kRangeText] = f.rangeText;
  if (f.setTexts) {
    m_strText[kDescriptionText] = f.description;
    // Both halves carry the same three headings: h = 4, the right-hand Y, takes headings[1].
    for (int h = 0; h < 6; ++h) m_strText[size_t(kHeadingText + h)] = f.headings[size_t(h % 3)];
  }
  m_fRowValue = f.rowValues;

  CSpectrumTable table;
  table.BuildSpectrum();
  for (int r = 0; r < 20; ++r) {
    // Rows beyond the load points on this page turn grey; with no loads, all twenty do.
    if (r < f.rows) {
      const uint8_t k = uint8_t(f.swatchEntries[size_t(r)]);
      m_pSwatch[size_t(r)]->SetColours(wxColour(table.GetRed(k), table.GetGreen(k), table.GetBlue(k)),
                                       wxColour(255, 0, 255));
    } else {
      m_pSwatch[size_t(r)]->SetColours(wxColour(180, 180, 180), *wxBLACK);
    }
  }
  for (int i = 0; i < 60; ++i) m_strText[size_t(i)] = f.valueTexts[size_t(i)];
  ToControls();
}

void CLoadcaseDlg::OnOK() {
  const bool running = m_timer.IsRunning();
  // A failed read brings up a message box, and no tick may run while it is open.
  m_timer.Kill();
  // Cleared before ToControls so that the clamped page replaces the typed text.
  m_bEditing = false;
  winui::DataExchange dx(this, true);
  int first = m_nFirstGroup;
  dx.Text(IDC_FIRST_GROUP, first);
  if (dx.ok()) m_nFirstGroup = first;
  // Text that is not an integer keeps the old page. With 21 points, a typed 999 becomes 2, the
  // page showing 2 to 21.
  m_nFirstGroup = ClampTypedLoadPage(m_nFirstGroup, m_nLastGroup + 1);
  ToControls();
  StorePage();
  if (running) m_timer.Set(kTimerPeriodMs);
}

void CLoadcaseDlg::OnCancel() { Destroy(); }

void CLoadcaseDlg::OnNextGroup() {
  const int next = NextLoadPage(m_nFirstGroup, m_nLastGroup + 1);
  // At the last page nothing changes, so the mesh is not marked dirty and no view is redrawn. With
  // 21 points, 1 goes to 2 and 2 stays.
  if (next == m_nFirstGroup) return;
  m_nFirstGroup = next;
  ToControls();
  StorePage();
}

void CLoadcaseDlg::OnPreviousGroup() {
  const int previous = PreviousLoadPage(m_nFirstGroup);
  // The same early return at the first page spares a needless redraw.
  if (previous == m_nFirstGroup) return;
  m_nFirstGroup = previous;
  ToControls();
  StorePage();
}

// Set by typing and cleared only in OnOK; until then ToControls leaves the page field alone.
void CLoadcaseDlg::OnChangeFirstGroup() { m_bEditing = true; }
