#include "fortfmt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

// Exact powers of ten (every one up to 1e22 is a double).
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr unsigned long long kPow10u[20] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

// s (a non-negative product or quotient of a double and an exact power of
// ten, rounded once) rounded to the nearest integer the way the exact value
// it stands for rounds; false when s is too close to a half for the one
// rounding to be ruled out (or too large to hold its integer exactly), so
// that the caller formats the exact value instead.
bool round_exactly(double s, unsigned long long& r) {
  if (!(s < 4e15)) return false;
  const double fl = static_cast<double>(static_cast<long long>(s));  // s >= 0: its floor
  const double f = s - fl;
  if (std::fabs(f - 0.5) <= s * 4.5e-16 + 1e-300) return false;
  r = static_cast<unsigned long long>(fl) + (f > 0.5 ? 1 : 0);
  return true;
}

// Writes the decimal digits of r, exactly n of them (leading zeros).
char* put_digits(char* p, unsigned long long r, int n) {
  for (int i = n - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  return p + n;
}

int digit_count(unsigned long long r) {
  r |= 1;
  // The bits of r times log10(2): the count of digits or one more.
  const int t = ((64 - __builtin_clzll(r)) * 1233) >> 12;
  return t + 1 - (r < kPow10u[t] ? 1 : 0);
}

}  // namespace

// The text printf's "%.*f" gives for a non-negative finite a with d
// decimals (the same characters), into buf of size cap; its length.
int print_fixed(char* buf, size_t cap, int d, double a) {
  unsigned long long r;
  if (d >= 0 && d <= 15 && round_exactly(a * kPow10[d], r)) {
    const unsigned long long ip = r / kPow10u[d], fp = r % kPow10u[d];
    char* p = put_digits(buf, ip, digit_count(ip));
    if (d > 0) {
      *p++ = '.';
      p = put_digits(p, fp, d);
    }
    *p = '\0';
    return static_cast<int>(p - buf);
  }
  return std::snprintf(buf, cap, "%.*f", d, a);
}

// The text printf's "%.*e" gives for a non-negative finite a with prec
// digits after the point (the same characters); its length.
int print_exp(char* buf, size_t cap, int prec, double a) {
  const int sig = prec + 1;
  if (a == 0 && prec >= 0 && prec <= 30) {
    char* p = buf;
    *p++ = '0';
    if (prec > 0) {
      *p++ = '.';
      for (int i = 0; i < prec; ++i) *p++ = '0';
    }
    std::memcpy(p, "e+00", 5);
    return static_cast<int>(p + 4 - buf);
  }
  if (a > 0 && sig <= 15) {
    int ex = static_cast<int>(std::floor(std::log10(a)));
    for (int tries = 0; tries < 2; ++tries) {
      const int sh = sig - 1 - ex;  // a x 10^sh holds sig digits before the point
      if (sh < -22 || sh > 22) break;
      const double s = sh >= 0 ? a * kPow10[sh] : a / kPow10[-sh];
      unsigned long long r;
      if (!round_exactly(s, r)) break;
      if (r >= kPow10u[sig]) {  // rounded up to one digit more, or ex too small
        ++ex;
        continue;
      }
      if (r < kPow10u[sig - 1]) {  // ex too large
        --ex;
        continue;
      }
      char digits[24];
      put_digits(digits, r, sig);
      char* p = buf;
      *p++ = digits[0];
      if (prec > 0) {
        *p++ = '.';
        for (int i = 1; i < sig; ++i) *p++ = digits[i];
      }
      *p++ = 'e';
      *p++ = ex < 0 ? '-' : '+';
      const int ae = ex < 0 ? -ex : ex;
      if (ae >= 100) *p++ = static_cast<char>('0' + ae / 100);
      *p++ = static_cast<char>('0' + ae / 10 % 10);
      *p++ = static_cast<char>('0' + ae % 10);
      *p = '\0';
      return static_cast<int>(p - buf);
    }
  }
  return std::snprintf(buf, cap, "%.*e", prec, a);
}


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
  print_exp(buf, sizeof buf, sig - 1, std::fabs(v));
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
  const int sig = std::max(1, k == 0 ? d : d + 1);
  if (sig <= 30 && w >= 0 && w <= 200) {
    // The text of exp_text, built in place: sign, mantissa (0.ddd or d.dd),
    // exponent; a k = 0 text that does not fit loses the 0 before the point
    // when that makes it fit; then right-aligned or widened.
    char buf[64];
    print_exp(buf, sizeof buf, sig - 1, std::fabs(v));
    char dig[40];
    int nd = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9' && nd < 40) dig[nd++] = *p;
    int ex = std::atoi(p + 1);
    bool zero = true;
    for (int i = 0; i < nd && zero; ++i) zero = dig[i] == '0';
    if (zero) ex = (k == 0) ? -1 : 0;
    const int shown = (k == 0) ? ex + 1 : ex;
    char out[96];
    char* q = out;
    if (v < 0 && !zero) *q++ = '-';
    char* mant = q;
    if (k == 0) {
      *q++ = '0';
      *q++ = '.';
      for (int i = 0; i < nd; ++i) *q++ = dig[i];
    } else {
      *q++ = nd > 0 ? dig[0] : '0';
      *q++ = '.';
      for (int i = 1; i < nd; ++i) *q++ = dig[i];
    }
    const int ae = std::abs(shown);
    if (ae <= 99) *q++ = 'E';
    *q++ = shown < 0 ? '-' : '+';
    if (ae > 99) *q++ = static_cast<char>('0' + ae / 100 % 10);
    *q++ = static_cast<char>('0' + ae / 10 % 10);
    *q++ = static_cast<char>('0' + ae % 10);
    int n = static_cast<int>(q - out);
    if (n > w && k == 0 && n - 1 <= w) {
      std::memmove(mant, mant + 1, static_cast<size_t>(q - mant - 1));
      --n;
    }
    if (n > w) {
      std::string r(1, ' ');
      r.append(out, static_cast<size_t>(n));
      return r;
    }
    std::string r(static_cast<size_t>(w - n), ' ');
    r.append(out, static_cast<size_t>(n));
    return r;
  }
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
  print_fixed(buf, sizeof buf, d, std::fabs(v));
  std::string s = buf;
  bool zero = all_zero_digits(s);
  std::string sign = (v < 0 && !zero) ? "-" : "";
  if (d == 0) s += ".";
  std::string r = sign + s;
  if (static_cast<int>(r.size()) > w && s.size() > 1 && s[0] == '0' && s[1] == '.') r = sign + s.substr(1);
  return r;
}

}  // namespace

std::string fI(int w, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const int n = static_cast<int>(r.ptr - buf);
  if (n > w) return " " + std::string(buf, static_cast<size_t>(n));
  std::string s(static_cast<size_t>(w - n), ' ');
  s.append(buf, static_cast<size_t>(n));
  return s;
}

namespace {

// Appends the F text of a finite v (0 <= d <= 60) to out when it fits its
// field; false, with out unchanged, when it does not.
bool append_fitting_f(std::string& out, int w, int d, double v) {
  if (!(std::fabs(v) < 1e300)) return false;
  // The F text of f_text, built in place: the digits of |v|, a point after
  // them when there are no decimals, the sign unless every digit is 0, and
  // a leading "0." without its 0 when that makes it fit.
  char buf[420];
  int n = print_fixed(buf, sizeof buf - 1, d, std::fabs(v));
  bool zero = true;
  for (int i = 0; i < n && zero; ++i) zero = !(buf[i] >= '1' && buf[i] <= '9');
  if (d == 0) buf[n++] = '.';
  const bool neg = v < 0 && !zero;
  const char* t = buf;
  if (n + neg > w && n > 1 && buf[0] == '0' && buf[1] == '.') {
    ++t;
    --n;
  }
  if (n + neg > w) return false;
  out.append(static_cast<size_t>(w - n - neg), ' ');
  if (neg) out.push_back('-');
  out.append(t, static_cast<size_t>(n));
  return true;
}

}  // namespace

namespace {

constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Two decimal digits for each of 0..99.
constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The n decimal digits of r (leading zeros) ending just before e; returns
// where they start.
inline char* digits_before(char* e, unsigned long long r, int n) {
  if (r <= 0xFFFFFFFFull) {  // the common case, in 32-bit arithmetic
    unsigned r32 = static_cast<unsigned>(r);
    while (n >= 2) {
      const unsigned q = r32 % 100;
      r32 /= 100;
      e -= 2;
      e[0] = kDigitPairs[2 * q];
      e[1] = kDigitPairs[2 * q + 1];
      n -= 2;
    }
    if (n == 1) *--e = static_cast<char>('0' + r32 % 10);
    return e;
  }
  while (n >= 2) {
    const unsigned q = static_cast<unsigned>(r % 100);
    r /= 100;
    e -= 2;
    e[0] = kDigitPairs[2 * q];
    e[1] = kDigitPairs[2 * q + 1];
    n -= 2;
  }
  if (n == 1) *--e = static_cast<char>('0' + r % 10);
  return e;
}

// The nd digits of a whole number u (nd its digit count, so no leading
// zeros), written before e; returns where they start.
inline char* whole_digits_before(char* e, unsigned long long u, int nd) {
  if (u > 0xFFFFFFFFull) return digits_before(e, u, nd);
  unsigned r = static_cast<unsigned>(u);
  while (r >= 100) {
    const unsigned q = r / 100, two = r - 100 * q;
    e -= 2;
    std::memcpy(e, kDigitPairs + 2 * two, 2);
    r = q;
  }
  if (r >= 10) {
    e -= 2;
    std::memcpy(e, kDigitPairs + 2 * r, 2);
  } else {
    *--e = static_cast<char>('0' + r);
  }
  return e;
}

}  // namespace

char* put_fI(char* p, int w, long long v) {
  if (static_cast<unsigned long long>(v) < 10000) {  // numbers, types and flags
    unsigned u = static_cast<unsigned>(v);
    const int nd = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
    const int lead = nd > w ? 1 : w - nd;
    std::memcpy(p, kBlanks, 16);
    for (int i = 16; i < lead; i += 16) std::memcpy(p + i, kBlanks, 16);
    char* const end = p + lead + nd;
    char* e = end;
    if (nd >= 3) {
      const unsigned q = u / 100;
      e -= 2;
      std::memcpy(e, kDigitPairs + 2 * (u - 100 * q), 2);
      u = q;
    }
    if (u >= 10) {
      e -= 2;
      std::memcpy(e, kDigitPairs + 2 * u, 2);
    } else {
      e[-1] = static_cast<char>('0' + u);
    }
    return end;
  }
  const bool neg = v < 0;
  const unsigned long long u = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  const int nd = digit_count(u);
  const int n = nd + (neg ? 1 : 0);
  // Blanks before the number: to the field's width, or one (widened).
  const int lead = n > w ? 1 : w - n;
  for (int i = 0; i < lead; i += 16) std::memcpy(p + i, kBlanks, 16);
  char* const end = p + lead + n;
  char* e = end;
  e = whole_digits_before(e, u, nd);
  if (neg) e[-1] = '-';
  return end;
}

namespace {

// The F field of w columns with D decimals of a finite v at p (room for
// w + 22): 1 when written, 0 when it does not fit, -1 when the one rounding
// of the scaled value may not give printf's digits (the caller formats it
// then). The characters of print_fixed, placed from the right end of the
// field: the decimals, the point (after the digits when there are no
// decimals), the whole part, the sign; blanks before them.
template <int D>
int fixed_field(char* p, int w, double v) {
  unsigned long long r;
  if (!round_exactly(std::fabs(v) * kPow10[D], r)) return -1;
  const unsigned long long ip = r / kPow10u[D], fp = r - ip * kPow10u[D];
  const int ni = digit_count(ip);
  int n = ni + 1 + D;
  const bool neg = v < 0 && r != 0;
  const bool lead = ip != 0 || n + neg <= w;  // a leading "0." may lose its 0
  if (!lead) --n;
  if (n + neg > w) return 0;
  std::memcpy(p, kBlanks, 16);  // blanks over the field first (the room holds w + 22)
  for (char* q = p + 16; q < p + w; q += 16) std::memcpy(q, kBlanks, 16);
  char* e = p + w;
  unsigned f = static_cast<unsigned>(fp);  // fewer than 10^9
  for (int i = 0; i < D / 2; ++i) {
    const unsigned q = f / 100, two = f - 100 * q;
    e -= 2;
    std::memcpy(e, kDigitPairs + 2 * two, 2);
    f = q;
  }
  if (D % 2 == 1) *--e = static_cast<char>('0' + f);
  *--e = '.';
  if (lead) e = whole_digits_before(e, ip, ni);
  if (neg) e[-1] = '-';
  return 1;
}

}  // namespace

namespace {

// put_fitting_fF for the decimals and values fixed_field leaves: the same
// characters, by the general digits (kept out of the common path).
[[gnu::noinline]] char* fitting_f_any(char* p, int w, int d, double v) {
  const double a = std::fabs(v);
  unsigned long long r;
  if (d >= 0 && d <= 15 && round_exactly(a * kPow10[d], r)) {
    // The characters of print_fixed, placed from the right end of the
    // field: the decimals, the point (after the digits when there are no
    // decimals), the whole part, the sign, then blanks.
    const unsigned long long ip = r / kPow10u[d], fp = r % kPow10u[d];
    const int ni = digit_count(ip);
    int n = ni + 1 + d;
    const bool neg = v < 0 && r != 0;
    const bool lead = ip != 0 || n + neg <= w;  // a leading "0." may lose its 0
    if (!lead) --n;
    if (n + neg > w) return nullptr;
    // Blanks over the field first, 16 at a time (the room holds w + 22).
    for (char* q = p; q < p + w; q += 16) std::memcpy(q, kBlanks, 16);
    char* e = digits_before(p + w, fp, d);
    *--e = '.';
    if (lead) e = digits_before(e, ip, ni);
    if (neg) e[-1] = '-';
    return p + w;
  }
  std::string s;
  if (!append_fitting_f(s, w, std::clamp(d, 0, 60), v)) return nullptr;
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

}  // namespace

char* put_fitting_fF(char* p, int w, int d, double v) {
  if (!(std::fabs(v) < 1e300) || w < 1) return nullptr;
  int k = -1;
  switch (d) {  // the decimals of the reports' fields, each with its own constants
    case 0: k = fixed_field<0>(p, w, v); break;
    case 1: k = fixed_field<1>(p, w, v); break;
    case 2: k = fixed_field<2>(p, w, v); break;
    case 3: k = fixed_field<3>(p, w, v); break;
    case 4: k = fixed_field<4>(p, w, v); break;
    case 5: k = fixed_field<5>(p, w, v); break;
    case 6: k = fixed_field<6>(p, w, v); break;
    case 7: k = fixed_field<7>(p, w, v); break;
    case 8: k = fixed_field<8>(p, w, v); break;
    case 9: k = fixed_field<9>(p, w, v); break;
    default: break;
  }
  if (k >= 0) return k == 1 ? p + w : nullptr;
  return fitting_f_any(p, w, d, v);
}

void append_fI(std::string& out, int w, long long v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  const int n = static_cast<int>(r.ptr - buf);
  if (n > w)
    out.push_back(' ');
  else
    out.append(static_cast<size_t>(w - n), ' ');
  out.append(buf, static_cast<size_t>(n));
}

void append_fF(std::string& out, int w, int d, double v) {
  if (std::isfinite(v) && append_fitting_f(out, w, std::clamp(d, 0, 60), v)) return;
  out += fF(w, d, v);
}

std::string fF(int w, int d, double v) {
  if (!std::isfinite(v)) return nonfinite(w, v);
  if (d < 0) d = 0;
  if (d > 60) d = 60;
  {
    std::string r;
    if (append_fitting_f(r, w, d, v)) return r;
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

// ------------------------------------------------------------ TextBuf ---

TextBuf::~TextBuf() { std::free(b_); }

void TextBuf::swap(TextBuf& o) noexcept {
  std::swap(b_, o.b_);
  std::swap(n_, o.n_);
  std::swap(cap_, o.cap_);
  std::swap(line_, o.line_);
  std::swap(shift_, o.shift_);
}

void TextBuf::grow(size_t n) {
  const size_t cap = std::max({cap_ * 2, n_ + n, size_t(1) << 14});
  char* b = static_cast<char*>(std::realloc(b_, cap));
  if (b == nullptr) throw std::bad_alloc();
  b_ = b;
  cap_ = cap;
}

TextBuf& TextBuf::at(int col, std::string_view text) {
  const size_t c = column(col);
  if (n_ <= c) {  // past the end: blanks, then the text
    blanks(c - n_);
    return A(text);
  }
  if (n_ < c + text.size()) blanks(c + text.size() - n_);
  std::memcpy(b_ + c, text.data(), text.size());
  return *this;
}

TextBuf& TextBuf::F_new(int w, int d, double v) {
  char* p = room(field_room(w));
  if (char* e = put_fitting_fF(p, w, d, v)) {
    n_ = static_cast<size_t>(e - b_);
    if (w <= static_cast<int>(sizeof memo_[0].text)) {
      Memo& m = memo_[next_memo_];
      next_memo_ ^= 1;
      std::memcpy(m.text, p, sizeof m.text);
      m.v = v;
      m.w = w;
      m.d = d;
    }
    return *this;
  }
  return A(fF(w, d, v));
}

TextBuf& TextBuf::Iat_over(int col, int w, long long v) {
  const std::string t = fI(w, v);
  at(col, t);
  if (static_cast<int>(t.size()) > w) shift_ += static_cast<int>(t.size()) - w;
  return *this;
}

TextBuf& TextBuf::Fat_over(int col, int w, int d, double v) {
  const std::string t = fF(w, d, v);
  at(col, t);
  if (static_cast<int>(t.size()) > w) shift_ += static_cast<int>(t.size()) - w;
  return *this;
}

// The file is written over from its start and cut to the text's length
// after, so that an earlier file of the name has its cached pages written
// over in place instead of freed and taken again.
TextBuf::Written TextBuf::write(const std::string& path) const {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Written::not_opened;
  return write(fd);
}

TextBuf::Written TextBuf::write(int fd) const {
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  for (size_t done = 0; ok && done < n_;) {
    const ssize_t k = ::write(fd, b_ + done, n_ - done);
    if (k > 0)
      done += static_cast<size_t>(k);
    else
      ok = k < 0 && errno == EINTR;
  }
  if (ok && S_ISREG(st.st_mode) && st.st_size > static_cast<off_t>(n_)) ok = ::ftruncate(fd, static_cast<off_t>(n_)) == 0;
  return ::close(fd) == 0 && ok ? Written::ok : Written::not_written;
}

}  // namespace kx
