// Node-number, member-number, member-type and member-length labels.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <string>

#include "viewer/scene/frame_drawers.h"
#include "viewer/scene/label_layout.h"

namespace kx {

namespace {

void ClampStage(CMesh3dData& mesh, int stageCount) {
  if (mesh.current_stage_index > stageCount - 1) mesh.current_stage_index = stageCount - 1;
}

void Text(const std::string& s) {
  for (unsigned char c : s) glutBitmapCharacter(GLUT_BITMAP_HELVETICA_12, c);
}

// A member's label anchor (midpoint, displaced by the mean displacement of
// its ends when asked) and its undeformed ends; false for bad end indices.
bool MemberEnds(const CMesh3dData& mesh, const CMemberRecord& m, bool deformed, Vec3& anchor, Vec3& p1,
                Vec3& p2) {
  const CNodeRecord* a = mesh.nodes.GetAt(m.GetStartNode());
  const CNodeRecord* b = mesh.nodes.GetAt(m.GetEndNode());
  if (!a || !b) return false;
  p1 = {a->GetX(), a->GetY(), a->GetZ()};
  p2 = {b->GetX(), b->GetY(), b->GetZ()};
  const Vec3 d1 = DrawnNodePosition(mesh, m.GetStartNode(), deformed) - p1;
  const Vec3 d2 = DrawnNodePosition(mesh, m.GetEndNode(), deformed) - p2;
  anchor = 0.5f * (p1 + p2) + 0.5f * (d1 + d2);
  return true;
}

// Draws one member label beside the member's middle, under the member's
// index and number on the name stack.
void MemberLabel(CMesh3dData& mesh, int i, const LabelContext& c,
                 std::string (*text)(const CMesh3dData&, const CMemberRecord&, int)) {
  const CMemberRecord* m = mesh.members.GetAt(i);
  if (!m) return;
  glPushName(GLuint(i));
  glPushName(GLuint(m->GetMemberNumber()));
  ClampStage(mesh, c.stage_count);
  Vec3 anchor, p1, p2;
  if (MemberEnds(mesh, *m, c.deformed, anchor, p1, p2)) {
    float ox, oy;
    MemberLabelOffset(p1.x, p1.y, p2.x, p2.y, c.member_spacing, ox, oy);
    glRasterPos2f(anchor.x - ox, anchor.y - oy);
    Text(text(mesh, *m, i));
  }
  glPopName();
  glPopName();
}

std::string NumberText(const CMesh3dData&, const CMemberRecord& m, int) {
  return std::to_string(m.GetMemberNumber());
}

std::string TypeText(const CMesh3dData& mesh, const CMemberRecord&, int i) {
  return MemberTypeText(mesh.MemberTypeAt(i));
}

// Lengths come from the undeformed ends, whatever the picture shows.
std::string LengthText(const CMesh3dData& mesh, const CMemberRecord& m, int) {
  const CNodeRecord* a = mesh.nodes.GetAt(m.GetStartNode());
  const CNodeRecord* b = mesh.nodes.GetAt(m.GetEndNode());
  const float* w = mesh.world_box;
  const float L = MemberModelLength(a->GetX(), a->GetY(), b->GetX(), b->GetY(), w[kOverallMin], w[kOverallMax],
                                    w[kXMin], w[kXMax], w[kYMin], w[kYMax]);
  return std::to_string(RoundHalfAway(L));
}

}  // namespace

void DrawNumberLabelTexts(CMesh3dData& mesh, int nodeCount, int memberCount, const LabelContext& c) {
  // Node numbers sit 0.02 right of and above their node; each translation
  // also lifts what follows a little towards the eye.
  glTranslatef(0.02f, 0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (c.node_numbers == 1) {
    for (int i = 0; i < nodeCount; ++i) {
      if (!mesh.nodes.GetAt(i)) continue;
      glPushName(GLuint(i));
      ClampStage(mesh, c.stage_count);
      const Vec3 p = DrawnNodePosition(mesh, i, c.deformed);
      glRasterPos2f(p.x + c.node_spacing, p.y + c.node_spacing);
      Text(std::to_string(i + 1));
      glPopName();
    }
  }
  glTranslatef(-0.02f, -0.02f, 0.00002f);
  glColor3f(0, 0, 0);
  if (c.member_numbers == 1)
    for (int i = 0; i < memberCount; ++i) MemberLabel(mesh, i, c, NumberText);
}

void DrawMemberTypeLabelTexts(CMesh3dData& mesh, int memberCount, const LabelContext& c) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (c.type_labels != 1) return;
  for (int i = 0; i < memberCount; ++i) MemberLabel(mesh, i, c, TypeText);
}

void DrawMemberLengthLabelTexts(CMesh3dData& mesh, int memberCount, const LabelContext& c) {
  glTranslatef(0, 0, 0.00002f);
  glColor3f(0, 0, 0);
  if (c.length_labels != 1) return;
  for (int i = 0; i < memberCount; ++i) MemberLabel(mesh, i, c, LengthText);
}

}  // namespace kx
