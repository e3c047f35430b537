// The deformed frame on the portal: bands on the displaced nodes with turned
// end sections, layer outlines at free ends, bar states, stress labels and
// the playback stop of the View Options panel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// A View Options panel that records what the drawing does to it, and
// whether the list was still being compiled when it did.
class FakePanel : public CViewOptionsPanel {
 public:
  explicit FakePanel(const CMesh3d* m) : mesh(m) {}
  int GetLayerLines() const override { return layer_lines; }
  bool IsNextYieldingArmed() const override { return armed; }
  void SetNextYieldingArmed(bool a) override { armed = a; }
  void SetNextYieldingText(const std::string& t) override {
    texts.push_back(t);
    during_build += mesh->IsBuilding();
  }
  void SetPlaying(int p) override {
    playing.push_back(p);
    during_build += mesh->IsBuilding();
  }
  const CMesh3d* mesh;
  int layer_lines = 0;
  bool armed = false;
  std::vector<int> playing;
  std::vector<std::string> texts;
  int during_build = 0;
};

class DeformedGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    gl.Clear();
    mesh = scenetest::MakePortal();
    mesh->stage_count = 5;
    mesh->node_count = 4;
    mesh->show_frame_2d = 1;
    scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  void SetNode(int n, float dx, float dy, float rz) {
    auto* r = new CNodeResult();
    r->SetDisplacements(dx, dy, 0, rz);
    mesh->node_results.SetAt(n, r);
  }
  void SetBar(int m, int j, float stress, float strain) {
    if (mesh->long_rebars.GetSize() < 12) mesh->long_rebars.SetSize(12);
    mesh->long_rebars.SetAt(j + 4 * m, new CLongRebarResult(stress, stress, strain, strain, 0, 0, 0));
  }
  std::vector<FbItem> Draw() {
    return kxtest::Feedback([&] { mesh->DrawDeformedFrame(4, 3); });
  }
  kxtest::GlContext gl;
  std::unique_ptr<CMesh3d> mesh;
};

float Wx(float x) { return (x + 4.0f) * 100.0f; }
float Wy(float y) { return (y + 4.0f) * 100.0f; }

// The polygon vertices of one colour, as scene points.
std::vector<std::pair<float, float>> Corners(const std::vector<FbItem>& items) {
  std::vector<std::pair<float, float>> out;
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon))
    for (const auto& v : p.v) out.push_back({v.x / 100.0f - 4.0f, v.y / 100.0f - 4.0f});
  return out;
}

bool Has(const std::vector<std::pair<float, float>>& pts, float x, float y, float tol = 1e-4f) {
  for (auto& p : pts)
    if (std::fabs(p.first - x) < tol && std::fabs(p.second - y) < tol) return true;
  return false;
}

bool SameColour(const kxtest::FbVertex& v, float r, float g, float b) {
  return std::fabs(v.r - r) < 2e-3f && std::fabs(v.g - g) < 2e-3f && std::fabs(v.b - b) < 2e-3f;
}

}  // namespace

TEST_F(DeformedGl, WithoutDisplacementsTheBandsLieWhereTheSectionsDo) {
  mesh->rebar_options_off[1] = 1;  // layer division
  auto deformed = Corners(Draw());
  auto sections = Corners(kxtest::Feedback([&] { mesh->DrawMemberSections(4, 3); }));
  ASSERT_FALSE(sections.empty());
  for (auto& p : sections) EXPECT_TRUE(Has(deformed, p.first, p.second, 1e-3f)) << p.first << ", " << p.second;
  // Without layer division the first layer covers the whole depth of M2:
  // corners at y 0.85 and 0.65 and nothing in between.
  mesh->rebar_options_off[1] = 0;
  deformed = Corners(Draw());
  EXPECT_TRUE(Has(deformed, 1.5f, 0.85f, 1e-3f));
  EXPECT_TRUE(Has(deformed, 1.5f, 0.65f, 1e-3f));
  EXPECT_FALSE(Has(deformed, 1.5f, 0.8f, 1e-3f));
}

TEST_F(DeformedGl, EndSectionsMoveWithTheNodesAndTurnWithTheirRotation) {
  // N3 moves by (0.1, -0.05) and turns by 0.01 rad; the deformation factor
  // of the portal is 10, so its end section of M2 turns by 0.1 rad.
  SetNode(2, 0.1f, -0.05f, 0.01f);
  mesh->rebar_options_off[1] = 1;
  auto corners = Corners(Draw());
  // B(v) = P2' + (-sin 0.1, cos 0.1) v, with P2' = (1.6, 0.7).
  for (float v : {0.1f, 0.05f, -0.05f, -0.1f}) {
    const float x = 1.6f - std::sin(0.1f) * v, y = 0.7f + std::cos(0.1f) * v;
    EXPECT_TRUE(Has(corners, x, y, 1e-4f)) << "M2 at v = " << v;
  }
  // M3 (N4 -> N3, pointing up) shares the end: its section at N3 turns by
  // the same angle about its own direction, 90 degrees + 0.1.
  const float e = 3.14159265f / 2 + 0.1f;
  for (float v : {0.1f, -0.1f}) EXPECT_TRUE(Has(corners, 1.6f - std::sin(e) * v, 0.7f + std::cos(e) * v, 1e-4f));
  // N2's end of M2 is where it was.
  EXPECT_TRUE(Has(corners, -1.5f, 0.85f, 1e-4f));
}

TEST_F(DeformedGl, LayerOutlinesShowEndEdgesOnlyAtFreeEnds) {
  FakePanel panel(mesh.get());
  mesh->view_options = &panel;
  mesh->rebar_options_on[0] = 0;  // no cracks
  mesh->rebar_options_on[1] = 0;  // no bars
  mesh->rebar_options_off[1] = 1;
  auto count = [&] { return kxtest::OfKind(Draw(), FbItem::kLine).size(); };
  // Without the visible "Layer Lines" box no layer is outlined.
  EXPECT_EQ(count(), 0u);
  panel.layer_lines = 1;
  // N1 and N4 belong to one member each: M1 and M3 get the end edge there
  // (3 edges a layer), M2 joins two joints (2 edges a layer).
  EXPECT_EQ(count(), 3u * 3 + 3u * 2 + 3u * 3);
  mesh->rebar_options_off[2] = 1;  // member lines: every end edge
  EXPECT_EQ(count(), 9u * 4);
  mesh->view_options = nullptr;
  EXPECT_EQ(count(), 0u);
}

TEST_F(DeformedGl, BarsShowTheirStatesInColourWidthAndPattern) {
  struct Case {
    float stress, strain;
    float r, g, b;
    int width;
    bool stippled;
  } cases[] = {
      {100, 0.5f, 0, 0, 0, 1, false},          // elastic: the bar's own colour (member colour below)
      {400, 2, 0.223f, 1, 0.078f, 2, false},   // yielding
      {450, 12, 0.9f, 1, 0, 2, false},         // strain hardening
      {510, 5, 1, 0, 0, 2, false},             // before rupture: within 20 % of 600
      {520, 100, 1, 0, 0, 2, true},            // ruptured
  };
  mesh->rebar_options_on[0] = 0;
  for (const Case& c : cases) {
    SetBar(1, 0, c.stress, c.strain);
    SetBar(1, 1, 0, 0);
    // Bar 0 of M2 at 50 mm below the top: y = 0.75 + (200 - 50) / 2000.
    const float y = 0.825f;
    const float er = c.width == 1 ? 0 : c.r, eg = c.width == 1 ? 1 : c.g, eb = c.width == 1 ? 1 : c.b;
    int found = 0;
    for (const FbItem& l : kxtest::OfKind(Draw(), FbItem::kLine))
      if (std::fabs(l.v[0].y - Wy(y)) < 0.01f && std::fabs(l.v[1].y - Wy(y)) < 0.01f) {
        ++found;
        EXPECT_TRUE(SameColour(l.v[0], er, eg, eb)) << c.stress << ": " << l.v[0].r << " " << l.v[0].g << " " << l.v[0].b;
        EXPECT_NEAR(l.v[0].x, Wx(-1.5f), 0.01f);
        EXPECT_NEAR(l.v[1].x, Wx(1.5f), 0.01f);
      }
    EXPECT_EQ(found, 1) << c.stress;
    // Pixels along the bar: width across it, gaps of the 0xAAAA pattern.
    gl.Clear();
    mesh->DrawDeformedFrame(4, 3);
    const Rgb want{static_cast<uint8_t>(er * 255 + 0.5f), static_cast<uint8_t>(eg * 255 + 0.5f),
                   static_cast<uint8_t>(eb * 255 + 0.5f)};
    int across = 0;  // on a pixel of the pattern that is drawn
    for (int x : {300, 301}) {
      int n = 0;
      for (Rgb p : kxtest::Column(x, int(Wy(y)) - 4, int(Wy(y)) + 4)) n += p == want;
      across = std::max(across, n);
    }
    EXPECT_EQ(across, c.width) << c.stress;
    int along = 0;
    for (Rgb p : kxtest::Row(int(Wy(y)), 260, 339)) along += p == want;
    EXPECT_EQ(along, c.stippled ? 40 : 80) << c.stress;
    if (c.stippled) Shot("deformed_ruptured");
  }
  // With a result family shown, an elastic bar takes the reinforcement
  // colour (black here), not the member colour.
  mesh->result_family = kFamilyReinforcement;
  mesh->result_component = 1;
  SetBar(1, 0, 100, 0.5f);
  for (const FbItem& l : kxtest::OfKind(Draw(), FbItem::kLine)) {
    if (std::fabs(l.v[0].y - Wy(0.825f)) < 0.01f) {
      EXPECT_TRUE(SameColour(l.v[0], 0, 0, 0));
    }
  }
}

TEST_F(DeformedGl, StressLabelsShowTheFirstAndLastBarAboveTheThreshold) {
  // p = 80 % of a 400 MPa yield stress: 320.
  mesh->rebar_options_off[0] = 1;
  mesh->rebar_options_on[0] = 0;
  SetBar(1, 0, -330.6f, -1.6f);
  SetBar(1, 1, 300, 1.5f);
  auto bitmaps = kxtest::OfKind(Draw(), FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 4u) << "-330 above M2, nothing below";
  // (0, d/2 + 0.12) - (0.025, 0.05) from the middle of M2: (-0.025, 0.92).
  EXPECT_NEAR(bitmaps[0].v[0].x, Wx(-0.025f), 0.05f);
  EXPECT_NEAR(bitmaps[0].v[0].y, Wy(0.92f), 0.05f);
  SetBar(1, 1, 321, 1.6f);
  bitmaps = kxtest::OfKind(Draw(), FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 7u) << "-330 and 321";
  // The lower label: (0, -d/2 - 0.12) - (0.025, 0): (-0.025, 0.53).
  EXPECT_NEAR(bitmaps[4].v[0].x, Wx(-0.025f), 0.05f);
  EXPECT_NEAR(bitmaps[4].v[0].y, Wy(0.53f), 0.05f);
  // The crack-width label sits below the band: (0, -d/2 - 0.06) - (0.025,
  // 0.05) = (-0.025, 0.54).
  mesh->rebar_options_off[0] = 0;
  mesh->rebar_options_on[0] = 1;
  mesh->cracks.SetSize(15);
  mesh->net_strains.SetSize(15);
  auto* c = new CCrackConditionRecord(1);
  c->SetSlotValues(0, 0.45f, 100, 0, 0, 0, 0, 0, 0);
  mesh->cracks.SetAt(6, c);
  bitmaps = kxtest::OfKind(Draw(), FbItem::kBitmap);
  ASSERT_EQ(bitmaps.size(), 3u) << "0.4";
  EXPECT_NEAR(bitmaps[0].v[0].y, Wy(0.54f), 0.05f);
}

TEST_F(DeformedGl, TheFirstYieldingBarStopsAnArmedPlaybackOnceAfterTheBuild) {
  FakePanel panel(mesh.get());
  mesh->view_options = &panel;
  SetBar(1, 0, 400, 2);  // both bars of M2 yield
  SetBar(1, 1, 420, 3);
  auto build = [&] {
    mesh->SetDirty(1);
    ASSERT_EQ(mesh->RenderDisplayList(), 1);
  };
  // Not armed: playback goes on.
  build();
  EXPECT_TRUE(panel.playing.empty());
  panel.armed = true;
  build();
  EXPECT_EQ(panel.playing, std::vector<int>{0});
  EXPECT_EQ(panel.texts, std::vector<std::string>{"Show Next Yielding"});
  EXPECT_FALSE(panel.armed);
  EXPECT_EQ(panel.during_build, 0) << "the panel is changed after the list is closed";
  // Rebar lines off: no bar is drawn and playback is never stopped.
  panel.armed = true;
  mesh->rebar_options_on[1] = 0;
  build();
  EXPECT_EQ(panel.playing.size(), 1u);
  EXPECT_TRUE(panel.armed);
  // Below yield nothing stops either.
  mesh->rebar_options_on[1] = 1;
  SetBar(1, 0, 399, 2);
  SetBar(1, 1, 10, 0.1f);
  build();
  EXPECT_EQ(panel.playing.size(), 1u);
  mesh->view_options = nullptr;
  SetBar(1, 0, 400, 2);
  build();  // without a panel there is nothing to stop
}
