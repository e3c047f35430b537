// Load glyphs of the chosen load case, by load group, and the force-arrow,
// moment-ring and local moment symbols.
#include "viewer/scene/frame_drawers.h"
#include "viewer/scene/mesh.h"

// Hands load, force and moment symbols to the kx drawers, with the view taken from GlyphView().
// DrawLoads computes the glyph size first, then keeps the group count the drawer returns. The
// other methods come in pairs: one passes its caller's colour and true, its outline partner passes
// colour 0 and false.
int CMesh3d::DrawLoads(int /*nodeCount*/) {
  ComputeGlyphSize();
  load_group_count = kx::DrawLoadGlyphs(*this, GlyphView(), load_kind, load_case, first_load_group);
  return 1;
}

int CMesh3d::DrawForceArrow(int code, int axis, float value, int colour, float x, float y, float z) {
  kx::DrawForceArrowSymbol(GlyphView(), code, axis, value, colour, {x, y, z}, true);
  return 1;
}

int CMesh3d::DrawForceArrowOutline(int code, int axis, float value, float x, float y, float z) {
  kx::DrawForceArrowSymbol(GlyphView(), code, axis, value, 0, {x, y, z}, false);
  return 1;
}

int CMesh3d::DrawMomentArc(int code, int axis, float value, int colour, float x, float y, float z) {
  kx::DrawMomentRingSymbol(GlyphView(), code, axis, value, colour, {x, y, z}, true);
  return 1;
}

int CMesh3d::DrawMomentArcOutline(int code, int axis, float value, float x, float y, float z) {
  kx::DrawMomentRingSymbol(GlyphView(), code, axis, value, 0, {x, y, z}, false);
  return 1;
}

// The pointer into LocalAxes(node) is taken for this one call, so it holds even if the axes are a
// temporary; the drawer must not keep it.
int CMesh3d::DrawLocalMomentArrow(int kind, float value, int colour, int node, float x, float y, float z) {
  kx::DrawLocalMomentSymbol(GlyphView(), kind, value, colour, LocalAxes(node).data(), {x, y, z}, true);
  return 1;
}

int CMesh3d::DrawLocalMomentArrowOutline(int kind, float value, int node, float x, float y, float z) {
  kx::DrawLocalMomentSymbol(GlyphView(), kind, value, 0, LocalAxes(node).data(), {x, y, z}, false);
  return 1;
}
