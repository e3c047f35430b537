// Drawers of the element editions: node points, restrained nodes,
// quadrilateral and triangular elements with their crack lines and contour
// faces, the two kinds of bond element, strip and fan elements and their
// point forms. The frame edition fills none of their lists; the drawers read
// every node and record through the bounds-checked lists, so a bad index
// draws nothing for that vertex or element.
#include <GL/gl.h>

#include "viewer/scene/mesh.h"

namespace {

constexpr float kDarkBlue[3] = {0.0f, 0.0f, 0.3f};

void ColorOf(const CRgba& c) { glColor3ub(c.GetRed(), c.GetGreen(), c.GetBlue()); }

}  // namespace

// Position of node n of the node list (first) or of the second node list,
// displaced on the deformed shape by its record in `results` when present.
bool CMesh3d::ElementVertex(int n, bool first, const CRecordList<CNodeResult>* results, int resultIndex) const {
  const CNodeRecord* node = (first ? nodes : second_nodes).GetAt(n);
  if (!node) return false;
  float x = node->GetX(), y = node->GetY(), z = node->GetZ();
  if (show_deformed && results) {
    if (const CNodeResult* d = results->GetAt(resultIndex)) {
      x += d->GetDisplacementX();
      y += d->GetDisplacementY();
      z += d->GetDisplacementZ();
    }
  }
  glVertex3f(x, y, z);
  return true;
}

bool CMesh3d::ElementVertex(int n, bool first) const {
  return ElementVertex(n, first, first ? &node_results : &third_node_results,
                       n + (GetNodeCount() + 2) * result_stage_index);
}

// The colour of a vertex in colour pass 1 (element or node colour by the
// colour mode) or pass 0 (dark blue).
void CMesh3d::PassColour(int colourPass, const CRgba& element, int node) const {
  if (colourPass == 0) {
    glColor3fv(kDarkBlue);
  } else if (colourPass == 1) {
    if (colour_mode == kColorByElement) {
      ColorOf(element);
    } else if (colour_mode == kColorByNode) {
      if (const CNodeRecord* r = nodes.GetAt(node)) ColorOf(r->GetColor());
    }
  }
}

int CMesh3d::DrawNodePoints() {
  const CModelSummary* summary = Summary();
  const int count = summary ? summary->GetNodeCount() : 0;
  for (int i = 0; i < count; ++i) {
    glPointSize(8.0f);
    glBegin(GL_POINTS);
    glColor3ub(255, 255, 255);
    ElementVertex(i, true);
    glEnd();
  }
  return 1;
}

int CMesh3d::DrawRestrainedNodes(int unused, int count) {
  for (int i = 0; i < count; ++i) {
    const CNodeRecord* node = nodes.GetAt(i);
    if (!node) continue;
    if (node->GetRestraint(0) == 0 && node->GetRestraint(1) == 0 && node->GetRestraint(2) == 0) continue;
    ColorOf(node->GetColor());
    ElementVertex(i, true);
  }
  return 1;
}

template <class E>
void CMesh3d::DrawPlaneElements(const CRecordList<E>& list, int count, int colourPass, GLenum primitive,
                                const CRecordList<CNodeResult>* results, bool byNodeIndex) {
  for (int i = 0; i < count; ++i) {
    const E* e = list.GetAt(i);
    if (!e) continue;
    glPushName(static_cast<GLuint>(i));
    glPushName(static_cast<GLuint>(e->GetElementNumber()));
    glBegin(primitive);
    for (int k = 0; k < E::kNodes; ++k) {
      const int n = e->GetNode(k);
      PassColour(colourPass, e->GetColor(), n);
      ElementVertex(n, true, results, byNodeIndex ? n : n + (GetNodeCount() + 2) * result_stage_index);
    }
    glEnd();
    glPopName();
    glPopName();
  }
}

int CMesh3d::DrawQuadElements(int count, int colourPass) {
  // The alternate results are indexed by node alone, and used only when
  // there are any.
  const bool alternate = alternate_results != 0;
  const CRecordList<CNodeResult>* results = alternate ? &alternate_node_results : &node_results;
  if (results->IsEmpty()) results = nullptr;
  DrawPlaneElements(quad_elements, count, colourPass, GL_QUADS, results, alternate);
  return 1;
}

int CMesh3d::DrawTriangleElements(int count, int colourPass) {
  DrawPlaneElements(triangle_elements, count, colourPass, GL_TRIANGLES,
                    node_results.IsEmpty() ? nullptr : &node_results, false);
  return 1;
}

template <class F>
void CMesh3d::DrawContourFaces(const CRecordList<F>& list, GLenum primitive) {
  glBegin(primitive);
  for (int i = 0; i < list.GetSize(); ++i) {
    const F* face = list.GetAt(i);
    if (!face) continue;
    for (int k = 0; k < F::kNodes; ++k) {
      const int n = face->GetNode(k);
      if (const CNodeRecord* r = nodes.GetAt(n)) ColorOf(r->GetColor());
      ElementVertex(n, true);
    }
  }
  glEnd();
}

int CMesh3d::DrawQuadContours() {
  DrawContourFaces(contour_quads, GL_QUADS);
  return 1;
}

int CMesh3d::DrawTriangleContours() {
  DrawContourFaces(contour_triangles, GL_TRIANGLES);
  return 1;
}

void CMesh3d::DrawElementCracks(const CRecordList<CCrackLine>& list, unsigned count, bool needResults) {
  static const unsigned char kDirectionColour[3][3] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}};
  for (unsigned i = 0; i < count; ++i) {
    const CCrackLine* rec = list.GetAt(static_cast<int>(count * static_cast<unsigned>(result_stage_index) + i));
    if (!rec) continue;
    for (int d = 1; d <= 3; ++d) {
      if (rec->IsPresent(d) != 1) continue;
      glColor3ubv(kDirectionColour[d - 1]);
      if (show_deformed && needResults && node_results.IsEmpty()) continue;
      const bool scaled = crack_line_mode == 1;
      CCrackLine::LineSet set = scaled ? CCrackLine::kScaled : CCrackLine::kDefault;
      if (show_deformed) set = scaled ? CCrackLine::kScaledDeformed : CCrackLine::kDefaultDeformed;
      // A zero width would be an invalid line width: such a crack is not drawn.
      const float width = rec->GetCrackWidth(d) * crack_width_scale;
      if (!(width > 0.0f)) continue;
      glLineWidth(width);
      glBegin(GL_LINES);
      if (crack_line_mode == 0 || crack_line_mode == 1) {
        const CCrackLine::Line& l = rec->GetLine(set, d);
        glVertex3f(l[0], l[2], l[4]);
        glVertex3f(l[1], l[3], l[5]);
      }
      glEnd();
    }
  }
}

int CMesh3d::DrawQuadCracks(unsigned count) {
  DrawElementCracks(quad_crack_lines, count, false);
  return 1;
}

int CMesh3d::DrawTriangleCracks(unsigned count) {
  DrawElementCracks(triangle_crack_lines, count, true);
  return 1;
}

// Colour of a bond or point element by the colour mode and the result shown:
// C (a COLORREF) with no result, the element's own colour for the materials,
// its own family or a material override, black for another result.
void CMesh3d::ElementModeColour(unsigned c, const CRgba& element, int ownFamily) const {
  if (colour_mode == kColorByElement) {
    if (result_family == kFamilyNone && !material_override)
      SetColorRef(c);
    else if (result_family == kFamilyMaterials || result_family == ownFamily || material_override)
      ColorOf(element);
    else
      glColor3ub(0, 0, 0);
  } else if (colour_mode == kColorByNode) {
    if (result_family == kFamilyDisplacements || result_family == kFamilyReactions)
      glColor3f(0.0f, 0.0f, 0.0f);
    else
      SetColorRef(c);
  }
}

template <class B>
void CMesh3d::DrawBonds(const CRecordList<B>& list, int count, float width, unsigned colour) {
  ComputeGlyphSize();
  for (int i = 0; i < count; ++i) {
    const B* e = list.GetAt(i);
    ClampStage(result_stage_index);
    if (!e) continue;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glLineWidth(width);
    ElementModeColour(colour, e->GetColor(), kFamilyBondSlip);
    glBegin(GL_LINES);
    for (int k = 0; k < B::kNodes; ++k) ElementVertex(e->GetNode(k), true);
    glEnd();
    glPopAttrib();
  }
}

int CMesh3d::DrawBondElements(int count) {
  DrawBonds(bond_elements, count, 2.0f, bond_colour1);
  return 1;
}

int CMesh3d::DrawBondElements2(int count) {
  DrawBonds(bond_elements2, count, 1.5f, bond_colour2);
  return 1;
}

// Slots 1 to 3 of a strip are in the node list, 4 to 6 in the second list.
static bool StripSlotInFirstList(int slot) { return slot < 3; }

int CMesh3d::DrawStripElements(int count, int colourPass) {
  static const int kStripOrder[6] = {0, 5, 1, 4, 2, 3};
  for (int i = 0; i < count; ++i) {
    const CStripElement* e = strip_elements.GetAt(i);
    if (!e) continue;
    if (colourPass == 0) {
      glBegin(GL_LINE_LOOP);
      for (int k = 0; k < 6; ++k) {
        glColor3fv(kDarkBlue);
        ElementVertex(e->GetNode(k), StripSlotInFirstList(k));
      }
      glEnd();
    } else if (colourPass == 1) {
      glPushName(static_cast<GLuint>(i));
      glPushName(static_cast<GLuint>(e->GetElementNumber()));
      glBegin(GL_QUAD_STRIP);
      for (int k : kStripOrder) {
        PassColour(colourPass, e->GetColor(), e->GetNode(k));
        ElementVertex(e->GetNode(k), StripSlotInFirstList(k));
      }
      glEnd();
      glPopName();
      glPopName();
    }
  }
  return 1;
}

int CMesh3d::DrawStripPoints(int count) {
  for (int i = 0; i < count; ++i) {
    const CStripPoint* p = strip_points.GetAt(i);
    if (!p) continue;
    glBegin(polygon_mode == GL_POINT ? GL_POINTS : GL_LINE_LOOP);
    for (int k = 0; k < 6; ++k) {
      if (const CNodeRecord* r = nodes.GetAt(p->GetNode(k))) ColorOf(r->GetColor());
      ElementVertex(p->GetNode(k), StripSlotInFirstList(k));
    }
    glEnd();
  }
  return 1;
}

int CMesh3d::DrawFanElements(int count, int colourPass) {
  for (int i = 0; i < count; ++i) {
    const CFanElement* e = fan_elements.GetAt(i);
    if (!e) continue;
    const bool first = e->GetNodeListFlag() != 0;
    if (colourPass == 0) {
      glBegin(GL_LINE_LOOP);
      for (int k = 0; k < 8; ++k) {
        glColor3fv(kDarkBlue);
        ElementVertex(e->GetNode(k), first);
      }
      glEnd();
    } else if (colourPass == 1) {
      static const int kFanOrder[10] = {8, 0, 1, 2, 3, 4, 5, 6, 7, 0};
      glPushName(static_cast<GLuint>(i));
      glPushName(static_cast<GLuint>(e->GetElementNumber()));
      glBegin(GL_TRIANGLE_FAN);
      for (int k : kFanOrder) {
        PassColour(colourPass, e->GetColor(), e->GetNode(k));
        ElementVertex(e->GetNode(k), first);
      }
      glEnd();
      glPopName();
      glPopName();
    }
  }
  return 1;
}

int CMesh3d::DrawFanPoints(int count) {
  for (int i = 0; i < count; ++i) {
    const CFanPoint* p = fan_points.GetAt(i);
    if (!p) continue;
    const bool first = p->GetNodeListFlag() != 0;
    glBegin(polygon_mode == GL_POINT ? GL_POINTS : GL_LINE_LOOP);
    for (int k = 0; k < 8; ++k) {
      if (const CNodeRecord* r = nodes.GetAt(p->GetNode(k))) ColorOf(r->GetColor());
      ElementVertex(p->GetNode(k), first);
    }
    glEnd();
  }
  return 1;
}
