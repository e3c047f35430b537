#include "common/resultnames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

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
  EXPECT_EQ(kx::stage_file(kx::series_base("PORTAL"), 7, ".A5E"), "PORTA_07.A5E");
  EXPECT_EQ(kx::stage_file("                    ", 3, ".A5E"), "");
  EXPECT_EQ(kx::echo_file("  FRAME1 X", ".S5E"), "FRAME1.S5E");
  EXPECT_EQ(kx::echo_file("FRAMEWORK1", ".L5E"), "FRAMEWOR.L5E");
  EXPECT_EQ(kx::echo_file("                   Z", ".E5E"), "Z.E5E");
  EXPECT_EQ(kx::echo_file("                    ", ".S5E"), "");
}

TEST(ResultNames, LookupIgnoresCaseAndPrefersTheExactName) {
  char tmpl[] = "/tmp/kx_names_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::ofstream(dir + "/frame_07.a5e") << "x\n";
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E"), dir + "/frame_07.a5e");
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E   "), dir + "/frame_07.a5e");
  std::ofstream(dir + "/FRAME_07.A5E") << "y\n";
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_07.A5E"), dir + "/FRAME_07.A5E");
  EXPECT_EQ(kx::find_job_file(dir, "FRAME_08.A5E"), "");
  std::remove((dir + "/frame_07.a5e").c_str());
  std::remove((dir + "/FRAME_07.A5E").c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
