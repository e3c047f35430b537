// Whole-file line access shared by every text reader of the suite.
#pragma once
#include <string>
#include <vector>

namespace kx {

// Reads a text file into lines. Both LF and CR LF line ends are accepted;
// the line end is not part of the line. Returns false when the file cannot
// be opened.
bool read_lines(const std::string& path, std::vector<std::string>& lines);

// Splits text already in memory the same way.
std::vector<std::string> split_lines(const std::string& text);

// Blank-pads or cuts s to exactly n characters (fixed-length text fields).
std::string pad(const std::string& s, size_t n);

// s without trailing blanks.
std::string rtrim(const std::string& s);
// s without leading and trailing blanks and tabs.
std::string trim(const std::string& s);

std::string upper(std::string s);

}  // namespace kx
