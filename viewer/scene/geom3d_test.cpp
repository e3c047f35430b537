/*
 * Checks the arithmetic, comparisons, tag handling and plane crossing of the 3-D value types. Each
 * test builds its own values, so none depends on another having run.
 */
#include "geom3d.h"

#include <gtest/gtest.h>

TEST(Geom3d, ArithmeticIsComponentwiseAndLeavesOperandsAlone) {
  CPoint3d a(1, 2, 3), b(0.5f, -1, 4);
  CDirection3d d(1, 1, 1);
  // The operands and results are exactly representable as floats, so exact comparison holds.
  EXPECT_EQ(a + b, CPoint3d(1.5f, 1, 7));
  EXPECT_EQ(a - b, CPoint3d(0.5f, 3, -1));
  EXPECT_EQ(a + d, CPoint3d(2, 3, 4));
  EXPECT_EQ(a - d, CPoint3d(0, 1, 2));
  EXPECT_EQ(d * 2.5f, CDirection3d(2.5f, 2.5f, 2.5f));
  EXPECT_EQ(d + d - d, d);
  EXPECT_EQ(a, CPoint3d(1, 2, 3));
  // Equality has no tolerance: a difference of 0.0001 in one coordinate is enough.
  EXPECT_NE(a, CPoint3d(1, 2, 3.0001f));
  CDirection3d fromPoint;
  fromPoint = a;
  EXPECT_EQ(fromPoint, CDirection3d(1, 2, 3));
}

TEST(Geom3d, MinorProductHasTheOppositeMiddleSignOfACrossProduct) {
  // (1,0,0) x (0,0,1) = (0,-1,0); the minor product gives (0, 1, 0).
  EXPECT_EQ(MinorProduct({1, 0, 0}, {0, 0, 1}), CDirection3d(0, 1, 0));
  // The expected value is (-3, -6, -3); a cross product would have +6 in the middle.
  EXPECT_EQ(MinorProduct({1, 2, 3}, {4, 5, 6}), CDirection3d(2 * 6 - 3 * 5, 1 * 6 - 3 * 4, 1 * 5 - 2 * 4));
}

TEST(Geom3d, SectionPointKeepsItsTagWhenOnlyCoordinatesAreAssigned) {
  CSectionPoint3d p(1, 2, 3);
  p.SetTag(7);
  CSectionPoint3d q(4, 5, 6);
  q.SetTag(9);
  // Only the coordinates move across, so p takes q's 4 but keeps tag 7 rather than 9.
  p.AssignCoordinates(q);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.tag, 7u);
  p.Set(0, 0, 1);
  EXPECT_EQ(p.tag, 7u);
  // Copy construction and plain assignment, in contrast, carry the tag along.
  CSectionPoint3d r(p);
  EXPECT_EQ(r.tag, 7u);
  r = q;
  EXPECT_EQ(r.tag, 9u);
  EXPECT_EQ(r.z, 6);
}

TEST(Geom3d, SegmentPlaneCrossings) {
  struct Case {
    const char* what;
    CPoint3d s, e, p;
    CDirection3d n;
    int result;
    CPoint3d at;
  };
  // Serves as a marker: where no crossing is expected, out must still hold these values, which
  // shows that nothing was written.
  const CPoint3d untouched(99, 99, 99);
  const Case cases[] = {
      // D = 2, N = 1, s = 0.5: the midpoint.
      {"crosses", {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 1, {0, 0, 0}},
      {"ends on the plane", {1, 1, -1}, {1, 1, 0}, {0, 0, 0}, {0, 0, 1}, 1, {1, 1, 0}},
      {"starts on the plane", {1, 1, 0}, {1, 1, 3}, {0, 0, 0}, {0, 0, 1}, 1, {1, 1, 0}},
      {"long normal, same crossing", {0, 0, -1}, {0, 0, 3}, {0, 0, 0}, {0, 0, 1000}, 1, {0, 0, 0}},
      {"short of the plane", {0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 1}, 0, untouched},
      {"in the plane", {0, 0, 0}, {1, 1, 0}, {5, 5, 0}, {0, 0, 1}, 2, untouched},
      {"parallel, off the plane", {0, 0, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 0, untouched},
      {"zero length on the plane", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {0, 0, 1}, 2, untouched},
      {"zero length off the plane", {2, 2, 1}, {2, 2, 1}, {0, 0, 0}, {0, 0, 1}, 0, untouched},
  };
  for (const Case& c : cases) {
    // Starting afresh for each case keeps an earlier crossing from being mistaken for this one's.
    CPoint3d out = untouched;
    EXPECT_EQ(IntersectSegmentPlane(CSegment3d(c.s, c.e), CPlane3d(c.p, c.n), out), c.result) << c.what;
    EXPECT_EQ(out, c.at) << c.what;
  }
}
