// The upper band of the detail view: a schematic sketch of the member's
// section (concrete layer strips, the chosen layer highlighted, bar rows
// with their areas, depth and width) and four bar profiles of the loaded
// stage through the depth of its concrete layers: net strains ex, ey, gxy
// and the concrete shear stress vc. The bars line up with the sketch's
// strips.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>

#include "viewer/data/mesh_data.h"
#include "viewer/plots/detail_draw.h"
#include "viewer/plots/history_plots.h"
#include "viewer/data/number_text.h"

namespace {

const CRgb kGrey{206, 206, 206};
const CRgb kHighlight{210, 103, 30};
const CRgb kSelectedSteel{128, 0, 128};
const CRgb kBars{0, 0, 80};
// More circles than this in a row say nothing more about the section.
constexpr int kMostBars = 50;

int to_px(double v) { return static_cast<int>(v); }

std::string format(const char* f, double v) {
  char text[64];
  std::snprintf(text, sizeof text, f, v);
  return vdata::WithoutNegativeZero(text);
}
std::string format_int(const char* f, int v) {
  char text[64];
  std::snprintf(text, sizeof text, f, v);
  return text;
}

// The section rectangle centred in a panel: 45 % of the width and 65 % of
// the height on either side of the centre.
CRectI section_rect(const CRectI& p) {
  const int cx = p.CentreX(), cy = p.CentreY();
  const int hw = ((p.Width() / 2) * 45) / 100, hh = ((p.Height() / 2) * 65) / 100;
  return CRectI{cx - hw, cy - hh, cx + hw, cy + hh};
}

struct MemberSection {
  int number = 0, index = -1, type = 0;
  int nc = 0, ns = 0;
  const CMemberTypeRecord* rec = nullptr;
};

MemberSection member_section(const CHistoryPlots& plots, const CMesh3dData& m) {
  MemberSection s;
  s.number = plots.m_PlotSlot[0].nItem[0];
  int index = m.element_id.Find5(s.number);
  if (index < 0) index = s.number - 1;
  if (index < 0 || index >= m.GetMemberCount()) return s;
  s.index = index;
  s.type = m.MemberTypeAt(index);
  s.rec = m.MemberType(s.type);
  if (s.rec) {
    s.nc = s.rec->GetConcreteLayerCount();
    s.ns = s.rec->GetRebarLayerCount();
  }
  return s;
}

bool on_output_list(const CMesh3dData& m, int number) {
  for (int i = 0; i < m.output_members.GetSize(); ++i)
    if (const CIntCell* c = m.output_members.GetAt(i); c && c->value == number) return true;
  return false;
}

// The centre of a centred text moved as little as it takes to keep the text
// whole between lo and hi (starting at lo when it is wider: its first digits
// are the ones that must show).
int keep_inside(CPlotCanvas& dc, const std::string& text, int x, int lo, int hi) {
  int cx = 0, cy = 0;
  dc.TextExtent(text, cx, cy);
  const int half = cx / 2 + 2;
  if (hi - lo < 2 * half) return lo + half;
  return std::clamp(x, lo + half, hi - half);
}

bool fits(CPlotCanvas& dc, const std::string& text, int lo, int hi) {
  int cx = 0, cy = 0;
  dc.TextExtent(text, cx, cy);
  return cx + 4 <= hi - lo;
}

void draw_bar_row(CPlotCanvas& dc, const CRectI& panel, const CRectI& sec, const CRebarLayerRecord* bar, int y,
                  bool selected) {
  if (!bar) return;
  const double r = bar->GetBarDiameter() * 60.0 / 100.0;
  const double as = bar->GetArea();
  if (selected) dc.SetBrush(kSelectedSteel);
  if (r > 0) {
    const double count = std::round(as / (M_PI * r * r));
    const int n = count > kMostBars ? kMostBars : count < 0 ? 0 : static_cast<int>(count);
    const double ws = sec.Width();
    for (int k = 0; k < n; ++k) {
      const double cx = sec.left + 0.1 * ws + k * ws / n;
      dc.Ellipse(to_px(cx - r), to_px(y - r), to_px(cx + r), to_px(y + r));
    }
  }
  dc.SetBrush(kBars);
  // The bar area left of the section; where the label font leaves it no
  // room there, in the smaller font, and where that has none either, over
  // the section just above its bars.
  const std::string area = format_int("%d (mm2)", static_cast<int>(as));
  const bool small = !fits(dc, area, panel.left, sec.left);
  if (small) dc.SetFont(PlotFont::Exponent);
  if (!small || fits(dc, area, panel.left, sec.left))
    dc.Text(keep_inside(dc, area, (panel.left + sec.left) / 2, panel.left, sec.left), to_px(y - r / 2), area);
  else
    dc.Text(keep_inside(dc, area, sec.CentreX(), panel.left, panel.right), to_px(y - r - 2), area);
  if (small) dc.SetFont(PlotFont::Label);
}

}  // namespace

void CDetailDrawing::DrawUpperPanels(CPlotCanvas& dc, const CHistoryPlots& plots, const CMesh3dData& m) {
  const CRectI& panel = m_rcPanel[kPanelSketch];
  const CRectI sec = section_rect(panel);
  const MemberSection ms = member_section(plots, m);
  const int maxc = m.Summary() ? m.Summary()->GetMaxConcreteLayers() : 0;
  const int maxs = m.Summary() ? m.Summary()->GetMaxRebarLayers() : 0;
  dc.SetFont(PlotFont::Label);
  dc.SetTextAlign(TextAlign::CentreBaseline);

  // ---- member sketch ----
  dc.SetDefaultPen();
  dc.SetBrush(kGrey);
  dc.Rectangle(sec.left, sec.top, sec.right, sec.bottom);
  const int nc = ms.nc;
  const double p = nc > 0 ? static_cast<double>(sec.Height()) / nc : 0.0;
  for (int j = 0; j < nc; ++j) dc.Line(sec.left, to_px(j * p + sec.top), sec.right, to_px(j * p + sec.top));
  const int c = plots.m_nLayer;
  if (nc > 0 && c >= 1 && c <= nc) {
    dc.SetBrush(kHighlight);
    dc.Rectangle(sec.left, to_px((c - 1) * p + sec.top), sec.right, to_px(c * p + sec.top));
    dc.SetBrush(kGrey);
  }
  dc.Text(panel.CentreX(), panel.top + 30, "Member Sketch");
  // The stage every upper panel shows, below the last profile.
  if (const int stage = plots.DetailModel() == &m ? plots.DetailModelStage() : 0) {
    const CRectI& ex = m_rcPanel[kPanelEx + 3];
    dc.Text(ex.CentreX(), ex.bottom - 10, "Load stage: " + std::to_string(stage));
  }
  // The note in the smaller font, low in the panel, when the panel is too
  // narrow for it in the label font or it would run into the width mark
  // under the section.
  static const char kNote1[] = "Note that this is a sample section sketch,";
  static const char kNote2[] = "not the actual section used in the analysis.";
  int noteW = 0, noteH = 0;
  dc.TextExtent(kNote1, noteW, noteH);
  if (fits(dc, kNote2, panel.left, panel.right) && panel.bottom - 30 - noteH > sec.bottom + 31) {
    dc.Text(panel.CentreX(), panel.bottom - 30, kNote1);
    dc.Text(panel.CentreX() + 5, panel.bottom - 10, kNote2);
  } else {
    dc.SetFont(PlotFont::Exponent);
    dc.Text(keep_inside(dc, kNote1, panel.CentreX(), panel.left, panel.right), panel.bottom - 16, kNote1);
    dc.Text(keep_inside(dc, kNote2, panel.CentreX(), panel.left, panel.right), panel.bottom - 4, kNote2);
    dc.SetFont(PlotFont::Label);
  }

  const int ns = ms.ns;
  auto bar = [&](int j) { return m.rebar_layers.GetAt((ms.type - 1) * maxs + j); };
  dc.SetBrush(kBars);
  int d = 20;
  for (int j = 0; j < ns / 2; ++j, d += 30) draw_bar_row(dc, panel, sec, bar(j), sec.top + d, j + 1 == plots.m_nRebarLayer);
  d = 20;
  for (int j = ns - 1; j >= ns / 2; --j, d += 30)
    draw_bar_row(dc, panel, sec, bar(j), sec.bottom - d, j + 1 == plots.m_nRebarLayer);

  if (ns >= 1 && nc >= 1) {
    int depth = 0;
    for (int j = 0; j < nc; ++j)
      if (const CConcreteLayerRecord* l = m.concrete_layers.GetAt((ms.type - 1) * maxc + j))
        depth += static_cast<int>(l->GetThickness());
    const int R = panel.right;
    dc.Line(R - 50, sec.top, R - 30, sec.top);
    dc.Line(R - 40, sec.top, R - 40, sec.bottom);
    dc.Line(R - 50, sec.bottom, R - 30, sec.bottom);
    // Right of its dimension line in the smaller font, not across it.
    const std::string depthText = format_int("%d", depth);
    dc.SetFont(PlotFont::Exponent);
    int dw = 0, dh = 0;
    dc.TextExtent(depthText, dw, dh);
    dc.Text(keep_inside(dc, depthText, R - 36 + dw / 2, panel.left, R), sec.top + sec.Height() / 2, depthText);
    dc.SetFont(PlotFont::Label);
    const CConcreteLayerRecord* last = m.concrete_layers.GetAt((ms.type - 1) * maxc + nc - 1);
    const int width = last ? static_cast<int>(last->GetWidth()) : 0;
    dc.Line(sec.left, sec.bottom + 30, sec.left, sec.bottom + 10);
    dc.Line(sec.left, sec.bottom + 20, sec.right, sec.bottom + 20);
    dc.Line(sec.right, sec.bottom + 30, sec.right, sec.bottom + 10);
    dc.Text(sec.left + sec.Width() / 2, sec.bottom + 20, format_int("%d", width));
  }
  dc.SetBrush(kGrey);

  // ---- profiles ----
  static const char* const kTitles[4] = {"ex,net (me)", "ey,net (me)", "gxy,net (me)", "vc (MPa)"};
  dc.SetTextOpaque(true);
  const bool has_layers = ms.index >= 0 && nc > 0 && on_output_list(m, ms.number);
  const int L = maxc, M = m.GetMemberCount(), s = m.GetResultStageIndex();
  for (int q = 0; q < 4; ++q) {
    const CRectI& pp = m_rcPanel[kPanelEx + q];
    const CRectI pr = section_rect(pp);
    const int pcx = pp.CentreX();
    dc.SetBrush(kGrey);
    dc.Text(pcx, pp.top + 30, kTitles[q]);
    if (!has_layers) {
      dc.Text(pcx, pp.CentreY(), format_int("No layer results for member %d", ms.number));
      continue;
    }
    std::vector<float> v(static_cast<size_t>(nc), 0.0f);
    for (int j = 0; j < nc; ++j) {
      const int at = (L + 2) * (M * s + ms.index) + j;
      if (q < 3) {
        if (const CNetStrainRecord* r = m.net_strains.GetAt(at))
          v[static_cast<size_t>(j)] = q == 0 ? r->GetEX() : q == 1 ? r->GetEY() : r->GetGXY();
      } else if (const CConcreteStressRecord* r = m.concrete_stresses.GetAt(at)) {
        v[static_cast<size_t>(j)] = r->GetVC();
      }
    }
    dc.Line(pcx, pr.top, pcx, pr.bottom);

    float largest = -3.4e38f, smallest = 3.4e38f, previous = 0.0f;
    int ilarge = 0, ismall = 0, change = -1;
    const bool first_change = q < 2;
    for (int i = 0; i < nc; ++i) {
      const float vi = v[static_cast<size_t>(i)];
      if (vi > largest) largest = vi, ilarge = i;
      if (vi < smallest) smallest = vi, ismall = i;
      const bool flips = (vi > 0 && previous <= 0) || (vi <= 0 && previous > 0);
      if (flips && (!first_change || change < 0)) change = i;
      previous = vi;
    }
    float S = std::fabs(largest);
    if (std::fabs(smallest) > S) S = std::fabs(smallest);
    if (S == 0) S = 1;
    const int hb = ((pr.Width() / 2) * 70) / 100;
    for (int i = 0; i < nc; ++i) {
      dc.SetBrush(i == plots.m_nLayer - 1 ? kHighlight : kGrey);
      dc.Rectangle(pcx, to_px(i * p + pr.top), to_px(pcx + hb * v[static_cast<size_t>(i)] / S),
                   to_px((i + 1) * p + pr.top));
    }
    dc.SetBrush(kGrey);
    // The extremes stay whole inside their own panel, clear of the depth
    // dimension drawn at its right edge.
    const int right = change >= 0 ? pp.right - 52 : pp.right;
    const std::string hi = format("%.3f", largest), lo = format("%.3f", smallest);
    dc.Text(keep_inside(dc, hi, to_px(pcx + hb * largest / S + 60), pp.left, right), to_px((ilarge + 1) * p + pr.top), hi);
    dc.Text(keep_inside(dc, lo, to_px(pcx + hb * smallest / S - 60), pp.left, right), to_px((ismall + 1) * p + pr.top),
            lo);
    if (change >= 0) {
      const double t = (nc - change) * p;
      const int R = pp.right, y1 = to_px(change * p + pr.top), y2 = to_px(nc * p + pr.top);
      dc.Line(R - 50, y1, R - 30, y1);
      dc.Line(R - 40, y1, R - 40, y2);
      dc.Line(R - 50, y2, R - 30, y2);
      // Beside its dimension line, not across it: right of it in the smaller
      // font, clear of the bars on its left.
      const std::string depth = format("%.1f", t);
      dc.SetFont(PlotFont::Exponent);
      int cx = 0, cy = 0;
      dc.TextExtent(depth, cx, cy);
      dc.Text(keep_inside(dc, depth, R - 36 + cx / 2, pp.left, R), to_px(pr.top + change * p + t / 2), depth);
      dc.SetFont(PlotFont::Label);
    }
  }
  dc.SetTextOpaque(false);
}
