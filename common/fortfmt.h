// Output with Fortran-style edit descriptors, for the fixed-layout reports.
//   I(w)      integer, right-aligned
//   F(w,d)    fixed point with d decimals
//   E(w,d)    0.dddE+ee form; ES(w,d) d.dddE+ee form
//   A / A(w)  text, right-aligned in w (cut to its first w characters)
//   X(n)      n blanks
// A value that rounds to zero prints without a minus sign.
//
// A value that does not fit its field is never replaced by asterisks: it is
// widened, written as one blank and then the value, so that it stays a word
// of its own and the rest of the line moves right by the overflow:
//   I      the integer in full;
//   F      the E form 0.ddd..E+ee in the field's own width (no overflow) when
//          that width holds three or more significant digits after the
//          blank; otherwise the F text in full, past the field (a value of
//          1e15 or more: the E form with three significant digits); a
//          three-digit exponent keeps its E (0.123E+105);
//   E, ES  the form with all its digits; NaN and Inf likewise.
// Texts (A) are cut to their field as before. Lines whose values all fit are
// as the edit descriptors always wrote them.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kx {

std::string fI(int w, long long v);
std::string fF(int w, int d, double v);
std::string fE(int w, int d, double v);
std::string fES(int w, int d, double v);
std::string fA(const std::string& s, int w = -1);
// fI and fF appended to out, built in place.
void append_fI(std::string& out, int w, long long v);
void append_fF(std::string& out, int w, int d, double v);

// The characters printf's "%.*f" (d decimals) and "%.*e" (prec digits after
// the point) give for a non-negative finite a, into buf of size cap, and
// their count: worked out directly where a single rounding of the scaled
// value decides every digit, by printf itself where it might not.
int print_fixed(char* buf, size_t cap, int d, double a);
int print_exp(char* buf, size_t cap, int prec, double a);

// The field at p, which has room for max(w, 0) + 22 characters: the I
// field, widened where it does not fit; the F field only when it fits its
// width (nullptr when it does not, for fF's widened forms). Both give the
// characters of fI and fF and return the end of the field.
char* put_fI(char* p, int w, long long v);
char* put_fitting_fF(char* p, int w, int d, double v);

// A text file built in memory record by record: the fields are formatted
// straight into one growing buffer, with no string for a field or a record,
// and the file is written whole. The fields of a record follow each other
// (X, A, I, F, E, ES as FLine has them) or are placed at 1-based columns
// (at, Iat, Fat, as the fixed-layout echo records are): the columns
// between placed texts are blank, a placed text keeps its trailing blanks,
// and a number placed with Iat or Fat that is wider than its field (a
// widened value) moves every later placed text of the record right by its
// overflow. end() closes the record with LF.
class TextBuf {
 public:
  TextBuf() = default;
  TextBuf(const TextBuf&) = delete;
  TextBuf& operator=(const TextBuf&) = delete;
  TextBuf(TextBuf&& o) noexcept { swap(o); }
  TextBuf& operator=(TextBuf&& o) noexcept {
    swap(o);
    return *this;
  }
  ~TextBuf();

  TextBuf& X(int n) {
    if (n > 0) blanks(static_cast<size_t>(n));
    return *this;
  }
  TextBuf& A(std::string_view s) {
    std::memcpy(room(s.size()), s.data(), s.size());
    n_ += s.size();
    return *this;
  }
  // s right-aligned in w columns, or its first w characters (fA).
  TextBuf& A(std::string_view s, int w) {
    if (w < 0) return A(s);
    const size_t uw = static_cast<size_t>(w);
    if (s.size() >= uw) return A(s.substr(0, uw));
    blanks(uw - s.size());
    return A(s);
  }
  TextBuf& I(int w, long long v) {
    n_ = static_cast<size_t>(put_fI(room(field_room(w)), w, v) - b_);
    return *this;
  }
  TextBuf& F(int w, int d, double v) {
    // Reports repeat values (zeros, factors of 1, a column's value) field
    // after field: the last two fields that fitted are kept, and the same
    // value in the same field is a copy of its characters.
    const Memo* m = v == memo_[0].v && w == memo_[0].w && d == memo_[0].d   ? &memo_[0]
                    : v == memo_[1].v && w == memo_[1].w && d == memo_[1].d ? &memo_[1]
                                                                            : nullptr;
    if (m == nullptr) return F_new(w, d, v);
    std::memcpy(room(sizeof m->text), m->text, sizeof m->text);
    n_ += static_cast<size_t>(w);
    return *this;
  }
  TextBuf& E(int w, int d, double v) { return A(fE(w, d, v)); }
  TextBuf& ES(int w, int d, double v) { return A(fES(w, d, v)); }

  // Closes the record; n empty records.
  TextBuf& end() {
    *room(1) = '\n';
    line_ = ++n_;
    shift_ = 0;
    return *this;
  }
  TextBuf& empty(int n = 1) {
    if (n > 0) {
      std::memset(room(static_cast<size_t>(n)), '\n', static_cast<size_t>(n));
      line_ = n_ += static_cast<size_t>(n);
      shift_ = 0;
    }
    return *this;
  }
  // A whole record.
  TextBuf& line(std::string_view s) { return A(s).end(); }

  TextBuf& at(int col, std::string_view text);
  TextBuf& Iat(int col, int w, long long v) {
    const size_t c = column(col);
    if (n_ > c) return Iat_over(col, w, v);
    blanks(c - n_);
    char* p = room(field_room(w));
    const int k = static_cast<int>(put_fI(p, w, v) - p);
    n_ += static_cast<size_t>(k);
    if (k > w) shift_ += k - w;
    return *this;
  }
  TextBuf& Fat(int col, int w, int d, double v) {
    const size_t c = column(col);
    if (n_ > c) return Fat_over(col, w, d, v);
    blanks(c - n_);
    if (char* e = put_fitting_fF(room(field_room(w)), w, d, v)) {
      n_ = static_cast<size_t>(e - b_);
      return *this;
    }
    return Fat_over(col, w, d, v);
  }

  const char* data() const { return b_; }
  size_t size() const { return n_; }
  std::string_view view() const { return {b_, n_}; }
  // The record being built (after the last end()).
  std::string_view record() const { return {b_ + line_, n_ - line_}; }
  // Empties the buffer and keeps its room.
  void clear() {
    n_ = line_ = 0;
    shift_ = 0;
  }
  // Writes the whole text to the file at path, replacing one of the name.
  enum class Written { ok, not_opened, not_written };
  Written write(const std::string& path) const;
  // The same into a file opened for writing (fd, closed here).
  Written write(int fd) const;

 private:
  static size_t field_room(int w) { return static_cast<size_t>(w > 0 ? w : 0) + 32; }
  // Where column col (1-based) of the current record is, with the shift.
  size_t column(int col) const {
    const int c = col - 1 + shift_;
    return line_ + static_cast<size_t>(c > 0 ? c : 0);
  }
  // An F field not among the kept ones (formatted, and kept when it fits).
  TextBuf& F_new(int w, int d, double v);
  // Fields placed over earlier text of the record, or widened.
  TextBuf& Iat_over(int col, int w, long long v);
  TextBuf& Fat_over(int col, int w, int d, double v);
  char* room(size_t n) {
    if (cap_ - n_ < n) grow(n);
    return b_ + n_;
  }
  // n blanks: 16 at a time for short runs (room for the last 16 made).
  void blanks(size_t n) {
    char* p = room(n + 16);
    if (n <= 64) {
      static constexpr char b16[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                       ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
      for (size_t i = 0; i < n; i += 16) std::memcpy(p + i, b16, 16);
    } else {
      std::memset(p, ' ', n);
    }
    n_ += n;
  }
  void grow(size_t n);
  void swap(TextBuf& o) noexcept;

  char* b_ = nullptr;
  size_t n_ = 0, cap_ = 0, line_ = 0;
  int shift_ = 0;
  // The last F fields that fitted: value, width, decimals and characters.
  struct Memo {
    double v = 0;
    int w = -1000, d = -1000;  // no field's
    char text[32] = {};
  };
  Memo memo_[2];
  int next_memo_ = 0;
};

class FLine {
 public:
  FLine& I(int w, long long v) { append_fI(s_, w, v); return *this; }
  FLine& F(int w, int d, double v) { append_fF(s_, w, d, v); return *this; }
  FLine& E(int w, int d, double v) { s_ += fE(w, d, v); return *this; }
  FLine& ES(int w, int d, double v) { s_ += fES(w, d, v); return *this; }
  FLine& A(const std::string& s, int w = -1) { s_ += fA(s, w); return *this; }
  FLine& X(int n) { s_.append(static_cast<size_t>(n > 0 ? n : 0), ' '); return *this; }
  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }

 private:
  std::string s_;
};

}  // namespace kx
