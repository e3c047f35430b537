// The deep-member file: its data, its errors with their exact texts, and
// the shear-protection flag of deep members.
#include "input/deepfile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "tables/model.h"
#include "testkit/engine.h"

using namespace kx;

namespace {

// Each expected error text ends with this prompt, whether the stop comes from a pair of lines or
// from a reading error.
const std::string WAITP = "Press Enter to continue.\n";
const std::string HEAD = "KOLVEX5 DEEP MEMBER FILE\n====\n\n MEMB CODE  P3  P4  P5  P6\n  (#)  (#) (mm) (mm) (mm) (mm)\n\n";

struct Res {
  int status;  // 0 when READDPBM returned
  std::string out;
};

// Twelve members; members 4 and 9 are of type 2, element type 8. Every
// member starts with the shear-protection flag set.
Res read_dpbm(const std::string* text, const std::string& name = "Kolvex.DPBM") {
  kxtest::JobFolder d;
  if (text) d.write(name, *text);
  reset_model();
  Model& M = MDL();
  M.NMEMB = 12;
  M.NMTYPE = 2;
  M.ELTYPE(1) = 1;
  M.ELTYPE(2) = 8;
  for (int m = 1; m <= 12; ++m) {
    M.MEMTYPE(m) = (m == 4 || m == 9) ? 2 : 1;
    M.MEMSP(m) = 1;
  }
  auto [out, st] = kxtest::captured(d, [&] { READDPBM(M.ELTYPE); });
  // The status is -1 when the call came back, which becomes 0 here. A stop with status 0 becomes
  // 99, so it cannot pass for a normal return.
  return {st == -1 ? 0 : st == 0 ? 99 : st, out};
}

std::string pair(const std::string& a, const std::string& b) { return " " + a + "\n " + b + "\n" + WAITP; }

}  // namespace

TEST(DeepMemberFile, DataOfTheDeepMembers) {
  // Commas and blanks both separate values. The slash ends the line of member 9 after 300, so its
  // other three dimensions are expected to be 0.
  const std::string text = HEAD + "4, 1, 200.0, 150.0, 100.0, 50.0\n9 2 300 /\n0\n";
  Res r = read_dpbm(&text, "KOLVEX.DPBM");  // the name is matched without regard to case
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const Model& M = MDL();
  EXPECT_EQ(M.DPBMCODE(4), 1);
  EXPECT_EQ(M.DPBMCODE(9), 2);
  const double d4[] = {200, 150, 100, 50}, d9[] = {300, 0, 0, 0};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(M.DPBMDIM(k, 4), d4[k - 1]);
    EXPECT_EQ(M.DPBMDIM(k, 9), d9[k - 1]);
  }
  // Deep members lose the joint-zone protection; the others keep it.
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(M.MEMSP(m), (m == 4 || m == 9) ? 0 : 1) << m;
}

TEST(DeepMemberFile, ErrorsStopWithTheirTexts) {
  const std::string term = "           EXECUTION IS TERMINATED.*";
  struct Case {
    std::string name;
    std::string text;  // "" for no file
    std::string out;
  };
  // A slash alone leaves the peeked first value at 0, so it gives the same error as a bare 0.
  // Member 12 is not deep, so its line stands where the closing 0 is due and is taken for a
  // surplus line. An early end is reported one past the last line: six heading and two member
  // lines give 9, a heading of one line gives 2. A bad value is reported on its own line, here 7.
  const std::vector<Case> cases = {
      {"no file", "", pair("*ERROR*  *KOLVEX.DPBM FILE IS MISSING.", term)},
      {"9 before 4", HEAD + "9 1 200 150 100 50\n4 1 200 150 100 50\n0\n",
       pair("*ERROR*  *KOLVEX.DPBM FILE DOES NOT CONTAIN", "           SEQUENTIAL LINES FOR ALL DEEP ELEMENTS.*")},
      {"0 where 4 is due", HEAD + "0\n",
       pair("*ERROR*  *KOLVEX.DPBM FILE MISSING LINES", "           FOR SOME DEEP ELEMENTS.*")},
      {"number missing", HEAD + "4 1 200 150 100 50\n/\n0\n",
       pair("*ERROR*  *KOLVEX.DPBM FILE MISSING LINES", "           FOR SOME DEEP ELEMENTS.*")},
      {"line for 12 after 4 and 9", HEAD + "4 1 200 150 100 50\n9 1 200 150 100 50\n12 1 200 150 100 50\n0\n",
       pair("*ERROR*  *KOLVEX.DPBM FILE CONTAINS MORE LINES", "           THAN TOTAL NUMBER OF DEEP ELEMENTS.*")},
      {"end before the final line", HEAD + "4 1 200 150 100 50\n9 1 200 150 100 50\n",
       " I/O ERROR: END OF FILE READING KOLVEX.DPBM\n (LINE:    9)\n " + term + "\n" + WAITP},
      {"short heading", "KOLVEX5 DEEP MEMBER FILE\n",
       " I/O ERROR: END OF FILE READING KOLVEX.DPBM\n (LINE:    2)\n " + term + "\n" + WAITP},
      {"bad number", HEAD + "4 1 2OO 150 100 50\n9 1 200 150 100 50\n0\n",
       " I/O ERROR: BAD VALUE IN KOLVEX.DPBM: 2OO\n (LINE:    7)\n " + term + "\n" + WAITP},
  };
  for (const Case& c : cases) {
    // An empty text stands for no file in the folder, not for an empty file.
    Res r = c.text.empty() ? read_dpbm(nullptr) : read_dpbm(&c.text);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}
