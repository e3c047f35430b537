// Fixed-column field reading with the rules of formatted Fortran input:
// columns are 1-based and inclusive, a line shorter than a field reads as if
// padded with blanks, blanks inside a numeric field are ignored, a blank field
// reads as zero, and a real written without a decimal point is taken as
// written (3 is 3.0).
#pragma once
#include <string>
#include <string_view>

namespace kx {

enum class FieldStatus { ok, bad_number };

// Text of columns c1..c2, blank-padded to the field width.
std::string field_text(std::string_view line, int c1, int c2);

FieldStatus field_int(std::string_view line, int c1, int c2, int& value);
FieldStatus field_real(std::string_view line, int c1, int c2, double& value);

// Number parsing of one token (no blanks inside); used by the free-format
// reader as well. Accepts E, D and Q exponents and the exponent-sign-only
// form ("1.5+3"). A real is parsed where it stands and rounds as strtod
// rounds it.
bool parse_int(std::string_view tok, int& value);
bool parse_real(std::string_view tok, double& value);

}  // namespace kx
