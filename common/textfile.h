// Whole-file line access shared by every text reader of the suite.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Reads a whole file into one buffer, its bytes as they are. Returns false
// when the file cannot be opened or read.
bool read_file(const std::string& path, std::string& bytes);

// The line of text that starts at byte pos, without its line end (LF or
// CR LF), and pos moved to the start of the next line. A last line without
// a line end is a line; text that ends with a line end has no empty line
// after it (the line rule of split_lines).
inline std::string_view next_line(std::string_view text, size_t& pos) {
  const size_t start = pos;
  const size_t nl = text.find('\n', start);
  size_t end = nl == std::string_view::npos ? text.size() : nl;
  pos = nl == std::string_view::npos ? text.size() : nl + 1;
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

// Number of lines of text by the same rule.
size_t count_lines(std::string_view text);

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
