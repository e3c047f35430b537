// Small 3-D value types for section work: a point, a free direction, a
// segment, a plane (point and unnormalised normal) and a tagged section point,
// with componentwise arithmetic, exact comparisons and the crossing of a
// segment with a plane. All coordinates are 32-bit floats.
#pragma once
#include <cstdint>

class CDirection3d;

class CPoint3d {
 public:
  CPoint3d() = default;
  CPoint3d(float x, float y, float z) : x(x), y(y), z(z) {}
  virtual ~CPoint3d() = default;
  CPoint3d(const CPoint3d&) = default;
  CPoint3d& operator=(const CPoint3d&) = default;

  void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
  bool operator==(const CPoint3d& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const CPoint3d& o) const { return !(*this == o); }
  CPoint3d operator+(const CPoint3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
  CPoint3d operator-(const CPoint3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
  CPoint3d operator+(const CDirection3d& d) const;
  CPoint3d operator-(const CDirection3d& d) const;

  float x = 0, y = 0, z = 0;
};

class CDirection3d {
 public:
  CDirection3d() = default;
  CDirection3d(float x, float y, float z) : x(x), y(y), z(z) {}
  virtual ~CDirection3d() = default;
  CDirection3d(const CDirection3d&) = default;
  CDirection3d& operator=(const CDirection3d&) = default;
  // Takes a point's coordinates as a displacement from the origin.
  CDirection3d& operator=(const CPoint3d& p) {
    x = p.x, y = p.y, z = p.z;
    return *this;
  }

  void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
  bool operator==(const CDirection3d& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const CDirection3d& o) const { return !(*this == o); }
  CDirection3d operator+(const CDirection3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
  CDirection3d operator-(const CDirection3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
  CDirection3d operator*(float f) const { return {x * f, y * f, z * f}; }

  float x = 0, y = 0, z = 0;
};

// (a.y b.z - a.z b.y, a.x b.z - a.z b.x, a.x b.y - a.y b.x): the three 2 x 2
// minors of the pair; the middle one has the opposite sign of a cross
// product's middle component.
CDirection3d MinorProduct(const CDirection3d& a, const CDirection3d& b);

inline CPoint3d CPoint3d::operator+(const CDirection3d& d) const { return {x + d.x, y + d.y, z + d.z}; }
inline CPoint3d CPoint3d::operator-(const CDirection3d& d) const { return {x - d.x, y - d.y, z - d.z}; }

class CSegment3d {
 public:
  CSegment3d() = default;
  CSegment3d(const CPoint3d& s, const CPoint3d& e) : start(s), end(e) {}
  virtual ~CSegment3d() = default;
  void Set(const CPoint3d& s, const CPoint3d& e) { start = s, end = e; }

  CPoint3d start, end;
};

class CPlane3d {
 public:
  CPlane3d() = default;
  CPlane3d(const CPoint3d& p, const CDirection3d& n) : point(p), normal(n) {}
  virtual ~CPlane3d() = default;
  void Set(const CPoint3d& p, const CDirection3d& n) { point = p, normal = n; }

  CPoint3d point;
  CDirection3d normal;  // any length; never normalised
};

class CSectionPoint3d {
 public:
  CSectionPoint3d() = default;
  CSectionPoint3d(float x, float y, float z) : x(x), y(y), z(z) {}
  virtual ~CSectionPoint3d() = default;
  CSectionPoint3d(const CSectionPoint3d&) = default;
  CSectionPoint3d& operator=(const CSectionPoint3d&) = default;  // coordinates and tag

  void Set(float nx, float ny, float nz) { x = nx, y = ny, z = nz; }
  // Replaces the coordinates and keeps the tag.
  void AssignCoordinates(const CSectionPoint3d& o) { x = o.x, y = o.y, z = o.z; }
  void SetTag(std::uint32_t t) { tag = t; }

  float x = 0, y = 0, z = 0;
  std::uint32_t tag = 0;  // 0 until set
};

enum SegmentPlaneResult { kNoCrossing = 0, kCrossing = 1, kInPlane = 2 };

// 1 when the segment crosses the plane (out holds the crossing), 2 when it lies
// in the plane, 0 otherwise; out is written only for 1.
int IntersectSegmentPlane(const CSegment3d& seg, const CPlane3d& plane, CPoint3d& out);
