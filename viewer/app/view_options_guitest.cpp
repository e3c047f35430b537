// The View Options panel and the Info legend on jobs the engine has just run,
// driven through the test probe.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::RunPelix;

namespace {

// The examples run by the engine once for the whole suite.
class ViewOptionsJobs : public kxtest::PelixTest {
 protected:
  static void SetUpTestSuite() {
    char t[] = "/tmp/pelixvoXXXXXX";
    dir_ = ::mkdtemp(t);
    for (const char* e : {"cyclic", "cantilever"})
      ProbeDirs::Shell("cp -r '" + std::string(KX_EXAMPLES_DIR) + "/" + e + "' '" + dir_ + "/' && cd '" + dir_ + "/" +
                       e + "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt");
  }
  static void TearDownTestSuite() { ProbeDirs::Shell("rm -rf '" + dir_ + "'"); }
  static std::string Job(const std::string& example) { return dir_ + "/" + example + "/KOLVEX.JOB"; }
  static std::string Folder(const std::string& example) { return dir_ + "/" + example; }
  static std::string dir_;
};
std::string ViewOptionsJobs::dir_;

using kxtest::ReadText;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  std::string x;
  while (in >> x) w.push_back(x);
  return w;
}

bool IsInteger(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The stage files of a job folder in stage order (name_NN.A5E).
std::vector<std::string> StageFiles(const std::string& folder, const std::string& base) {
  std::vector<std::string> files;
  for (int n = 1;; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%02d.A5E", base.c_str(), n);
    const std::string path = folder + "/" + name;
    if (!std::ifstream(path)) break;
    files.push_back(path);
  }
  return files;
}

// Yield stresses of the structure echo's reinforcement layers (one value
// for the examples: every layer has the same steel).
std::vector<double> YieldStresses(const std::string& echo) {
  std::vector<double> fy;
  const std::string text = ReadText(echo);
  const size_t at = text.find("REINFORCEMENT LAYER DATA");
  if (at == std::string::npos) return fy;
  std::istringstream in(text.substr(at));
  std::string l;
  for (int i = 0; i < 4 && std::getline(in, l); ++i) {
  }
  while (std::getline(in, l)) {
    const auto w = Words(l);
    if (w.empty()) break;
    if (w.size() >= 6 && IsInteger(w[0])) fy.push_back(std::stod(w[5]));
  }
  return fy;
}

// The largest average stress of the longitudinal bars of a stage file.
double LargestBarStress(const std::string& file) {
  const std::string text = ReadText(file);
  double largest = -1e30;
  const std::string title = "LONGITUDINAL REINFORCEMENT STRAINS & STRESSES";
  for (size_t at = text.find(title); at != std::string::npos; at = text.find(title, at + 1)) {
    const size_t end = text.find("TRANSVERSE", at);
    std::istringstream in(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    std::string l;
    while (std::getline(in, l)) {
      const auto w = Words(l);
      if (w.size() == 8 && IsInteger(w[0])) largest = std::max(largest, std::stod(w[4]));
    }
  }
  return largest;
}

// The first stage number in which a bar's average stress reaches its yield
// stress, 0 when none does.
int FirstYieldingStage(const std::string& folder, const std::string& base) {
  const auto fy = YieldStresses(folder + "/" + base + ".S5E");
  if (fy.empty()) return -1;
  const double lowest = *std::min_element(fy.begin(), fy.end());
  const double highest = *std::max_element(fy.begin(), fy.end());
  if (lowest != highest) return -1;  // the check below assumes one steel
  const auto files = StageFiles(folder, base);
  for (size_t i = 0; i < files.size(); ++i)
    if (LargestBarStress(files[i]) >= lowest) return static_cast<int>(i) + 1;
  return 0;
}

// A copy of the cyclic job's folder, under the test's root, whose stage 8
// file ends after its member end forces (empty when it cannot be made).
std::string CutStageEightCopy(const std::string& folder, const ProbeDirs& d) {
  const std::string cut = d.root() + "/cut";
  ProbeDirs::Shell("cp -r '" + folder + "' '" + cut + "'");
  const std::string s8 = ReadText(cut + "/COLC_08.A5E");
  const size_t at = s8.find("SUPPORT REACTIONS");
  if (at == std::string::npos || s8.find("MEMBER END FORCES") > at) return "";
  std::ofstream(cut + "/COLC_08.A5E") << s8.substr(0, at);
  return cut;
}

std::string Control(const std::map<std::string, std::string>& dump, int id) {
  const auto it = dump.find("control " + std::to_string(id));
  return it == dump.end() ? std::string() : it->second;
}

}  // namespace

TEST_F(ViewOptionsJobs, OpensWithTheJobStepsAndPlays) {
  const int files = static_cast<int>(StageFiles(Folder("cyclic"), "COLC").size());
  ASSERT_GT(files, 5);
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "dump open.txt",
                           "dialog click 1551", "dialog click 1551", "dump plus.txt", "dialog click 1097",
                           "dump minus.txt", "dialog click 1552", "dump playing.txt", "until 30000 view_options.playing = 0",
                           "dump played.txt",
                           "dialog set 1550 5", "dialog click 1549", "dump set.txt", "dialog click 1553",
                           "dump back.txt", "until 30000 view_options.playing_back = 0", "dump backed.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto open = ReadDump(d.file("open.txt"));
  EXPECT_EQ(open["tool 267"], "shown");
  EXPECT_EQ(open["current_dialog"], "View Options");
  EXPECT_EQ(open["tool_owner 267"], "main");
  // The document's initial mirrors.
  const std::map<int, std::string> ticks = {
      {1536, "enabled shown 1"},  {1537, "enabled shown 1"},  {1538, "enabled shown 0"},
      {1539, "enabled shown 0"},  {1531, "enabled shown 0"},  {1532, "enabled shown 1"},
      {1533, "enabled shown 0"},  {1529, "enabled shown 0"},  {1540, "disabled shown 1"},
      {1022, "disabled shown 1"}, {1019, "disabled shown 1"}, {1020, "disabled shown 0"},
      {1541, "disabled shown 0"}, {1559, "disabled shown 0"}, {1546, "enabled shown 1"},
      {1573, "disabled shown 0"}, {1545, "disabled shown 80"}, {1550, "enabled shown 1"},
      {1552, "enabled shown Play"}, {1553, "enabled shown Back"}, {1560, "enabled shown Show Next Yielding"}};
  for (const auto& [id, want] : ticks) EXPECT_EQ(Control(open, id), want) << id;
  const float scale = std::stof(open["stage.deformation_scale"]) / std::stof(open["stage.model_scale"]);
  char text[32];
  std::snprintf(text, sizeof text, "enabled shown %.2f", scale);
  EXPECT_EQ(Control(open, 1542), text);

  auto plus = ReadDump(d.file("plus.txt"));
  EXPECT_EQ(plus["stage.index"], "2");
  EXPECT_EQ(Control(plus, 1550), "enabled shown 3");
  auto minus = ReadDump(d.file("minus.txt"));
  EXPECT_EQ(minus["stage.index"], "1");
  EXPECT_EQ(Control(minus, 1550), "enabled shown 2");

  auto playing = ReadDump(d.file("playing.txt"));
  EXPECT_EQ(Control(playing, 1552), "enabled shown Pause");
  EXPECT_EQ(playing["view_options.playing"], "1");
  // Playback runs to the last stage file and stops there with one message.
  auto played = ReadDump(d.file("played.txt"));
  EXPECT_EQ(played["stage.index"], std::to_string(files - 1));
  EXPECT_EQ(Control(played, 1550), "enabled shown " + std::to_string(files));
  EXPECT_EQ(Control(played, 1552), "enabled shown Play");
  EXPECT_EQ(played["view_options.playing"], "0");
  EXPECT_EQ(played["pane.1"], "Load stage: " + std::to_string(files));
  const auto m = ReadMessages(d.probe());
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "Output file reading stopped at Load Stage " + std::to_string(files + 1));

  auto set = ReadDump(d.file("set.txt"));
  EXPECT_EQ(set["stage.index"], "4");
  // Backward playback from stage 5 stops at stage 1.
  EXPECT_EQ(ReadDump(d.file("back.txt"))["view_options.playing_back"], "1");
  EXPECT_EQ(Control(ReadDump(d.file("back.txt")), 1553), "enabled shown Pause");
  auto backed = ReadDump(d.file("backed.txt"));
  EXPECT_EQ(backed["stage.index"], "0");
  EXPECT_EQ(backed["view_options.playing_back"], "0");
  EXPECT_EQ(Control(backed, 1553), "enabled shown Back");
}

TEST_F(ViewOptionsJobs, ScalePercentageAndStageEntries) {
  const auto r = RunPelix(
      x, d.probe(), d.home(),
      {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "dump open.txt",
       // Scale: both limits refused, then a good value; text and empty fields.
       "dialog set 1542 0", "dialog click 1548", "dump zero.txt", "dialog set 1542 150", "dialog click 1548",
       "dialog set 1542 abc", "dialog click 1548", "dialog set 1542 ", "dialog click 1548", "dialog set 1542 100",
       "dialog click 1548", "dump hundred.txt", "dialog set 1542 2", "dialog click 1548", "dump two.txt",
       // Percentage through Apply: 0.1 refused, 100 accepted.
       "dialog set 1545 0.1", "dialog ok", "dump tenth.txt", "dialog set 1545 100", "dialog ok", "dump full.txt",
       // Stage field: a number below 1 takes the stage read before.
       "dialog set 1550 3", "dialog click 1549", "dialog set 1550 0", "dialog click 1549", "dump below.txt",
       "dialog set 1550 x", "dialog click 1549", "dump text.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto open = ReadDump(d.file("open.txt"));
  const float model = std::stof(open["stage.model_scale"]);
  const std::string before = open["stage.deformation_scale"];
  EXPECT_EQ(ReadDump(d.file("zero.txt"))["stage.deformation_scale"], before);
  EXPECT_NEAR(std::stof(ReadDump(d.file("hundred.txt"))["stage.deformation_scale"]), 100 * model, 1e-4 * model);
  auto two = ReadDump(d.file("two.txt"));
  EXPECT_NEAR(std::stof(two["stage.deformation_scale"]), 2 * model, 1e-6);
  EXPECT_EQ(Control(two, 1542), "enabled shown 2.00");
  EXPECT_EQ(Control(ReadDump(d.file("tenth.txt")), 1545), "disabled shown 80");
  EXPECT_EQ(Control(ReadDump(d.file("full.txt")), 1545), "disabled shown 100");
  auto below = ReadDump(d.file("below.txt"));
  EXPECT_EQ(below["stage.index"], "2");
  EXPECT_EQ(Control(below, 1550), "enabled shown 0");
  EXPECT_EQ(ReadDump(d.file("text.txt"))["stage.index"], "2");
  const auto m = ReadMessages(d.probe());
  const std::vector<std::string> want = {"Please choose a scale factor between 0.0 and 100.0",
                                         "Please choose a scale factor between 0.0 and 100.0",
                                         "Enter a number.",
                                         "Enter a number.",
                                         "Please choose a percentage value between 0.1 and 100.0",
                                         "Enter an integer."};
  EXPECT_EQ(m, want);
}

TEST_F(ViewOptionsJobs, ShowNextYieldingStopsAtTheFirstYieldingStage) {
  const int first = FirstYieldingStage(Folder("cyclic"), "COLC");
  ASSERT_GT(first, 1);
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "dialog click 1560",
                           "dump armed.txt", "until 30000 view_options.playing = 0", "dump found.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto armed = ReadDump(d.file("armed.txt"));
  // Armed, unless its 50 ms ticks have already reached the yield by the time
  // the dump runs.
  EXPECT_TRUE(armed["view_options.yield_search"] == "1" || armed["stage.index"] == std::to_string(first - 1))
      << armed["stage.index"];
  // The search switches the 2-D frame view on, which opens the Info legend.
  EXPECT_EQ(armed["tool 269"], "shown");
  auto found = ReadDump(d.file("found.txt"));
  EXPECT_EQ(found["stage.index"], std::to_string(first - 1));
  EXPECT_EQ(found["view_options.yield_search"], "0");
  EXPECT_EQ(found["view_options.playing"], "0");
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
}

TEST_F(ViewOptionsJobs, ShowNextYieldingWithoutYieldingEndsWithItsMessage) {
  ASSERT_EQ(FirstYieldingStage(Folder("cantilever"), "CANT"), 0);
  const int files = static_cast<int>(StageFiles(Folder("cantilever"), "CANT").size());
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cantilever"),
                           "dialog click 1560", "until 30000 view_options.playing = 0", "dump end.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto end = ReadDump(d.file("end.txt"));
  EXPECT_EQ(end["stage.index"], std::to_string(files - 1));
  EXPECT_EQ(end["view_options.playing"], "0");
  EXPECT_EQ(end["view_options.yield_search"], "0");
  EXPECT_EQ(ReadMessages(d.probe()), std::vector<std::string>{"End of load stages. No more yielding has occurred."});
}

TEST_F(ViewOptionsJobs, EachPanelActsOnItsOwnJobAndStopsWithIt) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"),
                           "open " + Job("cantilever"), "dump two.txt", "dialog click 1551", "dialog click 1551",
                           "dump stepped.txt", "dialog click 1552", "wait 100", "cmd 57602", "wait 1500",
                           "dump closed.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto two = ReadDump(d.file("two.txt"));
  EXPECT_EQ(two["documents"], "2");
  EXPECT_EQ(two["doc.path"], Job("cantilever"));
  auto stepped = ReadDump(d.file("stepped.txt"));
  EXPECT_EQ(stepped["stage.index"], "2");
  // The cantilever's window closed while its panel was playing: the cyclic
  // job is where it was, its own panel idle, and nothing more was read.
  auto closed = ReadDump(d.file("closed.txt"));
  EXPECT_EQ(closed["documents"], "1");
  EXPECT_EQ(closed["doc.path"], Job("cyclic"));
  EXPECT_EQ(closed["stage.index"], "0");
  EXPECT_EQ(closed["view_options.playing"], "0");
  EXPECT_EQ(closed["tool 267"], "shown");
  EXPECT_EQ(closed["shown_dialogs"], "1");
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
}

TEST_F(ViewOptionsJobs, InfoLegendClosesItselfOnceAndStaysTheSecondTime) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "dialog click 1565",
                           "dump shown.txt", "wait 10600", "dump gone.txt", "dialog click 1565", "wait 10600",
                           "dump stays.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto shown = ReadDump(d.file("shown.txt"));
  EXPECT_EQ(shown["tool 269"], "shown");
  EXPECT_EQ(shown["current_dialog"], "Info");
  EXPECT_EQ(shown["tool_owner 269"], "main");
  const auto main = Words(shown["main.screen_rect"]);
  ASSERT_EQ(main.size(), 4u);
  const int right = std::stoi(main[0]) + std::stoi(main[2]);
  EXPECT_EQ(shown["tool_origin 269"],
            std::to_string(right - 320) + " " + std::to_string(std::stoi(main[1]) + 150));
  EXPECT_EQ(ReadDump(d.file("gone.txt"))["tool 269"], "closed");
  EXPECT_EQ(ReadDump(d.file("stays.txt"))["tool 269"], "shown");
}

TEST_F(ViewOptionsJobs, FrameViewSwitchOpensOneInfoLegendOncePerJob) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "cmd 33087",
                           "dump on.txt", "cmd 33087", "cmd 33087", "dump again.txt", "wait 10600", "dump gone.txt",
                           "cmd 33087", "cmd 33087", "dump later.txt", "quit"},
                          {}, 120);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto on = ReadDump(d.file("on.txt"));
  EXPECT_EQ(on["tool 269"], "shown");
  EXPECT_EQ(on["shown_dialogs"], "2");
  // The panel shows the labels the 2-D view leaves on and its options.
  for (int id : {1536, 1537, 1538, 1539})
    EXPECT_EQ(on["view_options.control " + std::to_string(id)], "enabled shown 0") << id;
  for (int id : {1540, 1019, 1541, 1559, 1022, 1020})
    EXPECT_EQ(on["view_options.control " + std::to_string(id)].substr(0, 7), "enabled") << id;
  for (int id : {1531, 1532, 1533})
    EXPECT_EQ(on["view_options.control " + std::to_string(id)].substr(0, 8), "disabled") << id;
  EXPECT_EQ(on["view_options.control 1021"], "disabled hidden 1");
  // The percentage follows Average Rebar Stress, which is off.
  EXPECT_EQ(on["view_options.control 1545"], "disabled shown 80");
  auto again = ReadDump(d.file("again.txt"));
  EXPECT_EQ(again["shown_dialogs"], "2");
  EXPECT_EQ(ReadDump(d.file("gone.txt"))["tool 269"], "closed");
  EXPECT_EQ(ReadDump(d.file("later.txt"))["tool 269"], "closed");
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
}

TEST_F(ViewOptionsJobs, AMessageBoxDuringPlaybackHoldsThePlaybackAndNoBoxStacksOnIt) {
  // The cyclic job with stage 8 cut short: playback must stop there.
  const std::string cut = CutStageEightCopy(Folder("cyclic"), d);
  ASSERT_FALSE(cut.empty());
  // Every message is a real modal box held open for 2.5 s. Play, then a
  // refused scale raises a box while the playback timer runs.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + cut + "/KOLVEX.JOB", "boxes 2500",
                           "dialog click 1552", "dialog set 1542 0", "dialog click 1548", "wait 800",
                           "dump under.txt", "wait 1000", "dump still.txt", "wait 5000", "dump after.txt", "quit"},
                          {}, 45);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  // Under the box the playback is on but takes no step.
  auto under = ReadDump(d.file("under.txt"));
  auto still = ReadDump(d.file("still.txt"));
  EXPECT_EQ(under["current_dialog"], "Pelix");
  EXPECT_EQ(under["view_options.playing"], "1");
  EXPECT_EQ(still["current_dialog"], "Pelix");
  EXPECT_EQ(still["stage.index"], under["stage.index"]);
  EXPECT_LT(std::stoi(under["stage.index"]), 6);
  // Once it is answered playback goes on to the cut stage, reports it in
  // one box and stops on the stage before; no two boxes were ever open.
  auto after = ReadDump(d.file("after.txt"));
  EXPECT_EQ(after["stage.index"], "6");
  EXPECT_EQ(after["view_options.playing"], "0");
  EXPECT_EQ(after["view_options.control 1552"], "enabled shown Play");
  EXPECT_EQ(after["current_dialog"], "View Options");
  EXPECT_EQ(after["message_boxes.open_at_most"], "1");
  const std::vector<std::string> want = {"Please choose a scale factor between 0.0 and 100.0",
                                         "Incomplete load file found!\nOutput file reading stopped at Load Stage 8"};
  EXPECT_EQ(ReadMessages(d.probe()), want);
}

TEST_F(ViewOptionsJobs, DetailedReadingOffDisablesTheTwoDViewAndCrackViewButtons) {
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + Job("cyclic"), "wait 200",
                           "dump on.txt", "dialog set 1546 0", "wait 300", "dump off.txt", "cmd 33087",
                           "dump refused.txt", "dialog set 1546 1", "wait 300", "dump again.txt", "cmd 33087",
                           "dump toggled.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  // The toolbar's buttons by command id.
  auto enabled = [&](const char* file, int id) {
    auto dump = ReadDump(d.file(file));
    int n = 0;
    for (const std::string& w : Words(dump["toolbar"])) {
      if (w == "|") continue;
      ++n;
      if (w == std::to_string(id)) return dump["tool_enabled." + std::to_string(n)];
    }
    return std::string("absent");
  };
  for (int id : {33087, 33084}) {
    EXPECT_EQ(enabled("on.txt", id), "yes") << id;
    EXPECT_EQ(enabled("off.txt", id), "no") << id;
    EXPECT_EQ(enabled("again.txt", id), "yes") << id;
  }
  EXPECT_EQ(ReadDump(d.file("off.txt"))["view_options.control 1546"], "enabled shown 0");
  // A disabled 2-D view is not switched on by its command either.
  EXPECT_EQ(ReadDump(d.file("refused.txt"))["doc.frame_view_2d"], "0");
  EXPECT_EQ(ReadDump(d.file("toggled.txt"))["doc.frame_view_2d"], "1");
  EXPECT_TRUE(ReadMessages(d.probe()).empty());
}

TEST_F(ViewOptionsJobs, AStageFileCutShortLeavesTheStageBeforeWholeInEitherDirection) {
  const std::string cut = CutStageEightCopy(Folder("cyclic"), d);
  ASSERT_FALSE(cut.empty());
  // M1 moments coloured; the cut file has the member end forces of stage 8
  // but not its later tables.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"key Escape", "size 1000 700", "wait 300", "open " + cut + "/KOLVEX.JOB", "cmd 33037",
                           "stage 7", "dump s7.txt", "key PageUp", "dump forward.txt", "stage 9", "dump s9.txt",
                           "key PageDown", "dump back.txt", "cmd 32987", "dialog click 1553", "wait 1500",
                           "dump played_back.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  auto s7 = ReadDump(d.file("s7.txt")), s9 = ReadDump(d.file("s9.txt"));
  ASSERT_EQ(s7["doc.family"], "14");
  ASSERT_NE(s7["mesh.legend_range"], s9["mesh.legend_range"]);
  // Forward from 7 and back from 9 into the cut stage: the stage shown
  // before stays, with its own moments.
  auto forward = ReadDump(d.file("forward.txt")), back = ReadDump(d.file("back.txt"));
  EXPECT_EQ(forward["stage.index"], "6");
  EXPECT_EQ(forward["mesh.legend_range"], s7["mesh.legend_range"]);
  EXPECT_EQ(forward["view_options.control 1550"], "enabled shown 7");
  EXPECT_EQ(back["stage.index"], "8");
  EXPECT_EQ(back["mesh.legend_range"], s9["mesh.legend_range"]);
  EXPECT_EQ(back["view_options.control 1550"], "enabled shown 9");
  // With the legend put away, backward playback from 9 stops there, at the
  // cut stage, with one more message.
  auto played = ReadDump(d.file("played_back.txt"));
  EXPECT_EQ(played["stage.index"], "8");
  EXPECT_EQ(played["view_options.playing_back"], "0");
  EXPECT_EQ(played["view_options.control 1553"], "enabled shown Back");
  const std::string m = "Incomplete load file found!\nOutput file reading stopped at Load Stage 8";
  EXPECT_EQ(ReadMessages(d.probe()), (std::vector<std::string>{m, m, m}));
}
