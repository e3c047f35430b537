#include "status_panes.h"

#include <gtest/gtest.h>

using pelix::StatusInputs;

namespace {

// A frame-edition stage with one active joint-force case, two supports and
// three joints.
StatusInputs Portal() {
  StatusInputs in;
  in.structureType = 5;
  in.currentStageIndex = 0;
  in.analysisMode = 1;
  in.hasConvergence = true;
  in.lastConvergence = 1.000012f;
  in.loadCases[0] = {2, 1, 0.05f};
  in.supportRestraints = {1, 4};
  in.reactionNodes = {1, 4};
  in.reactionX = {-10.5f, -9.5f};
  in.reactionY = {100.0f, 120.25f};
  in.reactionM = {12.0f, -2.0f};
  in.displacementNodes = {1, 2, 3, 4};
  in.displacementX = {0.0f, 2.5f, -2.75f, 0.0f};
  in.displacementY = {0.0f, -0.1f, 0.1f, 0.0f};
  in.displacementRot = {0.0f, 0.001f, 0.001f, 0.0f};
  return in;
}

}  // namespace

TEST(StatusPanes, WidthsForAClientWidthOf1000) {
  EXPECT_EQ(pelix::InitialPaneWidths(1000), (std::array<int, 7>{1, 100, 166, 285, 285, 90, 333}));
  EXPECT_EQ(pelix::RefreshPaneWidths(1000, 0.7f), (std::array<int, 7>{7, 116, 116, 200, 200, 63, 233}));
  // Footer Narrow pressed past zero: no pane gets a negative (stretching) width.
  EXPECT_EQ(pelix::RefreshPaneWidths(1000, -0.05f), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pelix::RefreshPaneWidths(0, 0.7f), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));
}

TEST(StatusPanes, PanesAreWidenedToTheirTextsWithinTheBar) {
  const std::array<int, 7> own{7, 116, 116, 200, 200, 63, 233};
  // Texts that fit: the frame's own widths.
  pelix::FittedPanes f = pelix::FitPaneWidths(own, {0, 90, 100, 180, 190, 60, 200}, 1000);
  EXPECT_TRUE(f.fits);
  EXPECT_EQ(f.widths, own);
  // Convergence and deformation texts wider than their panes: widened, the
  // room taken from the right-most panes that have some to spare.
  f = pelix::FitPaneWidths(own, {0, 100, 160, 220, 260, 70, 180}, 1000);
  EXPECT_TRUE(f.fits);
  EXPECT_EQ(f.widths, (std::array<int, 7>{7, 103, 160, 220, 260, 70, 180}));
  // Then the bar is narrower than the texts: nothing fits.
  f = pelix::FitPaneWidths(own, {0, 100, 170, 230, 272, 76, 190}, 900);
  EXPECT_FALSE(f.fits);
}

TEST(StatusPanes, TextsOfAStaticStage) {
  const auto t = pelix::ComputeStatusTexts(Portal());
  EXPECT_EQ(t.stage, "Load stage: 1");
  EXPECT_EQ(t.mode, "Mode: Static  Elapsed Time: -");
  EXPECT_EQ(t.convergence, "Convergence: 1.000012");
  ASSERT_TRUE(t.loadPanesWritten);
  EXPECT_EQ(t.loads, "Fx= -20.00 Fy= 220.25 Fz= 10.00 (kN&m)");
  ASSERT_TRUE(t.nodePanesWritten);
  EXPECT_EQ(t.deformations, "Dx = -2.75 Dy = 0.10 Dz= 0.00 (mm&rad)");
  EXPECT_EQ(t.node, "Node = 3");
}

TEST(StatusPanes, ModeStageAndConvergenceRules) {
  StatusInputs in = Portal();
  in.analysisMode = 4;
  in.elapsedTime = "0.125";
  in.hasConvergence = false;
  in.structureType = 2;
  in.currentStageIndex = 7;
  in.resultStageIndex = 3;
  auto t = pelix::ComputeStatusTexts(in);
  EXPECT_EQ(t.mode, "Mode: Dynamic  Elapsed Time: 0.125 sec");
  EXPECT_EQ(t.convergence, "Convergence: n/a");
  EXPECT_EQ(t.stage, "Load stage: 4");
  in.analysisMode = 2;
  EXPECT_EQ(pelix::ComputeStatusTexts(in).mode, "Mode: Static  Elapsed Time: -");
  // While a force diagram is shown, the saved texts and reactions are used.
  in = Portal();
  in.analysisMode = 3;
  in.diagramShown = true;
  in.viewOptionsStageText = "12";
  in.diagramElapsedTime = "9.5";
  in.diagramReactionX = {1.0f};  // shorter than the table: the rest adds nothing
  in.diagramReactionY = {2.0f, 3.0f};
  in.diagramReactionM = {};
  t = pelix::ComputeStatusTexts(in);
  EXPECT_EQ(t.stage, "Load stage: 12");
  EXPECT_EQ(t.mode, "Mode: Dynamic  Elapsed Time: 9.5 sec");
  EXPECT_EQ(t.loads, "Fx= 1.00 Fy= 5.00 Fz= 0.00 (kN&m)");
}

TEST(StatusPanes, ActiveLoadCaseDecidesWhetherLoadPanesChange) {
  struct Case {
    float increment;
    int kind;
    int count;
    bool written;
  } cases[] = {{0.0f, 1, 2, false}, {0.05f, 3, 2, false}, {0.05f, 2, 2, true}, {0.05f, 1, 0, false}};
  for (const Case& c : cases) {
    StatusInputs in = Portal();
    in.loadCases[0] = {c.count, c.kind, c.increment};
    EXPECT_EQ(pelix::ComputeStatusTexts(in).loadPanesWritten, c.written) << c.increment << " " << c.kind;
  }
  // Only the first active case counts, even when a later one has another kind.
  StatusInputs in = Portal();
  in.loadCases[0] = {0, 1, 0.05f};
  in.loadCases[1] = {1, 4, 1.0f};
  in.loadCases[2] = {1, 1, 1.0f};
  EXPECT_FALSE(pelix::ComputeStatusTexts(in).loadPanesWritten);
}

TEST(StatusPanes, ReactionSumsFollowTheRestraintList) {
  StatusInputs in = Portal();
  in.supportRestraints = {4, 4, 7};  // joint 4 twice, joint 7 without a reaction row
  EXPECT_EQ(pelix::ComputeStatusTexts(in).loads, "Fx= -19.00 Fy= 240.50 Fz= -4.00 (kN&m)");
}

TEST(StatusPanes, ActiveJointTiesKeepTheEarlierRecordAndDxBeforeDy) {
  StatusInputs in = Portal();
  in.displacementX = {0.0f, 2.0f, -2.0f, 0.0f};
  in.displacementY = {0.0f, 0.0f, 0.0f, 0.0f};
  in.displacementRot = {0.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(pelix::ComputeStatusTexts(in).node, "Node = 2");
  in.displacementX = {0.0f, 0.0f, 0.0f, 0.0f};
  auto t = pelix::ComputeStatusTexts(in);
  EXPECT_EQ(t.node, "Node = 1");  // a table of zeros gives the first record
  EXPECT_EQ(t.deformations, "Dx = 0.00 Dy = 0.00 Dz= 0.00 (mm&rad)");
  in.displacementNodes.clear();
  EXPECT_FALSE(pelix::ComputeStatusTexts(in).nodePanesWritten);
}
