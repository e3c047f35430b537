#include "view_options_doc.h"

#include <algorithm>

#include "doc.h"
#include "info_legend.h"
#include "view_options_dlg.h"
#include "viewer/scene/mesh.h"

namespace panel_doc {

namespace {

void Redraw(CMirvakDoc& d, CMesh3d& m) {
  m.SetDirty(1);
  d.UpdateAllViews();
}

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
  if (m.GetStructureType() == kFrameEdition) return m.stage_file_count;
  const CStageControl* sc = m.StageControl();
  return sc ? sc->GetStagesRead() : 0;
}

void ReapplyFamily(CMirvakDoc& d) {
  CMesh3d* m = d.GetMesh();
  if (!m || d.m_nResultFamily == kFamilyNone || d.m_nResultFamily == kFamilyMaterials) return;
  m->result_family = d.m_nResultFamily;
  m->ApplyResultFamily(m->view_code, d.m_nComponent, d.m_nDrawMode, d.m_nColorMode, d.m_strVariable);
}

void StepStage(CMirvakDoc& d, int direction) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  if (direction > 0)
    m->NextStage();
  else
    m->PreviousStage();
  if (m->GetStructureType() == kFrameEdition) {
    m->ReadNextStageFile(m->current_stage_index);
  } else {
    const int last = std::max(1, StagesLoaded(*m)) - 1;
    if (m->current_stage_index > last) SetIndex(*m, last);
  }
  ReapplyFamily(d);
  if (CViewOptions* p = ViewOptionsOf(d)) p->UpdateStageDisplay();
  Redraw(d, *m);
}

void GoToStageIndex(CMirvakDoc& d, int index) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  index = std::max(0, index);
  const int before = m->current_stage_index;
  if (m->GetStructureType() == kFrameEdition) {
    SetIndex(*m, index);
    m->ReadNextStageFile(index);
    if (m->last_stage_status != 1) {
      // The reader has reported the missing or incomplete file; the stage
      // shown before stays, read again since an incomplete file may have
      // replaced part of its records.
      SetIndex(*m, before);
      m->ReadNextStageFile(before);
    }
  } else {
    SetIndex(*m, std::min(index, std::max(1, StagesLoaded(*m)) - 1));
  }
  ReapplyFamily(d);
  Redraw(d, *m);
}

void Restraint(CMirvakDoc& d, int sizeType) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  d.m_bRestraintSmall = sizeType == 1;
  d.m_bRestraintMedium = sizeType == 2;
  d.m_bRestraintLarge = sizeType == 3;
  d.m_bRestraintNone = sizeType == 0;
  d.m_bSupports = sizeType != 0;
  m->SetSupportDisplay(d.m_bSupports, sizeType);
  Redraw(d, *m);
}

void StepRestraintSize(CMirvakDoc& d, int direction) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  d.m_bSupports = 1;
  m->StepGlyphScale(1, direction);
  Redraw(d, *m);
}

void Wireframe(CMirvakDoc& d, int width) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  d.m_bWireThin = width == 2;
  d.m_bWireMedium = width == 4;
  d.m_bWireThick = width == 6;
  m->SetWireframeThickness(width);
  Redraw(d, *m);
}

namespace {
void Toggle(CMirvakDoc& d, unsigned char& docFlag, unsigned char CMesh3d::*sceneFlag) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  docFlag = docFlag ? 0 : 1;
  m->*sceneFlag = docFlag;
  Redraw(d, *m);
}
}  // namespace

void ToggleNodes(CMirvakDoc& d) { Toggle(d, d.m_bNodes, &CMesh3d::show_joints); }
void ToggleNodeNumbers(CMirvakDoc& d) { Toggle(d, d.m_bNodeNumbers, &CMesh3d::show_node_numbers); }
void ToggleMemberNumbers(CMirvakDoc& d) { Toggle(d, d.m_bMemberNumbers, &CMesh3d::show_member_numbers); }
void ToggleMemberTypes(CMirvakDoc& d) { Toggle(d, d.m_bMemberTypes, &CMesh3d::show_member_types); }
void ToggleMemberLengths(CMirvakDoc& d) { Toggle(d, d.m_bMemberLengths, &CMesh3d::show_member_lengths); }

void ToggleMaterials(CMirvakDoc& d) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  d.m_bMaterials = d.m_bMaterials ? 0 : 1;
  if (d.m_bMaterials) {
    d.m_nResultFamily = kFamilyMaterials;
    m->result_family = kFamilyMaterials;
    m->ColorByMaterial(m->view_code, d.m_nDrawMode, d.m_nColorMode, "Material");
  } else if (d.m_nResultFamily == kFamilyMaterials) {
    d.m_nResultFamily = kFamilyNone;
    m->result_family = kFamilyNone;
  }
  Redraw(d, *m);
}

void ToggleFrameView2D(CMirvakDoc& d) {
  CMesh3d* m = d.GetMesh();
  if (!m) return;
  m->show_shear_diagram = m->show_axial_diagram = m->show_moment_diagram = 0;
  d.m_bFrameView2D = d.m_bFrameView2D ? 0 : 1;
  m->show_frame_2d = d.m_bFrameView2D ? 1 : 0;
  if (d.m_bFrameView2D) {
    d.m_bDeformed = 1;
    m->show_deformed = 1;
  }
  CViewOptions* p = ViewOptionsOf(d);
  if (p) p->EnableDeformedViewOptions();
  if (d.m_bFrameView2D && !d.m_bInfoLegendClosedOnce && !d.m_pInfoLegend.IsOpen()) ToggleInfoLegend(d);
  m->SetDirty(1);
  if (p) p->ApplyViewOptions();
  d.UpdateAllViews();
}

}  // namespace panel_doc
