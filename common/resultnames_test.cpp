/*
 * Pins down the naming rules with tables of fixed inputs and expected texts, then tries the file
 * lookup on real files in a temporary folder. The naming tests touch no disk. The lookup test
 * depends on its order of steps, because each file it creates changes which match is expected
 * next.
 */
#include "common/resultnames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The values sit on both sides of each change in width, and one step outside the range at the
// upper end, where 99999 still prints and 100000 does not.
TEST(ResultNames, StageNumberTexts) {
  struct {
    long long n;
    const char* text;
  } numbers[] = {{0, "00"},       {9, "09"},       {10, "10"},     {99, "99"},         {100, "100"},
                 {999, "999"},    {1000, "1000"},  {9999, "9999"}, {10000, "10000"},   {99999, "99999"},
                 {100000, "*****"}, {-3, "0*"}};
  for (const auto& c : numbers) EXPECT_EQ(kx::stage_number_text(c.n), c.text) << c.n;
}

TEST(ResultNames, StageAndEchoFilesCutTheirFields) {
  EXPECT_EQ(kx::stage_file("   BEAM12           ", 12, ".A5R"), "BEAM1_12.A5R");
  EXPECT_EQ(kx::stage_file("AB CD", 1, ".A5E"), "AB_01.A5E");
  // Cutting a base a second time changes nothing, so a caller may pass either the whole identifier
  // or its base.
  EXPECT_EQ(kx::stage_file(kx::series_base("PORTAL"), 7, ".A5E"), "PORTA_07.A5E");
  EXPECT_EQ(kx::stage_file("                    ", 3, ".A5E"), "");
  EXPECT_EQ(kx::echo_file("  FRAME1 X", ".S5E"), "FRAME1.S5E");
  EXPECT_EQ(kx::echo_file("FRAMEWORK1", ".L5E"), "FRAMEWOR.L5E");
  EXPECT_EQ(kx::echo_file("                   Z", ".E5E"), "Z.E5E");
  EXPECT_EQ(kx::echo_file("                    ", ".S5E"), "");
}

TEST(ResultNames, StageFilesOfASeriesAreTheNamesItsRunsWrite) {
  struct {
    const char* name;
    bool of_series;
  } cases[] = {
      {"PORTA_07.A5E", true},   {"porta_07.a5r", true},   {"PORTA_00.A5E", true},  {"PORTA_123.A5R", true},
      {"PORTA_99999.A5E", true}, {"PORTA_*****.A5E", true}, {"PORTA_0*.A5R", true},  {"PORTA_7.A5E", false},
      {"PORTA_007.A5E", false}, {"PORTA_0123.A5E", false}, {"PORTA_07.A5X", false}, {"PORTB_07.A5E", false},
      {"PORT_07.A5E", false},   {"PORTAL_07.A5E", false},  {"PORTA_07.S5E", false}, {"PORTA_.A5E", false},
      {"PORTA_1e3.A5E", false}, {"PORTA07.A5E", false},
  };
  // The series is given uncut, so "PORTAL" must match names starting "PORTA_" and refuse
  // "PORTAL_07.A5E", which has "L" where the underscore belongs.
  for (const auto& c : cases) EXPECT_EQ(kx::is_stage_file_of("PORTAL", c.name), c.of_series) << c.name;
  EXPECT_FALSE(kx::is_stage_file_of("                    ", "_07.A5E"));
}

TEST(ResultNames, LookupIgnoresCaseAndPrefersTheExactName) {
  // mkdtemp writes the folder's name over the X characters, so this must be a writable array.
  char tmpl[] = "/tmp/kx_names_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::ofstream(dir + "/frame_07.a5e") << "x\n";
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E"), dir + "/frame_07.a5e");
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E   "), dir + "/frame_07.a5e");
  // The exact name is added only now: the lookups above need the lower-case file to be the sole
  // candidate, and the next one needs both.
  std::ofstream(dir + "/FRAME_07.A5E") << "y\n";
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E"), dir + "/FRAME_07.A5E");
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_08.A5E"), "");
  // rmdir removes only an empty folder, so both files go first.
  std::remove((dir + "/frame_07.a5e").c_str());
  std::remove((dir + "/FRAME_07.A5E").c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
