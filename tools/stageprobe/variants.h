// The four stage probes differ only in the row of this table that they are
// built with (see tools/CMakeLists.txt).
#pragma once
#include <string_view>

namespace kx::tools {

struct ProbeVariant {
  std::string_view name;       // executable suffix
  const char* key;             // word that opens the key row's table
  const char* key_table;       // title of the table that holds the key row
  int key_values;              // values taken after the key row's number
  int written[3];              // indices of the key-row values written
  int nwritten;
  bool negate_first;           // the first written value has its sign reversed
  int reaction;                // index of the support-row value written, -1 none
  bool header;                 // three header lines at the top of results.dat
  int stage_count;             // stage files read
};

inline constexpr ProbeVariant kProbeVariants[] = {
    // name   key      key table              values written     neg    reac hdr  stages
    {"ecl", "ECL", "MEMBER DEFORMATIONS", 6, {0, 1, 2}, 3, false, -1, false, 999},
    {"phi", "PHI", "MEMBER DEFORMATIONS", 6, {3, 4, 5}, 3, false, -1, false, 999},
    {"x", "JOINT", "JOINT DISPLACEMENTS", 3, {0, 0, 0}, 1, false, 0, true, 999},
    {"y", "JOINT", "JOINT DISPLACEMENTS", 3, {1, 0, 0}, 1, true, 1, true, 200},
};

// Row of the table for a variant name; -1 when there is none.
constexpr int probe_variant_index(std::string_view name) {
  for (int i = 0; i < static_cast<int>(sizeof kProbeVariants / sizeof kProbeVariants[0]); ++i)
    if (kProbeVariants[i].name == name) return i;
  return -1;
}

}  // namespace kx::tools
