// Joints, support reaction ticks and member force diagrams.
#include <GL/gl.h>

#include <algorithm>

#include "viewer/scene/diagram_layout.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

using kx::Vec3;

namespace {

void Black() { glColor3f(0, 0, 0); }

void Vertex(Vec3 v) { glVertex3f(v.x, v.y, v.z); }

Vec3 Lift(Vec3 v) { return {v.x, v.y, v.z + kx::kDiagramLift}; }

// A node without a result stays at its undeformed place even when the deformed shape is shown. A
// missing node gives a default Vec3, so both passes check the node before calling this.
Vec3 Drawn(const CMesh3d& mesh, int node) {
  const CNodeRecord* n = mesh.nodes.GetAt(node);
  if (!n) return {};
  Vec3 p{n->GetX(), n->GetY(), n->GetZ()};
  if (mesh.show_deformed)
    if (const CNodeResult* d = mesh.NodeDisplacement(node))
      p = p + Vec3{d->GetDisplacementX(), d->GetDisplacementY(), d->GetDisplacementZ()};
  return p;
}

void String(const std::string& s) { scene::DrawBitmapString(scene::Helvetica12(), s); }

// The smoothed, blended state of one joint or member; the push saves every
// group the joint and diagram marks change (enables, blending and alpha test,
// line width and stipple, depth mask, colour and raster position).
void PushMarkState() {
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
               GL_POINT_BIT);
  // Fragments with zero alpha are dropped before blending and the depth write, so the fully
  // transparent rim of a smoothed point leaves no depth behind.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_NOTEQUAL, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POINT_SMOOTH);
}

void JointPass(CMesh3d& mesh, int nodeCount) {
  const bool anyDiagram = mesh.show_shear_diagram || mesh.show_axial_diagram || mesh.show_moment_diagram;
  const bool elementColours = mesh.colour_mode == kColorByElement;
  const std::vector<float>& rx = mesh.diagram_reaction_x;
  const std::vector<float>& ry = mesh.diagram_reaction_y;
  const std::vector<float>& rm = mesh.diagram_reaction_m;
  // Rows are read only as far as both the copied reactions and the reaction
  // node numbers of the stage go.
  const size_t rows = std::min({rx.size(), ry.size(), rm.size(), mesh.reaction_nodes.size()});
  // Without diagrams a joint changes nothing but the colour, which each one
  // sets: the mark state is then pushed once for all of them, so the renderer's
  // state stays the same from joint to joint.
  const bool statePerJoint = anyDiagram;
  // This push pairs with the pop after the loop, and the push inside the loop with the pop at its
  // end; both pairs test statePerJoint, so exactly one pair is in use.
  if (!statePerJoint) PushMarkState();
  for (int i = 0; i < nodeCount; ++i) {
    if (!mesh.nodes.GetAt(i)) continue;
    glPushName(GLuint(i));
    mesh.ClampCurrentStage();
    if (statePerJoint) PushMarkState();
    const Vec3 P = Drawn(mesh, i);
    Black();
    if (elementColours) {
      glBegin(GL_POINTS);
      Vertex(Lift(P));
      glEnd();
    }
    if (anyDiagram) {
      std::vector<std::array<float, 3>> mine;
      // Reaction node numbers count from 1 and i from 0: the node at index 4 takes the rows
      // numbered 5. A node may have several rows, and all are kept in order.
      for (size_t j = 0; j < rows; ++j)
        if (mesh.reaction_nodes[j] == i + 1) mine.push_back({rx[j], ry[j], rm[j]});
      std::vector<char> orientations;
      // Members hold node indices from 0, so unlike the reaction rows they are compared with i
      // itself.
      for (const Member& m : mesh.diagram_members)
        if (m.GetStartNode() == i || m.GetEndNode() == i) orientations.push_back(m.GetOrientation());
      const kx::ReactionMarks marks = kx::ReactionMarksAt(P, mine, orientations);
      // The three kinds of mark have separate conditions: ticks need the deformed shape, triangles
      // need colouring by element, and the values need only DiagramValues().
      if (mesh.show_deformed && !marks.ticks.empty()) {
        glLineWidth(1.0f);
        Black();
        glBegin(GL_LINES);
        for (const Vec3& v : marks.ticks) Vertex(v);
        glEnd();
      }
      if (elementColours) {
        glLineWidth(3.0f);
        for (const auto& batch : marks.triangles) {
          Black();
          glBegin(GL_TRIANGLES);
          for (const Vec3& v : batch) Vertex(v);
          glEnd();
        }
      }
      if (mesh.DiagramValues())
        for (const auto& t : marks.values) {
          Black();
          glRasterPos3f(t.pos.x, t.pos.y, t.pos.z);
          String(t.text);
        }
    }
    glPopName();
    if (statePerJoint) glPopAttrib();
  }
  if (!statePerJoint) glPopAttrib();
}

void DiagramPass(CMesh3d& mesh) {
  using kx::DiagramKind;
  // DrawJointsAndDiagrams calls this pass only with exactly one flag set, so the last branch means
  // the moment diagram and the order of the tests decides nothing.
  const DiagramKind kind = mesh.show_shear_diagram   ? DiagramKind::shear
                           : mesh.show_axial_diagram ? DiagramKind::axial
                                                     : DiagramKind::moment;
  const bool elementColours = mesh.colour_mode == kColorByElement;
  const bool shown = elementColours && mesh.show_deformed;
  const float S = mesh.DiagramScale();
  double prev = 90000000.0;
  for (size_t k = 0; k < mesh.diagram_members.size(); ++k) {
    const Member& m = mesh.diagram_members[k];
    glPushName(GLuint(k));
    mesh.ClampCurrentStage();
    PushMarkState();
    glLineWidth(1.35f);
    // A member with a missing end skips the drawing but still reaches both pops, which keeps the
    // name and attribute stacks balanced.
    if (mesh.nodes.GetAt(m.GetStartNode()) && mesh.nodes.GetAt(m.GetEndNode())) {
      const Vec3 P1 = Drawn(mesh, m.GetStartNode());
      const Vec3 P2 = Drawn(mesh, m.GetEndNode());
      const double values[6] = {m.GetDiagramValue1(), m.GetDiagramValue2(), m.GetDiagramValue3(),
                                m.GetDiagramValue4(), m.GetDiagramValue5(), m.GetDiagramValue6()};
      double a, b;
      kx::DiagramEndValues(kind, values, a, b);
      const char o = m.GetOrientation();
      const kx::Band band = kx::DiagramBand(kind, o, P1, P2, a, b, S);
      if (shown) {
        glColor3f(band.fill.r, band.fill.g, band.fill.b);
        // The corners go round the band as P1, P2, e2, e1; with e1 and e2 swapped its sides could
        // cross, and GL_POLYGON needs a convex shape.
        glBegin(GL_POLYGON);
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
        // As GL_LINES the same four points make two separate lines, P1 to P2 and e2 to e1; the
        // sides at the member ends stay open.
        glBegin(GL_LINES);
        Vertex(Lift(P1));
        Vertex(Lift(P2));
        Vertex(band.e2);
        Vertex(band.e1);
        glEnd();
      }
      // The pattern lights every second pixel. It is enabled only after the solid outline, which
      // would otherwise come out dotted.
      glLineStipple(1, 0xAAAA);
      glEnable(GL_LINE_STIPPLE);
      glLineWidth(3.0f);
      Vec3 q1, q2;
      if (shown && kx::DashedLine(o, m.GetDirectionFlag(), P1, P2, q1, q2)) {
        Black();
        glBegin(GL_LINES);
        Vertex(q1);
        Vertex(q2);
        glEnd();
      }
      if (elementColours) {
        Black();
        if (mesh.show_deformed && mesh.DiagramValues()) {
          const kx::DiagramLabel l = kx::DiagramStartLabel(kind, o, P1, a, S, prev);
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

// A view option of 0 or more wins, and 0 itself counts as a choice. A negative one falls back to
// the stage ratio: deformation scale 10 and model scale 2 give 5. Without a stage control or a
// positive model scale the result is 0.
float CMesh3d::DiagramScale() const {
  if (view_options && view_options->GetDiagramScale() >= 0) return view_options->GetDiagramScale();
  const CStageControl* sc = StageControl();
  return sc && sc->GetModelScale() > 0 ? sc->GetDeformationScale() / sc->GetModelScale() : 0.0f;
}

int CMesh3d::DrawJointsAndDiagrams(int nodeCount) {
  // The whole drawer sits in one attribute push, so its point size and blend
  // function do not outlive it.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPointSize(kx::JointDotSize(wireframe_thickness));
  if (show_joints == 1) JointPass(*this, nodeCount);
  // With two or three diagram flags on, no bands are drawn, though JointPass can still add its
  // reaction marks when joints are shown.
  if (int(show_shear_diagram != 0) + int(show_axial_diagram != 0) + int(show_moment_diagram != 0) == 1)
    DiagramPass(*this);
  glDisable(GL_POINT_SMOOTH);
  glBlendFunc(GL_ZERO, GL_ZERO);
  glDisable(GL_BLEND);
  glPopAttrib();
  return 1;
}
