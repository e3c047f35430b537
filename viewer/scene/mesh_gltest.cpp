// The portal's display list under a real GL context: what the list draws
// (feedback), what a pick at a member returns (selection), the pixels, the
// build decision and the GL state around every build.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"
#include "viewer/scene/scene_host.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

// glOrtho(-4, 4, -4, 4) in an 800 x 800 window: one scene unit is 100 pixels.
float Wx(float x) { return (x + 4.0f) * 100.0f; }
float Wy(float y) { return (y + 4.0f) * 100.0f; }

struct CountingHost : CSceneHost {
  int updates = 0;
  void UpdateStatusPanes(CMesh3d&) override { ++updates; }
};

class MeshGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
    SetSceneHost(&host);
  }
  void TearDown() override {
    SetSceneHost(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  // Saves the back buffer when KX_GL_SHOTS names a folder.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  kxtest::GlContext gl;
  CountingHost host;
};

bool Near(float a, float b) { return std::abs(a - b) < 0.01f; }

// Does line l join window points (x0, y0) and (x1, y1), in either direction?
bool Joins(const FbItem& l, float x0, float y0, float x1, float y1) {
  const auto& a = l.v[0];
  const auto& b = l.v[1];
  return (Near(a.x, x0) && Near(a.y, y0) && Near(b.x, x1) && Near(b.y, y1)) ||
         (Near(a.x, x1) && Near(a.y, y1) && Near(b.x, x0) && Near(b.y, y0));
}

const Rgb kCyan{0, 255, 255};
const Rgb kOutputViolet{128, 0, 255};
const Rgb kWhite{255, 255, 255};

}  // namespace

TEST_F(MeshGl, PortalDefaultPictureIsThreeMemberLinesInTheirColours) {
  auto mesh = scenetest::MakePortal();
  auto before = kxtest::GlState::Take();
  EXPECT_EQ(mesh->RenderDisplayList(), 1);
  auto after = kxtest::GlState::Take();
  EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(before) << " / " << kxtest::Describe(after);
  EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
  EXPECT_EQ(host.updates, 1);
  Shot("portal_default");

  auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u);
  // M1 = N1-N2, M2 = N2-N3, M3 = N4-N3, in member order.
  EXPECT_TRUE(Joins(lines[0], Wx(-1.5f), Wy(-0.75f), Wx(-1.5f), Wy(0.75f)));
  EXPECT_TRUE(Joins(lines[1], Wx(-1.5f), Wy(0.75f), Wx(1.5f), Wy(0.75f)));
  EXPECT_TRUE(Joins(lines[2], Wx(1.5f), Wy(-0.75f), Wx(1.5f), Wy(0.75f)));
  // Members in cyan, the output member M2 in (128, 0, 255).
  for (int i : {0, 2})
    for (const auto& v : lines[i].v) {
      EXPECT_FLOAT_EQ(v.r, 0);
      EXPECT_FLOAT_EQ(v.g, 1);
      EXPECT_FLOAT_EQ(v.b, 1);
    }
  for (const auto& v : lines[1].v) {
    EXPECT_NEAR(v.r, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(v.g, 0);
    EXPECT_FLOAT_EQ(v.b, 1);
  }
  // The pixels: the middle of M1 and of M2, and the empty middle of the portal.
  EXPECT_EQ(kxtest::Pixel(250, 400), kCyan);
  EXPECT_EQ(kxtest::Pixel(400, 475), kOutputViolet);
  EXPECT_EQ(kxtest::Pixel(550, 400), kCyan);
  EXPECT_EQ(kxtest::Pixel(400, 400), kWhite);
}

TEST_F(MeshGl, WireframeThicknessShowsInThePixelsAcrossAMember) {
  auto mesh = scenetest::MakePortal();
  mesh->show_joints = 0;  // no number labels beside the members
  for (int width : {4, 1, 7, 10}) {
    mesh->SetWireframeThickness(width);
    gl.Clear();
    mesh->RenderDisplayList();
    int across = 0;
    for (Rgb p : kxtest::Column(400, 440, 510)) across += p == kOutputViolet;
    EXPECT_EQ(across, width) << "M2 at width " << width;
    across = 0;
    for (Rgb p : kxtest::Row(400, 220, 280)) across += p == kCyan;
    EXPECT_EQ(across, width) << "M1 at width " << width;
  }
  // Truss results draw 8 pixels whatever the thickness.
  mesh->result_family = kFamilyTruss;
  mesh->colour_mode = kColorByNode;
  mesh->SetDirty(1);
  gl.Clear();
  mesh->RenderDisplayList();
  int across = 0;
  for (Rgb p : kxtest::Column(400, 440, 510)) across += p == kOutputViolet;
  EXPECT_EQ(across, 8);
}

TEST_F(MeshGl, PickAtTheBeamGivesOneHitWithItsIndexAndNumber) {
  auto mesh = scenetest::MakePortal();
  mesh->RenderDisplayList();
  auto before = kxtest::GlState::Take();
  auto hits = kxtest::SelectList(mesh->list_name, 400, 475, 3, 3);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{1, 2}));
  // M3 at its middle: index 2, number 3; nothing in the portal's middle.
  hits = kxtest::SelectList(mesh->list_name, 550, 400, 3, 3);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{2, 3}));
  EXPECT_TRUE(kxtest::SelectList(mesh->list_name, 400, 400, 3, 3).empty());
  // The view's picking: a build in selection mode, under the picking's own
  // first name, then the list marked for the next paint.
  mesh->built_flag = 0;
  hits = kxtest::Select(
      [&] {
        glPushName(99);
        mesh->BuildDisplayList();
        glPopName();
      },
      400, 475, 3, 3);
  mesh->SetDirty(1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{99, 1, 2}));
  auto after = kxtest::GlState::Take();
  EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(before) << " / " << kxtest::Describe(after);
  EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
}

TEST_F(MeshGl, DeformedShapeMovesTheBeamEndsByTheScaledDisplacements) {
  scenetest::MessageLog log;
  auto mesh = scenetest::MakePortal();
  // Sway to the right: N2 and N3 by (0.2, -0.01) and (0.2, -0.03) scene units
  // (the reader has already multiplied them by the deformation scale).
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0.2f, -0.01f}, {0.2f, -0.03f}, {0, 0}});
  ASSERT_EQ(mesh->ShowDeformedShape(1), 1);
  mesh->RenderDisplayList();
  Shot("portal_deformed");
  auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Joins(lines[1], Wx(-1.3f), Wy(0.74f), Wx(1.7f), Wy(0.72f)));
  EXPECT_TRUE(Joins(lines[0], Wx(-1.5f), Wy(-0.75f), Wx(-1.3f), Wy(0.74f)));
  EXPECT_TRUE(log.texts.empty());
  // Switched off: the undeformed beam again.
  mesh->ShowDeformedShape(0);
  mesh->RenderDisplayList();
  lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Joins(lines[1], Wx(-1.5f), Wy(0.75f), Wx(1.5f), Wy(0.75f)));
}

TEST_F(MeshGl, ColourModesAndResultFamiliesPickTheLineColours) {
  auto mesh = scenetest::MakePortal();
  mesh->nodes[1]->SetColor(255, 0, 0);
  mesh->nodes[2]->SetColor(0, 0, 255);
  mesh->members[1]->SetColor(0, 128, 0);
  struct Case {
    int mode, family;
    unsigned char override_;
    float r0, g0, b0, r1, g1, b1;  // colour of M2's two ends
  };
  const float v = 128 / 255.0f, h = 128 / 255.0f;
  const Case cases[] = {
      {kColorByNode, kFamilyNone, 0, v, 0, 1, v, 0, 1},                 // output-member colour
      {kColorByNode, kFamilyDisplacements, 0, 1, 0, 0, 0, 0, 1},       // shaded between the nodes
      {kColorByElement, kFamilyNone, 0, v, 0, 1, v, 0, 1},             // no result: plain colours
      {kColorByElement, kFamilyMaterials, 0, 0, h, 0, 0, h, 0},        // the member record's colour
      {kColorByElement, kFamilyNone, 1, 0, h, 0, 0, h, 0},             // the picked element's colour
  };
  for (const Case& c : cases) {
    mesh->colour_mode = c.mode;
    mesh->result_family = c.family;
    mesh->material_override = c.override_;
    mesh->SetDirty(1);
    mesh->RenderDisplayList();
    auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
    ASSERT_EQ(lines.size(), 3u);
    const auto& a = lines[1].v[0];
    const auto& b = lines[1].v[1];
    EXPECT_NEAR(a.r, c.r0, 1e-6);
    EXPECT_NEAR(a.g, c.g0, 1e-6);
    EXPECT_NEAR(a.b, c.b0, 1e-6);
    EXPECT_NEAR(b.r, c.r1, 1e-6);
    EXPECT_NEAR(b.g, c.g1, 1e-6);
    EXPECT_NEAR(b.b, c.b1, 1e-6);
  }
  // Without output members every member is cyan.
  mesh->colour_mode = kColorByNode;
  mesh->result_family = kFamilyNone;
  mesh->material_override = 0;
  mesh->output_members.RemoveAll();
  mesh->output_members.Add(new CIntCell(-1));
  mesh->SetDirty(1);
  mesh->RenderDisplayList();
  for (const auto& l : kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine))
    EXPECT_FLOAT_EQ(l.v[0].r, 0);
}

TEST_F(MeshGl, MembersDrawnPastTheLastStageClampTheStage) {
  auto mesh = scenetest::MakePortal();
  for (int i = 0; i < 7; ++i) mesh->NextStage();
  mesh->RenderDisplayList();
  EXPECT_EQ(mesh->stage_count, 5);
  EXPECT_EQ(mesh->current_stage_index, 4);
  EXPECT_EQ(mesh->StageControl()->GetCurrentStage(), 4);
  mesh->PreviousStage();
  mesh->RenderDisplayList();
  EXPECT_EQ(mesh->current_stage_index, 3);
}

// An edition that holds every stage draws the current one: each stage
// change moves the stage slot the drawing reads, inside the stages read.
TEST_F(MeshGl, EditionsWithEveryStageDrawTheCurrentStage) {
  scenetest::MessageLog log;
  auto mesh = scenetest::MakePortal();
  mesh->SetStructureType(6);
  // Slot 0 at rest, slot 1 swayed to the right (N + 2 records a slot).
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  for (const scenetest::Xy& v : std::vector<scenetest::Xy>{{0, 0}, {0.2f, -0.01f}, {0.2f, -0.03f}, {0, 0}}) {
    auto* r = new CNodeResult();
    r->SetDisplacements(v.x, v.y, 0, 0);
    mesh->node_results.Add(r);
  }
  ASSERT_EQ(mesh->ShowDeformedShape(1), 1);
  mesh->NextStage();
  EXPECT_EQ(mesh->result_stage_index, 1);
  mesh->RenderDisplayList();
  auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Joins(lines[1], Wx(-1.3f), Wy(0.74f), Wx(1.7f), Wy(0.72f)));
  mesh->PreviousStage();
  EXPECT_EQ(mesh->result_stage_index, 0);
  mesh->RenderDisplayList();
  lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Joins(lines[1], Wx(-1.5f), Wy(0.75f), Wx(1.5f), Wy(0.75f)));
  // Never past the stages read (five).
  for (int i = 0; i < 9; ++i) mesh->NextStage();
  EXPECT_EQ(mesh->result_stage_index, 4);
  mesh->StageControl()->SetCurrentStage(2);
  mesh->SetCurrentStage();
  EXPECT_EQ(mesh->result_stage_index, 2);
}

TEST_F(MeshGl, EmptyAndDegenerateModelsDrawNothing) {
  scenetest::MessageLog log;
  // No nodes: no list is compiled, nothing is drawn, the next render tries again.
  CMesh3d empty;
  EXPECT_EQ(empty.BuildDisplayList(), 0);
  EXPECT_EQ(empty.GetDirty(), 1);
  EXPECT_EQ(empty.built_flag, 0);
  EXPECT_TRUE(kxtest::Feedback([&] { empty.RenderDisplayList(); }).empty());
  EXPECT_EQ(host.updates, 0);
  // One node, zero extent, supports shown: the glyph-size check reports the
  // single grid line once per build, after the list is closed.
  CMesh3d one;
  one.nodes.Add(new CNodeRecord(0, 0, 0));
  one.grid_x = {0.0f};
  one.grid_y = {0.0f};
  one.grid_z = {0.0f};
  one.SetStructureType(5);
  one.SetSupportDisplay(1, 2);
  one.show_node_numbers = 0;
  auto before = kxtest::GlState::Take();
  auto drawn = kxtest::Feedback([&] { one.RenderDisplayList(); });
  EXPECT_TRUE(kxtest::OfKind(drawn, FbItem::kLine).empty());
  EXPECT_TRUE(kxtest::OfKind(drawn, FbItem::kPolygon).empty());
  auto after = kxtest::GlState::Take();
  EXPECT_TRUE(before.SameStacks(after));
  EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
  // The support drawer asks for the size; the box comes after the list.
  EXPECT_EQ(log.texts, std::vector<std::string>{"Invalid model X min/max values!"});
  EXPECT_FLOAT_EQ(one.glyph_size, 0.04f);
  // The point-element drawer asks again at the next build.
  one.point_elements.Add(new CPointElement(0, 1));
  one.SetDrawMode(kDrawPoints);
  one.RenderDisplayList();
  EXPECT_EQ(log.texts, (std::vector<std::string>{"Invalid model X min/max values!", "Invalid model X min/max values!"}));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
