#include "viewer/scene/contour_rules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kx {
namespace {

TEST(ContourRules, IndexRulesTruncateOrCeilAndCap) {
  // Value at lo, just above lo, half-way, at hi.
  EXPECT_EQ(NodeColorIndex(0, 0, 10), 0);
  EXPECT_EQ(NodeColorIndex(0.001f, 0, 10), 0);
  EXPECT_EQ(NodeColorIndex(5, 0, 10), 127);
  EXPECT_EQ(NodeColorIndex(10, 0, 10), 255);
  EXPECT_EQ(NodeColorIndex(20, 0, 10), 255);
  EXPECT_EQ(MemberColorIndex(0, 0, 10), 0);
  EXPECT_EQ(MemberColorIndex(0.001f, 0, 10), 1);
  EXPECT_EQ(MemberColorIndex(5, 0, 10), 128);
  EXPECT_EQ(MemberColorIndex(10, 0, 10), 255);
  EXPECT_EQ(MemberColorIndex(10.5f, 0, 10), -1);  // outside the range: keep
  EXPECT_EQ(MemberColorIndex(std::nanf(""), 0, 10), -1);
  EXPECT_EQ(HeightColorIndex(10, 0, 10), 240);
  EXPECT_EQ(HeightColorIndex(5, 0, 10), 120);
  // A range without width gives entry 0, never an undefined conversion.
  EXPECT_EQ(NodeColorIndex(3, 3, 3), 0);
  EXPECT_EQ(MemberColorIndex(3, 3, 3), 0);
  EXPECT_EQ(HeightColorIndex(0, 0, 0), 0);
  EXPECT_EQ(NodeColorIndex(std::nanf(""), 0, 1), 0);
}

TEST(ContourRules, RangeOfNoValuesStaysAtTheSentinels) {
  float lo, hi;
  const float v[] = {3, -1, std::numeric_limits<float>::quiet_NaN(), 7};
  ValueRange(v, 4, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 7);
  ValueRange(v, 0, lo, hi);
  EXPECT_EQ(lo, 3.4e38f);
  EXPECT_EQ(hi, -3.4e38f);
}

TEST(ContourRules, LayeredRecordsAreAddressedWithinTheList) {
  // Three layers a block (5 records a member), three members, one stage.
  EXPECT_EQ(LayeredRecordIndex(15, 1, 3, 0, 0, 1), 0);
  EXPECT_EQ(LayeredRecordIndex(15, 1, 3, 1, 0, 2), 6);
  EXPECT_EQ(LayeredRecordIndex(15, 5, 3, 2, 0, 3), 12);  // the list holds one stage of five
  EXPECT_EQ(LayeredRecordIndex(15, 0, 3, 2, 0, 3), 12);  // no stage count yet: one stage
  EXPECT_EQ(LayeredRecordIndex(15, 1, 3, -1, 0, 1), -1);  // member not in the map
  EXPECT_EQ(LayeredRecordIndex(15, 1, 0, 0, 0, 0), -1);   // no layers
  EXPECT_EQ(LayeredRecordIndex(15, 1, 3, 3, 0, 1), -1);   // past the end
  EXPECT_EQ(LayeredRecordIndex(0, 1, 3, 0, 0, 1), -1);    // empty list
}

TEST(ContourRules, MemberPassPaintsOutputMembersAndBlackensTheOthers) {
  // Portal members 1, 2, 3 with output members {2}: value array of one value.
  const std::vector<int> numbers = {1, 2, 3};
  auto byNumber = [](int n) { return n - 1; };
  auto p = PaintMembers(numbers, false, {2}, byNumber, {4.0f, 4.0f, 4.0f}, 1);
  EXPECT_EQ(p[0].kind, MemberPaint::black);
  EXPECT_EQ(p[1].kind, MemberPaint::entry);
  EXPECT_EQ(p[1].index, 0);  // all values equal: entry 0
  EXPECT_EQ(p[2].kind, MemberPaint::black);

  // Two output members: the second is passed by the first entry (black) and
  // then coloured; a NaN (a value the file did not give) as the first entry
  // is drawn in the "no data" black.
  p = PaintMembers(numbers, false, {3, 1}, byNumber, {std::nanf(""), 2.0f, 2.0f, 2.0f}, 2);
  EXPECT_EQ(p[0].kind, MemberPaint::entry);
  EXPECT_EQ(p[2].kind, MemberPaint::black);
  EXPECT_EQ(p[1].kind, MemberPaint::black);

  // An empty output list, or only its -1 marker, touches no member.
  for (const std::vector<int>& out : {std::vector<int>{}, std::vector<int>{-1}}) {
    p = PaintMembers(numbers, false, out, byNumber, {3.4e38f, -3.4e38f}, 0);
    for (const auto& m : p) EXPECT_EQ(m.kind, MemberPaint::keep);
  }

  // By member index (end forces): lowest in entry 0, highest in 255.
  p = PaintMembers(numbers, true, {2}, byNumber, {-10, 5, 20, -10, 20}, 3);
  EXPECT_EQ(p[0].index, 0);
  EXPECT_EQ(p[1].index, 128);  // ceil(15 / 30 x 255)
  EXPECT_EQ(p[2].index, 255);
  // A number missing from the map indexes itself, and only within the array.
  p = PaintMembers({7, 2}, true, {}, [](int) { return -1; }, {1, 2, 3, 1, 3}, 3);
  EXPECT_EQ(p[0].kind, MemberPaint::keep);
  EXPECT_EQ(p[1].kind, MemberPaint::entry);
  EXPECT_EQ(p[1].index, 255);
}

}  // namespace
}  // namespace kx
