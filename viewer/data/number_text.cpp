#include "viewer/data/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vdata {

std::string FixedText(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals > 20 ? 20 : decimals, v);
  return WithoutNegativeZero(buf);
}

double FileDecimal(float v) {
  // From 1e7 on a float's digits before the point are all there is (and
  // from 2^24 it is a whole number): it is shown as it is.
  if (!std::isfinite(v) || std::fabs(v) >= 1e7f) return v;
  char buf[64];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
  }
  return v;
}

std::string WithoutNegativeZero(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-') continue;
    // A minus that starts a number: not one inside a word or after a digit.
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '.')) continue;
    size_t j = i + 1;
    bool digits = false, zero = true;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) {
      if (std::isdigit(static_cast<unsigned char>(text[j]))) {
        digits = true;
        if (text[j] != '0') zero = false;
      }
      ++j;
    }
    // An exponent belongs to the number; a zero mantissa stays zero.
    if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) continue;
    if (digits && zero) text.erase(i, 1);
  }
  return text;
}

}  // namespace vdata
