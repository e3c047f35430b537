#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "viewer/plots/detail_draw.h"
#include "viewer/plots/history_plots.h"
#include "viewer/plots/plots_fixture.h"
#include "viewer/plots/pushover_fixture.h"

namespace {

using Canvas = CRecordingCanvas;
using Kind = CRecordingCanvas::Kind;

const CRgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

// A plot table over stages 1..n: column 0 the stage, then the given columns.
CPlotPanelData table(int n, float (*col1)(int), float (*col2)(int) = nullptr) {
  CPlotPanelData d;
  d.preset = 4;
  d.ready = true;
  d.first_stage = 1;
  d.definition.SetIncludeFlag(0, 1);
  d.definition.SetIncludeFlag(1, 1);
  d.definition.SetVariableName(1, "N (kN)");
  if (col2) {
    d.definition.SetIncludeFlag(2, 1);
    d.definition.SetVariableName(2, "V (kN)");
  }
  d.definition.SetFirstRow(0);
  d.definition.SetRowCount(n);
  for (int s = 1; s <= n; ++s)
    d.rows.emplace_back(static_cast<float>(s), col1(s), col2 ? col2(s) : 0.0f);
  return d;
}

TEST(DetailView, LayoutOfAThousandByEightHundredClient) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  EXPECT_EQ(v.m_rcPanel[kPanelPlotThree], (CRectI{0, 320, 333, 800}));
  EXPECT_EQ(v.m_rcPanel[kPanelPlotOne], (CRectI{333, 320, 666, 800}));
  EXPECT_EQ(v.m_rcPanel[kPanelPlotTwo], (CRectI{666, 320, 1000, 800}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v.m_rcPanel[kPanelSketch + i], (CRectI{200 * i, 0, 200 * (i + 1), 320}));
  // Plot One: the square of half side 480 / 3 about (499, 560).
  const float one[4] = {339, 400, 659, 720};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v.m_rcPlot[0][i], one[i]);
  EXPECT_FLOAT_EQ(v.m_rcPlot[2][0], 166 - 160);
  EXPECT_FLOAT_EQ(v.m_rcPlot[1][2], 833 + 160);
}

// The whole view on the hand model: frames, titles, a none plot, a plot
// still loading.
TEST(DetailView, PanelsTitlesAndLoadingPlots) {
  plotstest::HandModel hm(3, 2, 2, 2, 5);
  CHistoryPlots h;
  h.m_pSceneGraph = &hm.scene;
  h.InitPlotRecords();
  h.m_PlotSlot[0].nPreset = 4;
  h.m_PlotSlot[0].bDataReady = 0;  // still collecting
  h.m_PlotSlot[1].nPreset = 9;     // none
  h.m_PlotSlot[2].nPreset = 5;
  h.m_PlotSlot[2].bDataReady = 0;
  Canvas dc;
  CDetailDrawing v;
  v.Draw(dc, h, hm.m, 1000, 800);
  // The client and its eight panels, outlined with the default pen.
  const auto rects = dc.Of(Kind::Rectangle);
  ASSERT_GE(rects.size(), 9u);
  EXPECT_EQ(rects[0].x2, 1000);
  EXPECT_EQ(rects[1].x1, 333);  // plot One first
  EXPECT_TRUE(rects[1].default_pen);
  const Canvas::Op* title = dc.FindText("Plot One");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x1, 499);
  EXPECT_EQ(title->y1, 370);
  EXPECT_EQ(title->font, PlotFont::Title);
  ASSERT_NE(dc.FindText("Plot Two"), nullptr);
  EXPECT_EQ(dc.FindText("Plot Three")->x1, 166);
  // "Loading Data" centred in plots One and Three; plot Two has nothing more.
  auto loading = dc.Within(Kind::Text, 0, 320, 1000, 800);
  int shown = 0;
  for (const auto& op : loading)
    if (op.text == "Loading Data") {
      ++shown;
      EXPECT_TRUE((op.x1 == 499 || op.x1 == 166) && op.y1 == 560) << op.x1 << "," << op.y1;
    }
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(dc.Within(Kind::Line, 666, 321, 1000, 800).empty());
}

// x = load stage 1..40 and a positive series y = 2 s: windows 0..45 (9 steps
// of 5) and 0..90 (9 steps of 10); the axes stand at the windows' minima,
// the x labels 24 pixels below the bottom line. Plot One's area is
// (339, 400)-(659, 720).
TEST(DetailView, HistoryPlotAxesSegmentsAndCurrentStage) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  const CPlotPanelData d = table(40, [](int s) { return 2.0f * s; });
  Canvas dc;
  v.DrawPlot(dc, 0, d, 3, 7);
  EXPECT_FLOAT_EQ(v.m_AxisWindow[0][0], 0);
  EXPECT_FLOAT_EQ(v.m_AxisWindow[0][1], 45);
  EXPECT_FLOAT_EQ(v.m_AxisWindow[0][2], 0);
  EXPECT_FLOAT_EQ(v.m_AxisWindow[0][3], 90);

  // Axis lines: three horizontal (axis, bottom, top) shifted 6 px right,
  // three vertical (axis, left, right) shifted 6 px up.
  const auto lines = dc.Of(Kind::Line);
  auto has = [&](int x1, int y1, int x2, int y2, CRgb pen, int width) {
    for (const auto& l : lines)
      if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2 && l.pen == pen && l.pen_width == width) return true;
    return false;
  };
  EXPECT_TRUE(has(345, 720, 665, 720, kBlack, 1));
  EXPECT_TRUE(has(345, 400, 665, 400, kBlack, 1));
  EXPECT_TRUE(has(339, 714, 339, 394, kBlack, 1));
  EXPECT_TRUE(has(659, 714, 659, 394, kBlack, 1));
  // Ticks: a major one at x = 5 (374.55 -> 374), a minor one at x = 1.
  EXPECT_TRUE(has(374, 726, 374, 714, kBlack, 1));
  EXPECT_TRUE(has(346, 723, 346, 717, kBlack, 0));
  // Labels under the axis; titles.
  const Canvas::Op* zero = nullptr;
  const Canvas::Op* last = nullptr;
  for (const auto& t : dc.Of(Kind::Text)) {
    if (t.text == "0" && t.y1 == 744) zero = &t;
    if (t.text == "45") last = &t;
  }
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->x1, 339);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->y1, 744);
  EXPECT_EQ(last->font, PlotFont::Label);
  EXPECT_EQ(dc.FindText("90")->x1, 339 - 24);
  EXPECT_EQ(dc.FindText("Load Stage")->y1, 765);
  EXPECT_EQ(dc.FindText("N (kN)")->font, PlotFont::Vertical);
  EXPECT_EQ(dc.FindText("N (kN)")->x1, 299);
  EXPECT_EQ(dc.FindText("x10"), nullptr);

  // Stages 3..7 joined in blue; the step from 6 to 7 again in heavy red.
  auto at = [](int s, int& x, int& y) {
    x = static_cast<int>(s / 45.0f * 320 + 339);
    y = static_cast<int>(2.0f * s / 90.0f * (400 - 720) + 720);
  };
  int blue = 0;
  for (const auto& l : lines)
    if (l.pen == kBlue && l.pen_width == 2) ++blue;
  EXPECT_EQ(blue, 4);
  int x6, y6, x7, y7, x3, y3, x4, y4;
  at(6, x6, y6);
  at(7, x7, y7);
  at(3, x3, y3);
  at(4, x4, y4);
  EXPECT_TRUE(has(x3, y3, x4, y4, kBlue, 2));
  EXPECT_TRUE(has(x6, y6, x7, y7, kRed, 5));

  // The first stage alone: only the axes.
  Canvas one;
  v.DrawPlot(one, 0, d, 1, 1);
  for (const auto& l : one.Of(Kind::Line)) EXPECT_EQ(l.pen, kBlack);
}

TEST(DetailView, NegativeSeriesPutsTheAxisAtTheTop) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  v.DrawPlot(dc, 0, table(10, [](int s) { return -3.0f * s; }), 1, 10);
  // y data -30..-3: window -30..0; the horizontal axis at the top edge (y
  // 400), its labels 18 pixels above it.
  EXPECT_FLOAT_EQ(v.m_AxisWindow[0][3], 0);
  bool label_above = false;
  for (const auto& t : dc.Of(Kind::Text))
    if (t.font == PlotFont::Label && t.y1 == 382) label_above = true;
  EXPECT_TRUE(label_above);
}

TEST(DetailView, TwoSeriesGetALegendAndNoVerticalTitle) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  v.DrawPlot(dc, 0, table(10, [](int s) { return 1.0f * s; }, [](int s) { return 2.0f * s; }), 1, 10);
  const Canvas::Op* n = dc.FindText("N (kN)");
  const Canvas::Op* vv = dc.FindText("V (kN)");
  ASSERT_NE(n, nullptr);
  ASSERT_NE(vv, nullptr);
  EXPECT_EQ(n->font, PlotFont::Title);
  EXPECT_EQ(n->x1, 499 + 55);
  EXPECT_EQ(n->y1, 720 + 84);
  EXPECT_EQ(vv->y1, 720 + 104);
  int box = 0;
  for (const auto& l : dc.Of(Kind::Line))
    if (l.pen == kBlack && ((l.y1 == 785 && l.y2 == 785) || (l.y1 == 835 && l.y2 == 835))) ++box;
  EXPECT_EQ(box, 2);
}

TEST(DetailView, HoverReadoutUsesThePlotsOwnWindow) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  v.DrawPlot(dc, 0, table(40, [](int s) { return 2.0f * s; }), 1, 40);
  v.DrawPlot(dc, 1, table(10, [](int s) { return -3.0f * s; }), 1, 10);
  CReadout r;
  ASSERT_TRUE(v.Readout(499, 560, dc, r));
  EXPECT_EQ(r.plot, 1);
  EXPECT_EQ(r.text, "X: 22.50, Y: 45.00");
  // 18 characters of 8 px, 16 px high.
  EXPECT_EQ(r.box, (CRectI{502, 539, 656, 559}));
  EXPECT_EQ(r.text_x, 507);
  EXPECT_EQ(r.text_y, 557);
  // Plot Two (x window 1..11, y window -40..0), at its area's top-left.
  ASSERT_TRUE(v.Readout(673, 400, dc, r));
  EXPECT_EQ(r.plot, 2);
  EXPECT_EQ(r.text, "X: 1.00, Y: 0.00");
  EXPECT_FALSE(v.Readout(5, 5, dc, r));
  Canvas box;
  CDetailDrawing::DrawReadout(box, r);
  ASSERT_EQ(box.Of(Kind::RoundRect).size(), 1u);
  EXPECT_EQ(box.Of(Kind::RoundRect)[0].brush, (CRgb{255, 255, 238}));
  EXPECT_EQ(box.Of(Kind::Text)[0].align, TextAlign::LeftBottom);
}

TEST(DetailView, ClipboardTextOfAStressStrainPlot) {
  CPlotPanelData d;
  d.definition.SetFirstRow(0);
  d.definition.SetRowCount(3);
  d.rows = {CPlotRow(1, 0.5f, 100), CPlotRow(2, 1.0f, 200), CPlotRow(3, 1.5f, 250), CPlotRow(4, 9, 9)};
  EXPECT_EQ(CDetailDrawing::ClipboardText(1, d),
            "0.500000 \t 100.000000 \n1.000000 \t 200.000000 \n1.500000 \t 250.000000 \n");
  EXPECT_EQ(CDetailDrawing::ClipboardText(2, d), "1.000000 \t 0.500000 \n2.000000 \t 1.000000 \n3.000000 \t 1.500000 \n");
  // A row count past the table reads only the rows there are.
  d.definition.SetRowCount(50);
  const std::string all = CDetailDrawing::ClipboardText(1, d);
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
}

TEST(DetailView, RowsBeyondTheTableAreNotRead) {
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  // The detail stage past the 10 collected rows: segments up to the last row.
  v.DrawPlot(dc, 0, table(10, [](int s) { return 1.0f * s; }), 1, 60);
  int blue = 0;
  for (const auto& l : dc.Of(Kind::Line))
    if (l.pen == kBlue) ++blue;
  EXPECT_EQ(blue, 9);
  // Empty table: the frame only.
  Canvas none;
  CPlotPanelData empty;
  empty.ready = true;
  empty.definition.SetIncludeFlag(0, 1);
  empty.definition.SetIncludeFlag(1, 1);
  v.DrawPlot(none, 0, empty, 1, 1);
  EXPECT_TRUE(none.ops.empty());
}

// ---- the upper band ----------------------------------------------------------

// Member 1 of the pushover column at stage 5, cracked at its bottom layer:
// 20 concrete layers of 25 mm in a sketch panel of 200 x 320 (section
// (55, 56)-(145, 264), pitch 10.4), two bar layers of three 20 mm bars, and
// the profiles' bars equal to the stage file's net strains and shear
// stresses.
TEST(DetailViewSection, PushoverMemberAtACrackedStage) {
  plotstest::Pushover job;
  ASSERT_TRUE(job.loaded);
  CMesh3dData& m = *job.mesh;
  m.ReadNextStageFile(4);
  ASSERT_EQ(m.last_stage_status, 1);
  const std::string a5e = plotstest::Pushover::StageFile(5);
  const size_t member = a5e.find("MEMBER :   1\n");
  ASSERT_NE(member, std::string::npos);
  size_t after = 0;
  const plotstest::Rows cracks = plotstest::TableRows(a5e, "CRACK CONDITIONS", member, &after);
  const plotstest::Rows net = plotstest::TableRows(a5e, "NET STRAINS", member);
  const plotstest::Rows conc = plotstest::TableRows(a5e, "CONCRETE STRESSES", member);
  ASSERT_EQ(net.size(), 20u);
  ASSERT_EQ(conc.size(), 20u);
  ASSERT_GT(cracks[0][1], 0.0) << "stage 5 should be cracked";

  CHistoryPlots h;
  h.m_pSceneGraph = &job.scene;
  h.InitPlotRecords();
  h.m_PlotSlot[0].nItem[0] = 1;
  h.m_nLayer = 4;
  h.m_nRebarLayer = 1;
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  v.DrawUpperPanels(dc, h, m);

  // Sketch: the section, 20 strip lines from its top edge, the fourth strip
  // highlighted.
  const auto rects = dc.Within(Kind::Rectangle, 0, 0, 199, 320);
  ASSERT_GE(rects.size(), 2u);
  EXPECT_EQ(rects[0].x1, 55);
  EXPECT_EQ(rects[0].y1, 56);
  EXPECT_EQ(rects[0].x2, 145);
  EXPECT_EQ(rects[0].y2, 264);
  EXPECT_EQ(rects[1].brush, (CRgb{210, 103, 30}));
  EXPECT_EQ(rects[1].y1, static_cast<int>(3 * 10.4 + 56));
  EXPECT_EQ(rects[1].y2, static_cast<int>(4 * 10.4 + 56));
  int strips = 0;
  for (const auto& l : dc.Within(Kind::Line, 55, 56, 55, 264))
    if (l.x2 == 145 && l.y1 == l.y2) {
      EXPECT_EQ(l.y1, static_cast<int>(strips * 10.4 + 56));
      ++strips;
    }
  EXPECT_EQ(strips, 20);
  // Bars: 942 mm2 of 20 mm bars drawn with r = 12: 942 / (144 pi) = 2.08
  // -> two circles per row, the upper row 20 px below the top edge in the
  // selected-steel colour, the lower row 20 px above the bottom edge.
  const auto circles = dc.Of(Kind::Ellipse);
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_EQ(circles[0].x1, 64 - 12);
  EXPECT_EQ(circles[0].y1, 76 - 12);
  EXPECT_EQ(circles[0].x2, 64 + 12);
  EXPECT_EQ(circles[1].x1, 109 - 12);
  EXPECT_EQ(circles[0].brush, (CRgb{128, 0, 128}));
  EXPECT_EQ(circles[2].y1, 244 - 12);
  EXPECT_EQ(circles[2].brush, (CRgb{0, 0, 80}));
  EXPECT_NE(dc.FindText("942 (mm2)"), nullptr);
  EXPECT_NE(dc.FindText("500"), nullptr);  // depth: 20 x 25 mm
  EXPECT_NE(dc.FindText("300"), nullptr);  // width
  EXPECT_NE(dc.FindText("Note that this is a sample section sketch,"), nullptr);

  // Profiles: bar i of a panel ends at centre + 31 v_i / S, S the largest
  // magnitude; the labels give the largest and the smallest value.
  struct Profile { int panel; const plotstest::Rows* rows; int col; const char* title; };
  for (const Profile p : {Profile{1, &net, 3, "ex,net (me)"}, Profile{2, &net, 4, "ey,net (me)"},
                          Profile{3, &net, 5, "gxy,net (me)"}, Profile{4, &conc, 3, "vc (MPa)"}}) {
    SCOPED_TRACE(p.title);
    const int left = 200 * p.panel, cx = left + 100;
    EXPECT_NE(dc.FindText(p.title), nullptr);
    double S = 0, hi = -1e30, lo = 1e30;
    for (const auto& r : *p.rows) {
      const double val = r[static_cast<size_t>(p.col)];
      ASSERT_TRUE(std::isfinite(val));
      S = std::max(S, std::fabs(val));
      hi = std::max(hi, val);
      lo = std::min(lo, val);
    }
    if (S == 0) S = 1;
    std::vector<CRecordingCanvas::Op> bars;
    for (const auto& r : dc.Within(Kind::Rectangle, cx, 56, cx, 264))
      if (r.x1 == cx) bars.push_back(r);
    ASSERT_EQ(bars.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
      const double val = (*p.rows)[i][static_cast<size_t>(p.col)];
      EXPECT_NEAR(bars[i].x2, cx + 31 * val / S, 1.0) << i;
      EXPECT_EQ(bars[i].y1, static_cast<int>(i * 10.4 + 56));
      EXPECT_EQ(bars[i].brush, i == 3 ? (CRgb{210, 103, 30}) : (CRgb{206, 206, 206}));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", hi);
    EXPECT_NE(dc.FindText(text), nullptr) << text;
    std::snprintf(text, sizeof text, "%.3f", lo);
    EXPECT_NE(dc.FindText(text), nullptr) << text;
  }
}

TEST(DetailViewSection, MemberWithoutLayerResultsAndProfilesDuringAPass) {
  plotstest::HandModel hm(3, 2, 2, 2, 1);
  CHistoryPlots h;
  h.m_pSceneGraph = &hm.scene;
  h.InitPlotRecords();
  h.m_PlotSlot[0].nItem[0] = 2;  // not on the detailed-output list
  CDetailDrawing v;
  v.Layout(1000, 800);
  Canvas dc;
  v.DrawUpperPanels(dc, h, *hm.m);
  int notes = 0;
  for (const auto& t : dc.Of(Kind::Text)) notes += t.text == "No layer results for member 2";
  EXPECT_EQ(notes, 4);
  // A member number the model does not have: the sketch outline only.
  h.m_PlotSlot[0].nItem[0] = 77;
  Canvas none;
  v.DrawUpperPanels(none, h, *hm.m);
  EXPECT_TRUE(none.Of(Kind::Ellipse).empty());
}

}  // namespace

namespace {

// The detail view follows its Details dialog: the dialog's stage is read
// into the detail view's own model, its upper panels name that stage and
// show its layer results, and the job's model stays at the stage the main
// view shows.
TEST(DetailViewSection, UpperPanelsShowTheDetailsDialogsStageNamed) {
  plotstest::Pushover job;
  ASSERT_TRUE(job.loaded);
  CHistoryPlots h;
  h.m_pSceneGraph = &job.scene;
  h.InitPlotRecords();
  h.m_PlotSlot[0].nItem[0] = 1;
  h.LoadStage(41);
  ASSERT_NE(h.DetailModel(), nullptr);
  EXPECT_EQ(h.DetailModelStage(), 41);
  EXPECT_EQ(job.mesh->current_stage_index, 0);
  EXPECT_EQ(job.mesh->loaded_stage_index, 0);
  for (int stage : {41, 1}) {
    const std::string a5e = plotstest::Pushover::StageFile(stage);
    const size_t member = a5e.find("MEMBER :   1\n");
    ASSERT_NE(member, std::string::npos);
    const plotstest::Rows net = plotstest::TableRows(a5e, "NET STRAINS", member);
    ASSERT_FALSE(net.empty());
    const CMesh3dData& m = stage == 41 ? *h.DetailModel() : *job.mesh;
    ASSERT_NE(m.net_strains.GetAt(0), nullptr);
    // NC, TEMP, ECT, EX: the layer's net strain ex.
    EXPECT_NEAR(m.net_strains.GetAt(0)->GetEX(), net[0][3], 1e-3) << stage;
  }
  CDetailDrawing v;
  Canvas dc;
  v.Draw(dc, h, job.mesh, 1000, 800);
  int named = 0;
  for (const auto& t : dc.Of(Kind::Text)) named += t.text == "Load stage: 41";
  EXPECT_EQ(named, 1);
  // A stage whose file is missing keeps the stage read before.
  h.LoadStage(81);
  EXPECT_EQ(h.DetailModelStage(), 41);
}

}  // namespace
