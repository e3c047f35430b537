#include "fortfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx {

namespace {

// A text that fits its field is right-aligned in it; one that does not is
// widened: one blank, then the text in full.
std::string right(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return " " + s;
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

// The exponential form of a finite v with sig significant digits and k digits
// before the point (k = 0: 0.ddddE+ee, k = 1: d.dddE+ee), unpadded. A
// three-digit exponent drops the E, as the E edit descriptor writes it.
std::string exp_text(int sig, double v, int k, bool keep_e = false) {
  if (sig < 1) sig = 1;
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
  std::string mant = (k == 0) ? "0." + digits : digits.substr(0, 1) + "." + digits.substr(1);
  char eb[16];
  int ae = std::abs(shown);
  if (ae <= 99)
    std::snprintf(eb, sizeof eb, "E%c%02d", shown < 0 ? '-' : '+', ae);
  else
    std::snprintf(eb, sizeof eb, "%s%c%03d", keep_e ? "E" : "", shown < 0 ? '-' : '+', ae);
  std::string sign = (v < 0 && !zero) ? "-" : "";
  return sign + mant + eb;
}

std::string exp_form(int w, int d, double v, int k) {
  if (!std::isfinite(v)) return nonfinite(w, v);
  std::string s = exp_text(k == 0 ? d : d + 1, v, k);
  if (static_cast<int>(s.size()) > w && k == 0) {
    const size_t z = s[0] == '-' ? 1 : 0;  // drop the leading 0
    std::string t = s.substr(0, z) + s.substr(z + 1);
    if (static_cast<int>(t.size()) <= w) s = t;
  }
  return right(s, w);
}

// The F text of v with d decimals, unpadded; a leading "0." loses its 0 when
// that makes the text fit w.
std::string f_text(int w, int d, double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", d, std::fabs(v));
  std::string s = buf;
  bool zero = all_zero_digits(s);
  std::string sign = (v < 0 && !zero) ? "-" : "";
  if (d == 0) s += ".";
  std::string r = sign + s;
  if (static_cast<int>(r.size()) > w && s.size() > 1 && s[0] == '0' && s[1] == '.') r = sign + s.substr(1);
  return r;
}

}  // namespace

std::string fI(int w, long long v) { return right(std::to_string(v), w); }

std::string fF(int w, int d, double v) {
  if (!std::isfinite(v)) return nonfinite(w, v);
  if (d < 0) d = 0;
  if (d > 60) d = 60;
  if (std::fabs(v) < 1e300) {
    std::string r = f_text(w, d, v);
    if (static_cast<int>(r.size()) <= w) return right(r, w);
  }
  // A value of 1e15 or more, whose F text would show digits a double does not
  // hold, is not widened in F form.
  const bool huge = std::fabs(v) >= 1e15;
  // Widened. In E form in the field's own width, after one blank, when that
  // holds three significant digits; otherwise past the field, in F form in
  // full, or in E form with three significant digits when the value is huge.
  // A widened value keeps the E of a three-digit exponent, which the
  // library's number scanners need.
  int sig = w - 1 - 6 - (v < 0 ? 1 : 0);  // "0." and "E+ee" take 6
  if (sig >= 3) {
    std::string e = exp_text(sig, v, 0, true);
    if (static_cast<int>(e.size()) > w - 1) e = exp_text(--sig, v, 0, true);
    if (sig >= 3) return right(e, w);
  }
  return " " + (huge ? exp_text(3, v, 0, true) : f_text(w, d, v));
}

std::string fE(int w, int d, double v) { return exp_form(w, d, v, 0); }
std::string fES(int w, int d, double v) { return exp_form(w, d, v, 1); }

std::string fA(const std::string& s, int w) {
  if (w < 0) return s;
  if (static_cast<int>(s.size()) >= w) return s.substr(0, static_cast<size_t>(w));
  return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
}

}  // namespace kx
