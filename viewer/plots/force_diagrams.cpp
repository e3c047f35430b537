/*
 * Switches the force diagrams on and off and builds the members they draw. Run flips the flag of
 * one diagram and calls itself to switch off another that is on, so a nested call takes the off
 * path and goes no deeper. The stage box links the two paths: it keeps the shown stage's text
 * while the model holds stage 1, and the off path reloads from it.
 */
#include "viewer/plots/force_diagrams.h"

#include "viewer/data/mesh_data.h"

using namespace DiagramControl;

std::vector<Member> BuildDiagramMembers(const CMesh3dData& m) {
  std::vector<Member> out;
  out.reserve(m.member_array.size());
  const int M = m.GetMemberCount();
  const int slot = m.GetStructureType() == kFrameEdition ? 0 : m.current_stage_index;
  for (size_t j = 0; j < m.member_array.size(); ++j) {
    Member d = m.member_array[j];
    // Each stage takes M + 2 records: with 3 members, stage index 2 starts at record 10 and member
    // index 1 reads record 11. Entries at or past the member count are given zeros, as their index
    // would fall outside the members' records.
    const CMemberEndForces* e = m.end_forces.GetAt((M + 2) * slot + static_cast<int>(j));
    if (j >= static_cast<size_t>(M)) e = nullptr;
    d.SetDiagramValue1(e ? e->GetM1() : 0.0);
    d.SetDiagramValue2(e ? e->GetM2() : 0.0);
    d.SetDiagramValue3(e ? e->GetN1() : 0.0);
    d.SetDiagramValue4(e ? e->GetN2() : 0.0);
    d.SetDiagramValue5(e ? e->GetV1() : 0.0);
    d.SetDiagramValue6(e ? e->GetV2() : 0.0);
    out.push_back(d);
  }
  return out;
}

int CForceDiagramCommands::ActiveDiagram() {
  for (int k = 0; k < 3; ++k)
    if (host_.DiagramFlag(static_cast<DiagramKind>(k))) return k;
  return -1;
}

void CForceDiagramCommands::Run(DiagramKind kind) {
  CMesh3dData* m = host_.Model();
  if (!m) return;
  host_.EnsurePanel();
  if (m_nDiagramCounter == 0) {
    host_.SetCheck(kMemberNumbers, false);
    host_.SetCheck(kNodeNumbers, false);
  }
  ++m_nDiagramCounter;
  if (host_.FrameView2D()) host_.ToggleFrameView2D();

  unsigned char& flag = host_.DiagramFlag(kind);
  flag = flag ? 0 : 1;
  const std::string elapsed = m->elapsed_time;
  const float convergence = m->last_convergence;

  if (flag) {
    // The other diagrams go off through their own commands.
    DiagramKind others[2];
    switch (kind) {
      case DiagramKind::Shear: others[0] = DiagramKind::Axial, others[1] = DiagramKind::Moment; break;
      case DiagramKind::Axial: others[0] = DiagramKind::Shear, others[1] = DiagramKind::Moment; break;
      default: others[0] = DiagramKind::Axial, others[1] = DiagramKind::Shear; break;
    }
    for (DiagramKind o : others)
      if (host_.DiagramFlag(o)) {
        // The nested run also reloads the stage named by the box, so the copies below are taken
        // from the shown stage and not from stage 1. It checks both number boxes again, hence the
        // two calls after it.
        Run(o);
        host_.SetCheck(kMemberNumbers, false);
        host_.SetCheck(kNodeNumbers, false);
      }
    host_.EnableControl(kDiagramValues, true);
    host_.SetCheck(kDiagramValues, host_.DiagramValuesFlag());
    host_.ApplyViewOptions();
    host_.SetLabelFlags(host_.GetCheck(kNodeNumbers), host_.GetCheck(kMemberNumbers),
                        host_.GetCheck(kMemberLengths), host_.GetCheck(kMemberTypes));
    host_.SetDiagramValuesFlag(host_.GetCheck(kDiagramValues));

    // The copies of the stage shown; the model itself then goes to stage 1.
    CDiagramCopy c = host_.Copies();
    const std::vector<float> dx = m->disp_x, dy = m->disp_y, rot = m->disp_rot;
    const std::vector<int> dn = m->disp_nodes;
    if (c.reaction_x) *c.reaction_x = m->reaction_x;
    if (c.reaction_y) *c.reaction_y = m->reaction_y;
    if (c.reaction_m) *c.reaction_m = m->reaction_m;
    // Has to run before stage 1 is loaded, because the end forces are picked by
    // current_stage_index.
    if (c.members) *c.members = BuildDiagramMembers(*m);

    host_.KeepDiagramStage(m->current_stage_index);
    const std::string box = host_.GetStageText();
    host_.SetStageText("1");
    host_.RefreshViewOptions();
    host_.SetStageText(box);
    m->reaction_x.clear();
    m->reaction_y.clear();
    m->reaction_m.clear();
    m->elapsed_time = elapsed;
    m->last_convergence = convergence;
    m->disp_x = dx;
    m->disp_y = dy;
    m->disp_rot = rot;
    m->disp_nodes = dn;
    return;
  }

  // Back at 0, the counter makes the next command clear the number boxes again.
  m_nDiagramCounter = 0;
  host_.EnableControl(kDiagramValues, false);
  host_.SetCheck(kDiagramValues, false);
  host_.SetCheck(kMemberNumbers, true);
  host_.SetCheck(kNodeNumbers, true);
  host_.RefreshViewOptions();
  host_.ApplyViewOptions();
  host_.RefreshViewOptions();
  host_.SetLabelFlags(host_.GetCheck(kNodeNumbers), host_.GetCheck(kMemberNumbers),
                      host_.GetCheck(kMemberLengths), host_.GetCheck(kMemberTypes));
}
