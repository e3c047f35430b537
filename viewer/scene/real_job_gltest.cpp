// The mesh of a job the engine has just run: the portal example's echoes read
// by the data layer's readers, then drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "testkit/glharness.h"
#include "viewer/data/echoed_job.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/scene/mesh.h"

using kxtest::FbItem;

TEST(RealJob, PortalExampleDrawsItsMembersWhereTheEchoPutsTheNodes) {
  kxtest::GlContext gl;
  ASSERT_TRUE(gl.ok()) << gl.error();
  gl.Ortho(-4, 4, -4, 4, -20, 20);
  gl.Clear();
  vdtest::Folder f;
  ASSERT_TRUE(f.run_example("portal-eqr"));
  CResultReader reader;
  CMesh3d mesh;
  ASSERT_TRUE(vdtest::ReadJobAndStructure(f, reader, mesh));
  mesh.SetStructureType(5);
  const int m = mesh.GetMemberCount();
  ASSERT_EQ(m, 6);

  ASSERT_EQ(mesh.RenderDisplayList(), 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh.list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 6u);
  // Each line joins its member's two nodes, 100 pixels to the scene unit.
  for (int i = 0; i < m; ++i) {
    const CNodeRecord* a = mesh.nodes[mesh.members[i]->GetStartNode()];
    const CNodeRecord* b = mesh.nodes[mesh.members[i]->GetEndNode()];
    EXPECT_NEAR(lines[i].v[0].x, (a->GetX() + 4) * 100, 0.01) << i;
    EXPECT_NEAR(lines[i].v[0].y, (a->GetY() + 4) * 100, 0.01) << i;
    EXPECT_NEAR(lines[i].v[1].x, (b->GetX() + 4) * 100, 0.01) << i;
    EXPECT_NEAR(lines[i].v[1].y, (b->GetY() + 4) * 100, 0.01) << i;
  }
  // Every member is an output member of this job: all in (128, 0, 255).
  for (const FbItem& l : lines) EXPECT_NEAR(l.v[0].r, 128 / 255.0f, 1e-6);
  // A pick on the beam's first half (x = -0.75, y = 0.75) finds member 3.
  auto hits = kxtest::SelectList(mesh.list_name, 325, 475, 3, 3);
  ASSERT_EQ(hits.size(), 1u);
  ASSERT_EQ(hits[0].names.size(), 2u);
  EXPECT_EQ(hits[0].names[1], GLuint(mesh.members[hits[0].names[0]]->GetMemberNumber()));
  EXPECT_EQ(mesh.members[hits[0].names[0]]->GetStartNode(), 2);
}
