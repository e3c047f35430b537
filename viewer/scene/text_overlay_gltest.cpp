// Text in the scene, the eye-space legends, the point discs, and a mesh
// drawn in a second GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/gl_fixture.h"
#include "testkit/glharness.h"
#include "viewer/scene/legendmath.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"
#include "viewer/scene/textfont.h"

using kxtest::FbItem;

namespace {

class TextGl : public kxtest::OrthoGlTest {};

}  // namespace

TEST_F(TextGl, OutlineGlyphsAreTrianglesOneEmHighThatAdvanceByTheirWidth) {
  const GLuint base = scene::BuildOutlineFontLists();
  ASSERT_NE(base, 0u);
  // "A" one unit high at the origin: 100 pixels in this window.
  // Text moves the model-view matrix on, as the current position.
  auto text = [&](const char* t) {
    return kxtest::Feedback([&] {
      glPushMatrix();
      scene::CallTextLists(base, t);
      glPopMatrix();
    });
  };
  auto polys = kxtest::OfKind(text("A"), FbItem::kPolygon);
  ASSERT_GT(polys.size(), 4u);
  float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
  for (const FbItem& p : polys) {
    EXPECT_EQ(p.v.size(), 3u);  // the tessellator hands out separate triangles only
    for (const auto& v : p.v) {
      minx = std::min(minx, v.x), maxx = std::max(maxx, v.x);
      miny = std::min(miny, v.y), maxy = std::max(maxy, v.y);
    }
  }
  const float adv = scene::OutlineAdvance('A');
  EXPECT_GT(adv, 0.5f);
  EXPECT_LT(adv, 1.0f);
  EXPECT_NEAR(miny, 400, 1);                     // on the base line
  EXPECT_GT(maxy, 460);                          // a capital is most of an em high
  EXPECT_LT(maxy, 500);
  EXPECT_GE(minx, 399);
  EXPECT_LE(maxx, 400 + adv * 100 + 1);
  // The list moves the current position on by the advance; a blank draws
  // nothing and still advances.
  glPushMatrix();
  scene::CallTextLists(base, "A ");
  GLfloat mv[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glPopMatrix();
  EXPECT_NEAR(mv[12], adv + scene::OutlineAdvance(' '), 1e-5);
  EXPECT_TRUE(kxtest::OfKind(text(" "), FbItem::kPolygon).empty());
  // printf-style text at a base that is not 1.
  glColor3f(0, 0, 0);
  glPushMatrix();
  glTranslatef(-3.5f, 2.0f, 0);
  glScalef(0.5f, 0.5f, 1);
  scene::PrintOutlineText(base, "M = %.1f kN-m", 12.5);
  glPopMatrix();
  Shot("outline_text");
  // Half an em high from the base line at y = 600: dark strokes across the
  // middle of the capitals, white above them.
  int dark = 0;
  for (kxtest::Rgb p : kxtest::Row(615, 40, 480)) dark += p.r < 128;
  EXPECT_GT(dark, 60);
  for (kxtest::Rgb p : kxtest::Row(660, 40, 480)) EXPECT_EQ(p, (kxtest::Rgb{255, 255, 255}));
  glDeleteLists(base, 256);
}

TEST_F(TextGl, BitmapTextDrawsOneBitmapPerCharacter) {
  glColor3f(0, 0, 0);
  auto items = kxtest::Feedback([] {
    glRasterPos2f(0, 0);
    scene::DrawBitmapString(scene::Helvetica12(), "M12");
    glRasterPos2f(0, 1);
    scene::DrawBitmapString(scene::Helvetica10(), "N3");
  });
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kBitmap).size(), 5u);
  EXPECT_GT(scene::BitmapStringWidth(scene::Helvetica12(), "M12"), scene::BitmapStringWidth(scene::Helvetica10(), "M12"));
  // The mesh's own bitmap-font lists.
  CMesh3d mesh;
  mesh.BuildBitmapFont();
  ASSERT_NE(mesh.bitmap_font_base, 0u);
  items = kxtest::Feedback([&] {
    glRasterPos2f(-2, -2);
    PrintBitmapText(mesh, "Stage %d", 4);
  });
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kBitmap).size(), 7u);
  glRasterPos2f(-2, -2);
  PrintBitmapText(mesh, "Stage %d", 4);
  Shot("bitmap_text");
  int dark = 0;
  for (int y = 200; y < 230; ++y)
    for (kxtest::Rgb p : kxtest::Row(y, 200, 320)) dark += p.r < 128;
  EXPECT_GT(dark, 40);
  mesh.DeleteBitmapFont();
  EXPECT_EQ(mesh.bitmap_font_base, 0u);
}

TEST_F(TextGl, TwentyStepLegendBarTakesSpreadTableEntries) {
  CMesh3d mesh;
  CSpectrumTable table;
  table.BuildSpectrum();
  glMatrixMode(GL_MODELVIEW);
  auto before = kxtest::GlState::Take();
  auto polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawTwentyStepLegendBar(table); }), FbItem::kPolygon);
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));
  // Mesa hands each box back as two triangles.
  ASSERT_EQ(polys.size(), 40u);
  for (int i = 0; i < 20; ++i) {
    const int e = i * 255 / 19;
    EXPECT_NEAR(polys[2 * i].v[0].r * 255, table.GetRed(e), 0.5) << i;
    EXPECT_NEAR(polys[2 * i].v[0].g * 255, table.GetGreen(e), 0.5) << i;
    EXPECT_NEAR(polys[2 * i + 1].v[0].b * 255, table.GetBlue(e), 0.5) << i;
    // Box i lies i + 1 steps of 0.1 below the start (1.9, 0.72): its top at
    // 0.72 - 0.1 (i + 1) - 0.72.
    float top = -1e9f;
    for (const auto& v : polys[2 * i].v) top = std::max(top, v.y);
    for (const auto& v : polys[2 * i + 1].v) top = std::max(top, v.y);
    EXPECT_NEAR(top, (0.72f - 0.1f * (i + 1) - 0.72f + 4) * 100, 0.05) << i;
  }
  mesh.DrawTwentyStepLegendBar(table);
  Shot("legend_bar");
  // Legend text needs the view's outline lists; without them nothing is drawn.
  mesh.caption = "Displacement X";
  EXPECT_TRUE(kxtest::Feedback([&] { mesh.DrawLegendValueColumn(); }).empty());
  mesh.SetOutlineFontBase(scene::BuildOutlineFontLists());
  before = kxtest::GlState::Take();
  auto text = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawLegendValueColumn(); }), FbItem::kPolygon);
  EXPECT_GT(text.size(), 100u);
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));
  EXPECT_FALSE(kxtest::Feedback([&] { mesh.DrawSupportRestraintLegend(); }).empty());
}

TEST_F(TextGl, PointElementsAreDiscsAtTheirNodes) {
  CMesh3d mesh;
  mesh.nodes.Add(new CNodeRecord(1.0f, 0.0f, 0.5f));
  mesh.point_elements.Add(new CPointElement(0, 1));
  mesh.point_elements.Add(new CPointElement(7, 1));  // no such node: skipped
  mesh.glyph_size_computed = 1;
  mesh.glyph_size = 0.4f;
  mesh.stage_count = 1;
  // Look along y, so the disc in the XZ plane faces the window: (x, y, z) shows
  // at (x, -z).
  glRotatef(90, 1, 0, 0);
  for (int hot : {0, 1}) {
    mesh.hotspot_mode = hot;
    const float rho = hot ? 0.4f / 3 : 0.4f / 4;
    auto before = kxtest::GlState::Take();
    auto polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawPointElements(2); }), FbItem::kPolygon);
    auto after = kxtest::GlState::Take();
    EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(after);
    EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
    ASSERT_EQ(polys.size(), 12u);
    for (const FbItem& p : polys) {
      EXPECT_NEAR(p.v[0].x, 500, 0.01);
      EXPECT_NEAR(p.v[0].y, 350, 0.01);
      for (int k = 1; k < 3; ++k)
        EXPECT_NEAR(std::hypot(p.v[k].x - 500, p.v[k].y - 350), rho * 100, 0.01);
      EXPECT_FLOAT_EQ(p.v[0].g, 1);  // the member colour, cyan
    }
  }
  mesh.result_family = kFamilyDisplacements;
  auto polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawPointElements(1); }), FbItem::kPolygon);
  ASSERT_FALSE(polys.empty());
  EXPECT_FLOAT_EQ(polys[0].v[0].g, 0);  // black under node results
}

TEST_F(TextGl, AMeshShownInASecondContextIsBuiltThereToo) {
  auto mesh = scenetest::MakePortal();
  ASSERT_EQ(mesh->RenderDisplayList(), 1);
  kxtest::GlContext other(400, 400);
  ASSERT_TRUE(other.ok()) << other.error();
  other.Ortho(-4, 4, -4, 4, -20, 20);
  other.Clear();
  auto lines = kxtest::OfKind(kxtest::Feedback([&] { mesh->RenderDisplayList(); }), FbItem::kLine);
  // Compiled and executed, then called: the picture twice.
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine).size(), 3u);
  mesh->RenderDisplayList();
  EXPECT_EQ(kxtest::Pixel(200, 237), (kxtest::Rgb{128, 0, 255}));
  gl.MakeCurrent();
  EXPECT_EQ(mesh->RenderDisplayList(), 1);
  EXPECT_EQ(kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine).size(), 3u);
}

TEST_F(TextGl, TexturedSquareShowsTheBitmap) {
  // A 4 x 4 bitmap of one colour, (250, 20, 10) in RGB, stored as BGR rows.
  std::string bmp = "BM";
  auto put32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](unsigned v) {
    bmp.push_back(char(v & 0xFF));
    bmp.push_back(char(v >> 8));
  };
  put32(54 + 48);
  put32(0);
  put32(54);
  put32(40);
  put32(4);
  put32(4);
  put16(1);
  put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int p = 0; p < 16; ++p) bmp += std::string{char(10), char(20), char(250)};
  char path[] = "/tmp/kxtexXXXXXX";
  ::close(::mkstemp(path));
  {
    std::FILE* f = std::fopen(path, "wb");
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
  }
  CMesh3d mesh;
  EXPECT_EQ(mesh.LoadTextureBitmap(), 0);  // no file named
  mesh.texture_file = path;
  glColor3f(1, 1, 1);
  auto before = kxtest::GlState::Take();
  mesh.DrawTexturedSquare();
  mesh.DrawTexturedSquare();  // one texture at a time
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));
  EXPECT_EQ(glIsTexture(mesh.texture_name), GL_TRUE);
  // The square spans x -3 .. -1, y 0.2 .. 2.2 in this window.
  EXPECT_EQ(kxtest::Pixel(200, 520), (kxtest::Rgb{250, 20, 10}));
  EXPECT_EQ(kxtest::Pixel(350, 520), (kxtest::Rgb{255, 255, 255}));
  ::unlink(path);
}
