// The Plots command, the member detail view and the Details dialog in Pelix,
// driven through the test probe on the pushover job.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"

namespace {

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;

// Each test drives Pelix under an X server of its own.
using PelixPlots = kxtest::PelixTest;

std::string PushoverJob() {
  const char* dir = std::getenv("KX_PLOTS_PUSHOVER_DIR");
  return std::string(dir ? dir : "/nonexistent") + "/KOLVEX.JOB";
}

TEST_F(PelixPlots, PlotsCommandOpensTheDetailViewAndTheDetailsDialog) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1200 900", "open " + PushoverJob(), "cmd 33091", "wait 300", "dump plots.txt",
                           // Plot One: the axial force of member 1 against the load stage.
                           "dialog set 1097 4", "wait 4000", "dump collected.txt", "shot detail.png",
                           "dialog set 1571 click", "wait 200", "dump stepped.txt",
                           // View Options in the detail view hides the dialog; the
                           // next paint shows it again on the plot Three panel.
                           "cmd 33086", "wait 300", "dump toggled.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  const auto messages = ReadMessages(d.probe());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0],
            "Please note that plot functions consume large amounts of memory and you may experience associated "
            "issues.");
  for (const auto& m : messages) EXPECT_EQ(m.find("probe:"), std::string::npos) << m;

  auto s = ReadDump(d.file("plots.txt"));
  // A fresh view: all three plots none, so ready at once.
  EXPECT_EQ(s["plot 1"], "preset 9, ready");
  EXPECT_EQ(s["plot 3"], "preset 9, ready");
  EXPECT_EQ(s["plot_range"], "1 80");
  EXPECT_EQ(s["detailed_view"].substr(0, 4), "open");
  EXPECT_EQ(s["details_dialog"], "shown");
  EXPECT_EQ(s["details_group"], "Load Stage (upper limit = 80)");
  EXPECT_EQ(s["details_edits"], "1 1");
  // Ten presets, ten members, twenty concrete and two steel layers; eleven
  // nodes keep every plot list and no window buttons.
  EXPECT_EQ(s["details_lists"], "10 10 20 2");
  EXPECT_EQ(s["details_enabled"], "1 0");

  s = ReadDump(d.file("collected.txt"));
  EXPECT_EQ(s["plot 1"], "preset 4, ready");
  s = ReadDump(d.file("stepped.txt"));
  EXPECT_EQ(s["detail_stages"], "1 2");
  EXPECT_EQ(s["details_edits"], "1 2");
  s = ReadDump(d.file("toggled.txt"));
  EXPECT_EQ(s["details_dialog"], "shown");
  const std::string offset = s["details_dialog_offset"];
  int dx = 99, dy = 99;
  ASSERT_EQ(std::sscanf(offset.c_str(), "%d %d", &dx, &dy), 2) << offset;
  EXPECT_LE(std::abs(dx), 1);
  EXPECT_LE(std::abs(dy), 1);
}

// Stage jumps of the main view and quick plot choices while the histories
// are collected: the series come out as a quiet pass collects them, no
// stage file is reported damaged, and the main view ends at the stage it
// shows, coloured for that stage.
TEST_F(PelixPlots, StageJumpsWhileTheHistoriesAreCollectedLeaveThemWhole) {
  std::vector<std::string> script = {"size 1000 800", "open " + PushoverJob(), "cmd 33037", "cmd 32987",
                                     "stage 5", "wait 300", "dump reference.txt", "cmd 33091",
                                     // A quiet pass of M - LS first.
                                     "dialog set 1097 6", "until 60000 plot 1 = preset 6, ready", "dump quiet.txt",
                                     // The same plot again, with jumps and plot choices meanwhile.
                                     "dialog set 1097 6"};
  const int stages[] = {30, 2, 61, 17, 80, 44, 9, 72, 28, 55};
  for (int i = 0; i < 40; ++i) {
    script.push_back("stage " + std::to_string(stages[i % 10]));
    if (i % 8 == 3) script.push_back("dialog set 1575 5");
    if (i % 8 == 5) script.push_back("dialog set 1576 7");
    if (i % 8 == 7) script.push_back("dialog set 1097 6");
    script.push_back("wait 20");
  }
  script.insert(script.end(), {"until 90000 plots_ready = yes", "stage 5", "wait 300", "dump final.txt", "quit"});
  const auto r = RunPelix(x, d.probe(), d.home(), script, {}, 400);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  int refused = 0;
  for (const auto& m : ReadMessages(d.probe())) {
    // A plot chosen while a pass runs is refused with a message.
    refused += m == "Wait for data to finish loading!";
    EXPECT_EQ(m.find("Incomplete load file found!"), std::string::npos) << m;
    EXPECT_EQ(m.find("Output file reading stopped"), std::string::npos) << m;
    EXPECT_EQ(m.find("probe:"), std::string::npos) << m;
  }
  auto quiet = ReadDump(d.file("quiet.txt"));
  auto ref = ReadDump(d.file("reference.txt"));
  auto last = ReadDump(d.file("final.txt"));
  ASSERT_EQ(quiet["plot 1"], "preset 6, ready");
  ASSERT_EQ(last["plot 1"], "preset 6, ready");
  // Every choice was either taken (and its plot collected) or refused.
  EXPECT_TRUE(last["plot 2"] == "preset 5, ready" || refused > 0) << last["plot 2"];
  EXPECT_TRUE(last["plot 3"] == "preset 7, ready" || refused > 0) << last["plot 3"];
  EXPECT_EQ(last["plots_ready"], "yes");
  EXPECT_FALSE(quiet["plot_series 1"].empty());
  EXPECT_EQ(last["plot_series 1"], quiet["plot_series 1"]);
  EXPECT_EQ(ref["pane.1"], "Load stage: 5");
  EXPECT_EQ(last["pane.1"], "Load stage: 5");
  EXPECT_EQ(last["doc.stage"], "5");
  EXPECT_EQ(last["mesh.legend_range"], ref["mesh.legend_range"]);
}

// Closing the job while a worker collects: the workers are stopped and
// joined with the main view; nothing crashes or hangs.
TEST_F(PelixPlots, ClosingTheJobWhileAWorkerRuns) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 800", "open " + PushoverJob(), "cmd 33091", "dialog set 1097 0",
                           // The detail window closes alone, then the job with its
                           // main window.
                           "cmd 57602", "dump detail_closed.txt", "cmd 57602", "dump closed.txt", "open " + PushoverJob(), "dump reopened.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("detail_closed.txt"));
  EXPECT_EQ(s["documents"], "1");
  EXPECT_EQ(s["detailed_view"], "closed");
  s = ReadDump(d.file("closed.txt"));
  EXPECT_EQ(s["documents"], "0");
  s = ReadDump(d.file("reopened.txt"));
  EXPECT_EQ(s["documents"], "1");
  // A new main view: no plot collected yet.
  EXPECT_EQ(s["plot 1"], "preset 9, loading");
  EXPECT_EQ(s["details_dialog"], "none");
}

}  // namespace
