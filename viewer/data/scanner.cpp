#include "viewer/data/scanner.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>


namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// How common a character is in the engine's result files: blanks, digits,
// points, signs, brackets and the units' letters make up most of them, the
// other letters only the titles.
int commonness(char c) {
  if (c >= 'a' && c <= 'z') return c == 'm' || c == 'e' || c == 'a' || c == 'k' ? 2 : 0;
  if (c >= 'A' && c <= 'Z') return std::strchr("ESRTACNMIP", c) ? 2 : 1;
  return c == ':' || c == '*' ? 2 : 3;
}

// The first occurrence of the key in [p, p + n), or null: the places of one
// of the key's characters, each compared whole. That character is the
// first, unless the key has letters of the titles (a table's title, looked
// for from the top of the file) and the first is none.
const char* find_key(const char* p, size_t n, std::string_view key) {
  const size_t k = key.size();
  if (k == 0) return p;
  if (k > n) return nullptr;
  size_t j = 0;
  if (commonness(key[0]) >= 2)
    for (size_t i = 1; i < k; ++i)
      if (commonness(key[i]) < 2 && commonness(key[i]) < commonness(key[j])) j = i;
  const char* q = p + j;
  const char* const stop = p + (n - k) + j + 1;  // past the last place the character can have
  while (q < stop) {
    const char* hit = static_cast<const char*>(std::memchr(q, key[j], static_cast<size_t>(stop - q)));
    if (!hit) return nullptr;
    if (std::memcmp(hit - j, key.data(), k) == 0) return hit - j;
    q = hit + 1;
  }
  return nullptr;
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string ResolvePathNoCase(const std::string& path) {
  if (is_regular_file(path)) return path;
  const size_t slash = path.find_last_of('/');
  // The engine writes upper-case extensions and keeps the case of the names
  // from the job file: those two spellings are tried before the folder is read.
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string up = path;
    for (size_t i = dot; i < up.size(); ++i) up[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(up[i])));
    if (is_regular_file(up)) return up;
    for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < up.size(); ++i)
      up[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(up[i])));
    if (is_regular_file(up)) return up;
  }
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  std::string found;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, name.c_str()) == 0) {
        found = e->d_name;
        break;
      }
    }
    ::closedir(d);
  }
  if (found.empty()) return path;
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

int CTextScanner::LoadFileImage(const std::string& path) {
  const std::string real = ResolvePathNoCase(path);
  if (!is_regular_file(real)) return 0;
  std::FILE* f = std::fopen(real.c_str(), "rb");
  if (!f) return 0;
  std::string bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long long size = ok ? static_cast<long long>(::ftello(f)) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      bytes.resize(static_cast<size_t>(size));
    } catch (...) {
      ok = false;
    }
  }
  if (ok && size > 0) ok = std::fread(&bytes[0], 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (!ok) return 0;
  image_.swap(bytes);
  has_image_ = true;
  if (cursor_ > image_.size()) cursor_ = image_.size();
  return 1;
}

std::string_view CTextCursor::NextLine() {
  const size_t size = text_.size();
  const size_t start = cursor_;
  // At most 10,000 characters are taken: a line feed among them ends the
  // line (and is dropped); without one the 10,000th is consumed and lost.
  const size_t room = size - start < CTextScanner::kLineMax + 1 ? size - start : CTextScanner::kLineMax + 1;
  const char* p = text_.data() + start;
  const void* lf = std::memchr(p, '\n', room);
  if (lf) {
    const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - p);
    cursor_ = start + len + 1;
    return std::string_view(p, len);
  }
  cursor_ = start + room;
  return std::string_view(p, room == CTextScanner::kLineMax + 1 ? CTextScanner::kLineMax : room);
}

std::string_view CTextCursor::ReadToken() {
  const size_t size = text_.size();
  while (cursor_ < size && is_separator(text_[cursor_])) ++cursor_;
  if (cursor_ >= size) return std::string_view();
  const size_t start = cursor_;
  size_t copied = 0;
  bool ended = false;
  while (cursor_ < size && copied < CTextScanner::kTokenMax + 1) {
    const char c = text_[cursor_++];
    ++copied;
    if (is_separator(c)) {
      ended = true;
      break;
    }
  }
  if (ended) return text_.substr(start, copied - 1);
  return text_.substr(start, copied < CTextScanner::kTokenMax + 1 ? copied : CTextScanner::kTokenMax);
}

int CTextCursor::SeekKeyword(std::string_view key) {
  constexpr size_t kLineMax = CTextScanner::kLineMax;
  const size_t size = text_.size();
  size_t at = cursor_;
  const char* base = text_.data();
  // The first occurrence in the rest of the text is the one the line walk
  // below finds, when the line holding it is no longer than a line is taken:
  // every line starts after a line feed (or at the cursor). A key that is
  // nowhere in the rest is in no line either.
  if (!key.empty() && key.find('\n') == std::string_view::npos && at < size) {
    const char* hit = find_key(base + at, size - at, key);
    if (!hit) return 0;
    const size_t pos = static_cast<size_t>(hit - base);
    const void* lf_before = ::memrchr(base + at, '\n', pos - at);
    const size_t start = lf_before ? static_cast<size_t>(static_cast<const char*>(lf_before) - base) + 1 : at;
    const void* lf_after = std::memchr(base + pos, '\n', size - pos);
    const size_t stop = lf_after ? static_cast<size_t>(static_cast<const char*>(lf_after) - base) : size;
    if (stop - start <= kLineMax) {
      line_ = std::string_view(base + start, stop - start);
      cursor_ = pos;
      return 1;
    }
  }
  while (at < size) {
    // The line from `at` as ReadLine would take it, searched in place.
    const size_t room = size - at < kLineMax + 1 ? size - at : kLineMax + 1;
    const char* p = base + at;
    const void* lf = std::memchr(p, '\n', room);
    size_t len, next;
    if (lf) {
      len = static_cast<size_t>(static_cast<const char*>(lf) - p);
      next = at + len + 1;
    } else if (room == kLineMax + 1) {
      len = kLineMax;
      next = at + room;
    } else {
      len = room;
      next = size;
    }
    const size_t pos = std::string_view(p, len).find(key);
    if (pos != std::string_view::npos) {
      line_ = std::string_view(p, len);
      cursor_ = at + pos;
      return 1;
    }
    at = next;
  }
  return 0;
}

std::string_view CTextScanner::NextLine() {
  CTextCursor c(image_);
  c.SetCursor(cursor_);
  const std::string_view line = c.NextLine();
  cursor_ = c.Cursor();
  return line;
}

int CTextScanner::ReadLine() {
  line_.assign(NextLine());
  return 1;
}

int CTextScanner::ReadToken() {
  CTextCursor c(image_);
  c.SetCursor(cursor_);
  const std::string_view token = c.ReadToken();
  cursor_ = c.Cursor();
  token_.assign(token);
  return token.empty() && cursor_ >= image_.size() ? 0 : 1;
}

int CTextScanner::SeekKeyword(const std::string& keyword) {
  CTextCursor c(image_);
  c.SetCursor(cursor_);
  if (!c.SeekKeyword(keyword)) return 0;
  line_.assign(c.Line());
  cursor_ = c.Cursor();
  return 1;
}

bool FileExistsNoCase(const std::string& path) { return is_regular_file(ResolvePathNoCase(path)); }

long long FileSizeNoCase(const std::string& path) {
  struct stat st;
  const std::string real = ResolvePathNoCase(path);
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}
