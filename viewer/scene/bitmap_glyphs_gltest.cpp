// Bitmap text from the glyph atlas: the labels of a compiled picture look
// exactly as glBitmap draws them, under any view, and selection still sees
// the labels' names.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/gl_fixture.h"
#include "testkit/glharness.h"
#include "viewer/scene/bitmap_glyphs.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"
#include "viewer/scene/textfont.h"

namespace {

class BitmapGlyphsGl : public kxtest::OrthoGlTest {
 protected:
  std::vector<unsigned char> Pixels() {
    glFinish();
    std::vector<unsigned char> px(static_cast<size_t>(gl.width()) * gl.height() * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gl.width(), gl.height(), GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
  }
  // The picture drawn by a fresh build and then from the list, as a stage
  // step paints it.
  std::vector<unsigned char> Picture(CMesh3d& mesh, bool quads) {
    scene::SetBitmapGlyphsEnabled(quads);
    mesh.SetDirty(1);
    gl.Clear();
    mesh.RenderDisplayList();
    scene::SetBitmapGlyphsEnabled(true);
    return Pixels();
  }
  static long Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
    return n;
  }
};

TEST_F(BitmapGlyphsGl, LabelsFromTheAtlasMatchTheBitmapTextPixelForPixelUnderEveryView) {
  auto mesh = scenetest::MakePortal();
  mesh->show_member_types = 1;
  mesh->show_member_lengths = 1;
  mesh->node_label_offset = 0.0013f;  // anchors between pixels
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0.0371f, -0.0123f}, {0.0419f, 0.0057f}, {0, 0}});
  ASSERT_EQ(mesh->ShowDeformedShape(1), 1);

  struct View {
    const char* name;
    std::function<void()> set;
  };
  const int W = gl.width(), H = gl.height();
  const std::vector<View> views = {
      {"ortho", [&] { gl.Ortho(-4, 4, -4, 4, -20, 20); }},
      // The left edge between the node labels' anchors and their text: the
      // labels of N1 and N2 are dropped whole.
      {"panned", [&] { gl.Ortho(-1.473, 1.80377, -0.9013, 0.95111, -20, 20); }},
      {"perspective",
       [&] {
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         gluPerspective(30.0, double(W) / H, 1.0, 50.0);
         glMatrixMode(GL_MODELVIEW);
         glLoadIdentity();
         gluLookAt(1.3, 0.7, 7.0, 0.1, 0.05, 0.0, 0.05, 1.0, 0.0);
       }},
      {"small viewport",
       [&] {
         gl.Ortho(-1.9, 1.9, -1.1, 1.1, -20, 20);
         glViewport(37, 53, 501, 333);
       }},
  };
  for (const View& v : views) {
    v.set();
    const auto quads = Picture(*mesh, true);
    const auto bitmaps = Picture(*mesh, false);
    EXPECT_EQ(Differing(quads, bitmaps), 0) << v.name;
    // The labels are there to compare.
    mesh->show_joints = mesh->show_member_types = mesh->show_member_lengths = 0;
    const auto bare = Picture(*mesh, false);
    mesh->show_joints = mesh->show_member_types = mesh->show_member_lengths = 1;
    EXPECT_GT(Differing(bitmaps, bare), 100) << v.name;
    glViewport(0, 0, W, H);
  }
  Picture(*mesh, true);
  Shot("portal_atlas_labels");
}

// The label quads of a build are kept in lists of their own and called
// again while the labels stay the same: every change of what the labels
// show or where they stand reaches the next picture.
TEST_F(BitmapGlyphsGl, KeptLabelQuadsFollowEveryChangeOfTheLabels) {
  auto mesh = scenetest::MakePortal();
  mesh->show_member_types = 1;
  mesh->show_member_lengths = 1;
  gl.Ortho(-2.2, 2.2, -1.5, 1.5, -20, 20);
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"first build", [] {}},
      {"the same labels again", [] {}},
      {"deformed shape",
       [&] {
         scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0.0371f, -0.0123f}, {0.0419f, 0.0057f}, {0, 0}});
         ASSERT_EQ(mesh->ShowDeformedShape(1), 1);
       }},
      {"the next stage's displacements",
       [&] { scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0.0522f, -0.0101f}, {0.0613f, 0.0049f}, {0, 0}}); }},
      {"node label spacing", [&] { mesh->node_label_offset += 0.005f; }},
      {"member label spacing", [&] { mesh->member_label_offset += 0.01f; }},
      {"member numbers off", [&] { mesh->show_member_numbers = 0; }},
      {"member numbers on, node numbers off",
       [&] { mesh->show_member_numbers = 1, mesh->show_node_numbers = 0; }},
      {"a member renumbered", [&] { mesh->members[1]->SetMemberNumber(2071); }},
      {"undeformed", [&] { mesh->ShowDeformedShape(0); }},
      {"smaller viewport", [&] { glViewport(41, 29, 517, 389); }},
  };
  for (const Change& c : changes) {
    c.apply();
    const auto bitmaps = Picture(*mesh, false);
    const auto quads = Picture(*mesh, true);
    EXPECT_EQ(Differing(quads, bitmaps), 0) << c.name;
    // A repaint from the compiled list, without a build.
    gl.Clear();
    mesh->RenderDisplayList();
    EXPECT_EQ(Differing(Pixels(), bitmaps), 0) << c.name << ", repainted";
  }
  glViewport(0, 0, gl.width(), gl.height());
}

// A mesh drawn in one context after another (views, offscreen prints) keeps
// its labels' lists apart: each context's picture is its own, also in a
// context made after an earlier one was released.
TEST_F(BitmapGlyphsGl, KeptLabelQuadsBelongToTheContextTheyWereMadeIn) {
  auto mesh = scenetest::MakePortal();
  mesh->show_member_types = 1;
  auto check = [&](kxtest::GlContext& in, const char* name) {
    in.MakeCurrent();
    in.Ortho(-2.2, 2.2, -1.5, 1.5, -20, 20);
    const auto bitmaps = Picture(*mesh, false);
    const auto quads = Picture(*mesh, true);
    EXPECT_EQ(Differing(quads, bitmaps), 0) << name;
    EXPECT_GT(Differing(bitmaps, std::vector<unsigned char>(bitmaps.size(), 255)), 100) << name;
  };
  check(gl, "first");
  for (int k = 0; k < 2; ++k) {
    kxtest::GlContext print(gl.width(), gl.height());
    ASSERT_TRUE(print.ok());
    check(print, k == 0 ? "a second context" : "a later one in its place");
    check(gl, "back in the first");
  }
  gl.MakeCurrent();
}

TEST_F(BitmapGlyphsGl, EveryCharacterOfBothFontsMatchesItsBitmap) {
  std::string all;
  for (int c = 32; c < 127; ++c) all += static_cast<char>(c);
  auto draw = [&](bool quads) {
    scene::SetBitmapGlyphsEnabled(quads);
    gl.Clear();
    ASSERT_TRUE(scene::PrepareBitmapGlyphs());
    scene::UpdateBitmapGlyphViewport();
    scene::BeginGlyphBuild();
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3f(0.2f, 0.4f, 0.6f);
    for (void* font : {scene::Helvetica10(), scene::Helvetica12()}) {
      scene::BitmapTextRun run(font);
      EXPECT_EQ(run.Quads(), quads);
      const float y = font == scene::Helvetica10() ? 1.0f : -1.0f;
      run.Text(-3.9f, y, 0, all.substr(0, 48));
      run.Text(-3.9037f, y - 0.3f, 0, all.substr(48));
    }
    glEndList();
    scene::EndGlyphBuild();
    glCallList(list);
    glDeleteLists(list, 1);
    scene::SetBitmapGlyphsEnabled(true);
  };
  draw(true);
  const auto quads = Pixels();
  Shot("atlas_characters");
  draw(false);
  const auto bitmaps = Pixels();
  EXPECT_EQ(Differing(quads, bitmaps), 0);
  gl.Clear();
  EXPECT_GT(Differing(bitmaps, Pixels()), 1000);
}

TEST_F(BitmapGlyphsGl, APickingBuildKeepsTheLabelNamesAtTheirRasterPositions) {
  auto mesh = scenetest::MakePortal();
  mesh->show_joints = 1;
  mesh->show_node_numbers = 1;
  mesh->RenderDisplayList();
  // N3's number at (1.52, 0.77): window (552, 477) in the 800 x 800 view;
  // the view's picking builds the list in selection mode.
  double wx = 0, wy = 0;
  kxtest::Project(1.52, 0.77, 0, &wx, &wy);
  const auto hits = kxtest::Select(
      [&] {
        mesh->SetDirty(1);
        mesh->BuildDisplayList();
      },
      static_cast<int>(wx), static_cast<int>(wy), 5, 5);
  mesh->SetDirty(1);
  bool found = false;
  for (const auto& h : hits) found = found || h.names == std::vector<GLuint>{2};
  EXPECT_TRUE(found);
}

}  // namespace
