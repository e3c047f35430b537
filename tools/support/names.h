// What the tools share in reading the engine's result files: the titles of
// the result tables, the check of names taken from the job file, and word
// splitting. The file names themselves come from the engine's name rule
// (common/resultnames.h).
#pragma once
#include <string>
#include <vector>

namespace kx::tools {

// True when trimmed is the title of one of the result tables of a stage file
// (CONVERGENCE FACTORS, SUPPORT REACTIONS, the PEAK tables, ...).
bool is_table_title(const std::string& trimmed);

// True when the name stays in the working folder (no folder separators).
bool is_plain_name(const std::string& name);

// The runs of characters of line that are not in seps, in order.
std::vector<std::string> split_words(const std::string& line, const char* seps);

}  // namespace kx::tools
