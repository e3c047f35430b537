/*
 * Turns prepared glyph shapes into GL calls. EmitGlyph runs an outline pass and an optional fill
 * pass, each inside its own attribute push, and hands every primitive to EmitPrimitive. Contour
 * colours come from one shared table, built on first use.
 */
#include "viewer/scene/glyph_emit.h"

#include <GL/gl.h>

namespace kx {

namespace {

GLenum Mode(PrimKind k) {
  switch (k) {
    case PrimKind::points: return GL_POINTS;
    case PrimKind::lines: return GL_LINES;
    case PrimKind::line_loop: return GL_LINE_LOOP;
    case PrimKind::triangles: return GL_TRIANGLES;
    case PrimKind::triangle_fan: return GL_TRIANGLE_FAN;
    case PrimKind::quads: return GL_QUADS;
    case PrimKind::quad_strip: return GL_QUAD_STRIP;
    case PrimKind::polygon: return GL_POLYGON;
  }
  return GL_POINTS;
}

}  // namespace

void GlColour::Apply() const {
  if (bytes) glColor3ub(b[0], b[1], b[2]);
  else glColor3f(f[0], f[1], f[2]);
}

const CSpectrumTable& ContourTable() {
  static const CSpectrumTable table = [] {
    CSpectrumTable t;
    t.BuildSpectrum();
    return t;
  }();
  return table;
}

GlColour ContourColour(int i) {
  const CSpectrumTable& t = ContourTable();
  // The mask wraps the index: 256 gives entry 0 and -1 gives entry 255.
  const uint8_t e = uint8_t(i & 0xFF);
  return GlColour::Bytes(t.GetRed(e), t.GetGreen(e), t.GetBlue(e));
}

void EmitPrimitive(const Primitive& p, const GlColour& c) {
  // An empty primitive leaves even the current colour unchanged.
  if (p.v.empty()) return;
  c.Apply();
  glBegin(Mode(p.kind));
  for (const Vec3& v : p.v) glVertex3f(v.x, v.y, v.z);
  glEnd();
}

void EmitGlyph(const GlyphShape& g, const GlColour& outline, const GlColour& fill, bool filled) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  outline.Apply();
  glLineWidth(1.0f);
  for (const Primitive& p : g.outline) EmitPrimitive(p, outline);
  glPopAttrib();
  if (!filled) return;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the filled faces slightly back in depth, so that outlines at the same place are not
  // hidden by them.
  glPolygonOffset(1.0f, 1.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  fill.Apply();
  for (const Primitive& p : g.fill) EmitPrimitive(p, fill);
  glPopAttrib();
}

}  // namespace kx
