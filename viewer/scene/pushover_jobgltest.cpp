// The member-section and deformed-frame drawings of a job the engine has just
// run: the pushover column, run once for the whole file, loaded by the data
// layer's loader and stepped to the stage where the console first reported
// a fractured bar.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "testkit/glharness.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/scene/member_bands.h"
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
