// The parallel section analysis gives the sequential engine's results: the
// cyclic example (cracking, yielding and reversed loading in every member)
// run by the real program with one and with four threads writes the same
// files, byte for byte, console lines included; as shipped, and in shear
// mode 4, where the members' start steps run in parallel too, each with its
// mid-layer pass.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

void one_and_four_threads(bool mode4) {
  JobFolder one, four;
  one.copy_example("cyclic");
  four.copy_example("cyclic");
  if (mode4) {
    shear_mode_4(one);
    shear_mode_4(four);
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

TEST(ParallelSections, OneAndFourThreadsWriteTheSameFiles) { one_and_four_threads(false); }

TEST(ParallelSections, OneAndFourThreadsWriteTheSameFilesInShearMode4) { one_and_four_threads(true); }

}  // namespace
