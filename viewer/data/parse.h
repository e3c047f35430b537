// Number and word conversions shared by the readers.
//
// The engine's tables are read word by word with the strict conversions: a
// word is a number only when all of it is one (an optional sign, digits, a
// point, an exponent), and a real only when it is finite and within the
// single-precision range (a value that underflows reads as zero). NaN and Inf
// text, a lone sign, a field of asterisks and 1e39 are no numbers: the reader
// then knows the value is unknown, never 0. A destination keeps its value
// when nothing converts.
//
// The job file is free text typed by the user; its values are read with the
// lenient conversions (to_int, to_float), which take the number at the start
// of the text, after blanks, as the C library's scanning does.
#pragma once
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace vdata {

// The value a reader stores for a number it could not read: "no data".
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
inline bool is_unknown(float v) { return std::isnan(v); }

namespace detail {

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The rare path of a real outside the single-precision range: a value that
// underflows is zero, one that overflows is no number.
inline bool float_out_of_range(const char* b, const char* e, float& v) {
  char buf[64];
  const size_t n = static_cast<size_t>(e - b);
  if (n >= sizeof buf) return false;
  std::memcpy(buf, b, n);
  buf[n] = 0;
  char* end = nullptr;
  const double d = std::strtod(buf, &end);
  if (end != buf + n || !std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
  if (std::fabs(d) >= double(FLT_MIN)) return false;  // not an underflow
  v = 0.0f;
  return true;
}

}  // namespace detail

// The whole of [b, e) as a decimal integer (a leading '+' is allowed).
inline bool parse_int(const char* b, const char* e, int& v) {
  const char* p = b;
  bool neg = false;
  if (p < e && (*p == '-' || *p == '+')) neg = *p++ == '-';
  if (p >= e) return false;
  long long x = 0;
  for (; p < e; ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (d > 9) return false;
    x = x * 10 + d;
    if (x > 2147483648LL) return false;
  }
  if (neg) x = -x;
  if (x > 2147483647LL) return false;
  v = static_cast<int>(x);
  return true;
}

namespace detail {

inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The C library's conversion, for the numbers the quick one leaves.
inline bool float_slow(const char* b, const char* e, float& v) {
  if (b < e && *b == '+') ++b;
  float x = 0;
  const auto r = std::from_chars(b, e, x, std::chars_format::general);
  if (r.ptr != e || r.ptr == b) return false;
  if (r.ec == std::errc::result_out_of_range) return float_out_of_range(b, e, v);
  if (r.ec != std::errc() || !std::isfinite(x)) return false;
  v = x + 0.0f;  // no negative zero
  return true;
}

}  // namespace detail

namespace detail {

// Below these, m times 10^k is an integer a double holds exactly.
inline constexpr unsigned long long kExactProduct[] = {
    1ULL << 53, (1ULL << 53) / 10, (1ULL << 53) / 100, (1ULL << 53) / 1000, (1ULL << 53) / 10000,
    (1ULL << 53) / 100000, (1ULL << 53) / 1000000, (1ULL << 53) / 10000000, (1ULL << 53) / 100000000,
    (1ULL << 53) / 1000000000, (1ULL << 53) / 10000000000ULL, (1ULL << 53) / 100000000000ULL,
    (1ULL << 53) / 1000000000000ULL, (1ULL << 53) / 10000000000000ULL, (1ULL << 53) / 100000000000000ULL,
    (1ULL << 53) / 1000000000000000ULL};

// The float nearest to (neg ? -1 : 1) * m * 10^e10, when one double operation
// gives it: m below 2^53 and either an exact product (e10 >= 0) or a quotient
// by at most 10^8. The quotient is the double nearest to the value; rounding
// it again to a float gives the nearest float, because a quotient of such
// integers is never nearer to the midpoint of two floats than half a
// double's step without being on it (its distance is at least 2^-25 / 10^8
// of the value, against 2^-53). False (v untouched) for the rest.
inline bool quick_value(unsigned long long m, int e10, bool neg, float& v) {
  double x;
  if (e10 <= 0) {
    if (e10 < -8 || m > (1ULL << 53)) return false;
    x = static_cast<double>(m) / kPow10[-e10];
  } else {
    if (e10 > 15 || m >= kExactProduct[e10]) return false;
    x = static_cast<double>(m) * kPow10[e10];
  }
  const float f = static_cast<float>(x);
  v = (neg ? -f : f) + 0.0f;  // no negative zero
  return true;
}

}  // namespace detail

// The whole of [b, e) as a finite real within the float range. Only the
// engine's forms are numbers: an optional sign, digits with an optional
// point, an optional exponent. The short numbers the engine writes are
// converted here (detail::quick_value); the rest go to the C library, so that
// every value is the float the C library reads.
inline bool parse_float(const char* b, const char* e, float& v) {
  const char* p = b;
  bool neg = false;
  if (p < e && (*p == '-' || *p == '+')) neg = *p++ == '-';
  // The digits, the point skipped, into one integer m (at most 19 digits).
  unsigned long long m = 0;
  const char* d0 = p;
  unsigned d;
  while (p < e && (d = static_cast<unsigned>(*p - '0')) <= 9) {
    m = m * 10 + d;
    ++p;
  }
  int nd = static_cast<int>(p - d0), scale = 0;
  if (p < e && *p == '.') {
    const char* f0 = ++p;
    while (p < e && (d = static_cast<unsigned>(*p - '0')) <= 9) {
      m = m * 10 + d;
      ++p;
    }
    scale = -static_cast<int>(p - f0);
    nd -= scale;
  }
  if (nd == 0) return false;
  int ex = 0;
  if (p < e && (*p == 'e' || *p == 'E')) {
    ++p;
    bool eneg = false;
    if (p < e && (*p == '-' || *p == '+')) eneg = *p++ == '-';
    if (p >= e) return false;
    for (; p < e; ++p) {
      d = static_cast<unsigned>(*p - '0');
      if (d > 9) return false;
      if (ex < 100000) ex = ex * 10 + static_cast<int>(d);
    }
    if (eneg) ex = -ex;
  }
  if (p != e) return false;
  if (nd <= 19 && detail::quick_value(m, scale + ex, neg, v)) return true;
  return detail::float_slow(b, e, v);
}

namespace detail {

// Up to seven digits of a word, as their values (0..9) in the low bytes of x,
// the first digit lowest, `n` of them (1..7): their integer. Bytes above the
// n-th are shifted out.
inline unsigned long long digits_value(unsigned long long x, int n) {
  x <<= 8 * (8 - n);  // leading zeros fill the eight places
  x = x * 10 + (x >> 8);
  return (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
}

// The engine's short F forms (digits, an optional point and digits, ended by
// a blank within eight bytes of p): their value, eight bytes at a time. False
// for any other word. p is past the sign; at least eight bytes follow it.
inline bool short_f_form(const char* p, bool neg, float& v, const char*& stop) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  unsigned long long x;
  std::memcpy(&x, p, 8);
  const unsigned long long a = x ^ 0x3030303030303030ULL;  // a digit's byte becomes its value
  unsigned long long other = (((a & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | a) & 0x8080808080808080ULL;
  if (other == 0) return false;
  const int i1 = __builtin_ctzll(other) >> 3;
  int i2 = i1, frac = 0;
  unsigned long long digits = a & ((1ULL << (8 * i1)) - 1);
  if (p[i1] == '.') {
    other &= other - 1;
    if (other == 0) return false;
    i2 = __builtin_ctzll(other) >> 3;
    frac = i2 - i1 - 1;
    digits |= (a >> 8) & ~((1ULL << (8 * i1)) - 1);
  }
  const int n = i1 + frac;
  if (n == 0 || !is_blank(p[i2])) return false;
  const float f = static_cast<float>(static_cast<double>(digits_value(digits, n)) / kPow10[frac]);
  v = (neg ? -f : f) + 0.0f;
  stop = p + i2;
  return true;
#else
  return false;
#endif
}

}  // namespace detail

// The word that starts at p (a byte that is no blank, tab, CR or LF), read up
// to the next of those or `end` in one pass: returns where it ends; `real`
// tells whether parse_float takes the word and `v` receives what it gives
// (0 when it is no number). The engine's F form (sign, digits, point,
// digits) is converted as it is walked; any other word is found to its end
// and given to parse_float.
__attribute__((always_inline)) inline const char* read_word(const char* p, const char* end, float& v, bool& real) {
  const char* s = p;
  const bool neg = *p == '-';
  p += *p == '-' || *p == '+';
  const char* stop;
  if (end - p >= 8 && detail::short_f_form(p, neg, v, stop)) {
    real = true;
    return stop;
  }
  unsigned long long m = 0;
  const char* d0 = p;
  unsigned d;
  while (p < end && (d = static_cast<unsigned>(*p - '0')) <= 9) {
    m = m * 10 + d;
    ++p;
  }
  int nd = static_cast<int>(p - d0), frac = 0;
  if (p < end && *p == '.') {
    const char* f0 = ++p;
    while (p < end && (d = static_cast<unsigned>(*p - '0')) <= 9) {
      m = m * 10 + d;
      ++p;
    }
    frac = static_cast<int>(p - f0);
    nd += frac;
  }
  v = 0;
  real = (p >= end || detail::is_blank(*p)) && nd > 0 && nd <= 19 && detail::quick_value(m, -frac, neg, v);
  if (!real) {
    while (p < end && !detail::is_blank(*p)) ++p;
    real = parse_float(s, p, v);
  }
  return p;
}

inline bool parse_int(std::string_view s, int& v) { return parse_int(s.data(), s.data() + s.size(), v); }
inline bool parse_float(std::string_view s, float& v) { return parse_float(s.data(), s.data() + s.size(), v); }

// A whole word as a real, or kUnknown; false when it is no number.
inline bool parse_value(std::string_view s, float& v) {
  if (parse_float(s, v)) return true;
  v = kUnknown;
  return false;
}

// Lenient: the number at the start of the text (after blanks); what follows
// it is not looked at.
inline bool to_int(const std::string& s, int& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && detail::is_blank(*b)) ++b;
  if (b < e && *b == '+') {
    ++b;
    if (b < e && (*b == '-' || *b == '+')) return false;
  }
  int x = 0;
  const auto r = std::from_chars(b, e, x);
  if (r.ec != std::errc() || r.ptr == b) return false;
  v = x;
  return true;
}

inline bool to_float(const std::string& s, float& v) {
  const char* b = s.data();
  const char* e = b + s.size();
  while (b < e && detail::is_blank(*b)) ++b;
  const char* w = b;
  while (w < e && !detail::is_blank(*w)) ++w;
  // The leading number of the word: the longest prefix that converts.
  if (b < e && *b == '+') {
    ++b;
    if (b < e && (*b == '-' || *b == '+')) return false;
  }
  const char* d = b < w && *b == '-' ? b + 1 : b;
  if (d >= w || !((*d >= '0' && *d <= '9') || *d == '.')) return false;
  float x = 0;
  const auto r = std::from_chars(b, w, x, std::chars_format::general);
  if (r.ptr == b) return false;
  if (r.ec == std::errc::result_out_of_range) return detail::float_out_of_range(b, r.ptr, v);
  if (r.ec != std::errc() || !std::isfinite(x)) return false;
  v = x + 0.0f;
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
    while (i < line.size() && detail::is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && !detail::is_blank(line[j])) ++j;
    if (++n == k) return line.substr(i, j - i);
    i = j;
  }
  return std::string();
}

}  // namespace vdata
