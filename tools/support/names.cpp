/*
 * Matches titles, checks names and cuts lines into words, keeping no state between calls.
 */
#include "support/names.h"

namespace kx::tools {

namespace {
const char* const kTitles[] = {
    "CONVERGENCE FACTORS",      "COMPATIBILITY FORCES",     "MEMBER END FORCES",
    "SUPPORT REACTIONS",        "JOINT DISPLACEMENTS",      "JOINT ACCELERATIONS",
    "MEMBER DEFORMATIONS",      "PEAK MEMBER END FORCES",   "PEAK SUPPORT REACTIONS",
    "PEAK JOINT DISPLACEMENTS", "PEAK MEMBER DEFORMATIONS", "PEAK JOINT ACCELERATIONS",
    "MEMBER SECTION STRESSES AND STRAINS"};
}  // namespace

bool is_table_title(const std::string& trimmed) {
  // The whole string must match, so "PEAK SUPPORT REACTIONS" needs its own entry and a title with
  // blanks left around it fails.
  for (const char* t : kTitles)
    if (trimmed == t) return true;
  return false;
}

bool is_plain_name(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

std::vector<std::string> split_words(const std::string& line, const char* seps) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < line.size()) {
    const size_t b = line.find_first_not_of(seps, i);
    if (b == std::string::npos) break;
    size_t e = line.find_first_of(seps, b);
    if (e == std::string::npos) e = line.size();
    w.push_back(line.substr(b, e - b));
    // With a blank as separator, "  1 22 " gives b=2, e=3, then b=4, e=6; the search from 6 finds
    // only separators and ends the loop without an empty word.
    i = e;
  }
  return w;
}

}  // namespace kx::tools
