// The member close-ups without GL: the cross-section of one member (its
// concrete layers as rectangles, its bar layers as rows of discs), the
// member in elevation with one crack threaded through its layers, the
// colour-table index of a layer result, and the layer hotspot search.
//
// Section and elevation share one frame: the plane z = 0, centred on the
// origin, S mm to the scene unit with S = E / 3 (E the larger of the member's
// section size and length), so the close-up always spans about three units.
// Layer results are read from the per-stage layer lists at record
// (L + 2) x (m + M x s) + j (L layer slots a block, M the model's member
// count, s the result stage slot); every read is bounds-checked, and a record
// the lists do not hold is not drawn, not coloured and never a hotspot.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/mesh_data.h"

namespace kx {

// ---- cross-section ----------------------------------------------------------
struct BarRow {
  int layer = 0;          // reinforcement layer of the type (0-based)
  float y = 0;            // centre height
  float diameter = 0;     // disc diameter (scene units)
  std::vector<float> x;   // disc centres
};

struct SectionView {
  int member = -1;        // member index
  int number = 0;         // member number
  int type = 0;           // member type (1-based)
  double T = 0;           // section depth (mm)
  double S = 0;           // mm per scene unit
  std::vector<float> top, bottom, half;  // per concrete layer: faces and half width
  std::vector<BarRow> bars;              // reinforcement layers with at least one bar
};

// Member index of a member number, -1 when the model does not hold it.
int MemberIndexOf(const CMesh3dData& mesh, int memberNumber);

// The section of a member, or false when there is nothing to draw: a member
// number the model does not hold, a type record missing, or a section
// without size. Bar layers without area or diameter have no discs; bars of a
// top layer narrower than the 80 mm of cover sit in its middle.
bool MemberSectionView(const CMesh3dData& mesh, int memberNumber, SectionView& v);

// ---- elevation with its crack ----------------------------------------------
struct CrackSegment {
  int layer = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct CrackView {
  int member = -1, number = 0, type = 0;
  double T = 0, length = 0, S = 0;  // depth and length (mm), mm per unit
  float xL = 0, xR = 0;             // member ends
  std::vector<float> top, bottom;   // per concrete layer
  std::vector<float> width, angle;  // crack width (mm) and angle (degrees), 0 without a record
  std::vector<CrackSegment> segments;
};

// The elevation of a member at stage slot s, or false as for the section
// (also for a member of no length and no depth).
bool MemberCrackView(const CMesh3dData& mesh, int memberNumber, int slot, CrackView& v);

// The crack through the bands, layer by layer from x = 0 at the top: each
// cracked layer runs across by h tan(theta) (theta in [-45, 90) or
// (90, 135] degrees; straight down otherwise). A run that leaves the member
// at one end enters again at the other end at the same height, once, and
// stays within the member. Uncracked layers and layers without thickness
// add nothing and keep the position.
std::vector<CrackSegment> CrackSegments(float xL, float xR, const std::vector<float>& top,
                                        const std::vector<float>& bottom, const std::vector<float>& width,
                                        const std::vector<float>& angle);

// The width label of a band: integer part, ".", tenths and hundredths, cut
// off (0.256 -> "0.25", 1.5 -> "1.50"), read through the float round-off of
// the stored value (a stored 0.29 gives "0.29").
std::string CrackWidthLabel(float w);
// The angle label: the angle cut toward zero to an integer.
std::string CrackAngleLabel(float theta);

// ---- layer result colours ---------------------------------------------------
// Colour of a concrete layer: the colour-table index (0..255) of the layer's
// value for the family and component, or -1 for the custom colour (families
// without a layer colour, bar components of the reinforcement family, a
// member or record the lists do not hold).
int LayerColourIndex(const CMesh3dData& mesh, int memberNumber, int layer, int family, int component, int slot);
// Colour of a bar layer: the index (0..255) for the bar components of the
// reinforcement family, -1 for black, -2 for no colour at all (family 0).
int BarColourIndex(const CMesh3dData& mesh, int memberNumber, int layer, int family, int component, int slot);
// (v - lo) / (hi - lo) x 255 cut toward zero and held within 0..255; 0 for
// equal bounds or a value that is not a number.
int RampIndex(float v, float lo, float hi);

// ---- layer hotspots ---------------------------------------------------------
enum class LayerList { kNetStrain, kConcreteStress, kCrack, kLongRebar, kTransRebar };

struct HotspotVariableInfo {
  int radio;          // radio button of the hotspot dialog
  const char* label;  // the text beside it
  LayerList list;
  int field;          // field within the record (see HotspotValue)
  bool rebar;         // a longitudinal-reinforcement variable
};

constexpr int kHotspotVariables = 33;
const HotspotVariableInfo& HotspotVariable(int v);
// The variable of a radio button, -1 for none.
int HotspotVariableOfRadio(int radio);

// Indices into CMesh3d's hotspot arrays.
enum HotspotSlots : int {
  kHotConcreteCategory = 3,
  kHotRebarCategory = 4,
  kRangeReversed = 0,
  kRangeBetween = 1,
  kRangeEqual = 2,
  kHitsConcreteBetween = 0,
  kHitsConcreteOver = 1,
  kHitsRebarBetween = 2,
  kHitsRebarOver = 3,
};

// Value of variable v in record r of its list; false without the record.
bool HotspotValue(const CMesh3dData& mesh, int v, int record, float& value);

// The block of a member for variable v at stage slot s: its first record,
// the layer slots L a block and the layers N of the member's type; false
// when the member is not in the model or its block is not in the list.
struct LayerBlock {
  int start = -1, L = 0, N = 0;
};
bool HotspotBlock(const CMesh3dData& mesh, int memberNumber, int v, int slot, LayerBlock& b);
// The block's minimum and maximum records of variable v; false as above.
bool HotspotRange(const CMesh3dData& mesh, int memberNumber, int v, int slot, float& lo, float& hi);

struct RangeModes {
  bool between = false, reversed = false, equal = false;
};
// Appends j to the between or the over hits of v by each mode set, in the
// order between, reversed, equal; a value that is not a number is no hit.
void ClassifyHotspot(float v, float lower, float upper, const RangeModes& modes, int j, std::vector<int>& between,
                     std::vector<int>& over);

// The hits of variable v (-1: none) over the member's layers.
struct LayerHits {
  std::vector<int> concreteBetween, concreteOver, rebarBetween, rebarOver;
};
LayerHits FindLayerHits(const CMesh3dData& mesh, int memberNumber, int v, int slot, float lower, float upper,
                        const RangeModes& modes);

}  // namespace kx
