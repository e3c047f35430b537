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

// The number of every node beside the node: f(index, x, y, text).
template <class F>
void ForEachNodeLabel(const CMesh3d& mesh, int count, F&& f) {
  for (int i = 0; i < count; ++i) {
    const CNodeRecord* n = mesh.nodes.GetAt(i);
    if (!n) continue;
    const kx::Vec3 p = Drawn(mesh, *n, i);
    f(i, p.x + mesh.node_label_offset, p.y + mesh.node_label_offset, std::to_string(i + 1));
  }
}

// One label per member beside its middle, moved by the mean displacement of
// its ends: f(index, member number, x, y, text).
template <class F>
void ForEachMemberLabel(const CMesh3d& mesh, int count, MemberText what, F&& f) {
  for (int i = 0; i < count; ++i) {
    const CMemberRecord* m = mesh.members.GetAt(i);
    if (!m) continue;
    const CNodeRecord* a = mesh.nodes.GetAt(m->GetStartNode());
    const CNodeRecord* b = mesh.nodes.GetAt(m->GetEndNode());
    if (!a || !b) continue;
    const kx::Vec3 anchor = 0.5f * (Drawn(mesh, *a, m->GetStartNode()) + Drawn(mesh, *b, m->GetEndNode()));
    float ox, oy;
    kx::MemberLabelOffset(a->GetX(), a->GetY(), b->GetX(), b->GetY(), mesh.member_label_offset, ox, oy);
    f(i, m->GetMemberNumber(), anchor.x - ox, anchor.y - oy, LabelText(mesh, *m, i, what, *a, *b));
  }
}

MemberText TextOf(int run) {
  return run == CMesh3d::kMemberTypeLabels     ? MemberText::type
         : run == CMesh3d::kMemberLengthLabels ? MemberText::length
                                               : MemberText::number;
}

// The member labels of one kind, each under the member's index and number on
// the name stack. A run of atlas quads is only ever compiled in render mode,
// where names do nothing; left out, they no longer split the labels into a
// draw each.
void MemberLabels(CMesh3d& mesh, int count, MemberText what) {
  scene::BitmapTextRun text(scene::Helvetica12());
  const bool named = !text.Quads();
  ForEachMemberLabel(mesh, count, what, [&](int i, int number, float x, float y, const std::string& s) {
    if (named) {
      glPushName(static_cast<GLuint>(i));
      glPushName(static_cast<GLuint>(number));
    }
    mesh.ClampCurrentStage();
    text.Text(x, y, 0.0f, s);
    if (named) {
      glPopName();
      glPopName();
    }
  });
}

}  // namespace

// The runs this build will draw, compiled into lists of their own where they
// changed since the last build (the numbers of an undeformed frame never do).
void CMesh3d::PrepareLabelLists(int nodeCount, int memberCount) {
  const bool shown[kLabelRuns] = {show_joints == 1 && show_node_numbers == 1,
                                  show_joints == 1 && show_member_numbers == 1, show_member_types == 1,
                                  show_member_lengths == 1};
  for (int run = 0; run < kLabelRuns; ++run) {
    if (!shown[run]) continue;
    auto& list = label_lists_[run];
    if (!list) list = std::make_unique<scene::GlyphQuadList>();
    if (!list->Begin(scene::Helvetica12())) return;  // no quads in this build
    const int count = run == kNodeLabels ? nodeCount : memberCount;
    if (run == kNodeLabels)
      ForEachNodeLabel(*this, count, [&](int, float x, float y, const std::string& s) { list->Text(x, y, 0.0f, s); });
    else
      ForEachMemberLabel(*this, count, TextOf(run),
                         [&](int, int, float x, float y, const std::string& s) { list->Text(x, y, 0.0f, s); });
    if (list->End()) label_list_counts_[run] = count;
  }
}

// The run's prepared list, called when this build prepared it for these
// labels; the stage index is clamped as drawing them one by one would.
bool CMesh3d::CallLabelList(int run, int count) {
  if (!building_ || label_list_counts_[run] != count || !label_lists_[run]) return false;
  if (count > 0) ClampCurrentStage();
  label_lists_[run]->Call();
  return true;
}

int CMesh3d::DrawNumberLabels(int nodeCount, int memberCount) {
  // Node numbers sit 0.02 right of and above their node; each translation
  // also lifts what follows a little towards the eye (the build restores the
  // matrix at its end).
  glTranslatef(0.02f, 0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_node_numbers == 1 && !CallLabelList(kNodeLabels, nodeCount)) {
    scene::BitmapTextRun text(scene::Helvetica12());
    const bool named = !text.Quads();
    ForEachNodeLabel(*this, nodeCount, [&](int i, float x, float y, const std::string& s) {
      if (named) glPushName(static_cast<GLuint>(i));
      ClampCurrentStage();
      text.Text(x, y, 0.0f, s);
      if (named) glPopName();
    });
  }
  glTranslatef(-0.02f, -0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_numbers == 1 && !CallLabelList(kMemberNumberLabels, memberCount))
    MemberLabels(*this, memberCount, MemberText::number);
  return 1;
}

int CMesh3d::DrawMemberTypeLabels(int memberCount) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_types == 1 && !CallLabelList(kMemberTypeLabels, memberCount))
    MemberLabels(*this, memberCount, MemberText::type);
  return 1;
}

int CMesh3d::DrawMemberLengthLabels(int memberCount) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (show_member_lengths == 1 && !CallLabelList(kMemberLengthLabels, memberCount))
    MemberLabels(*this, memberCount, MemberText::length);
  return 1;
}
