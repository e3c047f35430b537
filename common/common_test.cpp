#include <gtest/gtest.h>

#include <cmath>

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/freefmt.h"
#include "common/textfile.h"

using namespace kx;

TEST(TextFile, SplitsLfAndCrLf) {
  auto l = split_lines("a\r\nb\n\r\nlast");
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], "a");
  EXPECT_EQ(l[1], "b");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], "last");
  EXPECT_EQ(split_lines("x\n").size(), 1u);
}

TEST(FixedColumns, Fields) {
  int i = -1;
  double r = -1;
  EXPECT_EQ(field_int("abc   42", 4, 8, i), FieldStatus::ok);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(field_int("short", 10, 14, i), FieldStatus::ok);  // past the end: blank
  EXPECT_EQ(i, 0);
  EXPECT_EQ(field_int("   1 2", 1, 6, i), FieldStatus::ok);  // embedded blanks ignored
  EXPECT_EQ(i, 12);
  EXPECT_EQ(field_int("  4.5", 1, 5, i), FieldStatus::bad_number);
  EXPECT_EQ(field_int("  x", 1, 3, i), FieldStatus::bad_number);
  EXPECT_EQ(field_real("    3", 1, 5, r), FieldStatus::ok);
  EXPECT_DOUBLE_EQ(r, 3.0);
  EXPECT_EQ(field_real(" 1.5D-3", 1, 7, r), FieldStatus::ok);
  EXPECT_DOUBLE_EQ(r, 1.5e-3);
  EXPECT_EQ(field_real("-.25E2", 1, 6, r), FieldStatus::ok);
  EXPECT_DOUBLE_EQ(r, -25.0);
  EXPECT_EQ(field_real("1.0+2", 1, 5, r), FieldStatus::ok);
  EXPECT_DOUBLE_EQ(r, 100.0);
  EXPECT_EQ(field_real("1.0.0", 1, 5, r), FieldStatus::bad_number);
  EXPECT_EQ(field_text("ab", 1, 4), "ab  ");
}

TEST(FreeFormat, TableOfSets) {
  struct Case {
    const char* text;
    int n;              // values asked for
    double expect[4];   // targets start at -9
    ReadStatus status;
    size_t next_line;   // index of the next line to read afterwards
  } cases[] = {
      {"1 2 3\n", 3, {1, 2, 3, -9}, ReadStatus::ok, 1},
      {"1,2,3 rest of line ignored 99\n4\n", 3, {1, 2, 3, -9}, ReadStatus::ok, 1},
      {"1 2\n3\n", 3, {1, 2, 3, -9}, ReadStatus::ok, 2},            // continuation
      {"1 / 7 8\n9\n", 3, {1, -9, -9, -9}, ReadStatus::ok, 1},       // slash ends the set
      {"3*2.5 4\n", 4, {2.5, 2.5, 2.5, 4}, ReadStatus::ok, 1},       // repeat
      {"1,,3\n", 3, {1, -9, 3, -9}, ReadStatus::ok, 1},              // null between commas
      {"2* 5\n", 3, {-9, -9, 5, -9}, ReadStatus::ok, 1},             // r* nulls
      {"1\r\n2\r\n", 2, {1, 2, -9, -9}, ReadStatus::ok, 2},          // CR LF
      {"1 2\n", 3, {1, 2, -9, -9}, ReadStatus::end_of_file, 1},
      {"1 abc 3\n", 3, {1, -9, -9, -9}, ReadStatus::bad_value, 1},
      {"\t1\t2e1 ,  3.\n", 3, {1, 20, 3, -9}, ReadStatus::ok, 1},
      // A repeat count beyond what the set still needs is a reading error,
      // however large; one past the end of the set is never looked at.
      {"2*1 3*4\n", 4, {1, 1, -9, -9}, ReadStatus::bad_value, 1},
      {"999999999*1 /\n", 3, {-9, -9, -9, -9}, ReadStatus::bad_value, 1},
      {"99999999999999999999*1\n", 3, {-9, -9, -9, -9}, ReadStatus::bad_value, 1},
      {"4 999999999*7\n", 1, {4, -9, -9, -9}, ReadStatus::ok, 1},
      {"1\n3*\n", 4, {1, -9, -9, -9}, ReadStatus::ok, 2},
  };
  for (const Case& c : cases) {
    auto lines = split_lines(c.text);
    FreeReader rd(lines);
    double v[4] = {-9, -9, -9, -9};
    EXPECT_EQ(rd.read_reals(v, static_cast<size_t>(c.n)), c.status) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(v[i], c.expect[i]) << c.text << " value " << i;
    EXPECT_EQ(rd.next_line_index(), c.next_line) << c.text;
  }
}

TEST(FreeFormat, MixedTargetsAndLineNumbers) {
  auto lines = split_lines("title line\n 5 , 2.5 NAME\n 7\n");
  FreeReader rd(lines);
  ASSERT_TRUE(rd.skip(1));
  int n = 0;
  double x = 0;
  std::string s;
  ASSERT_EQ(rd(n, x, s), ReadStatus::ok);
  EXPECT_EQ(n, 5);
  EXPECT_DOUBLE_EQ(x, 2.5);
  EXPECT_EQ(s, "NAME");
  EXPECT_EQ(rd.line_no(), 2u);
  int m = 0;
  EXPECT_EQ(rd(m), ReadStatus::ok);
  EXPECT_EQ(m, 7);
  EXPECT_TRUE(rd.at_end());
  EXPECT_EQ(rd(m), ReadStatus::end_of_file);
  // An integer target does not take a real.
  auto l2 = split_lines("3.0\n");
  FreeReader r2(l2);
  EXPECT_EQ(r2(m), ReadStatus::bad_value);
  EXPECT_EQ(r2.bad_token(), "3.0");
}

TEST(FortranFormat, EditDescriptors) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {fI(5, 42), "   42"},
      {fI(3, -42), "-42"},
      {fI(3, 12345), " 12345"},
      {fF(8, 3, 3.14159), "   3.142"},
      {fF(6, 3, -0.5), "-0.500"},
      {fF(5, 3, -0.5), "-.500"},
      {fF(4, 3, -0.5), " -.500"},
      {fF(7, 3, -0.0001), "  0.000"},
      {fF(6, 0, 12.6), "   13."},
      {fF(6, 2, 1e9), " 1000000000.00"},
      {fF(11, 5, 123456.78), " 0.1235E+06"},
      {fF(11, 5, -123456.78), " -0.123E+06"},
      {fF(5, 2, 1e20), " 0.100E+21"},
      {fF(2, 0, std::nan("")), " NaN"},
      {fE(8, 4, -1234.56), " -0.1235E+04"},
      {fE(11, 4, 1234.56), " 0.1235E+04"},
      {fE(11, 4, -0.000123456), "-0.1235E-03"},
      {fE(10, 4, -0.000123456), "-.1235E-03"},
      {fE(10, 3, 0.0), " 0.000E+00"},
      {fE(10, 3, 1.0e120), " 0.100+121"},
      {fES(10, 3, 1234.56), " 1.235E+03"},
      {fA("ABC", 5), "  ABC"},
      {fA("ABCDEF", 4), "ABCD"},
      {FLine().X(2).A("N=").I(3, 7).str(), "  N=  7"},
      {FLine().I(3, 1000).I(3, 7).str(), " 1000  7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}
