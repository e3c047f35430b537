// One current stage under every way of changing it: on jobs the engine has
// just run, on a copy that starts at a later stage, and on copies with a
// stage file cut short or missing, each way of changing the stage is driven
// through the probe, and the status bar, the View Options stage field, the
// stage index, the colour legend's range (or, in a member's layer view, the
// hotspot dialog's stage label) and the displacements of the status bar are
// compared after it with what that stage's .A5E says (or, where the file is
// bad, the kept stage's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/probe_driver.h"
#include "testkit/table_rows.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::ReadMessages;
using kxtest::ReadText;
using kxtest::RunPelix;

namespace {

std::string StageName(const std::string& base, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%02d.A5E", base.c_str(), n);
  return name;
}

// A job folder and what its stage files allow: stages first .. last by
// number, and the numbers whose file cannot be read whole.
struct JobCase {
  const char* name;
  const char* base;
  int first = 1, last = 0;
  std::set<int> bad;
  int opens_at = 1;
};

std::string g_dir;

std::string Folder(const JobCase& c) { return g_dir + "/" + c.name; }

// The smallest and largest end moment M1 of the members in a stage file.
std::pair<double, double> MomentRange(const std::string& file) {
  std::istringstream in(ReadText(file));
  std::string l;
  while (std::getline(in, l) && l.find("MEMBER END FORCES") == std::string::npos) {
  }
  double lo = 1e30, hi = -1e30;
  bool rows = false;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    int member = 0;
    double n1, v1, m1;
    if (w >> member >> n1 >> v1 >> m1) {
      rows = true;
      lo = std::min(lo, m1);
      hi = std::max(hi, m1);
    } else if (rows) {
      break;
    }
  }
  return {lo, hi};
}

using kxtest::TableRows;

// Whether a bar of a stage file has reached the lowest yield stress of the
// structure echo's reinforcement layers: its average stress, the fifth
// number of a bar row, at or above it.
bool Yields(const std::string& echo, const std::string& file) {
  double fy = 1e30;
  for (const auto& [typ, v] : TableRows(ReadText(echo), "REINFORCEMENT LAYER DATA"))
    if (v.size() >= 5) fy = std::min(fy, v[4]);
  const std::string text = ReadText(file);
  const std::string title = "LONGITUDINAL REINFORCEMENT STRAINS & STRESSES";
  for (size_t at = text.find(title); at != std::string::npos; at = text.find(title, at + 1)) {
    std::istringstream in(text.substr(at, text.find("TRANSVERSE", at) - at));
    std::string l;
    while (std::getline(in, l)) {
      std::istringstream w(l);
      std::vector<std::string> words;
      for (std::string x; w >> x;) words.push_back(x);
      if (words.size() == 8 && words[0].find_first_not_of("0123456789") == std::string::npos &&
          std::stod(words[4]) >= fy)
        return true;
    }
  }
  return false;
}

// Sets the stage count and the first stage of a job file, each number right
// aligned where the old one stood.
void EditJobStages(const std::string& job, int first, int count) {
  std::string text = ReadText(job);
  auto set = [&](const std::string& label, int value) {
    const size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const size_t k = line.find_last_not_of(" 0123456789\r");
    std::string tail = line.substr(k + 1);
    const bool cr = !tail.empty() && tail.back() == '\r';
    if (cr) tail.pop_back();
    const std::string number = std::to_string(value);
    const std::string padded = std::string(tail.size() > number.size() ? tail.size() - number.size() : 1, ' ') + number;
    text.replace(at, end - at, line.substr(0, k + 1) + padded + (cr ? "\r" : ""));
  };
  set("No. of Load Stages", count);
  set("Starting Load Stage No.", first);
  std::ofstream(job) << text;
}

// Runs the engine on the example a case needs and makes the case's copy.
void PrepareCase(const std::string& name) {
  const bool cyclic = name == "cyclic";
  const std::string example = cyclic ? "cyclic" : "pushover";
  ProbeDirs::Shell("cp -r '" + std::string(KX_EXAMPLES_DIR) + "/" + example + "' '" + g_dir + "/' && cd '" + g_dir +
                   "/" + example + "' && '" + KX_FRAMECORE + "' < /dev/null > console.txt");
  if (name == example) return;
  const std::string folder = g_dir + "/" + name;
  ProbeDirs::Shell("cp -r '" + g_dir + "/pushover' '" + folder + "'");
  auto cut = [](const std::string& file) {
    const std::string text = ReadText(file);
    std::ofstream(file) << text.substr(0, text.find("SUPPORT REACTIONS"));
  };
  if (name == "restarted") {
    // A job that starts at stage 5: the files of stages 1-4 are gone.
    for (int n = 1; n <= 4; ++n) std::remove((folder + "/" + StageName("PUSH", n)).c_str());
    EditJobStages(folder + "/KOLVEX.JOB", 5, 76);
  } else if (name == "cutfirst") {
    cut(folder + "/" + StageName("PUSH", 1));
  } else if (name == "cutmiddle") {
    cut(folder + "/" + StageName("PUSH", 5));
  } else if (name == "missingmiddle") {
    std::remove((folder + "/" + StageName("PUSH", 6)).c_str());
  }
}

class StagePaths : public kxtest::PelixTest, public ::testing::WithParamInterface<int> {
 protected:
  static void SetUpTestSuite() {
    char t[] = "/tmp/pelixstXXXXXX";
    g_dir = ::mkdtemp(t);
  }
  static void TearDownTestSuite() { ProbeDirs::Shell("rm -rf '" + g_dir + "'"); }
};

int CountFiles(const std::string& folder, const std::string& base, int from) {
  int n = from;
  while (std::ifstream(folder + "/" + StageName(base, n))) ++n;
  return n - from;
}

JobCase Case(int i) {
  JobCase c;
  switch (i) {
    case 0: c = {"pushover", "PUSH"}; break;
    case 1: c = {"cyclic", "COLC"}; break;
    case 2: c = {"restarted", "PUSH"}; c.first = 5; c.opens_at = 5; break;
    case 3: c = {"cutfirst", "PUSH"}; c.bad = {1}; c.opens_at = 2; break;
    case 4: c = {"cutmiddle", "PUSH"}; c.bad = {5}; break;
    default: c = {"missingmiddle", "PUSH"}; break;
  }
  c.last = c.first + CountFiles(Folder(c), c.base, c.first) - 1;
  return c;
}

// A way of changing the stage: the probe lines, and the stage it leaves
// from the stage before.
struct Way {
  std::string name;
  std::vector<std::string> lines;
  std::function<int(const JobCase&, int)> next;
};

bool Readable(const JobCase& c, int n) { return n >= c.first && n <= c.last && !c.bad.count(n); }
int Step(const JobCase& c, int s, int d) {
  const int t = std::max(c.first, s + d);
  return Readable(c, t) ? t : s;
}
int Jump(const JobCase& c, int s, int n) {
  if (n < c.first || n > c.last) n = c.first;
  return Readable(c, n) ? n : s;
}
int PlayForward(const JobCase& c, int s) {
  while (Readable(c, s + 1)) ++s;
  return s;
}
int PlayBack(const JobCase& c, int s) {
  while (Readable(c, s - 1)) --s;
  return s;
}
// The search for the next yielding looks at the stage shown (the 2-D frame
// view it switches on draws it again) and at each stage it steps onto.
int NextYielding(const JobCase& c, int s) {
  auto yields = [&c](int n) { return Yields(Folder(c) + "/" + c.base + ".S5E", Folder(c) + "/" + StageName(c.base, n)); };
  if (yields(s)) return s;
  while (Readable(c, s + 1))
    if (yields(++s)) return s;
  return s;
}

std::vector<Way> Ways(const JobCase& c) {
  const int mid = c.bad.count(5) ? 5 : c.first + 2;  // the cut stage where there is one
  std::vector<Way> w;
  auto step = [](int d) { return [d](const JobCase& j, int s) { return Step(j, s, d); }; };
  for (const char* k : {"PageUp", "Plus", "Right", "Up"}) w.push_back({std::string("key ") + k, {std::string("key ") + k}, step(1)});
  for (const char* k : {"PageDown", "Minus", "Left", "Down"})
    w.push_back({std::string("key ") + k, {std::string("key ") + k}, step(-1)});
  w.push_back({"panel +", {"dialog click 1551"}, step(1)});
  w.push_back({"panel +", {"dialog click 1551"}, step(1)});
  w.push_back({"panel -", {"dialog click 1097"}, step(-1)});
  // Onto the cut stage (kept where it is bad), and on from it.
  w.push_back({"jump", {"stage " + std::to_string(mid - 1)}, [mid](const JobCase& j, int s) { return Jump(j, s, mid - 1); }});
  w.push_back({"key PageUp onto mid", {"key PageUp"}, step(1)});
  w.push_back({"jump onto mid", {"stage " + std::to_string(mid)}, [mid](const JobCase& j, int s) { return Jump(j, s, mid); }});
  w.push_back({"panel Set", {"dialog set 1550 " + std::to_string(mid + 2), "dialog click 1549"},
               [mid](const JobCase& j, int s) { return Jump(j, s, std::min(mid + 2, j.last)); }});
  w.push_back({"panel Set onto mid", {"dialog set 1550 " + std::to_string(mid), "dialog click 1549"},
               [mid](const JobCase& j, int s) { return Jump(j, s, mid); }});
  w.push_back({"jump outside", {"stage " + std::to_string(c.last + 1)}, [](const JobCase& j, int s) { return Jump(j, s, j.last + 1); }});
  w.push_back({"key PageDown at the start", {"key PageDown"}, step(-1)});
  // Playback from a few stages before the cut one (or the end) to where it
  // stops, and back.
  const int from = c.bad.count(5) ? 2 : std::max(c.first, c.last - 4);
  w.push_back({"jump", {"stage " + std::to_string(from)}, [from](const JobCase& j, int s) { return Jump(j, s, from); }});
  w.push_back({"panel Play", {"dialog click 1552", "until 60000 view_options.playing = 0"}, [](const JobCase& j, int s) { return PlayForward(j, s); }});
  const int back_from = std::min(c.last, c.first + 3);
  w.push_back({"jump", {"stage " + std::to_string(back_from)}, [back_from](const JobCase& j, int s) { return Jump(j, s, back_from); }});
  w.push_back({"panel Back", {"dialog click 1553", "until 60000 view_options.playing_back = 0"}, [](const JobCase& j, int s) { return PlayBack(j, s); }});
  // The recorder over the cut stage: it ends at its last stage whole.
  const int r0 = std::max(c.first, mid - 2), r1 = std::min(c.last, mid + 1);
  w.push_back({"recorder",
               {"cmd 32989", "dialog set 1019 5", "dialog set 1020 " + std::to_string(r0), "dialog set 1021 " + std::to_string(r1),
                "dialog set 1022 1", "dialog ok", "wait 300"},
               [r0, r1](const JobCase& j, int s) {
                 for (int n = r0; n <= r1; ++n) s = Jump(j, s, n);
                 return s;
               }});
  // The search for the next yielding stage from the first stage. It ends in
  // the 2-D frame view, which the end moments' colouring leaves again.
  w.push_back({"jump to the first", {"stage " + std::to_string(c.first)}, [](const JobCase& j, int s) { return Jump(j, s, j.first); }});
  w.push_back({"panel Show Next Yielding", {"dialog click 1560", "until 60000 view_options.playing = 0", "cmd 33037"},
               [](const JobCase& j, int s) { return NextYielding(j, s); }});
  // A member's layer view, and its hotspot dialog over it, which names the
  // stage shown. The next way closes the dialog and leaves the layer view
  // with Esc, back to the end moments.
  w.push_back({"hotspot dialog", {"cmd 32996", "dialog set 1097 2", "dialog ok", "wait 300", "cmd 32965"},
               [](const JobCase&, int s) { return s; }});
  // Jumps while the history of plot One is collected (the Details dialog is
  // the current dialog from here on).
  const int h = std::min(c.last, c.first + 6);
  w.push_back({"jumps during a collection",
               {"dialog cancel", "key Escape", "cmd 33037", "cmd 33091", "dialog set 1097 6",
                "stage " + std::to_string(c.last), "stage " + std::to_string(mid), "stage " + std::to_string(h),
                "until 60000 plot 1 = preset 6, ready"},
               [mid, h](const JobCase& j, int s) { return Jump(j, Jump(j, Jump(j, s, j.last), mid), h); }});
  return w;
}

TEST_P(StagePaths, EveryWayOfChangingTheStageShowsOneStage) {
  PrepareCase(Case(GetParam()).name);
  const JobCase c = Case(GetParam());
  SCOPED_TRACE(c.name);
  ASSERT_GE(c.last, c.first + 4);
  const std::vector<Way> ways = Ways(c);
  std::vector<std::string> script = {"size 1000 700", "wait 300", "open " + Folder(c) + "/KOLVEX.JOB",
                                     "key Escape",
                                     // The end moments M1 coloured; the View Options panel closed and
                                     // opened again, so that it is the dialog the probe acts on.
                                     "cmd 33037", "cmd 33086", "cmd 33086", "wait 200", "dump open.txt"};
  for (size_t i = 0; i < ways.size(); ++i) {
    script.insert(script.end(), ways[i].lines.begin(), ways[i].lines.end());
    script.push_back("wait 200");
    script.push_back("dump way" + std::to_string(i) + ".txt");
  }
  script.push_back("quit");
  const auto r = RunPelix(x, d.probe(), d.home(), script, {}, 240);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);

  // Where the stage's number is read besides the status bar: the View
  // Options panel's field while the panel is the current dialog, the
  // hotspot dialog's label while that is (where the layer view colours the
  // section, not the members' end moments).
  enum Reads { kPanel, kNoPanel, kHotspot };
  auto check = [&](const std::string& dump, int s, const std::string& what, Reads reads) {
    SCOPED_TRACE(what + " -> stage " + std::to_string(s));
    auto m = ReadDump(d.file(dump));
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m["pane.1"], "Load stage: " + std::to_string(s));
    EXPECT_EQ(m["doc.stage"], std::to_string(s));
    const int index = std::stoi(m["doc.stage_index"]);
    EXPECT_EQ(index, s - c.first);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, c.last - c.first);
    if (reads == kPanel) EXPECT_EQ(m["view_options.control 1550"], "enabled shown " + std::to_string(s));
    if (reads == kHotspot) {
      EXPECT_EQ(m["current_dialog"], "Hotspot Variable and Range Selection");
      EXPECT_EQ(m["control 1304"], "enabled shown " + std::to_string(s));
    } else {
      const auto [lo, hi] = MomentRange(Folder(c) + "/" + StageName(c.base, s));
      double a = 0, b = 0;
      ASSERT_EQ(std::sscanf(m["mesh.legend_range"].c_str(), "%lf %lf", &a, &b), 2) << m["mesh.legend_range"];
      EXPECT_NEAR(a, lo, 0.006 + 1e-5 * std::fabs(lo));
      EXPECT_NEAR(b, hi, 0.006 + 1e-5 * std::fabs(hi));
    }
    // The displacements of the node that moves most, against its row of the
    // stage's joint displacement table.
    const auto disp = TableRows(ReadText(Folder(c) + "/" + StageName(c.base, s)), "JOINT DISPLACEMENTS");
    int node = 0;
    ASSERT_EQ(std::sscanf(m["pane.5"].c_str(), "Node = %d", &node), 1) << m["pane.5"];
    ASSERT_TRUE(disp.count(node)) << node;
    double dx = 0, dy = 0, dz = 0;
    ASSERT_EQ(std::sscanf(m["pane.4"].c_str(), "Dx = %lf Dy = %lf Dz= %lf (mm&rad)", &dx, &dy, &dz), 3) << m["pane.4"];
    const std::vector<double>& row = disp.at(node);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_NEAR(dx, row[0], 0.0051);
    EXPECT_NEAR(dy, row[1], 0.0051);
    EXPECT_NEAR(dz, row[2], 0.0051);
    double most = 0;
    for (const auto& [n, v] : disp)
      for (double x : v) most = std::max(most, std::fabs(x));
    EXPECT_NEAR(std::max({std::fabs(row[0]), std::fabs(row[1]), std::fabs(row[2])}), most, 1e-9) << node;
  };
  int s = c.opens_at;
  check("open.txt", s, "open", kPanel);
  for (size_t i = 0; i < ways.size(); ++i) {
    s = ways[i].next(c, s);
    const std::string& name = ways[i].name;
    check("way" + std::to_string(i) + ".txt", s, name,
          name == "hotspot dialog"                         ? kHotspot
          : name.find("collection") != std::string::npos ? kNoPanel
                                                         : kPanel);
  }
  for (const std::string& m : ReadMessages(d.probe())) EXPECT_EQ(m.find("probe:"), std::string::npos) << m;
}

std::string CaseName(const ::testing::TestParamInfo<int>& info) { return Case(info.param).name; }

INSTANTIATE_TEST_SUITE_P(Jobs, StagePaths, ::testing::Range(0, 6), CaseName);

}  // namespace
