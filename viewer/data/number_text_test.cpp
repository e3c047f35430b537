/*
 * Checks number formatting against literal texts: fixed decimals, the sign of zero inside longer
 * texts, and floats turned back into short decimals. Each test calls the functions directly and
 * shares no state with the others.
 */
#include "viewer/data/number_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(NumberText, RoundsAndNeverShowsANegativeZero) {
  // The inputs -0.0004 and -0.0005001 lie on either side of half a thousandth: the first rounds to
  // zero and loses its sign, the second rounds to -0.001 and keeps it.
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {98.97, 1, "99.0"}, {1.69, 1, "1.7"}, {-1.69, 1, "-1.7"}, {0.0, 3, "0.000"}, {-0.0, 3, "0.000"},
      {-0.0004, 3, "0.000"}, {-0.0005001, 3, "-0.001"}, {-0.04, 1, "0.0"}, {-0.4, 0, "0"}, {400.0, 2, "400.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(vdata::FixedText(c.v, c.decimals), c.text) << c.v;
}

TEST(NumberText, TakesTheSignOfZeroOutOfEveryNumberOfAText) {
  EXPECT_EQ(vdata::WithoutNegativeZero("Dx = -0.00 Dy = -0.01 Dz= -0.00 (mm&rad)"), "Dx = 0.00 Dy = -0.01 Dz= 0.00 (mm&rad)");
  EXPECT_EQ(vdata::WithoutNegativeZero("   -0.000"), "   0.000");
  EXPECT_EQ(vdata::WithoutNegativeZero("X: -0.00, Y: -2.50"), "X: 0.00, Y: -2.50");
  // Minus signs that do not start a number, and negative numbers, stay.
  EXPECT_EQ(vdata::WithoutNegativeZero("(1 - 20)"), "(1 - 20)");
  // A minus with no digit after it is not a number, so it stays.
  EXPECT_EQ(vdata::WithoutNegativeZero("-"), "-");
  EXPECT_EQ(vdata::WithoutNegativeZero("-10.5"), "-10.5");
  EXPECT_EQ(vdata::WithoutNegativeZero("-0.05"), "-0.05");
}

TEST(NumberText, AFloatReadsBackAsTheDecimalTheFilePrinted) {
  // The float nearest to -325.4 is -325.399993896...: five decimals of it
  // would read -325.39999.
  char text[32];
  std::snprintf(text, sizeof text, "%12.5f", vdata::FileDecimal(-325.4f));
  EXPECT_STREQ(text, "  -325.40000");
  EXPECT_EQ(vdata::FileDecimal(0.1f), 0.1);
  EXPECT_EQ(vdata::FileDecimal(1.69f), 1.69);
  EXPECT_EQ(vdata::FileDecimal(12345.678f), 12345.678);
  EXPECT_EQ(vdata::FileDecimal(0.0f), 0.0);
  EXPECT_EQ(vdata::FileDecimal(140737488355328.0f), 140737488355328.0);  // 2^47, whole
}

}  // namespace
