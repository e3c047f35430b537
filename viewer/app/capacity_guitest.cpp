// Pelix on a job at the engine's capacity, driven through the test probe: a
// long frame of 1,100 nodes and 1,200 members in two stages, run by the
// engine just now. Its echoes and results hold counts, node and member
// numbers and coordinates wider than their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/jobfolder.h"
#include "testkit/probe_driver.h"
#include "testkit/table_rows.h"
#include "testkit/wide_frame.h"

using kxtest::ReadDump;
using kxtest::RunPelix;

namespace {

using PelixCapacity = kxtest::PelixTest;
using Rows = kxtest::TableRowMap;

using kxtest::TableRows;

double LastNumberOn(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  EXPECT_NE(at, std::string::npos) << key;
  const std::string line = text.substr(at, text.find('\n', at) - at);
  return std::strtod(line.substr(line.find_last_of(' ') + 1).c_str(), nullptr);
}

// Two decimals as the panes print them: a value that rounds to zero reads
// "0.00", never "-0.00".
std::string Fixed2(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return std::string(b) == "-0.00" ? "0.00" : b;
}

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The panes of a stage against its stage file: the stage, the convergence,
// the sums of the support reactions, the largest displacement and its node.
void ExpectPanes(std::map<std::string, std::string>& s, const std::string& a5e, int stage) {
  EXPECT_EQ(s["pane.1"], "Load stage: " + std::to_string(stage));
  char conv[32];
  std::snprintf(conv, sizeof conv, "%f", LastNumberOn(a5e, "Convergence    "));
  EXPECT_EQ(s["pane.2"], std::string("Convergence: ") + conv);
  const Rows reactions = TableRows(a5e, "SUPPORT REACTIONS");
  ASSERT_EQ(reactions.size(), 102u);
  double fx = 0, fy = 0, fm = 0;
  for (const auto& [node, v] : reactions) {
    fx += v[0];
    fy += v[1];
    fm += v[2];
  }
  EXPECT_EQ(s["pane.3"], "Fx= " + Fixed2(fx) + " Fy= " + Fixed2(fy) + " Fz= " + Fixed2(fm) + " (kN&m)");
  const Rows disp = TableRows(a5e, "JOINT DISPLACEMENTS");
  ASSERT_EQ(disp.size(), 1100u);
  int at = 1;
  double max = 0;
  for (const auto& [node, v] : disp)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(v[static_cast<size_t>(c)]) > max) max = std::fabs(v[static_cast<size_t>(c)]), at = node;
  const std::vector<double>& d = disp.at(at);
  EXPECT_EQ(s["pane.4"], "Dx = " + Fixed2(d[0]) + " Dy = " + Fixed2(d[1]) + " Dz= " + Fixed2(d[2]) + " (mm&rad)");
  EXPECT_EQ(s["pane.5"], "Node = " + std::to_string(at));
}

// Member 1,200's end forces in the dump against its row in the stage file.
void ExpectLastMemberForces(std::map<std::string, std::string>& s, const std::string& a5e) {
  const Rows forces = TableRows(a5e, "MEMBER END FORCES");
  ASSERT_EQ(forces.size(), 1200u);
  const std::vector<double> got = Numbers(s["mesh.last_member.end_forces"]);
  ASSERT_EQ(got.size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], forces.at(1200)[k], 5e-6 * std::fabs(got[k]) + 1e-9) << k;
}

}  // namespace

TEST_F(PelixCapacity, OpensAThousandNodeJobWithEveryCountAndNumber) {
  kxtest::JobFolder f;
  const kxtest::WideFrame w;
  kxtest::write_wide_frame(f, w);
  ASSERT_EQ(f.run(KX_FRAMECORE, "\n").status, 0);
  const std::string s5e = f.read("WIDE.S5E"), a5e1 = f.read("WIDE_01.A5E"), a5e2 = f.read("WIDE_02.A5E");

  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 300", "key Escape", "open " + f.path("KOLVEX.JOB"), "wait 300",
                           "dump open.txt", "key PageUp", "wait 200", "dump stage2.txt", "quit"},
                          {}, 150);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  for (const auto& m : kxtest::ReadMessages(d.probe())) ADD_FAILURE() << m;

  auto s = ReadDump(d.file("open.txt"));
  EXPECT_EQ(s["documents"], "1");
  EXPECT_EQ(s["load_status.2"], "Loading expanded structure file S5E... complete!");
  EXPECT_EQ(s["load_status.3"], "Loading expanded load file(s) L5E... complete!");
  EXPECT_EQ(s["load_status.4"], "Loading expanded analysis result file(s) A5E... complete!");
  EXPECT_EQ(s["doc.stage_files"], "2");
  EXPECT_EQ(LastNumberOn(s5e, "No. of Nodes"), 1100);
  EXPECT_EQ(LastNumberOn(s5e, "No. of Members  "), 1200);
  EXPECT_EQ(s["mesh.nodes"], "1100");
  EXPECT_EQ(s["mesh.members"], "1200");
  {
    SCOPED_TRACE("stage 1");
    ExpectPanes(s, a5e1, 1);
    ExpectLastMemberForces(s, a5e1);
  }

  // Node 1,100, the last inner node of the last beam, 302,250 mm along: in
  // the view at (x - centre) / (largest extent / 3).
  const Rows xy = TableRows(s5e, "NODAL COORDINATES");
  ASSERT_EQ(xy.size(), 1100u);
  EXPECT_EQ(xy.at(1100), (std::vector<double>{302250.0, 6000.0}));
  const double width = w.bays * w.bay, height = w.storeys * w.storey, r3 = width / 3;
  const std::vector<double> node = Numbers(s["mesh.last_node"]);
  ASSERT_EQ(node.size(), 2u);
  EXPECT_NEAR(node[0], (302250.0 - width / 2) / r3, 1e-5);
  EXPECT_NEAR(node[1], (6000.0 - height / 2) / r3, 1e-5);
  // Member 1,200 from node 1,100 to grid node 306, as the echo says.
  const Rows ends = TableRows(s5e, "MEMBER INDICES");
  ASSERT_EQ(ends.size(), 1200u);
  EXPECT_EQ(s["mesh.last_member"], "1200 " + std::to_string(int(ends.at(1200)[0])) + " " +
                                       std::to_string(int(ends.at(1200)[1])));
  EXPECT_EQ(s["mesh.last_member"], "1200 1100 306");

  s = ReadDump(d.file("stage2.txt"));
  {
    SCOPED_TRACE("stage 2");
    ExpectPanes(s, a5e2, 2);
    ExpectLastMemberForces(s, a5e2);
  }
}
