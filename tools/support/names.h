// File names of the engine's per-stage results and echoes, formed the way the
// engine forms them, so that the tools find exactly the files it wrote; and
// the text splitting the tools share.
#pragma once
#include <string>
#include <vector>

namespace kx::tools {

// The first run of non-blank characters of a fixed text field, cut to at
// most max_len characters; empty when the field is all blank.
std::string base_word(const std::string& field, size_t max_len);

// Base of the per-stage result files: the load series identifier cut to five
// characters.
inline std::string series_base(const std::string& field) { return base_word(field, 5); }

// Base of the structure and load echoes: cut to eight characters.
inline std::string file_base(const std::string& field) { return base_word(field, 8); }

// Stage number as it appears in a stage file name: at least two digits
// (00 to 09, then 10, 100, 1000, 10000); a number that does not fit is shown
// as asterisks, as the engine writes it.
std::string stage_number_text(long long n);

// base + "_" + number text + ext, for example FRAME_07.A5E.
std::string stage_file_name(const std::string& base, long long n, const std::string& ext);

// True when trimmed is the title of one of the result tables of a stage file
// (CONVERGENCE FACTORS, SUPPORT REACTIONS, the PEAK tables, ...).
bool is_table_title(const std::string& trimmed);

// True when the name stays in the working folder (no folder separators).
bool is_plain_name(const std::string& name);

// The runs of characters of line that are not in seps, in order.
std::vector<std::string> split_words(const std::string& line, const char* seps);

}  // namespace kx::tools
