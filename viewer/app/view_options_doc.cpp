/*
 * Carries panel and toggle requests to the document and its mesh. The toggles just forward to a
 * document handler, while GoToStageIndex() does the work itself: it limits the index, makes it
 * current, reads the stage file on the frame edition, colours the family again, then redraws. No
 * state is kept here.
 */
#include "view_options_doc.h"

#include <algorithm>

#include "doc.h"
#include "viewer/scene/mesh.h"

namespace panel_doc {

namespace {

// Writes the index to the mesh and to its stage control, when it has one, before SetCurrentStage()
// runs, so the two agree by then.
void SetIndex(CMesh3d& m, int index) {
  m.current_stage_index = index;
  if (CStageControl* sc = m.StageControl()) sc->SetCurrentStage(index);
  m.SetCurrentStage();
}

}  // namespace

int FirstStage(const CMesh3d& m) {
  const CStageControl* sc = m.StageControl();
  return sc ? sc->GetFirstStage() : 1;
}

int StagesLoaded(const CMesh3d& m) {
  // Counts files rather than stages read, so a stage not yet read can still be chosen.
  if (m.GetStructureType() == kFrameEdition) return m.stage_file_count;
  const CStageControl* sc = m.StageControl();
  return sc ? sc->GetStagesRead() : 0;
}

void ReapplyFamily(CMirvakDoc& d) {
  if (d.m_nResultFamily != kFamilyMaterials) d.ReapplyContour();
}

void StepStage(CMirvakDoc& d, int direction) {
  // Zero counts as a step back.
  if (direction > 0)
    d.StepStageForward();
  else
    d.StepStageBack();
}

void GoToStageIndex(CMirvakDoc& d, int index) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  index = std::max(0, index);
  // In both branches an index past the end becomes the last stage: with 10 stages, 12 gives 9.
  // With none loaded it gives 0, not -1.
  if (m->GetStructureType() == kFrameEdition) {
    // A file that cannot be read whole is reported by the reader, which
    // keeps the stage held before, whole and current.
    SetIndex(*m, std::min(index, std::max(1, StagesLoaded(*m)) - 1));
    m->ReadNextStageFile(m->current_stage_index);
  } else {
    SetIndex(*m, std::min(index, std::max(1, StagesLoaded(*m)) - 1));
  }
  // Comes after the read, so the colours follow the stage the mesh ends up holding.
  ReapplyFamily(d);
  m->SetDirty(1);
  d.UpdateAllViews();
  RefreshStageStatus(d);
}

void Restraint(CMirvakDoc& d, int sizeType) { d.OnRestraint(sizeType); }

void StepRestraintSize(CMirvakDoc& d, int direction) {
  if (direction > 0)
    d.StepRestraintSizeUp();
  else
    d.StepRestraintSizeDown();
}

void Wireframe(CMirvakDoc& d, int width) { d.OnWireframe(width); }
void ToggleNodes(CMirvakDoc& d) { d.OnShowNodes(); }
void ToggleNodeNumbers(CMirvakDoc& d) { d.OnShowNodeNumbers(); }
void ToggleMemberNumbers(CMirvakDoc& d) { d.OnShowMemberNumbers(); }
void ToggleMemberTypes(CMirvakDoc& d) { d.OnShowMemberTypes(); }
void ToggleMemberLengths(CMirvakDoc& d) { d.OnShowMemberLengths(); }
void ToggleMaterials(CMirvakDoc& d) { d.ShowMaterials(); }
void ToggleFrameView2D(CMirvakDoc& d) { d.ToggleFrameView2D(); }

}  // namespace panel_doc
