// Joints, support reaction marks and member force diagrams.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>

#include "viewer/scene/frame_drawers.h"

namespace kx {

namespace {

// Only lowers the mesh's stage index, never raises it: with 3 stages an index of 5 becomes 2,
// while 1 stays 1.
void ClampStage(CMesh3dData& mesh, int stageCount) {
  if (mesh.current_stage_index > stageCount - 1) mesh.current_stage_index = stageCount - 1;
}

void Black() { glColor3f(0, 0, 0); }

void Vertex(Vec3 v) { glVertex3f(v.x, v.y, v.z); }

// Shifts along z alone, so a lifted point keeps its x and y.
Vec3 Lift(Vec3 v) { return {v.x, v.y, v.z + kDiagramLift}; }

void String(const std::string& s) {
  glutBitmapString(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(s.c_str()));
}

// The smoothed, blended state of one joint or member.
void PushMarkState() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_NOTEQUAL, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POINT_SMOOTH);
}

// Draws the dot, ticks, triangles and values of each joint, under the joint's index on the name
// stack. The diagram flags matter here only as a group: one of them is enough to bring up the
// reaction marks.
void JointPass(CMesh3dData& mesh, int nodeCount, const DiagramReactions& r, const DiagramContext& c) {
  const bool anyDiagram = c.shear || c.axial || c.moment;
  // Rows are read only as far as both the copied reactions and the reaction
  // node numbers of the stage go.
  const size_t rows = std::min({r.x.size(), r.y.size(), r.m.size(), mesh.reaction_nodes.size()});
  for (int i = 0; i < nodeCount; ++i) {
    // Skipping before the pushes keeps the name and attribute stacks balanced.
    if (!mesh.nodes.GetAt(i)) continue;
    glPushName(GLuint(i));
    ClampStage(mesh, c.stage_count);
    // Line widths and colours set for this joint end at the matching pop, so the next joint starts
    // from the caller's state.
    PushMarkState();
    const Vec3 P = DrawnNodePosition(mesh, i, c.deformed);
    Black();
    if (c.colour_mode == 1) {
      glBegin(GL_POINTS);
      Vertex(Lift(P));
      glEnd();
    }
    if (anyDiagram) {
      std::vector<std::array<float, 3>> mine;
      // Reaction rows carry 1-based node numbers, so joint index 4 collects the rows numbered 5.
      // Several rows may match, and all of them go to ReactionMarksAt.
      for (size_t j = 0; j < rows; ++j)
        if (mesh.reaction_nodes[j] == i + 1) mine.push_back({r.x[j], r.y[j], r.m[j]});
      std::vector<char> orientations;
      // A member is added once even if both its ends are this joint.
      for (const Member& m : mesh.diagram_members)
        if (m.GetStartNode() == i || m.GetEndNode() == i) orientations.push_back(m.GetOrientation());
      const ReactionMarks marks = ReactionMarksAt(P, mine, orientations);
      if (c.deformed && !marks.ticks.empty()) {
        glLineWidth(1.0f);
        Black();
        glBegin(GL_LINES);
        for (const Vec3& v : marks.ticks) Vertex(v);
        glEnd();
      }
      if (c.colour_mode == 1) {
        glLineWidth(3.0f);
        for (const auto& batch : marks.triangles) {
          Black();
          glBegin(GL_TRIANGLES);
          for (const Vec3& v : batch) Vertex(v);
          glEnd();
        }
      }
      if (c.values)
        for (const auto& t : marks.values) {
          // The colour must be set before glRasterPos3f, because GL latches the current colour for
          // bitmaps when the raster position is set.
          Black();
          glRasterPos3f(t.pos.x, t.pos.y, t.pos.z);
          String(t.text);
        }
    }
    glPopName();
    glPopAttrib();
  }
}

// Draws one band per diagram member. The kind is the first flag set in the order shear, axial,
// moment, so the caller has to make sure that exactly one is set.
void DiagramPass(CMesh3dData& mesh, const DiagramContext& c) {
  const DiagramKind kind = c.shear ? DiagramKind::shear : c.axial ? DiagramKind::axial : DiagramKind::moment;
  const bool shown = c.colour_mode == 1 && c.deformed;
  // One variable serves the whole pass; it is not reset between members.
  double prev = 90000000.0;
  for (size_t k = 0; k < mesh.diagram_members.size(); ++k) {
    const Member& m = mesh.diagram_members[k];
    // The name is the position in diagram_members, not a member number.
    glPushName(GLuint(k));
    ClampStage(mesh, c.stage_count);
    PushMarkState();
    glLineWidth(1.35f);
    // A member lacking an end node draws nothing, yet still reaches the two pops below.
    if (mesh.nodes.GetAt(m.GetStartNode()) && mesh.nodes.GetAt(m.GetEndNode())) {
      const Vec3 P1 = DrawnNodePosition(mesh, m.GetStartNode(), c.deformed);
      const Vec3 P2 = DrawnNodePosition(mesh, m.GetEndNode(), c.deformed);
      const double values[6] = {m.GetDiagramValue1(), m.GetDiagramValue2(), m.GetDiagramValue3(),
                                m.GetDiagramValue4(), m.GetDiagramValue5(), m.GetDiagramValue6()};
      double a, b;
      DiagramEndValues(kind, values, a, b);
      const char o = m.GetOrientation();
      const Band band = DiagramBand(kind, o, P1, P2, a, b, c.scale);
      if (shown) {
        glColor3f(band.fill.r, band.fill.g, band.fill.b);
        glBegin(GL_POLYGON);
        // The order P1, P2, e2, e1 walks round the band; swapping the last two would make the
        // outline cross itself.
        Vertex(Lift(P1));
        Vertex(Lift(P2));
        Vertex(band.e2);
        Vertex(band.e1);
        glEnd();
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_LINE_STIPPLE);
      if (shown) {
        glColor3f(band.outline.r, band.outline.g, band.outline.b);
        // GL_LINES takes vertices in pairs, so this gives the base line P1-P2 and the far edge
        // e2-e1, without the two end edges.
        glBegin(GL_LINES);
        Vertex(Lift(P1));
        Vertex(Lift(P2));
        Vertex(band.e2);
        Vertex(band.e1);
        glEnd();
      }
      glLineStipple(1, 0xAAAA);
      // Stippling starts only after the outline is drawn, so that stays solid; the attribute pop
      // ends it before the next member.
      glEnable(GL_LINE_STIPPLE);
      glLineWidth(3.0f);
      Vec3 q1, q2;
      if (shown && DashedLine(o, m.GetDirectionFlag(), P1, P2, q1, q2)) {
        Black();
        glBegin(GL_LINES);
        Vertex(q1);
        Vertex(q2);
        glEnd();
      }
      if (c.colour_mode == 1) {
        Black();
        if (c.deformed && c.values) {
          const DiagramLabel l = DiagramStartLabel(kind, o, P1, a, c.scale, prev);
          if (l.placed) {
            if (l.raster3d) glRasterPos3f(l.pos.x, l.pos.y, l.pos.z);
            else glRasterPos2f(l.pos.x, l.pos.y);
            String(l.text);
          }
        }
      }
    }
    glPopName();
    glPopAttrib();
  }
}

}  // namespace

void DrawJointsAndForceDiagrams(CMesh3dData& mesh, int nodeCount, const DiagramReactions& r,
                                const DiagramContext& c) {
  // The whole drawer sits in one attribute push, so its point size and blend
  // function do not outlive it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // Set once here and inherited by the points of every joint, as the per-joint pushes save it
  // without changing it.
  glPointSize(JointDotSize(c.wireframe_thickness));
  if (c.joints == 1) JointPass(mesh, nodeCount, r, c);
  // The flags are added as 0 or 1: shear with moment gives 2, so no band is drawn, although
  // JointPass still shows its reaction marks.
  if (int(c.shear) + int(c.axial) + int(c.moment) == 1) DiagramPass(mesh, c);
  glDisable(GL_POINT_SMOOTH);
  glBlendFunc(GL_ZERO, GL_ZERO);
  glDisable(GL_BLEND);
  glPopAttrib();
}

}  // namespace kx
