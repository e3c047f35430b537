// Numbers as the viewer shows them: a value printed with n decimals is the
// value rounded to n decimals (printf rounds; it never cuts), and a value
// that rounds to zero reads as zero, never as "-0.000".
#pragma once
#include <string>

namespace vdata {

// v with `decimals` decimals ("%.*f"), without the sign of a negative zero.
std::string FixedText(double v, int decimals);
// The shortest decimal that reads back as the float v: the number the file
// printed (-325.4 for the float nearest to it, not -325.399994).
double FileDecimal(float v);
// The text with the minus sign of every number in it that reads as zero
// taken away ("-0.00" becomes "0.00", "Dx = -0.00 Dy" becomes "Dx = 0.00 Dy").
std::string WithoutNegativeZero(std::string text);

}  // namespace vdata
