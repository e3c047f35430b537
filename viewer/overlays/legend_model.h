// What the colour legend shows, without windows: the band values and their
// number formats, the swatch colours, the materials key, the value range of
// the displayed result and the rules of the layer controls.
//
// Twenty bands cover the range in 19 equal steps, so band 0 shows the
// minimum and band 19 the maximum. Swatches take their colours from the
// default contour table. The layer controls step the concrete layer (or,
// for reinforcement results, the bar layer of the component's direction)
// that the layered contours are drawn at.
#pragma once
#include <array>
#include <string>

class CMesh3d;

namespace overlays {

constexpr int kLegendBands = 20;
using BandTexts = std::array<std::string, kLegendBands>;

// A legend number by its size: "%.0f" from 1000 (absolute), "%.1f" from
// 100, "%.2f" from 10, "%.3f" below.
std::string FormatLegendNumber(float v);
// A whole number as legend texts print it ("%.0d": nothing for 0).
std::string FormatLegendWhole(int n);

// The band texts of a range; a zero-width range shows its value in band 0
// and "-" in the others.
BandTexts LegendValueTexts(float lo, float hi);

// Contour-table entry of a result band: trunc(i / 19 x 255).
int LegendSwatchEntry(int band);

// The materials key: one swatch a member type (at least 1, at most 20),
// spread over the table; texts "Concrete 1" ... and "-" after the last.
int MaterialSwatchCount(int memberTypes);
int MaterialSwatchEntry(int i, int swatches);
BandTexts MaterialTexts(int swatches);

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
constexpr Rgb kUnusedSwatch{180, 180, 180};

// Range shown for a (family, component) pair. found is false when the pair
// has no range source or no record was found; lo and hi are then 0.
struct LegendRange {
  float lo = 0, hi = 0;
  bool found = false;
};
// The range read from the mesh's result lists: node and member families from
// the stage's minimum and maximum records, layered families over the output
// members at the selected layer, or from the selected member's minimum and
// maximum records in the member view.
LegendRange ComputeLegendRange(const CMesh3d& mesh, int family, int component);
// The range the legend shows: when the lists hold data for the pair and the
// mesh shows this pair coloured, the contour's own range (the legend states
// the range the colours were taken over); else ComputeLegendRange.
LegendRange ShownLegendRange(const CMesh3d& mesh, int family, int component);

// One refresh of the legend.
struct LegendFrame {
  std::string title;
  bool layerControlsEnabled = false;
  bool setRangeText = false;  // when disabled the range text is kept
  std::string rangeText;
  enum Paint { kNoSwatches, kContour, kMaterials } paint = kNoSwatches;
  std::array<Rgb, kLegendBands> swatches{};
  bool setValues = false;  // family 0 keeps the texts shown
  BandTexts values;
  LegendRange range;
  int meshLayer = 1;  // the layer the mesh has selected
};
LegendFrame RefreshLegend(const CMesh3d& mesh, int family, int component);

// The layer limits of the model.
struct LayerLimits {
  int maxConcrete = 0, maxRebar = 0;
};
LayerLimits ModelLayerLimits(const CMesh3d& mesh);
// A typed layer made valid: at most the layer count of the shown result's
// layer kind, at least 1.
int ClampLegendLayer(int layer, int family, int component, const LayerLimits& limits);
// "+" and "-": one layer on while it stays within the layer kind's count, one
// back while it stays above 0.
int NextLegendLayer(int layer, int family, int component, const LayerLimits& limits);
int PreviousLegendLayer(int layer);

// The contour arguments the document stored for the shown result.
struct ContourArgs {
  int kind = 0;
  int drawMode = 0;
  int colourMode = 0;
  std::string caption;
};
// Stores the layer in the mesh and re-runs the layered contour of the family
// (5, 6, 7, 8, 10) with the document's arguments; other families re-run
// nothing.
void ApplyLegendLayer(CMesh3d& mesh, int layer, int family, int component, const ContourArgs& args);

}  // namespace overlays
