/*
 * Checks the stage file names in both forms, blank-padded to 15 characters and trimmed. One test
 * runs a table of identifiers and numbers through both functions, the other covers an all-blank
 * identifier.
 */
#include "output/stagefname.h"

#include <gtest/gtest.h>

namespace {

// Blank-fills a short identifier to 20 characters, the field length the name functions are
// documented to take.
std::string field(const std::string& s) {
  std::string r = s;
  r.resize(20, ' ');
  return r;
}

TEST(StageFName, IdentifierCutAndNumberTexts) {
  struct Case {
    std::string base;
    int number;
    const char* ext;
    std::string want;  // without the blank fill to 15
  };
  // The number runs from two digits to five: 99 gives 99, 100 gives 100, and 100000 no longer fits
  // and gives five asterisks.
  const Case cases[] = {
      {"TEST", 7, ".A5E", "TEST_07.A5E"},
      {"   BEAM12", 12, ".A5R", "BEAM1_12.A5R"},
      {"F", 123, ".A5E", "F_123.A5E"},
      {"AB CD", 1, ".A5E", "AB_01.A5E"},
      {"ABCDEF", 1, ".A5E", "ABCDE_01.A5E"},
      {"ABCDEX", 1, ".A5E", "ABCDE_01.A5E"},
      {"               ABCDEFG", 2, ".A5E", "ABCDE_02.A5E"},  // the run may end at position 20
      {"                   Q", 2, ".A5E", "Q_02.A5E"},
      {"X", 0, ".A5E", "X_00.A5E"},
      {"X", 9, ".A5E", "X_09.A5E"},
      {"X", 10, ".A5E", "X_10.A5E"},
      {"X", 99, ".A5E", "X_99.A5E"},
      {"X", 100, ".A5E", "X_100.A5E"},
      {"X", 999, ".A5E", "X_999.A5E"},
      {"X", 1000, ".A5E", "X_1000.A5E"},
      {"X", 9999, ".A5E", "X_9999.A5E"},
      {"X", 10000, ".A5E", "X_10000.A5E"},
      {"X", 99999, ".A5E", "X_99999.A5E"},
      {"X", 100000, ".A5E", "X_*****.A5E"},
      {"X", -3, ".A5E", "X_0*.A5E"},
      {"ABCDE", 99999, ".A5R", "ABCDE_99999.A5R"},  // the longest name: 15 characters
  };
  for (const Case& c : cases) {
    std::string name;
    kx::STAGEFNAME(name, field(c.base), c.number, c.ext);
    // The padded copy is for STAGEFNAME only; stage_file_name must match the table text itself.
    std::string want = c.want;
    want.resize(15, ' ');
    EXPECT_EQ(want, name) << c.base << " " << c.number;
    EXPECT_EQ(c.want, kx::stage_file_name(field(c.base), c.number, c.ext));
  }
}

TEST(StageFName, AllBlankIdentifierGivesFifteenBlanks) {
  // The old content shows that the name is replaced as a whole, not appended to.
  std::string name = "previous";
  kx::STAGEFNAME(name, std::string(20, ' '), 3, ".A5E");
  EXPECT_EQ(std::string(15, ' '), name);
  EXPECT_EQ("", kx::stage_file_name(std::string(20, ' '), 3, ".A5E"));
}

}  // namespace
