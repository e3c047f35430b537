#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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

TEST(TextFile, CountsAndWalksLinesAsItSplitsThem) {
  for (const char* t : {"", "\n", "a", "a\n", "a\r\nb\n\r\nlast", "\r", "x\r\r\n\n\ny"}) {
    const std::vector<std::string> l = split_lines(t);
    EXPECT_EQ(count_lines(t), l.size()) << t;
    const std::string_view text(t);
    size_t pos = 0;
    for (const std::string& want : l) EXPECT_EQ(next_line(text, pos), want) << t;
    EXPECT_EQ(pos, text.size()) << t;
  }
}

// A real parsed where it stands is the number strtod makes of the same
// digits, bit for bit: long mantissas, the ends of the range, subnormals,
// values that round half way, and the Fortran exponent forms.
TEST(FixedColumns, RealsRoundAsStrtodRoundsThem) {
  struct Case {
    const char* tok;
    const char* c_form;  // the same number written for strtod
  } cases[] = {
      {"0.1", "0.1"},
      {"+2.5", "2.5"},
      {"-0", "-0"},
      {"1.", "1."},
      {"-.5", "-.5"},
      {"9007199254740993", "9007199254740993"},
      {"9007199254740993.000000000000000000001", "9007199254740993.000000000000000000001"},
      {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
      {"2.2250738585072011e-308", "2.2250738585072011e-308"},
      {"4.9E-324", "4.9E-324"},
      {"2.4703282292062328e-324", "2.4703282292062328e-324"},
      {"1e-400", "1e-400"},
      {"1.7976931348623157e308", "1.7976931348623157e308"},
      {"1.5D-3", "1.5e-3"},
      {"-7.25q+2", "-7.25e+2"},
      {"1.0+2", "1.0e+2"},
      {"3.14159-1", "3.14159e-1"},
      {"0.30000000000000004441", "0.30000000000000004441"},
  };
  for (const Case& c : cases) {
    double got = -1;
    ASSERT_TRUE(parse_real(c.tok, got)) << c.tok;
    const double want = std::strtod(c.c_form, nullptr);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << c.tok << ": " << got << " against " << want;
  }
  // Random digit strings of every length, with and without exponents.
  std::mt19937_64 g(7);
  for (int k = 0; k < 20000; ++k) {
    std::string t = g() % 2 ? "-" : "";
    const int nd = 1 + static_cast<int>(g() % 24), dot = static_cast<int>(g() % (nd + 1));
    for (int i = 0; i < nd; ++i) {
      if (i == dot) t += '.';
      t += static_cast<char>('0' + g() % 10);
    }
    if (g() % 2) t += "E" + std::to_string(static_cast<int>(g() % 640) - 330);
    double got = 0;
    const double want = std::strtod(t.c_str(), nullptr);
    if (!std::isfinite(want)) {
      EXPECT_FALSE(parse_real(t, got)) << t;
      continue;
    }
    ASSERT_TRUE(parse_real(t, got)) << t;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t;
  }
  double v = 0;
  EXPECT_FALSE(parse_real("1e999", v));
  EXPECT_FALSE(parse_real("1.5e", v));
  EXPECT_FALSE(parse_real("0x10", v));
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
    FreeReader rd(c.text);
    double v[4] = {-9, -9, -9, -9};
    EXPECT_EQ(rd.read_reals(v, static_cast<size_t>(c.n)), c.status) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(v[i], c.expect[i]) << c.text << " value " << i;
    EXPECT_EQ(rd.next_line_index(), c.next_line) << c.text;
  }
}

TEST(FreeFormat, MixedTargetsAndLineNumbers) {
  FreeReader rd("title line\n 5 , 2.5 NAME\n 7\n");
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
  FreeReader r2("3.0\n");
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

// Values at and just past the limit of each kind of field the reports use,
// and far past it: a value that fits fills its field as before; one that does
// not is widened (one blank, then the value) or, in an F field wide enough,
// written in E form in the same width. Either way the shared reader gets the
// value back to the digits the form holds, and a word of its own on a line.
std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

TEST(FortranFormat, ValuesAtAndPastTheirFieldsReadBackAsWritten) {
  struct Field {
    int w, d;
    std::vector<double> values;
  };
  const Field fields[] = {
      {5, 1, {999.9, -99.9, 1000.0, -100.0, 123456.7, 1e20}},
      {5, 2, {99.99, -9.99, 100.0, -10.0, 0.005, -0.004, 1e7}},
      {5, 3, {9.999, -.999, 10.0, -1.0, 12.345}},
      {6, 0, {99999.0, -9999.0, 100000.0, -1e7}},
      {7, 1, {99999.9, -9999.9, 100000.0, -10000.0, 302250.0, 1234567.8, -1e30}},
      {7, 3, {999.999, -99.999, 1000.0, -100.0, 12345.678, 1e300}},
      {9, 2, {999999.99, -99999.99, 1000000.0, -100000.0, 1234567.89, -3.1e9}},
      {9, 3, {99999.999, -9999.999, 100000.0, -10000.0, 123456.789}},
      {9, 5, {999.99999, -99.99999, 1000.0, -100.0, 1e10}},
      {10, 2, {9999999.99, -999999.99, 10000000.0, -1e6, 1e12}},
      {11, 5, {99999.99999, -9999.99999, 100000.0, -10000.0, 123456.78, -3.1e9, 1e100, -1e-100}},
      {13, 9, {999.999999999, -99.999999999, 1000.0, -100.0, 5e20}},
  };
  for (const Field& f : fields)
    for (double v : f.values) {
      SCOPED_TRACE(testing::Message() << "F" << f.w << "." << f.d << " " << v);
      const std::string t = fF(f.w, f.d, v);
      EXPECT_EQ(t.find('*'), std::string::npos) << t;
      ASSERT_GE(static_cast<int>(t.size()), f.w) << t;
      if (static_cast<int>(t.size()) > f.w) EXPECT_EQ(t[0], ' ') << t;
      const std::string line = FLine().I(3, 7).X(1).F(f.w, f.d, v).X(1).I(3, 8).str();
      const std::vector<std::string> words = split_words(line);
      ASSERT_EQ(words.size(), 3u) << line;
      EXPECT_EQ(words[0], "7");
      EXPECT_EQ(words[2], "8");
      double x = 0;
      ASSERT_TRUE(parse_real(words[1], x)) << words[1];
      // The digits the form holds: d decimals, or the E form's mantissa.
      double tol = 0.5 * std::pow(10.0, -f.d);
      const size_t e = words[1].find('E');
      if (e != std::string::npos) {
        const size_t point = words[1].find('.');
        const int digits = static_cast<int>(e - point - 1);
        tol = 0.5 * std::pow(10.0, std::atoi(words[1].c_str() + e + 1) - digits);
        EXPECT_GE(digits, 3) << words[1];
      }
      EXPECT_LE(std::fabs(x - v), tol * (1 + 1e-12)) << words[1];
    }
  // Integers keep every digit.
  for (int w : {1, 2, 3, 4, 5})
    for (long long v : {9LL, 99LL, 999LL, 1000LL, 2000LL, -1000LL, 1234567LL}) {
      const std::string line = FLine().F(7, 1, 2.5).X(1).I(w, v).X(1).F(7, 1, 3.5).str();
      const std::vector<std::string> words = split_words(line);
      ASSERT_EQ(words.size(), 3u) << line;
      int x = 0;
      ASSERT_TRUE(parse_int(words[1], x)) << line;
      EXPECT_EQ(x, v) << line;
      const size_t n = std::to_string(v).size(), width = static_cast<size_t>(w);
      EXPECT_EQ(line.size(), 16 + (n <= width ? width : n + 1)) << line;
    }
}

// The writer's own digits are printf's: fixed and exponential forms of
// values of every size, of halves and near-halves at the last digit, of
// integers, zeros and numbers next to powers of ten.
TEST(FortranFormat, DigitsAreThoseOfPrintf) {
  std::mt19937_64 g(43);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> vals = {0.0, 0.5, 1.5, 2.5, 0.125, 0.0625, 1e15, 4e15, 9.5, 99.95, 0.05, 0.15, 0.25,
                              0.35, 1.0005, 999999.5, 1e-5, 5e-324, 1.7976931348623157e308};
  for (int e = -30; e <= 30; ++e)
    for (int k = 0; k < 60; ++k) vals.push_back(unit(g) * std::pow(10.0, e));
  for (int d = 0; d <= 8; ++d)
    for (int k = 0; k < 300; ++k) {
      const double q = std::floor(unit(g) * 1e6);
      vals.push_back((q + 0.5) / std::pow(10.0, d));                       // a half at digit d + 1
      vals.push_back(std::nextafter((q + 0.5) / std::pow(10.0, d), 0.0));  // just below it
      vals.push_back(std::nextafter((q + 0.5) / std::pow(10.0, d), 1e300));
      vals.push_back(q);
    }
  for (int e = -20; e <= 20; ++e) {
    const double p = std::pow(10.0, e);
    vals.push_back(p);
    vals.push_back(std::nextafter(p, 0.0));
    vals.push_back(std::nextafter(p, 1e300));
    vals.push_back(p * (1 - 5e-5));
  }
  char mine[512], ref[512];
  int bad = 0;
  for (const double v : vals)
    for (int d = 0; d <= 16 && bad < 10; ++d) {
      const int n = kx::print_fixed(mine, sizeof mine, d, v);
      std::snprintf(ref, sizeof ref, "%.*f", d, v);
      if (std::string(mine, static_cast<size_t>(n)) != ref) {
        ++bad;
        ADD_FAILURE() << "%." << d << "f of " << std::hexfloat << v << ": " << mine << " against " << ref;
      }
      const int m = kx::print_exp(mine, sizeof mine, d, v);
      std::snprintf(ref, sizeof ref, "%.*e", d, v);
      if (std::string(mine, static_cast<size_t>(m)) != ref) {
        ++bad;
        ADD_FAILURE() << "%." << d << "e of " << std::hexfloat << v << ": " << mine << " against " << ref;
      }
    }
}

// The text buffer's own fields are the line writer's: every field of every
// width the reports use, of both signs, with values that fit, values that
// fill the field to the last column, that round up across it, and values far
// past it (widened); records placed by column and records built in order.
TEST(TextBuf, FieldsAreThoseOfTheLineWriter) {
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<double> vals = {0.0, -0.0, 0.5, -0.5, 0.004, -0.004, 0.005, 9.995, -9.995, 99.5, 1e15, -1e15,
                              4.5e15, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL};
  for (int e = -6; e <= 12; ++e)
    for (int k = 0; k < 40; ++k) vals.push_back(unit(g) * std::pow(10.0, e));
  int bad = 0;
  for (int w = 1; w <= 13 && bad < 10; ++w)
    for (int d = 0; d < w && d <= 9; ++d)
      for (const double v : vals) {
        TextBuf t;
        t.A("|").F(w, d, v).A("|").I(w, static_cast<long long>(v * 1000) % 100000).end();
        const std::string want =
            FLine().A("|").F(w, d, v).A("|").I(w, static_cast<long long>(v * 1000) % 100000).str() + "\n";
        if (std::string(t.view()) != want && ++bad) ADD_FAILURE() << "F" << w << "." << d << " " << v << ": " << t.view();
      }
  // Fields without room (no width, no decimals) before any other field.
  for (const int w : {-1, 0})
    for (const int d : {-1, 0}) {
      TextBuf t;
      t.F(w, d, 0.0).F(w, d, 0.0).end();
      EXPECT_EQ(std::string(t.view()), FLine().F(w, d, 0.0).F(w, d, 0.0).str() + "\n") << "F" << w << "." << d;
    }
  for (long long v : {0LL, 7LL, -7LL, 999LL, 1000LL, -1000LL, 1234567890123LL, -9223372036854775807LL - 1}) {
    TextBuf t;
    t.I(3, v);
    EXPECT_EQ(std::string(t.view()), fI(3, v));
  }

  // Placed by column: blanks between, a text over earlier ones, a widened
  // number moving the later texts right, and the shift ending with the record.
  TextBuf c;
  c.at(5, "AB").at(10, "CDEF").at(11, "x").end();
  c.Iat(2, 3, 7).Fat(6, 6, 2, 1.5).Iat(14, 2, 42).end();
  c.Iat(2, 3, 12345).Fat(6, 6, 2, -1.25).at(14, "Z").end();
  c.at(6, "wxyz").Iat(4, 3, 5).end();
  c.Fat(1, 5, 1, 1e7).at(7, "!").end();
  c.at(3, "k").end().empty(2).at(2, "m").end();
  EXPECT_EQ(std::string(c.view()),
            "    AB   CxEF\n"
            "   7   1.50  42\n"
            "  12345  -1.25  Z\n"
            "     5xyz\n"
            " 10000000.0 !\n"
            "  k\n\n\n m\n");
}

// A text written over an earlier file of the name replaces it whole: a
// longer file loses its tail, a shorter one is overwritten.
TEST(TextBuf, WrittenOverAnEarlierFileOfTheName) {
  char dir[] = "/tmp/kx_textbuf_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/OUT.TXT";
  auto read = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  TextBuf t;
  t.A("first record").end().I(5, 42).F(8, 3, -1.5).end();
  for (const std::string& earlier : {std::string(5000, 'x'), std::string("ab"), std::string()}) {
    std::ofstream(path, std::ios::binary) << earlier;
    ASSERT_EQ(t.write(path), TextBuf::Written::ok);
    EXPECT_EQ(read(), "first record\n   42  -1.500\n");
  }
  EXPECT_EQ(t.write(std::string(dir) + "/no/such/folder/OUT.TXT"), TextBuf::Written::not_opened);
  std::remove(path.c_str());
  ::rmdir(dir);
}
