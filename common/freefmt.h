// List-directed (free-format) input over the lines of a text file.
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

  explicit FreeReader(const std::vector<std::string>& lines, size_t first = 0)
      : lines_(&lines), next_(first) {}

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
  bool at_end() const { return next_ >= lines_->size(); }
  // 1-based number of the line on which the last read ended (or was stopped).
  size_t line_no() const { return last_; }
  // The offending token of the last bad_value status.
  const std::string& bad_token() const { return bad_; }
  size_t next_line_index() const { return next_; }

 private:
  ReadStatus read_impl(const Target* targets, size_t n);
  bool store(const Target& tg, std::string_view text);
  const std::vector<std::string>* lines_;
  size_t next_ = 0;
  size_t last_ = 0;
  std::string bad_;
};

}  // namespace kx
