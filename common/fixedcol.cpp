#include "fixedcol.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kx {

std::string field_text(const std::string& line, int c1, int c2) {
  std::string r;
  if (c2 < c1) return r;
  r.reserve(static_cast<size_t>(c2 - c1 + 1));
  for (int c = c1; c <= c2; ++c) {
    size_t i = static_cast<size_t>(c - 1);
    char ch = i < line.size() ? line[i] : ' ';
    if (ch == '\t') ch = ' ';
    r.push_back(ch);
  }
  return r;
}

static std::string squeeze(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '\t') r.push_back(c);
  return r;
}

bool parse_int(std::string_view tok, int& value) {
  if (tok.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (tok[0] == '+' || tok[0] == '-') {
    neg = tok[0] == '-';
    i = 1;
  }
  if (i >= tok.size()) return false;
  long long v = 0;
  for (; i < tok.size(); ++i) {
    char c = tok[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  value = static_cast<int>(v);
  return true;
}

bool parse_real(std::string_view tok, double& value) {
  if (tok.empty()) return false;
  // Mantissa: [sign] digits [. digits] ; exponent: [EeDdQq][sign]digits or sign digits.
  std::string m;
  size_t i = 0;
  if (tok[i] == '+' || tok[i] == '-') m.push_back(tok[i++]);
  bool digits = false, dot = false;
  for (; i < tok.size(); ++i) {
    char c = tok[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      m.push_back(c);
    } else if (c == '.' && !dot) {
      dot = true;
      m.push_back(c);
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < tok.size()) {
    char c = tok[i];
    std::string e = "e";
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      ++i;
    } else if (c != '+' && c != '-') {
      return false;
    }
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) e.push_back(tok[i++]);
    size_t ndig = 0;
    for (; i < tok.size(); ++i) {
      if (tok[i] < '0' || tok[i] > '9') return false;
      e.push_back(tok[i]);
      ++ndig;
    }
    if (ndig == 0) return false;
    m += e;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(m.c_str(), &end);
  if (end == m.c_str() || *end != '\0') return false;
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

FieldStatus field_int(const std::string& line, int c1, int c2, int& value) {
  std::string t = squeeze(field_text(line, c1, c2));
  if (t.empty()) {
    value = 0;
    return FieldStatus::ok;
  }
  return parse_int(t, value) ? FieldStatus::ok : FieldStatus::bad_number;
}

FieldStatus field_real(const std::string& line, int c1, int c2, double& value) {
  std::string t = squeeze(field_text(line, c1, c2));
  if (t.empty()) {
    value = 0.0;
    return FieldStatus::ok;
  }
  return parse_real(t, value) ? FieldStatus::ok : FieldStatus::bad_number;
}

}  // namespace kx
