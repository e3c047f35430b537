// Jobs at the engine's capacity through the loader: a long frame of 1,100
// nodes and 1,200 members and a portal cut into 2,000 nodes and 2,000
// members, run by the engine just now. Every count, every node's place and
// every member's ends and results must be the ones the engine wrote, though
// the echoes and results hold numbers wider than their fields.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "testkit/wide_frame.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace {

using Rows = std::map<int, std::vector<double>>;  // by the row's first number

// An independent reading of a table: the lines after the first line holding
// title that start with a whole number, up to the first line that does not
// (blank lines before the first row are passed).
Rows table(const std::string& text, const std::string& title) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && line.find(title) == std::string::npos) {
  }
  EXPECT_TRUE(in) << title;
  Rows rows;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string first;
    if (!(w >> first)) {
      if (rows.empty()) continue;
      break;
    }
    if (first.find_first_not_of("0123456789") != std::string::npos) {
      if (rows.empty()) continue;
      break;
    }
    std::vector<double>& r = rows[std::stoi(first)];
    for (std::string v; w >> v;) r.push_back(std::strtod(v.c_str(), nullptr));
  }
  return rows;
}

std::string stage_file(const vdtest::Folder& f, int s) {
  char name[32];
  std::snprintf(name, sizeof name, "WIDE_%02d.A5E", s);
  return f.get(name);
}

// Slot 0 of the frame edition's lists against the stage file.
void expect_stage(const CMesh3dData& m, const std::string& a5e) {
  const int M = m.GetMemberCount(), N = m.GetNodeCount();
  const Rows ef = table(a5e, "MEMBER END FORCES");
  ASSERT_EQ(static_cast<int>(ef.size()), M);
  for (const auto& [number, v] : ef) {
    const int pos = m.MemberPosition(number);
    ASSERT_EQ(pos, number - 1);
    const CMemberEndForces& r = *m.end_forces[pos];
    const float got[6] = {r.GetN1(), r.GetV1(), r.GetM1(), r.GetN2(), r.GetV2(), r.GetM2()};
    for (int k = 0; k < 6; ++k) ASSERT_FLOAT_EQ(got[k], v[static_cast<size_t>(k)]) << "member " << number;
  }
  const float scale = m.StageControl()->GetDeformationScale();
  const Rows d = table(a5e, "JOINT DISPLACEMENTS");
  ASSERT_EQ(static_cast<int>(d.size()), N);
  for (const auto& [node, v] : d) {
    const CNodeResult& r = *m.node_results[node - 1];
    ASSERT_FLOAT_EQ(r.GetDisplacementX(), static_cast<float>(v[0]) * scale) << "node " << node;
    ASSERT_FLOAT_EQ(r.GetDisplacementY(), static_cast<float>(v[1]) * scale) << "node " << node;
    ASSERT_FLOAT_EQ(r.GetRotationZ(), v[2]) << "node " << node;
  }
  const Rows re = table(a5e, "SUPPORT REACTIONS");
  for (const auto& [node, v] : re) ASSERT_FLOAT_EQ(m.node_results[node - 1]->GetReactionX(), v[0]) << node;
}

}  // namespace

TEST(Capacity, JobsUpToTwoThousandNodesAndMembersOpenWithEveryNumber) {
  struct Size {
    int bays, nodes, members;
  } sizes[] = {{101, 1100, 1200}, {1, 2000, 2000}};
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.members);
    vdtest::Folder f;
    kxtest::WideFrame w;
    w.bays = z.bays, w.nodes = z.nodes, w.members = z.members;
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
    const Rows xy = table(s5e, "NODAL COORDINATES");
    ASSERT_EQ(static_cast<int>(xy.size()), z.nodes);
    const double width = z.bays * w.bay, height = w.storeys * w.storey;
    const double r3 = std::max(width, height) / 3;
    for (const auto& [node, v] : xy) {
      ASSERT_NEAR(m.nodes[node - 1]->GetX(), (v[0] - width / 2) / r3, 1e-5) << "node " << node;
      ASSERT_NEAR(m.nodes[node - 1]->GetY(), (v[1] - height / 2) / r3, 1e-5) << "node " << node;
    }
    // Member ends, and the members of the detailed output.
    const Rows ends = table(s5e, "MEMBER INDICES");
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
