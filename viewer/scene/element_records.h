// Records of the element editions that the frame edition never fills but
// whose drawers and view commands the mesh carries: point elements, plane
// elements (quadrilaterals, triangles, their contour faces and crack lines),
// bond elements, strip and fan elements and their point forms.
//
// Node indices are 0-based indices into the node list, except where a record
// says that a slot indexes the second node list. Colours are CRgba.
#pragma once
#include <array>
#include <cstddef>

#include "viewer/data/colour.h"

// The local axes of a node of the shell edition: a 3 x 3 matrix R kept row
// by row; column k is local axis k in global coordinates.
class CLocalAxisRecord {
 public:
  CLocalAxisRecord() : r_{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
  explicit CLocalAxisRecord(const std::array<float, 9>& rows) : r_(rows) {}
  // Element i (0 to 2) of a row.
  float GetRow1(int i) const { return r_[size_t(i)]; }
  float GetRow2(int i) const { return r_[size_t(3 + i)]; }
  float GetRow3(int i) const { return r_[size_t(6 + i)]; }

 private:
  std::array<float, 9> r_;
};

// The temperature of one layer slot of a member (layered like the concrete
// layers, L + 2 records a member and stage).
class CTemperatureRecord {
 public:
  explicit CTemperatureRecord(float t = 0.0f) : t_(t) {}
  float GetTemperature() const { return t_; }

 private:
  float t_;
};

// A truss result: average stress, stress at the crack, average strain,
// strain at the crack (fields 1 to 4). The first truss-result list holds
// them for the members, the second (CTrussResult2) for the point elements;
// each stage holds a block of element count + 2 records, the last two the
// stage's minimum and maximum.
class CTrussResult {
 public:
  CTrussResult(float averageStress, float crackStress, float averageStrain, float crackStrain)
      : v_{averageStress, crackStress, averageStrain, crackStrain} {}
  float GetAverageStress() const { return v_[0]; }
  float GetCrackStress() const { return v_[1]; }
  float GetAverageStrain() const { return v_[2]; }
  float GetCrackStrain() const { return v_[3]; }

 private:
  std::array<float, 4> v_;
};
class CTrussResult2 : public CTrussResult {
 public:
  using CTrussResult::CTrussResult;
  // The float in field 4 (the strain at the crack).
  float GetValue() const { return GetCrackStrain(); }
};

// A bond-slip result of a bond element: six floats; the bond-slip list holds
// a block of element count + 2 records a stage (minimum and maximum last).
class CBondSlipRecord {
 public:
  explicit CBondSlipRecord(const std::array<float, 6>& v) : v_(v) {}
  // Field i + 1 (i from 0 to 5).
  float GetValue(int i) const { return v_[size_t(i)]; }
  float GetValue1() const { return v_[1]; }  // field 2
  float GetValue2() const { return v_[2]; }  // field 3
  float GetValue5() const { return v_[5]; }  // field 6

 private:
  std::array<float, 6> v_;
};

// Result records of the element editions: element strains (33 floats, of
// which 8 to 11, 24, 28 and 32 are read) and element layers (four floats,
// the element stress list).
class CElementStrainRecord {
 public:
  CElementStrainRecord() { v_.fill(0.0f); }
  float GetValue(int i) const { return v_[size_t(i)]; }
  void SetValue(int i, float x) { v_[size_t(i)] = x; }

 private:
  std::array<float, 33> v_;
};
class CElementLayerRecord {
 public:
  CElementLayerRecord() { v_.fill(0.0f); }
  float GetValue(int i) const { return v_[size_t(i)]; }
  void SetValue(int i, float x) { v_[size_t(i)] = x; }

 private:
  std::array<float, 4> v_;
};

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
