/*
 * Checks the file lookup against real files in a temporary folder, and the wait for a line against
 * string streams.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "os/console.h"
#include "os/files.h"

TEST(Files, CaseInsensitiveLookup) {
  // mkdtemp replaces the X's in place, so the template must be a writable array.
  char tmpl[] = "/tmp/kxosXXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/Frame1.s5r") << "x";
  std::ofstream(dir + "/KX5.AUX") << "x";
  EXPECT_EQ(kx::os::find_file(dir, "KX5.AUX        "), dir + "/KX5.AUX");
  EXPECT_EQ(kx::os::find_file(dir, "FRAME1.S5R"), dir + "/Frame1.s5r");
  EXPECT_EQ(kx::os::find_file(dir, "frame2.s5r"), "");
  EXPECT_EQ(kx::os::find_file(dir, "               "), "");
  EXPECT_EQ(kx::os::write_path(dir, "frame1.S5R"), dir + "/Frame1.s5r");
  // No entry matches in any case, so the name keeps its spelling.
  EXPECT_EQ(kx::os::write_path(dir, "NEW.S5E"), dir + "/NEW.S5E");
  std::system(("rm -rf " + dir).c_str());
}

TEST(Console, WaitReturnsAtEndOfInput) {
  std::istringstream empty;
  kx::os::wait_enter(empty);  // must not block
  std::istringstream two("first\nsecond\n");
  kx::os::wait_enter(two);
  // Reading "second" next shows that wait_enter consumed exactly one line.
  std::string rest;
  std::getline(two, rest);
  EXPECT_EQ(rest, "second");
}
