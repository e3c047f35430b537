// Geometry of the layered member bands, without GL: the frame of a member
// (its axis, length, scale and section depth in scene units), the depths of
// its concrete layers, the crack-width classes, the polyline of a member's
// crack through its layers and the one-decimal crack-width label.
//
// A band point (u, v) has u along the axis, 0 at node 1 and L at node 2, and
// v across it, positive to the left of the direction node 1 -> node 2. The
// section is centred on the axis; layer 0 lies at the face v = +d/2.
// Normalised scene units throughout; thicknesses in mm become scene units
// through lambda, the mm per scene unit of the member.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/mesh_data.h"

namespace kx {

struct BandFrame {
  int member = -1;          // member index
  int number = 0;           // member number
  int type = 0;             // member type (1-based)
  int start = 0, end = 0;   // node indices
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // node positions
  double L = 0;             // normalised length
  double lambda = 0;        // mm per normalised unit
  double D = 0;             // section depth (mm)
  double d = 0;             // section depth (normalised)
  double phi = 0;           // direction of node 1 -> node 2 (radians, 0 .. 2 pi)
  double c = 1, s = 0;      // cos phi, sin phi
  std::vector<double> thickness;  // mm, layer 0 at the top
  std::vector<double> top, bot;   // layer faces, normalised v
  // Point of the undeformed band.
  void At(double u, double v, float& x, float& y) const {
    x = static_cast<float>(x1 + c * u - s * v);
    y = static_cast<float>(y1 + s * u + c * v);
  }
};

// World coordinate (mm) of normalised coordinate n along the axis whose
// world-box minimum is at index axisMin (kXMin, kYMin).
double WorldCoordinate(const CMesh3dData& mesh, double n, int axisMin);

// Direction of the line from (x1, y1) to (x2, y2) over the full circle,
// counter-clockwise from +x (radians); a vertical line is exactly 90 or 270
// degrees.
double MemberDirection(float x1, float y1, float x2, float y2);

// The frame of member index m, or false when it has nothing to draw: a node
// or its type record missing, coincident ends, a zero real length or a
// section without depth. The type is that of the member's number in map 5,
// or of index m when the number is not found.
bool MemberBand(const CMesh3dData& mesh, int m, BandFrame& f);

// Whether member index m is on the output-member list: a first entry of -1
// means none; each number is mapped to its index (a number not found is
// compared with the index as it is).
bool IsOutputMemberIndex(const CMesh3dData& mesh, int m);

// Record of layer k of member m at stage slot s in a layered list of L layers
// a block and M members.
inline int LayerRecord(int k, int L, int m, int s, int M) { return k + (L + 2) * (m + s * M); }

// A crack-width class: colour and line width. Bounds belong to the lower
// class.
struct CrackClass {
  float r, g, b;
  float width;
};
CrackClass CrackClassOf(double w);

// One GL_LINES piece of the crack of layer `layer`.
struct CrackPiece {
  int layer;
  double u0, v0, u1, v1;
};
// The crack of a member as pieces, layer by layer from the top: it starts at
// mid-length of the top face and each layer's piece starts where the one
// above ended, running across the layer by h tan(theta) for crack angles
// theta in [-45, 90) or (90, 135] degrees and straight across otherwise.
// Where it leaves the band at one end it enters again at the other end at the
// same depth. A layer without a crack (w = 0) gives one piece of zero length
// and leaves the position as it was.
std::vector<CrackPiece> CrackPath(double L, const std::vector<double>& top, const std::vector<double>& bot,
                                  const std::vector<float>& width, const std::vector<float>& angle);

// The label of a largest crack width: its integer part, ".", its first
// decimal, both truncated (0.27 -> "0.2"), read through the float round-off
// of the stored width (a stored 0.7 gives "0.7").
std::string CrackWidthText(float w);

// The label offset rule of the band drawings, from the local offset (a, f)
// and sin phi: a near-horizontal member (|sin phi| < 0.707) moves its label
// by -0.025 in a and -df in f, a member pointing down (sin phi < -0.8) by
// -0.025 in f.
void LabelOffset(double s, double& a, double& f, double df);

// State of a bar layer from its average stress and strain, the last true
// test winning: yielding (stress at yield), strain hardening (strain past the
// onset of hardening), before rupture (stress within 20 % of the ultimate
// stress, when the bar has one), ruptured (strain at the ultimate strain).
enum class RebarState { kNone, kYielding, kHardening, kBeforeRupture, kRuptured };
RebarState RebarStateOf(float stress, float strain, const CRebarLayerRecord& bar);

}  // namespace kx
