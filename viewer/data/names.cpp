/*
 * Cuts words out of text, checks and joins names, and builds stage file names as plain strings.
 * Nothing here opens a file or keeps state, so the functions can be called in any order.
 */
#include "viewer/data/names.h"

#include <cstdio>

namespace vdata {

std::string base_word(const std::string& text, size_t max_len) {
  size_t s = 0;
  while (s < text.size() && (text[s] == ' ' || text[s] == '\t')) ++s;
  std::string w;
  for (size_t i = s; i < text.size() && w.size() < max_len; ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    w.push_back(c);
  }
  return w;
}

bool is_plain_name(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find(':') == std::string::npos && name.find("..") == std::string::npos;
}

std::string join_path(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

std::vector<std::string> stage_candidates(const std::string& result_base, long long n) {
  std::vector<std::string> r;
  if (n < 0 || n > 999999) return r;
  int digits = 1;
  for (long long v = n; v >= 10; v /= 10) ++digits;
  // Widths below the digit count are skipped because the format pads but never cuts, so they would
  // only repeat a name: n = 123 gives _123, _0123, _00123 and _000123.
  for (int width = 2; width <= 6; ++width) {
    if (width < digits) continue;
    char num[16];
    std::snprintf(num, sizeof num, "%0*lld", width, n);
    r.push_back(result_base + "_" + num + ".a5e");
  }
  return r;
}

}  // namespace vdata
