#include "viewer/data/scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <sstream>
#include <dirent.h>

#include "viewer/data/parse.h"

#include "viewer/data/testfiles.h"

namespace {

CTextScanner with(const std::string& text) {
  CTextScanner s;
  s.SetImage(text);
  return s;
}

TEST(Scanner, EmptyFileLoadsAndHasNothingToRead) {
  vdtest::Folder f;
  f.put("E.TXT", "");
  CTextScanner s;
  ASSERT_EQ(s.LoadFileImage(f.path("E.TXT")), 1);
  EXPECT_EQ(s.ImageSize(), 0u);
  EXPECT_EQ(s.ReadToken(), 0);
  EXPECT_EQ(s.Token(), "");
  EXPECT_EQ(s.SeekKeyword("A"), 0);
}

TEST(Scanner, LineEndsLfAndCrLf) {
  // LF: the line feed is dropped. CR LF: the CR stays in the line; a token
  // ends at the CR and the LF is still ahead of the cursor.
  CTextScanner s = with("ab\ncd\r\nef");
  s.ReadLine();
  EXPECT_EQ(s.Line(), "ab");
  s.ReadLine();
  EXPECT_EQ(s.Line(), "cd\r");
  s.ReadLine();
  EXPECT_EQ(s.Line(), "ef");  // no final line feed: the last character stays
  EXPECT_TRUE(s.AtEnd());

  CTextScanner t = with("a\r\nb");
  ASSERT_EQ(t.ReadToken(), 1);
  EXPECT_EQ(t.Token(), "a");
  EXPECT_EQ(t.Cursor(), 2u);  // on the line feed
  ASSERT_EQ(t.ReadToken(), 1);
  EXPECT_EQ(t.Token(), "b");
  EXPECT_EQ(t.ReadToken(), 0);
}

TEST(Scanner, LongLinesAreCutAt9999Characters) {
  const std::string l9999(9999, 'x');
  CTextScanner s = with(l9999 + "\nnext\n");
  s.ReadLine();
  EXPECT_EQ(s.Line(), l9999);
  s.ReadLine();
  EXPECT_EQ(s.Line(), "next");

  // 10,000 characters: the first 9,999 come back, the 10,000th is lost and
  // the next read starts after it (here at the line feed: an empty line).
  const std::string l10000 = std::string(9999, 'y') + "Z";
  CTextScanner t = with(l10000 + "\nnext\n");
  t.ReadLine();
  EXPECT_EQ(t.Line(), std::string(9999, 'y'));
  t.ReadLine();
  EXPECT_EQ(t.Line(), "");
  t.ReadLine();
  EXPECT_EQ(t.Line(), "next");

  // 10,002 characters: the next read continues with the two after the lost one.
  CTextScanner u = with(std::string(9999, 'y') + "Zab\n");
  u.ReadLine();
  u.ReadLine();
  EXPECT_EQ(u.Line(), "ab");
}

TEST(Scanner, LongTokensAreCutAt999Characters) {
  const std::string t999(999, 'q');
  CTextScanner s = with(t999 + " w");
  s.ReadToken();
  EXPECT_EQ(s.Token(), t999);
  s.ReadToken();
  EXPECT_EQ(s.Token(), "w");

  CTextScanner t = with(std::string(999, 'q') + "Xrest more");
  t.ReadToken();
  EXPECT_EQ(t.Token(), t999);
  t.ReadToken();
  EXPECT_EQ(t.Token(), "rest");
}

TEST(Scanner, KeywordSearchFromTheCursor) {
  CTextScanner s = with("one KEY here\ntwo\nthree KEY\n");
  ASSERT_EQ(s.SeekKeyword("KEY"), 1);
  EXPECT_EQ(s.Cursor(), 4u);
  EXPECT_EQ(s.Line(), "one KEY here");
  // Searched again, the same occurrence: the cursor stands on it.
  ASSERT_EQ(s.SeekKeyword("KEY"), 1);
  EXPECT_EQ(s.Cursor(), 4u);
  // Past it, the next one; the line buffer holds the line from where reading began.
  s.Advance(4);
  ASSERT_EQ(s.SeekKeyword("KEY"), 1);
  EXPECT_EQ(s.Cursor(), 23u);
  EXPECT_EQ(s.Line(), "three KEY");
  // "one" occurs only before the cursor: not found, the cursor stays.
  EXPECT_EQ(s.SeekKeyword("one"), 0);
  EXPECT_EQ(s.Cursor(), 23u);
  // Case-sensitive, and blanks belong to the key.
  s.SetCursor(0);
  EXPECT_EQ(s.SeekKeyword("key"), 0);
  EXPECT_EQ(s.SeekKeyword("two "), 0);
  EXPECT_EQ(s.Cursor(), 0u);
}

TEST(Scanner, KeyStraddlingTheLineCutIsNotFound) {
  CTextScanner s = with(std::string(9997, '.') + "ABCD\n");
  EXPECT_EQ(s.SeekKeyword("ABC"), 0);
  EXPECT_EQ(s.SeekKeyword("AB"), 1);
  // In a longer line, a key on the lost 10,000th character is passed; one
  // in the line's next piece, or on a later line, is found.
  std::string l = std::string(9999, '.') + "K" + std::string(2000, '.') + "\nK\n";
  CTextScanner t = with(l);
  ASSERT_EQ(t.SeekKeyword("K"), 1);
  EXPECT_EQ(t.Cursor(), 12001u);
  l[10500] = 'K';
  CTextScanner u = with(l);
  ASSERT_EQ(u.SeekKeyword("K"), 1);
  EXPECT_EQ(u.Cursor(), 10500u);
  EXPECT_EQ(u.Line().size(), 2000u);  // the piece from the cut
}

TEST(Scanner, FailedLoadKeepsThePreviousImage) {
  vdtest::Folder f;
  f.put("A.TXT", "first image\n");
  CTextScanner s;
  ASSERT_EQ(s.LoadFileImage(f.path("A.TXT")), 1);
  s.Advance(6);
  EXPECT_EQ(s.LoadFileImage(f.path("MISSING.TXT")), 0);
  EXPECT_EQ(s.LoadFileImage(f.dir()), 0);  // a folder is no file
  EXPECT_EQ(s.Image(), "first image\n");
  EXPECT_EQ(s.Cursor(), 6u);
}

TEST(Scanner, NamesAreMatchedWithoutRegardToCase) {
  vdtest::Folder f;
  f.put("CANT_01.A5E", "upper\n");
  CTextScanner s;
  ASSERT_EQ(s.LoadFileImage(f.path("cant_01.a5e")), 1);
  EXPECT_EQ(s.Image(), "upper\n");
}

}  // namespace

TEST(NumberWords, OnlyWholeFiniteNumbersWithinTheFloatRangeConvert) {
  struct Case {
    const char* word;
    bool ok;
    float value;
  };
  const Case reals[] = {
      {"91.09", true, 91.09f},      {"-53.17", true, -53.17f},   {"+2.5", true, 2.5f},
      {"0.000", true, 0.0f},        {"-0.000", true, 0.0f},      {".5", true, 0.5f},
      {"7.", true, 7.0f},           {"0.123E+05", true, 12300.0f}, {"-1.5e-3", true, -0.0015f},
      {"99999.99", true, 99999.99f}, {"3.4e38", true, 3.4e38f},  {"1e-50", true, 0.0f},  // underflow: 0
      {"12345678901234567890", true, 1.2345679e19f},  // the C library's path
      {"1e39", false, 0}, {"-1e39", false, 0}, {"NaN", false, 0}, {"nan", false, 0}, {"Inf", false, 0},
      {"-inf", false, 0}, {"infinity", false, 0}, {"-", false, 0}, {"+", false, 0}, {".", false, 0},
      {"*****", false, 0}, {"1.5x", false, 0}, {"1,5", false, 0}, {"+-5", false, 0}, {"1e", false, 0},
      {"1.2.3", false, 0}, {"0x10", false, 0}, {"", false, 0}};
  for (const Case& c : reals) {
    SCOPED_TRACE(c.word);
    float v = -7.0f;
    EXPECT_EQ(vdata::parse_float(c.word, v), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value);
      EXPECT_FALSE(std::signbit(v) && v == 0.0f);  // no negative zero
    } else {
      EXPECT_EQ(v, -7.0f);  // the destination keeps its value
    }
  }
  // Every value the engine prints with up to eight decimals reads as the
  // nearest float, as the C library reads it.
  for (int i = -200000; i <= 200000; i += 7) {
    for (int d : {2, 3, 5, 8}) {
      char w[32];
      std::snprintf(w, sizeof w, "%.*f", d, i * 0.0137);
      float v = 0;
      ASSERT_TRUE(vdata::parse_float(w, v)) << w;
      ASSERT_EQ(v, std::strtof(w, nullptr) + 0.0f) << w;
    }
  }
  struct IntCase {
    const char* word;
    bool ok;
    int value;
  };
  for (const IntCase& c : {IntCase{"12", true, 12}, IntCase{"-3", true, -3}, IntCase{"+4", true, 4},
                           IntCase{"2147483647", true, 2147483647}, IntCase{"-2147483648", true, -2147483647 - 1},
                           IntCase{"2147483648", false, 0}, IntCase{"12.0", false, 0}, IntCase{"1e3", false, 0},
                           IntCase{"-", false, 0}, IntCase{"****", false, 0}, IntCase{"", false, 0}}) {
    SCOPED_TRACE(c.word);
    int v = -7;
    EXPECT_EQ(vdata::parse_int(c.word, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : -7);
  }
}

namespace {

// The float the C library reads for a whole word, when it reads one within
// the float's normal range (the strict conversion's quick path must give
// exactly that float).
bool library_float(const std::string& w, float& v) {
  const char* b = w.data();
  const char* e = b + w.size();
  if (b < e && *b == '+') ++b;
  float x = 0;
  const auto r = std::from_chars(b, e, x, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != e || r.ptr == b || !std::isfinite(x)) return false;
  v = x + 0.0f;
  return true;
}

uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// parse_float and read_word (followed by a blank and more text, by a line
// feed, and at the end of the text) agree with each other and with the C library, to the bit.
void expect_library_reading(const std::string& w) {
  float want = 0;
  const bool number = library_float(w, want);
  float got = -7.0f;
  const bool ok = vdata::parse_float(w, got);
  if (number) {
    ASSERT_TRUE(ok) << w;
    ASSERT_EQ(bits(got), bits(want)) << w << " read as " << got << ", the C library reads " << want;
  }
  for (const std::string& text : {w + " 1", w + "\t       1", w + "\n", w}) {
    float v = -7.0f;
    bool real = false;
    const char* end = vdata::read_word(text.data(), text.data() + text.size(), v, real);
    ASSERT_EQ(end, text.data() + w.size()) << w;
    ASSERT_EQ(real, ok) << w;
    if (ok) {
      ASSERT_EQ(bits(v), bits(got)) << w;
    }
  }
}

}  // namespace

TEST(NumberWords, AwkwardRealsReadToTheBitAsTheCLibraryReadsThem) {
  // Halfway cases between two floats (ties go to the even one), the digits
  // either side of them, the range's ends, integers past 2^24 and 2^53, and
  // the widths at which the quick path hands over to the C library.
  for (const char* w :
       {"1.00000005960464477539", "1.000000059604644775390625", "1.000000059604644775390626", "1.0000000596046448",
        "1.0000000596046447", "0.000000059604644775390625", "16777217", "16777219", "16777217.0", "33554435",
        "33554433.5", "8388608.5", "8388609.5", "4294967297", "9007199254740991", "9007199254740992",
        "9007199254740993", "9007199254740993.5", "18446744073709551617", "1234567890123456789",
        "0.1", "0.2", "0.3", "0.7", "2.675", "0.00000001", "0.000000001", "0.000000015", "1.23456789",
        "12345678.9", "99999999.5", "0.99999997", "0.99999998", "0.999999985", "3.4028234e38", "3.4028235e38",
        "3.40282346638528859811704183484516925440e+38", "1.17549435e-38", "1.1754942e-38", "0.123E+05",
        "-0.123E-05", "1.5E+15", "9.999E+22", "1E+16", "1E16", "1e-8", "1e-9", "7.0e+00", "-0", "-0.0",
        "+0.00", "00000000000000000000001.5", "0.0000000000000000000000000001", "340282346638528859811704183484516925440"})
    expect_library_reading(w);
  // Random floats printed in the engine's F and E forms at every width, and
  // the midpoints next to them printed short and long.
  uint64_t seed = 0x9e3779b97f4a7c15ULL;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  char w[64];
  for (int i = 0; i < 20000; ++i) {
    const int exp10 = static_cast<int>(next() % 17) - 8;
    const double x = (static_cast<double>(next() % 100000000) / 1e8) * std::pow(10.0, exp10) *
                     ((next() & 1) ? -1.0 : 1.0);
    for (int d = 0; d <= 8; ++d) {
      std::snprintf(w, sizeof w, "%.*f", d, x);
      expect_library_reading(w);
    }
    std::snprintf(w, sizeof w, "%.3E", x);
    expect_library_reading(w);
    const float f = static_cast<float>(x);
    const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 2.0f * f + 1.0f))) / 2;
    for (int g : {8, 9, 10, 12, 17}) {
      std::snprintf(w, sizeof w, "%.*g", g, mid);
      expect_library_reading(w);
    }
    // Up to 19 random digits with the point anywhere among them.
    const int nd = 1 + static_cast<int>(next() % 19);
    std::string digits;
    for (int k = 0; k < nd; ++k) digits.push_back(static_cast<char>('0' + next() % 10));
    digits.insert(next() % (digits.size() + 1), ".");
    if (digits != ".") expect_library_reading(digits);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(NumberWords, EveryWordOfTheExamplesStageFilesReadsAsTheCLibraryReadsIt) {
  for (const char* example : {"cantilever", "cyclic", "frame", "portal-eqr", "pushover"}) {
    SCOPED_TRACE(example);
    vdtest::Folder f;
    ASSERT_TRUE(f.run_example(example, 3));
    int files = 0;
    DIR* d = ::opendir(f.dir().c_str());
    ASSERT_NE(d, nullptr);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".A5E") == 0) names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names) {
      ++files;
      std::istringstream in(f.get(n));
      for (std::string w; in >> w;) {
        expect_library_reading(w);
        if (testing::Test::HasFatalFailure()) return;
      }
    }
    EXPECT_GT(files, 0);
  }
}
