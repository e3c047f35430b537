// File names of the engine's echoes and per-stage results, formed by the
// engine's own rules so that the viewer opens exactly the files it wrote:
// the load series identifier is cut to its first run of at most five
// non-blank characters, structure and load-case names to at most eight; a
// stage number is written with at least two digits. Extensions are given in
// lower case; the files are looked up without regard to case.
#pragma once
#include <string>
#include <vector>

#include "common/resultnames.h"

namespace vdata {

// The first run of characters of text that are no blank, tab, CR or LF, cut
// to at most max_len (a word of a line that may end in CR LF).
std::string base_word(const std::string& text, size_t max_len);
// The engine's bases of the stage files and of the echoes.
inline std::string series_base(const std::string& lsid) { return kx::series_base(base_word(lsid, 20)); }
inline std::string file_base(const std::string& name) { return kx::file_base(base_word(name, 20)); }

// True when a name from the job file stays in the job's folder.
bool is_plain_name(const std::string& name);

// folder + "/" + name (just name when the folder is empty).
std::string join_path(const std::string& folder, const std::string& name);

// Candidate stage file names of stage number n under result_base: n padded
// with zeros to 2, 3, 4, 5 and 6 digits in that order (only widths not below
// n's own digit count), "_" before and ".a5e" after. A number of seven or more
// digits, or below 0, has none.
std::vector<std::string> stage_candidates(const std::string& result_base, long long n);

}  // namespace vdata
