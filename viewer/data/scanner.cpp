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

std::string_view CTextScanner::NextLine() {
  const size_t size = image_.size();
  const size_t start = cursor_;
  const size_t room = size - start < kLineMax + 1 ? size - start : kLineMax + 1;
  const char* p = image_.data() + start;
  const void* lf = std::memchr(p, '\n', room);
  if (lf) {
    const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - p);
    cursor_ = start + len + 1;
    return std::string_view(p, len);
  }
  cursor_ = start + room;
  return std::string_view(p, room == kLineMax + 1 ? kLineMax : room);
}

int CTextScanner::ReadLine() {
  const size_t size = image_.size();
  const size_t start = cursor_;
  // At most 10,000 characters are taken: a line feed among them ends the
  // line (and is dropped); without one the 10,000th is consumed and lost.
  const size_t room = size - start < kLineMax + 1 ? size - start : kLineMax + 1;
  const char* p = image_.data() + start;
  const void* lf = std::memchr(p, '\n', room);
  if (lf) {
    const size_t len = static_cast<size_t>(static_cast<const char*>(lf) - p);
    line_.assign(p, len);
    cursor_ = start + len + 1;
  } else if (room == kLineMax + 1) {
    line_.assign(p, kLineMax);
    cursor_ = start + room;
  } else {
    line_.assign(p, room);
    cursor_ = size;
  }
  return 1;
}

int CTextScanner::ReadToken() {
  token_.clear();
  const size_t size = image_.size();
  while (cursor_ < size && is_separator(image_[cursor_])) ++cursor_;
  if (cursor_ >= size) return 0;
  const size_t start = cursor_;
  size_t copied = 0;
  bool ended = false;
  while (cursor_ < size && copied < kTokenMax + 1) {
    const char c = image_[cursor_++];
    ++copied;
    if (is_separator(c)) {
      ended = true;
      break;
    }
  }
  if (ended)
    token_.assign(image_, start, copied - 1);
  else
    token_.assign(image_, start, copied < kTokenMax + 1 ? copied : kTokenMax);
  return 1;
}

int CTextScanner::SeekKeyword(const std::string& keyword) {
  const size_t size = image_.size();
  const std::string_view key(keyword);
  size_t at = cursor_;
  // The first occurrence in the rest of the image is the one the line walk
  // below finds, when the line holding it is no longer than a line is taken:
  // every line starts after a line feed (or at the cursor). A key that is
  // nowhere in the rest is in no line either.
  if (!key.empty() && key.find('\n') == std::string_view::npos && at < size) {
    const char* base = image_.data();
    const size_t found = std::string_view(base + at, size - at).find(key);
    if (found == std::string_view::npos) return 0;
    const size_t pos = at + found;
    const void* lf_before = ::memrchr(base + at, '\n', pos - at);
    const size_t start = lf_before ? static_cast<size_t>(static_cast<const char*>(lf_before) - base) + 1 : at;
    const void* lf_after = std::memchr(base + pos, '\n', size - pos);
    const size_t stop = lf_after ? static_cast<size_t>(static_cast<const char*>(lf_after) - base) : size;
    if (stop - start <= kLineMax) {
      line_.assign(base + start, stop - start);
      cursor_ = pos;
      return 1;
    }
  }
  while (at < size) {
    // The line from `at` as ReadLine would take it, searched in place; only
    // the line that holds the key is copied into the line buffer.
    const size_t room = size - at < kLineMax + 1 ? size - at : kLineMax + 1;
    const char* p = image_.data() + at;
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
      line_.assign(p, len);
      cursor_ = at + pos;
      return 1;
    }
    at = next;
  }
  return 0;
}

bool FileExistsNoCase(const std::string& path) { return is_regular_file(ResolvePathNoCase(path)); }

long long FileSizeNoCase(const std::string& path) {
  struct stat st;
  const std::string real = ResolvePathNoCase(path);
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}
