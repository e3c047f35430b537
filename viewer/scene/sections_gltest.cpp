// The member-section and deformed-frame drawings on the portal: band and
// layer geometry (feedback), crack classes and bar states (colours, pixels),
// labels (bitmap positions) and the playback stop through the View Options
// panel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

struct Rect {
  float x0, y0, x1, y1;  // scene units
};

class BandsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    View(-4, 4, -4, 4);
    mesh = scenetest::MakePortal();
    // What a build refreshes before it calls the member drawing.
    mesh->stage_count = 5;
    mesh->node_count = 4;
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  // An orthographic view of the scene rectangle, 800 x 800 pixels.
  void View(float l, float r, float b, float t) {
    view = {l, b, r, t};
    gl.Ortho(l, r, b, t, -20, 20);
    gl.Clear();
  }
  float Wx(float x) const { return (x - view.x0) / (view.x1 - view.x0) * 800.0f; }
  float Wy(float y) const { return (y - view.y0) / (view.y1 - view.y0) * 800.0f; }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  // Crack width and angle of layer k of member index m (L = 3, M = 3).
  void SetCrack(int m, int k, float w, float theta) {
    if (mesh->cracks.GetSize() < 15) mesh->cracks.SetSize(15);
    if (mesh->net_strains.GetSize() < 15) mesh->net_strains.SetSize(15);
    auto* c = new CCrackConditionRecord(1);
    c->SetSlotValues(0, w, 100, 0, 0, 0, 0, 0, 0);
    mesh->cracks.SetAt(k + 5 * m, c);
    auto* n = new CNetStrainRecord();
    n->SetE1(1.0f, theta);
    mesh->net_strains.SetAt(k + 5 * m, n);
  }
  // Average stress and strain of bar layer j of member index m (L = 2).
  void SetBar(int m, int j, float stress, float strain) {
    if (mesh->long_rebars.GetSize() < 12) mesh->long_rebars.SetSize(12);
    mesh->long_rebars.SetAt(j + 4 * m, new CLongRebarResult(stress, stress, strain, strain, 0, 0, 0));
  }
  kxtest::GlContext gl;
  Rect view{};
  std::unique_ptr<CMesh3d> mesh;
};

float Area(const FbItem& p) {
  float a = 0;
  for (size_t i = 0; i < p.v.size(); ++i) {
    const auto& u = p.v[i];
    const auto& w = p.v[(i + 1) % p.v.size()];
    a += u.x * w.y - w.x * u.y;
  }
  return std::fabs(a) / 2;
}

bool Inside(const kxtest::FbVertex& v, const Rect& r) {
  return v.x >= r.x0 - 0.01f && v.x <= r.x1 + 0.01f && v.y >= r.y0 - 0.01f && v.y <= r.y1 + 0.01f;
}

// Filled area (pixels) that lies in window rectangle r, in polygons of colour
// (r, g, b).
float FilledArea(const std::vector<FbItem>& items, const Rect& r, float cr, float cg, float cb) {
  float sum = 0;
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon)) {
    bool in = true;
    for (const auto& v : p.v)
      in = in && Inside(v, r) && std::fabs(v.r - cr) < 1e-3f && std::fabs(v.g - cg) < 1e-3f &&
           std::fabs(v.b - cb) < 1e-3f;
    if (in) sum += Area(p);
  }
  return sum;
}

const float kCustom = 225.0f / 255.0f;

bool Near(float a, float b, float tol = 0.02f) { return std::fabs(a - b) < tol; }

}  // namespace

TEST_F(BandsGl, PortalBandsAndLayersAtTheirHandWorkedCoordinates) {
  auto items = kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); });
  mesh->DrawMemberSections(4, 3);
  Shot("sections_portal");
  // Three outlines of four lines each; no cracks without crack records.
  auto lines = kxtest::OfKind(items, FbItem::kLine);
  ASSERT_EQ(lines.size(), 3u * 4u + 3u) << "M2 is an output member: its three crack pieces have zero length";
  // M2: L = 3, 2000 mm a unit, depth 0.2: the outline from (-1.5, 0.85) to
  // (1.5, 0.65), layers 0.85..0.8, 0.8..0.7, 0.7..0.65 in the custom colour.
  auto px = [&](Rect r) { return Rect{Wx(r.x0), Wy(r.y0), Wx(r.x1), Wy(r.y1)}; };
  const Rect m2[3] = {{-1.5f, 0.8f, 1.5f, 0.85f}, {-1.5f, 0.7f, 1.5f, 0.8f}, {-1.5f, 0.65f, 1.5f, 0.7f}};
  for (const Rect& r : m2) {
    const Rect w = px(r);
    EXPECT_NEAR(FilledArea(items, w, kCustom, kCustom, kCustom), (w.x1 - w.x0) * (w.y1 - w.y0), 1.0f);
  }
  int outline = 0;
  for (const FbItem& l : lines)
    for (const auto& v : l.v)
      if (Near(v.y, Wy(0.85f)) || Near(v.y, Wy(0.65f))) outline += v.r == 0 && v.g == 0 && v.b == 0;
  EXPECT_EQ(outline, 8) << "the corners of M2's outline, in black";
  // M1 points up: its layer 0 lies on the left, x -1.6..-1.55; layer 2 on
  // the right, -1.45..-1.4. M3 (N4 -> N3) likewise.
  for (float x0 : {-1.5f, 1.5f}) {
    const Rect l0 = px({x0 - 0.1f, -0.75f, x0 - 0.05f, 0.75f});
    const Rect l2 = px({x0 + 0.05f, -0.75f, x0 + 0.1f, 0.75f});
    EXPECT_NEAR(FilledArea(items, l0, kCustom, kCustom, kCustom), 5 * 150, 1.0f);
    EXPECT_NEAR(FilledArea(items, l2, kCustom, kCustom, kCustom), 5 * 150, 1.0f);
  }
  // The list of a member-section build holds the same bands.
  mesh->show_member_sections = 1;
  mesh->SetDirty(1);
  ASSERT_EQ(mesh->RenderDisplayList(), 1);
  auto listed = kxtest::FeedbackList(mesh->list_name);
  const Rect w = px(m2[1]);
  EXPECT_NEAR(FilledArea(listed, w, kCustom, kCustom, kCustom), (w.x1 - w.x0) * (w.y1 - w.y0), 1.0f);
}

TEST_F(BandsGl, AHorizontalMemberStoredRightToLeftHasLayerZeroBelowAndItsLabelUnder) {
  mesh->members.SetAt(1, new CMemberRecord(2, 1));
  mesh->members[1]->SetMemberNumber(2);
  SetCrack(1, 0, 0.3f, 0.0f);
  auto items = kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); });
  // Layer 0 (100 mm) now lies at 0.65..0.7, layer 2 at 0.8..0.85; the quads
  // are the same sizes, so compare the fills of the first layer's strip by
  // the outline order: the crack starts on layer 0's face v = +d/2 = y 0.65.
  auto lines = kxtest::OfKind(items, FbItem::kLine);
  bool startsBelow = false;
  for (const FbItem& l : lines)
    if (Near(l.v[0].x, Wx(0)) && Near(l.v[0].y, Wy(0.65f)) && Near(l.v[1].y, Wy(0.7f))) startsBelow = true;
  EXPECT_TRUE(startsBelow) << "the crack of layer 0 runs from the lower face up";
  // The label: (0, d/2 + 0.12) moved by (-0.025, -0.05), turned by 180
  // degrees about the middle: (0.025, 0.58).
  auto bitmaps = kxtest::OfKind(items, FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 3u) << "0.3";
  EXPECT_NEAR(bitmaps[0].v[0].x, Wx(0.025f), 0.05f);
  EXPECT_NEAR(bitmaps[0].v[0].y, Wy(0.58f), 0.05f);
}

TEST_F(BandsGl, CracksAreDrawnInTheColourAndWidthOfTheirClass) {
  // Zoom on the middle of M2: 800 pixels a unit; the band spans y 0.65 ..
  // 0.85, the crack of every layer crosses at x = 0 (theta = 0).
  struct Case {
    float w;
    Rgb colour;
    int width;
  };
  const Case batches[][3] = {
      {{0.05f, {255, 255, 255}, 2}, {0.3f, {0, 0, 0}, 1}, {2.0f, {255, 0, 0}, 2}},
      {{0.7f, {0, 0, 0}, 2}, {1.2f, {0, 0, 0}, 3}, {3.5f, {255, 0, 0}, 3}},
      {{0.5f, {0, 0, 0}, 1}, {1.5f, {0, 0, 0}, 3}, {3.0f, {255, 0, 0}, 2}},  // bounds: the lower class
      {{1.0f, {0, 0, 0}, 2}, {0.1f, {0, 0, 0}, 1}, {0.11f, {0, 0, 0}, 1}},
  };
  const float rowOf[3] = {0.825f, 0.75f, 0.675f};  // the middle of each layer
  int shot = 0;
  for (const auto& batch : batches) {
    View(-0.5f, 0.5f, 0.25f, 1.25f);
    for (int k = 0; k < 3; ++k) SetCrack(1, k, batch[k].w, 0.0f);
    mesh->DrawMemberSections(4, 3);
    Shot("sections_cracks_" + std::to_string(shot++));
    for (int k = 0; k < 3; ++k) {
      int across = 0;
      for (Rgb p : kxtest::Row(int(Wy(rowOf[k])), 380, 420)) across += p == batch[k].colour;
      EXPECT_EQ(across, batch[k].width) << "crack width " << batch[k].w;
    }
  }
}

TEST_F(BandsGl, TheLargestWidthIsLabelledAboveTheMember) {
  SetCrack(1, 0, 0.27f, 0.0f);
  SetCrack(1, 1, 2.06f, 0.0f);
  SetCrack(1, 2, 0.0f, 0.0f);
  auto items = kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); });
  auto bitmaps = kxtest::OfKind(items, FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 3u) << "2.0";
  // (0, d/2 + 0.12) - (0.025, 0.05) from the middle of M2: (-0.025, 0.92).
  EXPECT_NEAR(bitmaps[0].v[0].x, Wx(-0.025f), 0.05f);
  EXPECT_NEAR(bitmaps[0].v[0].y, Wy(0.92f), 0.05f);
  // Below 0.1 mm no label; with a member label offset it moves up.
  for (int k = 0; k < 3; ++k) SetCrack(1, k, 0.09f, 0.0f);
  EXPECT_TRUE(kxtest::OfKind(kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); }), FbItem::kBitmap).empty());
  SetCrack(1, 0, 0.1f, 0.0f);
  mesh->member_label_offset = 0.1f;
  bitmaps = kxtest::OfKind(kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); }), FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 3u) << "0.1";
  EXPECT_NEAR(bitmaps[0].v[0].y, Wy(1.02f), 0.05f);
}

TEST_F(BandsGl, AFortyFiveDegreeCrackRunsAcrossEachLayerByItsDepth) {
  SetCrack(1, 0, 0.3f, 45.0f);
  SetCrack(1, 1, 0.3f, 45.0f);
  SetCrack(1, 2, 0.3f, 135.0f);
  auto lines = kxtest::OfKind(kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); }), FbItem::kLine);
  ASSERT_EQ(lines.size(), 12u + 3u);
  // Layer 0 (0.05 deep) from (0, 0.85) to (0.05, 0.8); layer 1 (0.1) on to
  // (0.15, 0.7); layer 2 at 135 degrees back to (0.1, 0.65).
  const float path[4][2] = {{0, 0.85f}, {0.05f, 0.8f}, {0.15f, 0.7f}, {0.1f, 0.65f}};
  for (int k = 0; k < 3; ++k) {
    const FbItem& l = lines[8 + k];  // after the outlines of M1 and M2
    EXPECT_NEAR(l.v[0].x, Wx(path[k][0]), 0.05f) << k;
    EXPECT_NEAR(l.v[0].y, Wy(path[k][1]), 0.05f) << k;
    EXPECT_NEAR(l.v[1].x, Wx(path[k + 1][0]), 0.05f) << k;
    EXPECT_NEAR(l.v[1].y, Wy(path[k + 1][1]), 0.05f) << k;
  }
}

TEST_F(BandsGl, BarKindsOfTheReinforcementFamilyLeaveTheLayersUnfilled) {
  struct Case {
    int family, component;
    unsigned char hotspot;
    size_t fills;  // filled layers
  } cases[] = {{kFamilyNone, 0, 0, 9},           {kFamilyReinforcement, 5, 0, 0}, {kFamilyReinforcement, 2, 0, 0},
               {kFamilyReinforcement, 3, 0, 9}, {kFamilyReinforcement, 4, 0, 9}, {kFamilyNone, 0, 1, 0}};
  for (const Case& c : cases) {
    mesh->result_family = c.family;
    mesh->result_component = c.component;
    mesh->hotspot_mode = c.hotspot;
    auto items = kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); });
    float area = 0;
    for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon)) area += Area(p);
    // The bands are 0.2 deep over 1.5 + 3 + 1.5 units, at 100 pixels a unit.
    EXPECT_NEAR(area, c.fills / 9.0f * 6 * 0.2f * 100 * 100, 1.0f) << c.family << "/" << c.component;
    EXPECT_EQ(kxtest::OfKind(items, FbItem::kLine).size(), 15u) << "outlines and cracks stay";
  }
}

TEST_F(BandsGl, BadMembersDrawNothingAndLeaveTheStateAsItWas) {
  mesh->member_type_of_member[0]->value = 9;  // a type that is not there
  mesh->members.SetAt(2, new CMemberRecord(3, 3));  // coincident ends
  mesh->concrete_layers.SetAt(4, new CConcreteLayerRecord(0, 300));  // zero thickness in type 2
  SetCrack(1, 0, 0.3f, 90.0f);
  SetCrack(1, 1, 0.3f, 0.0f);
  SetCrack(1, 2, 0.3f, 89.99f);
  auto before = kxtest::GlState::Take();
  auto items = kxtest::Feedback([&] {
    mesh->DrawMemberSections(4, 3);
    mesh->show_frame_2d = 1;
    mesh->DrawDeformedFrame(4, 3);
  });
  auto after = kxtest::GlState::Take();
  EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(before) << " / " << kxtest::Describe(after);
  for (const FbItem& it : items)
    for (const auto& v : it.v) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "no NaN reaches GL";
  // Only M2 is drawn, in both pictures: its band and its bars (the lower
  // bar, at 350 mm, now lies below the 200 mm section).
  for (const FbItem& l : kxtest::OfKind(items, FbItem::kLine))
    for (const auto& v : l.v) EXPECT_NEAR(v.y, Wy(0.75f), 12.6f);
}
