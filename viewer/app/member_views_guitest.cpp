// The member pickers, the section step buttons and the hotspot dialog of
// Pelix on the pushover column the engine has just run, driven through the
// test probe under an Xvfb of its own.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"
#include "testkit/shot_pixels.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;

namespace {

using kxtest::ReadText;

// FCX of the concrete layers of a member in a stage file.
std::vector<double> Fcx(const std::string& text, int member) {
  std::vector<double> out;
  char head[32];
  std::snprintf(head, sizeof head, "MEMBER :%4d", member);
  size_t at = text.find(head);
  if (at == std::string::npos) return out;
  at = text.find("CONCRETE STRESSES", at);
  if (at == std::string::npos) return out;
  std::istringstream in(text.substr(at));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    int nc;
    double fcx;
    if (w >> nc >> fcx) {
      out.push_back(fcx);
    } else if (!out.empty()) {
      break;
    }
  }
  return out;
}

using kxtest::CountColour;

using kxtest::Ints;

// Each test drives Pelix under an X server of its own.
using PelixMemberViews = kxtest::PelixTest;

}  // namespace

TEST_F(PelixMemberViews, PickerSectionButtonsAndHotspots) {
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  const std::string job = d.root() + "/job";
  ProbeDirs::Shell("mkdir -p '" + job + "' && cp '" + std::string(KX_EXAMPLES_DIR) + "/pushover/'* '" + job +
                   "/' && cd '" + job + "' && sed -i 's/^\\(No. of Load Stages  *\\)80/\\1 3/; s/^\\(    1PUSHD  *\\)  0.0     400.0/\\1 40.0     400.0/' KOLVEX.JOB && '" +
                   KX_FRAMECORE + "' < /dev/null > console.txt");
  const std::string stage1 = ReadText(job + "/PUSH_01.A5E");
  ASSERT_FALSE(stage1.empty()) << ReadText(job + "/console.txt").substr(0, 2000);

  // Three stages, the first already at 40 mm of the imposed displacement so
  // that the first stage, the one a job opens at, is cracked.
  // Member 3 is the third item of the picker (the output members in file
  // order); the hotspot range runs from the smallest fcx of its layers to
  // the middle of its range.
  const std::vector<double> fcx = Fcx(stage1, 3);
  ASSERT_EQ(fcx.size(), 20u);
  const double lo = *std::min_element(fcx.begin(), fcx.end());
  const double hi = *std::max_element(fcx.begin(), fcx.end());
  ASSERT_LT(lo, hi);
  char lower[32], upper[32];
  std::snprintf(lower, sizeof lower, "%.6g", lo);
  std::snprintf(upper, sizeof upper, "%.6g", (lo + hi) / 2);

  const auto r = RunPelix(x, d.probe(), d.home(),
                          // The View Options panel that opens with the job is closed
                          // first, so the dialogs counted are the member views' own.
                          {"size 1000 700", "wait 300", "open " + job + "/KOLVEX.JOB", "cmd 33086", "wait 300",
                           "dump free.txt",
                           "cmd 32965", "dump hot_free.txt",
                           "cmd 32996", "dump picker.txt", "dialog ok", "dump picker_stays.txt",
                           "dialog set 1097 2", "dialog ok", "wait 300", "dump layer.txt", "shot layer.png",
                           "cmd 32963", "dump next.txt", "cmd 32964", "cmd 32964", "cmd 32964", "cmd 32964",
                           "dump first.txt", "cmd 32963", "cmd 32963",
                           "cmd 32837", "dump before_hot.txt", "cmd 32965", "dialog set 1211 1", "dump hot_dialog.txt",
                           "dialog set 1295 abc", "dialog ok", "dump hot_bad.txt",
                           "dialog set 1295 " + std::string(lower), "dialog set 1296 " + std::string(upper),
                           "dialog ok", "dump hot.txt", "shot hot.png",
                           "cmd 33084", "dump crack_picker.txt", "dialog set 1524 0", "dialog ok", "dump crack.txt",
                           "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);

  // The free view: step buttons disabled, cut-plane buttons disabled, and
  // the hotspot command shows no dialog.
  auto free = ReadDump(d.file("free.txt"));
  EXPECT_EQ(free["member_view"], "0");
  EXPECT_EQ(free["tool_enabled"], "32960:0 32961:0 32962:0 32963:0 32964:0 32965:1 32996:1 33084:1");
  // The toolbar itself (tools counted from 1 without separators): the
  // cut-plane buttons 6-8 and the step buttons 13-14 greyed.
  for (int n : {6, 7, 8, 13, 14}) EXPECT_EQ(free["tool_enabled." + std::to_string(n)], "no") << n;
  const std::vector<int> members = Ints(free["output_members"]);
  ASSERT_GE(members.size(), 3u);
  EXPECT_EQ(members[2], 3);
  auto hotFree = ReadDump(d.file("hot_free.txt"));
  EXPECT_EQ(hotFree["shown_dialogs"], "0");
  EXPECT_EQ(hotFree["hotspot_mode"], "0");

  // The picker; OK with no choice keeps it open after its message.
  auto picker = ReadDump(d.file("picker.txt"));
  EXPECT_EQ(picker["shown_dialogs"], "1");
  EXPECT_EQ(picker["dialog.1"], "Output Member Selection");
  EXPECT_EQ(ReadDump(d.file("picker_stays.txt"))["shown_dialogs"], "1");
  const auto messages = kxtest::ReadMessages(d.probe());
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Please enter a valid element selection");

  // The chosen member's section with the camera reset, coloured by the
  // family the job opens with, the materials: with one member type the
  // concrete takes the table's first colour, and the bars are black.
  auto layer = ReadDump(d.file("layer.txt"));
  EXPECT_EQ(layer["shown_dialogs"], "0");
  EXPECT_EQ(layer["member_view"], "1");
  EXPECT_EQ(layer["crack_view"], "0");
  EXPECT_EQ(layer["selected_member"], "3");
  EXPECT_EQ(layer["camera_rot_scale"], "0 0 0 1 1 1");
  EXPECT_EQ(layer["tool_enabled"], "32960:0 32961:0 32962:0 32963:1 32964:1 32965:1 32996:1 33084:1");
  for (int n : {6, 7, 8}) EXPECT_EQ(layer["tool_enabled." + std::to_string(n)], "no") << n;
  for (int n : {13, 14}) EXPECT_EQ(layer["tool_enabled." + std::to_string(n)], "yes") << n;
  EXPECT_EQ(layer["mesh.family"], "3");
  EXPECT_GT(CountColour(d.file("layer.png"), 0, 0, 255), 1000);
  EXPECT_GT(CountColour(d.file("layer.png"), 0, 0, 0), 300);
  EXPECT_EQ(CountColour(d.file("layer.png"), 225, 225, 225), 0);

  // Stepping: next, then back past the first member, where it stops.
  EXPECT_EQ(ReadDump(d.file("next.txt"))["selected_member"], std::to_string(members[3]));
  EXPECT_EQ(ReadDump(d.file("first.txt"))["selected_member"], std::to_string(members[0]));

  // The hotspot dialog shows the block's minimum and maximum of fcx.
  auto dlg = ReadDump(d.file("hot_dialog.txt"));
  // (over the colour legend, which is still open)
  EXPECT_EQ(dlg["dialog.2"], "Hotspot Variable and Range Selection");
  char text[64];
  std::snprintf(text, sizeof text, "%f", lo);
  EXPECT_EQ(dlg["hotspot_min_text"], text);
  std::snprintf(text, sizeof text, "%f", hi);
  EXPECT_EQ(dlg["hotspot_max_text"], text);
  // A bound that is no number: one message, the dialog stays open and
  // nothing is stored.
  auto bad = ReadDump(d.file("hot_bad.txt"));
  EXPECT_EQ(bad["dialog.2"], "Hotspot Variable and Range Selection");
  EXPECT_EQ(bad["hotspot_bounds"], "0 0");
  const auto all = kxtest::ReadMessages(d.probe());
  EXPECT_EQ(std::count(all.begin(), all.end(), "Enter a number."), 1);
  // OK: hotspot mode, the legend gone, no supports; the layers inside the
  // range in dark red, those beyond it in red.
  auto hot = ReadDump(d.file("hot.txt"));
  EXPECT_EQ(hot["shown_dialogs"], "0");
  EXPECT_EQ(hot["hotspot_mode"], "1");
  EXPECT_EQ(hot["hotspot_variable"], "7");
  EXPECT_EQ(hot["scene_supports"], "0");
  // (a result command opened the colour legend before the search)
  EXPECT_EQ(ReadDump(d.file("before_hot.txt"))["tool 252"], "shown");
  EXPECT_EQ(hot["tool 252"], "closed");
  EXPECT_EQ(hot["doc.family"], "0");
  EXPECT_EQ(hot["selected_member"], "3");
  // The layers are equally thick, so the two colours share the section as
  // the stage file's values share the range.
  int inside = 0;
  for (double v : fcx) inside += float(v) >= float(lo) && float(v) < float(std::strtod(upper, nullptr));
  const int dark = CountColour(d.file("hot.png"), 128, 0, 0), red = CountColour(d.file("hot.png"), 255, 0, 0);
  ASSERT_GT(dark + red, 1000);
  EXPECT_NEAR(double(dark) / (dark + red), inside / 20.0, 0.02) << inside;
  EXPECT_EQ(CountColour(d.file("hot.png"), 225, 225, 225), 0);

  // The crack view of the first output member, through its own picker.
  EXPECT_EQ(ReadDump(d.file("crack_picker.txt"))["dialog.1"], "Crack View Member Selection");
  auto crack = ReadDump(d.file("crack.txt"));
  EXPECT_EQ(crack["member_view"], "1");
  EXPECT_EQ(crack["crack_view"], "1");
  EXPECT_EQ(crack["selected_member"], std::to_string(members[0]));
}
