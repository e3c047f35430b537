#include "viewer/plots/history_plots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "viewer/plots/plots_fixture.h"
#include "viewer/plots/pushover_fixture.h"

namespace {

using plotstest::Pushover;
using plotstest::TableRows;

// Posts from any thread, as the application's host does; remembers them in
// order.
class RecordingHost : public CHistoryPlotHost {
 public:
  void PostMessageBox(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mu_);
    messages_.push_back(text);
  }
  void PostDetailRepaint() override { ++repaints; }
  std::vector<std::string> messages() {
    std::lock_guard<std::mutex> lock(mu_);
    return messages_;
  }
  std::atomic<int> repaints{0};

 private:
  std::mutex mu_;
  std::vector<std::string> messages_;
};

// The application's message boxes: each one remembers the thread it was
// shown from.
class ThreadCheckingSink : public plotstest::Messages {
 public:
  void ShowMessage(const std::string& text) override {
    log.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<std::thread::id> threads;
};

bool wait_ready(const CHistoryPlots& h, int k) {
  for (int i = 0; i < 6000 && !h.PlotReady(k); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return h.PlotReady(k);
}

struct PlotsOnPushover : public ::testing::Test {
  Pushover job;
  RecordingHost host;
  ThreadCheckingSink sink;
  CHistoryPlots h;
  void SetUp() override {
    ASSERT_TRUE(job.loaded);
    h.m_pSceneGraph = &job.scene;
    h.SetPlotHost(&host);
    h.InitPlotRecords();
  }
  void TearDown() override { h.StopWorkers(); }
};

// The top node's displacement against the base shear (the X reactions of the
// supports), collected by a worker over all 80 stages, equals the stage
// files' joint displacement of node 11 and support reaction of node 1, stage
// by stage.
TEST_F(PlotsOnPushover, TopDisplacementAndBaseShearEqualTheStageFiles) {
  const int first = ModelFirstStage(*job.mesh), count = ModelStageCount(*job.mesh);
  ASSERT_EQ(first, 1);
  ASSERT_EQ(count, 80);
  EXPECT_EQ(h.m_nPlotFirstStage, 1);
  EXPECT_EQ(h.m_nPlotLastStage, 80);
  PlotSlot& one = h.m_PlotSlot[0];
  one.nVarCode[0] = 0;  // dx
  one.nItem[0] = 11;
  one.nVarCode[1] = 121;  // the X support reactions summed
  one.strVarName[0] = "Top dx";
  one.strVarName[1] = "Base shear";
  one.bDataReady = 0;
  h.RestartHistoryPlot(1);  // a none plot keeps its own fields
  ASSERT_TRUE(wait_ready(h, 1));
  h.StopWorkers();

  const CPlotData& def = *job.mesh->plot_data[0][0];
  EXPECT_EQ(def.GetFirstRow(), 0);
  EXPECT_EQ(def.GetRowCount(), 80);
  EXPECT_EQ(def.GetVariableName1(), "Top dx");
  for (int s = 1; s <= count; ++s) {
    SCOPED_TRACE(s);
    const std::string a5e = Pushover::StageFile(s);
    const plotstest::Rows disp = TableRows(a5e, "JOINT DISPLACEMENTS");
    const plotstest::Rows reac = TableRows(a5e, "SUPPORT REACTIONS");
    ASSERT_EQ(disp.size(), 11u);
    ASSERT_FALSE(reac.empty());
    ASSERT_EQ(reac[0][0], 1);  // the base node
    const CPlotRow& row = *job.mesh->plot_rows[0][s - 1];
    EXPECT_FLOAT_EQ(row.GetValue(0), static_cast<float>(s));
    EXPECT_NEAR(row.GetValue(1), disp[10][1], 1e-4);
    EXPECT_NEAR(row.GetValue(2), reac[0][1], 1e-4);
  }
  EXPECT_TRUE(host.messages().empty());
  EXPECT_GE(host.repaints.load(), 1);
  // The pass read the stages into a model of its own: the job's model still
  // holds the stage it was at.
  EXPECT_EQ(job.mesh->current_stage_index, 0);
  EXPECT_EQ(job.mesh->loaded_stage_index, 0);
}

// The Plots command: none plots are ready at once; plot Two's axial force of
// member 1 against the load stage is collected by its worker; a failing
// extraction is posted by the worker, never shown from it.
TEST_F(PlotsOnPushover, PlotsCommandCollectsThePresetPlots) {
  h.m_PlotSlot[1].nPreset = 4;  // N - LS
  h.m_PlotSlot[2].nPreset = 6;  // M - LS
  h.m_PlotSlot[2].nItem[0] = 99;  // a member the job does not have
  h.PrepareHistoryPlot();
  EXPECT_EQ(h.m_PlotSlot[1].nVarCode[0], 124);
  EXPECT_EQ(h.m_PlotSlot[1].strVarName[0], "N (kN)");
  EXPECT_EQ(h.m_PlotSlot[1].nInclude[0], 1);
  EXPECT_EQ(h.m_PlotSlot[1].nInclude[2], 0);
  h.StartHistoryWorkers();
  EXPECT_TRUE(h.PlotReady(1));
  ASSERT_TRUE(wait_ready(h, 2));
  ASSERT_TRUE(wait_ready(h, 3));
  h.StopWorkers();

  for (int s : {1, 17, 80}) {
    const plotstest::Rows ef = TableRows(Pushover::StageFile(s), "MEMBER END FORCES");
    ASSERT_EQ(ef.size(), 10u);
    EXPECT_NEAR(job.mesh->plot_rows[1][s - 1]->GetValue(1), ef[0][1], 1e-3) << s;
  }
  // Plot Three stopped at its first stage: one message, posted by its
  // worker; the variable is marked failed.
  const std::vector<std::string> posted = host.messages();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), "Incorrect Element No."), 2);  // two passes ran
  EXPECT_EQ(h.m_PlotSlot[2].nVarFailed[0], 1);
  EXPECT_TRUE(sink.log.empty());
  // The job's model still holds stage 1, the stage shown: the command and
  // its passes read their stages elsewhere.
  CValueExtraction ex(ExtractionForm::View);
  ex.m_pModel = job.mesh;
  ex.ExtractVariableValue(1, 126, 0);  // M1 of member 1
  EXPECT_NEAR(ex.m_fValue, TableRows(Pushover::StageFile(1), "MEMBER END FORCES")[0][3], 1e-3);
  EXPECT_EQ(job.mesh->current_stage_index, 0);
}

TEST_F(PlotsOnPushover, AStopEndsTheWorkersWithoutMarkingThemReady) {
  for (int k = 0; k < 3; ++k) h.m_PlotSlot[k].nPreset = 4 + k;
  h.PrepareHistoryPlot();
  h.StartHistoryWorkers();
  EXPECT_TRUE(h.IsCollecting());
  h.StopWorkers();
  EXPECT_FALSE(h.IsCollecting());
  EXPECT_FALSE(h.AllPlotsReady());
  // A second Plots command starts over and completes.
  h.PrepareHistoryPlot();
  h.StartHistoryWorkers();
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(wait_ready(h, k));
}

TEST_F(PlotsOnPushover, DestroyingTheOwnerWhileWorkersRunJoinsThem) {
  auto owner = std::make_unique<CHistoryPlots>();
  owner->m_pSceneGraph = &job.scene;
  owner->SetPlotHost(&host);
  owner->InitPlotRecords();
  for (int k = 0; k < 3; ++k) owner->m_PlotSlot[k].nPreset = k;
  owner->PrepareHistoryPlot();
  owner->StartHistoryWorkers();
  owner.reset();  // must neither hang nor crash
  SUCCEED();
}

TEST_F(PlotsOnPushover, StageRangeOutsideTheJobIsResetWithAMessage) {
  h.m_nPlotFirstStage = 30;
  h.m_nPlotLastStage = 20;  // below the first
  h.ValidateStageRange();
  EXPECT_EQ(h.m_nPlotLastStage, 80);
  EXPECT_EQ(h.m_nPlotFirstStage, 30);
  h.m_nPlotFirstStage = 0;
  h.m_nPlotLastStage = 120;
  h.ValidateStageRange();
  EXPECT_EQ(h.m_nPlotFirstStage, 1);
  EXPECT_EQ(h.m_nPlotLastStage, 80);
  EXPECT_EQ(host.messages(), std::vector<std::string>(3, "Incorrect Load Stage No."));
}

// ---- rules on the hand model ------------------------------------------------

TEST(HistoryPlots, InitialRecordsAndPresets) {
  plotstest::HandModel hm(3, 2, 2, 2, 30);
  CHistoryPlots h;
  h.m_pSceneGraph = &hm.scene;
  h.InitPlotRecords();
  EXPECT_EQ(h.m_PlotSlot[0].nVarCode[0], 71);
  EXPECT_EQ(h.m_PlotSlot[0].strVarName[1], "fs2 [MPa]");
  EXPECT_EQ(h.m_PlotSlot[2].strVarName[0], "Convergence");
  EXPECT_EQ(h.m_nPlotLastStage, 30);
  // "fs1 - es1" plots the bar strain against its stress; "N - LS" the axial
  // force against the load stage; "None" changes nothing.
  h.m_PlotSlot[0].nPreset = 0;
  h.m_PlotSlot[1].nPreset = 4;
  h.ApplyPlotPresets();
  EXPECT_EQ(h.m_PlotSlot[0].nVarCode[0], 61);
  EXPECT_EQ(h.m_PlotSlot[0].nVarCode[1], 60);
  EXPECT_EQ(h.m_PlotSlot[0].strVarName[0], "es1 (me)");
  EXPECT_EQ(h.m_PlotSlot[1].nVarCode[0], 124);
  EXPECT_EQ(h.m_PlotSlot[1].strVarName[1], "");
  const int inc[6] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h.m_PlotSlot[1].nInclude[i], inc[i]);
  EXPECT_EQ(h.m_PlotSlot[2].nVarCode[0], 155);
  EXPECT_STREQ(PresetText(7), "Unb Forces % - LS");
  EXPECT_STREQ(PresetText(9), "None");
}

// Large models are collected in windows: more than 100 nodes 50 stages, more
// than 200 25, more than 300 10, more than 400 3; the window starts at the
// first stage of the range and never runs past the job's last stage.
TEST(HistoryPlots, LargeModelsAreLimitedToAWindow) {
  struct Case { int nodes, stages, window, last; };
  for (const Case c : {Case{100, 80, -1, 80}, Case{150, 80, 50, 50}, Case{150, 30, 50, 30}, Case{250, 80, 25, 25},
                       Case{350, 80, 10, 10}, Case{450, 80, 3, 3}}) {
    SCOPED_TRACE(c.nodes);
    plotstest::HandModel hm(3, 2, 2, 2, c.stages);
    hm.m->Summary()->SetNodeCount(c.nodes);
    plotstest::Messages msgs;
    CHistoryPlots h;
    h.m_pSceneGraph = &hm.scene;
    h.InitPlotRecords();
    h.m_nDetailStage = 9;
    h.PrepareHistoryPlot();
    EXPECT_EQ(h.m_nStageWindow, c.window);
    EXPECT_EQ(h.m_nPlotLastStage, c.last);
    EXPECT_EQ(hm.m->plot_data[0][0]->GetRowCount(), c.last);
    if (c.window > 0) {
      EXPECT_EQ(h.m_nDetailStage, 1);
    }
  }
}

TEST(HistoryPlots, ChecksOfAPlotSetUpByHand) {
  plotstest::HandModel hm(3, 2, 2, 2, 1);
  RecordingHost host;
  CHistoryPlots h;
  h.m_pSceneGraph = &hm.scene;
  h.SetPlotHost(&host);
  h.InitPlotRecords();
  for (PlotSlot& s : h.m_PlotSlot)
    for (int& f : s.nInclude) f = 0;
  h.m_PlotSlot[0].nInclude[1] = 1;  // one variable, without a name
  h.m_PlotSlot[0].strVarName[0] = "";
  EXPECT_EQ(h.GenerateHistoryPlotData(1), 0);
  // The hand model has no stage files: the reader says so first.
  std::vector<std::string> got = host.messages();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "Output file reading stopped at Load Stage 1");
  got.erase(got.begin());
  EXPECT_EQ(got, (std::vector<std::string>{"No Variable has been selected", "No Variable has been selected",
                                                       "Include two variables for plot",
                                                       "Some of the included variables are not selected"}));
  EXPECT_TRUE(h.PlotReady(1));
  EXPECT_EQ(h.GenerateHistoryPlotData(4), 0);
  EXPECT_EQ(h.GenerateHistoryPlotData(0), 1);
}

}  // namespace
