// Glyph size and support symbols.
#include "viewer/scene/frame_drawers.h"
#include "viewer/scene/mesh.h"

// Copies the current settings into a separate value, so a later change to the mesh does not reach
// a context already taken. ComputeGlyphSize must therefore run before it for the new size to
// count.
kx::GlyphContext CMesh3d::GlyphView() const {
  kx::GlyphContext g;
  g.glyph_size = glyph_size;
  g.glyph_scale = glyph_scale;
  g.outline_colour = glyph_outline_colour;
  g.cuts.yz = cut_yz != 0;
  g.cuts.xz = cut_xz != 0;
  g.cuts.xy = cut_xy != 0;
  g.deformed = show_deformed != 0;
  return g;
}

std::array<float, 9> CMesh3d::LocalAxes(int node) const {
  // No list, or a list that does not reach the node: the global axes.
  const CLocalAxisRecord* r = LocalAxisListCount() > 0 ? local_axes.GetAt(node) : nullptr;
  if (!r) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The nine values lie row after row, the same order as the identity matrix above.
  return {r->GetRow1(0), r->GetRow1(1), r->GetRow1(2), r->GetRow2(0), r->GetRow2(1),
          r->GetRow2(2), r->GetRow3(0), r->GetRow3(1), r->GetRow3(2)};
}

// Returns 1 only on the call that computes the size; 0 means either already done or failed. A
// failure leaves the flag clear, so the next call tries again and repeats the message.
int CMesh3d::ComputeGlyphSize() {
  if (glyph_size_computed) return 0;
  const int counts[3] = {static_cast<int>(grid_x.size()), static_cast<int>(grid_y.size()),
                         static_cast<int>(grid_z.size())};
  const kx::GlyphSizeResult r = kx::GlyphSizeFromGrid(counts, display_box);
  if (!r.computed) {
    Message(r.message);
    return 0;
  }
  glyph_size = r.size;
  glyph_size_computed = 1;
  return 1;
}

int CMesh3d::DrawSupports(int nodeCount) {
  // The result is ignored on purpose of drawing anyway: after a failure the symbols use the
  // glyph_size already stored.
  ComputeGlyphSize();
  // A negative count becomes 0, since a plain cast would wrap it to a huge unsigned number.
  kx::DrawSupportSymbols(*this, nodeCount > 0 ? static_cast<unsigned>(nodeCount) : 0u, GlyphView());
  return 1;
}

int CMesh3d::DrawRollerGlyph(int code, int plane, float x, float y, float z) {
  kx::DrawRollerSymbol(GlyphView(), code, plane, {x, y, z});
  return 1;
}

int CMesh3d::DrawPinGlyph(int code, int plane, float x, float y, float z) {
  kx::DrawPinSymbol(GlyphView(), code, plane, {x, y, z});
  return 1;
}

int CMesh3d::DrawFixedGlyph(int code, int plane, float x, float y, float z) {
  kx::DrawFixedSymbol(GlyphView(), code, plane, {x, y, z});
  return 1;
}

int CMesh3d::DrawRotationRestraintGlyph(int xSide, int ySide, int /*zSide*/, int kind, int node, float x1, float y1,
                                        float z1, float x2, float y2, float z2) {
  // The array from LocalAxes is a temporary that lives until the end of this statement, so its
  // pointer is valid only during the call.
  kx::DrawRotationRestraintSymbol(GlyphView(), xSide, ySide, kind, LocalAxes(node).data(), {x1, y1, z1}, {x2, y2, z2});
  return 1;
}
