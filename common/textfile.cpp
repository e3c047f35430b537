#include "textfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace kx {

bool read_file(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  bytes.clear();
  // A regular file's size first, so that it is read into its buffer in one
  // call; a file that grows meanwhile (or a pipe) is read on to its end. What
  // cannot be read reads as the end of the file, as a stream's would.
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[1 << 16];
  for (;;) {
    size_t got;
    if (bytes.capacity() > bytes.size()) {
      const size_t have = bytes.size();
      bytes.resize(bytes.capacity());
      got = std::fread(&bytes[have], 1, bytes.size() - have, f);
      bytes.resize(have + got);
    } else {
      got = std::fread(chunk, 1, sizeof chunk, f);
      bytes.append(chunk, got);
    }
    if (got == 0) break;
  }
  std::fclose(f);
  return true;
}

size_t count_lines(std::string_view text) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size(); ++n) next_line(text, pos);
  return n;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < text.size();) lines.emplace_back(next_line(text, pos));
  return lines;
}

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!read_file(path, bytes)) return false;
  lines = split_lines(bytes);
  return true;
}

std::string pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, std::min(n, s.size()));
  r.resize(n, ' ');
  return r;
}

std::string rtrim(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace kx
