// Test support: the portal frame as a hand-built mesh, and a message sink
// that records the boxes a test raises.
//
// Nodes N1 (0, 0), N2 (0, 3000), N3 (6000, 3000), N4 (6000, 0) mm, normalised
// by the largest extent / 3 about the centre: N1 (-1.5, -0.75), N2 (-1.5,
// 0.75), N3 (1.5, 0.75), N4 (1.5, -0.75). M1 = N1->N2 (type 1), M2 = N2->N3
// (type 2), M3 = N4->N3 (type 1); output member 2; N1 and N4 fixed; five load
// stages; structure type 5. Both types have three concrete layers (100, 200,
// 100 mm thick, 300 mm wide) and bars at 50 and 350 mm.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/app_services.h"
#include "viewer/scene/mesh.h"

namespace scenetest {

struct Xy {
  float x, y;
};
inline const Xy kPortalNodes[4] = {{-1.5f, -0.75f}, {-1.5f, 0.75f}, {1.5f, 0.75f}, {1.5f, -0.75f}};
struct Ends {
  int start, end, number, type;
};
inline const Ends kPortalMembers[3] = {{0, 1, 1, 1}, {1, 2, 2, 2}, {3, 2, 3, 1}};

inline void FillPortal(CMesh3d& mesh) {
  for (const Xy& p : kPortalNodes) mesh.nodes.Add(new CNodeRecord(p.x, p.y, 0.0f));
  mesh.nodes[0]->SetRestraints(1, 1, 0, 1);
  mesh.nodes[3]->SetRestraints(1, 1, 0, 1);
  mesh.element_id.Allocate0(3);
  mesh.element_id.Allocate5(3);
  std::vector<Member> drawing;
  for (int i = 0; i < 3; ++i) {
    const Ends& e = kPortalMembers[i];
    auto* m = new CMemberRecord(e.start, e.end);
    m->SetMemberNumber(e.number);
    mesh.members.Add(m);
    mesh.member_type_of_member.Add(new CIntCell(e.type));
    mesh.element_id.Set0(i, e.number);
    mesh.element_id.Set5(i, e.number);
    Member d;
    d.SetStartNode(e.start);
    d.SetEndNode(e.end);
    d.SetMemberNumber(e.number);
    d.SetOrientation(i == 1 ? 'h' : 'v');
    d.SetDirectionFlag(1);
    drawing.push_back(d);
  }
  mesh.SetMemberArray(drawing);
  mesh.output_members.Add(new CIntCell(2));
  for (int t = 0; t < 2; ++t) {
    auto* type = new CMemberTypeRecord(30, 3, 2, 25000, 0.2f, 1, 1, 24, 20, 3);
    type->SetComponentProperties(0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0);
    mesh.member_types.Add(type);
    mesh.concrete_layers.Add(new CConcreteLayerRecord(100, 300));
    mesh.concrete_layers.Add(new CConcreteLayerRecord(200, 300));
    mesh.concrete_layers.Add(new CConcreteLayerRecord(100, 300));
    mesh.rebar_layers.Add(new CRebarLayerRecord(50, 16, 400, 400, 600, 200000, 2000, 10, 0, 100));
    mesh.rebar_layers.Add(new CRebarLayerRecord(350, 16, 400, 400, 600, 200000, 2000, 10, 0, 100));
  }
  auto* summary = new CModelSummary("PORTAL");
  summary->SetMemberTypeCount(2);
  summary->SetMemberCount(3);
  summary->SetNodeCount(4);
  summary->SetSupportNodeCount(2);
  summary->SetMaxConcreteLayers(3);
  summary->SetMaxRebarLayers(2);
  mesh.model_summary.Add(summary);
  auto* sc = new CStageControl("PORTAL");
  sc->SetStagesRead(5);
  sc->SetStageCount(5);
  sc->SetFirstStage(1);
  sc->SetCurrentStage(0);
  sc->SetAnalysisMode(1);
  sc->SetModelScale(3.0f / 6000.0f);
  sc->SetDeformationScale(10.0f * 3.0f / 6000.0f);
  mesh.stage_control.Add(sc);
  mesh.SetStructureType(5);
  mesh.stages_read = 5;
  const float box[8] = {-1.5f, 1.5f, -0.75f, 0.75f, -0.075f, 0.075f, -1.5f, 1.5f};
  for (int i = 0; i < 8; ++i) mesh.display_box[i] = box[i];
  const float world[8] = {0, 6000, 0, 3000, -150, 150, 0, 6000};
  for (int i = 0; i < 8; ++i) mesh.world_box[i] = world[i];
  mesh.grid_x = {-1.5f, 1.5f};
  mesh.grid_y = {-0.75f, 0.75f};
  mesh.grid_z = {-0.075f, 0.075f};
}

inline std::unique_ptr<CMesh3d> MakePortal() {
  auto mesh = std::make_unique<CMesh3d>();
  FillPortal(*mesh);
  return mesh;
}

// Node results of one stage: the given displacements (already scaled) for
// the four nodes, then the stage's minimum and maximum records.
inline void SetPortalDisplacements(CMesh3d& mesh, const std::vector<Xy>& d) {
  mesh.node_results.RemoveAll();
  for (const Xy& v : d) {
    auto* r = new CNodeResult();
    r->SetDisplacements(v.x, v.y, 0, 0);
    mesh.node_results.Add(r);
  }
  mesh.node_results.Add(new CNodeResult());
  mesh.node_results.Add(new CNodeResult());
}

// Records the texts of the message boxes raised while it is installed.
class MessageLog : public CMessageSink {
 public:
  MessageLog() { SetMessageSink(this); }
  ~MessageLog() override { SetMessageSink(nullptr); }
  void ShowMessage(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

}  // namespace scenetest
