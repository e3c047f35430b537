/*
 * Turns the state of a node into symbol geometry, as outline and fill lists of primitives, with no
 * shared state and no required order of calls. GlyphSizeFromGrid derives the base size, and
 * ChooseSupportSymbols picks kind, direction code and plane triples in the form that the roller,
 * pin and fixed builders take. Direction codes are decoded arithmetically: code / 2 is the axis
 * and an even code is the positive side. The builders share one convention: a symbol that must not
 * be drawn, through a bad code, a zero load or a cut that hides it, comes back as an empty shape.
 */
#include "viewer/scene/glyph_shapes.h"

#include <cmath>

namespace kx {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// An index outside 0..2 gives the zero vector, so callers check the range first.
Vec3 Axis(int a) {
  Vec3 e;
  if (a == 0) e.x = 1;
  if (a == 1) e.y = 1;
  if (a == 2) e.z = 1;
  return e;
}

// Unit direction of a direction code; false outside 0..5.
bool CodeDirection(int code, Vec3& u) {
  if (code < 0 || code > 5) return false;
  u = (code % 2 == 0 ? 1.0f : -1.0f) * Axis(code / 2);
  return true;
}

// Cross direction v of a flat symbol inside its drawing plane; false when
// the plane does not hold the code's axis.
bool CrossDirection(int code, int plane, Vec3& v) {
  const int a = code / 2;  // 0 x, 1 y, 2 z
  // The range test has to come before the switch: -1 / 2 truncates to 0 and would otherwise pass
  // as the x axis.
  if (code < 0 || code > 5) return false;
  switch (plane) {
    case 0:  // XY
      if (a == 0) { v = Axis(1); return true; }
      if (a == 1) { v = Axis(0); return true; }
      return false;
    case 1:  // YZ
      if (a == 1) { v = Axis(2); return true; }
      if (a == 2) { v = Axis(1); return true; }
      return false;
    case 2:  // XZ
      if (a == 0) { v = Axis(2); return true; }
      if (a == 2) { v = Axis(0); return true; }
      return false;
    default:
      return false;
  }
}

// R (row by row) applied to a local offset.
Vec3 Rotate(const float R[9], float l1, float l2, float l3) {
  return {R[0] * l1 + R[1] * l2 + R[2] * l3, R[3] * l1 + R[4] * l2 + R[5] * l3,
          R[6] * l1 + R[7] * l2 + R[8] * l3};
}

// The copy into outline must come before the move into fill, or the outline would receive an
// emptied vertex list.
void BothPasses(GlyphShape& g, Primitive p) {
  g.outline.push_back(p);
  g.fill.push_back(std::move(p));
}

}  // namespace

// ---- Glyph size ----------------------------------------------------------

GlyphSizeResult GlyphSizeFromGrid(const int counts[3], const float box[6]) {
  static const char* const kAxisMessage[3] = {"Invalid model X min/max values!",
                                              "Invalid model Y min/max values!",
                                              "Invalid model Z min/max values!"};
  GlyphSizeResult r;
  float largest = 0;
  for (int a = 0; a < 3; ++a) {
    const int n = counts[a];
    // One coordinate would divide by zero below. The first such axis in x, y, z order supplies the
    // message, and computed stays false.
    if (n == 1) {
      r.message = kAxisMessage[a];
      return r;
    }
    if (n < 2) continue;
    // n coordinates enclose n - 1 gaps, so this is the mean gap: 3 coordinates over 0..4 give 2.0.
    // Uneven spacing within the list is not seen.
    const float spacing = (box[2 * a + 1] - box[2 * a]) / float(n - 1);
    if (spacing > 0 && spacing > largest) largest = spacing;
  }
  float size = largest / 10.0f;
  // The tenth is compared in double precision: a spacing of 0.2 gives a
  // single-precision tenth just below 0.02 and so the fallback size.
  if (!(largest > 0) || double(size) < 0.02) size = 0.06f;
  r.computed = true;
  r.size = size;
  return r;
}

// ---- Support symbols -----------------------------------------------------

std::vector<SupportSymbol> ChooseSupportSymbols(int tx, int ty, int tz, int rot, Vec3 p,
                                                const float box[6]) {
  std::vector<SupportSymbol> out;
  // Only the value 1 counts as restrained; any other number is treated as free.
  const bool X = tx == 1, Y = ty == 1, Z = tz == 1, Rz = rot == 1;
  if (!X && !Y && !Z && !Rz) return out;

  float wx = box[1] - box[0], wy = box[3] - box[2], wz = box[5] - box[4];
  // A flat extent would divide by zero. With 1 in its place, a node in that plane has distance 0
  // to both faces.
  if (wx == 0) wx = 1;
  if (wy == 0) wy = 1;
  if (wz == 0) wz = 1;
  // Distances to the min and max faces as fractions of the extent, so that axes of different
  // length compare fairly. For x = 0.5 in -1.5..1.5, mx is 2/3 and Mx is 1/3, which picks code 0,
  // the nearer side.
  const float mx = (p.x - box[0]) / wx, Mx = (box[1] - p.x) / wx;
  const float my = (p.y - box[2]) / wy, My = (box[3] - p.y) / wy;
  const float mz = (p.z - box[4]) / wz, Mz = (box[5] - p.z) / wz;
  const int cx = mx > Mx ? 0 : 1;
  const int cy = my > My ? 2 : 3;
  const int cz = mz > Mz ? 4 : 5;
  const float dx = cx == 0 ? Mx : mx;
  const float dy = cy == 2 ? My : my;

  auto add = [&](SupportKind k, int code, int plane) { out.push_back({k, code, plane}); };
  const SupportKind roller = SupportKind::roller, pin = SupportKind::pin;
  if (X && !Y && !Z) {
    add(roller, cx, 0);
  } else if (Y && !X && !Z) {
    add(roller, cy, 0);
  } else if (X && Y && !Z) {
    // The x side wins only if its face is strictly nearer than both y faces; a corner, where the
    // distances tie at 0, goes to the y side.
    if (dx < my && dx < My) add(pin, cx, 0);
    else add(pin, cy, 0);
  } else if (Y && Z && !X) {
    // With two directions held, the plane containing both gets the pin, and the plane containing
    // only one of them gets the roller. Here XY holds just Y, while YZ holds Y and Z.
    if (dy < mz && dy < Mz) { add(roller, cy, 0); add(pin, cy, 1); }
    else { add(roller, cz, 2); add(pin, cz, 1); }
  } else if (X && Z && !Y) {
    if (dx < mz && dx < Mz) { add(roller, cx, 0); add(pin, cx, 2); }
    else { add(pin, cz, 2); add(roller, cz, 1); }
  } else if (X && Y && Z) {
    // These are exact tests for lying on a face. Nodes on z faces, on edges along z and inside the
    // box all fall through to the z side.
    if (dx == 0 && mz != 0 && Mz != 0) { add(pin, cx, 0); add(pin, cx, 2); }
    else if (dy == 0 && mx != 0 && Mx != 0 && mz != 0 && Mz != 0) { add(pin, cy, 0); add(pin, cy, 1); }
    else { add(pin, cz, 2); add(pin, cz, 1); }
  }

  if (Rz) {
    const bool zInside = mz != 0 && Mz != 0;
    const bool xInside = mx != 0 && Mx != 0;
    // At most one fixed symbol is added, and x faces are tried before y faces, so a node on both
    // an x and a y face gets the x code.
    if (cx == 0 && Mx == 0 && zInside) add(SupportKind::fixed, 0, 0);
    else if (cx == 1 && mx == 0 && zInside) add(SupportKind::fixed, 1, 0);
    else if (cy == 2 && My == 0 && xInside && zInside) add(SupportKind::fixed, 2, 0);
    else if (cy == 3 && my == 0 && xInside && zInside) add(SupportKind::fixed, 3, 0);
  }
  return out;
}

GlyphShape RollerShape(int code, int plane, float E, Vec3 n) {
  GlyphShape g;
  Vec3 u, v;
  // v is not used afterwards; CrossDirection is called for its check that the plane holds the
  // code's axis.
  if (!CodeDirection(code, u) || !CrossDirection(code, plane, v)) return g;
  const float r = E / 2;
  const Vec3 c = n + r * u;
  const int a = code / 2;
  Primitive rim{PrimKind::line_loop, {}};
  // Thirteen points: the last falls on the first again, which the fan needs to close its final 30
  // degree sector.
  for (int i = 0; i <= 12; ++i) {
    const double t = 30.0 * i * kDegree;
    const float ct = float(r * std::cos(t)), st = float(r * std::sin(t));
    Vec3 q = c;
    // The branches choose the circle's plane and its starting point. The two XZ forms visit the
    // same points in opposite directions.
    if (plane == 0) { q.x += ct; q.y += st; }                  // codes 0..3 in XY
    else if (plane == 2 && a == 0) { q.x += ct; q.z += st; }   // x codes in XZ
    else if (plane == 1) { q.y += st; q.z += ct; }             // y and z codes in YZ
    else { q.x += st; q.z += ct; }                             // z codes in XZ
    rim.v.push_back(q);
  }
  Primitive fan{PrimKind::triangle_fan, {c}};
  fan.v.insert(fan.v.end(), rim.v.begin(), rim.v.end());
  // The fan has already copied the rim, so the rim can be moved away here.
  g.outline.push_back(std::move(rim));
  g.fill.push_back(std::move(fan));
  return g;
}

GlyphShape PinShape(int code, int plane, float E, Vec3 n) {
  GlyphShape g;
  Vec3 u, v;
  if (!CodeDirection(code, u) || !CrossDirection(code, plane, v)) return g;
  // The apex is the node and the base lies E away, E wide. Code 0 in XY with E = 2 at the origin
  // gives (0,0), (2,-1), (2,1).
  const Vec3 base = n + E * u;
  BothPasses(g, {PrimKind::triangles, {n, base - (E / 2) * v, base + (E / 2) * v}});
  return g;
}

GlyphShape FixedShape(int code, int plane, float E, Vec3 n, CutFlags cuts) {
  GlyphShape g;
  Vec3 u, v;
  if (!CodeDirection(code, u) || !CrossDirection(code, plane, v)) return g;
  // One active cut whose plane contains the code's axis is enough to show the symbol; the drawing
  // plane is not consulted.
  if (cuts.any()) {
    const bool inYZ = code >= 2 && code <= 5;
    const bool inXZ = code <= 1 || code >= 4;
    const bool inXY = code <= 3;
    if (!((cuts.yz && inYZ) || (cuts.xz && inXZ) || (cuts.xy && inXY))) return g;
  }
  const float h = E / 2;
  // Two right triangles meet at the node, each with its right angle h to one side along v and its
  // other leg running out along u.
  BothPasses(g, {PrimKind::triangles,
                 {n, n - h * v, n - h * v + h * u, n, n + h * v, n + h * v + h * u}});
  return g;
}

GlyphShape RotationRestraintShape(int xside, int yside, int kind, const float R[9], Vec3 p1,
                                  Vec3 p2, float E, CutFlags cuts) {
  GlyphShape g;
  if (kind != 6 && kind != 7) return g;
  const int c1 = kind == 6 ? 0 : 1;  // the rotation's own local axis (0-based column)
  const int c2 = 2;                  // local axis 3
  if (cuts.any()) {
    // The row is the global axis normal to the cut, so two zeros mean that both local axes lie in
    // the cut plane. The comparison is exact: a residue of 1e-8 counts as out of plane.
    auto flat = [&](int row) { return R[row * 3 + c1] == 0.0f && R[row * 3 + c2] == 0.0f; };
    if (!((cuts.yz && flat(0)) || (cuts.xz && flat(1)) || (cuts.xy && flat(2)))) return g;
  }
  const float h = E / 2;
  const float s = kind == 6 ? (xside == 0 ? 1.0f : -1.0f) : (yside == 2 ? 1.0f : -1.0f);
  const Vec3 side = kind == 6 ? Rotate(R, s * h, 0, 0) : Rotate(R, 0, s * h, 0);
  // The first triangle extends towards negative local axis 3 and the second towards positive, so
  // they point away from each other when p2 lies on the positive side of p1.
  BothPasses(g, {PrimKind::triangles, {p1, p1 + side, p1 + Rotate(R, 0, 0, -h)}});
  BothPasses(g, {PrimKind::triangles, {p2, p2 + side, p2 + Rotate(R, 0, 0, h)}});
  return g;
}

// ---- Load symbols --------------------------------------------------------

GlyphShape ForceArrowShape(int code, int axis, float value, float G, Vec3 p, CutFlags cuts) {
  GlyphShape g;
  // value == value fails only for NaN, which has no direction to draw.
  if (axis < 0 || axis > 2 || value == 0 || !(value == value)) return g;
  const float sgn = value > 0 ? 1.0f : -1.0f;
  // Outward means that the force points to the side the code names. For axis 1 and value 5, code 2
  // is outward; code 3 is inward, with its tip on the node and its tail at -1.75 G.
  const bool outward = code == (value > 0 ? 2 * axis : 2 * axis + 1);

  // Cross axes of the planes the arrow is drawn in.
  std::vector<int> cross;
  if (!cuts.any()) {
    if (axis == 0) cross = {1};
    if (axis == 1) cross = {0};
    if (axis == 2) cross = {0, 1};  // XZ, then YZ
  } else {
    // Each active cut containing the arrow's axis adds one copy, crossed by the other axis of that
    // plane. If none contains it, cross stays empty and so does the shape.
    if (cuts.yz && axis != 0) cross.push_back(axis == 1 ? 2 : 1);
    if (cuts.xz && axis != 1) cross.push_back(axis == 0 ? 2 : 0);
    if (cuts.xy && axis != 2) cross.push_back(axis == 0 ? 1 : 0);
  }

  // Flipping the axis with the sign lets both outlines below be written as if the force always ran
  // along positive uu.
  const Vec3 ea = sgn * Axis(axis);
  for (int w : cross) {
    const Vec3 ew = Axis(w);
    auto at = [&](float uu, float ww) { return p + (uu * G) * ea + (ww * G) * ew; };
    if (outward) {
      g.outline.push_back({PrimKind::line_loop,
                           {at(1.75f, 0), at(0.75f, 0.25f), at(0.75f, 0.0625f), at(0, 0.0625f),
                            at(0, -0.0625f), at(0.75f, -0.0625f), at(0.75f, -0.25f)}});
      // The outline is concave where head meets shaft, and OpenGL fills only convex polygons
      // reliably, so the fill is split into a triangle and a quad.
      g.fill.push_back({PrimKind::triangles, {at(1.75f, 0), at(0.75f, 0.25f), at(0.75f, -0.25f)}});
      g.fill.push_back({PrimKind::quads, {at(0, 0.0625f), at(0.75f, 0.0625f), at(0.75f, -0.0625f),
                                          at(0, -0.0625f)}});
    } else {
      g.outline.push_back({PrimKind::line_loop,
                           {at(0, 0), at(-1, 0.25f), at(-1, 0.0625f), at(-1.75f, 0.0625f),
                            at(-1.75f, -0.0625f), at(-1, -0.0625f), at(-1, -0.25f)}});
      g.fill.push_back({PrimKind::triangles, {at(0, 0), at(-1, 0.25f), at(-1, -0.25f)}});
      g.fill.push_back({PrimKind::quads, {at(-1, 0.0625f), at(-1.75f, 0.0625f),
                                          at(-1.75f, -0.0625f), at(-1, -0.0625f)}});
    }
  }
  return g;
}

GlyphShape MomentRingShape(int code, int axis, float value, float G, Vec3 p, CutFlags cuts) {
  GlyphShape g;
  if (axis < 0 || axis > 2) return g;
  // The ring lies in the plane normal to its axis, so only that cut shows it.
  if (cuts.any() && !((cuts.yz && axis == 0) || (cuts.xz && axis == 1) || (cuts.xy && axis == 2)))
    return g;

  // In-plane axes: ring point = p + R sin t * e_sin + R cos t * e_cos.
  const int sinAxis = axis == 1 || axis == 2 ? 0 : 1;
  const int cosAxis = axis == 2 ? 1 : 2;
  auto ring = [&](float R, double t) {
    return p + float(R * std::sin(t)) * Axis(sinAxis) + float(R * std::cos(t)) * Axis(cosAxis);
  };
  const float outerR = 17.0f / 16.0f * G, innerR = 15.0f / 16.0f * G;
  Primitive outer{PrimKind::line_loop, {}}, inner{PrimKind::line_loop, {}};
  Primitive strip{PrimKind::quad_strip, {}};
  for (int i = 0; i <= 12; ++i) {
    const double t = 30.0 * i * kDegree;
    outer.v.push_back(ring(outerR, t));
    inner.v.push_back(ring(innerR, t));
    // A quad strip takes its vertices in pairs, so outer and inner points must alternate.
    strip.v.push_back(outer.v.back());
    strip.v.push_back(inner.v.back());
  }
  g.outline.push_back(std::move(outer));
  g.outline.push_back(std::move(inner));
  g.fill.push_back(std::move(strip));

  const int head = code >= 0 && code <= 5 ? code / 2 : -1;
  // A head axis equal to the ring's axis has no crossing with the ring, and zero or NaN has no
  // turn. In these cases the ring is still returned, without heads.
  if (head >= 0 && head != axis && value != 0 && value == value) {
    // The axis numbers sum to 3, so the remainder is the third axis: ring 2 with head 0 leaves 1.
    const int other = 3 - axis - head;
    // Sign of the heads' offset for a positive value, so that they turn
    // counter-clockwise about the positive axis.
    static const float kPositive[3][3] = {{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}};
    const float s = value > 0 ? kPositive[axis][head] : -kPositive[axis][head];
    auto at = [&](float h, float t) { return p + (h * G) * Axis(head) + (t * G) * Axis(other); };
    // The heads are offset in opposite directions so that both show the same turn. For axis 2,
    // head 0, value 1 and G = 1 at the origin, the tips are (1, 0.5) and (-1, -0.5).
    BothPasses(g, {PrimKind::triangles, {at(1.25f, 0), at(1, s / 2), at(0.75f, 0), at(-0.75f, 0),
                                         at(-1, -s / 2), at(-1.25f, 0)}});
  }
  return g;
}

GlyphShape LocalMomentShape(int kind, float value, float s, const float R[9], Vec3 p,
                            CutFlags cuts, bool outlineOnly) {
  GlyphShape g;
  if ((kind != 6 && kind != 7) || value == 0 || !(value == value)) return g;
  if (cuts.any()) {
    // Entries (1-based) of the cut's row that must be zero.
    int e1, e2;
    // With the identity R and an XZ cut, the row is (0, 1, 0). Filled kind 6 tests entries 2 and 3
    // and is hidden; its outline form tests 1 and 3 and is shown.
    if (!outlineOnly) { e1 = kind == 6 ? 2 : 1; e2 = 3; }
    else { e1 = kind == 6 ? 1 : 2; e2 = 3; }
    auto pass = [&](int row) { return R[row * 3 + e1 - 1] == 0.0f && R[row * 3 + e2 - 1] == 0.0f; };
    if (!((cuts.yz && pass(0)) || (cuts.xz && pass(1)) || (cuts.xy && pass(2)))) return g;
  }
  const float q = value > 0 ? 1.0f : -1.0f;
  const float h = s / 2;
  auto tri = [&](float a1, float a2, float a3, float b1, float b2, float b3, float c1, float c2,
                 float c3) {
    return Primitive{PrimKind::triangles,
                     {p + Rotate(R, a1, a2, a3), p + Rotate(R, b1, b2, b3), p + Rotate(R, c1, c2, c3)}};
  };
  // The near head has its tip on the node and its base s behind; the far head starts at that base
  // and ends at 2s. Fin A lies in local plane 1-2, fin B in the plane of the moment's axis and
  // local axis 3.
  Primitive nearA, farA, nearB, farB;
  if (kind == 6) {
    nearA = tri(0, 0, 0, -h, -q * s, 0, h, -q * s, 0);
    farA = tri(0, -q * s, 0, -h, -2 * q * s, 0, h, -2 * q * s, 0);
    nearB = tri(0, 0, 0, 0, -q * s, -h, 0, -q * s, h);
    farB = tri(0, -q * s, 0, 0, -2 * q * s, -h, 0, -2 * q * s, h);
  } else {
    nearA = tri(0, 0, 0, -q * s, -h, 0, -q * s, h, 0);
    farA = tri(-q * s, 0, 0, -2 * q * s, -h, 0, -2 * q * s, h, 0);
    nearB = tri(0, 0, 0, -q * s, 0, -h, -q * s, 0, h);
    farB = tri(-q * s, 0, 0, -2 * q * s, 0, -h, -2 * q * s, 0, h);
  }
  if (outlineOnly) {
    // This order, both near heads first, differs from the filled form, which lists each fin's near
    // and far heads together.
    g.outline = {nearA, nearB, farA, farB};
    return g;
  }
  // Under a cut the fins are chosen from the flags and kind alone, without looking at R again.
  const bool finA = !cuts.any() || cuts.xy;
  const bool finB = !cuts.any() || (kind == 6 ? cuts.yz : cuts.xz);
  if (finA) { BothPasses(g, nearA); BothPasses(g, farA); }
  if (finB) { BothPasses(g, nearB); BothPasses(g, farB); }
  return g;
}

}  // namespace kx
