// The element-edition drawers by direct calls on hand-built lists: pick
// names, one primitive per element in its colour, vertex orders, crack
// lines, bond colours and the stage clamp.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "testkit/glharness.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

// Each test draws through the mesh and reads the result back in one of three ways: feedback for
// vertices and colours, selection for pick names, or framebuffer columns for line widths. Feedback
// and selection rasterise nothing, so the pixel checks need a separate plain draw.
class ElementsGl : public ::testing::Test {
 protected:
  // The view spans 8 units each way and the node count of 9 makes the result stride 9 + 2 = 11
  // records a stage. The stage count of 3 is the limit that the bond drawers clamp the stage index
  // to.
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
    // A 3 x 3 grid of nodes at (i, j) - (1, 1) for node 3j + i, each
    // coloured (10 * n, 0, 0).
    for (int n = 0; n < 9; ++n) {
      mesh.nodes.Add(new CNodeRecord(float(n % 3 - 1), float(n / 3 - 1), 0.0f));
      mesh.nodes[n]->SetColor(static_cast<uint8_t>(10 * n), 0, 0);
    }
    auto* summary = new CModelSummary("GRID");
    summary->SetNodeCount(9);
    mesh.model_summary.Add(summary);
    mesh.stage_count = 3;
  }
  // Runs after every test, so a GL error raised by a drawer, such as an invalid line width, fails
  // the test that caused it.
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  kxtest::GlContext gl;
  CMesh3d mesh;
};

// Window coordinate of a model coordinate: one unit is 100 pixels, so Wx(-0.5) is 350 and the
// origin lies at (400, 400).
float Wx(float x) { return (x + 4.0f) * 100.0f; }
float Wy(float y) { return (y + 4.0f) * 100.0f; }

// The tolerance is about half of one byte step (1/255 is about 0.0039), so it absorbs float
// rounding but still tells neighbouring byte values apart.
bool Colour(const kxtest::FbVertex& v, float r, float g, float b) {
  return std::fabs(v.r - r) < 2e-3f && std::fabs(v.g - g) < 2e-3f && std::fabs(v.b - b) < 2e-3f;
}

// The node indices (by their red byte) of a polygon's vertices.
std::set<int> NodesOf(const FbItem& p) {
  // Node n has red 10n / 255, so scaling by 255 / 10 gives n back; node 4 has red 40 and returns
  // 4. This holds only for primitives drawn in node colours, as a dark blue or black vertex would
  // also read as node 0.
  std::set<int> s;
  for (auto& v : p.v) s.insert(static_cast<int>(std::lround(v.r * 255 / 10)));
  return s;
}

// The union of all primitives' nodes; shared nodes count once, so it does not show how many
// primitives there were.
std::set<int> NodesOf(const std::vector<FbItem>& ps) {
  std::set<int> s;
  for (auto& p : ps)
    for (int n : NodesOf(p)) s.insert(n);
  return s;
}

}  // namespace

TEST_F(ElementsGl, QuadAndTriangleElementsCarryTheirPickNamesAndColours) {
  // The nodes go round the outline, (-1, -1), (0, -1), (0, 0), (-1, 0). Listing them row by row as
  // 0, 1, 3, 4 would give a crossed quad.
  auto* q = new CQuadElement({0, 1, 4, 3}, 71);
  q->SetColor(0, 200, 100);
  mesh.quad_elements.Add(q);
  auto* t = new CTriangleElement({1, 2, 5}, 72);
  t->SetColor(50, 60, 70);
  mesh.triangle_elements.Add(t);
  mesh.colour_mode = kColorByElement;
  // Returns a callable for one pass. The pass is captured by value because the parameter is gone
  // once draw returns, while the mesh outlives the callable.
  auto draw = [&](int pass) {
    return [&, pass] {
      mesh.DrawQuadElements(mesh.QuadElementListCount(), pass);
      mesh.DrawTriangleElements(mesh.TriangleElementListCount(), pass);
    };
  };
  // The quad covers (-1, -1) .. (0, 0), the triangle lies right of it.
  auto hits = kxtest::Select(draw(1), int(Wx(-0.5f)), int(Wy(-0.5f)));
  ASSERT_EQ(hits.size(), 1u);
  // The outer name is the index in the element's own list, the inner one its element number. Quad
  // and triangle both have index 0, so only 71 and 72 tell them apart.
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{0, 71}));
  hits = kxtest::Select(draw(1), int(Wx(0.8f)), int(Wy(-0.5f)));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{0, 72}));
  auto before = kxtest::GlState::Take();
  auto polys = kxtest::OfKind(kxtest::Feedback(draw(1)), FbItem::kPolygon);
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));
  // GL may report a quad whole or split into triangles, so the areas are summed instead of
  // counting polygons. The shoelace sum is signed by winding, hence the absolute value.
  float quadArea = 0;
  for (const FbItem& p : polys) {
    const bool quad = Colour(p.v[0], 0, 200 / 255.0f, 100 / 255.0f);
    const bool tri = Colour(p.v[0], 50 / 255.0f, 60 / 255.0f, 70 / 255.0f);
    EXPECT_TRUE(quad || tri);
    if (quad) {
      float a = 0;
      for (size_t i = 0; i < p.v.size(); ++i)
        a += p.v[i].x * p.v[(i + 1) % p.v.size()].y - p.v[(i + 1) % p.v.size()].x * p.v[i].y;
      quadArea += std::fabs(a) / 2;
    }
  }
  EXPECT_NEAR(quadArea, 100 * 100, 1) << "one unit square";
  // Colour pass 0: every vertex dark blue. Colour mode 0: the node colours.
  for (const FbItem& p : kxtest::OfKind(kxtest::Feedback(draw(0)), FbItem::kPolygon))
    for (auto& v : p.v) EXPECT_TRUE(Colour(v, 0, 0, 0.3f));
  mesh.colour_mode = kColorByNode;
  EXPECT_EQ(NodesOf(kxtest::OfKind(kxtest::Feedback(draw(1)), FbItem::kPolygon)), (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ElementsGl, DeformedElementsMoveByTheirResultsOrStayWithoutThem) {
  mesh.quad_elements.Add(new CQuadElement({0, 1, 4, 3}, 1));
  mesh.show_deformed = 1;
  // The smallest x is the quad's left edge, nodes 0 and 3, which stand at -1 when undeformed.
  auto xs = [&] {
    std::vector<float> out;
    for (const FbItem& p : kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadElements(1, 0); }), FbItem::kPolygon))
      for (auto& v : p.v) out.push_back(v.x);
    return *std::min_element(out.begin(), out.end());
  };
  EXPECT_NEAR(xs(), Wx(-1), 1e-3) << "no node results: undeformed";
  // Two stages of 11 records each, so indices 0 to 21 are valid and stage 1 starts at 11.
  for (int i = 0; i < 11 * 2; ++i) mesh.node_results.Add(new CNodeResult());
  // Stage index 1: node n at n + (9 + 2).
  mesh.result_stage_index = 1;
  // Only the stage 1 records of the two left nodes, 11 and 14, are moved. A stride of 9 would look
  // at 9 and 12 instead and leave the edge at -1.
  mesh.node_results.GetAt(11 + 0)->SetDisplacements(-0.5f, 0, 0, 0);
  mesh.node_results.GetAt(11 + 3)->SetDisplacements(-0.5f, 0, 0, 0);
  EXPECT_NEAR(xs(), Wx(-1.5f), 1e-3);
}

TEST_F(ElementsGl, StripsAndFansEmitTheirSlotsInOrder) {
  // A strip over two rows of three nodes: slots 1-3 along the bottom (0, 1,
  // 2), 4-6 back along the top (5, 4, 3) in the second node list, which
  // here repeats the first.
  for (int n = 0; n < 9; ++n) mesh.second_nodes.Add(new CNodeRecord(*mesh.nodes[n]));
  mesh.strip_elements.Add(new CStripElement({0, 1, 2, 5, 4, 3}, 31));
  // Slots 4 to 6 take their position from the second list, but their colour is looked up in the
  // first list by the same index. The copied nodes make the two agree, so a colour still names the
  // position.
  mesh.colour_mode = kColorByNode;
  auto polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawStripElements(1, 1); }), FbItem::kPolygon);
  // Slots 1, 6, 2, 5, 3, 4: the faces 1-6-5-2 and 2-5-4-3, that is nodes
  // {0, 3, 4, 1} and {1, 4, 5, 2}.
  std::set<int> face1, face2;
  // Node 0 belongs to the first face alone, so its presence sorts a polygon into the right set.
  for (const FbItem& p : polys) {
    auto s = NodesOf(p);
    (s.count(0) ? face1 : face2).insert(s.begin(), s.end());
  }
  EXPECT_EQ(face1, (std::set<int>{0, 3, 4, 1}));
  EXPECT_EQ(face2, (std::set<int>{1, 4, 5, 2}));
  auto hits = kxtest::Select([&] { mesh.DrawStripElements(1, 1); }, int(Wx(-0.5f)), int(Wy(-0.5f)));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{0, 31}));
  // Pass 0: one dark-blue loop of six edges; another pass draws nothing.
  auto lines = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawStripElements(1, 0); }), FbItem::kLine);
  // The line loop adds the closing edge itself, so six vertices give six edges.
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_TRUE(kxtest::Feedback([&] { mesh.DrawStripElements(1, 2); }).empty());

  // A fan round node 4: rim 0, 1, 2, 5, 8, 7, 6, 3 and the centre last: ten
  // vertices from the centre round to rim slot 1 again, eight triangles.
  mesh.fan_elements.Add(new CFanElement({0, 1, 2, 5, 8, 7, 6, 3, 4}, 41, 1));
  // The list flag of 1 makes all nine slots read the first node list.
  polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawFanElements(1, 1); }), FbItem::kPolygon);
  float area = 0;
  for (const FbItem& p : polys) {
    EXPECT_TRUE(NodesOf(p).count(4)) << "every triangle holds the centre";
    float a = 0;
    for (size_t i = 0; i < p.v.size(); ++i)
      a += p.v[i].x * p.v[(i + 1) % p.v.size()].y - p.v[(i + 1) % p.v.size()].x * p.v[i].y;
    area += std::fabs(a) / 2;
  }
  // Each of the eight triangles covers half a unit square, 5000 square pixels, 40000 in all.
  // Without the repeated rim slot there would be seven triangles and 35000.
  EXPECT_NEAR(area, 4 * 100 * 100, 1) << "the fan closes on rim slot 1";
  // This point lies on the edge shared by two triangles, yet gives one hit: GL writes a hit record
  // per change of the name stack, not per primitive.
  hits = kxtest::Select([&] { mesh.DrawFanElements(1, 1); }, int(Wx(0.5f)), int(Wy(0.5f)));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].names, (std::vector<GLuint>{0, 41}));
  EXPECT_EQ(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawFanElements(1, 0); }), FbItem::kLine).size(), 8u);
}

TEST_F(ElementsGl, PointFormsFollowThePolygonMode) {
  mesh.strip_points.Add(new CStripPoint({0, 1, 2, 5, 4, 3}));
  mesh.fan_points.Add(new CFanPoint(1, {0, 1, 2, 5, 8, 7, 6, 3, 4}));
  // Strip slots 4 to 6 need the second list; with it empty they would emit no vertex and the strip
  // would give three points.
  for (int n = 0; n < 9; ++n) mesh.second_nodes.Add(new CNodeRecord(*mesh.nodes[n]));
  struct Case {
    GLenum mode;
    FbItem::Kind kind;
    size_t strip, fan;
  } cases[] = {{GL_POINT, FbItem::kPoint, 6, 8}, {GL_LINE, FbItem::kLine, 6, 8}, {GL_FILL, FbItem::kLine, 6, 8}};
  for (const Case& c : cases) {
    mesh.polygon_mode = c.mode;
    EXPECT_EQ(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawStripPoints(1); }), c.kind).size(), c.strip);
    auto fan = kxtest::Feedback([&] { mesh.DrawFanPoints(1); });
    EXPECT_EQ(kxtest::OfKind(fan, c.kind).size(), c.fan);
    // The loop stops after the eight rim slots, so the ninth, node 4, is not visited.
    EXPECT_FALSE(NodesOf(kxtest::OfKind(fan, c.kind)).count(4)) << "the centre slot is not a point";
  }
}

TEST_F(ElementsGl, NodePointsAndRestrainedNodes) {
  mesh.nodes[0]->SetRestraints(1, 1, 0, 1);
  mesh.nodes[4]->SetRestraint(2, 1);
  mesh.nodes[8]->SetRestraint(5, 1);  // a rotation alone is not a restraint here
  auto points = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawNodePoints(); }), FbItem::kPoint);
  ASSERT_EQ(points.size(), 9u);
  for (auto& p : points) EXPECT_TRUE(Colour(p.v[0], 1, 1, 1));
  // The drawer emits bare vertices, so the caller has to open and close the GL_POINTS block around
  // it. Its first argument is unused.
  auto restrained = kxtest::OfKind(kxtest::Feedback([&] {
                                     glBegin(GL_POINTS);
                                     mesh.DrawRestrainedNodes(0, 9);
                                     glEnd();
                                   }),
                                   FbItem::kPoint);
  ASSERT_EQ(restrained.size(), 2u);
  EXPECT_EQ(NodesOf(restrained), (std::set<int>{0, 4}));
}

TEST_F(ElementsGl, CrackLinesByDirectionWidthAndStage) {
  // Three elements a stage; result stage 1 reads records 3, 4 and 5.
  for (int i = 0; i < 6; ++i) mesh.quad_crack_lines.Add(new CCrackLine());
  // Record index is count * stage + element: 3 * 1 + 1 = 4 is the second element of stage 1.
  CCrackLine* c = mesh.quad_crack_lines[4];
  c->SetPresent(3, 1);
  c->SetCrackWidth(3, 0.5f);
  // A line is stored as x1, x2, y1, y2, z1, z2, so this one runs from (-1, 0.5, 0) to (1, 0.5, 0).
  c->SetLine(CCrackLine::kDefault, 3, {-1, 1, 0.5f, 0.5f, 0, 0});
  c->SetLine(CCrackLine::kScaled, 3, {-2, 2, -0.5f, -0.5f, 0, 0});
  mesh.quad_crack_lines[1]->SetPresent(1, 1);  // stage 0: not read
  mesh.quad_crack_lines[1]->SetCrackWidth(1, 1);
  mesh.result_stage_index = 1;
  mesh.crack_width_scale = 4;
  auto lines = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadCracks(3); }), FbItem::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(Colour(lines[0].v[0], 0, 0, 250 / 255.0f));
  EXPECT_NEAR(lines[0].v[0].x, Wx(-1), 1e-3);
  EXPECT_NEAR(lines[0].v[0].y, Wy(0.5f), 1e-3);
  mesh.DrawQuadCracks(3);
  int across = 0;
  // The line crosses x = 0 at window y 450, the middle of the range read, so the matching pixels
  // in this column are its width.
  for (Rgb p : kxtest::Column(400, 440, 460)) across += p == Rgb{0, 0, 250};
  EXPECT_EQ(across, 2) << "0.5 x 4";
  // Mode 1 draws the scaled line, mode 2 no vertex; a zero width draws
  // nothing rather than an invalid line width.
  mesh.crack_line_mode = 1;
  lines = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadCracks(3); }), FbItem::kLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].v[0].x, Wx(-2), 1e-3);
  mesh.crack_line_mode = 2;
  EXPECT_TRUE(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadCracks(3); }), FbItem::kLine).empty());
  mesh.crack_line_mode = 0;
  c->SetCrackWidth(3, 0);
  EXPECT_TRUE(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadCracks(3); }), FbItem::kLine).empty());
  // Triangle cracks on the deformed shape need node results.
  for (int i = 0; i < 6; ++i) mesh.triangle_crack_lines.Add(new CCrackLine());
  mesh.triangle_crack_lines[3]->SetPresent(2, 1);
  mesh.triangle_crack_lines[3]->SetCrackWidth(2, 1);
  mesh.show_deformed = 1;
  EXPECT_TRUE(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawTriangleCracks(3); }), FbItem::kLine).empty());
  // One record is enough, because the drawer only asks whether the list is empty; the deformed
  // line comes from the crack record, not from the displacements.
  mesh.node_results.Add(new CNodeResult());
  EXPECT_EQ(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawTriangleCracks(3); }), FbItem::kLine).size(), 1u);
}

TEST_F(ElementsGl, BondElementsInTheirListColoursAndTheStageClamp) {
  mesh.bond_elements.Add(new CBondElement({0, 2}, 1));
  mesh.bond_elements2.Add(new CBondElement2({3, 5, 6, 8}, 2));
  mesh.colour_mode = kColorByElement;
  mesh.result_stage_index = 5;
  auto lines = kxtest::OfKind(kxtest::Feedback([&] {
                                mesh.DrawBondElements(1);
                                mesh.DrawBondElements2(1);
                              }),
                              FbItem::kLine);
  // The drawer clamps the mesh's own index in place, so the change from 5 to 2 outlasts the draw.
  EXPECT_EQ(mesh.result_stage_index, 2) << "clamped to stage count - 1";
  // GL_LINES pairs the vertices: the two-node element gives one line, the four-node element two,
  // 3-5 and 6-8.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Colour(lines[0].v[0], 1, 128 / 255.0f, 64 / 255.0f));
  EXPECT_TRUE(Colour(lines[1].v[0], 128 / 255.0f, 0, 64 / 255.0f));
  EXPECT_TRUE(Colour(lines[2].v[0], 128 / 255.0f, 0, 64 / 255.0f));
  mesh.DrawBondElements(1);
  mesh.DrawBondElements2(1);
  int first = 0, second = 0;
  for (Rgb p : kxtest::Column(400, 290, 310)) first += p == Rgb{255, 128, 64};
  for (Rgb p : kxtest::Column(400, 390, 410)) second += p == Rgb{128, 0, 64};
  EXPECT_EQ(first, 2);
  // A width of 1.5 may round to one or two pixels, so only a lower bound is checked, unlike the
  // exact width of 2 above.
  EXPECT_GE(second, 1);
  // Displacements and reactions in node colour mode draw black; element
  // colours for materials.
  mesh.colour_mode = kColorByNode;
  mesh.result_family = kFamilyDisplacements;
  lines = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawBondElements(1); }), FbItem::kLine);
  EXPECT_TRUE(Colour(lines[0].v[0], 0, 0, 0));
  mesh.colour_mode = kColorByElement;
  mesh.result_family = kFamilyMaterials;
  mesh.bond_elements[0]->SetColor(9, 99, 199);
  lines = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawBondElements(1); }), FbItem::kLine);
  EXPECT_TRUE(Colour(lines[0].v[0], 9 / 255.0f, 99 / 255.0f, 199 / 255.0f));
}

TEST_F(ElementsGl, ContourFacesAreOnePrimitiveInNodeColours) {
  mesh.contour_quads.Add(new CContourQuad({0, 1, 4, 3}));
  mesh.contour_quads.Add(new CContourQuad({4, 5, 8, 7}));
  mesh.contour_triangles.Add(new CContourTriangle({1, 2, 5}));
  auto polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawQuadContours(); }), FbItem::kPolygon);
  EXPECT_EQ(NodesOf(polys), (std::set<int>{0, 1, 3, 4, 5, 7, 8}));
  polys = kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawTriangleContours(); }), FbItem::kPolygon);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(NodesOf(polys[0]), (std::set<int>{1, 2, 5}));
  // Empty lists and counts of 0 draw nothing; a bad node index loses only
  // its vertex.
  CMesh3d empty;
  // The counts passed here exceed the empty lists: each index yields a null record and is skipped.
  // Without a summary the node count is taken as 0.
  EXPECT_TRUE(kxtest::Feedback([&] {
                empty.DrawNodePoints();
                empty.DrawQuadContours();
                empty.DrawQuadElements(0, 1);
                empty.DrawFanElements(3, 1);
                empty.DrawQuadCracks(2);
              }).empty());
  // All faces share one glBegin, so this leaves five vertices: the first three form the earlier
  // face and GL drops the incomplete last two. The bad face comes last, so the grouping of the
  // good one is unaffected.
  mesh.contour_triangles.Add(new CContourTriangle({1, 99, 5}));
  EXPECT_EQ(kxtest::OfKind(kxtest::Feedback([&] { mesh.DrawTriangleContours(); }), FbItem::kPolygon).size(), 1u);
}
