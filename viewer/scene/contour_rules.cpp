/*
 * Holds the arithmetic behind the contour colourings, free of drawing state. The index functions
 * share Entry, which scales, rounds and bounds a value. PaintMembers finds each member's value and
 * decides between keeping its colour, black and an entry from MemberColorIndex. A result of -1
 * means no entry or no record, and callers must test for it before indexing.
 */
#include "viewer/scene/contour_rules.h"

#include <cmath>

namespace kx {

namespace {

// Entry of q = (v - lo) / (hi - lo) x scale, rounded by `round`, within
// 0..cap; the conversion to int only ever sees a finite, bounded value.
template <class Round>
int Entry(float v, float lo, float hi, float scale, int cap, Round round) {
  // Written as a negation so that a NaN bound also ends here.
  if (!(hi > lo)) return 0;
  const float q = round((v - lo) / (hi - lo) * scale);
  // Catches a NaN as well, which must not reach the conversion to int.
  if (!(q > 0)) return 0;
  if (q > float(cap)) return cap;
  return int(q);
}

}  // namespace

int HeightColorIndex(float v, float lo, float hi) {
  return Entry(v, lo, hi, 240.0f, 240, [](float x) { return std::trunc(x); });
}

int NodeColorIndex(float v, float lo, float hi) {
  return Entry(v, lo, hi, 255.0f, 255, [](float x) { return std::trunc(x); });
}

int MemberColorIndex(float v, float lo, float hi) {
  // A NaN value fails this test and gives -1, where Entry alone would give 0.
  if (!(lo <= v && v <= hi)) return -1;
  return Entry(v, lo, hi, 255.0f, 255, [](float x) { return std::ceil(x); });
}

void ValueRange(const float* v, int n, float& lo, float& hi) {
  lo = 3.4e38f;
  hi = -3.4e38f;
  for (int i = 0; i < n; ++i) {
    if (v[i] < lo) lo = v[i];
    if (v[i] > hi) hi = v[i];
  }
}

int LayeredRecordIndex(int records, int stageCount, int L, int k, int s, int layer) {
  if (L + 2 <= 0 || k < 0 || layer < 1 || layer > L || records <= 0) return -1;
  const int stages = stageCount < 1 ? 1 : stageCount;
  // Member blocks per stage: 30 records, 2 stages and L = 3 give 30 / 2 / 5 = 3.
  const int b = records / stages / (L + 2);
  // Computed in 64 bits so that a large k or s cannot overflow before the range check.
  const long long idx = (long long)(L + 2) * (k + (long long)b * s) + layer - 1;
  if (idx < 0 || idx >= records) return -1;
  return int(idx);
}

std::vector<int> OutputMemberNumbers(const std::vector<int>& list) {
  if (!list.empty() && list[0] == -1) return {};
  return list;
}

std::vector<MemberPaint> PaintMembers(const std::vector<int>& memberNumbers, bool byMemberIndex,
                                      const std::vector<int>& outputMembers,
                                      const std::function<int(int)>& memberIndexOf,
                                      const std::vector<float>& v, int n) {
  std::vector<MemberPaint> out(memberNumbers.size());
  if (n < 0 || v.size() < size_t(n) + 2) return out;
  const float lo = v[n], hi = v[n + 1];
  const std::vector<int> outputs = OutputMemberNumbers(outputMembers);
  for (size_t m = 0; m < memberNumbers.size(); ++m) {
    MemberPaint& p = out[m];
    int j = -1;
    if (byMemberIndex) {
      j = memberIndexOf ? memberIndexOf(memberNumbers[m]) : -1;
      if (j < 0) j = memberNumbers[m];  // a number missing from the map indexes itself
    } else {
      for (size_t e = 0; e < outputs.size(); ++e) {
        if (outputs[e] == memberNumbers[m]) {
          j = int(e);
          break;
        }
        // A match on the first entry breaks out before this line, so that member is still marked
        // keep when its value is looked up.
        p.kind = MemberPaint::black;
      }
    }
    if (j < 0 || j >= n) continue;
    // A value the files do not give (unknown, or no record) is no data.
    if (std::isnan(v[j])) {
      p.kind = MemberPaint::black;
      continue;
    }
    const int idx = MemberColorIndex(v[j], lo, hi);
    if (idx >= 0) {
      p.kind = MemberPaint::entry;
      p.index = idx;
    }
  }
  return out;
}

}  // namespace kx
