// The job, structure and load readers on files the engine has just written
// for the examples, on a hand-made two-member frame whose every field differs,
// and on broken files.
#include <gtest/gtest.h>

#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace {

struct Loaded {
  CResultReader reader;
  CMesh3dData mesh;
  int job = -1, structure = -1, loads = -2;
};

// Reads the job file, the structure echo and the load echoes of a folder as
// the loader does.
void read_model(const vdtest::Folder& f, Loaded& l) {
  l.job = l.reader.ReadJobFile(f.path("KOLVEX.JOB"), l.mesh);
  ASSERT_EQ(l.reader.LoadFileImage(l.reader.structure_path), 1) << l.reader.structure_path;
  l.structure = l.reader.ReadStructureFile(l.mesh);
  l.loads = l.reader.ReadLoadFile(l.mesh);
}

TEST(EngineEchoes, CantileverModel) {
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("cantilever"));
  Loaded l;
  read_model(f, l);
  const CMesh3dData& m = l.mesh;
  EXPECT_EQ(l.job, 1);
  EXPECT_EQ(l.structure, 1);
  EXPECT_EQ(l.loads, 1);

  // Job: structure type 5; 10 stages from 1 (the case would need
  // (10 - 0) / 1 + 1 = 11, more than the job's 10).
  const CStageControl& sc = *m.StageControl();
  EXPECT_EQ(m.GetStructureType(), 5);
  EXPECT_EQ(sc.GetFirstStage(), 1);
  EXPECT_EQ(sc.GetStageCount(), 10);
  EXPECT_EQ(sc.GetJobTitle(), "CANTILEVER");
  EXPECT_EQ(sc.GetStructureFileName(), "CANT.s5e");
  EXPECT_EQ(m.result_base, f.dir() + "/CANT");
  EXPECT_EQ(m.load_case_keys[0], "CANTL");
  for (int k = 1; k < 5; ++k) EXPECT_EQ(m.load_case_keys[k], "NULL");
  EXPECT_FLOAT_EQ(sc.GetInitialFactor(0), 0.0f);
  EXPECT_FLOAT_EQ(sc.GetFinalFactor(0), 10.0f);
  EXPECT_FLOAT_EQ(sc.GetLoadIncrement(0), 1.0f);
  EXPECT_EQ(l.reader.analysis_mode, 1);
  EXPECT_EQ(l.reader.results_option, 1);

  // Four nodes 1,000 mm apart on x = 0: R = 3,000 (y), R / 3 = 1,000, centre
  // y = 1,500: y' = -1.5, -0.5, 0.5, 1.5.
  const CModelSummary& s = *m.Summary();
  EXPECT_EQ(s.GetNodeCount(), 4);
  EXPECT_EQ(s.GetMemberCount(), 3);
  EXPECT_EQ(s.GetMemberTypeCount(), 1);
  EXPECT_EQ(s.GetSupportNodeCount(), 1);
  EXPECT_EQ(s.GetMaxConcreteLayers(), 20);
  EXPECT_EQ(s.GetMaxRebarLayers(), 2);
  ASSERT_EQ(m.nodes.GetSize(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(m.nodes[i]->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(m.nodes[i]->GetY(), -1.5f + i);
  }
  EXPECT_FLOAT_EQ(sc.GetDeformationScale(), 0.01f);  // 10 / 1,000
  EXPECT_FLOAT_EQ(sc.GetModelScale(), 0.001f);        // 3 / 3,000
  EXPECT_FLOAT_EQ(m.world_box[kOverallMin], 0.0f);
  EXPECT_FLOAT_EQ(m.world_box[kOverallMax], 3000.0f);
  EXPECT_FLOAT_EQ(m.display_box[kOverallMin], -1.5f);

  // Members 1-3 run up the column: vertical, start below the end.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.members[i]->GetStartNode(), i);
    EXPECT_EQ(m.members[i]->GetEndNode(), i + 1);
    EXPECT_EQ(m.members[i]->GetMemberNumber(), i + 1);
    EXPECT_EQ(m.member_array[static_cast<size_t>(i)].GetOrientation(), 'v');
    EXPECT_EQ(m.member_array[static_cast<size_t>(i)].GetDirectionFlag(), 1);
    EXPECT_EQ(m.MemberTypeAt(i), 1);
    EXPECT_EQ(m.element_id.Find5(i + 1), i);
  }
  ASSERT_EQ(m.output_members.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.output_members[i]->value, i + 1);

  // Node 1 fixed in X, Y and rotation.
  EXPECT_EQ(m.support_nodes, std::vector<int>{1});
  EXPECT_EQ(m.nodes[0]->GetRestraint(0), 1);
  EXPECT_EQ(m.nodes[0]->GetRestraint(1), 1);
  EXPECT_EQ(m.nodes[0]->GetRestraint(5), 1);
  EXPECT_EQ(m.nodes[0]->GetRestraint(2), 0);
  EXPECT_EQ(m.nodes[3]->GetRestraint(0), 0);

  // Type 1: fc 35; 20 layers of which 16 have RhoT 0.35 > 0; 2 bar layers of
  // 942.5 mm2 (3 x 20 mm) at 50 and 450 mm.
  const CMemberTypeRecord& t = *m.MemberType(1);
  EXPECT_FLOAT_EQ(t.GetFc(), 35.0f);
  EXPECT_EQ(t.GetConcreteLayerCount(), 20);
  EXPECT_EQ(t.GetTransverseLayerCount(), 16);
  EXPECT_EQ(t.GetRebarLayerCount(), 2);
  EXPECT_FLOAT_EQ(t.GetFyz(), 400.0f);
  EXPECT_FLOAT_EQ(t.GetSt(), 150.0f);
  EXPECT_FLOAT_EQ(t.GetEst(), 200000.0f);
  EXPECT_EQ(t.GetReferenceFlag(), 1);
  ASSERT_EQ(m.concrete_layers.GetSize(), 20);
  EXPECT_FLOAT_EQ(m.concrete_layers[0]->GetThickness(), 25.0f);
  EXPECT_FLOAT_EQ(m.concrete_layers[19]->GetWidth(), 300.0f);
  EXPECT_FLOAT_EQ(m.concrete_layers[2]->GetRhoT(), 0.35f);
  ASSERT_EQ(m.rebar_layers.GetSize(), 2);
  EXPECT_FLOAT_EQ(m.rebar_layers[0]->GetDepth(), 50.0f);
  EXPECT_FLOAT_EQ(m.rebar_layers[1]->GetDepth(), 450.0f);
  EXPECT_FLOAT_EQ(m.rebar_layers[1]->GetArea(), 942.5f);
  EXPECT_FLOAT_EQ(m.rebar_layers[1]->GetBarDiameter(), 20.0f);
  EXPECT_FLOAT_EQ(m.rebar_layers[1]->GetEu(), 100.0f);

  // Layers 300 mm wide: z from -150 to 150 mm, -0.15 to 0.15 displayed.
  EXPECT_FLOAT_EQ(m.world_box[kZMin], -150.0f);
  EXPECT_FLOAT_EQ(m.display_box[kZMax], 0.15f);
  EXPECT_EQ(m.grid_z.size(), 3u);
  EXPECT_EQ(m.grid_x.size(), 2u);  // both box ends at x = 0
  ASSERT_EQ(m.grid_y.size(), 4u);
  EXPECT_FLOAT_EQ(m.grid_y[1], -0.5f);
  EXPECT_EQ(m.k5_list.size(), 3u * 20u * 2u);

  // Load case 1: 5 kN in +X at node 4.
  ASSERT_EQ(m.load_cases[0].GetSize(), 1);
  const CNodeLoad& p = *m.load_cases[0][0];
  EXPECT_EQ(p.GetNodeNumber(), 4);
  EXPECT_EQ(p.GetLoadKind(), 1);
  EXPECT_FLOAT_EQ(p.GetForceX(), 5.0f);
  EXPECT_FLOAT_EQ(p.GetForceY(), 0.0f);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(m.load_cases[k].GetSize(), 0);
}

TEST(EngineEchoes, PortalModel) {
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("portal-eqr"));
  Loaded l;
  read_model(f, l);
  const CMesh3dData& m = l.mesh;
  EXPECT_EQ(l.job, 1);
  EXPECT_EQ(l.structure, 1);
  EXPECT_EQ(l.loads, 1);

  // A dynamic job (analysis mode 4) keeps the job's 301 stages.
  EXPECT_EQ(m.StageControl()->GetStageCount(), 301);
  EXPECT_EQ(l.reader.analysis_mode, 4);
  EXPECT_EQ(m.result_base, f.dir() + "/PORT");
  EXPECT_FLOAT_EQ(m.StageControl()->GetLoadIncrement(0), 0.05f);
  EXPECT_EQ(l.reader.load_case_table[0].repetitions, 10);

  // 6,000 mm wide, 3,000 mm high: R = 6,000, R / 3 = 2,000, centre (3,000, 1,500).
  const float x[7] = {-1.5f, -1.5f, -1.5f, 0.0f, 1.5f, 1.5f, 1.5f};
  const float y[7] = {-0.75f, 0.0f, 0.75f, 0.75f, 0.75f, 0.0f, -0.75f};
  ASSERT_EQ(m.nodes.GetSize(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(m.nodes[i]->GetX(), x[i]) << i;
    EXPECT_FLOAT_EQ(m.nodes[i]->GetY(), y[i]) << i;
  }
  EXPECT_FLOAT_EQ(m.StageControl()->GetDeformationScale(), 0.005f);
  EXPECT_FLOAT_EQ(m.StageControl()->GetModelScale(), 0.0005f);

  // Columns of type 1, the beam of type 2; member 5 runs from node 7 up to 6.
  const int types[6] = {1, 1, 2, 2, 1, 1};
  const char orient[6] = {'v', 'v', 'h', 'h', 'v', 'v'};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(m.MemberTypeAt(i), types[i]);
    EXPECT_EQ(m.member_array[static_cast<size_t>(i)].GetOrientation(), orient[i]);
  }
  EXPECT_EQ(m.members[4]->GetStartNode(), 6);
  EXPECT_EQ(m.members[4]->GetEndNode(), 5);
  EXPECT_EQ(m.output_members.GetSize(), 6);
  EXPECT_EQ(m.support_nodes, (std::vector<int>{1, 7}));
  EXPECT_EQ(m.nodes[6]->GetRestraint(5), 1);

  // Column layers 400 mm wide, beam layers 300 mm: z to +-200 mm (+-0.1);
  // the grid holds +-0.1, +-0.075 (300 / 2,000 / 2) and 0.
  EXPECT_FLOAT_EQ(m.world_box[kZMax], 200.0f);
  ASSERT_EQ(m.grid_z.size(), 5u);
  EXPECT_FLOAT_EQ(m.grid_z[1], -0.075f);
  EXPECT_FLOAT_EQ(m.grid_z[2], 0.0f);
  ASSERT_EQ(m.grid_x.size(), 3u);  // -1.5, 0, 1.5
  ASSERT_EQ(m.grid_y.size(), 3u);  // -0.75, 0, 0.75
  EXPECT_FLOAT_EQ(m.rebar_layers[0]->GetArea(), 1500.0f);
  EXPECT_FLOAT_EQ(m.rebar_layers[2]->GetArea(), 942.5f);  // type 2, layer 1

  // 50 kN down at each of the beam's nodes 3, 4 and 5.
  ASSERT_EQ(m.load_cases[0].GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.load_cases[0][i]->GetNodeNumber(), 3 + i);
    EXPECT_FLOAT_EQ(m.load_cases[0][i]->GetForceY(), -50.0f);
  }
}

}  // namespace
