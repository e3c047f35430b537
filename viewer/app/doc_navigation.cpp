// Load-stage navigation: the stage steps of the keys and panels and the jump
// of the recorder. Every stage change colours the displayed family again for
// the new stage and draws a shown force diagram again for it.
#include <wx/defs.h>

#include <algorithm>

#include "diagram_commands.h"
#include "doc.h"
#include "frame_services.h"
#include "platform/winui/message.h"
#include "result_commands.h"
#include "view_options_doc.h"
#include "viewer/scene/mesh.h"

namespace {

// Editions that read every stage at once hold the stages read; the index
// stays inside them.
void ClampToStagesRead(CMesh3d& m) {
  const CStageControl* sc = m.StageControl();
  const int last = std::max(1, sc ? sc->GetStagesRead() : 1) - 1;
  if (m.current_stage_index <= last) return;
  m.current_stage_index = last;
  if (CStageControl* c = m.StageControl()) c->SetCurrentStage(last);
  m.FollowCurrentStage();
}

}  // namespace

void RefreshStageStatus(CMirvakDoc& doc) {
  // The status bar names the stage now, not at the main view's next paint
  // (which a view behind another window never gets).
  CFrameServices& frame = FrameServices();
  if (frame.ActiveDocument() == &doc) frame.UpdateStatusPanes();
}

void FinishStageChange(CMirvakDoc& doc) {
  panel_doc::ReapplyFamily(doc);
  FrameServices().ViewOptionsFollow(doc, CFrameServices::PanelCue::kStageChanged);
  FollowStageWithDiagram(doc);
  doc.UpdateAllViews();
  RefreshStageStatus(doc);
}

void CMirvakDoc::StepStageForward() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  LeaveDiagramStage(*this);
  m->NextStage();
  // A stage file missing or cut short is reported by the reader, which
  // keeps the stage held before, whole and current.
  if (m->GetStructureType() == kFrameEdition)
    m->ReadNextStageFile(m->current_stage_index);
  else
    ClampToStagesRead(*m);
  m->SetDirty(1);
  FinishStageChange(*this);
}

void CMirvakDoc::StepStageBack() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  LeaveDiagramStage(*this);
  m->PreviousStage();
  if (m->GetStructureType() == kFrameEdition) m->ReadNextStageFile(m->current_stage_index);
  m->SetDirty(1);
  FinishStageChange(*this);
}

void CMirvakDoc::GoToStage(int stageNumber) {
  CMesh3d* m = GetMesh();
  CStageControl* sc = m ? m->StageControl() : nullptr;
  if (!sc) return;
  const int first = sc->GetFirstStage();
  const bool frame = m->GetStructureType() == kFrameEdition;
  const int loaded = panel_doc::StagesLoaded(*m);
  if (!pelix::FrameStageInRange(stageNumber, first, loaded)) {
    winui::ShowMessage("Wrong Load Stage No.");
    if (loaded <= 0) return;
    stageNumber = first;
  }
  const int index = stageNumber - first;
  sc->SetCurrentStage(index);
  m->SetCurrentStage();
  // The new stage whole, or (a file that cannot be read whole) the stage
  // held before, whole and current again.
  if (frame) m->ReadNextStageFile(index);
  m->SetDirty(1);
  FinishStageChange(*this);
}

bool StepStageForKey(CMirvakDoc& doc, int keyCode) {
  switch (keyCode) {
    case WXK_PAGEUP:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_ADD:
    case WXK_ADD:
    case '=':
    case '+':
      doc.StepStageForward();
      return true;
    case WXK_PAGEDOWN:
    case WXK_LEFT:
    case WXK_DOWN:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_SUBTRACT:
    case '-':
      doc.StepStageBack();
      return true;
    default:
      return false;
  }
}
