// A small hand-made frame-edition model for the plot tests: N nodes, M
// members of one type with L concrete and R bar layers, one stage in slot 0
// with values that tell the records apart, and a message log.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"
#include "viewer/data/object3d.h"

namespace plotstest {

class Messages : public CMessageSink {
 public:
  Messages() { SetMessageSink(this); }
  ~Messages() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { log.push_back(text); }
  std::vector<std::string> log;
};

struct HandModel {
  CSceneGraph3d scene;
  CMesh3dData* m = nullptr;
  int N, M, L, R;
  float scale = 10.0f;

  // Values: node i (0-based) displaced dx = 1 + i mm, reactions Fx = 10(i+1);
  // member j: N1 = 100(j+1); layer g of member j: ex = j + 0.1(g+1).
  explicit HandModel(int nodes = 3, int members = 2, int layers = 2, int bars = 2, int stages = 1)
      : N(nodes), M(members), L(layers), R(bars) {
    m = new CMesh3dData;
    scene.AddObject(m);
    m->SetStructureType(kFrameEdition);
    auto* summary = new CModelSummary("hand");
    summary->SetNodeCount(N);
    summary->SetMemberCount(M);
    summary->SetMemberTypeCount(1);
    summary->SetMaxConcreteLayers(L);
    summary->SetMaxRebarLayers(R);
    m->model_summary.Add(summary);
    auto* sc = new CStageControl("hand");
    sc->SetFirstStage(1);
    sc->SetStageCount(stages);
    sc->SetDeformationScale(scale);
    m->stage_control.Add(sc);
    m->stage_file_count = stages;
    for (int i = 0; i < N; ++i) {
      auto* n = new CNodeRecord(0, static_cast<float>(i), 0);
      // Node 1 fixed in X and Y, node 2 in X only; a flag of 2 is no restraint.
      n->SetRestraint(0, i == 0 || i == 1 ? 1 : 2);
      n->SetRestraint(1, i == 0 ? 1 : 0);
      m->nodes.Add(n);
    }
    m->element_id.Allocate5(M);
    for (int j = 0; j < M; ++j) {
      m->members.Add(new CMemberRecord(j + 1, j + 2));
      m->element_id.Set5(j, j + 1);
      m->member_type_of_member.Add(new CIntCell(1));
    }
    m->member_types.Add(new CMemberTypeRecord(30, 2, 2, 25000, 0.2f, 0, 0, 0, 10, L));
    m->member_types[0]->SetComponentProperties(0, 0, 0, 0, 0, 0, 0, 0, 0, R, 0);
    for (int g = 0; g < L; ++g) m->concrete_layers.Add(new CConcreteLayerRecord(50, 300));
    for (int b = 0; b < R; ++b) m->rebar_layers.Add(new CRebarLayerRecord(40 + 100 * b, 20, 600));
    m->output_members.Add(new CIntCell(1));

    for (int i = 0; i < N; ++i) {
      auto* r = new CNodeResult;
      r->SetReactions(10.0f * (i + 1), 1.0f * (i + 1), 0, 0);
      r->SetDisplacements((1.0f + i) * scale, -(2.0f + i) * scale, 0, 0.001f * i);
      m->node_results.Add(r);
    }
    m->node_results.Add(new CNodeResult);
    m->node_results.Add(new CNodeResult);
    for (int j = 0; j < M; ++j) {
      auto* e = new CMemberEndForces(100.0f * (j + 1), 5, 7, -100.0f * (j + 1), -5, 8);
      e->SetUnbalancedRatio(0.0125f * (j + 1));
      m->end_forces.Add(e);
      m->deformations.Add(new CMemberDeformation(0.5f, 0.1f, 2.5f * (j + 1), 1, -1, 0.3f, 0.2f));
    }
    for (int k = 0; k < 2; ++k) {
      m->end_forces.Add(new CMemberEndForces(0, 0, 0, 0, 0, 0));
      m->deformations.Add(new CMemberDeformation(0, 0, 0, 0, 0, 0, 0));
    }
    for (int j = 0; j < M; ++j) {
      for (int g = 0; g < L + 2; ++g) {
        const float v = j + 0.1f * (g + 1);
        auto* ns = new CNetStrainRecord(v, -v, 2 * v, 0, 0, 0.3f, 0.4f, 21.0f);
        ns->SetE1(3 * v, 0);
        m->net_strains.Add(ns);
        auto* cs = new CConcreteStressRecord(-10 * v, 0, 0.5f * v);
        cs->SetFC1(4 * v, 0);
        m->concrete_stresses.Add(cs);
        auto* cr = new CCrackConditionRecord(1);
        cr->SetSlotValues(0, 0.05f * (g + 1), 120, 0.7f, 0, 0.01f, 1, 0, 0);
        m->cracks.Add(cr);
        m->trans_rebars.Add(new CTransRebarResult(200 + g, 0, 1.5f + g, 0));
      }
      for (int b = 0; b < R + 2; ++b) m->long_rebars.Add(new CLongRebarResult(300 + b, 0, 2.5f + b, 0, 0, 20, 55));
    }
    m->loading_conditions.Add(new CLoadingCondition(42.5f, 1, 0, 0, 0));
    m->convergence.Add(new CFloatCell(1.0004f));
    for (int p = 0; p < 3; ++p) {
      m->plot_data[p].Add(new CPlotData("plot"));
      for (int r = 0; r < stages; ++r) m->plot_rows[p].Add(new CPlotRow);
    }
  }
};

}  // namespace plotstest
