#include <gtest/gtest.h>

#include "support/names.h"

using namespace kx::tools;

TEST(StageNames, NumberTextAndCuts) {
  struct {
    long long n;
    const char* text;
  } numbers[] = {{0, "00"},       {9, "09"},       {10, "10"},     {99, "99"},         {100, "100"},
                 {999, "999"},    {1000, "1000"},  {9999, "9999"}, {10000, "10000"},   {99999, "99999"},
                 {100000, "*****"}, {-3, "0*"}};
  for (const auto& c : numbers) EXPECT_EQ(stage_number_text(c.n), c.text) << c.n;

  EXPECT_EQ(stage_file_name(series_base("   BEAM12           "), 12, ".A5R"), "BEAM1_12.A5R");
  EXPECT_EQ(stage_file_name(series_base("AB CD"), 1, ".A5E"), "AB_01.A5E");
  EXPECT_EQ(file_base("  FRAME1 X"), "FRAME1");
  EXPECT_EQ(file_base("FRAMEWORK1"), "FRAMEWOR");
  EXPECT_EQ(file_base("                   Z"), "Z");
  EXPECT_EQ(file_base("                    "), "");
  EXPECT_FALSE(is_plain_name("../FRAME"));
  EXPECT_FALSE(is_plain_name("A\\B"));
  EXPECT_TRUE(is_plain_name("FRAME"));
}
