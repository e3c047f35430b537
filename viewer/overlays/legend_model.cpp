/*
 * Turns the mesh's result lists into the texts, colours and layer rules of the legend, with no
 * window involved. RefreshLegend assembles one frame: it decides whether the layer controls apply,
 * then fills either the materials key or the contour bands. The contour path takes its range from
 * ShownLegendRange, which first asks ComputeLegendRange whether the lists hold data. The layer
 * functions share LayerCount as their upper limit, and ApplyLegendLayer writes the chosen layer
 * back to the mesh and redraws the contour.
 */
#include "viewer/overlays/legend_model.h"

#include <cmath>
#include <cstdio>

#include "viewer/data/colour.h"
#include "viewer/overlays/legend_table.h"
#include "viewer/scene/mesh.h"
#include "viewer/data/number_text.h"

namespace overlays {
namespace {

// Just under the largest float, so the first value read replaces both bounds. ShownLegendRange
// also refuses contour bounds of this size.
constexpr float kRangeStart = 3.4e38f;

bool IsNodeFamily(int f) { return f == 1 || f == 2; }
bool IsMemberFamily(int f) { return f == 14 || f == 15; }

// Stage slot of the per-stage lists: the frame edition holds the current
// stage alone, in slot 0.
int StageSlot(const CMesh3d& mesh) {
  if (mesh.GetStructureType() == kFrameEdition) return 0;
  return mesh.GetResultStageIndex() > 0 ? mesh.GetResultStageIndex() : 0;
}

// The stage count the layered contours divide a list by (at least 1).
int StageCount(const CMesh3d& mesh) {
  const CStageControl* sc = mesh.StageControl();
  if (sc && sc->GetStageCount() > 0) return sc->GetStageCount();
  return mesh.stage_count > 0 ? mesh.stage_count : 1;
}

// Record j (0 .. L + 1) of member index k's block in stage slot s of a
// layered list, counted as the layered contours count it; -1 outside.
int BlockRecord(int records, int stages, int L, int k, int s, int j) {
  if (L + 2 <= 0 || k < 0 || j < 0 || j > L + 1 || records <= 0) return -1;
  // A block is L layer records, then the minimum (j = L) and the maximum (j = L + 1); b is the
  // number of blocks per stage. With 40 records, 2 stages and L = 3, b is 4, and member 1 in slot
  // 1 has its minimum at 5 * (1 + 4) + 3 = 28.
  const long long b = records / (stages < 1 ? 1 : stages) / (L + 2);
  const long long idx = (long long)(L + 2) * (k + b * s) + j;
  return idx < 0 || idx >= records ? -1 : int(idx);
}

void Widen(LegendRange& r, float v) {
  if (v < r.lo) r.lo = v;
  if (v > r.hi) r.hi = v;
}

LegendRange MinMaxRecords(const CMesh3d& mesh, const LegendSource& src, int at) {
  LegendRange r;
  float lo = 0, hi = 0;
  // The maximum directly follows the minimum. If either read fails, the range stays 0 to 0 and not
  // found.
  if (at >= 0 && src.read(mesh, at, lo) && src.read(mesh, at + 1, hi)) {
    r.lo = lo;
    r.hi = hi;
    r.found = true;
  }
  return r;
}

}  // namespace

std::string FormatLegendNumber(float v) {
  const float a = std::fabs(v);
  // The format is picked before rounding, so 999.96 still takes "%.1f" and prints "1000.0".
  const char* f = a >= 1000 ? "%.0f" : a >= 100 ? "%.1f" : a >= 10 ? "%.2f" : "%.3f";
  char buf[64];
  std::snprintf(buf, sizeof buf, f, double(v));
  // A small negative such as -0.0004 arrives here as "-0.000".
  return vdata::WithoutNegativeZero(buf);
}

std::string FormatLegendWhole(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0d", n);
  return buf;
}

BandTexts LegendValueTexts(float lo, float hi) {
  BandTexts t;
  const float width = hi - lo;
  const float step = float(double(width) / 19.0);
  // Also the path of a range that was not found: its 0 to 0 gives "0.000" and nineteen dashes.
  if (step == 0.0f) {
    t[0] = FormatLegendNumber(lo);
    for (int i = 1; i < kLegendBands; ++i) t[size_t(i)] = "-";
    return t;
  }
  // For 0 to 190 the step is 10, so band 1 reads "10.00" and band 19 "190.0".
  for (int i = 0; i < kLegendBands; ++i) t[size_t(i)] = FormatLegendNumber(float(i) * step + lo);
  return t;
}

int LegendSwatchEntry(int band) {
  // Band 1 gives 13 (13.42 truncated) and band 19 gives 255.
  const int k = int(double(band) / 19.0 * 255.0);
  return k > 255 ? 255 : k < 0 ? 0 : k;
}

int MaterialSwatchCount(int memberTypes) { return memberTypes < 1 ? 1 : memberTypes > 20 ? 20 : memberTypes; }

int MaterialSwatchEntry(int i, int swatches) {
  // A single swatch would otherwise divide by zero below. Three swatches take entries 0, 127 and
  // 255.
  if (swatches <= 1) return 0;
  const int k = int(float(i) / float(swatches - 1) * 255.0f);
  return k > 255 ? 255 : k < 0 ? 0 : k;
}

BandTexts MaterialTexts(int swatches) {
  BandTexts t;
  for (int i = 0; i < kLegendBands; ++i) t[size_t(i)] = i < swatches ? "Concrete " + FormatLegendWhole(i + 1) : "-";
  return t;
}

LegendRange ComputeLegendRange(const CMesh3d& mesh, int family, int component) {
  const LegendSource src = LegendRangeSource(family, component);
  if (!src.IsSet()) return {};
  const int records = LegendListSize(mesh, src.list);
  if (records == 0) return {};
  // Either bar list being empty means no range for any reinforcement component.
  if (family == 10 && (mesh.long_rebars.IsEmpty() || mesh.trans_rebars.IsEmpty())) return {};
  const int s = StageSlot(mesh);

  if (IsNodeFamily(family) || IsMemberFamily(family)) {
    const long long n = IsNodeFamily(family) ? mesh.GetNodeCount() : mesh.GetMemberCount();
    // Each stage holds n values followed by its minimum and maximum, hence the stride n + 2. With
    // 4 nodes, slot 1 has its minimum at 4 + 6 = 10 and its maximum at 11.
    const long long at = n + (n + 2) * s;
    return MinMaxRecords(mesh, src, at < records ? int(at) : -1);
  }

  const CModelSummary* sum = mesh.Summary();
  // L sets the block length, so it must be the layer count of the same kind as the list being
  // read.
  const int L = !sum ? 0 : src.kind == LegendKind::kRebarLayer ? sum->GetMaxRebarLayers() : sum->GetMaxConcreteLayers();
  const int stages = StageCount(mesh);
  if (mesh.member_view) {
    // In the member view, j = L selects the minimum record of the member's block; the selected
    // layer plays no part.
    const int k = mesh.element_id.Find5(mesh.selected_member);
    return MinMaxRecords(mesh, src, BlockRecord(records, stages, L, k, s, L));
  }
  // Over the output members at the selected layer; members not in the
  // model, and records outside the list, are passed over.
  LegendRange r{kRangeStart, -kRangeStart, false};
  const int layer = mesh.selected_layer;
  for (int i = 0; i < mesh.output_members.GetSize(); ++i) {
    const CIntCell* c = mesh.output_members.GetAt(i);
    if (!c || c->value < 0) continue;
    const int k = mesh.element_id.Find5(c->value);
    // Layers count from 1 but records from 0. A layer outside 1 to L matches no member, so the
    // result is not found.
    if (layer < 1 || layer > L) continue;
    const int idx = BlockRecord(records, stages, L, k, s, layer - 1);
    float v = 0;
    if (idx < 0 || !src.read(mesh, idx, v)) continue;
    Widen(r, v);
    r.found = true;
  }
  // Returns zeros instead of letting the inverted start bounds reach the texts.
  if (!r.found) return {};
  return r;
}

LegendRange ShownLegendRange(const CMesh3d& mesh, int family, int component) {
  const LegendRange own = ComputeLegendRange(mesh, family, component);
  // Checked first, so a contour range left in the mesh is not shown for a pair without data.
  if (!own.found) return own;
  const float lo = mesh.legend_min, hi = mesh.legend_max;
  // The contour's bounds count only if they belong to this very pair, outside the member view, and
  // are finite and in order.
  const bool coloured = mesh.result_family == family && mesh.result_component == component && !mesh.member_view &&
                        std::isfinite(lo) && std::isfinite(hi) && lo <= hi && std::fabs(lo) < kRangeStart &&
                        std::fabs(hi) < kRangeStart;
  return coloured ? LegendRange{lo, hi, true} : own;
}

LayerLimits ModelLayerLimits(const CMesh3d& mesh) {
  LayerLimits l;
  if (const CModelSummary* s = mesh.Summary()) {
    l.maxConcrete = s->GetMaxConcreteLayers();
    l.maxRebar = s->GetMaxRebarLayers();
  }
  return l;
}

namespace {
// The number of layers the controls step through; -1 for reinforcement
// without a direction (no layers to step).
int LayerCount(int family, int component, const LayerLimits& limits) {
  if (family != 10) return limits.maxConcrete;
  switch (RebarDirection(component)) {
    case 0:
    case 1: return limits.maxRebar;
    case 2: return limits.maxConcrete;
  }
  return -1;
}
}  // namespace

int ClampLegendLayer(int layer, int family, int component, const LayerLimits& limits) {
  const int n = LayerCount(family, component, limits);
  // The upper limit comes first, so a model with 0 layers still yields 1. With 5 layers, 9 becomes
  // 5 and -3 becomes 1; a count of -1 leaves the top open.
  if (n >= 0 && layer > n) layer = n;
  return layer < 1 ? 1 : layer;
}

int NextLegendLayer(int layer, int family, int component, const LayerLimits& limits) {
  const int n = LayerCount(family, component, limits);
  // At the last layer, or with a count of -1, the layer stays as it is.
  return n >= 0 && layer + 1 <= n ? layer + 1 : layer;
}

int PreviousLegendLayer(int layer) { return layer - 1 > 0 ? layer - 1 : layer; }

LegendFrame RefreshLegend(const CMesh3d& mesh, int family, int component) {
  LegendFrame f;
  const LayerLimits limits = ModelLayerLimits(mesh);
  const int shown = mesh.result_family;
  // The controls follow the family the mesh displays, whereas the title, range text and values
  // follow the arguments.
  if (!mesh.member_view && !IsNodeFamily(shown) && !IsMemberFamily(shown)) {
    f.layerControlsEnabled = true;
    f.setRangeText = true;
    const int n = LayerCount(family, component, limits);
    f.rangeText = n < 0 ? std::string() : "(1 - " + FormatLegendWhole(n) + ")";
  }
  f.title = LegendTitle(family, component);
  f.meshLayer = mesh.selected_layer;
  // Leaves setValues false and paint at kNoSwatches, with the title and layer state already filled
  // in.
  if (family == 0) return f;

  CSpectrumTable table;
  table.BuildSpectrum();
  auto entry = [&](int k) {
    return Rgb{table.GetRed(uint8_t(k)), table.GetGreen(uint8_t(k)), table.GetBlue(uint8_t(k))};
  };
  f.setValues = true;
  if (family == 3) {
    const CModelSummary* s = mesh.Summary();
    const int n = MaterialSwatchCount(s ? s->GetMemberTypeCount() : 0);
    f.paint = LegendFrame::kMaterials;
    // Swatches past the last member type turn grey, matching the "-" texts of MaterialTexts.
    for (int i = 0; i < kLegendBands; ++i) f.swatches[size_t(i)] = i < n ? entry(MaterialSwatchEntry(i, n)) : kUnusedSwatch;
    f.values = MaterialTexts(n);
    return f;
  }
  f.paint = LegendFrame::kContour;
  for (int i = 0; i < kLegendBands; ++i) f.swatches[size_t(i)] = entry(LegendSwatchEntry(i));
  f.range = ShownLegendRange(mesh, family, component);
  f.values = LegendValueTexts(f.range.lo, f.range.hi);
  return f;
}

void ApplyLegendLayer(CMesh3d& mesh, int layer, int family, int component, const ContourArgs& a) {
  // Must precede the contour call, which receives no layer argument. The value is stored
  // unclamped, so limit it with ClampLegendLayer beforehand.
  mesh.selected_layer = layer;
  switch (family) {
    case 5: mesh.ColorByTotalStress(a.kind, component, a.drawMode, a.colourMode, a.caption); break;
    case 6: mesh.ColorByTotalStrain(a.kind, component, a.drawMode, a.colourMode, a.caption); break;
    case 7: mesh.ColorByPrincipalStress(a.kind, component, a.drawMode, a.colourMode, a.caption); break;
    case 8: mesh.ColorByPrincipalStrain(a.kind, component, a.drawMode, a.colourMode, a.caption); break;
    case 10: mesh.ColorByReinforcement(a.kind, component, a.drawMode, a.colourMode, a.caption); break;
    default: break;
  }
}

}  // namespace overlays
