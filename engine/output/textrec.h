// Building the fixed-layout records of the engine's text files: a record is
// assembled by placing texts at their first column, and written with LF.
#pragma once
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/fortfmt.h"

namespace kx {

// One record: texts placed at fixed columns (1-based). Columns between the
// placed texts are blank; nothing is written after the last text, but a
// placed text keeps all its characters, trailing blanks included. A number
// placed with I or F that is wider than its field (a widened value) moves
// every later text of the record right by its overflow.
class Rec {
 public:
  Rec& at(int col, std::string_view text) {
    const size_t c = static_cast<size_t>(col - 1 + shift_);
    if (s_.size() <= c) {  // past the end: blanks, then the text
      s_.append(c - s_.size(), ' ');
      s_.append(text);
      return *this;
    }
    if (s_.size() < c + text.size()) s_.resize(c + text.size(), ' ');
    s_.replace(c, text.size(), text);
    return *this;
  }
  Rec& I(int col, int w, long long v) { return field(col, w, fI(w, v)); }
  Rec& F(int col, int w, int d, double v) { return field(col, w, fF(w, d, v)); }
  operator const std::string&() const { return s_; }
  const std::string& str() const { return s_; }

 private:
  Rec& field(int col, int w, const std::string& text) {
    at(col, text);
    if (static_cast<int>(text.size()) > w) shift_ += static_cast<int>(text.size()) - w;
    return *this;
  }

  std::string s_;
  int shift_ = 0;
};

// Text of a field of w columns that starts at column c0 and holds text t
// starting at column ct; the field's blanks after t are part of the record.
inline std::string field_text(int c0, int w, int ct, const std::string& t) {
  std::string f(static_cast<size_t>(w), ' ');
  f.replace(static_cast<size_t>(ct - c0), t.size(), t);
  return f;
}

// A text file written record by record and closed by close().
class RecFile {
 public:
  explicit RecFile(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}
  RecFile(const RecFile&) = delete;
  RecFile& operator=(const RecFile&) = delete;
  ~RecFile() {
    if (out_.is_open()) flush();
  }
  bool ok() const { return static_cast<bool>(out_); }
  // Records are gathered in a buffer of the file's own and handed to the
  // stream in large blocks.
  void put(const std::string& rec) {
    buf_.append(rec);
    buf_.push_back('\n');
    if (buf_.size() >= kBlock) flush();
  }
  void empty(int n = 1) {
    if (n > 0) buf_.append(static_cast<size_t>(n), '\n');
  }
  bool close() {
    flush();
    out_.close();
    return !out_.fail();
  }

 private:
  static constexpr size_t kBlock = 1 << 16;
  void flush() {
    if (!buf_.empty()) out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  std::ofstream out_;
  std::string buf_;
};

}  // namespace kx
