// The x-y response plot compiled into the mesh's list: curves, grid and zero
// axes in their colours at their plot positions, the legend and tick texts
// through the outline-font lists, and the grid-limit message after the build.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "testkit/glharness.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"
#include "viewer/scene/textfont.h"

using kxtest::FbItem;

namespace {

class PlotGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok()) << gl.error();
    // The plot square at eye z -10.1 and its texts at -5, seen whole.
    gl.Ortho(-5, 5, -5, 5, -20, 20);
    gl.Clear();
    mesh = scenetest::MakePortal();
    auto* def = new CPlotData("PUSHOVER");
    def->SetVariableName(1, "Drift");
    def->SetVariableName(3, "Load");
    def->SetIncludeFlag(0, 1);
    def->SetIncludeFlag(1, 1);
    def->SetIncludeFlag(3, 1);
    // Stages 1 .. 4; drift 0, 1, 2, 3; load 0, 10, 15, 20.
    const float load[4] = {0, 10, 15, 20};
    for (int r = 0; r < 4; ++r) mesh->plot_rows[0].Add(new CPlotRow(float(r + 1), float(r), 0, load[r]));
    def->SetFirstRow(0);
    def->SetRowCount(4);
    mesh->plot_data[0].Add(def);
    mesh->plot_x_auto = mesh->plot_y_auto = 1;
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  std::vector<FbItem> Build() {
    mesh->SetPlotMode(1);
    mesh->SetDirty(1);
    EXPECT_EQ(mesh->RenderDisplayList(), 1);
    EXPECT_EQ(mesh->plot_mode, 0) << "the build clears plot mode";
    return kxtest::FeedbackList(mesh->list_name);
  }
  kxtest::GlContext gl;
  std::unique_ptr<CMesh3d> mesh;
};

float Wx(float x) { return (x + 5.0f) * 80.0f; }
float Wy(float y) { return (y + 5.0f) * 80.0f; }

bool Colour(const kxtest::FbVertex& v, float r, float g, float b) {
  return std::fabs(v.r - r) < 2e-3f && std::fabs(v.g - g) < 2e-3f && std::fabs(v.b - b) < 2e-3f;
}

}  // namespace

TEST_F(PlotGl, CurvesGridAndAxesInTheirColours) {
  auto lines = kxtest::OfKind(Build(), FbItem::kLine);
  int drift = 0, load = 0, grid = 0, axes = 0;
  for (const FbItem& l : lines) {
    if (Colour(l.v[0], 0.2f, 0.8f, 0.2f)) ++drift;
    if (Colour(l.v[0], 0.6f, 0.4f, 0.6f)) ++load;
    if (Colour(l.v[0], 0, 0, 0.3f)) ++grid;
    if (Colour(l.v[0], 0, 0, 1)) ++axes;
  }
  EXPECT_EQ(drift, 3);
  EXPECT_EQ(load, 3);
  // Stage 1 .. 4 and data up to 20: x -4 .. 4, y -20 .. 20, four grid lines
  // each way of each axis and the origin twice.
  EXPECT_EQ(grid, 16);
  EXPECT_EQ(axes, 2);
  EXPECT_FLOAT_EQ(mesh->plot_x_max, 4);
  EXPECT_FLOAT_EQ(mesh->plot_y_min, -20);
  // The load curve's last segment from stage 3 (15) to stage 4 (20): plot
  // (3.375, 3.375) to (4.5, 4.5) with scales 1.125 and 0.225.
  const FbItem* last = nullptr;
  for (const FbItem& l : lines)
    if (Colour(l.v[0], 0.6f, 0.4f, 0.6f)) last = &l;
  ASSERT_NE(last, nullptr);
  // Eye z -10.1 under the orthographic view: x and y as they are.
  EXPECT_NEAR(last->v[0].x, Wx(3.375f), 0.01f);
  EXPECT_NEAR(last->v[0].y, Wy(3.375f), 0.01f);
  EXPECT_NEAR(last->v[1].x, Wx(4.5f), 0.01f);
  EXPECT_NEAR(last->v[1].y, Wy(4.5f), 0.01f);
}

TEST_F(PlotGl, TextsGoThroughTheOutlineFontLists) {
  const GLuint base = scene::BuildOutlineFontLists();
  ASSERT_NE(base, 0u);
  mesh->SetOutlineFontBase(base);
  mesh->plot_titles[2] = "PUSH";
  auto polys = kxtest::OfKind(Build(), FbItem::kPolygon);
  if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/xyplot.png");
  int legend1 = 0, legend3 = 0, dark = 0;
  for (const FbItem& p : polys) {
    legend1 += Colour(p.v[0], 0.2f, 0.8f, 0.2f);
    legend3 += Colour(p.v[0], 0.6f, 0.4f, 0.6f);
    dark += Colour(p.v[0], 0, 0, 0.3f);
  }
  EXPECT_GT(legend1, 0) << "\"Drift \" in the colour of variable 1";
  EXPECT_GT(legend3, 0);
  EXPECT_GT(dark, 0) << "titles and tick labels";
  // The legend line of variable 1 starts at (2.75, 1.95).
  float xmin = 1e9, ymin = 1e9;
  for (const FbItem& p : polys)
    if (Colour(p.v[0], 0.2f, 0.8f, 0.2f))
      for (auto& v : p.v) xmin = std::min(xmin, v.x), ymin = std::min(ymin, v.y);
  EXPECT_NEAR(xmin, Wx(2.75f), 6.0f);
  EXPECT_NEAR(ymin, Wy(1.95f), 6.0f);
  glDeleteLists(base, 256);
}

TEST_F(PlotGl, TooManyGridLinesIsReportedAfterTheList) {
  scenetest::MessageLog log;
  mesh->plot_x_auto = 0;
  mesh->plot_x_min = 0;
  mesh->plot_x_max = 100;
  mesh->plot_x_tick = 1;
  auto lines = kxtest::OfKind(Build(), FbItem::kLine);
  EXPECT_EQ(log.texts, std::vector<std::string>{"TOO MANY GRIDLINES"});
  int vertical = 0;
  for (const FbItem& l : lines)
    if (Colour(l.v[0], 0, 0, 0.3f) && l.v[0].x == l.v[1].x) ++vertical;
  EXPECT_EQ(vertical, 51 + 1) << "51 lines upward from the left edge, and the edge downward";
}
