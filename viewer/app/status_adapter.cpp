#include "status_adapter.h"

#include <string>

#include "doc.h"
#include "viewer/scene/mesh.h"

bool StatusInputsFromDocument(const CMirvakDoc& doc, pelix::StatusInputs& in, float& factor) {
  const CMesh3d* m = doc.GetMesh();
  if (!m) return false;
  factor = m->status_width_factor;
  in.structureType = m->structure_type;
  in.currentStageIndex = m->current_stage_index;
  in.resultStageIndex = m->result_stage_index;
  in.diagramShown = m->show_shear_diagram || m->show_axial_diagram || m->show_moment_diagram;
  // While a diagram is shown the model is held at stage 1: the pane names
  // the stage the diagram draws.
  in.viewOptionsStageText = doc.m_nDiagramStage > 0 ? std::to_string(doc.m_nDiagramStage) : std::string();
  const CStageControl* sc = m->StageControl();
  in.firstStage = sc ? sc->GetFirstStage() : 1;
  in.analysisMode = sc ? sc->GetAnalysisMode() : 0;
  in.elapsedTime = m->elapsed_time;
  in.hasConvergence = m->convergence.GetSize() > 0;
  in.lastConvergence = m->last_convergence;
  for (int c = 0; c < 5; ++c) {
    const auto& list = m->load_cases[c];
    in.loadCases[c].loadCount = list.GetSize();
    const CNodeLoad* first = list.GetAt(0);
    in.loadCases[c].firstLoadKind = first ? first->GetLoadKind() : 0;
    in.loadCases[c].increment = sc ? sc->GetLoadIncrement(c) : 0.0f;
  }
  in.supportRestraints = m->support_nodes;
  in.reactionNodes = m->reaction_nodes;
  in.reactionX = m->reaction_x;
  in.reactionY = m->reaction_y;
  in.reactionM = m->reaction_m;
  // The force-diagram commands keep the reactions of the stage a diagram
  // is drawn for (the model's own lists are empty meanwhile) and put its
  // elapsed time back into the model.
  in.diagramElapsedTime = m->elapsed_time;
  in.diagramReactionX = m->diagram_reaction_x;
  in.diagramReactionY = m->diagram_reaction_y;
  in.diagramReactionM = m->diagram_reaction_m;
  in.displacementNodes = m->disp_nodes;
  in.displacementX = m->disp_x;
  in.displacementY = m->disp_y;
  in.displacementRot = m->disp_rot;
  return true;
}
