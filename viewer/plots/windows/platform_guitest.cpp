// The data platform, its export, the plotter view and the Axis Change
// dialog in Pelix, driven through the test probe on the pushover job.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/jobfolder.h"
#include "testkit/probe_driver.h"

namespace {

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;
using kxtest::XServer;

std::string PushoverDir() {
  const char* dir = std::getenv("KX_PLOTS_PUSHOVER_DIR");
  return dir ? dir : "/nonexistent";
}

// The platform with the load stage, node 11's dx and node 1's dx, stages
// 78 to 80.
const std::vector<std::string> kColumns = {
    // The View Options panel opens with the job; it goes first, so that the
    // probe's dialog lines reach the data platform.
    "open " + PushoverDir() + "/KOLVEX.JOB", "wait 200", "dialog cancel", "cmd 32973", "wait 200",
    "dialog set 1020 1", "dialog set 1029 Top dx", "dialog set 1019 11", "dialog set 1018 1",
    "dialog set 1030 Base dx", "dialog set 1026 1", "dialog set 1017 1",
    "dialog set 1024 78", "dialog set 1027 80"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Generate Data twice appends two blocks; the export writes the file the
// save dialog named with ".xls" appended; Plot opens one plotter view, a
// second Plot replaces it.
TEST(PelixDataPlatform, GenerateExportAndPlot) {
  XServer x;
  ASSERT_TRUE(x.ok());
  ProbeDirs d;
  const std::string target = d.probe() + "/table";
  std::ofstream(d.probe() + "/save_name") << target << "\n";
  const auto r = RunPelix(x, d.probe(), d.home(),
                          with(kColumns, {"dump opened.txt", "dialog set 1012 click", "dialog set 1012 click",
                                          "dialog set 1013 click", "dump generated.txt", "dialog set 1025 click",
                                          "wait 200", "dialog set 1025 click", "wait 300", "dump plotted.txt",
                                          "shot plotter.png",
                                          "quit"}),
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : ReadMessages(d.probe())) ADD_FAILURE() << m;
  auto s = ReadDump(d.file("opened.txt"));
  EXPECT_EQ(s["data_platform"], "shown");
  s = ReadDump(d.file("generated.txt"));
  EXPECT_EQ(s["data_platform.range"], "78 80");
  // Two blocks of eight lines and three rows.
  EXPECT_EQ(s["data_platform.text_lines"], "22");
  const std::string text = kxtest::slurp(target + ".xls");
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "  Load Stage\t      Top dx\t     Base dx\t");
  EXPECT_EQ(lines[5].substr(0, 13), "          80\t");
  s = ReadDump(d.file("plotted.txt"));
  EXPECT_EQ(s["plotter_views"], "1");
  // The plotter's series: the two curves (blue, red) in the plot frame.
  EXPECT_TRUE(kxtest::slurp(d.probe() + "/plotter.png").size() > 0);
}

// The messages: the save dialog cancelled, nothing ticked, a Plot with only
// the load stage; the X-axis check of column 3 disables the others.
TEST(PelixDataPlatform, MessagesAndXAxisChecks) {
  XServer x;
  ASSERT_TRUE(x.ok());
  ProbeDirs d;
  const auto r = RunPelix(x, d.probe(), d.home(),
                          with(kColumns, {"dialog set 1013 click", "dialog set 1018 0", "dialog set 1017 0",
                                          "dialog set 1025 click", "dialog set 1020 0", "dialog set 1012 click",
                                          "dialog set 1040 1", "dump xaxis.txt", "dialog set 1040 0",
                                          "dump cleared.txt", "dialog set 1024 abc", "dialog set 1012 click",
                                          "dump refused.txt", "dialog set 1024 1",
                                          // Variable1: N1 from the Select Variable picker; Variable2
                                          // cancelled.
                                          "dialog set 1034 click", "dialog set 1170 1", "dialog ok",
                                          "dialog set 1039 click", "dialog cancel", "dump picked.txt", "quit"}),
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  const auto messages = ReadMessages(d.probe());
  // The last: a stage field that holds no number is refused by the data
  // exchange, and nothing is generated.
  EXPECT_EQ(messages, (std::vector<std::string>{"No File Selected!", "Include two variables for plot",
                                                "No Variable has been selected", "No Variable has been selected",
                                                "Enter an integer."}));
  EXPECT_EQ(ReadDump(d.file("refused.txt"))["data_platform.text_lines"], "0");
  auto picked = ReadDump(d.file("picked.txt"));
  EXPECT_EQ(picked["data_platform.column.1"], "124 N1");
  // The cancelled column has no title and keeps its code.
  const std::string before = ReadDump(d.file("cleared.txt"))["data_platform.column.2"];
  const std::string code = before.substr(0, before.find(' '));
  EXPECT_EQ(before.substr(code.size()), " Base dx");
  const std::string after = picked["data_platform.column.2"];
  EXPECT_EQ(after.substr(0, after.find(' ')), code);
  EXPECT_EQ(after.find("Base"), std::string::npos);
  auto s = ReadDump(d.file("xaxis.txt"));
  EXPECT_EQ(s["data_platform.x_axis"], "3");
  EXPECT_EQ(s["data_platform.enabled"], "0 0 0 1 0 0");
  s = ReadDump(d.file("cleared.txt"));
  EXPECT_EQ(s["data_platform.x_axis"], "0");
  EXPECT_EQ(s["data_platform.enabled"], "1 1 1 1 1 1");
}

// Axis Change: APPLY with valid values turns the x-y plot on and keeps the
// dialog; equal limits are stored without switching on; Cancel then a new
// showing brings back the model's settings.
TEST(PelixAxisChange, ApplyEqualLimitsAndCancel) {
  XServer x;
  ASSERT_TRUE(x.ok());
  ProbeDirs d;
  const std::vector<std::string> valid = {"dialog set 1019 0",  "dialog set 1020 10", "dialog set 1021 0",
                                          "dialog set 1022 5",  "dialog set 1027 1",  "dialog set 1028 1",
                                          "dialog set 1029 2",  "dialog set 1030 1",  "dialog set 1033 0",
                                          "dialog set 1034 1"};
  const auto r = RunPelix(
      x, d.probe(), d.home(),
      with(with({"open " + PushoverDir() + "/KOLVEX.JOB", "wait 200", "dialog cancel", "cmd 32973", "wait 200",
                 "dialog set 1096 click",
                 "wait 300", "dump shown.txt", "shot frame.png", "dialog set 1020 0", "dialog set 1019 0", "dialog set 1021 0",
                 "dialog set 1022 0", "dialog set 1095 click", "dump zeros.txt"},
                valid),
           {"dialog set 1095 click", "dump applied.txt", "wait 300", "shot graph.png", "dialog set 1020 0",
            "dialog set 1095 click",
            "dump equal.txt", "dialog set 1019 7", "dialog cancel", "dump cancelled.txt", "cmd 32973",
            "dialog set 1096 click", "wait 100", "dump reshown.txt", "quit"}),
      {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : ReadMessages(d.probe())) ADD_FAILURE() << m;
  auto s = ReadDump(d.file("shown.txt"));
  EXPECT_EQ(s["axis_dialog"], "shown");
  const std::string before = s["xy_plot"];
  EXPECT_EQ(before.substr(0, 1), "0");
  s = ReadDump(d.file("zeros.txt"));
  EXPECT_EQ(s["xy_plot"], before);  // all four limits 0: nothing changes
  s = ReadDump(d.file("applied.txt"));
  EXPECT_EQ(s["axis_dialog"], "shown");
  // The settings are stored and the picture is rebuilt with the x-y plot in
  // place of the frame (the scene's plot mode lasts one build).
  EXPECT_EQ(s["xy_plot"].substr(2), "0 10 0 5");
  const std::string frame = kxtest::slurp(d.probe() + "/frame.png");
  const std::string graph = kxtest::slurp(d.probe() + "/graph.png");
  EXPECT_FALSE(frame.empty());
  EXPECT_FALSE(graph.empty());
  EXPECT_NE(frame, graph);
  s = ReadDump(d.file("equal.txt"));
  EXPECT_EQ(s["xy_plot"].substr(2), "0 0 0 5");  // stored without a message
  s = ReadDump(d.file("cancelled.txt"));
  EXPECT_EQ(s["axis_dialog"], "hidden");
  s = ReadDump(d.file("reshown.txt"));
  EXPECT_EQ(s["axis_dialog"], "shown");
  EXPECT_EQ(s["axis_dialog.fields"].substr(0, 4), "0 0 ");
}

}  // namespace
