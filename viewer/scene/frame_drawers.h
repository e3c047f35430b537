// GL drawers of the frame picture's node symbols over the mesh's data:
// support symbols and load glyphs. CMesh3d's drawing operations pass their
// view state in a GlyphContext; the drawers emit immediate-mode GL into the
// display list being compiled.
//
// Every record is reached through the bounds-checked record lists: a node or
// member index outside its list, or a missing per-stage record, draws
// nothing for that item (or the undeformed position for a displacement).
#pragma once
#include <vector>

#include "viewer/data/mesh_data.h"
#include "viewer/scene/glyph_emit.h"

namespace kx {

struct GlyphContext {
  float glyph_size = 0.04f;
  float glyph_scale = 3.0f;
  unsigned outline_colour = 0x00FF00FF;  // COLORREF of the load outlines
  CutFlags cuts;
  bool deformed = false;
};

// Support symbols of nodes 0 .. count - 1 (two passes each, red on white).
void DrawSupportSymbols(const CMesh3dData& mesh, unsigned count, const GlyphContext& g);
void DrawRollerSymbol(const GlyphContext& g, int code, int plane, Vec3 n);
void DrawPinSymbol(const GlyphContext& g, int code, int plane, Vec3 n);
void DrawFixedSymbol(const GlyphContext& g, int code, int plane, Vec3 n);
void DrawRotationRestraintSymbol(const GlyphContext& g, int xside, int yside, int kind, const float R[9],
                                 Vec3 p1, Vec3 p2);

// Force arrows use the glyph size x scale when filled, the glyph size alone
// as outlines; rings and local moment arrows use the glyph size alone.
void DrawForceArrowSymbol(const GlyphContext& g, int code, int axis, float value, int colour, Vec3 p,
                          bool filled);
void DrawMomentRingSymbol(const GlyphContext& g, int code, int axis, float value, int colour, Vec3 p,
                          bool filled);
void DrawLocalMomentSymbol(const GlyphContext& g, int kind, float value, int colour, const float R[9], Vec3 p,
                           bool filled);

// The load pass of one load case (index 0..4) and kind (1 joint forces, 2
// imposed displacements), page starting at the 1-based firstGroup. Returns
// the highest group number found (-1 when the list yields no record).
int DrawLoadGlyphs(const CMesh3dData& mesh, const GlyphContext& g, int loadKind, int caseIndex, int firstGroup);

// The node's drawn position: displaced by its result record at the result
// stage when asked and present.
Vec3 DrawnNodePosition(const CMesh3dData& mesh, int node, bool deformed);

}  // namespace kx
