#include "viewer/plots/details_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/plots/history_plots.h"
#include "viewer/plots/plots_fixture.h"

namespace {

class Actions : public CDetailsActions {
 public:
  void ShowMessageBox(const std::string& text) override { log.push_back("message: " + text); }
  void InvalidatePlots() override { log.push_back("plots"); }
  void InvalidatePlot(int k) override { log.push_back("plot " + std::to_string(k)); }
  void InvalidateUpperPanels() override { log.push_back("upper"); }
  void InvalidateDetailView() override { log.push_back("view"); }
  void HideDialog() override { log.push_back("hide"); }
  void InvalidateDialog() override { log.push_back("dialog"); }
  void RunPlotsCommand() override { log.push_back("plots command"); }
  std::vector<std::string> log;
};

// A dialog over a hand model of the given size, its lists filled as the
// Plots command fills them, all three plots ready.
struct Dialog {
  plotstest::HandModel hm;
  plotstest::Messages msgs;  // the stage reader's, for stages without files
  CHistoryPlots view;
  Actions actions;
  CDetailsDialogModel dlg{view, actions};
  Dialog(int nodes, int stages) : hm(3, 4, 5, 2, stages) {
    hm.m->Summary()->SetNodeCount(nodes);
    view.m_pSceneGraph = &hm.scene;
    view.InitPlotRecords();
    for (PlotSlot& s : view.m_PlotSlot) s.bDataReady = 1;
    dlg.OnInitDialog();
    dlg.OnInitDialog();
  }
};

TEST(DetailsDialog, ListsAreFilledByTheSecondInitialisationOnly) {
  plotstest::HandModel hm(3, 4, 5, 2, 30);
  CHistoryPlots view;
  view.m_pSceneGraph = &hm.scene;
  view.InitPlotRecords();
  Actions actions;
  CDetailsDialogModel dlg(view, actions);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.m_strGroup, "Load Stage (upper limit = 30)");
  EXPECT_EQ(dlg.m_strFrom, "1");
  EXPECT_EQ(dlg.m_strTo, "1");
  EXPECT_TRUE(dlg.m_PlotList[0].empty());
  EXPECT_TRUE(dlg.m_MemberList.empty());
  dlg.OnInitDialog();
  const std::vector<std::string> presets = {"fs1 - es1", "fs2 - es2", "fc1 - ec1", "fc2 - ec2", "N - LS",
                                            "V - LS", "M - LS", "Unb Forces % - LS", "Convergence - LS", "None"};
  for (const auto& list : dlg.m_PlotList) EXPECT_EQ(list, presets);
  EXPECT_EQ(dlg.m_MemberList, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(dlg.m_ConcreteList.size(), 5u);
  EXPECT_EQ(dlg.m_SteelList, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(dlg.m_nPlotSel[1], 9);
  EXPECT_EQ(dlg.m_nMemberSel, 0);
  EXPECT_EQ(dlg.m_nConcreteSel, 0);
  // A later run refreshes without adding entries twice.
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.m_PlotList[0].size(), 10u);
}

TEST(DetailsDialog, EveryActionButTheMemberListWaitsForTheData) {
  Dialog d(50, 30);
  d.view.m_PlotSlot[1].bDataReady = 0;  // plot Two still being collected
  d.view.m_nPlotLastStage = 30;
  d.view.m_nDetailStage = 5;
  const std::string wait = "message: Wait for data to finish loading!";
  d.dlg.OnStageUp();
  d.dlg.OnStageDown();
  d.dlg.OnRefresh();
  d.dlg.OnReloadAllData();
  d.dlg.OnNextWindow();
  d.dlg.OnPrevWindow();
  for (int k = 1; k <= 3; ++k) d.dlg.OnSelchangePlot(k);
  EXPECT_EQ(d.actions.log, std::vector<std::string>(9, wait));
  EXPECT_EQ(d.view.m_nDetailStage, 5);
  EXPECT_EQ(d.view.m_PlotSlot[0].nPreset, 9);
  // The member list refills the layer lists all the same, and redraws.
  d.dlg.m_nMemberSel = 1;
  d.dlg.m_ConcreteList.clear();
  d.dlg.OnSelchangeMember();
  EXPECT_EQ(d.dlg.m_ConcreteList.size(), 5u);
  EXPECT_EQ(d.dlg.m_nConcreteSel, 0);
  std::vector<std::string> want(9, wait);
  want.insert(want.end(), {"plots", "upper"});
  EXPECT_EQ(d.actions.log, want);
  EXPECT_EQ(d.view.m_PlotSlot[0].nItem[0], 2);
}

// Up to 100 nodes every plot list can be chosen and the window buttons are
// off; above, plots Two and Three are fixed and the windows step the job.
TEST(DetailsDialog, EnableRulesAtTheNodeCountLimit) {
  struct Case { int nodes; bool lists, windows; };
  for (const Case c : {Case{99, true, false}, Case{100, true, false}, Case{101, false, true}}) {
    SCOPED_TRACE(c.nodes);
    Dialog d(c.nodes, 30);
    EXPECT_TRUE(d.dlg.m_bPlotEnabled[0]);
    EXPECT_EQ(d.dlg.m_bPlotEnabled[1], c.lists);
    EXPECT_EQ(d.dlg.m_bPlotEnabled[2], c.lists);
    EXPECT_EQ(d.dlg.m_bPrevEnabled, c.windows);
    EXPECT_EQ(d.dlg.m_bNextEnabled, c.windows);
  }
}

TEST(DetailsDialog, StageStepsStayInsideTheCollectedRange) {
  Dialog d(50, 30);
  d.view.m_nPlotFirstStage = 4;
  d.view.m_nPlotLastStage = 6;
  d.view.m_nDetailStage = 5;
  d.dlg.OnStageUp();
  EXPECT_EQ(d.view.m_nDetailStage, 6);
  EXPECT_EQ(d.dlg.m_strTo, "6");
  EXPECT_EQ(d.actions.log, (std::vector<std::string>{"plots", "upper"}));
  d.dlg.OnStageUp();  // at the last stage: nothing
  EXPECT_EQ(d.view.m_nDetailStage, 6);
  EXPECT_EQ(d.actions.log.size(), 2u);
  d.dlg.OnStageDown();
  d.dlg.OnStageDown();
  d.dlg.OnStageDown();  // at the first stage: nothing
  EXPECT_EQ(d.view.m_nDetailStage, 4);
  EXPECT_EQ(d.actions.log.size(), 6u);
}

TEST(DetailsDialog, RefreshAppliesTheEditsWithinTheRange) {
  Dialog d(50, 30);
  d.view.m_nPlotFirstStage = 1;
  d.view.m_nPlotLastStage = 30;
  d.view.m_nDetailStage = 10;
  // The last stage below the current one: no change, but a repaint.
  d.dlg.m_strFrom = "2";
  d.dlg.m_strTo = "8";
  d.dlg.OnRefresh();
  EXPECT_EQ(d.view.m_nDetailStage, 10);
  EXPECT_EQ(d.actions.log, std::vector<std::string>{"view"});
  d.dlg.m_strTo = "12abc";
  d.dlg.OnRefresh();
  EXPECT_EQ(d.view.m_nDetailFirstStage, 2);
  EXPECT_EQ(d.view.m_nDetailStage, 12);
  // Past the collected range: kept at its last stage.
  d.dlg.m_strTo = "99";
  d.dlg.OnRefresh();
  EXPECT_EQ(d.view.m_nDetailStage, 30);
  EXPECT_EQ(d.dlg.m_strTo, "30");
}

TEST(DetailsDialog, ReloadAppliesTheChoicesToEveryPlot) {
  Dialog d(50, 30);
  d.dlg.m_strFrom = "3";
  d.dlg.m_strTo = "9";
  d.dlg.m_nMemberSel = 2;
  d.dlg.m_nConcreteSel = 4;
  d.dlg.m_nSteelSel = 1;
  d.dlg.m_nPlotSel[0] = 4;
  d.dlg.m_nPlotSel[1] = 6;
  d.dlg.OnReloadAllData();
  EXPECT_EQ(d.actions.log, (std::vector<std::string>{"hide", "dialog", "plots command"}));
  EXPECT_EQ(d.view.m_nDetailFirstStage, 3);
  EXPECT_EQ(d.view.m_nDetailStage, 9);
  // The member of the detail view is every plot's.
  for (const PlotSlot& s : d.view.m_PlotSlot) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.nItem[i], 3);
    EXPECT_EQ(s.nItem[3], 1);
  }
  EXPECT_EQ(d.view.m_nLayer, 5);
  EXPECT_EQ(d.view.m_nRebarLayer, 2);
  EXPECT_EQ(d.view.m_PlotSlot[0].nPreset, 4);
  // Each plot keeps the choice of its list (Three: none).
  EXPECT_EQ(d.view.m_PlotSlot[1].nPreset, 6);
  EXPECT_EQ(d.view.m_PlotSlot[2].nPreset, 9);
  EXPECT_FALSE(d.view.AllPlotsReady());
  // Stages typed outside the job are kept inside it.
  for (PlotSlot& s : d.view.m_PlotSlot) s.bDataReady = 1;
  d.dlg.m_strFrom = "-4";
  d.dlg.m_strTo = "500";
  d.dlg.OnReloadAllData();
  EXPECT_EQ(d.view.m_nDetailFirstStage, 1);
  EXPECT_EQ(d.view.m_nDetailStage, 30);
}

// Windows of 50 over 120 stages: from 51..100 the next window would run to
// 150, so it is cut back to end at 120 and starts 50 before: 70..120. Back
// from 1..50 gives the one-stage window 1..1.
TEST(DetailsDialog, NextAndPrevWindowOverAHundredAndTwentyStages) {
  Dialog d(150, 120);
  d.view.m_nStageWindow = 50;
  d.view.m_nPlotFirstStage = 51;
  d.view.m_nPlotLastStage = 100;
  d.dlg.OnNextWindow();
  EXPECT_EQ(d.view.m_nPlotFirstStage, 70);
  EXPECT_EQ(d.view.m_nPlotLastStage, 120);
  EXPECT_EQ(d.dlg.m_strFrom, "70");
  EXPECT_EQ(d.dlg.m_strTo, "70");
  EXPECT_EQ(d.view.m_bLimitStageRange, 0);
  EXPECT_EQ(d.view.m_nDetailStage, 70);
  EXPECT_EQ(d.actions.log.back(), "plots command");

  for (PlotSlot& s : d.view.m_PlotSlot) s.bDataReady = 1;
  d.view.m_nPlotFirstStage = 1;
  d.view.m_nPlotLastStage = 50;
  d.dlg.OnNextWindow();
  EXPECT_EQ(d.view.m_nPlotFirstStage, 51);
  EXPECT_EQ(d.view.m_nPlotLastStage, 100);

  for (PlotSlot& s : d.view.m_PlotSlot) s.bDataReady = 1;
  d.view.m_nPlotFirstStage = 1;
  d.view.m_nPlotLastStage = 50;
  d.dlg.OnPrevWindow();
  EXPECT_EQ(d.view.m_nPlotFirstStage, 1);
  EXPECT_EQ(d.view.m_nPlotLastStage, 1);
  EXPECT_EQ(d.dlg.m_strFrom, "1");
}

TEST(DetailsDialog, PlotListChoices) {
  Dialog d(50, 1);
  d.dlg.m_nPlotSel[1] = 9;  // None: nothing collected, the panel repainted
  d.dlg.OnSelchangePlot(2);
  EXPECT_EQ(d.actions.log, std::vector<std::string>{"plot 2"});
  EXPECT_TRUE(d.view.PlotReady(2));
  EXPECT_FALSE(d.view.IsCollecting());
  d.dlg.m_nPlotSel[2] = 8;  // Convergence - LS
  d.dlg.OnSelchangePlot(3);
  EXPECT_EQ(d.view.m_PlotSlot[2].nPreset, 8);
  EXPECT_EQ(d.view.m_PlotSlot[2].nVarCode[0], 155);
  d.view.StopWorkers();
  EXPECT_EQ(d.actions.log.back(), "plot 3");
}

}  // namespace
