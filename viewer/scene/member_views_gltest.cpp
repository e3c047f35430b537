// The member layer and crack views, their result colours and the layer
// hotspots, on the pushover column the engine has just run: the values the
// views use are checked against the stage file's own tables.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/data/colour.h"
#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"
#include "viewer/scene/member_views.h"
#include "viewer/scene/mesh.h"

using kxtest::FbItem;
using kxtest::Rgb;

namespace {

using Rows = std::vector<std::vector<double>>;

// The numeric rows of the table titled `title` in the section block of
// member `member` of a stage file.
Rows MemberTable(const std::string& text, int member, const std::string& title) {
  Rows rows;
  char head[32];
  std::snprintf(head, sizeof head, "MEMBER :%4d", member);
  size_t at = text.find(head);
  if (at == std::string::npos) return rows;
  at = text.find(title, at);
  if (at == std::string::npos) return rows;
  std::istringstream in(text.substr(text.find('\n', at) + 1));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<double> row;
    std::string w;
    bool numeric = true;
    while (words >> w) {
      char* e = nullptr;
      const double v = std::strtod(w.c_str(), &e);
      if (*e) {
        numeric = false;
        break;
      }
      row.push_back(v);
    }
    if (numeric && !row.empty())
      rows.push_back(row);
    else if (!rows.empty())
      break;
  }
  return rows;
}

std::vector<double> Column(const Rows& rows, size_t c) {
  std::vector<double> out;
  for (const auto& r : rows) out.push_back(c < r.size() ? r[c] : NAN);
  return out;
}

class MemberViews : public ::testing::Test {
 protected:
  static constexpr int kStages = 12;
  static constexpr int kStage = 10;  // the column is cracked over most of its depth
  static void SetUpTestSuite() {
    job = new vdtest::Folder;
    ran = job->run_example("pushover", kStages);
  }
  static void TearDownTestSuite() {
    delete job;
    job = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ran) << job->get("console.txt").substr(0, 2000);
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-2, 2, -2, 2, -20, 20);
    gl.Clear();
  }
  void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
  // Loads the job and shows stage number n.
  void Load(int n, unsigned char detailed = 1) {
    reader.SetMeshFactory([detailed] {
      auto* m = new CMesh3d;
      m->detailed_reading = detailed;
      return m;
    });
    ASSERT_EQ(reader.LoadJobResults(job->path("KOLVEX.JOB"), scene), 1);
    mesh = dynamic_cast<CMesh3d*>(scene.GetSceneObject(0));
    ASSERT_NE(mesh, nullptr);
    mesh->current_stage_index = n - 1;
    if (CStageControl* sc = mesh->StageControl()) sc->SetCurrentStage(n - 1);
    mesh->ReadNextStageFile(n - 1);
    char name[32];
    std::snprintf(name, sizeof name, "PUSH_%02d.A5E", n);
    stage_text = job->get(name);
    ASSERT_FALSE(stage_text.empty());
  }
  std::vector<FbItem> Build() {
    mesh->SetDirty(1);
    EXPECT_EQ(mesh->RenderDisplayList(), 1);
    return kxtest::FeedbackList(mesh->list_name);
  }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("KX_GL_SHOTS")) gl.Save(std::string(dir) + "/" + name + ".png");
  }
  static Rgb Table(int i) {
    CSpectrumTable t;
    t.BuildSpectrum();
    return {t.GetRed(uint8_t(i)), t.GetGreen(uint8_t(i)), t.GetBlue(uint8_t(i))};
  }
  static Rgb Of(const kxtest::FbVertex& v) {
    return {uint8_t(std::lround(v.r * 255)), uint8_t(std::lround(v.g * 255)), uint8_t(std::lround(v.b * 255))};
  }
  static Rgb CurrentColour() {
    float c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    return {uint8_t(std::lround(c[0] * 255)), uint8_t(std::lround(c[1] * 255)), uint8_t(std::lround(c[2] * 255))};
  }

  static vdtest::Folder* job;
  static bool ran;
  kxtest::GlContext gl;
  CResultReader reader;
  CSceneGraph3d scene;
  CMesh3d* mesh = nullptr;
  std::string stage_text;
};

vdtest::Folder* MemberViews::job = nullptr;
bool MemberViews::ran = false;

// Section 300 x 500 in twenty 25 mm layers, two layers of 942.5 mm2 of 20 mm
// bars at depths 50 and 450: E = 500 mm, S = 166.67 mm a unit.
TEST_F(MemberViews, LayerViewDrawsTheSectionOfTheMemberType) {
  Load(kStage);
  kx::SectionView v;
  ASSERT_TRUE(kx::MemberSectionView(*mesh, 1, v));
  ASSERT_EQ(v.top.size(), 20u);
  EXPECT_NEAR(v.S, 500.0 / 3, 1e-9);
  EXPECT_NEAR(v.top[0], 1.5, 1e-5);
  EXPECT_NEAR(v.bottom[19], -1.5, 1e-5);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_NEAR(v.top[i] - v.bottom[i], 0.15, 1e-5) << i;
    EXPECT_NEAR(v.half[i], 0.9, 1e-6) << i;
  }
  // 942.5 / (pi 20^2 / 4) = 3.0 bars, from 40 mm inside each face.
  ASSERT_EQ(v.bars.size(), 2u);
  const float y[2] = {1.2f, -1.2f};
  for (int j = 0; j < 2; ++j) {
    ASSERT_EQ(v.bars[j].x.size(), 3u);
    EXPECT_NEAR(v.bars[j].y, y[j], 1e-5);
    EXPECT_NEAR(v.bars[j].diameter, 0.12, 1e-6);
    EXPECT_NEAR(v.bars[j].x[0], -0.66, 1e-5);
    EXPECT_NEAR(v.bars[j].x[1], 0.0, 1e-6);
    EXPECT_NEAR(v.bars[j].x[2], 0.66, 1e-5);
  }

  // Drawn with no family: outlines in (0, 0, 0.3), concrete in the custom
  // colour, bars in the member colour; nothing of the frame picture.
  mesh->member_view = 1;
  mesh->selected_member = 1;
  const auto items = Build();
  const auto lines = kxtest::OfKind(items, FbItem::kLine);
  ASSERT_EQ(lines.size(), 80u);
  for (const FbItem& l : lines) EXPECT_EQ(Of(l.v[0]), (Rgb{0, 0, 77}));
  int grey = 0, cyan = 0;
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon)) {
    if (Of(p.v[0]) == Rgb{225, 225, 225}) ++grey;
    if (Of(p.v[0]) == Rgb{0, 255, 255}) ++cyan;
  }
  EXPECT_GE(grey, 20);    // twenty quads (as one or two polygons each)
  EXPECT_GE(cyan, 6 * 20);  // six discs of 24 triangles
  Shot("layer_view");
  // Pixels: 200 to the unit, the origin at (400, 400). A bar centre is
  // cyan, the concrete between the bars grey.
  EXPECT_EQ(kxtest::Pixel(400 + 132, 400 + 240), (Rgb{0, 255, 255}));
  EXPECT_EQ(kxtest::Pixel(400 + 66, 400 + 240), (Rgb{225, 225, 225}));
  EXPECT_EQ(kxtest::Pixel(400 + 190, 400), (Rgb{255, 255, 255}));  // outside the 0.9 half width
}

TEST_F(MemberViews, MemberColoursFollowTheLayerValuesAndStayInTheTable) {
  Load(kStage);
  const std::vector<double> fcx = Column(MemberTable(stage_text, 1, "CONCRETE STRESSES"), 1);
  ASSERT_EQ(fcx.size(), 20u);
  double lo = fcx[0], hi = fcx[0];
  for (double v : fcx) lo = std::min(lo, v), hi = std::max(hi, v);
  mesh->result_family = kFamilyTotalStress;
  mesh->result_component = 7;  // fcx
  for (int i = 0; i < 20; ++i) {
    const int expected = kx::RampIndex(float(fcx[i]), float(lo), float(hi));
    EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, i, 5, 7, 0), expected) << i;
    mesh->SetResultColor(1, i, kFamilyTotalStress);
    EXPECT_EQ(CurrentColour(), Table(expected)) << i;
  }
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 19, 5, 7, 0), 0);   // the minimum, -33.236
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 17, 5, 7, 0), 255);  // the maximum, 1.664

  // A value outside the block's range is held at the table's ends.
  const int Lmax = mesh->Summary()->GetMaxConcreteLayers();
  const int M = mesh->Summary()->GetMemberCount();
  CConcreteStressRecord* r = mesh->concrete_stresses.GetAt((Lmax + 2) * 0 + 4);
  ASSERT_NE(r, nullptr);
  *r = CConcreteStressRecord(1000.0f);
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 4, 5, 7, 0), 255);
  *r = CConcreteStressRecord(-1000.0f);
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 4, 5, 7, 0), 0);
  // A value the file did not give is no data: the layer takes the node
  // colour, not the foot of the ramp.
  *r = CConcreteStressRecord(NAN);
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 4, 5, 7, 0), -1);
  mesh->SetResultColor(1, 4, kFamilyTotalStress);
  EXPECT_EQ(CurrentColour(), (Rgb{0xE1, 0xE1, 0xE1}));
  (void)M;

  // Bars of the reinforcement family, average stress of direction 1: the
  // tension bar at the top of the ramp, the other at its foot.
  const Rows bars = MemberTable(stage_text, 1, "LONGITUDINAL REINFORCEMENT");
  ASSERT_EQ(bars.size(), 2u);
  ASSERT_GT(bars[0][4], bars[1][4]);
  mesh->result_family = kFamilyReinforcement;
  mesh->result_component = 9;
  EXPECT_EQ(kx::BarColourIndex(*mesh, 1, 0, 10, 9, 0), 255);
  EXPECT_EQ(kx::BarColourIndex(*mesh, 1, 1, 10, 9, 0), 0);
  mesh->SetReinforcementColor(1, 0, kFamilyReinforcement);
  EXPECT_EQ(CurrentColour(), Table(255));
  // Direction 1: the concrete takes the custom colour; direction 3: the
  // concrete its transverse bars' ramp and the bars black; family 0 leaves
  // the colour as it was.
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 5, 10, 1, 0), -1);
  EXPECT_GE(kx::LayerColourIndex(*mesh, 1, 5, 10, 3, 0), 0);
  EXPECT_EQ(kx::BarColourIndex(*mesh, 1, 0, 10, 3, 0), -1);
  EXPECT_EQ(kx::BarColourIndex(*mesh, 1, 0, 10, 4, 0), -1);
  glColor3ub(10, 20, 30);
  mesh->SetReinforcementColor(1, 0, kFamilyNone);
  EXPECT_EQ(CurrentColour(), (Rgb{10, 20, 30}));
  // One member type: every member at index 0 of the materials.
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 3, 0, 3, 1, 0), 0);
  // Component 1 of the total stresses has no layer field: index 0.
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 0, 5, 1, 0), 0);
}

TEST_F(MemberViews, CrackViewShowsTheStageFilesWidthsAndAngles) {
  Load(kStage);
  const std::vector<double> wcr = Column(MemberTable(stage_text, 1, "CRACK CONDITIONS"), 1);
  const std::vector<double> theta = Column(MemberTable(stage_text, 1, "NET STRAINS"), 8);
  ASSERT_EQ(wcr.size(), 20u);
  ASSERT_EQ(theta.size(), 20u);
  kx::CrackView v;
  ASSERT_TRUE(kx::MemberCrackView(*mesh, 1, 0, v));
  // 300 mm long and 500 mm deep: S = 500 / 3, ends at -0.9 and 0.9.
  EXPECT_NEAR(v.xL, -0.9, 1e-5);
  EXPECT_NEAR(v.xR, 0.9, 1e-5);
  int cracked = 0;
  for (int i = 0; i < 20; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", wcr[i]);
    EXPECT_EQ(kx::CrackWidthLabel(v.width[i]), text) << i;
    EXPECT_NEAR(v.angle[i], theta[i], 1e-3) << i;
    std::snprintf(text, sizeof text, "%.0f", theta[i]);
    EXPECT_EQ(kx::CrackAngleLabel(v.angle[i]), std::string(text) == "-0" ? "0" : text) << i;
    if (wcr[i] > 0) ++cracked;
  }
  ASSERT_GT(cracked, 10);
  // Each layer's segment runs across by h tan(theta); none leaves the member.
  int unwrapped = 0;
  for (const kx::CrackSegment& s : v.segments) {
    EXPECT_GT(wcr[s.layer], 0) << s.layer;
    EXPECT_GE(s.x1, v.xL - 1e-5);
    EXPECT_LE(s.x1, v.xR + 1e-5);
    const double h = s.y0 - s.y1;
    ASSERT_GT(h, 0);
    if (std::fabs(h - 0.15) < 1e-5) {
      ++unwrapped;
      EXPECT_NEAR((s.x1 - s.x0) / h, std::tan(theta[s.layer] * M_PI / 180), 1e-3) << s.layer;
    }
  }
  EXPECT_GT(unwrapped, 0);

  // In the list: black crack lines in the same places, and three labels a
  // band (layer number, width, angle) as bitmap characters.
  mesh->member_view = 1;
  mesh->crack_view = 1;
  mesh->selected_member = 1;
  const auto items = Build();
  int black = 0;
  for (const FbItem& l : kxtest::OfKind(items, FbItem::kLine))
    if (Of(l.v[0]) == Rgb{0, 0, 0}) ++black;
  EXPECT_EQ(black, int(v.segments.size()));
  size_t chars = 0;
  for (int i = 0; i < 20; ++i)
    chars += std::to_string(i + 1).size() + kx::CrackWidthLabel(v.width[i]).size() +
             kx::CrackAngleLabel(v.angle[i]).size();
  EXPECT_EQ(kxtest::OfKind(items, FbItem::kBitmap).size(), chars);
  Shot("crack_view");
}

TEST(CrackSegments, RunAcrossWrapAndStayInTheMember) {
  const float xL = -0.9f, xR = 0.9f;
  struct Case {
    const char* what;
    float w, theta, start_top;
    float x1;  // end of the (first) segment
    size_t pieces;
  };
  const Case cases[] = {
      {"30 degrees runs right", 1, 30, 0.1f, 0.2f * std::tan(30 * 0.017453292f), 1},
      {"-20 degrees runs left", 1, -20, 0.1f, -0.2f * std::tan(20 * 0.017453292f), 1},
      {"90 degrees is vertical", 1, 90, 0.1f, 0, 1},
      {"150 degrees is vertical", 1, 150, 0.1f, 0, 1},
      {"120 degrees runs left", 1, 120, 0.1f, -0.2f * std::tan(60 * 0.017453292f), 1},
      {"no crack, no piece", 0, 30, 0.1f, 0, 0},
  };
  for (const Case& c : cases) {
    const auto s = kx::CrackSegments(xL, xR, {c.start_top}, {c.start_top - 0.2f}, {c.w}, {c.theta});
    ASSERT_EQ(s.size(), c.pieces) << c.what;
    if (c.pieces) EXPECT_NEAR(s[0].x1, c.x1, 1e-5) << c.what;
  }
  EXPECT_NEAR(0.2 * std::tan(30 * M_PI / 180), 0.1155, 1e-4);

  // A steep crack passes the right end, enters again at the left end at the
  // same height and goes on to the bottom of the band, inside the member.
  auto s = kx::CrackSegments(xL, xR, {1.0f}, {-1.0f}, {1}, {60});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_NEAR(s[0].x1, xR, 1e-6);
  EXPECT_NEAR(s[1].x0, xL, 1e-6);
  EXPECT_NEAR(s[0].y1, s[1].y0, 1e-6);
  EXPECT_NEAR(s[0].y1, 1.0 - 0.9 / std::tan(60 * M_PI / 180), 1e-5);
  EXPECT_NEAR(s[1].y1, -1.0f, 1e-6);
  EXPECT_LE(s[1].x1, xR);
  // A run longer than the member ends at its far end.
  s = kx::CrackSegments(xL, xR, {1.0f}, {-5.0f}, {1}, {80});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_LE(s[1].x1, xR + 1e-6);
  // A layer without thickness adds nothing; a vertical layer at the end of
  // the member stays a finite vertical piece.
  EXPECT_TRUE(kx::CrackSegments(xL, xR, {0.5f}, {0.5f}, {1}, {30}).empty());
  s = kx::CrackSegments(xL, xR, {1.0f, 0.0f}, {0.0f, -1.0f}, {1, 1}, {-45, 90});
  ASSERT_FALSE(s.empty());
  for (const auto& p : s) EXPECT_TRUE(std::isfinite(p.x0) && std::isfinite(p.y0) && std::isfinite(p.x1) && std::isfinite(p.y1));

  EXPECT_EQ(kx::CrackWidthLabel(0.256f), "0.26");
  EXPECT_EQ(kx::CrackWidthLabel(1.5f), "1.50");
  EXPECT_EQ(kx::CrackWidthLabel(0.0f), "0.00");
  EXPECT_EQ(kx::CrackWidthLabel(0.29f), "0.29");
  EXPECT_EQ(kx::CrackAngleLabel(-21.9f), "-22");
  EXPECT_EQ(kx::CrackAngleLabel(-0.2f), "0");
}

TEST(HotspotClassification, RangeModes) {
  struct Case {
    const char* what;
    float lower, upper;
    kx::RangeModes modes;
    float v;
    int between, over;
  };
  kx::RangeModes between, reversed, equal;
  between.between = true;
  reversed.reversed = true;
  equal.equal = true;
  const Case cases[] = {
      {"0, 0 equal: 0 is over", 0, 0, equal, 0, 0, 1},
      {"0, 0 equal: -1 no hit", 0, 0, equal, -1, 0, 0},
      {"-2, -2 equal: -3 over", -2, -2, equal, -3, 0, 1},
      {"-2, -2 equal: -1 no hit", -2, -2, equal, -1, 0, 0},
      {"1, 3: 1 between", 1, 3, between, 1, 1, 0},
      {"1, 3: 3 over", 1, 3, between, 3, 0, 1},
      {"1, 3: 0.5 no hit", 1, 3, between, 0.5f, 0, 0},
      {"3, 1 reversed: 2 between", 3, 1, reversed, 2, 1, 0},
      {"3, 1 reversed: 3 between", 3, 1, reversed, 3, 1, 0},
      {"3, 1 reversed: 1 over", 3, 1, reversed, 1, 0, 1},
      {"3, 1 reversed: 4 no hit", 3, 1, reversed, 4, 0, 0},
      {"not a number", 1, 3, between, NAN, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> b, o;
    kx::ClassifyHotspot(c.v, c.lower, c.upper, c.modes, 7, b, o);
    EXPECT_EQ(int(b.size()), c.between) << c.what;
    EXPECT_EQ(int(o.size()), c.over) << c.what;
  }
  EXPECT_EQ(kx::HotspotVariableOfRadio(1211), 7);
  EXPECT_TRUE(kx::HotspotVariable(kx::HotspotVariableOfRadio(1294)).rebar);
  EXPECT_FALSE(kx::HotspotVariable(kx::HotspotVariableOfRadio(1464)).rebar);
  EXPECT_EQ(kx::HotspotVariableOfRadio(1), -1);
}

TEST_F(MemberViews, LayerHotspotsFillTheLayersInsideAndBeyondTheRange) {
  Load(kStage);
  const std::vector<double> fcx = Column(MemberTable(stage_text, 1, "CONCRETE STRESSES"), 1);
  ASSERT_EQ(fcx.size(), 20u);
  double lo = fcx[0], hi = fcx[0];
  for (double v : fcx) lo = std::min(lo, v), hi = std::max(hi, v);
  const int var = kx::HotspotVariableOfRadio(1211);  // fcx
  float dmin = 0, dmax = 0;
  ASSERT_TRUE(kx::HotspotRange(*mesh, 1, var, 0, dmin, dmax));
  EXPECT_NEAR(dmin, lo, 1e-4);
  EXPECT_NEAR(dmax, hi, 1e-4);

  // Between -0.2 and 0.5 MPa.
  const float a = -0.2f, b = 0.5f;
  mesh->hotspot_variable[var] = 1;
  mesh->hotspot_category[kx::kHotConcreteCategory] = 1;
  mesh->hotspot_range_mode[kx::kRangeBetween] = 1;
  mesh->hotspot_lower = a;
  mesh->hotspot_upper = b;
  mesh->hotspot_mode = 1;
  mesh->member_view = 1;
  mesh->selected_member = 1;
  mesh->show_supports = 1;
  const auto items = Build();
  std::vector<int> inside, beyond;
  for (int i = 0; i < 20; ++i) {
    const float v = float(fcx[i]);
    if (a <= v && v < b) inside.push_back(i);
    if (v >= b) beyond.push_back(i);
  }
  ASSERT_FALSE(inside.empty());
  ASSERT_FALSE(beyond.empty());
  EXPECT_EQ(mesh->hotspot_hits[kx::kHitsConcreteBetween], inside);
  EXPECT_EQ(mesh->hotspot_hits[kx::kHitsConcreteOver], beyond);
  EXPECT_TRUE(mesh->hotspot_hits[kx::kHitsRebarBetween].empty());
  // Only the hit layers are filled, in their colours; no bar is drawn.
  kx::SectionView sv;
  ASSERT_TRUE(kx::MemberSectionView(*mesh, 1, sv));
  int filled[20] = {};
  for (const FbItem& p : kxtest::OfKind(items, FbItem::kPolygon)) {
    float y = 0;
    for (const auto& q : p.v) y += q.y;
    y = y / p.v.size() / 200.0f - 2.0f;
    int layer = -1;
    for (int i = 0; i < 20; ++i)
      if (y < sv.top[i] && y > sv.bottom[i]) layer = i;
    ASSERT_GE(layer, 0);
    const bool in = std::find(inside.begin(), inside.end(), layer) != inside.end();
    EXPECT_EQ(Of(p.v[0]), in ? (Rgb{128, 0, 0}) : (Rgb{255, 0, 0})) << layer;
    filled[layer] = 1;
  }
  for (int i = 0; i < 20; ++i) {
    const bool hit = std::find(inside.begin(), inside.end(), i) != inside.end() ||
                     std::find(beyond.begin(), beyond.end(), i) != beyond.end();
    EXPECT_EQ(filled[i], hit ? 1 : 0) << i;
  }
  Shot("layer_hotspots");

  // A bar variable marks bar layers: force above 100 kN is the tension bar.
  std::fill(std::begin(mesh->hotspot_variable), std::end(mesh->hotspot_variable), 0);
  mesh->hotspot_variable[kx::HotspotVariableOfRadio(1294)] = 1;
  mesh->hotspot_category[kx::kHotConcreteCategory] = 0;
  mesh->hotspot_category[kx::kHotRebarCategory] = 1;
  mesh->hotspot_lower = 100;
  mesh->hotspot_upper = 100;
  mesh->hotspot_range_mode[kx::kRangeBetween] = 0;
  mesh->hotspot_range_mode[kx::kRangeEqual] = 1;
  Build();
  EXPECT_EQ(mesh->hotspot_hits[kx::kHitsRebarOver], std::vector<int>{0});
  EXPECT_TRUE(mesh->hotspot_hits[kx::kHitsConcreteOver].empty());
}

TEST_F(MemberViews, HotspotWireframeTakesThePlaceOfTheFrame) {
  Load(kStage);
  mesh->hotspot_mode = 1;
  mesh->show_supports = 1;
  const auto items = Build();
  const auto lines = kxtest::OfKind(items, FbItem::kLine);
  ASSERT_EQ(lines.size(), size_t(mesh->GetMemberCount()));
  for (const FbItem& l : lines) EXPECT_EQ(Of(l.v[0]), (Rgb{0, 0, 77}));
  EXPECT_TRUE(kxtest::OfKind(items, FbItem::kPolygon).empty());  // no support glyphs
  // With the deformed shape it follows the displaced nodes.
  mesh->show_deformed = 1;
  const auto moved = kxtest::OfKind(Build(), FbItem::kLine);
  ASSERT_EQ(moved.size(), lines.size());
  const CNodeResult* top = mesh->NodeDisplacement(mesh->members[9]->GetEndNode());
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(moved[9].v[1].x - lines[9].v[1].x, top->GetDisplacementX() * 200, 0.05);
}

// Without the sectional results, for a member outside the model and for a
// layer past the type's layers nothing is read: no hits, no range, the
// custom colour.
TEST_F(MemberViews, MissingLayerResultsGiveNoHitsAndNoRange) {
  Load(kStage, 0);
  ASSERT_EQ(mesh->concrete_stresses.GetSize(), 0);
  kx::RangeModes modes;
  modes.equal = true;
  const int var = kx::HotspotVariableOfRadio(1211);
  float lo, hi;
  EXPECT_FALSE(kx::HotspotRange(*mesh, 1, var, 0, lo, hi));
  const kx::LayerHits h = kx::FindLayerHits(*mesh, 1, var, 0, -1e30f, -1e30f, modes);
  EXPECT_TRUE(h.concreteOver.empty() && h.concreteBetween.empty());
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 0, 5, 7, 0), -1);
  // The view is still drawn, in the custom colour.
  mesh->member_view = 1;
  mesh->selected_member = 1;
  mesh->result_family = kFamilyTotalStress;
  mesh->result_component = 7;
  int custom = 0;
  for (const FbItem& p : kxtest::OfKind(Build(), FbItem::kPolygon))
    if (Of(p.v[0]) == Rgb{225, 225, 225}) ++custom;
  EXPECT_GE(custom, 20);
}

TEST_F(MemberViews, UnknownMembersAndLayersReadNothing) {
  Load(kStage);
  const int var = kx::HotspotVariableOfRadio(1211);
  kx::RangeModes modes;
  modes.equal = true;
  float lo, hi;
  EXPECT_FALSE(kx::HotspotRange(*mesh, 99, var, 0, lo, hi));
  EXPECT_TRUE(kx::FindLayerHits(*mesh, 99, var, 0, -1e30f, -1e30f, modes).concreteOver.empty());
  EXPECT_TRUE(kx::FindLayerHits(*mesh, 1, -1, 0, -1e30f, -1e30f, modes).concreteOver.empty());
  EXPECT_FALSE(kx::HotspotRange(*mesh, 1, var, 5, lo, hi));  // a stage slot the lists do not hold
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, 20, 5, 7, 0), -1);
  EXPECT_EQ(kx::LayerColourIndex(*mesh, 1, -1, 5, 7, 0), -1);
  EXPECT_EQ(kx::BarColourIndex(*mesh, 1, 2, 10, 9, 0), -1);
  kx::SectionView sv;
  EXPECT_FALSE(kx::MemberSectionView(*mesh, 99, sv));
  mesh->member_view = 1;
  mesh->selected_member = 99;
  EXPECT_TRUE(kxtest::OfKind(Build(), FbItem::kPolygon).empty());
}

}  // namespace
