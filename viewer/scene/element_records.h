// Records of the element editions that the frame edition never fills but
// whose drawers and view commands the mesh carries: point elements and the
// crack lines of quadrilateral and triangular elements.
#pragma once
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

// A crack line of a plane element: its two end points and the crack width.
class CCrackLine {
 public:
  CCrackLine(float x1, float y1, float x2, float y2, float width) : p_{x1, y1, x2, y2}, width_(width) {}
  float GetX1() const { return p_[0]; }
  float GetY1() const { return p_[1]; }
  float GetX2() const { return p_[2]; }
  float GetY2() const { return p_[3]; }
  float GetWidth() const { return width_; }

 private:
  float p_[4];
  float width_;
};
