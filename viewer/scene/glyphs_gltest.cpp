// Supports, load glyphs and labels of the portal, as the display list and the
// drawers really draw them: feedback vertices and colours, single pixels and
// the GL state around each drawer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/gl_fixture.h"
#include "testkit/glharness.h"
#include "viewer/scene/bitmap_glyphs.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

// glOrtho(-4, 4, -4, 4) in an 800 x 800 window: one scene unit is 100 pixels.
float Wx(float x) { return (x + 4.0f) * 100.0f; }
float Wy(float y) { return (y + 4.0f) * 100.0f; }

class GlyphsGl : public kxtest::OrthoGlTest {
 protected:
  // Runs a drawer in feedback mode and checks that it leaves the stacks and
  // the error state as it found them.
  std::vector<FbItem> Drawn(const std::function<void()>& draw) {
    const auto before = kxtest::GlState::Take();
    auto items = kxtest::Feedback(draw);
    const auto after = kxtest::GlState::Take();
    EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(before) << " / " << kxtest::Describe(after);
    EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
    return items;
  }
};

bool Near(float a, float b, float tol = 0.05f) { return std::abs(a - b) < tol; }

bool SameColour(const kxtest::FbVertex& v, Rgb c) {
  return Near(v.r * 255, c.r, 1) && Near(v.g * 255, c.g, 1) && Near(v.b * 255, c.b, 1);
}

// Is there a polygon with exactly these window vertices (in any order) in
// this colour?
bool HasPolygon(const std::vector<FbItem>& items, const std::vector<std::pair<float, float>>& v, Rgb colour) {
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon)) {
    if (p.v.size() != v.size()) continue;
    bool all = true;
    for (const auto& want : v) {
      bool found = false;
      for (const auto& got : p.v)
        found = found || (Near(got.x, want.first) && Near(got.y, want.second) && SameColour(got, colour));
      all = all && found;
    }
    if (all) return true;
  }
  return false;
}

// A quad comes back from feedback as two triangles: are all its corners
// vertices of polygons in this colour?
bool HasQuad(const std::vector<FbItem>& items, const std::vector<std::pair<float, float>>& v, Rgb colour) {
  for (const auto& want : v) {
    bool found = false;
    for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon))
      for (const auto& got : p.v)
        found = found || (Near(got.x, want.first) && Near(got.y, want.second) && SameColour(got, colour));
    if (!found) return false;
  }
  return true;
}

// Every line of the feedback in one colour?
bool AllLines(const std::vector<FbItem>& items, Rgb colour, size_t* count = nullptr) {
  auto lines = kxtest::OfKind(items, FbItem::kLine);
  if (count) *count = lines.size();
  for (const FbItem& l : lines)
    for (const auto& v : l.v)
      if (!Near(v.r * 255, colour.r, 1) || !Near(v.g * 255, colour.g, 1) || !Near(v.b * 255, colour.b, 1))
        return false;
  return true;
}

// Does a line join these two window points?
bool HasLine(const std::vector<FbItem>& items, float x0, float y0, float x1, float y1) {
  for (const FbItem& l : kxtest::OfKind(items, FbItem::kLine)) {
    const auto& a = l.v[0];
    const auto& b = l.v[1];
    if ((Near(a.x, x0) && Near(a.y, y0) && Near(b.x, x1) && Near(b.y, y1)) ||
        (Near(a.x, x1) && Near(a.y, y1) && Near(b.x, x0) && Near(b.y, y0)))
      return true;
  }
  return false;
}

const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kBlue{0, 0, 255};
const Rgb kMagenta{255, 0, 255};

std::unique_ptr<CMesh3d> PortalWithLoad(float fx, float fy, float mz, float factor) {
  auto mesh = scenetest::MakePortal();
  mesh->load_cases[0].Add(new CNodeLoad(2, 1, fx, fy, 0, mz));
  mesh->loading_conditions.Add(new CLoadingCondition(factor));
  mesh->SetLoadDisplay(kLoadJointForces, 0);
  return mesh;
}

}  // namespace

TEST(GlyphSize, PortalGetsATenthOfItsLargestSpacingOnce) {
  auto mesh = scenetest::MakePortal();
  EXPECT_EQ(mesh->ComputeGlyphSize(), 1);
  EXPECT_FLOAT_EQ(mesh->glyph_size, 0.3f);  // x spacing 3.0 / 10
  mesh->grid_x = {-1.5f, 0.0f, 1.5f, 3.0f};
  EXPECT_EQ(mesh->ComputeGlyphSize(), 0);  // computed once per model
  EXPECT_FLOAT_EQ(mesh->glyph_size, 0.3f);

  scenetest::MessageLog log;
  auto one = scenetest::MakePortal();
  one->grid_y = {0.0f};
  EXPECT_EQ(one->ComputeGlyphSize(), 0);
  EXPECT_EQ(log.texts, std::vector<std::string>{"Invalid model Y min/max values!"});
  EXPECT_FLOAT_EQ(one->glyph_size, 0.04f);
  EXPECT_EQ(one->glyph_size_computed, 0);
  EXPECT_EQ(one->ComputeGlyphSize(), 0);  // and again at the next call
  EXPECT_EQ(log.texts.size(), 2u);
}

TEST_F(GlyphsGl, FixedSupportsArePinAndFixedTrianglesWhiteWithRedEdges) {
  auto mesh = scenetest::MakePortal();
  mesh->SetSupportDisplay(1, 2);  // glyph scale 3: E = 0.3 x 3 = 0.9
  auto items = Drawn([&] { mesh->DrawSupports(mesh->GetNodeCount()); });
  // N1: the pin below the node, the fixed triangles (legs 0.45) on -x.
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.5f), Wy(-0.75f)}, {Wx(-1.95f), Wy(-1.65f)}, {Wx(-1.05f), Wy(-1.65f)}},
                         kWhite));
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.5f), Wy(-0.75f)}, {Wx(-1.5f), Wy(-1.2f)}, {Wx(-1.95f), Wy(-1.2f)}}, kWhite));
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.5f), Wy(-0.75f)}, {Wx(-1.5f), Wy(-0.3f)}, {Wx(-1.95f), Wy(-0.3f)}}, kWhite));
  // N4: its mirror.
  EXPECT_TRUE(HasPolygon(items, {{Wx(1.5f), Wy(-0.75f)}, {Wx(1.05f), Wy(-1.65f)}, {Wx(1.95f), Wy(-1.65f)}}, kWhite));
  EXPECT_TRUE(HasPolygon(items, {{Wx(1.5f), Wy(-0.75f)}, {Wx(1.5f), Wy(-1.2f)}, {Wx(1.95f), Wy(-1.2f)}}, kWhite));
  // Nothing at the free nodes N2 and N3: three triangles a support.
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kPolygon).size(), 6u);
  size_t edges = 0;
  EXPECT_TRUE(AllLines(items, kRed, &edges));
  EXPECT_EQ(edges, 18u);  // three edges a triangle, outlined in red
  EXPECT_TRUE(HasLine(items, Wx(-1.95f), Wy(-1.65f), Wx(-1.05f), Wy(-1.65f)));
}

TEST_F(GlyphsGl, RollersForSingleTranslationRestraints) {
  auto mesh = scenetest::MakePortal();
  mesh->nodes[0]->SetRestraints(0, 0, 0, 0);
  mesh->nodes[3]->SetRestraints(0, 0, 0, 0);
  mesh->nodes[1]->SetRestraints(1, 0, 0, 0);  // N2: X only, on its -x side
  mesh->nodes[2]->SetRestraints(0, 1, 0, 0);  // N3: Y only, above it
  mesh->SetSupportDisplay(1, 1);              // glyph scale 2: E = 0.6, r = 0.3
  auto items = Drawn([&] { mesh->DrawSupports(mesh->GetNodeCount()); });
  auto fans = kxtest::OfKind(items, FbItem::kPolygon);
  ASSERT_EQ(fans.size(), 24u);  // two fans of twelve triangles
  // Each fan's first triangle: the centre, then the rim at 0 and 30 degrees.
  EXPECT_TRUE(Near(fans[0].v[0].x, Wx(-1.8f)) && Near(fans[0].v[0].y, Wy(0.75f)));
  EXPECT_TRUE(Near(fans[0].v[1].x, Wx(-1.5f)) && Near(fans[0].v[1].y, Wy(0.75f)));  // through the node
  EXPECT_TRUE(Near(fans[12].v[0].x, Wx(1.5f)) && Near(fans[12].v[0].y, Wy(1.05f)));
  size_t loops = 0;
  EXPECT_TRUE(AllLines(items, kRed, &loops));
  EXPECT_EQ(loops, 26u);  // two rims of 13 points, each closed on its first
  // Pixels, with the depth test of the view: the white face inside the
  // roller, and its red rim in front of the face pushed back by the offset.
  gl.Clear(0.5f, 0.5f, 0.5f);
  glEnable(GL_DEPTH_TEST);
  mesh->DrawSupports(mesh->GetNodeCount());
  glDisable(GL_DEPTH_TEST);
  Shot("rollers");
  EXPECT_EQ(kxtest::Pixel(int(Wx(-1.8f)), int(Wy(0.75f))), kWhite);
  int red = 0;
  for (Rgb p : kxtest::Column(int(Wx(1.5f)), int(Wy(1.3f)), int(Wy(1.4f)))) red += p == kRed;
  EXPECT_GT(red, 0);  // the rim at the top of N3's roller
}

TEST_F(GlyphsGl, NodalLoadArrowsAtTheirHandWorkedVertices) {
  // Fx = +50 kN, Fy = -20 kN at N2 (top left). G = 0.3 x 3 = 0.9.
  auto mesh = PortalWithLoad(50, -20, 0, 1.0f);
  auto items = Drawn([&] { mesh->DrawLoads(mesh->GetNodeCount()); });
  EXPECT_EQ(mesh->load_group_count, 0);
  // X arrow on the -x side pointing at the node: tip at N2, head base at
  // u = -G (x = -2.4), half-width G / 4; shaft from -2.4 to -1.5 - 1.75 G.
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.5f), Wy(0.75f)}, {Wx(-2.4f), Wy(0.975f)}, {Wx(-2.4f), Wy(0.525f)}}, kBlue));
  EXPECT_TRUE(HasQuad(items,
                      {{Wx(-2.4f), Wy(0.80625f)}, {Wx(-3.075f), Wy(0.80625f)}, {Wx(-3.075f), Wy(0.69375f)},
                       {Wx(-2.4f), Wy(0.69375f)}},
                      kBlue));
  // Y arrow on the +y side pointing down at the node (u runs along -y).
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.5f), Wy(0.75f)}, {Wx(-1.725f), Wy(1.65f)}, {Wx(-1.275f), Wy(1.65f)}}, kBlue));
  EXPECT_TRUE(HasQuad(items,
                      {{Wx(-1.44375f), Wy(1.65f)}, {Wx(-1.44375f), Wy(2.325f)}, {Wx(-1.55625f), Wy(2.325f)},
                       {Wx(-1.55625f), Wy(1.65f)}},
                      kBlue));
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kPolygon).size(), 6u);  // two heads, two shafts as triangle pairs
  size_t edges = 0;
  EXPECT_TRUE(AllLines(items, kMagenta, &edges));
  EXPECT_EQ(edges, 14u);  // two outlines of seven edges
  EXPECT_TRUE(HasLine(items, Wx(-1.5f), Wy(0.75f), Wx(-2.4f), Wy(0.975f)));

  // In the picture: the filled head in the first group's colour.
  mesh->SetSupportDisplay(1, 2);
  mesh->show_joints = 0;
  mesh->RenderDisplayList();
  Shot("portal_loads");
  EXPECT_EQ(kxtest::Pixel(int(Wx(-2.2f)), int(Wy(0.75f))), kBlue);

  // A load factor of 0 hides the load case.
  auto hidden = PortalWithLoad(50, -20, 0, 0.0f);
  auto none = Drawn([&] { hidden->DrawLoads(hidden->GetNodeCount()); });
  EXPECT_TRUE(kxtest::OfKind(none, FbItem::kPolygon).empty());
  EXPECT_TRUE(kxtest::OfKind(none, FbItem::kLine).empty());
}

TEST_F(GlyphsGl, MomentRingHasItsTwoHeadsAtTheHandWorkedRadii) {
  // Mz = +30 at N2: ring about Z with the unscaled glyph size G = 0.3, radii
  // 15/16 G and 17/16 G; heads on the x crossings (the X code), turning
  // counter-clockwise.
  auto mesh = PortalWithLoad(0, 0, 30, 1.0f);
  auto items = Drawn([&] { mesh->DrawLoads(mesh->GetNodeCount()); });
  const float G = 0.3f, x = -1.5f, y = 0.75f;
  EXPECT_TRUE(HasPolygon(items, {{Wx(x + 1.25f * G), Wy(y)}, {Wx(x + G), Wy(y + G / 2)}, {Wx(x + 0.75f * G), Wy(y)}},
                         kBlue));
  EXPECT_TRUE(HasPolygon(items, {{Wx(x - 0.75f * G), Wy(y)}, {Wx(x - G), Wy(y - G / 2)}, {Wx(x - 1.25f * G), Wy(y)}},
                         kBlue));
  // Every vertex of the strip lies on one of the two radii.
  int outer = 0, inner = 0;
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon))
    for (const auto& v : p.v) {
      const float r = std::hypot(v.x - Wx(x), v.y - Wy(y));
      outer += Near(r, 100 * 17 * G / 16);
      inner += Near(r, 100 * 15 * G / 16);
    }
  EXPECT_GE(outer, 24);
  EXPECT_GE(inner, 24);
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kPolygon).size(), 2u + 12u * 2u);  // two heads, twelve quads as triangles
}

TEST_F(GlyphsGl, PagesOfLoadGroupsTakeTheSpectrumColours) {
  // Two groups at N2 and N3: entries 0 (blue) and 127; with the page moved on
  // by one, the second group is the first on the page and blue.
  auto mesh = scenetest::MakePortal();
  mesh->load_cases[0].Add(new CNodeLoad(2, 1, 50, 0, 0, 0));
  mesh->load_cases[0].Add(new CNodeLoad(3, 1, 20, 0, 0, 0));
  mesh->loading_conditions.Add(new CLoadingCondition(1.0f));
  mesh->SetLoadDisplay(kLoadJointForces, 0);
  CSpectrumTable t;
  t.BuildSpectrum();
  const Rgb second{t.GetRed(127), t.GetGreen(127), t.GetBlue(127)};
  auto items = Drawn([&] { mesh->DrawLoads(4); });
  auto polys = kxtest::OfKind(items, FbItem::kPolygon);
  ASSERT_EQ(polys.size(), 6u);  // a head and a shaft (two triangles) a load
  EXPECT_TRUE(Near(polys[0].v[0].b * 255, 255, 1));
  EXPECT_TRUE(Near(polys[3].v[0].r * 255, second.r, 1) && Near(polys[3].v[0].g * 255, second.g, 1));
  EXPECT_EQ(mesh->load_group_count, 1);
  mesh->first_load_group = 2;
  polys = kxtest::OfKind(Drawn([&] { mesh->DrawLoads(4); }), FbItem::kPolygon);
  ASSERT_EQ(polys.size(), 3u);  // group 0 is off the page
  EXPECT_TRUE(Near(polys[0].v[0].b * 255, 255, 1));
  EXPECT_GT(polys[0].v[0].x, Wx(1.5f));  // N3's arrow, on its +x side
}

TEST_F(GlyphsGl, BadLoadRecordsDrawNothingAndLeaveTheStateBalanced) {
  // A list whose first record is of the other kind, an empty list, a load at
  // a node the model does not have, a load case index outside 0..4.
  auto mesh = scenetest::MakePortal();
  mesh->loading_conditions.Add(new CLoadingCondition(1, 1, 1, 1, 1));
  mesh->load_cases[0].Add(new CNodeLoad(2, 2, 5, 5, 0, 0));
  mesh->load_cases[0].Add(new CNodeLoad(3, 1, 50, 0, 0, 0));
  mesh->load_cases[2].Add(new CNodeLoad(9, 1, 50, 0, 0, 0));
  mesh->load_cases[2].Add(new CNodeLoad(0, 1, 50, 0, 0, 0));
  for (int lc : {0, 1, 2, 7, -1}) {
    mesh->SetLoadDisplay(kLoadJointForces, lc);
    auto items = Drawn([&] { mesh->DrawLoads(4); });
    EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty()) << lc;
    EXPECT_TRUE(kxtest::OfKind(items, FbItem::kLine).empty()) << lc;
  }
  EXPECT_EQ(mesh->load_group_count, -1);
  // The same cases compiled into the whole picture (its labels as bitmaps,
  // so that the only polygons would be load glyphs).
  mesh->SetLoadDisplay(kLoadJointForces, 2);
  const auto before = kxtest::GlState::Take();
  scene::SetBitmapGlyphsEnabled(false);
  mesh->RenderDisplayList();
  scene::SetBitmapGlyphsEnabled(true);
  auto items = kxtest::FeedbackList(mesh->list_name);
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty());
}

TEST_F(GlyphsGl, OutlineOnlyGlyphsAndLocalMomentArrows) {
  auto mesh = scenetest::MakePortal();
  mesh->ComputeGlyphSize();
  // The outline arrow uses the unscaled size: 1.75 x 0.3 long.
  auto items = Drawn([&] { mesh->DrawForceArrowOutline(0, 0, 1, 0, 0, 0); });
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty());
  EXPECT_TRUE(HasLine(items, Wx(0.525f), Wy(0), Wx(0.225f), Wy(0.075f)));
  items = Drawn([&] { mesh->DrawMomentArcOutline(0, 2, 1, 0, 0, 0); });
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty());
  EXPECT_FALSE(kxtest::OfKind(items, FbItem::kLine).empty());
  // The local moment arrow (identity axes): four triangles a pass.
  items = Drawn([&] { mesh->DrawLocalMomentArrow(6, 3.5f, 10, 0, 1, 2, 0); });
  auto tris = kxtest::OfKind(items, FbItem::kPolygon);
  ASSERT_EQ(tris.size(), 4u);
  EXPECT_TRUE(Near(tris[0].v[1].x, Wx(0.85f)) && Near(tris[0].v[1].y, Wy(1.7f)));
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kLine).size(), 12u);
  EXPECT_FLOAT_EQ(mesh->glyph_size, 0.3f);  // the drawers never change the stored size
  // Rotation-restraint and roller drawers called directly, as the cuts do.
  items = Drawn([&] { mesh->DrawRotationRestraintGlyph(0, 2, 4, 6, 0, 0, 0, 0, 0, 0, 1); });
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kPolygon).size(), 2u);
  items = Drawn([&] { mesh->DrawRollerGlyph(0, 1, 0, 0, 0); });
  EXPECT_TRUE(items.empty());
}

TEST_F(GlyphsGl, LabelsStartAtTheirHandWorkedRasterPositions) {
  auto mesh = scenetest::MakePortal();
  for (float& v : mesh->world_box) v = 0;
  mesh->world_box[kXMax] = 6000;
  mesh->world_box[kYMax] = 3000;
  mesh->world_box[kOverallMax] = 6000;
  mesh->show_member_types = 1;
  mesh->show_member_lengths = 1;
  auto bitmaps = [&] {
    return kxtest::OfKind(Drawn([&] {
                            glPushMatrix();
                            mesh->DrawNumberLabels(4, 3);
                            mesh->DrawMemberTypeLabels(3);
                            mesh->DrawMemberLengthLabels(3);
                            glPopMatrix();
                          }),
                          FbItem::kBitmap);
  };
  auto b = bitmaps();
  // Node numbers "1".."4" (one bitmap each), member numbers "1".."3", the
  // types "MT 1", "MT 2", "MT 1" (4 each) and the lengths "3000", "6000",
  // "3000" (4 each).
  ASSERT_EQ(b.size(), 4u + 3u + 12u + 12u);
  // N1 sits 0.02 right of and above its node.
  EXPECT_TRUE(Near(b[0].v[0].x, Wx(-1.48f)) && Near(b[0].v[0].y, Wy(-0.73f)));
  EXPECT_TRUE(Near(b[2].v[0].x, Wx(1.52f)) && Near(b[2].v[0].y, Wy(0.77f)));
  // M1 (vertical) 0.07 left of its middle, M2 (horizontal) 0.06 below it.
  EXPECT_TRUE(Near(b[4].v[0].x, Wx(-1.57f)) && Near(b[4].v[0].y, Wy(0)));
  EXPECT_TRUE(Near(b[5].v[0].x, Wx(0)) && Near(b[5].v[0].y, Wy(0.69f)));
  // The type and length labels start at the same places.
  EXPECT_TRUE(Near(b[7].v[0].x, Wx(-1.57f)) && Near(b[7].v[0].y, Wy(0)));
  EXPECT_TRUE(Near(b[11].v[0].x, Wx(0)) && Near(b[11].v[0].y, Wy(0.69f)));
  EXPECT_TRUE(Near(b[19].v[0].x, Wx(-1.57f)) && Near(b[19].v[0].y, Wy(0)));
  // A spacing step of 0.005 moves every node label by half a pixel each way.
  mesh->node_label_offset += 0.005f;
  auto moved = bitmaps();
  EXPECT_TRUE(Near(moved[0].v[0].x, b[0].v[0].x + 0.5f, 0.01f) && Near(moved[0].v[0].y, b[0].v[0].y + 0.5f, 0.01f));
  EXPECT_TRUE(Near(moved[4].v[0].x, b[4].v[0].x, 0.01f));

  gl.Clear();
  mesh->SetSupportDisplay(1, 2);
  mesh->RenderDisplayList();
  Shot("portal_labels");
}

TEST_F(GlyphsGl, DeformedShapeMovesSymbolsButNotTheirSides) {
  // N1 displaced by (0.2, 0.1): the pin's apex follows the node; imposed
  // displacements of N2 (load kind 2) draw their arrows at the moved node.
  auto mesh = scenetest::MakePortal();
  scenetest::SetPortalDisplacements(*mesh, {{0.2f, 0.1f}, {0.3f, 0}, {0, 0}, {0, 0}});
  mesh->ShowDeformedShape(1);
  mesh->SetSupportDisplay(1, 2);
  auto items = Drawn([&] { mesh->DrawSupports(4); });
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.3f), Wy(-0.65f)}, {Wx(-1.75f), Wy(-1.55f)}, {Wx(-0.85f), Wy(-1.55f)}},
                         kWhite));
  mesh->load_cases[1].Add(new CNodeLoad(2, 2, 0.5f, 0, 0, 0));
  mesh->loading_conditions.Add(new CLoadingCondition(0, 2.0f));
  mesh->SetLoadDisplay(kLoadImposedDisplacements, 1);
  items = Drawn([&] { mesh->DrawLoads(4); });
  // Still the -x side of N2 (its undeformed place), tip at the moved node.
  EXPECT_TRUE(HasPolygon(items, {{Wx(-1.2f), Wy(0.75f)}, {Wx(-2.1f), Wy(0.975f)}, {Wx(-2.1f), Wy(0.525f)}}, kBlue));
  // Joint forces asked of a list of imposed displacements: nothing.
  mesh->SetLoadDisplay(kLoadJointForces, 1);
  EXPECT_TRUE(kxtest::OfKind(Drawn([&] { mesh->DrawLoads(4); }), FbItem::kPolygon).empty());
}
