// Records of the element editions that the frame edition never fills but
// whose drawers and view commands the mesh carries: point elements, plane
// elements (quadrilaterals, triangles, their contour faces and crack lines),
// bond elements, strip and fan elements and their point forms.
//
// Node indices are 0-based indices into the node list, except where a record
// says that a slot indexes the second node list. Colours are CRgba.
#pragma once
#include <array>

#include "viewer/data/colour.h"

// A point element: node index (0-based), colour, type number (indexes the
// material colours).
class CPointElement {
 public:
  CPointElement(int node, int type) : node_(node), type_(type) {}
  int GetNode() const { return node_; }
  int GetType() const { return type_; }
  CRgba& GetColor() { return colour_; }
  const CRgba& GetColor() const { return colour_; }
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { colour_.Set(r, g, b); }

 private:
  int node_;
  CRgba colour_;
  int type_;
};

// An element of N nodes with a colour and an element number.
template <int N>
class CNodeElement {
 public:
  CNodeElement() { nodes_.fill(0); }
  CNodeElement(const std::array<int, N>& nodes, int number) : nodes_(nodes), number_(number) {}
  static constexpr int kNodes = N;
  // Node slot i, 0-based (outside 0 .. N-1: -1, no node).
  int GetNode(int i) const { return i >= 0 && i < N ? nodes_[i] : -1; }
  int GetElementNumber() const { return number_; }
  CRgba& GetColor() { return colour_; }
  const CRgba& GetColor() const { return colour_; }
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { colour_.Set(r, g, b); }

 private:
  std::array<int, N> nodes_;
  CRgba colour_;
  int number_ = 0;
};

class CQuadElement : public CNodeElement<4> {
  using CNodeElement::CNodeElement;
};
class CTriangleElement : public CNodeElement<3> {
  using CNodeElement::CNodeElement;
};
// Two nodes.
class CBondElement : public CNodeElement<2> {
  using CNodeElement::CNodeElement;
};
// Four nodes: two lines, 1-2 and 3-4.
class CBondElement2 : public CNodeElement<4> {
  using CNodeElement::CNodeElement;
};
// Six nodes: slots 1 to 3 index the node list, slots 4 to 6 the second node
// list; the two faces are 1-6-5-2 and 2-5-4-3.
class CStripElement : public CNodeElement<6> {
  using CNodeElement::CNodeElement;
};

// A fan element: rim slots 1 to 8 and the centre in slot 9. The node-list
// flag: non-zero, the nodes are in the node list (displacements from the
// node results); zero, the second node list (the third node-result list).
class CFanElement : public CNodeElement<9> {
 public:
  CFanElement() = default;
  CFanElement(const std::array<int, 9>& nodes, int number, unsigned char firstList)
      : CNodeElement(nodes, number), first_list_(firstList) {}
  unsigned char GetNodeListFlag() const { return first_list_; }

 private:
  unsigned char first_list_ = 1;
};

// Node slots only: contour faces and the point forms of strips and fans.
template <int N>
class CNodeSlots {
 public:
  CNodeSlots() { nodes_.fill(0); }
  explicit CNodeSlots(const std::array<int, N>& nodes) : nodes_(nodes) {}
  static constexpr int kNodes = N;
  int GetNode(int i) const { return i >= 0 && i < N ? nodes_[i] : -1; }

 private:
  std::array<int, N> nodes_;
};
class CContourQuad : public CNodeSlots<4> {
  using CNodeSlots::CNodeSlots;
};
class CContourTriangle : public CNodeSlots<3> {
  using CNodeSlots::CNodeSlots;
};
class CStripPoint : public CNodeSlots<6> {
  using CNodeSlots::CNodeSlots;
};
// Rim slots 1 to 8 (slot 9 unused), with the node-list flag of CFanElement.
class CFanPoint : public CNodeSlots<9> {
 public:
  CFanPoint() = default;
  CFanPoint(unsigned char firstList, const std::array<int, 9>& nodes) : CNodeSlots(nodes), first_list_(firstList) {}
  unsigned char GetNodeListFlag() const { return first_list_; }

 private:
  unsigned char first_list_ = 1;
};

// The crack lines of one plane element at one stage, one line per crack
// direction 1 to 3, each as the six floats x1, x2, y1, y2, z1, z2. Four sets:
// the lines scaled by the user's crack length factor and the lines as read,
// each undeformed and on the deformed shape.
class CCrackLine {
 public:
  enum LineSet { kScaled = 0, kScaledDeformed = 1, kDefault = 2, kDefaultDeformed = 3 };
  using Line = std::array<float, 6>;
  CCrackLine() {
    present_.fill(0);
    width_.fill(0.0f);
    for (auto& set : lines_)
      for (auto& line : set) line.fill(0.0f);
  }
  // Direction d is 1 to 3.
  int IsPresent(int d) const { return d >= 1 && d <= 3 ? present_[d - 1] : 0; }
  void SetPresent(int d, int flag) {
    if (d >= 1 && d <= 3) present_[d - 1] = flag;
  }
  float GetCrackWidth(int d) const { return d >= 1 && d <= 3 ? width_[d - 1] : 0.0f; }
  void SetCrackWidth(int d, float w) {
    if (d >= 1 && d <= 3) width_[d - 1] = w;
  }
  const Line& GetLine(LineSet set, int d) const { return lines_[set][d >= 1 && d <= 3 ? d - 1 : 0]; }
  void SetLine(LineSet set, int d, const Line& l) {
    if (d >= 1 && d <= 3) lines_[set][d - 1] = l;
  }
  float GetCrackLength() const { return length_; }
  void SetCrackLength(float l) { length_ = l; }

 private:
  std::array<int, 3> present_;
  std::array<std::array<Line, 3>, 4> lines_;
  float length_ = 0.0f;
  float further_[2] = {0.0f, 0.0f};
  std::array<float, 3> width_;
};
