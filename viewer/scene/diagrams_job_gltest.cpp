// The moment diagram of a job the engine has just run: the pushover column,
// loaded by the data layer's loader and stepped to its last stage.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/scene/mesh.h"

using kxtest::FbItem;

namespace {

// Rows (member number, N1, V1, M1, N2, V2, M2) of the stage file's member
// end-force table.
std::vector<std::vector<double>> EndForceRows(const std::string& a5e) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(a5e.substr(a5e.find("MEMBER END FORCES")));
  std::string line;
  int blank = 0;
  bool units = false;
  while (std::getline(in, line)) {
    if (line.find("(kN)") != std::string::npos) {
      units = true;
      continue;
    }
    if (!units) continue;
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    if (v.size() == 7) rows.push_back(v);
    else if (!rows.empty() || ++blank > 1) break;
  }
  return rows;
}

bool Outline(const kxtest::FbVertex& v) {
  const bool blue = v.r < 0.01f && v.g < 0.01f && v.b > 0.99f;
  const bool red = v.r > 0.99f && v.g < 0.01f && v.b < 0.01f;
  return blue || red;
}

}  // namespace

TEST(DiagramsJob, PushoverMomentBandIsWidestWhereTheLargestEndMomentIs) {
  kxtest::GlContext gl;
  ASSERT_TRUE(gl.ok()) << gl.error();
  gl.Ortho(-4, 4, -4, 4, -20, 20);
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("pushover", 10));
  CResultReader reader;
  reader.SetMeshFactory([] { return new CMesh3d; });
  CSceneGraph3d scene;
  ASSERT_EQ(reader.LoadJobResults(f.path("KOLVEX.JOB"), scene), 1);
  auto* mesh = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
  ASSERT_NE(mesh, nullptr);
  mesh->current_stage_index = 9;
  mesh->ReadNextStageFile(9);
  const int M = mesh->GetMemberCount();
  ASSERT_EQ(mesh->end_forces.GetSize(), M + 2);

  // What the moment diagram command copies: the stage's end forces into the
  // diagram members, and its reactions.
  mesh->diagram_members = mesh->member_array;
  for (int i = 0; i < M; ++i) {
    const CMemberEndForces& e = *mesh->end_forces[i];
    Member& d = mesh->diagram_members[static_cast<size_t>(i)];
    d.SetDiagramValue1(e.GetM1());
    d.SetDiagramValue2(e.GetM2());
    d.SetDiagramValue3(e.GetN1());
    d.SetDiagramValue4(e.GetN2());
    d.SetDiagramValue5(e.GetV1());
    d.SetDiagramValue6(e.GetV2());
  }
  mesh->diagram_reaction_x = mesh->reaction_x;
  mesh->diagram_reaction_y = mesh->reaction_y;
  mesh->diagram_reaction_m = mesh->reaction_m;
  mesh->ShowDeformedShape(1);
  mesh->colour_mode = kColorByElement;
  mesh->show_moment_diagram = 1;

  // The largest end moment of the stage file, by member number and end.
  const auto rows = EndForceRows(f.get("PUSH_10.A5E"));
  ASSERT_EQ(static_cast<int>(rows.size()), M);
  int wantMember = 0, wantEnd = 0;
  double largest = -1;
  for (const auto& r : rows)
    for (int end = 0; end < 2; ++end)
      if (std::fabs(r[3 + 3 * end]) > largest) {
        largest = std::fabs(r[3 + 3 * end]);
        wantMember = int(r[0]);
        wantEnd = end;
      }

  // The outlines come in member order: the member line P1-P2, then the far
  // edge E2-E1 of the band.
  std::vector<FbItem> outlines;
  for (const FbItem& l : kxtest::OfKind(kxtest::Feedback([&] { mesh->DrawJointsAndDiagrams(mesh->GetNodeCount()); }),
                                         FbItem::kLine))
    if (Outline(l.v[0])) outlines.push_back(l);
  ASSERT_EQ(static_cast<int>(outlines.size()), 2 * M);
  int gotMember = 0, gotEnd = 0;
  double widest = -1;
  for (int k = 0; k < M; ++k) {
    const auto& p = outlines[size_t(2 * k)].v;
    const auto& e = outlines[size_t(2 * k + 1)].v;
    const double off[2] = {std::hypot(e[1].x - p[0].x, e[1].y - p[0].y), std::hypot(e[0].x - p[1].x, e[0].y - p[1].y)};
    for (int end = 0; end < 2; ++end)
      if (off[end] > widest) {
        widest = off[end];
        gotMember = mesh->diagram_members[size_t(k)].GetMemberNumber();
        gotEnd = end;
      }
  }
  EXPECT_EQ(gotMember, wantMember);
  EXPECT_EQ(gotEnd, wantEnd);
  // The width is the moment / 1000 x S / 10 scene units, 100 pixels a unit.
  EXPECT_NEAR(widest, largest / 1000.0 * mesh->DiagramScale() / 10.0 * 100.0, 0.01);

  if (const char* dir = std::getenv("KX_GL_SHOTS")) {
    gl.Clear();
    mesh->SetDirty(1);
    mesh->RenderDisplayList();
    gl.Save(std::string(dir) + "/pushover_moments.png");
  }
}
