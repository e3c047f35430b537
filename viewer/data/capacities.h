// The engine's table capacities, as far as the viewer's readers rely on them:
// no file the engine writes has more nodes, members, member types, layers or
// output members, so a count above them comes from a damaged file and is
// refused before anything is sized by it.
#pragma once

namespace vdata {

constexpr int kMaxNodes = 2000;
constexpr int kMaxMembers = 2000;
constexpr int kMaxMemberTypes = 50;
constexpr int kMaxConcreteLayers = 110;  // per member type
constexpr int kMaxRebarLayers = 30;      // per member type
constexpr int kMaxOutputMembers = 1000;

// A table of `rows` rows of `words` words each needs at least two bytes a
// word (a character and its separator): a count whose rows cannot fit in
// the rest of the file is no count of that file.
inline bool rows_fit(long long rows, int words, long long bytes_left) {
  return rows >= 0 && rows * words * 2 <= bytes_left;
}

}  // namespace vdata
