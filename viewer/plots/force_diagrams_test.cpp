#include "viewer/plots/force_diagrams.h"

#include <gtest/gtest.h>

#include <map>

#include "viewer/data/mesh_data.h"
#include "viewer/plots/plots_fixture.h"
#include "viewer/plots/pushover_fixture.h"

namespace {

using plotstest::Pushover;
using plotstest::TableRows;
using namespace DiagramControl;

// The View Options panel and the document as the commands see them: the
// panel's refresh loads the stage its box names into the model.
class PanelHost : public CDiagramHost {
 public:
  explicit PanelHost(CMesh3dData* m) : m_(m) {
    checks[kNodeNumbers] = checks[kMemberNumbers] = true;
    enabled[kDiagramValues] = false;
  }
  CMesh3dData* Model() override { return m_; }
  CDiagramCopy Copies() override { return CDiagramCopy{&m_->diagram_members, &rx, &ry, &rm}; }
  unsigned char& DiagramFlag(DiagramKind k) override { return flags[static_cast<int>(k)]; }
  void EnsurePanel() override { panel_open = true; }
  bool GetCheck(int id) override { return checks[id]; }
  void SetCheck(int id, bool c) override { checks[id] = c; }
  void EnableControl(int id, bool e) override { enabled[id] = e; }
  std::string GetStageText() override { return box; }
  void SetStageText(const std::string& t) override { box = t; }
  void ApplyViewOptions() override { ++applies; }
  void RefreshViewOptions() override {
    const int i = std::stoi(box) - 1;
    m_->current_stage_index = i;
    m_->ReadNextStageFile(i);
    ++refreshes;
  }
  bool FrameView2D() override { return frame_2d; }
  void ToggleFrameView2D() override {
    frame_2d = !frame_2d;
    if (!frame_2d) flags[0] = flags[1] = flags[2] = 0;
  }
  bool DiagramValuesFlag() override { return doc_values; }
  void SetLabelFlags(bool n, bool m, bool l, bool t) override {
    doc_nodes = n, doc_members = m, doc_lengths = l, doc_types = t;
  }
  void SetDiagramValuesFlag(bool on) override { doc_values = on; }
  void KeepDiagramStage(int index) override { kept.push_back(index); }

  unsigned char flags[3] = {};
  std::vector<int> kept;  // stage indices reported as shown
  std::map<int, bool> checks, enabled;
  std::string box = "1";
  std::vector<float> rx, ry, rm;
  bool panel_open = false, frame_2d = false, doc_values = true;
  bool doc_nodes = true, doc_members = true, doc_lengths = false, doc_types = false;
  int applies = 0, refreshes = 0;

 private:
  CMesh3dData* m_;
};

struct DiagramsOnPushover : public ::testing::Test {
  Pushover job;
  plotstest::Messages sink;
  std::unique_ptr<PanelHost> host;
  std::unique_ptr<CForceDiagramCommands> cmd;
  void SetUp() override {
    ASSERT_TRUE(job.loaded);
    host = std::make_unique<PanelHost>(job.mesh);
    cmd = std::make_unique<CForceDiagramCommands>(*host);
    // The model shows stage 7, the stage box names it.
    host->box = "7";
    host->RefreshViewOptions();
    host->refreshes = 0;
  }
  int on() const { return host->flags[0] + host->flags[1] + host->flags[2]; }
  // The diagram members carry exactly the stage file's M1, M2, N1, N2, V1
  // and V2 of every member.
  void ExpectStageValues(int stage) {
    const plotstest::Rows rows = TableRows(Pushover::StageFile(stage), "MEMBER END FORCES");
    ASSERT_EQ(job.mesh->diagram_members.size(), job.mesh->member_array.size());
    ASSERT_EQ(rows.size(), job.mesh->member_array.size());
    for (size_t j = 0; j < rows.size(); ++j) {
      SCOPED_TRACE(j);
      const Member& d = job.mesh->diagram_members[j];
      const std::vector<double>& r = rows[j];  // number, N1, V1, M1, N2, V2, M2
      EXPECT_EQ(d.GetMemberNumber(), static_cast<int>(r[0]));
      EXPECT_NEAR(d.GetDiagramValue1(), r[3], 1e-3);
      EXPECT_NEAR(d.GetDiagramValue2(), r[6], 1e-3);
      EXPECT_NEAR(d.GetDiagramValue3(), r[1], 1e-3);
      EXPECT_NEAR(d.GetDiagramValue4(), r[4], 1e-3);
      EXPECT_NEAR(d.GetDiagramValue5(), r[2], 1e-3);
      EXPECT_NEAR(d.GetDiagramValue6(), r[5], 1e-3);
    }
  }
};

// Shear at stage 7: the diagram shows stage 7's member values and
// reactions, the model holds stage 1, the box still reads 7 and the
// displacements are stage 7's.
TEST_F(DiagramsOnPushover, ShearShowsTheStageOfTheBoxWhileTheModelHoldsStageOne) {
  const std::vector<float> rx7 = job.mesh->reaction_x, dx7 = job.mesh->disp_x;
  const std::string time7 = job.mesh->elapsed_time;
  const std::string a5e1 = Pushover::StageFile(1);
  cmd->DrawShearDiagram();
  EXPECT_EQ(host->flags[0], 1);
  EXPECT_EQ(on(), 1);
  ExpectStageValues(7);
  EXPECT_EQ(host->rx, rx7);
  EXPECT_EQ(host->box, "7");
  EXPECT_EQ(job.mesh->current_stage_index, 0);
  EXPECT_TRUE(job.mesh->reaction_x.empty());
  EXPECT_EQ(job.mesh->disp_x, dx7);
  EXPECT_EQ(job.mesh->elapsed_time, time7);
  // The model's end forces are stage 1's.
  const plotstest::Rows ends1 = TableRows(a5e1, "MEMBER END FORCES");
  EXPECT_NEAR(job.mesh->end_forces[0]->GetM1(), ends1[0][3], 1e-3);
  EXPECT_FALSE(host->checks[kNodeNumbers]);
  EXPECT_FALSE(host->checks[kMemberNumbers]);
  EXPECT_TRUE(host->enabled[kDiagramValues]);
  EXPECT_TRUE(host->checks[kDiagramValues]);
  EXPECT_FALSE(host->doc_nodes);
  EXPECT_TRUE(sink.log.empty());
}

// Shear then Axial: only Axial is on, with the values of the box's stage;
// the numbers stay unchecked.
TEST_F(DiagramsOnPushover, ShearThenAxialLeavesOnlyAxial) {
  cmd->DrawShearDiagram();
  cmd->DrawAxialDiagram();
  EXPECT_EQ(host->flags[1], 1);
  EXPECT_EQ(on(), 1);
  ExpectStageValues(7);
  EXPECT_FALSE(host->checks[kNodeNumbers]);
  EXPECT_FALSE(host->checks[kMemberNumbers]);
  EXPECT_EQ(host->box, "7");
  // Each diagram that came on reported the stage whose forces it copied
  // (index 6, stage 7), not the stage 1 the model is then held at.
  EXPECT_EQ(host->kept, (std::vector<int>{6, 6}));
}

// Shear twice: off, with the diagram values check disabled and cleared, the
// numbers checked again and the model back at stage 7.
TEST_F(DiagramsOnPushover, ShearTwiceTurnsItOffAndRestoresTheControls) {
  cmd->DrawShearDiagram();
  cmd->DrawShearDiagram();
  EXPECT_EQ(on(), 0);
  EXPECT_EQ(cmd->m_nDiagramCounter, 0);
  EXPECT_FALSE(host->enabled[kDiagramValues]);
  EXPECT_FALSE(host->checks[kDiagramValues]);
  EXPECT_TRUE(host->checks[kNodeNumbers]);
  EXPECT_TRUE(host->checks[kMemberNumbers]);
  EXPECT_TRUE(host->doc_nodes);
  EXPECT_TRUE(host->doc_members);
  EXPECT_EQ(job.mesh->current_stage_index, 6);
  const plotstest::Rows reac7 = TableRows(Pushover::StageFile(7), "SUPPORT REACTIONS");
  ASSERT_FALSE(job.mesh->reaction_x.empty());
  EXPECT_NEAR(job.mesh->reaction_x[0], reac7[0][1], 1e-3);
}

// Moment with the 2-D frame view on switches the frame view off and the
// moment diagram on; a stage step re-runs it for the new stage.
TEST_F(DiagramsOnPushover, MomentSwitchesTheFrameViewOffAndFollowsTheStage) {
  host->frame_2d = true;
  cmd->DrawMomentDiagram();
  EXPECT_FALSE(host->frame_2d);
  EXPECT_EQ(host->flags[2], 1);
  EXPECT_EQ(on(), 1);
  // The panel's "+": the new stage loaded, the flag cleared, the command run.
  host->box = "8";
  host->RefreshViewOptions();
  host->flags[2] = 0;
  cmd->DrawMomentDiagram();
  EXPECT_EQ(host->flags[2], 1);
  ExpectStageValues(8);
}

// A member without an end-force record gets zeros.
TEST(ForceDiagrams, MissingEndForcesGiveZeros) {
  CMesh3dData m;
  m.SetStructureType(kFrameEdition);
  m.member_array.resize(2);
  m.members.Add(new CMemberRecord(1, 2));
  m.members.Add(new CMemberRecord(2, 3));
  m.end_forces.Add(new CMemberEndForces(1, 2, 3, 4, 5, 6));
  const std::vector<Member> d = BuildDiagramMembers(m);
  ASSERT_EQ(d.size(), 2u);
  const double want[6] = {3, 6, 1, 4, 2, 5};  // M1 M2 N1 N2 V1 V2
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(d[0].GetDiagramValue(i), want[i - 1]);
    EXPECT_EQ(d[1].GetDiagramValue(i), 0.0);
  }
}

}  // namespace
