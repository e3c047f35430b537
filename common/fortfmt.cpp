#include "fortfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx {

namespace {

std::string stars(int w) { return std::string(static_cast<size_t>(w > 0 ? w : 0), '*'); }

std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

std::string nonfinite(int w, double v) {
  std::string s = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
  return right(s, w);
}

bool all_zero_digits(const std::string& s) {
  for (char c : s)
    if (c >= '1' && c <= '9') return false;
  return true;
}

// Exponential form with k digits before the point (k = 0: E, k = 1: ES).
std::string exp_form(int w, int d, double v, int k) {
  if (!std::isfinite(v)) return nonfinite(w, v);
  if (d < 1 && k == 0) return stars(w);
  int sig = (k == 0) ? d : d + 1;  // significant digits shown
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  // buf: D.DDDDe[+-]XX
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  int ex = std::atoi(p + 1);
  bool zero = all_zero_digits(digits);
  if (zero) ex = (k == 0) ? -1 : 0;  // 0.000E+00
  int shown = (k == 0) ? ex + 1 : ex;
  std::string mant;
  if (k == 0) {
    mant = "0." + digits;
  } else {
    mant = digits.substr(0, 1) + "." + digits.substr(1);
  }
  char eb[16];
  int ae = std::abs(shown);
  if (ae <= 99)
    std::snprintf(eb, sizeof eb, "E%c%02d", shown < 0 ? '-' : '+', ae);
  else if (ae <= 999)
    std::snprintf(eb, sizeof eb, "%c%03d", shown < 0 ? '-' : '+', ae);
  else
    return stars(w);
  std::string sign = (v < 0 && !zero) ? "-" : "";
  std::string s = sign + mant + eb;
  if (static_cast<int>(s.size()) > w && k == 0) s = sign + mant.substr(1) + eb;  // drop the leading 0
  return right(s, w);
}

}  // namespace

std::string fI(int w, long long v) { return right(std::to_string(v), w); }

std::string fF(int w, int d, double v) {
  if (!std::isfinite(v)) return nonfinite(w, v);
  char buf[512];
  if (std::fabs(v) >= 1e300) return stars(w);
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
  std::string s = buf;
  bool zero = all_zero_digits(s);
  std::string sign = (v < 0 && !zero) ? "-" : "";
  if (d == 0) s += ".";
  std::string r = sign + s;
  if (static_cast<int>(r.size()) > w && s.size() > 1 && s[0] == '0' && s[1] == '.') r = sign + s.substr(1);
  return right(r, w);
}

std::string fE(int w, int d, double v) { return exp_form(w, d, v, 0); }
std::string fES(int w, int d, double v) { return exp_form(w, d, v, 1); }

std::string fA(const std::string& s, int w) {
  if (w < 0) return s;
  if (static_cast<int>(s.size()) >= w) return s.substr(0, static_cast<size_t>(w));
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

}  // namespace kx
