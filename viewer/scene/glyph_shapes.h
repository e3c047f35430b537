// Node symbols of the frame picture as plain geometry: support symbols
// (roller, pin, fixed, rotation restraint), force arrows, moment rings and
// the local-axis moment arrows of shell nodes.
//
// Every symbol is built here as lists of primitives in normalised scene
// coordinates, without a GL context, so that its vertices can be checked by
// hand; CMesh3d's drawers hand the lists to EmitGlyph (glyph_emit.h), which
// draws an outline pass (polygon mode GL_LINE, outline colour, line width 1)
// and a fill pass (polygon offset 1, 1, GL_FILL, fill colour), each under its
// own full attribute push.
//
// Direction codes name the side of the node a symbol lies on: 0 +x, 1 -x,
// 2 +y, 3 -y, 4 +z, 5 -z. Drawing planes name the plane of a flat symbol:
// 0 XY, 1 YZ, 2 XZ. Axes are 0 X, 1 Y, 2 Z.
#pragma once
#include <string>
#include <vector>

namespace kx {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(float s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }

enum class PrimKind { points, lines, line_loop, triangles, triangle_fan, quads, quad_strip, polygon };

struct Primitive {
  PrimKind kind;
  std::vector<Vec3> v;
};

// The two passes of one symbol. An outline-only symbol leaves fill empty.
struct GlyphShape {
  std::vector<Primitive> outline;
  std::vector<Primitive> fill;
  bool empty() const { return outline.empty() && fill.empty(); }
};

// The three section-cut views that filter some symbols.
struct CutFlags {
  bool yz = false, xz = false, xy = false;
  bool any() const { return yz || xz || xy; }
};

// ---- Glyph size ----------------------------------------------------------

// Outcome of deriving the glyph size from the model's grid.
struct GlyphSizeResult {
  bool computed = false;  // false: keep the old size (see message)
  float size = 0;         // the new glyph size when computed
  std::string message;    // non-empty when an axis has a single coordinate
};

// counts: entries of the distinct x, y, z coordinate lists; box: x min, x max,
// y min, y max, z min, z max of the display box. The largest grid spacing
// over ten, or 0.06 when that is below 0.02 or no axis has a spacing.
GlyphSizeResult GlyphSizeFromGrid(const int counts[3], const float box[6]);

// ---- Support symbols -----------------------------------------------------

enum class SupportKind { roller, pin, fixed };

struct SupportSymbol {
  SupportKind kind;
  int code;   // direction code
  int plane;  // drawing plane
};

// The symbols of one node: restraint flags tx, ty, tz, rot (1 = restrained),
// its undeformed position p and the display box (x min, x max, ...). Returns
// the translation symbols in drawing order, then the rotation symbol.
std::vector<SupportSymbol> ChooseSupportSymbols(int tx, int ty, int tz, int rot, Vec3 p,
                                                const float box[6]);

// E is the effective glyph size (glyph size x glyph scale), n the node.
GlyphShape RollerShape(int code, int plane, float E, Vec3 n);
GlyphShape PinShape(int code, int plane, float E, Vec3 n);
GlyphShape FixedShape(int code, int plane, float E, Vec3 n, CutFlags cuts);

// Rotation-restraint symbol of a paired shell node: kind 6 (first rotation,
// local axes 1 and 3, side from xside 0/1) or 7 (second rotation, local axes 2
// and 3, side from yside 2/3); p1 at the node, p2 at its pair; R row by row
// (local axis k is column k).
GlyphShape RotationRestraintShape(int xside, int yside, int kind, const float R[9], Vec3 p1,
                                  Vec3 p2, float E, CutFlags cuts);

// ---- Load symbols --------------------------------------------------------

// Force arrow along axis (0..2) on the side named by code, pointing along the
// sign of value; G is its unit length (7/4 G long). Both passes are filled;
// the outline-only form uses .outline alone.
GlyphShape ForceArrowShape(int code, int axis, float value, float G, Vec3 p, CutFlags cuts);

// Moment ring about axis (radii 15/16 G and 17/16 G) with two heads on the
// crossings of the head axis that code names, showing the turn of value.
GlyphShape MomentRingShape(int code, int axis, float value, float G, Vec3 p, CutFlags cuts);

// Double arrowhead of a local moment of a shell node: kind 6 along local
// axis 2, kind 7 along local axis 1; s the glyph size; R as above. The outline
// form (outlineOnly) draws both fins whenever shown and tests other entries
// of R than the filled form.
GlyphShape LocalMomentShape(int kind, float value, float s, const float R[9], Vec3 p,
                            CutFlags cuts, bool outlineOnly);

}  // namespace kx
