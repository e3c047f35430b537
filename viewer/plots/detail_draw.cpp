/*
 * Lays out and paints the lower band of the detail view and answers mouse and clipboard requests
 * about its plots. Draw lays out the panels, paints frames and titles, then for each plot takes a
 * snapshot through PanelData and hands it to DrawPlot, and finishes with DrawUpperPanels. Layout
 * fills m_rcPlot and DrawPlot passes m_AxisWindow on to be filled; Readout uses both to turn a
 * pixel into plot values, so it depends on an earlier paint.
 */
#include "viewer/plots/detail_draw.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "viewer/data/mesh_data.h"
#include "viewer/plots/history_plots.h"
#include "viewer/plots/plotter_draw.h"
#include "viewer/data/number_text.h"

namespace {

const CRgb kBlack{0, 0, 0};
const char* const kPlotTitles[3] = {"Plot One", "Plot Two", "Plot Three"};
// Maps plot index k to its panel. The same k indexes the titles, plot slots, m_rcPlot and
// m_AxisWindow, so these must keep one order.
const DetailPanel kPlotPanels[3] = {kPanelPlotOne, kPanelPlotTwo, kPanelPlotThree};

int to_px(float v) { return static_cast<int>(v); }

}  // namespace

// Until the first Layout each plot area is just the point (0, 0), so PlotAt finds no plot at other
// points.
CDetailDrawing::CDetailDrawing() {
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 4; ++i) m_rcPlot[k][i] = m_AxisWindow[k][i] = 0.0f;
}

void CDetailDrawing::Layout(int width, int height) {
  m_rcClient = CRectI{0, 0, width, height};
  const int W = width, H = height;
  const int T = H * 40 / 100;
  // Neighbouring panels compute their shared edge with the same expression, so integer division
  // leaves no gap: a width of 1000 gives edges 0, 333, 666 and 1000.
  m_rcPanel[kPanelPlotThree] = CRectI{0, T, W / 3, H};
  m_rcPanel[kPanelPlotOne] = CRectI{W / 3, T, 2 * W / 3, H};
  m_rcPanel[kPanelPlotTwo] = CRectI{2 * W / 3, T, W, H};
  for (int i = 0; i < 5; ++i)
    m_rcPanel[kPanelSketch + i] = CRectI{i == 0 ? 0 : i * W / 5, 0, (i + 1) * W / 5, T};
  for (int k = 0; k < 3; ++k) {
    const CRectI& p = m_rcPanel[kPlotPanels[k]];
    // Only the panel height sets the square's size. A 480 pixel high panel gives h3 = 160 and a
    // 320 pixel square, whatever the width.
    const int cx = p.CentreX(), cy = p.CentreY(), h3 = p.Height() / 3;
    m_rcPlot[k][0] = static_cast<float>(cx - h3);
    m_rcPlot[k][1] = static_cast<float>(cy - h3);
    m_rcPlot[k][2] = static_cast<float>(cx + h3);
    m_rcPlot[k][3] = static_cast<float>(cy + h3);
  }
}

CPlotPanelData CDetailDrawing::PanelData(const CHistoryPlots& plots, const CMesh3dData& model, int k) {
  CPlotPanelData d;
  const PlotSlot& s = plots.m_PlotSlot[k];
  d.preset = s.nPreset;
  d.ready = s.bDataReady.load() != 0;
  d.first_stage = ModelFirstStage(model);
  // While the data is not ready, neither the lock nor the model's tables are touched, and rows
  // stays empty.
  if (!d.ready) return d;
  std::lock_guard<std::mutex> lock(PlotTableMutex());
  if (const CPlotData* def = model.plot_data[k].GetAt(0)) d.definition = *def;
  const int n = model.plot_rows[k].GetSize();
  // Sized before copying, so a null row leaves a default entry and later rows keep their index.
  d.rows.resize(static_cast<size_t>(n));
  for (int r = 0; r < n; ++r)
    if (const CPlotRow* row = model.plot_rows[k].GetAt(r)) d.rows[static_cast<size_t>(r)] = *row;
  return d;
}

void CDetailDrawing::Draw(CPlotCanvas& dc, const CHistoryPlots& plots, CMesh3dData* model, int width,
                          int height) {
  if (!model) return;
  Layout(width, height);
  dc.SetDefaultPen();
  dc.SetDefaultBrush();
  dc.Rectangle(m_rcClient.left, m_rcClient.top, m_rcClient.right, m_rcClient.bottom);
  for (const CRectI& p : m_rcPanel) dc.Rectangle(p.left, p.top, p.right, p.bottom);

  dc.SetFont(PlotFont::Title);
  dc.SetTextAlign(TextAlign::CentreBaseline);
  for (int k = 0; k < 3; ++k) {
    const CRectI& p = m_rcPanel[kPlotPanels[k]];
    dc.Text(p.CentreX(), p.top + 50, kPlotTitles[k]);
  }
  for (int k = 0; k < 3; ++k) {
    const CPlotPanelData data = PanelData(plots, *model, k);
    if (data.preset == kPresetNone) continue;
    if (!data.ready) {
      const CRectI& p = m_rcPanel[kPlotPanels[k]];
      // DrawPlot for an earlier plot may have changed the font and alignment, so both are set
      // again.
      dc.SetFont(PlotFont::Title);
      dc.SetTextAlign(TextAlign::CentreBaseline);
      dc.Text(p.CentreX(), p.CentreY(), "Loading Data");
      continue;
    }
    DrawPlot(dc, k, data, plots.m_nDetailFirstStage, plots.m_nDetailStage);
  }
  // The section panels and profiles show the Details dialog's stage, read
  // into the detail view's own model.
  DrawUpperPanels(dc, plots, plots.DetailModel() ? *plots.DetailModel() : *model);
  dc.SetDefaultPen();
  dc.SetDefaultBrush();
  dc.SetFont(PlotFont::Default);
  m_bReadoutShown = false;
}

void CDetailDrawing::DrawPlot(CPlotCanvas& dc, int k, const CPlotPanelData& data, int detail_first,
                              int detail_stage) {
  const CPlotData& def = data.definition;
  const CPlotterColumns cols = ChoosePlotterColumns(def);

  // Rows of the definition's range that the table holds.
  const int row_lo = std::max(def.GetFirstRow(), 0);
  // GetRowCount is an exclusive end while row_hi is inclusive: a count of 50 over 4 rows gives 3,
  // and an empty table gives -1, which the test below rejects.
  const int row_hi = std::min(def.GetRowCount(), static_cast<int>(data.rows.size())) - 1;
  // Without an x column, a series or a row there is nothing to scale: the
  // panel keeps its frame and title.
  if (cols.x < 0 || cols.series.empty() || row_hi < row_lo) return;

  // The series over the detail stages, the step into the current stage in
  // heavy red. Rows outside the collected table are never read.
  const int lo = std::max(detail_first - data.first_stage, row_lo);
  // Subtracting the first stage turns stages into rows: stages 3 to 7 with first stage 1 become
  // rows 2 to 6, and stage 60 over ten rows stops at row 9.
  const int hi = std::min(detail_stage - data.first_stage, row_hi);
  const int n = DrawSeriesPlot(dc, def, cols, data.rows, row_lo, row_hi, lo, hi, m_rcPlot[k], m_AxisWindow[k]);
  if (n >= 2) {
    const int mid = to_px((m_rcPlot[k][0] + m_rcPlot[k][2]) / 2), B = to_px(m_rcPlot[k][3]);
    dc.SetPen(kBlack, 1);
    // The legend box grows by 20 pixels per entry: B = 720 and n = 2 put its edges at 785 and 835.
    const int top = B + 65, bottom = B + 75 + 20 * n;
    dc.Line(mid - 70, top, mid + 70, top);
    dc.Line(mid - 70, bottom, mid + 70, bottom);
    dc.Line(mid - 70, top, mid - 70, bottom);
    dc.Line(mid + 70, top, mid + 70, bottom);
  }
  dc.SetDefaultPen();
}

int CDetailDrawing::PlotAt(int mx, int my) const {
  for (int k = 0; k < 3; ++k) {
    const float x = static_cast<float>(mx), y = static_cast<float>(my);
    // Edges count as inside, and the result is one-based so that 0 can mean no plot.
    if (x >= m_rcPlot[k][0] && x <= m_rcPlot[k][2] && y >= m_rcPlot[k][1] && y <= m_rcPlot[k][3]) return k + 1;
  }
  return 0;
}

bool CDetailDrawing::Readout(int mx, int my, CPlotCanvas& measure, CReadout& out) const {
  const int k = PlotAt(mx, my);
  // On a miss, out keeps its previous contents.
  if (k == 0) return false;
  PlotReadout(mx, my, m_rcPlot[k - 1], m_AxisWindow[k - 1], k, measure, out);
  return true;
}

void CDetailDrawing::DrawReadout(CPlotCanvas& dc, const CReadout& r) {
  dc.SetPen(CRgb{200, 200, 200}, 1);
  dc.SetBrush(CRgb{255, 255, 238});
  dc.RoundRect(r.box.left, r.box.top, r.box.right, r.box.bottom, 5, 5);
  dc.SetFont(PlotFont::Default);
  dc.SetTextAlign(TextAlign::LeftBottom);
  dc.Text(r.text_x, r.text_y, r.text);
  dc.SetDefaultPen();
  dc.SetDefaultBrush();
}

std::string CDetailDrawing::ClipboardText(int k, const CPlotPanelData& data) {
  // Plot One plots its two variables against each other; plots Two and
  // Three a variable against the load stage.
  const int c1 = k == 1 ? 1 : 0, c2 = k == 1 ? 2 : 1;
  std::string text;
  const int lo = std::max(data.definition.GetFirstRow(), 0);
  // Exclusive here, unlike row_hi in DrawPlot.
  const int hi = std::min(data.definition.GetRowCount(), static_cast<int>(data.rows.size()));
  for (int r = lo; r < hi; ++r) {
    char line[96];
    const CPlotRow& row = data.rows[static_cast<size_t>(r)];
    std::snprintf(line, sizeof line, "%f \t %f \n", static_cast<double>(row.GetValue(c1)),
                  static_cast<double>(row.GetValue(c2)));
    text += vdata::WithoutNegativeZero(line);
  }
  return text;
}
