// List-directed (free-format) input over the lines of a text file held in
// one buffer: each line is read where it stands, and each value is parsed
// in place.
//
// Each read starts on a new line and takes a fixed set of values separated by
// blanks, tabs or commas, continuing onto the following lines until the set is
// complete. A slash ends the set early and leaves the remaining targets as
// they were; "r*v" stands for r copies of v and "r*" for r null values (a null
// value also leaves its target unchanged, as do two commas in a row). A
// repeat count larger than the number of values the set still needs is a
// bad value. The rest of the line on which a set ends is ignored.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class ReadStatus { ok, end_of_file, bad_value };

class FreeReader {
 public:
  struct Target {
    enum Kind { Int, Real, Text } kind;
    void* p;
    Target(int& v) : kind(Int), p(&v) {}
    Target(double& v) : kind(Real), p(&v) {}
    Target(std::string& v) : kind(Text), p(&v) {}
  };

  // Reads text (a whole file in one buffer, which must outlive the reader)
  // from line index first on (0-based).
  explicit FreeReader(std::string_view text, size_t first = 0);

  // Where the reader stands, to go on later from there with a new reader
  // over the same text.
  struct Mark {
    size_t pos = 0;   // byte offset of the next line
    size_t line = 0;  // index of the next line
  };
  FreeReader(std::string_view text, Mark at) : text_(text), pos_(at.pos), next_(at.line) {}
  Mark mark() const { return {pos_, next_}; }

  ReadStatus read(const Target* targets, size_t n);
  ReadStatus read(std::initializer_list<Target> t) { return read(t.begin(), t.size()); }
  template <class... T>
  ReadStatus operator()(T&... v) {
    Target t[] = {Target(v)...};
    return read(t, sizeof...(T));
  }
  ReadStatus read_reals(double* v, size_t n);
  ReadStatus read_ints(int* v, size_t n);

  // Skips n whole lines; false when the file ends first.
  bool skip(size_t n);
  bool at_end() const { return pos_ >= text_.size(); }
  // 1-based number of the line on which the last read ended (or was stopped).
  size_t line_no() const { return last_; }
  // The offending token of the last bad_value status.
  const std::string& bad_token() const { return bad_; }
  size_t next_line_index() const { return next_; }

 private:
  ReadStatus read_impl(const Target* targets, size_t n);
  bool store(const Target& tg, std::string_view text);
  // The next line as a view of the text; pos_ and next_ move past it.
  std::string_view take_line();
  std::string_view text_;
  size_t pos_ = 0;
  size_t next_ = 0;
  size_t last_ = 0;
  std::string bad_;
};

}  // namespace kx
