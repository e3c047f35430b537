#include "viewer/data/scanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
