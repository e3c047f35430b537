// Contour colours, joints, support reactions and member force diagrams of the
// portal as the display list draws them: pixels on the members, feedback
// vertices and colours, the label raster positions.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/scene/contours.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

float Wx(float x) { return (x + 4.0f) * 100.0f; }
float Wy(float y) { return (y + 4.0f) * 100.0f; }

class ContoursGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
    glShadeModel(GL_SMOOTH);
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  void Render(CMesh3d& mesh) {
    gl.Clear();
    mesh.RenderDisplayList();
  }
  kxtest::GlContext gl;
};

Rgb Entry(int i) {
  static CSpectrumTable t = [] {
    CSpectrumTable s;
    s.BuildSpectrum();
    return s;
  }();
  return {t.GetRed(uint8_t(i)), t.GetGreen(uint8_t(i)), t.GetBlue(uint8_t(i))};
}

bool Near(float a, float b, float tol = 0.05f) { return std::abs(a - b) < tol; }

bool Close(Rgb a, Rgb b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

bool Colour(const kxtest::FbVertex& v, float r, float g, float b) {
  return Near(v.r, r, 0.003f) && Near(v.g, g, 0.003f) && Near(v.b, b, 0.003f);
}

// Sample points on the members away from their number labels.
const int kM1[2] = {250, 360};
const int kM2[2] = {320, 475};
const int kM3[2] = {550, 360};
Rgb At(const int p[2]) { return kxtest::Pixel(p[0], p[1]); }

const Rgb kBlack{0, 0, 0};

void AddEndForces(CMesh3d& m, const float moments[3]) {
  m.end_forces.RemoveAll();
  for (int i = 0; i < 3; ++i) m.end_forces.Add(new CMemberEndForces(1, 2, moments[i], 4, 5, -moments[i]));
  m.end_forces.Add(new CMemberEndForces(0, 0, -99, 0, 0, 0));
  m.end_forces.Add(new CMemberEndForces(0, 0, 99, 0, 0, 0));
}

}  // namespace

TEST_F(ContoursGl, EndForceColoursRunFromTheFirstToTheLastSpectrumColour) {
  auto mesh = scenetest::MakePortal();
  const float moments[3] = {-10, 5, 20};  // M1 of the three members
  AddEndForces(*mesh, moments);
  mesh->result_family = kFamilyEndForces;
  EXPECT_EQ(mesh->ColorByMemberEndForce(3, 0, kColorByElement), 1);
  EXPECT_EQ(mesh->legend_min, -10);
  EXPECT_EQ(mesh->legend_max, 20);
  EXPECT_EQ(mesh->GetDirty(), 1);
  Render(*mesh);
  Shot("end_forces");
  EXPECT_EQ(At(kM1), Entry(0));    // the lowest value: blue
  EXPECT_EQ(At(kM2), Entry(128));  // ceil(15 / 30 x 255)
  EXPECT_EQ(At(kM3), Entry(255));  // the highest: red

  // All values equal: every member in the one colour of entry 0.
  const float same[3] = {7, 7, 7};
  AddEndForces(*mesh, same);
  mesh->ColorByMemberEndForce(3, 0, kColorByElement);
  Render(*mesh);
  EXPECT_EQ(At(kM1), Entry(0));
  EXPECT_EQ(At(kM3), Entry(0));

  // No end forces: the message, and colours and legend as they were.
  scenetest::MessageLog log;
  mesh->end_forces.RemoveAll();
  mesh->legend_min = -3;
  mesh->members[2]->SetColor(0, 128, 0);
  EXPECT_EQ(mesh->ColorByMemberEndForce(3, 0, kColorByElement), 0);
  EXPECT_EQ(log.texts, std::vector<std::string>{"No Member End Force Data! Check Input Files"});
  EXPECT_EQ(mesh->legend_min, -3);
  EXPECT_EQ(mesh->GetDirty(), 0);  // the picture stays as it was
  const CRgba& kept = mesh->members[2]->GetColor();
  EXPECT_EQ(kept.GetGreen(), 128);
  Render(*mesh);
  EXPECT_EQ(At(kM3), Entry(0));
}

TEST_F(ContoursGl, LayeredFamiliesPaintOutputMembersAndBlackenTheRest) {
  auto mesh = scenetest::MakePortal();
  mesh->output_members.Add(new CIntCell(3));  // output members 2 and 3
  // Net strains: layer l of member index k holds EX = 100 k + l.
  for (int k = 0; k < 3; ++k)
    for (int l = 1; l <= 5; ++l) mesh->net_strains.Add(new CNetStrainRecord(100.0f * k + l, 0, 0));
  mesh->result_family = kFamilyTotalStrain;
  mesh->selected_layer = 7;  // beyond the three layers of the types
  EXPECT_EQ(mesh->ColorByTotalStrain(1, 7, 0, kColorByElement, "Concrete Strain ecx   (me)"), 1);
  EXPECT_EQ(mesh->selected_layer, 3);
  EXPECT_EQ(mesh->legend_min, 103);  // layer 3 of M2 and of M3
  EXPECT_EQ(mesh->legend_max, 203);
  EXPECT_EQ(mesh->caption, "Concrete Strain ecx   (me)");
  Render(*mesh);
  Shot("layered");
  EXPECT_EQ(At(kM1), kBlack);  // not an output member
  EXPECT_EQ(At(kM2), Entry(0));
  EXPECT_EQ(At(kM3), Entry(255));

  // A component the family has no values for (ez) paints nothing.
  mesh->SetDirty(0);
  EXPECT_EQ(mesh->ColorByTotalStrain(1, 9, 0, kColorByElement, "ez"), 1);
  EXPECT_EQ(mesh->result_component, 9);
  EXPECT_EQ(mesh->legend_min, 103);
  EXPECT_EQ(mesh->GetDirty(), 0);
}

TEST_F(ContoursGl, NodeColoursShadeAlongTheMembers) {
  auto mesh = scenetest::MakePortal();
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0, -4}, {0, -8}, {0, 0}});
  mesh->show_joints = 0;  // no labels over the members
  mesh->result_family = kFamilyDisplacements;
  EXPECT_EQ(mesh->ColorByDisplacement(1, 2, 0, kColorByNode, " Displacement dy  mm"), 1);
  EXPECT_EQ(mesh->legend_min, -8);
  EXPECT_EQ(mesh->legend_max, 0);
  Render(*mesh);
  Shot("node_colours");
  // The member lines carry their end nodes' colours: N1 entry 255, N2 127.
  auto lines = kxtest::OfKind(kxtest::FeedbackList(mesh->list_name), FbItem::kLine);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_TRUE(Colour(lines[0].v[0], 1, 0, 0));
  const Rgb n2 = Entry(127);
  EXPECT_TRUE(Colour(lines[0].v[1], n2.r / 255.0f, n2.g / 255.0f, n2.b / 255.0f));
  // Half-way up M1 the colour is half-way between them.
  const Rgb mid{uint8_t((255 + n2.r) / 2), uint8_t(n2.g / 2), uint8_t(n2.b / 2)};
  const Rgb got = kxtest::Pixel(250, 400);
  EXPECT_TRUE(Close(got, mid, 3)) << int(got.r) << " " << int(got.g) << " " << int(got.b);

  // One uniform colour for every node.
  mesh->ColorNodesUniform(1, 0.5f, 0);
  Render(*mesh);
  EXPECT_EQ(At(kM1), (Rgb{255, 127, 0}));
  // Materials: by member type, in element colours.
  mesh->result_family = kFamilyMaterials;
  mesh->ColorByMaterial(2, 0, kColorByElement, "          Material Type");
  Render(*mesh);
  EXPECT_EQ(At(kM1), Entry(0));
  EXPECT_EQ(At(kM2), Entry(255));
  EXPECT_EQ(At(kM3), Entry(0));
}

namespace {

// A View Options panel asking for the diagram values at scale S = 10, so
// that f(v) = v / 1000.
struct DiagramPanel : CViewOptionsPanel {
  int GetLayerLines() const override { return 0; }
  bool IsNextYieldingArmed() const override { return false; }
  void SetNextYieldingArmed(bool) override {}
  void SetNextYieldingText(const std::string&) override {}
  void SetPlaying(int) override {}
  int GetDiagramValues() const override { return 1; }
  float GetDiagramScale() const override { return 10.0f; }
};
DiagramPanel g_panel;

// The portal with a moment diagram switched on: zero displacements, the
// reactions of N1 and N4 copied, and M2's end moments 60 and -40 kN-m.
std::unique_ptr<CMesh3d> PortalWithDiagram() {
  auto mesh = scenetest::MakePortal();
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  mesh->ShowDeformedShape(1);
  mesh->colour_mode = kColorByElement;
  mesh->show_moment_diagram = 1;
  mesh->view_options = &g_panel;
  mesh->reaction_nodes = {1, 4};
  mesh->diagram_reaction_x = {-12.5f, 12.5f};
  mesh->diagram_reaction_y = {40, 40};
  mesh->diagram_reaction_m = {30, -30};
  mesh->diagram_members = mesh->member_array;
  mesh->diagram_members[1].SetDiagramValue1(60);
  mesh->diagram_members[1].SetDiagramValue2(-40);
  return mesh;
}

bool HasBitmapAt(const std::vector<FbItem>& items, float x, float y) {
  for (const FbItem& b : kxtest::OfKind(items, FbItem::kBitmap))
    if (Near(b.v[0].x, x) && Near(b.v[0].y, y)) return true;
  return false;
}

bool HasLine(const std::vector<FbItem>& items, float x0, float y0, float x1, float y1, float r, float g, float b) {
  for (const FbItem& l : kxtest::OfKind(items, FbItem::kLine)) {
    const auto& p = l.v[0];
    const auto& q = l.v[1];
    const bool ends = (Near(p.x, x0) && Near(p.y, y0) && Near(q.x, x1) && Near(q.y, y1)) ||
                      (Near(p.x, x1) && Near(p.y, y1) && Near(q.x, x0) && Near(q.y, y0));
    if (ends && Colour(p, r, g, b)) return true;
  }
  return false;
}

bool HasVertex(const std::vector<FbItem>& items, float x, float y, float r, float g, float b) {
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon))
    for (const auto& v : p.v)
      if (Near(v.x, x) && Near(v.y, y) && Colour(v, r, g, b)) return true;
  return false;
}

}  // namespace

TEST_F(ContoursGl, ReactionTicksValuesAndTheMomentBandOfTheBeam) {
  auto mesh = PortalWithDiagram();
  mesh->stage_count = 5;
  const auto before = kxtest::GlState::Take();
  auto items = kxtest::Feedback([&] { mesh->DrawJointsAndDiagrams(mesh->GetNodeCount()); });
  EXPECT_TRUE(before.SameStacks(kxtest::GlState::Take()));

  // N1's ticks: X left of the node, the moment on the diagonal, Y below (M1
  // is vertical).
  EXPECT_TRUE(HasLine(items, Wx(-1.8f), Wy(-0.75f), Wx(-1.6f), Wy(-0.75f), 0, 0, 0));
  EXPECT_TRUE(HasLine(items, Wx(-1.6f), Wy(-0.85f), Wx(-1.8f), Wy(-1.05f), 0, 0, 0));
  EXPECT_TRUE(HasLine(items, Wx(-1.5f), Wy(-0.85f), Wx(-1.5f), Wy(-1.05f), 0, 0, 0));
  // The negative X reaction's head points away from the node; the positive
  // Y head points up at it.
  EXPECT_TRUE(HasVertex(items, Wx(-1.85f), Wy(-0.75f), 0, 0, 0));
  EXPECT_TRUE(HasVertex(items, Wx(-1.5f), Wy(-0.8f), 0, 0, 0));
  // Values: X at P + (-0.3, 0.055), Y at P + (0.07, -0.2), M at P + (-0.45, -0.2).
  EXPECT_TRUE(HasBitmapAt(items, Wx(-1.8f), Wy(-0.695f)));
  EXPECT_TRUE(HasBitmapAt(items, Wx(-1.43f), Wy(-0.95f)));
  EXPECT_TRUE(HasBitmapAt(items, Wx(-1.95f), Wy(-0.95f)));

  // M2's band: P1, P2, E2 = P2 + (0, -f(-40)), E1 = P1 + (0, f(60)), light
  // blue (60 >= 0, -40 <= 0) with a blue outline.
  const float lb[3] = {0.69f, 0.769f, 0.871f};
  EXPECT_TRUE(HasVertex(items, Wx(-1.5f), Wy(0.75f), lb[0], lb[1], lb[2]));
  EXPECT_TRUE(HasVertex(items, Wx(1.5f), Wy(0.75f), lb[0], lb[1], lb[2]));
  EXPECT_TRUE(HasVertex(items, Wx(1.5f), Wy(0.79f), lb[0], lb[1], lb[2]));
  EXPECT_TRUE(HasVertex(items, Wx(-1.5f), Wy(0.81f), lb[0], lb[1], lb[2]));
  EXPECT_TRUE(HasLine(items, Wx(-1.5f), Wy(0.75f), Wx(1.5f), Wy(0.75f), 0, 0, 1));
  EXPECT_TRUE(HasLine(items, Wx(1.5f), Wy(0.79f), Wx(-1.5f), Wy(0.81f), 0, 0, 1));
  // The dashed base line 0.01 below the beam, and the start value 60.0
  // 0.06 above the band's edge.
  EXPECT_TRUE(HasLine(items, Wx(-1.5f), Wy(0.74f), Wx(1.5f), Wy(0.74f), 0, 0, 0));
  EXPECT_TRUE(HasBitmapAt(items, Wx(-1.5f), Wy(0.87f)));

  // In pixels: the band's fill above the beam, the stippled line below it.
  gl.Clear();
  mesh->DrawJointsAndDiagrams(mesh->GetNodeCount());
  Shot("moment_band");
  EXPECT_TRUE(Close(kxtest::Pixel(int(Wx(-1.0f)), int(Wy(0.78f))), Rgb{176, 196, 222}, 2));
  int black = 0, white = 0;
  for (Rgb p : kxtest::Row(int(Wy(0.74f)), 300, 399)) {
    black += p == kBlack;
    white += p == Rgb{255, 255, 255};
  }
  EXPECT_GT(black, 30);  // about every other pixel
  EXPECT_GT(white, 30);

  // Two diagrams at once: reaction marks, but no band.
  mesh->show_shear_diagram = 1;
  items = kxtest::Feedback([&] { mesh->DrawJointsAndDiagrams(mesh->GetNodeCount()); });
  EXPECT_FALSE(HasVertex(items, Wx(-1.5f), Wy(0.81f), lb[0], lb[1], lb[2]));
  EXPECT_TRUE(HasLine(items, Wx(-1.8f), Wy(-0.75f), Wx(-1.6f), Wy(-0.75f), 0, 0, 0));
}

TEST(ContoursMesh, DiagramOptionsWithoutAPanelAreTheDefaults) {
  auto mesh = scenetest::MakePortal();
  EXPECT_EQ(mesh->DiagramValues(), 0);
  EXPECT_FLOAT_EQ(mesh->DiagramScale(), 10.0f);  // the portal's deformation factor
  mesh->view_options = &g_panel;
  EXPECT_EQ(mesh->DiagramValues(), 1);
}

TEST_F(ContoursGl, NodeColouringDrawsTheTicksButNoDotsHeadsOrBands) {
  auto mesh = PortalWithDiagram();
  mesh->colour_mode = kColorByNode;
  auto items = kxtest::Feedback([&] { mesh->DrawJointsAndDiagrams(mesh->GetNodeCount()); });
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty());
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPoint).empty());
  EXPECT_TRUE(HasLine(items, Wx(-1.8f), Wy(-0.75f), Wx(-1.6f), Wy(-0.75f), 0, 0, 0));
  EXPECT_TRUE(HasBitmapAt(items, Wx(-1.8f), Wy(-0.695f)));
  // Reaction rows beyond the stage's reaction node numbers are not read.
  mesh->reaction_nodes = {1};
  items = kxtest::Feedback([&] { mesh->DrawJointsAndDiagrams(mesh->GetNodeCount()); });
  EXPECT_FALSE(HasLine(items, Wx(1.2f), Wy(-0.75f), Wx(1.4f), Wy(-0.75f), 0, 0, 0));
}

TEST(ContoursMesh, PointElementsTurnBlackUnderMemberFamilies) {
  auto mesh = scenetest::MakePortal();
  mesh->point_elements.Add(new CPointElement(0, 1));
  mesh->point_elements[0]->SetColor(9, 9, 9);
  const float moments[3] = {-10, 5, 20};
  AddEndForces(*mesh, moments);
  mesh->result_family = kFamilyEndForces;
  ASSERT_EQ(mesh->ColorByMemberEndForce(3, 0, kColorByElement), 1);
  EXPECT_EQ(mesh->point_elements[0]->GetColor().GetRed(), 0);
  EXPECT_EQ(mesh->point_elements[0]->GetColor().GetAlpha(), 255);
}

TEST(ContoursMesh, AFamilyCodeOutsideTheTableChangesNothing) {
  auto mesh = scenetest::MakePortal();
  const float moments[3] = {-10, 5, 20};
  AddEndForces(*mesh, moments);
  mesh->members[0]->SetColor(9, 9, 9);
  mesh->SetDirty(0);
  for (int code : {0, 4, 11, 16, 42, -1}) {
    mesh->result_family = code;
    EXPECT_EQ(mesh->ApplyResultFamily(1, 3, 0, kColorByElement, "x"), 0) << code;
  }
  EXPECT_EQ(mesh->members[0]->GetColor().GetRed(), 9);
  EXPECT_EQ(mesh->caption, " No DATA");
  EXPECT_EQ(mesh->GetDirty(), 0);
  // A stage step re-applies the family shown with the same arguments.
  mesh->result_family = kFamilyEndForces;
  EXPECT_EQ(mesh->ApplyResultFamily(1, 3, 0, kColorByElement, "M1"), 1);
  EXPECT_EQ(mesh->members[0]->GetColor().GetBlue(), 255);
}
