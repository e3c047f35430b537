// Pelix as a user meets it: real key and pointer input (xdotool, through the
// X server, so focus and event order are the toolkit's own) and the probe's
// commands, on the pushover job the engine has just run.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "testkit/probe_driver.h"
#include "testkit/shot_pixels.h"

namespace {

using kxtest::CountColour;
using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;
using kxtest::WaitForFile;

using PelixUser = kxtest::PelixTest;

std::string PushoverJob() {
  const char* dir = std::getenv("KX_PLOTS_PUSHOVER_DIR");
  return std::string(dir ? dir : "/nonexistent") + "/KOLVEX.JOB";
}

// Pixels within tol of the colour in each channel (a rendered page blends
// its edges); -1 when the PNG does not load.
int CountNear(const std::string& png, int r, int g, int b, int tol) {
  wxImage img;
  if (!img.LoadFile(png, wxBITMAP_TYPE_PNG)) return -1;
  int n = 0;
  const unsigned char* p = img.GetData();
  for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i, p += 3)
    if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++n;
  return n;
}

// Pixels of the PNG that differ from the colour by more than tol in some
// channel, inside the rectangle (x, y, w, h; the whole picture when w is 0).
int CountOther(const std::string& png, int r, int g, int b, int tol, int x0 = 0, int y0 = 0, int w = 0, int h = 0) {
  wxImage img;
  if (!img.LoadFile(png, wxBITMAP_TYPE_PNG)) return -1;
  if (w == 0) {
    w = img.GetWidth();
    h = img.GetHeight();
  }
  int n = 0;
  for (int y = y0; y < std::min(y0 + h, img.GetHeight()); ++y)
    for (int x = x0; x < std::min(x0 + w, img.GetWidth()); ++x)
      if (std::abs(img.GetRed(x, y) - r) > tol || std::abs(img.GetGreen(x, y) - g) > tol ||
          std::abs(img.GetBlue(x, y) - b) > tol)
        ++n;
  return n;
}

std::vector<int> IntsOf(const std::string& s) {
  std::vector<int> v;
  std::istringstream in(s);
  for (int n; in >> n;) v.push_back(n);
  return v;
}

// The centre of a "x y w h" screen rectangle of a dump, as "x y".
std::string Centre(const std::string& rect) {
  const std::vector<int> r = IntsOf(rect);
  if (r.size() != 4) return "0 0";
  return std::to_string(r[0] + r[2] / 2) + " " + std::to_string(r[1] + r[3] / 2);
}

// Real input: once the probe has written the dump `ready`, runs the steps
// (each gets that dump and returns xdotool arguments), then makes the file
// `done` that the script's "waitfile" line holds for.
class Input {
 public:
  using Step = std::function<std::string(std::map<std::string, std::string>&)>;
  Input(const kxtest::XServer& x, const ProbeDirs& d, std::string ready, std::vector<Step> steps,
        std::string done = "done")
      : thread_([&x, &d, ready, steps, done] {
          if (!WaitForFile(d.file(ready), 90000)) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          auto dump = ReadDump(d.file(ready));
          for (const Step& s : steps)
            ProbeDirs::Shell("DISPLAY=" + x.display() + " xdotool " + s(dump) + " >/dev/null 2>&1");
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          ProbeDirs::Shell("echo done > '" + d.file(done) + "'");
        }) {}
  ~Input() { thread_.join(); }

 private:
  std::thread thread_;
};

// The arrow and Page keys at the keyboard: each press steps one stage, and
// the view keeps the keyboard focus for the next one.
TEST_F(PelixUser, StageKeysStepOneStageEachAndTheViewKeepsTheFocus) {
  {
    Input in(x, d, "open.txt",
             {[](auto& s) {
                const auto o = IntsOf(s["view.screen_origin"]);
                // Clear of the View Options panel, over the frame's view.
                return "mousemove " + std::to_string(o.at(0) + 700) + " " + std::to_string(o.at(1) + 300) +
                       " click 1 sleep 0.3";
              },
              [](auto&) { return std::string("key --delay 250 Prior Prior Prior Right Right Right"); }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1000 700", "open " + PushoverJob(), "wait 300", "dump open.txt",
                             "waitfile done 60000", "wait 300", "dump keys.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_EQ(ReadDump(d.file("open.txt"))["doc.stage"], "1");
  EXPECT_EQ(ReadDump(d.file("keys.txt"))["doc.stage"], "7");
  EXPECT_EQ(ReadDump(d.file("keys.txt"))["pane.1"], "Load stage: 7");
}

// "abc" in the scale box, then a click on Node Numbers: the framework's
// message once, and the check box, read before the bad entry, still applies.
TEST_F(PelixUser, ABadViewOptionsEntryLeavesTheCheckBoxesBeforeItApplied) {
  {
    Input in(x, d, "open.txt",
             {[](auto& s) {
                return "mousemove " + Centre(s["view_options.control rect 1542"]) +
                       " click --repeat 3 --delay 80 1 sleep 0.2 type abc";
              },
              [](auto& s) { return "sleep 0.2 mousemove " + Centre(s["view_options.control rect 1536"]) + " click 1"; }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1000 700", "open " + PushoverJob(), "wait 300", "dump open.txt",
                             "waitfile done 60000", "wait 300", "dump after.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  auto open = ReadDump(d.file("open.txt"));
  ASSERT_EQ(open["doc.labels"], "11100");
  auto after = ReadDump(d.file("after.txt"));
  EXPECT_EQ(ReadMessages(d.probe()), std::vector<std::string>{"Enter a number."});
  EXPECT_EQ(after["view_options.control 1536"], "enabled shown 0");
  EXPECT_EQ(after["doc.labels"], "10100");
  EXPECT_EQ(after["mesh.labels"], "10100");
}

// The Details dialog: "-" and "+" have room for their labels, and what is
// typed in the stage edits outlives hiding and showing the dialog.
TEST_F(PelixUser, DetailsDialogButtonsShowTheirLabelsAndTypedStagesStay) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1200 900", "open " + PushoverJob(), "cmd 33091", "wait 300", "dump plots.txt",
                           "dialog set 1566 5", "dialog set 1040 9", "cmd 33086", "cmd 33086",
                           "wait 300", "dump shown.txt", "dialog click 1095", "wait 300", "dump refreshed.txt",
                           // The detail window's Print Preview.
                           "cmd 57609", "wait 500", "dump preview.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto plots = ReadDump(d.file("plots.txt"));
  ASSERT_EQ(plots["current_dialog"], "Details");
  EXPECT_EQ(plots["control 1570"], "enabled shown -");
  EXPECT_EQ(plots["control 1571"], "enabled shown +");
  EXPECT_EQ(plots["control fit 1570"].substr(0, 3), "yes") << plots["control fit 1570"];
  EXPECT_EQ(plots["control fit 1571"].substr(0, 3), "yes") << plots["control fit 1571"];
  auto shown = ReadDump(d.file("shown.txt"));
  EXPECT_EQ(shown["details_dialog"], "shown");
  EXPECT_EQ(shown["control 1566"], "enabled shown 5");
  EXPECT_EQ(shown["control 1040"], "enabled shown 9");
  EXPECT_EQ(ReadDump(d.file("refreshed.txt"))["detail_stages"], "5 9");
  auto preview = ReadDump(d.file("preview.txt"));
  EXPECT_EQ(preview["preview_frames"], "1");
  EXPECT_EQ(preview["print.preview"], "yes");
  EXPECT_EQ(preview["print.drawn"], "yes");
}

// Reload All Data: the dialog comes back with every chosen plot collected
// again; a new member redraws the plots at once.
TEST_F(PelixUser, ReloadAllDataBringsTheDialogBackAndAMemberChangeRedraws) {
  const auto r =
      RunPelix(x, d.probe(), d.home(),
               {"size 1200 900", "open " + PushoverJob(), "cmd 33091", "wait 300",
                // Axial force over the stages in plot One, shear in plot Two.
                "dialog set 1097 4", "wait 3000", "dialog set 1575 5", "wait 3000", "dump chosen.txt",
                "dialog set 1577 2", "dump member.txt", "wait 4000", "dump member_done.txt", "dialog click 1569",
                "wait 5000", "dump reloaded.txt", "quit"},
               {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto chosen = ReadDump(d.file("chosen.txt"));
  ASSERT_EQ(chosen["plot 1"], "preset 4, ready");
  ASSERT_EQ(chosen["plot 2"], "preset 5, ready");
  EXPECT_EQ(chosen["plot_member 1"], "1");
  // The member list: every plot on member 3, collected again.
  auto member = ReadDump(d.file("member.txt"));
  EXPECT_EQ(member["plot_member 1"], "3");
  EXPECT_EQ(member["plot_member 2"], "3");
  EXPECT_EQ(member["plot_layers"], "1 1");
  auto done = ReadDump(d.file("member_done.txt"));
  EXPECT_EQ(done["plot 1"], "preset 4, ready");
  EXPECT_EQ(done["plot 2"], "preset 5, ready");
  auto reloaded = ReadDump(d.file("reloaded.txt"));
  EXPECT_EQ(reloaded["details_dialog"], "shown");
  EXPECT_EQ(reloaded["detailed_view"].substr(0, 4), "open");
  EXPECT_EQ(reloaded["plot 1"], "preset 4, ready");
  EXPECT_EQ(reloaded["plot 2"], "preset 5, ready");
  EXPECT_EQ(reloaded["plot_member 2"], "3");
  for (const auto& m : ReadMessages(d.probe())) EXPECT_EQ(m.find("probe:"), std::string::npos) << m;
}

// File > Close in the detail view and in the plotter closes that window
// alone; the detail view prints its plots; View Options opens from the
// plotter.
TEST_F(PelixUser, ToolWindowsCloseAloneTheDetailViewPrintsAndViewOptionsOpensFromThePlotter) {
  const auto r =
      RunPelix(x, d.probe(), d.home(),
               {"size 1200 900", "open " + PushoverJob(), "cmd 33091", "wait 300", "dialog set 1097 4",
                "wait 4000", "dialog set 1040 60", "dialog click 1095",
                "wait 300", "dump detail.txt", "print detail.ps", "cmd 57602", "wait 300", "dump closed.txt",
                "cmd 32973", "dialog click 1025", "wait 300", "dump plotter.txt", "cmd 33086", "wait 200",
                "dump options.txt", "cmd 57602", "wait 300", "dump plotter_closed.txt", "quit"},
               {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto detail = ReadDump(d.file("detail.txt"));
  ASSERT_EQ(detail["plot 1"], "preset 4, ready");
  EXPECT_EQ(detail["window.caption"], "Member Details");
  // The detail window has the job window's File menu.
  EXPECT_EQ(detail["menu 57602"], "unchecked, enabled");
  EXPECT_EQ(detail["menu 57607"], "unchecked, enabled");
  EXPECT_EQ(detail["menu 57609"], "unchecked, enabled");
  auto closed = ReadDump(d.file("closed.txt"));
  EXPECT_EQ(closed["documents"], "1");
  EXPECT_EQ(closed["detailed_view"], "closed");
  EXPECT_EQ(closed["window.caption"], PushoverJob());
  EXPECT_EQ(ReadDump(d.file("plotter.txt"))["plotter_views"], "1");
  auto options = ReadDump(d.file("options.txt"));
  EXPECT_EQ(options["tool 267"], "shown");
  auto plotterClosed = ReadDump(d.file("plotter_closed.txt"));
  EXPECT_EQ(plotterClosed["documents"], "1");
  EXPECT_EQ(plotterClosed["plotter_views"], "0");
  EXPECT_EQ(plotterClosed["window.caption"], PushoverJob());

  // The printed page, rendered, holds the plot: plot One's blue series over
  // stages 1 to 60 and the red step into the current stage.
  const std::string png = d.file("detail.png");
  ProbeDirs::Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o '" + png + "' '" + d.file("detail.ps") +
                   "'");
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_GT(CountNear(png, 0, 0, 255, 60), 150);
  EXPECT_GT(CountNear(png, 255, 0, 0, 60), 10);
  EXPECT_GT(CountNear(png, 0, 0, 0, 60), 500);
}

// The toolbar: 28 pictures of their own, each distinct and drawn, each
// button with a tooltip, and all of them on the bar at 1,200 and 1,600
// pixels. A pointer resting on the buttons leaves no prompt in the status
// bar's first pane (a sliver a few pixels wide).
TEST_F(PelixUser, ToolbarButtonsHaveDistinctPicturesAndTooltipsAndAllFit) {
  {
    Input in(x, d, "wide.txt", {[](auto& s) {
               const auto r = IntsOf(s["toolbar_rect"]);
               std::string moves;
               for (int px = 20; px < 1150; px += 60)
                 moves += " mousemove " + std::to_string(r.at(0) + px) + " " + std::to_string(r.at(1) + r.at(3) / 2) +
                          " sleep 0.15";
               return moves.substr(1) + " mousemove 700 500";
             }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1200 800", "open " + PushoverJob(), "wait 300", "dump narrow.txt",
                             "size 1600 1000", "wait 300", "dump wide.txt", "waitfile done 60000", "wait 200",
                             "dump hovered.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  for (const char* file : {"narrow.txt", "wide.txt"}) {
    auto s = ReadDump(d.file(file));
    ASSERT_EQ(s["tool_count"], "28") << file;
    const auto bar = IntsOf(s["toolbar_rect"]), need = IntsOf(s["toolbar_needs"]);
    ASSERT_EQ(bar.size(), 4u);
    ASSERT_EQ(need.size(), 2u);
    EXPECT_LE(need[0], bar[2]) << file << ": the last buttons would be in the overflow menu";
  }
  auto s = ReadDump(d.file("wide.txt"));
  std::set<std::string> pictures;
  for (int n = 1; n <= 28; ++n) {
    const std::string k = std::to_string(n);
    EXPECT_FALSE(s["tool_tip." + k].empty()) << n;
    std::istringstream in(s["tool_icon." + k]);
    std::string size, hash;
    long drawn = 0;
    in >> size >> drawn >> hash;
    EXPECT_EQ(size, "30x30") << n;
    // A picture, not a tile: a part of the square is left clear, and
    // enough is drawn to be seen.
    EXPECT_GT(drawn, 150) << n;
    EXPECT_LT(drawn, 30 * 30) << n;
    pictures.insert(hash);
  }
  EXPECT_EQ(pictures.size(), 28u);
  EXPECT_EQ(s["tool_tip.10"], "Crack view of selected member");
  EXPECT_EQ(ReadDump(d.file("hovered.txt"))["pane.0"], "");
}

// The layer and crack views name their member and stage and draw a scale
// bar; Esc at the keyboard, or the view's own button again, leads back to
// the frame view.
TEST_F(PelixUser, MemberViewsNameMemberStageAndScaleAndLeadBack) {
  {
    Input in(x, d, "layer.txt",
             {[](auto& s) {
                const auto o = IntsOf(s["view.screen_origin"]);
                return "mousemove " + std::to_string(o.at(0) + 600) + " " + std::to_string(o.at(1) + 60) +
                       " click 1 sleep 0.3 key Escape";
              }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1000 700", "open " + PushoverJob(), "cmd 33086", "cmd 32996",
                             "dialog set 1097 2", "dialog ok", "wait 300", "dump layer.txt", "shot layer.png",
                             "waitfile done 60000", "wait 300", "dump escaped.txt", "shot escaped.png", "cmd 33084",
                             "dialog set 1524 4", "dialog ok", "wait 300", "dump crack.txt", "shot crack.png",
                             "cmd 33084", "wait 300", "dump again.txt", "cmd 32978", "dump three_d.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
  auto layer = ReadDump(d.file("layer.txt"));
  ASSERT_EQ(layer["member_view"], "1");
  EXPECT_EQ(layer["member_view.caption"], "Layer view   Member " + layer["selected_member"] + "   Load stage 1");
  EXPECT_FALSE(layer["member_view.scale_bar"].empty());
  EXPECT_NE(layer["member_view.scale_bar"], "0 mm");
  auto escaped = ReadDump(d.file("escaped.txt"));
  EXPECT_EQ(escaped["member_view"], "0");
  EXPECT_EQ(escaped.count("member_view.caption"), 0u);
  auto crack = ReadDump(d.file("crack.txt"));
  ASSERT_EQ(crack["member_view"], "1");
  EXPECT_EQ(crack["member_view.caption"], "Crack view   Member " + crack["selected_member"] + "   Load stage 1");
  // The crack view's button again: the frame view; the 3-D toggle then
  // does not bring the member view back.
  EXPECT_EQ(ReadDump(d.file("again.txt"))["member_view"], "0");
  EXPECT_EQ(ReadDump(d.file("three_d.txt"))["member_view"], "0");
  // The caption is drawn in black at the top left of the picture; the frame
  // view has none.
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  EXPECT_GT(CountOther(d.file("layer.png"), 192, 192, 192, 40, 0, 0, 300, 30), 40);
  EXPECT_GT(CountOther(d.file("crack.png"), 192, 192, 192, 40, 0, 0, 300, 30), 40);
  EXPECT_EQ(CountOther(d.file("escaped.png"), 192, 192, 192, 40, 0, 0, 300, 30), 0);
}

// 2-D View pressed in a member view: the frame in 2-D, not an empty picture.
TEST_F(PelixUser, TwoDViewInsideAMemberViewShowsTheFrameIn2D) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "open " + PushoverJob(), "cmd 33086", "cmd 32978",
                           "shot frame.png", "cmd 32978", "cmd 32996", "dialog set 1097 2", "dialog ok", "wait 200",
                           "cmd 33087", "wait 300", "dump two_d.txt", "shot two_d.png", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("two_d.txt"));
  EXPECT_EQ(s["member_view"], "0");
  EXPECT_EQ(s["mesh.frame_2d"], "1");
  EXPECT_EQ(s["doc.frame_view_2d"], "1");
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  // More than the frame's wire-frame picture by thousands of pixels: the
  // 2-D frame fills the column's concrete face (an empty picture holds the
  // axis triad alone).
  const int drawn = CountOther(d.file("two_d.png"), 192, 192, 192, 20);
  const int wire = CountOther(d.file("frame.png"), 192, 192, 192, 20);
  EXPECT_GT(drawn, wire + 5000) << drawn << " " << wire;
}

// The job opens with Restraint Medium checked, and the supports are drawn
// at that size: larger than Small, as large as Medium chosen again.
TEST_F(PelixUser, SupportsAreDrawnAtTheCheckedMediumSizeAfterOpening) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "open " + PushoverJob(), "cmd 33086", "wait 200",
                           "dump open.txt", "shot open.png", "cmd 33059", "dump small.txt", "shot small.png",
                           "cmd 33060", "shot medium.png", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto open = ReadDump(d.file("open.txt"));
  EXPECT_EQ(open["menu 33060"], "checked, enabled");
  EXPECT_EQ(open["menu 33059"], "unchecked, enabled");
  EXPECT_EQ(open["mesh.glyph_scale"], "3");
  EXPECT_EQ(ReadDump(d.file("small.txt"))["mesh.glyph_scale"], "2");
  wxInitializer wx;
  wxImage::AddHandler(new wxPNGHandler);
  // The support symbol is the picture's red.
  const int atOpen = CountColour(d.file("open.png"), 255, 0, 0), small = CountColour(d.file("small.png"), 255, 0, 0),
            medium = CountColour(d.file("medium.png"), 255, 0, 0);
  EXPECT_GT(small, 10);
  EXPECT_GT(atOpen, small + small / 4);
  EXPECT_EQ(atOpen, medium);
}

// The hotspot dialog's legend: a swatch of each hit colour beside its text.
TEST_F(PelixUser, HotspotDialogShowsItsTwoColourSwatches) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "open " + PushoverJob(), "cmd 33086", "cmd 32996",
                           "dialog set 1097 2", "dialog ok", "cmd 32965", "dump hot.txt", "dialog cancel", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s = ReadDump(d.file("hot.txt"));
  ASSERT_EQ(s["current_dialog"], "Hotspot Variable and Range Selection");
  EXPECT_EQ(s["control 187"].substr(0, 13), "enabled shown");
  EXPECT_EQ(s["control pixel 187"], "128 0 0 border 0 16x15");
  EXPECT_EQ(s["control pixel 188"], "255 0 0 border 0 16x15");
}

// The data platform: Esc at the keyboard hides it, as its title says; its
// text area takes typing; its window carries the program's icon.
TEST_F(PelixUser, EscHidesTheDataPlatformWhoseTextTakesTyping) {
  {
    Input in(x, d, "platform.txt",
             {[](auto& s) { return "mousemove " + Centre(s["data_platform.text_rect"]) + " click 1 sleep 0.2"; },
              [](auto&) { return std::string("type --delay 60 note"); },
              [](auto&) { return std::string("sleep 0.3 key Escape"); }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1000 700", "open " + PushoverJob(), "cmd 32973", "wait 300",
                             "dump platform.txt", "waitfile done 60000", "wait 300", "dump after.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  auto s = ReadDump(d.file("platform.txt"));
  ASSERT_EQ(s["data_platform"], "shown");
  EXPECT_EQ(s["data_platform.icon"], "yes");
  EXPECT_EQ(s["data_platform.editable"], "yes");
  auto after = ReadDump(d.file("after.txt"));
  EXPECT_EQ(after["data_platform"], "hidden");
  EXPECT_EQ(after["data_platform.text_chars"], "4");
}

// Two jobs: the first one's tool windows go when the second opens, and come
// back, as they were, when the user clicks the first job's tab.
TEST_F(PelixUser, AJobsToolWindowsGoAndComeBackWithItsWindow) {
  const std::string second = d.root() + "/second";
  ProbeDirs::Shell("cp -r \"$(dirname '" + PushoverJob() + "')\" '" + second + "'");
  {
    Input in(x, d, "both.txt", {[](auto& s) {
               const auto bar = IntsOf(s["toolbar_rect"]);
               // The first tab, under the toolbar.
               return "mousemove " + std::to_string(bar.at(0) + 60) + " " + std::to_string(bar.at(1) + bar.at(3) + 12) +
                      " click 1";
             }});
    const auto r = RunPelix(x, d.probe(), d.home(),
                            {"key Escape", "size 1000 700", "open " + PushoverJob(), "wait 300", "dump first.txt",
                             "open " + second + "/KOLVEX.JOB", "wait 300", "dump both.txt", "waitfile done 60000",
                             "wait 300", "dump back.txt", "quit"},
                            {}, 120);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0);
  }
  auto shownPanels = [&](const char* file) {
    int n = 0;
    for (const auto& [k, v] : ReadDump(d.file(file)))
      if (k.rfind("dialog.", 0) == 0 && v == "View Options") ++n;
    return n;
  };
  auto first = ReadDump(d.file("first.txt"));
  ASSERT_EQ(first["tool 267"], "shown");
  auto both = ReadDump(d.file("both.txt"));
  ASSERT_EQ(both["documents"], "2");
  EXPECT_EQ(both["doc.path"], second + "/KOLVEX.JOB");
  EXPECT_EQ(both["tool 267"], "shown");
  EXPECT_EQ(shownPanels("both.txt"), 1);
  auto back = ReadDump(d.file("back.txt"));
  EXPECT_EQ(back["doc.path"], PushoverJob());
  EXPECT_EQ(back["tool 267"], "shown");
  EXPECT_EQ(shownPanels("back.txt"), 1);
}

}  // namespace
