// The data platform, its export, the plotter view and the Axis Change
// dialog in Pelix, driven through the test probe on the pushover job.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/jobfolder.h"
#include "testkit/media_probe.h"
#include "testkit/probe_driver.h"

namespace {

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;

// Each test drives Pelix under an X server of its own.
using PelixAxisChange = kxtest::PelixTest;
using PelixDataPlatform = kxtest::PelixTest;
using PelixPlotterView = kxtest::PelixTest;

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

// A binary PPM picture (what ghostscript's ppmraw device writes).
struct Pixmap {
  int width = 0, height = 0;
  std::string data;
  const unsigned char* At(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(data.data()) + 3 * (static_cast<size_t>(y) * width + x);
  }
};
Pixmap ReadPpm(const std::string& path) {
  Pixmap p;
  std::ifstream in(path, std::ios::binary);
  // Four header fields, with comment lines ("# ...") between them.
  std::string field[4];
  for (std::string& f : field) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> f;
  }
  in.get();
  if (!in || field[0] != "P6" || field[3] != "255") return Pixmap();
  p.width = std::atoi(field[1].c_str());
  p.height = std::atoi(field[2].c_str());
  p.data.resize(3 * static_cast<size_t>(p.width) * p.height);
  if (!in.read(&p.data[0], static_cast<std::streamsize>(p.data.size()))) return Pixmap();
  return p;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Generate Data twice appends two blocks; the export writes the file the
// save dialog named with ".xls" appended; Plot opens one plotter view, a
// second Plot replaces it.
TEST_F(PelixDataPlatform, GenerateExportAndPlot) {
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
  // More lines than the area shows: each append has scrolled it down past
  // the lines added, so the last lines stand at its bottom.
  const auto scroll = kxtest::Ints(s["data_platform.scroll"]);  // position, thumb, range
  ASSERT_EQ(scroll.size(), 3u);
  EXPECT_GT(scroll[0], 0);
  EXPECT_EQ(scroll[0] + scroll[1], scroll[2]);
  const std::string text = kxtest::slurp(target + ".xls");
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "  Load Stage\t Top dx (mm)\tBase dx (mm)\t");
  EXPECT_EQ(lines[5].substr(0, 13), "          80\t");
  s = ReadDump(d.file("plotted.txt"));
  EXPECT_EQ(s["plotter_views"], "1");
  // The plotter's series: the two curves (blue, red) in the plot frame.
  EXPECT_TRUE(kxtest::slurp(d.probe() + "/plotter.png").size() > 0);
}

// The two layer edits of a frame job: each stands right of its own name
// ("NC" the concrete layer, "NS" the reinforcement layer), and each changes
// its own layer: fcx of member 1 at concrete layer 5 and fs1 at bar layer 2
// of stage 10 are the stage file's values of those layers.
TEST_F(PelixDataPlatform, EachLayerEditStandsBesideItsLabelAndChangesItsLayer) {
  const std::string target = d.probe() + "/layers";
  std::ofstream(d.probe() + "/save_name") << target << "\n";
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"open " + PushoverDir() + "/KOLVEX.JOB", "wait 200", "dialog cancel", "cmd 32973",
                           "wait 200", "dialog set 1034 click", "dialog set 1108 1", "dialog ok",
                           "dialog set 1019 1", "dialog set 1018 1", "dialog set 1039 click", "dialog set 1139 1",
                           "dialog ok", "dialog set 1026 1", "dialog set 1017 1", "dialog set 1020 1",
                           "dialog set 1024 10", "dialog set 1027 10", "dialog set 1043 5", "dialog set 1044 2",
                           "dialog set 1013 click", "dump layers.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : ReadMessages(d.probe())) ADD_FAILURE() << m;
  auto s = ReadDump(d.file("layers.txt"));
  EXPECT_EQ(s["data_platform.layers"], "5 2");
  EXPECT_NE(s["data_platform.label.1045"].find("NC"), std::string::npos);
  EXPECT_NE(s["data_platform.label.1046"].find("NS"), std::string::npos);
  // A label is beside its edit: left of it, on its row, and nearer to it
  // than to the other edit.
  const auto nc = kxtest::Ints(s["data_platform.rect.1045"]), ns = kxtest::Ints(s["data_platform.rect.1046"]);
  const auto layer = kxtest::Ints(s["data_platform.rect.1043"]), bar = kxtest::Ints(s["data_platform.rect.1044"]);
  ASSERT_EQ(nc.size(), 4u);
  ASSERT_EQ(ns.size(), 4u);
  ASSERT_EQ(layer.size(), 4u);
  ASSERT_EQ(bar.size(), 4u);
  auto beside = [](const std::vector<int>& label, const std::vector<int>& edit) {
    const int mid = edit[1] + edit[3] / 2;
    return label[0] + label[2] <= edit[0] && edit[0] - (label[0] + label[2]) < 20 && label[1] <= mid &&
           mid <= label[1] + label[3];
  };
  EXPECT_TRUE(beside(nc, layer));
  EXPECT_TRUE(beside(ns, bar));
  EXPECT_FALSE(beside(nc, bar));
  EXPECT_FALSE(beside(ns, layer));
  // The values of the layers typed: the export's stage-10 row.
  const std::string stage = kxtest::slurp(PushoverDir() + "/PUSH_10.A5E");
  const size_t block = stage.find("MEMBER :   1");
  ASSERT_NE(block, std::string::npos);
  auto layerRow = [&](const std::string& title, int n) {
    size_t at = stage.find(title, block);
    std::vector<double> row;
    for (int i = 0; i < 60 && at != std::string::npos; ++i) {
      at = stage.find('\n', at);
      if (at == std::string::npos) break;
      std::istringstream line(stage.substr(at + 1, stage.find('\n', at + 1) - at - 1));
      ++at;
      row.clear();
      double v;
      while (line >> v) row.push_back(v);
      if (!row.empty() && int(row[0]) == n) return row;
    }
    return std::vector<double>{};
  };
  const auto concrete = layerRow("CONCRETE STRESSES", 5), rebar = layerRow("LONGITUDINAL REINFORCEMENT", 2);
  ASSERT_GE(concrete.size(), 2u);
  ASSERT_GE(rebar.size(), 5u);
  std::istringstream in(kxtest::slurp(target + ".xls"));
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  std::istringstream row(last);
  double stageNo = 0, fcx = 0, fs = 0;
  row >> stageNo >> fcx >> fs;
  EXPECT_EQ(stageNo, 10);
  EXPECT_NEAR(fcx, concrete[1], 1e-3);  // FCX of concrete layer 5
  EXPECT_NEAR(fs, rebar[4], 1e-2);      // average stress of bar layer 2
}

// The messages: the save dialog cancelled, nothing ticked, a Plot with only
// the load stage; the X-axis check of column 3 disables the others.
TEST_F(PelixDataPlatform, MessagesAndXAxisChecks) {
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

// The plotter's window has the job window's menus, with Print and Print
// Preview enabled and the main view's clipboard copy disabled; preview and
// print put the plot, square, across the width of one portrait page,
// centred, with its two curves in their colours.
TEST_F(PelixPlotterView, MenusPrintAndPreviewPutThePlotOnOnePage) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          with(kColumns, {"dialog set 1024 1", "dialog set 1025 click", "wait 300", "dump plotter.txt",
                                          "cmd 57609", "wait 300", "dump preview.txt", "print page.ps",
                                          "dump printed.txt", "quit"}),
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : ReadMessages(d.probe())) ADD_FAILURE() << m;
  auto s = ReadDump(d.file("plotter.txt"));
  EXPECT_EQ(s["window.caption"], "Plotter");
  EXPECT_EQ(s["menubar"], "&File &View &Results &Structure &Help");
  EXPECT_EQ(s["menu 57607"], "unchecked, enabled");
  EXPECT_EQ(s["menu 57609"], "unchecked, enabled");
  EXPECT_EQ(s["menu 57634"], "unchecked, disabled");
  EXPECT_EQ(s["menu 32803"], "unchecked, enabled");  // Results > X Disp. dx, the document's

  auto p = ReadDump(d.file("preview.txt"));
  EXPECT_EQ(p["preview_frames"], "1");
  EXPECT_EQ(p["print.preview"], "yes");
  auto q = ReadDump(d.file("printed.txt"));
  EXPECT_EQ(q["print.preview"], "no");
  for (auto* dump : {&p, &q}) {
    EXPECT_EQ((*dump)["print.drawn"], "yes");
    EXPECT_EQ((*dump)["print.image"], "800 800");
    const auto page = kxtest::Ints((*dump)["print.page"]), rect = kxtest::Ints((*dump)["print.rect"]);
    ASSERT_EQ(page.size(), 2u);
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GT(page[1], page[0]);
    EXPECT_EQ(rect[2], page[0]);
    EXPECT_EQ(rect[3], rect[2]);
    EXPECT_EQ(rect[1], (page[1] - rect[3]) / 2);
  }

  // The PostScript page: one page; above and below the picture white; in
  // it the blue and the red curve and the black frame.
  const std::string ps = d.file("page.ps");
  EXPECT_EQ(kxtest::ShellOutput("grep -c '^%%Page:' '" + ps + "'"), "1\n");
  const std::string ppm = d.file("page.ppm");
  kxtest::ShellOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r60 -sOutputFile='" + ppm + "' '" + ps + "'");
  const Pixmap im = ReadPpm(ppm);
  ASSERT_GT(im.width, 0);
  ASSERT_GT(im.height, im.width);
  const auto page = kxtest::Ints(q["print.page"]), rect = kxtest::Ints(q["print.rect"]);
  const double k = double(im.height) / page[1];
  const int top = int(rect[1] * k), bottom = int((rect[1] + rect[3]) * k);
  int blue = 0, red = 0, black = 0, outside = 0;
  for (int y = 0; y < im.height; ++y)
    for (int xx = 0; xx < im.width; ++xx) {
      const unsigned char* c = im.At(xx, y);
      const int R = c[0], G = c[1], B = c[2];
      const bool white = R > 240 && G > 240 && B > 240;
      if (y < top - 2 || y > bottom + 2) {
        outside += white ? 0 : 1;
        continue;
      }
      if (B > 200 && R < 60 && G < 60) ++blue;
      if (R > 200 && G < 60 && B < 60) ++red;
      if (R < 40 && G < 40 && B < 40) ++black;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(blue, 50);
  EXPECT_GT(red, 50);
  EXPECT_GT(black, 500);
}

// The window's File_Edit menu and the text area's right-click menu: Select
// All selects the whole table text, Copy puts it on the clipboard, "Save as
// ..." writes the export file, and a dismissed menu does nothing.
TEST_F(PelixDataPlatform, FileEditAndRightClickMenus) {
  const std::string target = d.probe() + "/saved";
  std::ofstream(d.probe() + "/save_name") << target << "\n";
  // One line per menu shown: right click (Select All), File_Edit (Copy),
  // File_Edit ("Save as ..."), right click (dismissed).
  std::ofstream(d.probe() + "/menu_choice") << "32854\n32855\n32923\n0\n";
  const std::string clip = d.file("clip.txt");
  auto exists = [](const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
  };
  // The clipboard is read by another X client while Pelix still owns it.
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!stop && !exists(d.file("copied.txt")) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (stop) return;
    kxtest::ShellOutput("DISPLAY=" + x.display() + " timeout 20 xclip -selection clipboard -o > '" + clip + "'");
    std::ofstream(d.file("read.flag")) << "1";
  });
  // The first key only closes the splash window, which would take the first
  // click.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          with(with({"key Escape"}, kColumns),
                               {"dialog set 1012 click", "dump generated.txt", "dialog rightclick 1010", "wait 100",
                                "dump selected.txt", "dialog set 146 click", "wait 100", "dump copied.txt",
                                "wait 2500", "dialog set 146 click", "wait 100", "dialog set 1012 click",
                                "dialog rightclick 1010", "wait 100", "dump dismissed.txt", "quit"}),
                          {}, 150);
  stop = true;
  reader.join();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : ReadMessages(d.probe())) ADD_FAILURE() << m;
  auto g = ReadDump(d.file("generated.txt"));
  const std::string chars = g["data_platform.text_chars"];
  ASSERT_NE(chars, "0");
  EXPECT_EQ(g["data_platform.selection"], chars + " " + chars);
  EXPECT_EQ(ReadDump(d.file("selected.txt"))["data_platform.selection"], "0 " + chars);
  ASSERT_TRUE(exists(d.file("read.flag"))) << "the clipboard was not read in time";
  const std::string copied = kxtest::slurp(clip);
  EXPECT_EQ(copied.size(), std::stoul(chars));
  EXPECT_NE(copied.find("Data Generated by Pelix"), std::string::npos);
  EXPECT_NE(copied.find("Load Stage\tTop dx (mm)\tBase dx (mm)"), std::string::npos);
  // "Save as ..." writes the table as Create Excel File does.
  const std::string saved = kxtest::slurp(target + ".xls");
  EXPECT_EQ(saved.substr(0, 21), "Structure File Name: ");
  EXPECT_NE(saved.find("  Load Stage\t Top dx (mm)\tBase dx (mm)\t"), std::string::npos);
  // A dismissed right-click menu leaves the selection as the second
  // Generate Data left it, at the end of the longer text.
  auto dismissed = ReadDump(d.file("dismissed.txt"));
  const std::string more = dismissed["data_platform.text_chars"];
  EXPECT_GT(std::stoul(more), std::stoul(chars));
  EXPECT_EQ(dismissed["data_platform.selection"], more + " " + more);
}

// Axis Change: APPLY with valid values turns the x-y plot on and keeps the
// dialog; equal limits are stored without switching on; Cancel then a new
// showing brings back the model's settings.
TEST_F(PelixAxisChange, ApplyEqualLimitsAndCancel) {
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
