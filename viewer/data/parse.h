// Number and word conversions shared by the readers: the C library's
// scanning of one leading integer or real; a destination keeps its value when
// nothing converts.
#pragma once
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vdata {

inline bool to_int(const std::string& s, int& v) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(p, &end, 10);
  if (end == p || errno == ERANGE || x < INT_MIN || x > INT_MAX) return false;
  v = static_cast<int>(x);
  return true;
}

inline bool to_float(const std::string& s, float& v) {
  const char* p = s.c_str();
  char* end = nullptr;
  const float x = std::strtof(p, &end);
  if (end == p || !std::isfinite(x)) return false;
  v = x;
  return true;
}

// The text after the first colon of a line, or "" when it has none.
inline std::string after_colon(const std::string& line) {
  const size_t c = line.find(':');
  return c == std::string::npos ? std::string() : line.substr(c + 1);
}

// Whitespace-delimited words of a line (blank, tab, CR, LF).
inline std::string word_at(const std::string& line, int k) {
  int n = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && !(line[j] == ' ' || line[j] == '\t' || line[j] == '\r' || line[j] == '\n')) ++j;
    if (++n == k) return line.substr(i, j - i);
    i = j;
  }
  return std::string();
}

}  // namespace vdata
