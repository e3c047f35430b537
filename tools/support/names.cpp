#include "support/names.h"

namespace kx::tools {

std::string base_word(const std::string& field, size_t max_len) {
  size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::string r;
  for (size_t i = b; i < field.size() && field[i] != ' ' && r.size() < max_len; ++i) r.push_back(field[i]);
  return r;
}

std::string stage_number_text(long long n) {
  if (n < 0) return "0*";  // the one-digit field cannot hold a sign
  if (n < 10) return "0" + std::to_string(n);
  if (n > 99999) return "*****";
  return std::to_string(n);
}

std::string stage_file_name(const std::string& base, long long n, const std::string& ext) {
  return base + "_" + stage_number_text(n) + ext;
}

namespace {
const char* const kTitles[] = {
    "CONVERGENCE FACTORS",      "COMPATIBILITY FORCES",     "MEMBER END FORCES",
    "SUPPORT REACTIONS",        "JOINT DISPLACEMENTS",      "JOINT ACCELERATIONS",
    "MEMBER DEFORMATIONS",      "PEAK MEMBER END FORCES",   "PEAK SUPPORT REACTIONS",
    "PEAK JOINT DISPLACEMENTS", "PEAK MEMBER DEFORMATIONS", "PEAK JOINT ACCELERATIONS",
    "MEMBER SECTION STRESSES AND STRAINS"};
}  // namespace

bool is_table_title(const std::string& trimmed) {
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
    i = e;
  }
  return w;
}

}  // namespace kx::tools
