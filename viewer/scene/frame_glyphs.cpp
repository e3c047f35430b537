// Support symbols and load glyphs of the frame picture.
#include <GL/gl.h>

#include "viewer/scene/frame_drawers.h"
#include "viewer/scene/load_groups.h"

namespace kx {

namespace {

const GlColour kSupportOutline = GlColour::Floats(1, 0, 0);
const GlColour kSupportFill = GlColour::Floats(1, 1, 1);

// With the default context this is 0.04 x 3 = 0.12.
float Effective(const GlyphContext& g) { return g.glyph_size * g.glyph_scale; }

}  // namespace

// A missing node yields the origin, which looks like a real position, so callers that must tell
// the two apart check the node list first.
Vec3 DrawnNodePosition(const CMesh3dData& mesh, int node, bool deformed) {
  const CNodeRecord* n = mesh.nodes.GetAt(node);
  if (!n) return {};
  Vec3 p{n->GetX(), n->GetY(), n->GetZ()};
  if (deformed) {
    const int N = mesh.GetNodeCount();
    // Results lie in one block of N + 2 records per stage. With 10 nodes, node 3 at stage 2 is
    // record 3 + 12 * 2 = 27.
    if (const CNodeResult* r = mesh.node_results.GetAt(node + (N + 2) * mesh.result_stage_index))
      p = p + Vec3{r->GetDisplacementX(), r->GetDisplacementY(), r->GetDisplacementZ()};
  }
  return p;
}

void DrawRollerSymbol(const GlyphContext& g, int code, int plane, Vec3 n) {
  EmitGlyph(RollerShape(code, plane, Effective(g), n), kSupportOutline, kSupportFill, true);
}

void DrawPinSymbol(const GlyphContext& g, int code, int plane, Vec3 n) {
  EmitGlyph(PinShape(code, plane, Effective(g), n), kSupportOutline, kSupportFill, true);
}

void DrawFixedSymbol(const GlyphContext& g, int code, int plane, Vec3 n) {
  EmitGlyph(FixedShape(code, plane, Effective(g), n, g.cuts), kSupportOutline, kSupportFill, true);
}

void DrawRotationRestraintSymbol(const GlyphContext& g, int xside, int yside, int kind, const float R[9],
                                 Vec3 p1, Vec3 p2) {
  EmitGlyph(RotationRestraintShape(xside, yside, kind, R, p1, p2, Effective(g), g.cuts), kSupportOutline,
            kSupportFill, true);
}

// Chooses the symbols from the undeformed position and draws them at the displaced one, so turning
// the deformed view on moves a support without changing its kind.
void DrawSupportSymbols(const CMesh3dData& mesh, unsigned count, const GlyphContext& g) {
  for (unsigned i = 0; i < count; ++i) {
    const CNodeRecord* n = mesh.nodes.GetAt(int(i));
    if (!n) continue;
    const Vec3 p{n->GetX(), n->GetY(), n->GetZ()};
    // Only restraints 0, 1, 2 and 5 take part in the choice.
    const auto symbols = ChooseSupportSymbols(n->GetRestraint(0), n->GetRestraint(1), n->GetRestraint(2),
                                              n->GetRestraint(5), p, mesh.display_box);
    if (symbols.empty()) continue;
    const Vec3 q = DrawnNodePosition(mesh, int(i), g.deformed);
    // One node can yield several symbols, all anchored at the same point.
    for (const SupportSymbol& s : symbols) {
      switch (s.kind) {
        case SupportKind::roller: DrawRollerSymbol(g, s.code, s.plane, q); break;
        case SupportKind::pin: DrawPinSymbol(g, s.code, s.plane, q); break;
        case SupportKind::fixed: DrawFixedSymbol(g, s.code, s.plane, q); break;
      }
    }
  }
}

void DrawForceArrowSymbol(const GlyphContext& g, int code, int axis, float value, int colour, Vec3 p,
                          bool filled) {
  // With the default context a filled arrow has size 0.12 and an outlined one 0.04.
  const float G = filled ? Effective(g) : g.glyph_size;
  EmitGlyph(ForceArrowShape(code, axis, value, G, p, g.cuts), GlColour::FromColorRef(g.outline_colour),
            ContourColour(colour), filled);
}

void DrawMomentRingSymbol(const GlyphContext& g, int code, int axis, float value, int colour, Vec3 p,
                          bool filled) {
  EmitGlyph(MomentRingShape(code, axis, value, g.glyph_size, p, g.cuts), GlColour::FromColorRef(g.outline_colour),
            ContourColour(colour), filled);
}

void DrawLocalMomentSymbol(const GlyphContext& g, int kind, float value, int colour, const float R[9], Vec3 p,
                           bool filled) {
  // The shape is told about the fill choice as well, unlike the arrow and ring shapes, so both
  // arguments have to stay in step.
  EmitGlyph(LocalMomentShape(kind, value, g.glyph_size, R, p, g.cuts, !filled),
            GlColour::FromColorRef(g.outline_colour), ContourColour(colour), filled);
}

// Copies the load records and node positions into plain vectors, lets PlanLoads decide on glyphs,
// values and groups, then draws the plan.
int DrawLoadGlyphs(const CMesh3dData& mesh, const GlyphContext& g, int loadKind, int k, int firstGroup) {
  const CRecordList<CNodeLoad>* shown = mesh.LoadList(k, loadKind);
  if (!shown) return -1;
  const CRecordList<CNodeLoad>& list = *shown;

  std::vector<LoadRecordIn> records;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CNodeLoad* r = list.GetAt(i);
    // Empty records are dropped, so positions in records need not match those in the list.
    if (!r) continue;
    // Node numbers are 1-based and become indices: number 5 refers to nodes[4].
    LoadRecordIn in{r->GetNodeNumber() - 1, {}};
    // Any kind other than 2 that has a list is read as forces and a moment.
    if (loadKind == 2) in.components = {r->GetDisplacementX(), r->GetDisplacementY(), r->GetRotationZ()};
    else in.components = {r->GetForceX(), r->GetForceY(), r->GetMomentZ()};
    records.push_back(in);
  }

  std::vector<Vec3> nodes, disp;
  for (int i = 0; i < mesh.GetNodeCount(); ++i) {
    const CNodeRecord* n = mesh.nodes.GetAt(i);
    // A missing node still adds an entry at the origin, since the load records address this vector
    // by node index.
    nodes.push_back(n ? Vec3{n->GetX(), n->GetY(), n->GetZ()} : Vec3{});
    // The condition is the same for every node, so disp ends up either empty or as long as nodes.
    if (g.deformed && !mesh.node_results.IsEmpty()) {
      const Vec3 q = DrawnNodePosition(mesh, i, true);
      // Subtracting the undeformed position leaves the bare displacement, which is zero for a node
      // without a result record.
      disp.push_back(q - nodes.back());
    }
  }
  // A stage without a loading-condition record shows its loads with factor 0.
  const CLoadingCondition* lc = mesh.loading_conditions.GetAt(mesh.result_stage_index);
  const float factor = lc ? lc->GetLoadFactor(k) : 0.0f;

  const LoadPlan plan = PlanLoads(records, nodes, disp, mesh.display_box, factor, firstGroup);
  for (const LoadRecordPlan& r : plan.records) {
    // EmitGlyph restores the current colour after each pass, so this colour is still current once
    // the record's glyphs are drawn.
    ContourColour(r.color).Apply();
    for (const LoadGlyph& lg : r.glyphs) {
      if (lg.kind == LoadGlyph::ring) DrawMomentRingSymbol(g, lg.code, lg.axis, lg.value, lg.color, lg.anchor, true);
      else DrawForceArrowSymbol(g, lg.code, lg.axis, lg.value, lg.color, lg.anchor, true);
    }
  }
  // A group count of 0 gives -1, the same value as a missing list.
  return plan.groupCount - 1;
}

}  // namespace kx
