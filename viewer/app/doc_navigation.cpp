// Load-stage navigation: the stage steps of the keys and panels and the jump
// of the recorder. Every stage change colours the displayed family again for
// the new stage and draws a shown force diagram again for it.
#include <wx/defs.h>

#include <algorithm>

#include "diagram_commands.h"
#include "doc.h"
#include "platform/winui/message.h"
#include "result_commands.h"
#include "view_options_dlg.h"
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
}

// Reads the stage file of the current index (frame edition). A file that is
// missing or cut short has been reported by the reader, and a cut file has
// already replaced the tables read before the cut: the stage shown before
// is made current again and read afresh, so the picture is one stage's.
void ReadStageOrKeep(CMesh3d& m, int before) {
  m.ReadNextStageFile(m.current_stage_index);
  if (m.last_stage_status == 1) return;
  m.current_stage_index = before;
  if (CStageControl* sc = m.StageControl()) sc->SetCurrentStage(before);
  m.SetCurrentStage();
  m.ReadNextStageFile(before);
  m.SetDirty(1);
}

}  // namespace

void CMirvakDoc::StepStageForward() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  LeaveDiagramStage(*this);
  const int before = m->current_stage_index;
  m->NextStage();
  if (m->GetStructureType() == kFrameEdition)
    ReadStageOrKeep(*m, before);
  else
    ClampToStagesRead(*m);
  panel_doc::ReapplyFamily(*this);
  ViewOptionsStageChanged(*this);
  FollowStageWithDiagram(*this);
  UpdateAllViews();
}

void CMirvakDoc::StepStageBack() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  LeaveDiagramStage(*this);
  const int before = m->current_stage_index;
  m->PreviousStage();
  if (m->GetStructureType() == kFrameEdition) ReadStageOrKeep(*m, before);
  panel_doc::ReapplyFamily(*this);
  ViewOptionsStageChanged(*this);
  FollowStageWithDiagram(*this);
  UpdateAllViews();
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
  if (frame) m->ReadNextStageFile(index);
  panel_doc::ReapplyFamily(*this);
  FollowStageWithDiagram(*this);
  UpdateAllViews();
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
