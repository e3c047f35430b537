// Pelix under its own Xvfb, driven through the test probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;
using kxtest::XServer;

namespace {

const char* const kToolbar =
    "57601 | 32965 | 32977 32991 32978 | 32960 32961 32962 32996 33084 33087 | 33086 | 32963 32964 32973 32986 "
    "32987 | 32989 | 33078 33079 33076 33077 | 33088 33090 | 33091 33093 33092 33095";

}  // namespace

TEST(PelixStartUp, SplashMenusToolbarAndStatusPanes) {
  XServer x;
  ASSERT_TRUE(x.ok());
  ProbeDirs d;
  const auto r = RunPelix(x, d.probe(), d.home(), {"dump start.txt", "wait 3800", "dump later.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("start.txt"));
  EXPECT_EQ(s["splash"], "shown 533 658");
  EXPECT_EQ(s["title"], "Pelix");
  EXPECT_EQ(s["menubar"], "&File &View &Help");
  EXPECT_EQ(s["menu_label 57601"], "&Open...");
  EXPECT_EQ(s["menu_label 57606"], "P&rint Setup...");
  EXPECT_EQ(s["menu_label 57665"], "E&xit");
  EXPECT_EQ(s["menu_label 59392"], "&Toolbar");
  EXPECT_EQ(s["menu 59393"], "checked, enabled");
  EXPECT_EQ(s["menu_label 57664"], "&About Pelix...");
  EXPECT_EQ(s["accelerators"], "0");
  EXPECT_EQ(s["toolbar"], kToolbar);
  EXPECT_EQ(s["tool_count"], "28");
  EXPECT_EQ(s["tool_bitmap_size"], "30 30");
  EXPECT_EQ(s["tool_tip.2"], "Hotspot mode");
  EXPECT_EQ(s["tool_tip.10"], "");
  EXPECT_EQ(s["tool_tip.18"], "Navigation Dialog");
  EXPECT_EQ(s["status_panes"], "7");
  const char* texts[] = {"", "Load Stage", "Convergence Factor", "Applied Loads", "X and Y Deformations", "Active Node",
                         "Analysis Mode and Elapsed Time"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s["pane." + std::to_string(i)], texts[i]) << i;
  // Widths when the bar was made, from the frame's client width then (the
  // frame is not resized under a server without a window manager).
  const int w = std::stoi(s["client_size"]);
  const int widths[] = {w / 1000, w / 10, w / 6, int(w / 3.5), int(w / 3.5), w / 11, w / 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s["pane_width." + std::to_string(i)], std::to_string(widths[i])) << i;
  EXPECT_EQ(s["status_font"], "Helvetica 14");
  EXPECT_EQ(ReadDump(d.file("later.txt"))["splash"], "none");
}

TEST(PelixStartUp, BareFileArgumentAndCtrlOOpenNothing) {
  XServer x;
  ASSERT_TRUE(x.ok());
  ProbeDirs d;
  const std::string job = d.root() + "/KOLVEX.JOB";
  ProbeDirs::Shell("cp '" + std::string(KX_EXAMPLES_DIR) + "/portal-eqr/KOLVEX.JOB' '" + job + "'");
  // The first key closes the splash and is swallowed; the second reaches
  // the frame, where no accelerator opens a file dialog.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"dump start.txt", "key Ctrl+O", "dump first.txt", "key Ctrl+O", "wait 300", "dump.txt",
                           "dump second.txt", "quit"},
                          {job});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto a = ReadDump(d.file("start.txt"));
  EXPECT_EQ(a["documents"], "0");
  EXPECT_EQ(a["splash"], "shown 533 658");
  auto b = ReadDump(d.file("first.txt"));
  EXPECT_EQ(b["splash"], "none");
  auto c = ReadDump(d.file("second.txt"));
  EXPECT_EQ(c["documents"], "0");
  EXPECT_EQ(c["shown_dialogs"], "0");
  // "dump.txt" is not a verb: the probe logs it and goes on.
  const auto m = kxtest::ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "probe: dump.txt");
}
