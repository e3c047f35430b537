// Immediate-mode GL output of the node symbols of glyph_shapes.h, into the
// display list being compiled or straight to the current context.
//
// Mesa 22 crashes in feedback and selection replay when three or more
// glBegin/glEnd blocks of different primitive types follow one another with
// nothing in between, so every block here is preceded by its colour call.
#pragma once
#include <cstdint>

#include "viewer/data/colour.h"
#include "viewer/scene/glyph_shapes.h"

namespace kx {

// A colour given to GL either as floats (glColor3f) or as bytes (glColor3ub).
struct GlColour {
  bool bytes = false;
  float f[3] = {0, 0, 0};
  uint8_t b[3] = {0, 0, 0};
  static GlColour Floats(float r, float g, float bl) {
    GlColour c;
    c.f[0] = r, c.f[1] = g, c.f[2] = bl;
    return c;
  }
  static GlColour Bytes(uint8_t r, uint8_t g, uint8_t bl) {
    GlColour c;
    c.bytes = true;
    c.b[0] = r, c.b[1] = g, c.b[2] = bl;
    return c;
  }
  // A Windows COLORREF (red in the low byte), as floats of bytes / 255.
  static GlColour FromColorRef(unsigned ref) {
    return Floats((ref & 0xFF) / 255.0f, ((ref >> 8) & 0xFF) / 255.0f, ((ref >> 16) & 0xFF) / 255.0f);
  }
  void Apply() const;
};

// The default contour colour table (built once).
const CSpectrumTable& ContourTable();
// Entry i (low 8 bits) of the default contour table.
GlColour ContourColour(int i);

// One primitive, preceded by its colour.
void EmitPrimitive(const Primitive& p, const GlColour& c);

// The outline pass (full attribute push, GL_LINE on both faces, outline
// colour, line width 1) and, when filled, the fill pass (full attribute push,
// polygon offset fill 1, 1, GL_FILL, fill colour). Both passes set their
// state even when the shape is empty.
void EmitGlyph(const GlyphShape& g, const GlColour& outline, const GlColour& fill, bool filled);

}  // namespace kx
