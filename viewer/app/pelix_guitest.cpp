// Pelix under its own Xvfb, driven through the test probe.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;

namespace {

const char* const kToolbar =
    "57601 | 32965 | 32977 32991 32978 | 32960 32961 32962 32996 33084 33087 | 33086 | 32963 32964 32973 32986 "
    "32987 | 32989 | 33078 33079 33076 33077 | 33088 33090 | 33091 33093 33092 33095";

// Each test drives Pelix under an X server of its own.
using PelixStartUp = kxtest::PelixTest;

}  // namespace

TEST_F(PelixStartUp, SplashMenusToolbarAndStatusPanes) {
  const auto r = RunPelix(x, d.probe(), d.home(), {"dump start.txt", "wait 3800", "dump later.txt", "cmd 59393", "dump hidden.txt", "quit"});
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
  // The crack view's string has no tooltip part: its prompt serves.
  EXPECT_EQ(s["tool_tip.10"], "Crack view of selected member");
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
  // Without a job the status-bar toggle only hides the bar.
  auto hidden = ReadDump(d.file("hidden.txt"));
  EXPECT_EQ(hidden["status_bar"], "hidden");
  EXPECT_EQ(hidden["pane.1"], "Load Stage");
}

TEST_F(PelixStartUp, BareFileArgumentAndCtrlOOpenNothing) {
  const std::string job = d.root() + "/KOLVEX.JOB";
  ProbeDirs::Shell("cp '" + std::string(KX_EXAMPLES_DIR) + "/portal-eqr/KOLVEX.JOB' '" + job + "'");
  // The first key closes the splash and is swallowed; the second reaches
  // the frame, where no accelerator opens a file dialog.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"dump start.txt", "key Ctrl+O", "dump first.txt", "key Ctrl+O", "wait 300", "dump.txt",
                           "dump second.txt", "cmd 57664", "dump about.txt", "dialog ok", "dump second-about.txt",
                           "quit"},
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
  // Help > About opens the modal About box, which the probe's "dialog ok" ends.
  auto about = ReadDump(d.file("about.txt"));
  EXPECT_EQ(about["shown_dialogs"], "1");
  EXPECT_EQ(about["dialog.1"], "About Pelix");
  EXPECT_EQ(ReadDump(d.file("second-about.txt"))["shown_dialogs"], "0");
  // "dump.txt" is not a verb: the probe logs it and goes on.
  const auto m = kxtest::ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "probe: dump.txt");
}

namespace {

// The portal example run by the engine once for the tests that open it.
class PelixJob : public kxtest::PelixJobTest<PelixJob> {
 protected:
  static void SetUpTestSuite() { RunJob("portal-eqr", "/tmp/pelixjobXXXXXX"); }
};

using kxtest::ReadText;

// The rows (first word a number) of the table under a title of a stage file.
std::vector<std::vector<double>> TableRows(const std::string& text, const std::string& title) {
  std::vector<std::vector<double>> rows;
  const size_t at = text.find(title);
  if (at == std::string::npos) return rows;
  std::istringstream in(text.substr(at));
  std::string l;
  int blank = 0;
  std::getline(in, l);
  while (std::getline(in, l)) {
    std::istringstream w(l);
    std::vector<double> row;
    double v;
    while (w >> v) row.push_back(v);
    if (!row.empty() && w.eof()) {
      rows.push_back(row);
      blank = 0;
    } else if (l.find_first_not_of(" \r") == std::string::npos && !rows.empty() && ++blank == 1) {
      break;
    }
  }
  return rows;
}

std::string Fixed2(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

}  // namespace

TEST_F(PelixJob, OpensThePortalAndFillsTheStatusPanes) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 400", "open " + Job(), "dump open.txt", "shot view.png", "cmd 59393",
                           "dump hidden.txt", "cmd 59393", "cmd 57602", "dump closed.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  auto s = ReadDump(d.file("open.txt"));
  EXPECT_EQ(s["documents"], "1");
  EXPECT_EQ(s["load_status_window"], "closed");
  EXPECT_EQ(s["load_status.1"], "Loading job file... complete!");
  EXPECT_EQ(s["load_status.2"], "Loading expanded structure file S5E... complete!");
  EXPECT_EQ(s["load_status.3"], "Loading expanded load file(s) L5E... complete!");
  EXPECT_EQ(s["load_status.4"], "Loading expanded analysis result file(s) A5E... complete!");
  EXPECT_EQ(s["load_status.5"], "");
  EXPECT_EQ(s["window.caption"], Job());
  EXPECT_EQ(s["title"], "Pelix - KOLVEX.JOB");
  // The first update shows the members in their material colours.
  EXPECT_EQ(s["doc.caption"], "          Material Type");
  EXPECT_EQ(s["camera.rotation"], "0 0 0");
  EXPECT_EQ(s["camera.translation"], "0 0 -5");
  EXPECT_EQ(s["camera.background"], "0.753 0.753 0.753");
  EXPECT_EQ(s["menu_label 57602"], "&Close");
  // The View Options panel opens with the job.
  EXPECT_EQ(s["tool 267"], "shown");
  // View > Status Bar hides the bar and writes the stage in its own form.
  auto hidden = ReadDump(d.file("hidden.txt"));
  EXPECT_EQ(hidden["status_bar"], "hidden");
  EXPECT_EQ(hidden["menu 59393"], "unchecked, enabled");
  EXPECT_EQ(hidden["pane.1"], "   Load stage = 1");
  // File > Close ends the job window; the no-job menu is back.
  auto closed = ReadDump(d.file("closed.txt"));
  EXPECT_EQ(closed["documents"], "0");
  EXPECT_EQ(closed.count("window.caption"), 0u);
  EXPECT_EQ(closed.count("menu 57602"), 0u);
  EXPECT_EQ(closed["status_bar"], "shown");
  EXPECT_EQ(closed["title"], "Pelix");

  // The panes after the first build, against the stage file read by hand.
  const std::string a5e = ReadText(dir_ + "/PORT_01.A5E");
  const auto reactions = TableRows(a5e, "SUPPORT REACTIONS");
  ASSERT_EQ(reactions.size(), 2u);
  double fx = 0, fy = 0, fm = 0;
  for (const auto& row : reactions) {
    ASSERT_EQ(row.size(), 4u);
    fx += row[1];
    fy += row[2];
    fm += row[3];
  }
  const auto disp = TableRows(a5e, "JOINT DISPLACEMENTS");
  ASSERT_EQ(disp.size(), 7u);
  size_t at = 0;
  double max = 0;
  for (size_t k = 0; k < disp.size(); ++k)
    for (int c = 1; c <= 3; ++c)
      if (std::fabs(disp[k][c]) > max) {
        max = std::fabs(disp[k][c]);
        at = k;
      }
  EXPECT_EQ(s["pane.1"], "Load stage: 1");
  EXPECT_EQ(s["pane.2"], "Convergence: 1.000000");
  EXPECT_EQ(s["pane.3"], "Fx= " + Fixed2(fx) + " Fy= " + Fixed2(fy) + " Fz= " + Fixed2(fm) + " (kN&m)");
  EXPECT_EQ(s["pane.4"], "Dx = " + Fixed2(disp[at][1]) + " Dy = " + Fixed2(disp[at][2]) + " Dz= " +
                             Fixed2(disp[at][3]) + " (mm&rad)");
  EXPECT_EQ(s["pane.5"], "Node = " + std::to_string(int(disp[at][0])));
  EXPECT_EQ(s["pane.6"], "Mode: Dynamic  Elapsed Time: 0.0000000 sec");
  ASSERT_EQ(s["client_size"], "1000 700");
  // Every pane is wide enough for its whole text, and the panes together
  // stay within the bar (the widths of the frame's rule, client width x 0.7
  // / 100, 6, 6, 3.5, 3.5, 11, 3, are widened for texts that need more).
  int total = 0;
  for (int i = 0; i < 7; ++i) {
    const int width = std::stoi(s["pane_width." + std::to_string(i)]);
    const int text = std::stoi(s["pane_text_width." + std::to_string(i)]);
    if (i > 0) EXPECT_GE(width, text + 8) << i << " " << s["pane." + std::to_string(i)];
    total += width;
  }
  EXPECT_LE(total, 1000);

  // The picture: background in a corner, the frame's members where the
  // camera (straight on, 5 units away, 60 degrees) puts them.
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  wxImage img;
  ASSERT_TRUE(img.LoadFile(d.file("view.png"), wxBITMAP_TYPE_PNG));
  const int w = img.GetWidth(), h = img.GetHeight();
  EXPECT_EQ(s["view.pixel_size"], std::to_string(w) + " " + std::to_string(h));
  auto pixel = [&](int px, int py) {
    return std::array<int, 3>{img.GetRed(px, py), img.GetGreen(px, py), img.GetBlue(px, py)};
  };
  const std::array<int, 3> grey{192, 192, 192};
  EXPECT_EQ(pixel(2, 2), grey);
  EXPECT_EQ(pixel(w - 3, 2), grey);
  // Scene point (sx, sy, 0) on screen.
  const double t = std::tan(30.0 * 3.14159265358979 / 180.0) * 5.0, aspect = double(w) / h;
  auto screen = [&](double sx, double sy) {
    return std::pair<int, int>{int((sx / (t * aspect) + 1) / 2 * w), int((1 - sy / t) / 2 * h)};
  };
  auto drawnNear = [&](std::pair<int, int> p) {
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (pixel(p.first + dx, p.second + dy) != grey) return true;
    return false;
  };
  // The portal, 6 m by 3 m, normalised to x from -1.5 to 1.5 and y from
  // -0.75 to 0.75: both columns at mid-height and the beam at mid-span are
  // drawn; the open middle of the portal is not.
  EXPECT_TRUE(drawnNear(screen(-1.5, 0.0)));
  EXPECT_TRUE(drawnNear(screen(1.5, 0.0)));
  EXPECT_TRUE(drawnNear(screen(0.75, 0.75)));
  EXPECT_FALSE(drawnNear(screen(0.75, 0.0)));
  EXPECT_FALSE(drawnNear(screen(-0.75, -0.3)));
}

TEST_F(PelixJob, AJobWithoutItsStructureEchoOpensNoWindow) {
  const std::string job = CopyJob(d, "nos5e");
  ProbeDirs::Shell("rm '" + job + "/PORTAL.S5E'");
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"open " + job + "/KOLVEX.JOB", "dump open.txt", "open " + Job(),
                           "open " + job + "/KOLVEX.JOB", "dump second.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  const auto m = kxtest::ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].rfind("Error: no structure file found at expected location: \n\n" + job + "/", 0), 0u) << m[0];
  EXPECT_EQ(m[1], m[0]);
  // With another job open, the failed one leaves that job's window as it was.
  auto second = ReadDump(d.file("second.txt"));
  EXPECT_EQ(second["documents"], "1");
  EXPECT_EQ(second["window.caption"], Job());
  EXPECT_EQ(second["title"], "Pelix - KOLVEX.JOB");
  auto s = ReadDump(d.file("open.txt"));
  EXPECT_EQ(s["documents"], "0");
  EXPECT_EQ(s.count("window.caption"), 0u);
  EXPECT_EQ(s["load_status_window"], "closed");
  EXPECT_EQ(s["load_status.1"], "Loading job file... complete!");
  // The loader stops before it reports the structure step: its line keeps
  // the text of the step in progress.
  EXPECT_EQ(s["load_status.2"].rfind("Loading expanded structure file S5E", 0), 0u);
  EXPECT_EQ(s["load_status.2"].find("complete"), std::string::npos);
}

TEST_F(PelixJob, BadJobsNeverCrashOrHang) {
  const std::string garbage = d.root() + "/garbage";
  ProbeDirs::Shell("mkdir -p '" + garbage + "' && head -c 20000 /dev/urandom > '" + garbage + "/KOLVEX.JOB'");
  const std::string unrun = d.root() + "/unrun";
  ProbeDirs::Shell("mkdir -p '" + unrun + "' && cp '" + std::string(KX_EXAMPLES_DIR) + "/portal-eqr/'* '" + unrun + "/'");
  // A structure echo that cannot be read as a file.
  const std::string folder = CopyJob(d, "folder");
  ProbeDirs::Shell("rm '" + folder + "/PORTAL.S5E' && mkdir '" + folder + "/PORTAL.S5E'");
  // Stage files cut short.
  const std::string cut = CopyJob(d, "cut");
  ProbeDirs::Shell("cd '" + cut + "' && for f in PORT_*.A5E; do head -c 700 \"$f\" > t && mv t \"$f\"; done");
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"open " + garbage + "/KOLVEX.JOB", "open " + unrun + "/KOLVEX.JOB",
                           "open " + folder + "/KOLVEX.JOB", "open " + cut + "/KOLVEX.JOB", "dump open.txt",
                           "shot view.png", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("open.txt"));
  EXPECT_EQ(s["load_status_window"], "closed");
  // No dialog is left but the View Options panel of a job that opened.
  EXPECT_EQ(s["shown_dialogs"], s["documents"]);
  if (s["documents"] == "1") EXPECT_EQ(s["dialog.1"], "View Options");
  // Every job that failed showed the loader's message; none left a window
  // without a loaded job.
  const auto m = kxtest::ReadMessages(d.probe());
  EXPECT_GE(m.size(), 3u);
  for (const auto& text : m) EXPECT_EQ(text.find("probe: open"), std::string::npos) << text;
  EXPECT_LE(std::stoi(s["documents"]), 1);
}

TEST_F(PelixJob, RecentFilesKeepFiveJobsAcrossARestartAndAZeroHeightWindowIsDrawn) {
  std::vector<std::string> script, jobs;
  for (int i = 1; i <= 6; ++i) {
    jobs.push_back(CopyJob(d, "job" + std::to_string(i)) + "/KOLVEX.JOB");
    script.push_back("open " + jobs.back());
  }
  for (const char* l : {"size 1000 0", "wait 300", "dump zero.txt", "shot zero.png", "size 1000 700", "wait 300",
                        "shot again.png", "dump first.txt", "quit"})
    script.push_back(l);
  auto r = RunPelix(x, d.probe(), d.home(), script);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto first = ReadDump(d.file("first.txt"));
  EXPECT_EQ(first["documents"], "6");
  EXPECT_EQ(first["window.caption"], jobs[5]);
  auto zero = ReadDump(d.file("zero.txt"));
  EXPECT_EQ(zero["documents"], "6");
  r = RunPelix(x, d.probe(), d.home(), {"dump restart.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("restart.txt"));
  EXPECT_EQ(s["documents"], "0");
  EXPECT_EQ(s["recent_count"], "5");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s["recent." + std::to_string(i)], jobs[6 - i]) << i;
  // The recent files are items of the File menu's Recent File list.
  EXPECT_EQ(s["menu_label 57616"].find(jobs[5]) != std::string::npos, true) << s["menu_label 57616"];
}
