// Geometry, colours and texts of the joints pass (dots, support reaction
// ticks, arrowheads and values) and of the member force diagrams (band,
// outline, dashed reference line, start-value label), without GL.
//
// Forces are in kN and moments in kN-m; a value v is drawn f(v) = v / 1000 x
// S / 10 scene units off its member, S being the diagram scale (the user's
// deformation factor). Every vertex is lifted 0.00001 along z over its node.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "viewer/scene/glyph_shapes.h"

namespace kx {

enum class DiagramKind { shear, axial, moment };

struct Rgb {
  float r, g, b;
};

constexpr float kDiagramLift = 0.00001f;

// Point size of the joint dots for a wire-frame thickness.
float JointDotSize(int wireframeThickness);

// Marks of the support reactions at one node, drawn at P.
struct ReactionMarks {
  std::vector<Vec3> ticks;                   // pairs of line ends
  std::vector<std::vector<Vec3>> triangles;  // each its own GL_TRIANGLES batch
  struct Text {
    std::string text;
    Vec3 pos;
  };
  std::vector<Text> values;
};

// rows: the X, Y and moment reaction of every reaction row that names the
// node (a zero is no reaction; the last row decides a sign);
// memberOrientations: the orientation ('h', 'v', 'd' or 0) of every member at
// the node, each giving its own Y tick.
ReactionMarks ReactionMarksAt(Vec3 P, const std::vector<std::array<float, 3>>& rows,
                              const std::vector<char>& memberOrientations);

// Start and end values of a member for a diagram kind (M1, M2, N1, N2, V1, V2).
void DiagramEndValues(DiagramKind kind, const double values[6], double& a, double& b);

// Band of one member: the polygon P1, P2, E2, E1 with E1 over the start node
// and E2 over the end node.
struct Band {
  Vec3 e1, e2;
  Rgb fill, outline;
};
Band DiagramBand(DiagramKind kind, char orientation, Vec3 P1, Vec3 P2, double a, double b, float S);

// Dashed reference line beside the member; false for coincident ends.
bool DashedLine(char orientation, int directionFlag, Vec3 P1, Vec3 P2, Vec3& q1, Vec3& q2);

// The start value rounded to one decimal (98.97 gives 99.0).
double RoundToOneDecimal(double a);

// The start-value label of one member; prev is the previous member's cut
// value (90,000,000 before the first) and is updated.
struct DiagramLabel {
  std::string text;  // empty when within 5 % of the previous member's value
  Vec3 pos;
  bool raster3d = false;  // 3-D raster position, else 2-D (z = 0)
  bool placed = false;    // false for coincident ends: nothing drawn
};
DiagramLabel DiagramStartLabel(DiagramKind kind, char orientation, Vec3 P1, double a, float S,
                               double& prev);

}  // namespace kx
