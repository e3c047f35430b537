// The tools on result files written by the engine itself: framecore runs the
// cantilever example in a temporary folder, then each tool is driven through
// standard input and its output file is compared byte for byte with a golden
// in testdata/engine_cantilever, written by hand from the tools' output layouts
// and the values in the engine's stage files.
//
// The example is a static run (analysis mode 1) of ten stages, load factors 0
// to 9, numbered from 1 (or, in the last test, from 5 as the job file says);
// its stage files CANT_01.A5E to CANT_10.A5E hold no JOINT ACCELERATIONS, so
// stagehist's X-ACC column is 0.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/tooltest.h"
#include "testkit/wide_frame.h"

using kx::tooltest::Folder;
using kx::tooltest::Result;
using kx::tooltest::slurp;

namespace {

const std::string kExample = std::string(KX_EXAMPLES_DIR) + "/cantilever/";
const std::string kGolden = std::string(KX_TOOLS_TESTDATA) + "/engine_cantilever/";

std::string stage_name(int s) { return "CANT_" + std::string(s < 10 ? "0" : "") + std::to_string(s) + ".A5E"; }

// Runs the engine on a copy of the example in f, its stages numbered from
// first, and checks that it wrote the structure echo and one ASCII results
// file per stage, under the names the tools form.
void run_engine(const Folder& f, int first = 1) {
  for (const char* n : {"CANT.S5R", "CANTL.L5R", "KX5.AUX"}) f.copy(kExample + n);
  std::string job = slurp(kExample + "KOLVEX.JOB");
  const std::string start = "Starting Load Stage No.                        1\n";
  size_t at = job.find(start);
  ASSERT_NE(at, std::string::npos);
  job.replace(at + start.size() - 2, 1, std::to_string(first));  // record 19, column 48
  f.write("KOLVEX.JOB", job);
  Result r = f.run(KX_FRAMECORE, "\n");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  ASSERT_NE(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
  auto names = f.names();
  EXPECT_EQ(names.count("CANT.S5E"), 1u);
  for (int s = first; s < first + 10; ++s) EXPECT_EQ(names.count(stage_name(s)), 1u) << stage_name(s);
  EXPECT_EQ(names.count(stage_name(first - 1)), 0u);
  EXPECT_EQ(names.count(stage_name(first + 10)), 0u);
}

const std::string kProbePrompts =
    "Enter name of file to read from: \nEnter the reaction node: \nEnter the displacement node: ";

// Stage files first to first + 9 are read; the probe stops at the missing
// next one, so no " Done!" is written.
std::string probe_console(int first = 1) {
  std::string s = kProbePrompts;
  for (int i = first; i <= first + 10; ++i) s += stage_name(i) + "\n";
  return s + "Error reading input file\n";
}

std::string stagehist_console(int first) {
  std::string s =
      " Structure File Name: CANT.S5E    \n"
      " Load Series ID: CANT    \n"
      " ----------------------------------\n"
      "\n"
      " Number of Load Stages(1-999):\n"
      " Member to Consider:\n"
      " Joint to Consider:\n";
  for (int i = first; i < first + 10; ++i)
    s += " ...reading LS:" + std::string(i < 10 ? 11 : 10, ' ') + std::to_string(i) + "\n";
  return s;
}

}  // namespace

// Node 4 (the free top) and member 1, ten stages: X displacement of node 4 and
// the X reaction of the one support row (node 1).
TEST(EngineResults, StagehistTableEqualsGolden) {
  Folder f;
  ASSERT_NO_FATAL_FAILURE(run_engine(f));
  auto before = f.names();
  Result r = f.run(KX_STAGEHIST, "10\n1\n4\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, stagehist_console(1));
  EXPECT_EQ(f.read("KX5Results.DAT"), slurp(kGolden + "KX5Results.DAT"));
  before.insert("KX5Results.DAT");
  EXPECT_EQ(f.names(), before);  // nothing else created, no SC.TMP left
}

// Each probe with support node 1 and its second number: stageprobe-x node 4,
// stageprobe-y node 3, stageprobe-ecl member 2, stageprobe-phi member 3 (a
// row without the WCR-MAX column).
TEST(EngineResults, StageprobeResultsEqualGoldens) {
  Folder f;
  ASSERT_NO_FATAL_FAILURE(run_engine(f));
  struct Case {
    const char* exe;
    const char* input;
    const char* golden;
  } cases[] = {
      {KX_STAGEPROBE_X, "CANT\n1\n4\n", "results-x.dat"},
      {KX_STAGEPROBE_Y, "CANT\n1\n3\n", "results-y.dat"},
      {KX_STAGEPROBE_ECL, "CANT\n1\n2\n", "results-ecl.dat"},
      {KX_STAGEPROBE_PHI, "CANT\n1\n3\n", "results-phi.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Result r = f.run(c.exe, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, probe_console());
    EXPECT_EQ(f.read("results.dat"), slurp(kGolden + c.golden));
  }
}

// The job's stages start at 5: the engine writes CANT_05.A5E to CANT_14.A5E
// with the same values as stages 1 to 10 above, and both tools count from 5.
TEST(EngineResults, StagesNumberedFromTheJobsFirstStage) {
  Folder f;
  ASSERT_NO_FATAL_FAILURE(run_engine(f, 5));
  Result h = f.run(KX_STAGEHIST, "10\n1\n4\n");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, stagehist_console(5));
  EXPECT_EQ(f.read("KX5Results.DAT"), slurp(kGolden + "KX5Results-first5.DAT"));
  Result x = f.run(KX_STAGEPROBE_X, "CANT\n1\n4\n");
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.out, probe_console(5));
  EXPECT_EQ(f.read("results.dat"), slurp(kGolden + "results-x.dat"));
}

// The tools on a job at the engine's capacity: a frame of 1,100 nodes and
// 1,200 members in two stages, whose stage files hold node and member numbers
// wider than their fields. stagehist takes node 1,100 and the X reactions of
// all 102 supports; stageprobe-x node 1,100 and support node 102;
// stageprobe-ecl member 1,200. Every value is the stage file's.
TEST(EngineResults, ToolsReadAJobAtTheEnginesCapacity) {
  Folder f;
  kxtest::write_wide_frame(f);
  Result run = f.run(KX_FRAMECORE, "\n");
  ASSERT_EQ(run.status, 0) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  // Rows of a stage file's table by their first number, read by hand.
  auto rows = [&](int stage, const std::string& title) {
    std::istringstream in(f.read("WIDE_0" + std::to_string(stage) + ".A5E"));
    std::string line;
    while (std::getline(in, line) && line.find(title) == std::string::npos) {
    }
    std::map<int, std::vector<double>> r;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::string first;
      if (!(w >> first) || first.find_first_not_of("0123456789") != std::string::npos) {
        if (r.empty()) continue;
        break;
      }
      for (double v; w >> v;) r[std::stoi(first)].push_back(v);
    }
    return r;
  };
  auto numbers = [](const std::string& text) {
    std::istringstream in(text);
    std::vector<double> v;
    for (std::string w; in >> w;) v.push_back(std::strtod(w.c_str(), nullptr));
    return v;
  };

  Result h = f.run(KX_STAGEHIST, "2\n1200\n1100\n");
  EXPECT_EQ(h.status, 0) << h.out;
  const std::string table = f.read("KX5Results.DAT");
  const size_t units = table.find("(kN)");
  ASSERT_NE(units, std::string::npos);
  const std::vector<double> got = numbers(table.substr(units + 4));
  ASSERT_EQ(got.size(), 2u * (3 + 102));
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(s);
    const double* g = &got[static_cast<size_t>(s - 1) * 105];
    EXPECT_EQ(g[0], s);
    EXPECT_EQ(g[1], rows(s, "JOINT DISPLACEMENTS").at(1100)[0]);
    EXPECT_EQ(g[2], 0.0);  // a static run has no accelerations
    const auto reactions = rows(s, "SUPPORT REACTIONS");
    ASSERT_EQ(reactions.size(), 102u);
    int k = 3;
    for (const auto& [node, v] : reactions) EXPECT_NEAR(g[k++], v[0], 1e-6) << node;
  }

  Result x = f.run(KX_STAGEPROBE_X, "WIDE\n102\n1100\n");
  EXPECT_EQ(x.status, 0) << x.out;
  const std::string probed = f.read("results.dat");
  const std::vector<double> px = numbers(probed.substr(probed.find('\n', probed.find("===="))));
  ASSERT_EQ(px.size(), 4u);
  Result e = f.run(KX_STAGEPROBE_ECL, "WIDE\n1\n1200\n");
  EXPECT_EQ(e.status, 0) << e.out;
  const std::vector<double> pe = numbers(f.read("results.dat"));
  ASSERT_EQ(pe.size(), 6u);
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE(s);
    const size_t i = static_cast<size_t>(s - 1);
    EXPECT_NEAR(px[2 * i], rows(s, "JOINT DISPLACEMENTS").at(1100)[0], 1e-6);
    EXPECT_NEAR(px[2 * i + 1], rows(s, "SUPPORT REACTIONS").at(102)[0], 1e-6);
    const std::vector<double> def = rows(s, "MEMBER DEFORMATIONS").at(1200);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(pe[3 * i + k], def[k], 1e-6) << k;
  }
}
