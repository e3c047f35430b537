/*
 * Builds job file names from blank-padded text fields and also recognises names built that way.
 * Both directions use series_base and stage_number_text, so a change to either alters what is
 * written and what is accepted together. A blank field gives an empty base, which ends the work
 * early with an empty name or false.
 */
#include "common/resultnames.h"

#include <strings.h>

#include "os/files.h"

namespace kx {

std::string name_word(const std::string& field, size_t max_len) {
  const size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  std::string r;
  // Only the space character ends the word; a tab would be kept as part of it.
  for (size_t i = b; i < field.size() && field[i] != ' ' && r.size() < max_len; ++i) r.push_back(field[i]);
  return r;
}

std::string stage_number_text(long long n) {
  if (n < 0) return "0*";  // the one-digit field cannot hold a sign
  if (n < 10) return "0" + std::to_string(n);
  if (n > 99999) return "*****";
  return std::to_string(n);
}

std::string stage_file(const std::string& lsid, long long n, const std::string& ext) {
  const std::string base = series_base(lsid);
  if (base.empty()) return {};
  return base + "_" + stage_number_text(n) + ext;
}

bool is_stage_file_of(const std::string& lsid, const std::string& name) {
  const std::string base = series_base(lsid);
  // The shortest length leaves room for "_" and a four-character extension, which keeps the
  // indexing below inside the name.
  if (base.empty() || name.size() < base.size() + 1 + 4) return false;
  if (::strncasecmp(name.c_str(), base.c_str(), base.size()) != 0 || name[base.size()] != '_') return false;
  const char* ext = name.c_str() + name.size() - 4;
  if (::strcasecmp(ext, ".A5E") != 0 && ::strcasecmp(ext, ".A5R") != 0) return false;
  const std::string text = name.substr(base.size() + 1, name.size() - base.size() - 5);
  // Eighteen digits always fit a long long, so std::stoll cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  if (text.find_first_not_of("0123456789") != std::string::npos)
    return text == stage_number_text(-1) || text == stage_number_text(100000);
  // Writing the number again rejects other spellings: "007" gives 7, then "07", which differs.
  return stage_number_text(std::stoll(text)) == text;
}

std::string echo_file(const std::string& name, const std::string& ext) {
  const std::string base = file_base(name);
  if (base.empty()) return {};
  return base + ext;
}

std::string find_job_file(const std::string& folder, const std::string& name) {
  return os::find_file(folder, name);
}

}  // namespace kx
