// Value-to-colour rules of the contour colourings and the bounded record
// addressing of the layered result lists, without GL or mesh state.
//
// A contour maps a value between lo and hi to an entry of the 256-entry
// contour table: nodes by truncation (cap 255), members by ceiling (cap 255,
// and only for lo <= v <= hi), heights by truncation over 240 entries. A
// range with hi not above lo (all values equal, or no value) gives entry 0.
#pragma once
#include <functional>
#include <vector>

namespace kx {

int HeightColorIndex(float v, float lo, float hi);
int NodeColorIndex(float v, float lo, float hi);
// -1 when v lies outside [lo, hi] (the member keeps its colour).
int MemberColorIndex(float v, float lo, float hi);

// Least and greatest of v[0 .. n-1], starting from +3.4e38 and -3.4e38 and
// replaced on a strictly smaller or greater value (NaNs never replace).
void ValueRange(const float* v, int n, float& lo, float& hi);

// Record index of layer `layer` (1-based) of member index k in a layered
// list of `records` records with L layers a block: (L + 2) x (k + b x s) +
// layer - 1, b = records / stageCount / (L + 2). -1 when the record is not
// in the list (k < 0, L + 2 = 0, a layer outside the block, an index past
// the end); a stage count below 1 counts as 1.
int LayeredRecordIndex(int records, int stageCount, int L, int k, int s, int layer);

// What the member pass does to one member record.
struct MemberPaint {
  enum Kind { keep, black, entry } kind = keep;
  int index = 0;  // table entry when kind == entry
};

// The member pass of a colouring. memberNumbers: the number of every member
// record in order; byMemberIndex: true for the families whose value array is
// indexed by member index (materials, end forces, deformations), found
// through memberIndexOf (number -> index, -1 when unknown); otherwise the
// value array follows the output-member list (a first entry of -1 marks an
// empty list): the members passed in the search before the match turn black,
// as does every member that is not an output member. Black is the members'
// "no data" colour: a member whose value is unknown (NaN: the file gave no
// number, or there is no record) is black too. v holds n values and then lo
// and hi; the range never comes from an unknown value.
std::vector<MemberPaint> PaintMembers(const std::vector<int>& memberNumbers, bool byMemberIndex,
                                      const std::vector<int>& outputMembers,
                                      const std::function<int(int)>& memberIndexOf,
                                      const std::vector<float>& v, int n);

// The output-member numbers without the empty-list marker.
std::vector<int> OutputMemberNumbers(const std::vector<int>& list);

}  // namespace kx
