/*
 * Lets the user choose which load stages of a job to load, and whether to load full data or node
 * data only. Initialisation takes the job's bounds from the mesh's stage control and fills the
 * fields with them. Both load buttons go through AcceptRange(), which reads the fields, validates
 * them and stores the range in the stage control; the node-only button then also sets flags on the
 * reader and the mesh. Cancelling stores a single stage instead, so the stage control is written
 * on that way out too.
 */
#include "viewer/gui/stage_range_dlg.h"

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/winui/ddx.h"
#include "viewer/data/result_reader.h"
#include "viewer/gui/dlu.h"
#include "viewer/overlays/stage_range_model.h"
#include "viewer/scene/mesh.h"

using namespace overlays;

// The element count is copied here, with a null pointer counting as 0, so later changes to the
// caller's variable don't reach the warning.
CLoadStageRangeDlg::CLoadStageRangeDlg(CResultReader* reader, CMesh3d* mesh, const int* elementCount,
                                       wxWindow* parent)
    : m_pReader(reader), m_pMesh(mesh), m_nElementCount(elementCount ? *elementCount : 0) {
  Create(parent, IDD, "Load Stage Range", wxDefaultPosition, wxDefaultSize, wxCAPTION);
  SetClientSize(DluSize(this, 150, 146));
  auto text = [&](int id, const char* s, int x, int y, int cx, int cy) {
    Place(new wxStaticText(this, id, s, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE),
          x, y, cx, cy);
  };
  // This wording is a placeholder: OnInitDialog() replaces it with one built from the real stage
  // and element counts.
  text(IDC_WARNING,
       "Warning: Significant number of load steps (10000) and/or number of elements (10000) detected. Attempt to "
       "load all?",
       7, 8, 136, 27);
  text(wxID_ANY, "Start:", 7, 40, 27, 10);
  text(IDC_FIRST_OF_JOB, "First LS", 40, 40, 29, 10);
  text(wxID_ANY, "End:", 75, 40, 33, 10);
  text(IDC_LAST_OF_JOB, "Last LS", 108, 40, 29, 10);
  Place(new wxStaticBox(this, wxID_ANY, "Load Stage Range Selection"), 7, 58, 136, 47);
  text(wxID_ANY, "From:", 7, 71, 62, 10);
  text(wxID_ANY, "To:", 79, 71, 58, 10);
  Place(new wxTextCtrl(this, IDC_FROM, "", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE), 11, 85, 58, 13);
  Place(new wxTextCtrl(this, IDC_TO, "", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE), 79, 85, 58, 13);
  auto* all = new wxButton(this, wxID_OK, "Load All Data");
  Place(all, 7, 108, 136, 14);
  all->SetDefault();
  Place(new wxButton(this, IDC_NODE_DATA_ONLY, "Load Node Data Only"), 7, 127, 136, 14);
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadNodeDataOnly(); }, IDC_NODE_DATA_ONLY);
  // No Cancel button and no close box: Escape alone cancels.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    // Other keys must be skipped onwards, or the edit fields and the default button would never
    // receive them.
    if (e.GetKeyCode() == WXK_ESCAPE)
      OnCancel();
    else
      e.Skip();
  });
  // A close request from elsewhere takes the same path as Escape, so the single stage is stored
  // then as well.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

void CLoadStageRangeDlg::OnInitDialog() {
  const CStageControl* sc = m_pMesh ? m_pMesh->StageControl() : nullptr;
  // Without a mesh or a stage control, default bounds fill the dialog.
  const StageBounds b = sc ? JobStageBounds(*sc) : StageBounds{};
  m_nFirstStage = b.first;
  m_nStageCount = b.count;
  m_nLastStage = b.last;
  SetControlText(FindWindow(IDC_WARNING), StageRangeWarning(m_nStageCount, m_nElementCount));
  SetControlText(FindWindow(IDC_FROM), std::to_string(m_nFirstStage));
  SetControlText(FindWindow(IDC_FIRST_OF_JOB), std::to_string(m_nFirstStage));
  SetControlText(FindWindow(IDC_TO), std::to_string(m_nLastStage));
  SetControlText(FindWindow(IDC_LAST_OF_JOB), std::to_string(m_nLastStage));
}

// Returns true only once the range is stored. On false the members and the stage control are
// unchanged, and the callers leave the dialog open.
bool CLoadStageRangeDlg::AcceptRange() {
  winui::DataExchange dx(this, true);
  int last = m_nLastStage, first = m_nFirstStage;
  dx.Text(IDC_TO, last);
  dx.Text(IDC_FROM, first);
  if (!dx.ok()) return false;
  CStageControl* sc = m_pMesh ? m_pMesh->StageControl() : nullptr;
  // With nowhere to store the range, both load buttons do nothing and the dialog can only be
  // cancelled.
  if (!sc) return false;
  // Checked against bounds taken afresh from the stage control, not the members set at
  // initialisation. The stored range can therefore differ from the typed one.
  const StageRange r = ValidStageRange(first, last, JobStageBounds(*sc));
  m_nFirstStage = r.first;
  m_nLastStage = r.last;
  StoreStageRange(*sc, r);
  return true;
}

void CLoadStageRangeDlg::OnOK() {
  if (AcceptRange()) FinishDialog(*this, wxID_OK);
}

void CLoadStageRangeDlg::OnLoadNodeDataOnly() {
  // The flags are set only for a range that was read, so a refused text
  // followed by Escape loads the full data of one stage.
  if (!AcceptRange()) return;
  // Set before the dialog ends, so the flags are in place when the caller regains control.
  if (m_pReader) m_pReader->brief_stage_results = 1;
  if (m_pMesh) m_pMesh->node_data_only = 1;
  FinishDialog(*this, wxID_OK);
}

void CLoadStageRangeDlg::OnCancel() {
  // The edit fields aren't read here. For a job with stages 1 to 20, typing 5 in From and pressing
  // Escape still stores stage 1, as m_nFirstStage changes only when a range is accepted.
  if (CStageControl* sc = m_pMesh ? m_pMesh->StageControl() : nullptr) StoreSingleStage(*sc, m_nFirstStage);
  FinishDialog(*this, wxID_CANCEL);
}
