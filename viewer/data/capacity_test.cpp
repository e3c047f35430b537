// Jobs at the engine's capacity through the loader: a long frame of 1,100
// nodes and 1,200 members and a portal cut into 2,000 nodes and 2,000
// members, run by the engine just now. Every count, every node's place and
// every member's ends and results must be the ones the engine wrote, though
// the echoes and results hold numbers wider than their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "common/fortfmt.h"
#include "testkit/table_rows.h"
#include "testkit/wide_frame.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace {

using Rows = kxtest::TableRowMap;

using kxtest::TableRows;

std::string stage_file(const vdtest::Folder& f, int s) {
  char name[32];
  std::snprintf(name, sizeof name, "WIDE_%02d.A5E", s);
  return f.get(name);
}

// Slot 0 of the frame edition's lists against the stage file.
void expect_stage(const CMesh3dData& m, const std::string& a5e) {
  const int M = m.GetMemberCount(), N = m.GetNodeCount();
  const Rows ef = TableRows(a5e, "MEMBER END FORCES");
  ASSERT_EQ(static_cast<int>(ef.size()), M);
  for (const auto& [number, v] : ef) {
    const int pos = m.MemberPosition(number);
    ASSERT_EQ(pos, number - 1);
    const CMemberEndForces& r = *m.end_forces[pos];
    const float got[6] = {r.GetN1(), r.GetV1(), r.GetM1(), r.GetN2(), r.GetV2(), r.GetM2()};
    for (int k = 0; k < 6; ++k) ASSERT_FLOAT_EQ(got[k], v[static_cast<size_t>(k)]) << "member " << number;
  }
  const float scale = m.StageControl()->GetDeformationScale();
  const Rows d = TableRows(a5e, "JOINT DISPLACEMENTS");
  ASSERT_EQ(static_cast<int>(d.size()), N);
  for (const auto& [node, v] : d) {
    const CNodeResult& r = *m.node_results[node - 1];
    ASSERT_FLOAT_EQ(r.GetDisplacementX(), static_cast<float>(v[0]) * scale) << "node " << node;
    ASSERT_FLOAT_EQ(r.GetDisplacementY(), static_cast<float>(v[1]) * scale) << "node " << node;
    ASSERT_FLOAT_EQ(r.GetRotationZ(), v[2]) << "node " << node;
  }
  const Rows re = TableRows(a5e, "SUPPORT REACTIONS");
  for (const auto& [node, v] : re) ASSERT_FLOAT_EQ(m.node_results[node - 1]->GetReactionX(), v[0]) << node;
}

// The number a word of the file holds, checked against the value written to
// the digits its form keeps: d decimals, or the E form's mantissa.
double held(const std::string& word, double written, int d) {
  const double x = std::strtod(word.c_str(), nullptr);
  double tol = 0.5 * std::pow(10.0, -d);
  const size_t e = word.find('E');
  if (e != std::string::npos)
    tol = 0.5 * std::pow(10.0, std::atoi(word.c_str() + e + 1) - static_cast<int>(e - word.find('.') - 1));
  EXPECT_LE(std::fabs(x - written), tol * (1 + 1e-12)) << word;
  return x;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Replaces the rows of the first table titled `title` (the lines that start
// with a whole number) by the rows given, one for one.
void replace_rows(std::string& text, const std::string& title, const std::vector<std::string>& rows) {
  size_t at = text.find(title);
  ASSERT_NE(at, std::string::npos) << title;
  size_t k = 0;
  while (k < rows.size()) {
    at = text.find('\n', at) + 1;
    const size_t eol = text.find('\n', at);
    const std::vector<std::string> w = words(text.substr(at, eol - at));
    if (w.empty() || w[0].find_first_not_of("0123456789") != std::string::npos) {
      ASSERT_EQ(k, 0u) << title << ": fewer rows than given";
      continue;
    }
    text.replace(at, eol - at, rows[k++]);
  }
}

}  // namespace

// A stage file of the cantilever whose end forces and displacements are
// values at and past the limits of their fields, written by the report
// writer in the engine's row layouts: the loader reads each as the file
// holds it, and that is the value written to the digits its form keeps.
TEST(Capacity, ValuesAtAndPastTheirFieldsReadBackAsWritten) {
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("cantilever", 1));
  const double forces[3][6] = {{999999.99, -99999.99, 1000000.0, -100000.0, 1234567.89, -3.1e9},
                               {12345678.9, 0.0, 1e20, -1e20, 999999.994, 1e15},
                               {-0.004, 5e5, 7.5e6, -2e6, 1e7, 3.3e8}};
  const double disp[4][3] = {
      {99999.999, -9999.999, 999.99999}, {100000.0, -10000.0, 1000.0}, {123456.789, -1e9, -100.0}, {1e20, 0.0, 1e10}};
  std::vector<std::string> force_rows, disp_rows;
  for (int m = 0; m < 3; ++m) {
    const double* v = forces[m];
    force_rows.push_back(kx::FLine()
                             .X(1).I(3, m + 1)
                             .X(1).F(9, 2, v[0]).X(1).F(9, 2, v[1]).X(3).F(9, 2, v[2])
                             .X(5).F(9, 2, v[3]).X(3).F(9, 2, v[4]).X(3).F(9, 2, v[5]));
  }
  for (int n = 0; n < 4; ++n)
    disp_rows.push_back(
        kx::FLine().X(18).I(3, n + 1).X(5).F(9, 3, disp[n][0]).X(5).F(9, 3, disp[n][1]).X(5).F(9, 5, disp[n][2]));
  std::string a5e = f.get("CANT_01.A5E");
  replace_rows(a5e, "MEMBER END FORCES", force_rows);
  replace_rows(a5e, "JOINT DISPLACEMENTS", disp_rows);
  f.put("CANT_01.A5E", a5e);

  vdtest::MessageLog msgs;
  CSceneGraph3d scene;
  CResultReader reader;
  ASSERT_EQ(reader.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1);
  EXPECT_TRUE(msgs.messages.empty()) << msgs.messages.front();
  const auto* m = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 3; ++i) {
    const std::vector<std::string> w = words(force_rows[static_cast<size_t>(i)]);
    ASSERT_EQ(w.size(), 7u) << force_rows[static_cast<size_t>(i)];
    const CMemberEndForces& r = *m->end_forces[i];
    const float got[6] = {r.GetN1(), r.GetV1(), r.GetM1(), r.GetN2(), r.GetV2(), r.GetM2()};
    for (int k = 0; k < 6; ++k)
      EXPECT_FLOAT_EQ(got[k], static_cast<float>(held(w[static_cast<size_t>(k) + 1], forces[i][k], 2)))
          << "member " << i + 1 << ": " << w[static_cast<size_t>(k) + 1];
  }
  const float scale = m->StageControl()->GetDeformationScale();
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> w = words(disp_rows[static_cast<size_t>(i)]);
    ASSERT_EQ(w.size(), 4u) << disp_rows[static_cast<size_t>(i)];
    const CNodeResult& r = *m->node_results[i];
    EXPECT_FLOAT_EQ(r.GetDisplacementX(), static_cast<float>(held(w[1], disp[i][0], 3)) * scale) << w[1];
    EXPECT_FLOAT_EQ(r.GetDisplacementY(), static_cast<float>(held(w[2], disp[i][1], 3)) * scale) << w[2];
    EXPECT_FLOAT_EQ(r.GetRotationZ(), static_cast<float>(held(w[3], disp[i][2], 5))) << w[3];
  }
}

TEST(Capacity, JobsUpToTwoThousandNodesAndMembersOpenWithEveryNumber) {
  // 2,000 and 2,000: one bay of 300 m over two storeys, its beams cut into
  // pieces of 300 mm, pushed gently enough to stay uncracked.
  struct Size {
    int bays, nodes, members;
    double bay, push;
  } sizes[] = {{101, 1100, 1200, 3000.0, 50.0}, {1, 2000, 2000, 300000.0, 2.0}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.members);
    vdtest::Folder f;
    kxtest::WideFrame w;
    w.bays = z.bays, w.nodes = z.nodes, w.members = z.members, w.bay = z.bay, w.push = z.push;
    kxtest::write_wide_frame(f, w);
    ASSERT_EQ(f.run(KX_FRAMECORE, "\n").status, 0);

    vdtest::MessageLog msgs;
    CSceneGraph3d scene;
    CResultReader reader;
    ASSERT_EQ(reader.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1);
    EXPECT_TRUE(msgs.messages.empty()) << msgs.messages.front();
    auto* mesh = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
    ASSERT_NE(mesh, nullptr);
    const CMesh3dData& m = *mesh;

    const CModelSummary& s = *m.Summary();
    EXPECT_EQ(s.GetNodeCount(), z.nodes);
    EXPECT_EQ(s.GetMemberCount(), z.members);
    EXPECT_EQ(s.GetSupportNodeCount(), z.bays + 1);
    EXPECT_EQ(m.stage_file_count, 2);
    ASSERT_EQ(m.GetNodeCount(), z.nodes);
    ASSERT_EQ(m.GetMemberCount(), z.members);

    // Node places, normalised as drawn: (v - centre) / (largest extent / 3).
    const std::string s5e = f.get("WIDE.S5E");
    const Rows xy = TableRows(s5e, "NODAL COORDINATES");
    ASSERT_EQ(static_cast<int>(xy.size()), z.nodes);
    const double width = z.bays * w.bay, height = w.storeys * w.storey;
    const double r3 = std::max(width, height) / 3;
    for (const auto& [node, v] : xy) {
      ASSERT_NEAR(m.nodes[node - 1]->GetX(), (v[0] - width / 2) / r3, 1e-5) << "node " << node;
      ASSERT_NEAR(m.nodes[node - 1]->GetY(), (v[1] - height / 2) / r3, 1e-5) << "node " << node;
    }
    // Member ends, and the members of the detailed output.
    const Rows ends = TableRows(s5e, "MEMBER INDICES");
    ASSERT_EQ(static_cast<int>(ends.size()), z.members);
    std::set<int> out;
    for (const auto& [number, v] : ends) {
      ASSERT_EQ(m.members[number - 1]->GetMemberNumber(), number);
      ASSERT_EQ(m.members[number - 1]->GetStartNode(), v[0] - 1) << "member " << number;
      ASSERT_EQ(m.members[number - 1]->GetEndNode(), v[1] - 1) << "member " << number;
      if (v[3] == 1) out.insert(number);
    }
    EXPECT_EQ(out.size(), 111u);
    EXPECT_EQ(out.count(1101), 1u);
    std::set<int> blocks;
    for (int i = 0; i < m.output_members.GetSize(); ++i) blocks.insert(m.output_members[i]->value);
    EXPECT_EQ(blocks, out);

    {
      SCOPED_TRACE("stage 1");
      expect_stage(m, stage_file(f, 1));
    }
    mesh->current_stage_index = 1;
    mesh->ReadNextStageFile(1);
    EXPECT_EQ(mesh->last_stage_status, 1);
    {
      SCOPED_TRACE("stage 2");
      expect_stage(m, stage_file(f, 2));
    }
  }
}

// A stage of the 1,200-member frame holds 111 section blocks, more than one
// reader takes on: every block read from the file must be in its member's own
// records, in both stages read, and a member without a block reads zero.
TEST(Capacity, EverySectionBlockOfALargeStageIsInItsMembersRecords) {
  vdtest::Folder f;
  kxtest::WideFrame w;
  w.bays = 101, w.nodes = 1100, w.members = 1200, w.bay = 3000.0, w.push = 50.0;
  kxtest::write_wide_frame(f, w);
  ASSERT_EQ(f.run(KX_FRAMECORE, "\n").status, 0);
  vdtest::MessageLog msgs;
  CSceneGraph3d scene;
  CResultReader reader;
  ASSERT_EQ(reader.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1);
  auto* mesh = dynamic_cast<CMesh3dData*>(scene.GetSceneObject(0));
  ASSERT_NE(mesh, nullptr);
  CMesh3dData& m = *mesh;
  const int L = m.Summary()->GetMaxConcreteLayers(), S = m.Summary()->GetMaxRebarLayers();
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE("stage " + std::to_string(s));
    if (s == 2) {
      m.current_stage_index = 1;
      m.ReadNextStageFile(1);
      ASSERT_EQ(m.last_stage_status, 1);
    }
    const std::string a5e = stage_file(f, s);
    int blocks = 0;
    for (size_t at = a5e.find("MEMBER :"); at != std::string::npos; at = a5e.find("MEMBER :", at + 1)) {
      ++blocks;
      const int number = std::atoi(a5e.c_str() + at + 8);
      const int pos = m.MemberPosition(number);
      ASSERT_GE(pos, 0) << number;
      const std::string block = a5e.substr(at, a5e.find("MEMBER :", at + 1) - at);
      const Rows cr = TableRows(block, "CRACK CONDITIONS"), ns = TableRows(block, "NET STRAINS");
      const Rows cs = TableRows(block, "CONCRETE STRESSES"), lr = TableRows(block, "LONGITUDINAL REINFORCEMENT");
      ASSERT_EQ(static_cast<int>(cr.size()), L) << number;
      for (const auto& [g, v] : cr) {
        const int at_layer = (L + 2) * pos + g - 1;
        EXPECT_FALSE(m.cracks.IsShared(at_layer)) << number;
        EXPECT_FLOAT_EQ(m.cracks[at_layer]->GetValue(1), v[1]) << number << " layer " << g;
        EXPECT_FLOAT_EQ(m.net_strains[at_layer]->GetEX(), ns.at(g)[2]) << number << " layer " << g;
        EXPECT_FLOAT_EQ(m.concrete_stresses[at_layer]->GetFCX(), cs.at(g)[0]) << number << " layer " << g;
      }
      for (const auto& [g, v] : lr) EXPECT_FLOAT_EQ(m.long_rebars[(S + 2) * pos + g - 1]->GetDepth(), v[0]) << number;
    }
    EXPECT_EQ(blocks, 111);
    EXPECT_EQ(m.output_members.GetSize(), blocks);
    const int without = m.MemberPosition(2);
    for (int g = 0; g < L + 2; ++g) {
      EXPECT_TRUE(m.cracks.IsShared((L + 2) * without + g));
      EXPECT_EQ(m.net_strains[(L + 2) * without + g]->GetEX(), 0.0f);
    }
  }
}
