// The parallel section analysis gives the sequential engine's results: the
// cyclic example (cracking, yielding and reversed loading in every member)
// run by the real program with one and with four threads writes the same
// files, byte for byte, console lines included; as shipped, and in shear
// mode 4, where the members' start steps run in parallel too, each with its
// mid-layer pass; and as an effective-stiffness analysis whose members each
// have a free strain state of their own to find at every stage start.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tables/solution.h"
#include "testkit/engine.h"

namespace {

using kxtest::JobFolder;

std::vector<std::string> files(const JobFolder& d) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(d.path().c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The run's elapsed seconds, the one thing allowed to differ.
std::string without_run_time(std::string s) {
  for (const char* label : {"Analysis Run-Time", "Time:"}) {
    size_t p = 0;
    while ((p = s.find(label, p)) != std::string::npos) {
      const size_t e = s.find('\n', p);
      s.erase(p, (e == std::string::npos ? s.size() : e) - p);
    }
  }
  return s;
}

void run(const JobFolder& d, int threads) {
  const std::string cmd = "cd '" + d.path() + "' && KX_THREADS=" + std::to_string(threads) + " '" +
                          KX_FRAMECORE + "' < /dev/null > console.out";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

void shear_mode_4(const JobFolder& d) {
  std::string aux = d.read("KX5.AUX");
  const std::string from = "Shear Analysis Mode                    1";
  const size_t at = aux.find(from);
  ASSERT_NE(at, std::string::npos);
  aux.replace(at, from.size(), "Shear Analysis Mode                    4");
  d.write("KX5.AUX", aux);
}

void replace(const JobFolder& d, const std::string& file, const std::string& from, const std::string& to) {
  std::string s = d.read(file);
  const size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << file << ": " << from;
  s.replace(at, from.size(), to);
  d.write(file, s);
}

// The cyclic column in 12 members of 250 mm, analysed with effective
// stiffnesses (analysis type 2), under a temperature gradient through the
// depth and a concrete prestrain that differs from member to member: every
// member's stage-start section analysis finds a free strain and curvature
// of its own.
void twelve_prestrained_members(const JobFolder& d) {
  kxtest::set_value(d, "KX5.AUX", "Analysis Type", "2");
  replace(d, "COLC.S5R", "No. of Members                                        3",
          "No. of Members                                       12");
  replace(d, "COLC.S5R", "No. of Nodes                                          4",
          "No. of Nodes                                         13");
  replace(d, "COLC.S5R", "    1      0      0     4   1      0   1000 /", "    1      0      0    13   1      0    250 /");
  replace(d, "COLC.S5R", "    1    1    2     1    3    1    1 /", "    1    1    2     1   12    1    1 /");
  replace(d, "COLCA.L5R", "    4    0.0 -300.0    0.0 /", "   13    0.0 -300.0    0.0 /");
  replace(d, "COLCL.L5R", "    4    1   40.0    1    1 /", "   13    1   40.0    1    1 /");
  kxtest::set_value(d, "COLCA.L5R", "No. of Members with Temperature Loads", "12");
  kxtest::set_value(d, "COLCA.L5R", "No. of Members with Concrete Prestrain", "12");
  const std::string th = "  (#)   (C)    (C)    (C)    (C)   (hr)  (#)  (#)  (#)  (#)\n\n";
  replace(d, "COLCA.L5R", th + "0 /", th + "    1  10.0  40.0  10.0  40.0  0.0  12  1 /\n0 /");
  const std::string ph = "  (#)     (me)  (#)  (#)   (me)  (#)  (#)   (me)\n\n";
  replace(d, "COLCA.L5R", ph + "0 /", ph + "    1   -0.2   12    1  -0.05 /\n0 /");
}

void one_and_four_threads(void (*setup)(const JobFolder&)) {
  JobFolder one, four;
  one.copy_example("cyclic");
  four.copy_example("cyclic");
  if (setup != nullptr) {
    setup(one);
    setup(four);
  }
  run(one, 1);
  run(four, 4);
  const std::vector<std::string> names = files(one);
  ASSERT_EQ(names, files(four));
  int results = 0;
  for (const std::string& n : names) {
    const std::string a = one.read(n), b = four.read(n);
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".A5R") == 0) {
      ++results;
      EXPECT_TRUE(a == b) << n << " differs";
    } else {
      EXPECT_EQ(without_run_time(a), without_run_time(b)) << n;
    }
  }
  EXPECT_GT(results, 5);
  EXPECT_NE(one.read("console.out").find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
}

TEST(ParallelSections, OneAndFourThreadsWriteTheSameFiles) { one_and_four_threads(nullptr); }

TEST(ParallelSections, OneAndFourThreadsWriteTheSameFilesInShearMode4) { one_and_four_threads(shear_mode_4); }

// The stage-start section analyses of the members run in parallel too.
TEST(ParallelSections, OneAndFourThreadsWriteTheSameFilesWithStageStartSectionAnalyses) {
  {
    // The job is what it is meant to be: each member's free strain state is
    // its own (the prestrain shortens each member more than the one below
    // it), and the gradient bows each member.
    JobFolder d;
    d.copy_example("cyclic");
    twelve_prestrained_members(d);
    const auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    const kx::Solution& W = kx::SOL();
    for (int m = 1; m <= 12; ++m) {
      if (m > 1) {
        EXPECT_LT(W.MEMEPSF(m), W.MEMEPSF(m - 1)) << m;
      }
      EXPECT_GT(W.MEMKAPF(m), 0.0) << m;
    }
    EXPECT_LT(W.MEMEPSF(12), 0.0);
  }
  one_and_four_threads(twelve_prestrained_members);
}

}  // namespace
