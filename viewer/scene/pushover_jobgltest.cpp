// The member-section and deformed-frame drawings of a job the engine has just
// run: the pushover column, run once for the whole file, loaded by the data
// layer's loader and stepped to the stage where the console first reported
// a fractured bar.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "testkit/glharness.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/scene/member_bands.h"
#include "viewer/scene/member_views.h"
#include "viewer/scene/mesh.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

class PushoverGl : public ::testing::Test {
 protected:
  // The first fracture of the pushover comes at stage 64 of 80; the run
  // stops a little after it. The tests of this file run in one program, so
  // the job runs once.
  static void SetUpTestSuite() {
    job = new vdtest::Folder;
    ran = job->run_example("pushover", 66);
    // "LOAD STAGE NO.: n" heads each stage; "BAR FRACTURE-Tens: Member: m,
    // Rebar: r" is printed in the stage where the bar breaks.
    const std::string console = job->get("console.txt");
    const size_t at = console.find("BAR FRACTURE");
    if (at == std::string::npos) return;
    std::smatch m;
    const std::string head = console.substr(0, at);
    const std::regex stageLine("LOAD STAGE NO\\.:\\s+(\\d+)");
    for (std::sregex_iterator i(head.begin(), head.end(), stageLine), e; i != e; ++i)
      fracture_stage = std::stoi((*i)[1]);
    const std::string line = console.substr(at, console.find('\n', at) - at);
    if (std::regex_search(line, m, std::regex("Member:\\s+(\\d+), Rebar:\\s+(\\d+)"))) {
      fracture_member = std::stoi(m[1]);
      fracture_rebar = std::stoi(m[2]);
    }
  }
  static void TearDownTestSuite() {
    delete job;
    job = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ran) << job->get("console.txt").substr(0, 2000);
    ASSERT_GT(fracture_stage, 0) << "the console reports no fractured bar";
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-2, 2, -2, 2, -20, 20);
    gl.Clear();
    reader.SetMeshFactory([] { return new CMesh3d; });
    ASSERT_EQ(reader.LoadJobResults(job->path("KOLVEX.JOB"), scene), 1);
    mesh = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
    ASSERT_NE(mesh, nullptr);
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  // Shows stage number n (the job's first stage is 1).
  void Step(int n) {
    mesh->current_stage_index = n - 1;
    if (CStageControl* sc = mesh->StageControl()) sc->SetCurrentStage(n - 1);
    mesh->ReadNextStageFile(n - 1);
    mesh->SetDirty(1);
  }
  std::vector<FbItem> Build() {
    EXPECT_EQ(mesh->RenderDisplayList(), 1);
    return kxtest::FeedbackList(mesh->list_name);
  }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }

  static vdtest::Folder* job;
  static bool ran;
  static int fracture_stage, fracture_member, fracture_rebar;
  kxtest::GlContext gl;
  CResultReader reader;
  CSceneGraph3d scene;
  CMesh3d* mesh = nullptr;
};

vdtest::Folder* PushoverGl::job = nullptr;
bool PushoverGl::ran = false;
int PushoverGl::fracture_stage = 0, PushoverGl::fracture_member = 0, PushoverGl::fracture_rebar = 0;

// Window position of a scene point under the harness's view (-2 .. 2).
float W(float v) { return (v + 2.0f) * 200.0f; }

bool Red(const kxtest::FbVertex& v) { return v.r > 0.999f && v.g < 0.001f && v.b < 0.001f; }

}  // namespace

TEST_F(PushoverGl, MemberBandsAreAsDeepAsTheColumnSection) {
  Step(10);
  mesh->show_member_sections = 1;
  auto items = Build();
  Shot("pushover_sections");
  // The column stands on x = 0 and points up: 500 mm of section in 20
  // layers of 25 mm, centred on the axis, 3000 mm over 3 scene units.
  kx::BandFrame f;
  ASSERT_TRUE(kx::MemberBand(*mesh, 0, f));
  EXPECT_NEAR(f.lambda, 1000.0, 1e-6);
  EXPECT_NEAR(f.d, 0.5, 1e-9);
  ASSERT_EQ(f.top.size(), 20u);
  float xmin = 1e9, xmax = -1e9;
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon))
    for (auto& v : p.v) xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x);
  EXPECT_NEAR(xmin, W(-0.25f), 0.01f);
  EXPECT_NEAR(xmax, W(0.25f), 0.01f);
  // Every layer of every member carries its crack, in the class of the width
  // the stage file gives it.
  size_t pieces = 0;
  for (int m = 0; m < mesh->GetMemberCount(); ++m) {
    ASSERT_TRUE(kx::MemberBand(*mesh, m, f));
    const CMesh3d::LayerCracks lc = mesh->MemberCracks(f);
    pieces += kx::CrackPath(f.L, f.top, f.bot, lc.width, lc.angle).size();
  }
  const auto lines = kxtest::OfKind(items, FbItem::kLine);
  EXPECT_GE(lines.size(), 10u * 4 + pieces) << "outlines and crack pieces";
}

TEST_F(PushoverGl, TheBarTheConsoleReportsFracturedIsDrawnRuptured) {
  mesh->show_frame_2d = 1;
  mesh->rebar_options_on[0] = 0;  // no crack lines over the bars
  const int m = mesh->MemberPosition(fracture_member);
  ASSERT_GE(m, 0);
  const int j = fracture_rebar - 1;
  // Where bar j of member m lies in the deformed frame: its two ends on the
  // turned end sections.
  auto barEnds = [&](float& x1, float& y1, float& x2, float& y2) {
    kx::BandFrame f;
    ASSERT_TRUE(kx::MemberBand(*mesh, m, f));
    const CRebarLayerRecord* bar = mesh->rebar_layers[(f.type - 1) * mesh->Summary()->GetMaxRebarLayers() + j];
    ASSERT_NE(bar, nullptr);
    const double v = (f.D / 2 - bar->GetDepth()) / f.lambda;
    const CStageControl* sc = mesh->StageControl();
    const double kappa = sc->GetDeformationScale() / sc->GetModelScale();
    const CNodeResult* a = mesh->node_results[f.start];
    const CNodeResult* b = mesh->node_results[f.end];
    ASSERT_TRUE(a && b);
    const double e = f.phi + a->GetRotationZ() * kappa, g = f.phi + b->GetRotationZ() * kappa;
    x1 = float(f.x1 + a->GetDisplacementX() - std::sin(e) * v);
    y1 = float(f.y1 + a->GetDisplacementY() + std::cos(e) * v);
    x2 = float(f.x2 + b->GetDisplacementX() - std::sin(g) * v);
    y2 = float(f.y2 + b->GetDisplacementY() + std::cos(g) * v);
  };
  // Red pixels along the bar, sampled at every pixel of its length.
  auto redAlong = [&](float x1, float y1, float x2, float y2, int& samples) {
    const int n = int(std::hypot(W(x2) - W(x1), W(y2) - W(y1)));
    int red = 0;
    samples = 0;
    for (int i = 2; i < n - 2; ++i, ++samples) {
      const float t = float(i) / n;
      const Rgb p = kxtest::Pixel(int(W(x1 + t * (x2 - x1))), int(W(y1 + t * (y2 - y1))));
      red += p == Rgb{255, 0, 0};
    }
    return red;
  };
  for (int stage : {fracture_stage - 1, fracture_stage}) {
    Step(stage);
    gl.Clear();
    auto items = Build();
    Shot("pushover_stage_" + std::to_string(stage));
    float x1, y1, x2, y2;
    barEnds(x1, y1, x2, y2);
    const FbItem* line = nullptr;
    const auto lines = kxtest::OfKind(items, FbItem::kLine);
    for (const FbItem& l : lines)
      if (std::fabs(l.v[0].x - W(x1)) < 0.05f && std::fabs(l.v[0].y - W(y1)) < 0.05f &&
          std::fabs(l.v[1].x - W(x2)) < 0.05f && std::fabs(l.v[1].y - W(y2)) < 0.05f) {
        line = &l;
      }
    ASSERT_NE(line, nullptr) << "bar " << fracture_rebar << " of member " << fracture_member << " at stage " << stage;
    // Before its fracture the bar is at its ultimate stress (red); at the
    // fracture stage it is red and dashed.
    EXPECT_TRUE(Red(line->v[0])) << stage;
    int samples = 0;
    const int red = redAlong(x1, y1, x2, y2, samples);
    ASSERT_GT(samples, 20);
    if (stage == fracture_stage)
      EXPECT_NEAR(double(red) / samples, 0.5, 0.15) << "stippled";
    else
      EXPECT_GT(double(red) / samples, 0.9) << "solid";
  }
}

TEST_F(PushoverGl, AnArmedPlaybackStopsAtAYieldingStage) {
  struct Panel : CViewOptionsPanel {
    int GetLayerLines() const override { return 0; }
    bool IsNextYieldingArmed() const override { return armed; }
    void SetNextYieldingArmed(bool a) override { armed = a; }
    void SetNextYieldingText(const std::string& t) override { text = t; }
    void SetPlaying(int p) override { stops += p == 0; }
    bool armed = true;
    int stops = 0;
    std::string text;
  } panel;
  mesh->show_frame_2d = 1;
  mesh->view_options = &panel;
  // Stage 1 is elastic; the stage before the fracture holds the breaking bar
  // at its ultimate stress, past yield.
  Step(1);
  Build();
  EXPECT_EQ(panel.stops, 0);
  EXPECT_TRUE(panel.armed);
  Step(fracture_stage - 1);
  Build();
  EXPECT_EQ(panel.stops, 1);
  EXPECT_EQ(panel.text, "Show Next Yielding");
  EXPECT_FALSE(panel.armed);
  mesh->view_options = nullptr;
}

// A hotspot search for the bar layers of member 1 by their average stress, in
// the deformed 2-D frame: the member's bar hits are drawn in the hotspot
// colours (between hits 128, 0, 0; over hits 255, 0, 0) where its bars lie,
// a bar that is no hit is not drawn, and no other member shows a bar.
TEST_F(PushoverGl, HotspotBarsShowTheHitsOfTheSearchedMemberInTheHotspotColours) {
  Step(3);  // an early stage: both bars of the base member still elastic
  mesh->show_frame_2d = 1;
  mesh->draw_mode = kDrawFilled;
  mesh->rebar_options_on[0] = 0;  // no crack lines over the bars
  mesh->member_view = 1;
  mesh->hotspot_mode = 1;
  mesh->hotspot_category[kx::kHotRebarCategory] = 1;
  const int variable = kx::HotspotVariableOfRadio(1495);  // "Avg. Stress (fs)", column L
  ASSERT_GE(variable, 0);
  mesh->hotspot_variable[variable] = 1;
  mesh->hotspot_range_mode[kx::kRangeBetween] = 1;
  mesh->selected_member = 1;
  const int m = mesh->MemberPosition(1);
  ASSERT_EQ(m, 0);

  // The two bars' average stresses at this stage, as the stage file gives them.
  const int R = mesh->Summary()->GetMaxRebarLayers();
  ASSERT_EQ(R, 2);
  const CLongRebarResult* top = mesh->long_rebars[kx::LayerRecord(0, R, m, 0, mesh->GetMemberCount())];
  const CLongRebarResult* bot = mesh->long_rebars[kx::LayerRecord(1, R, m, 0, mesh->GetMemberCount())];
  ASSERT_TRUE(top && bot);
  const float s1 = top->GetAverageStress(), s2 = bot->GetAverageStress();
  ASSERT_LT(std::fabs(s1), 440.0f);  // below the yield stress: no state colour over the hotspot colour
  ASSERT_LT(std::fabs(s2), 440.0f);
  ASSERT_NE(s1, s2);
  const float lo = std::min(s1, s2), hi = std::max(s1, s2);

  // Bar layer 1 at 50 mm and layer 2 at 450 mm below the top face of the
  // 500 mm section, 1000 mm a scene unit: 0.2 either side of the axis. The
  // column points up (phi = 90 degrees), so at its fixed base (no
  // displacement, no rotation) a bar lies at x = -v; at node 2 the section
  // has moved and turned with the node.
  const CNodeRecord* n1 = mesh->nodes[0];
  const CNodeRecord* n2 = mesh->nodes[1];
  const CNodeResult* d2 = mesh->node_results[1];
  ASSERT_TRUE(n1 && n2 && d2);
  const CStageControl* sc = mesh->StageControl();
  const double kappa = sc->GetDeformationScale() / sc->GetModelScale();
  const double turn = 3.14159265358979 / 2 + d2->GetRotationZ() * kappa;
  struct End {
    float x1, y1, x2, y2;
  };
  auto bar = [&](double v) {
    return End{float(-v), n1->GetY(), float(n2->GetX() + d2->GetDisplacementX() - std::sin(turn) * v),
               float(n2->GetY() + d2->GetDisplacementY() + std::cos(turn) * v)};
  };
  const End bars[2] = {bar(0.2), bar(-0.2)};
  // The lines drawn at a bar's place, and every bar line of the picture (a
  // line of a member's bar runs between the member's two end sections).
  auto at = [&](const std::vector<FbItem>& lines, const End& e) {
    std::vector<const FbItem*> v;
    for (const FbItem& l : lines)
      if (std::fabs(l.v[0].x - W(e.x1)) < 0.05f && std::fabs(l.v[0].y - W(e.y1)) < 0.05f &&
          std::fabs(l.v[1].x - W(e.x2)) < 0.05f && std::fabs(l.v[1].y - W(e.y2)) < 0.05f)
        v.push_back(&l);
    return v;
  };
  auto colour = [](const FbItem* l, float r) {
    return std::fabs(l->v[0].r - r) < 2e-3f && l->v[0].g < 1e-3f && l->v[0].b < 1e-3f &&
           std::fabs(l->v[1].r - r) < 2e-3f;
  };
  auto hotspotLines = [&](const std::vector<FbItem>& lines) {
    int n = 0;
    for (const FbItem& l : lines)
      if (colour(&l, 128.0f / 255) || colour(&l, 1.0f)) ++n;
    return n;
  };
  const int lower = s1 < s2 ? 0 : 1, higher = 1 - lower;

  // Between lo and the midpoint: the lower-stressed bar is a between hit,
  // the other (at or beyond the upper bound) an over hit.
  mesh->hotspot_lower = lo - 1.0f;
  mesh->hotspot_upper = (lo + hi) / 2;
  gl.Clear();
  auto lines = kxtest::OfKind(Build(), FbItem::kLine);
  Shot("pushover_hotspot_bars");
  EXPECT_EQ(mesh->hotspot_hits[kx::kHitsRebarBetween], std::vector<int>{lower});
  EXPECT_EQ(mesh->hotspot_hits[kx::kHitsRebarOver], std::vector<int>{higher});
  auto between = at(lines, bars[lower]), over = at(lines, bars[higher]);
  ASSERT_EQ(between.size(), 1u) << "bar layer " << lower + 1;
  ASSERT_EQ(over.size(), 1u) << "bar layer " << higher + 1;
  EXPECT_TRUE(colour(between[0], 128.0f / 255));
  EXPECT_TRUE(colour(over[0], 1.0f));
  EXPECT_EQ(hotspotLines(lines), 2) << "only the searched member shows bars";
  // The pixel at the middle of the over hit is hotspot red.
  EXPECT_EQ(kxtest::Pixel(int(W((bars[higher].x1 + bars[higher].x2) / 2)), int(W((bars[higher].y1 + bars[higher].y2) / 2))),
            (Rgb{255, 0, 0}));

  // From the midpoint to above the higher stress: only that bar is a hit
  // (between); the lower-stressed bar is no hit and is not drawn.
  mesh->hotspot_lower = (lo + hi) / 2;
  mesh->hotspot_upper = hi + 1.0f;
  mesh->SetDirty(1);
  lines = kxtest::OfKind(Build(), FbItem::kLine);
  EXPECT_TRUE(mesh->hotspot_hits[kx::kHitsRebarOver].empty());
  between = at(lines, bars[higher]);
  ASSERT_EQ(between.size(), 1u);
  EXPECT_TRUE(colour(between[0], 128.0f / 255));
  EXPECT_TRUE(at(lines, bars[lower]).empty());
  EXPECT_EQ(hotspotLines(lines), 1);
}

// The frame edition fills none of the element editions' lists: every count
// of them is 0 for the loaded job, and so is the second member-type count.
TEST_F(PushoverGl, TheElementEditionListsOfTheLoadedJobAreEmpty) {
  Step(10);
  const int counts[] = {mesh->LocalAxisListCount(),    mesh->TemperatureListCount(),
                        mesh->PointElementListCount(),  mesh->QuadElementListCount(),
                        mesh->TriangleElementListCount(), mesh->StripElementListCount(),
                        mesh->FanElementListCount(),    mesh->BondElementListCount(),
                        mesh->BondElementList2Count(),  mesh->BondSlipListCount(),
                        mesh->TrussResultListCount(),   mesh->TrussResultList2Count(),
                        mesh->ElementStrainListCount(), mesh->ElementStressListCount()};
  for (size_t i = 0; i < sizeof counts / sizeof counts[0]; ++i) EXPECT_EQ(counts[i], 0) << "count " << i;
  EXPECT_EQ(mesh->Summary()->GetMemberTypeCount2(), 0);
  EXPECT_EQ(mesh->Summary()->GetMemberTypeCount(), 1);
}
