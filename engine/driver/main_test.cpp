/*
 * Checks how the engine stops when an input file is missing, by exact console text and exit
 * status. Two tests run it through the test kit on a job folder, and the last starts the real
 * executable through the shell.
 */
#include <gtest/gtest.h>

#include "testkit/engine.h"

using kxtest::JobFolder;

TEST(EngineStart, EmptyFolder) {
  JobFolder d;
  auto r = kxtest::run(d);
  EXPECT_EQ(r.status, 1);
  // rfind with start position 0 can match only at the beginning, so nothing may be printed before
  // the error.
  EXPECT_EQ(r.out.rfind(" *ERROR*  *Kolvex.Job FILE IS MISSING.\n"
                        "            EXECUTION IS TERMINATED.*\n", 0), 0u) << r.out;
}

TEST(EngineStart, BannerThenStructureMissing) {
  JobFolder d;
  d.copy_example("cantilever");
  std::string s5r = "CANT.S5R";
  // READINPUT prints the banner between READJOB and READSTRUCT, so the job file must stay and only
  // the structure file goes.
  std::remove((d.path() + "/" + s5r).c_str());
  auto r = kxtest::run(d);
  EXPECT_EQ(r.status, 1);
  std::string banner = " \n" + std::string(11, '\n') +
      "     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n"
      "     *                                                                 *\n"
      "     *                          K o l v e x 5                          *\n"
      "     *                                                                 *\n"
      "     *                 NONLINEAR PLANE FRAME ANALYSIS                  *\n"
      "     *                                                                 *\n"
      "     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n"
      "\n\n"
      "                                 VERSION 3.8\n"
      "                                   Jan 2027\n"
      "\n\n \n\n\n";
  EXPECT_EQ(r.out.substr(0, banner.size()), banner);
  const std::string err = " *ERROR*  *STRUCTURE FILE IS MISSING.\n            EXECUTION IS TERMINATED.*\n";
  // Starting at banner.size() requires the error to follow the banner with nothing between them.
  EXPECT_EQ(r.out.substr(banner.size(), err.size()), err);
}

TEST(EngineStart, FrameCoreExecutableExitStatus) {
  JobFolder d;
  // The real program in an empty folder with stdin at its end: it must not
  // hang and must exit with status 1.
  std::string cmd = "cd '" + d.path() + "' && '" + KX_FRAMECORE + "' < /dev/null > out.txt";
  int rc = std::system(cmd.c_str());
  // WEXITSTATUS has meaning only after a normal exit, so a signal death ends the test here.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(d.read("out.txt").find("Kolvex.Job FILE IS MISSING."), std::string::npos);
}
