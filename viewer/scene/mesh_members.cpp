// The member wire-frame and the point-element discs.
#include <cmath>

#include "viewer/scene/mesh.h"

namespace {

// Colour of one end of a member line, by colour mode and result shown.
void SetMemberEndColour(const CMesh3d& mesh, const CMemberRecord& member, const CNodeRecord& node) {
  auto plain = [&] {
    CMesh3d::SetColorRef(mesh.IsOutputMember(member.GetMemberNumber()) ? mesh.output_member_colour
                                                                       : mesh.member_colour);
  };
  if (mesh.colour_mode == kColorByElement) {
    if (mesh.result_family != kFamilyNone || mesh.material_override) {
      const CRgba& c = member.GetColor();
      glColor3ub(c.GetRed(), c.GetGreen(), c.GetBlue());
    } else {
      plain();
    }
  } else if (mesh.colour_mode == kColorByNode) {
    if (mesh.result_family == kFamilyDisplacements || mesh.result_family == kFamilyReactions) {
      const CRgba& c = node.GetColor();
      glColor3ub(c.GetRed(), c.GetGreen(), c.GetBlue());
    } else {
      plain();
    }
  }
  // Another colour mode keeps the current colour.
}

}  // namespace

int CMesh3d::DrawMembers(int count) {
  // Every line has the same width, and a member changes nothing but the
  // colour, which each member sets for both its ends (in the colour modes
  // that keep the current colour, no member changes it): one attribute push
  // for the whole wire-frame keeps the renderer's state the same from member
  // to member.
  glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
  glLineWidth(result_family == kFamilyTruss ? 8.0f : static_cast<float>(wireframe_thickness));
  for (int i = 0; i < count; ++i) {
    const CMemberRecord* member = members.GetAt(i);
    if (!member) continue;
    const int ends[2] = {member->GetStartNode(), member->GetEndNode()};
    const CNodeRecord* nodeAt[2] = {nodes.GetAt(ends[0]), nodes.GetAt(ends[1])};
    // A member whose node is not in the node list has nothing to join.
    if (!nodeAt[0] || !nodeAt[1]) continue;

    glPushName(static_cast<GLuint>(i));
    glPushName(static_cast<GLuint>(member->GetMemberNumber()));
    ClampCurrentStage();
    glBegin(GL_LINES);
    for (int e = 0; e < 2; ++e) {
      const CNodeRecord& node = *nodeAt[e];
      float x = node.GetX(), y = node.GetY(), z = node.GetZ();
      if (show_deformed) {
        if (const CNodeResult* d = NodeDisplacement(ends[e])) {
          x += d->GetDisplacementX();
          y += d->GetDisplacementY();
          z += d->GetDisplacementZ();
        }
      }
      SetMemberEndColour(*this, *member, node);
      glVertex3f(x, y, z);
    }
    glEnd();
    glPopName();
    glPopName();
  }
  glPopAttrib();
  return 1;
}

int CMesh3d::DrawPointElements(int count) {
  ComputeGlyphSize();
  const float rho = hotspot_mode ? glyph_size / 3.0f : glyph_size / 4.0f;
  constexpr float kDegree = 3.14159265358979f / 180.0f;
  for (int i = 0; i < count; ++i) {
    const CPointElement* pe = point_elements.GetAt(i);
    if (!pe) continue;
    const CNodeRecord* node = nodes.GetAt(pe->GetNode());
    if (!node) continue;
    ClampStage(result_stage_index);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    float qx = node->GetX(), qy = node->GetY(), qz = node->GetZ();
    if (show_deformed) {
      if (const CNodeResult* d = NodeDisplacement(pe->GetNode())) {
        qx += d->GetDisplacementX();
        qy += d->GetDisplacementY();
        qz += d->GetDisplacementZ();
      }
    }
    ElementModeColour(member_colour, pe->GetColor(), kFamilyTruss);
    // A disc in the XZ plane, its rim a hair below the centre.
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(qx, qy, qz);
    for (int k = 0; k <= 12; ++k) {
      float t = static_cast<float>(k * 30) * kDegree;
      glVertex3f(qx + rho * std::sin(t), qy - 0.0001f, qz + rho * std::cos(t));
    }
    glEnd();
    glPopAttrib();
  }
  return 1;
}
