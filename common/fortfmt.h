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
#include <string>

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
