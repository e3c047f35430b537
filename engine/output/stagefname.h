// Names of the per-stage result files in the engine's fixed-length fields,
// by the shared name rule (common/resultnames.h): the load series identifier
// cut to its first run of at most five non-blank characters, "_", the output
// number with at least two digits, and the extension (".A5E" or ".A5R").
#pragma once
#include <string>

namespace kx {

// Writes the 15-character, blank-padded name of the stage file for base
// (the 20-character identifier field), number and ext. An all-blank base
// gives 15 blanks; a number that does not fit its field gives asterisks.
void STAGEFNAME(std::string& name, const std::string& base, int number, const std::string& ext);

// The same name without its trailing blanks, for opening the file.
std::string stage_file_name(const std::string& base, int number, const std::string& ext);

}  // namespace kx
