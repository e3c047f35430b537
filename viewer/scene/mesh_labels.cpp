// Node and member number, member-type and member-length labels.
#include <GL/gl.h>

#include <string>

#include "viewer/scene/bitmap_glyphs.h"
#include "viewer/scene/label_layout.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

namespace {

// Drawn position of a node: displaced at the result stage when the deformed
// shape is shown and the node has a result record.
kx::Vec3 Drawn(const CMesh3d& mesh, const CNodeRecord& n, int node) {
  kx::Vec3 p{n.GetX(), n.GetY(), n.GetZ()};
  if (mesh.show_deformed)
    if (const CNodeResult* d = mesh.NodeDisplacement(node))
      p = p + kx::Vec3{d->GetDisplacementX(), d->GetDisplacementY(), d->GetDisplacementZ()};
  return p;
}

enum class MemberText { number, type, length };

std::string LabelText(const CMesh3d& mesh, const CMemberRecord& m, int i, MemberText what,
                      const CNodeRecord& a, const CNodeRecord& b) {
  switch (what) {
    case MemberText::number: return std::to_string(m.GetMemberNumber());
    case MemberText::type: return kx::MemberTypeText(mesh.MemberTypeAt(i));
    case MemberText::length: {
      // From the undeformed ends, whatever the picture shows.
      const float* w = mesh.world_box;
      const float L = kx::MemberModelLength(a.GetX(), a.GetY(), b.GetX(), b.GetY(), w[kOverallMin], w[kOverallMax],
                                            w[kXMin], w[kXMax], w[kYMin], w[kYMax]);
      return std::to_string(kx::RoundHalfAway(L));
    }
  }
  return {};
}

// One label per member beside its middle (moved by the mean displacement of
// its ends), under the member's index and number on the name stack. A run
// of atlas quads is only ever compiled in render mode, where names do
// nothing; left out, they no longer split the labels into a draw each.
void MemberLabels(CMesh3d& mesh, int count, MemberText what) {
  scene::BitmapTextRun text(scene::Helvetica12());
  const bool named = !text.Quads();
  for (int i = 0; i < count; ++i) {
    const CMemberRecord* m = mesh.members.GetAt(i);
    if (!m) continue;
    const CNodeRecord* a = mesh.nodes.GetAt(m->GetStartNode());
    const CNodeRecord* b = mesh.nodes.GetAt(m->GetEndNode());
    if (!a || !b) continue;
    if (named) {
      glPushName(static_cast<GLuint>(i));
      glPushName(static_cast<GLuint>(m->GetMemberNumber()));
    }
    mesh.ClampCurrentStage();
    const kx::Vec3 anchor = 0.5f * (Drawn(mesh, *a, m->GetStartNode()) + Drawn(mesh, *b, m->GetEndNode()));
    float ox, oy;
    kx::MemberLabelOffset(a->GetX(), a->GetY(), b->GetX(), b->GetY(), mesh.member_label_offset, ox, oy);
    text.Text(anchor.x - ox, anchor.y - oy, 0.0f, LabelText(mesh, *m, i, what, *a, *b));
    if (named) {
      glPopName();
      glPopName();
    }
  }
}

}  // namespace

int CMesh3d::DrawNumberLabels(int nodeCount, int memberCount) {
  // Node numbers sit 0.02 right of and above their node; each translation
  // also lifts what follows a little towards the eye (the build restores the
  // matrix at its end).
  glTranslatef(0.02f, 0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_node_numbers == 1) {
    scene::BitmapTextRun text(scene::Helvetica12());
    const bool named = !text.Quads();
    for (int i = 0; i < nodeCount; ++i) {
      const CNodeRecord* n = nodes.GetAt(i);
      if (!n) continue;
      if (named) glPushName(static_cast<GLuint>(i));
      ClampCurrentStage();
      const kx::Vec3 p = Drawn(*this, *n, i);
      text.Text(p.x + node_label_offset, p.y + node_label_offset, 0.0f, std::to_string(i + 1));
      if (named) glPopName();
    }
  }
  glTranslatef(-0.02f, -0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_numbers == 1) MemberLabels(*this, memberCount, MemberText::number);
  return 1;
}

int CMesh3d::DrawMemberTypeLabels(int memberCount) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_types == 1) MemberLabels(*this, memberCount, MemberText::type);
  return 1;
}

int CMesh3d::DrawMemberLengthLabels(int memberCount) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_lengths == 1) MemberLabels(*this, memberCount, MemberText::length);
  return 1;
}
