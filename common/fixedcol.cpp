#include "fixedcol.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kx {

std::string field_text(std::string_view line, int c1, int c2) {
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

namespace {

// strtod of text that is known to be a decimal number in C form: the rare
// case (a result that underflows or overflows) that from_chars declines.
bool strtod_of(const char* b, size_t n, double& value) {
  char small[96];
  std::string big;
  char* s = small;
  if (n >= sizeof small) {
    big.assign(b, n);
    s = &big[0];
  } else {
    std::memcpy(small, b, n);
    small[n] = '\0';
  }
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end != s + n || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

bool parse_real(std::string_view tok, double& value) {
  if (tok.empty()) return false;
  // Mantissa: [sign] digits [. digits] ; exponent: [EeDdQq][sign]digits or sign digits.
  const char* const s = tok.data();
  const size_t n = tok.size();
  size_t i = 0;
  if (s[0] == '+' || s[0] == '-') ++i;
  bool digits = false, dot = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  const size_t mant_end = i;
  // Whether the exponent is written the C way ("e" or "E"); otherwise the
  // number is rewritten with one before it is converted.
  bool c_form = true;
  size_t exp_digits = n;  // start of the exponent's sign and digits
  if (i < n) {
    const char c = s[i];
    if (c == 'e' || c == 'E') {
      ++i;
    } else if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      c_form = false;
      ++i;
    } else if (c == '+' || c == '-') {
      c_form = false;
    } else {
      return false;
    }
    exp_digits = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t ndig = 0;
    for (; i < n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      ++ndig;
    }
    if (ndig == 0) return false;
  }
  // from_chars takes no leading plus; it rounds correctly, as strtod does,
  // so the value is the same bit for bit.
  const size_t b = s[0] == '+' ? 1 : 0;
  if (c_form) {
    double v;
    const auto r = std::from_chars(s + b, s + n, v);
    if (r.ec == std::errc() && r.ptr == s + n) {
      if (!std::isfinite(v)) return false;
      value = v;
      return true;
    }
    return strtod_of(s + b, n - b, value);
  }
  char buf[96];
  const size_t mlen = mant_end - b, elen = n - exp_digits;
  if (mlen + 1 + elen > sizeof buf) {
    std::string t(s + b, mlen);
    t.push_back('e');
    t.append(s + exp_digits, elen);
    return strtod_of(t.data(), t.size(), value);
  }
  std::memcpy(buf, s + b, mlen);
  buf[mlen] = 'e';
  std::memcpy(buf + mlen + 1, s + exp_digits, elen);
  const size_t len = mlen + 1 + elen;
  double v;
  const auto r = std::from_chars(buf, buf + len, v);
  if (r.ec == std::errc() && r.ptr == buf + len) {
    if (!std::isfinite(v)) return false;
    value = v;
    return true;
  }
  return strtod_of(buf, len, value);
}

namespace {

// The field's characters without blanks and tabs, in buf when it is wide
// enough (the usual field), else in big.
std::string_view squeezed(std::string_view line, int c1, int c2, char* buf, size_t cap, std::string& big) {
  if (c2 < c1) return {};
  const size_t a = static_cast<size_t>(c1 - 1);
  if (a >= line.size()) return {};
  const size_t e = std::min(line.size(), static_cast<size_t>(c2));
  char* out = buf;
  if (e - a > cap) {
    big.resize(e - a);
    out = &big[0];
  }
  size_t k = 0;
  for (size_t i = a; i < e; ++i)
    if (line[i] != ' ' && line[i] != '\t') out[k++] = line[i];
  return std::string_view(out, k);
}

}  // namespace

FieldStatus field_int(std::string_view line, int c1, int c2, int& value) {
  char buf[64];
  std::string big;
  const std::string_view t = squeezed(line, c1, c2, buf, sizeof buf, big);
  if (t.empty()) {
    value = 0;
    return FieldStatus::ok;
  }
  return parse_int(t, value) ? FieldStatus::ok : FieldStatus::bad_number;
}

FieldStatus field_real(std::string_view line, int c1, int c2, double& value) {
  char buf[64];
  std::string big;
  const std::string_view t = squeezed(line, c1, c2, buf, sizeof buf, big);
  if (t.empty()) {
    value = 0.0;
    return FieldStatus::ok;
  }
  return parse_real(t, value) ? FieldStatus::ok : FieldStatus::bad_number;
}

}  // namespace kx
