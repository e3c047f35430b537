/*
 * Computes the minors of two directions and finds where a segment meets a plane.
 */
#include "geom3d.h"

#include <cmath>

CDirection3d MinorProduct(const CDirection3d& a, const CDirection3d& b) {
  return {a.y * b.z - a.z * b.y, a.x * b.z - a.z * b.x, a.x * b.y - a.y * b.x};
}

int IntersectSegmentPlane(const CSegment3d& seg, const CPlane3d& plane, CPoint3d& out) {
  CDirection3d u;
  u = seg.end - seg.start;
  CDirection3d w;
  w = seg.start - plane.point;
  const CDirection3d& n = plane.normal;
  float d = n.x * u.x + n.y * u.y + n.z * u.z;
  float num = -(n.x * w.x + n.y * w.y + n.z * w.z);
  // The threshold is on the unnormalised product, as the normal is never scaled.
  if (std::fabs(static_cast<double>(d)) < 1e-9) return num == 0.0f ? kInPlane : kNoCrossing;
  // From z = -1 to 3 across z = 0 with normal (0, 0, 1), d is 4 and num is 1, so s is 0.25.
  float s = num / d;
  if (s < 0.0f || s > 1.0f) return kNoCrossing;
  out = seg.start + u * s;
  return kCrossing;
}
