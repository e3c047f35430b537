// The two-bay, three-storey frame example: 25 kN/m on each of the six 6 m
// beams held at full value in every stage, and 10, 20 and 30 kN in +X at the
// floors raised by a quarter a stage from 0. The support reactions are the
// forces the supports exert on the frame, so at every stage they balance the
// loads: sum Ry = 6 x 25 x 6 = 900 kN and sum Rx = -(10 + 20 + 30) f.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "testkit/engine.h"

namespace {

using kxtest::JobFolder;

struct Sums {
  double rx = 0, ry = 0;
  int rows = 0;
};

// The sums of the X and Y reactions in the text results of stage s.
Sums reaction_sums(const JobFolder& d, int s) {
  char name[32];
  std::snprintf(name, sizeof name, "FRM_%02d.A5E", s);
  const std::string t = d.read(name);
  const size_t at = t.find(" SUPPORT REACTIONS ");
  Sums sum;
  if (at == std::string::npos) {
    ADD_FAILURE() << "no reactions in " << name;
    return sum;
  }
  std::istringstream in(t.substr(at, t.find(" JOINT DISPLACEMENTS", at) - at));
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    int node = 0;
    double rx = 0, ry = 0, rz = 0;
    if (w >> node >> rx >> ry >> rz) {
      sum.rx += rx;
      sum.ry += ry;
      ++sum.rows;
    }
  }
  return sum;
}

TEST(FrameExample, ReactionsBalanceTheBeamLoadsAndThePushAtEveryStage) {
  JobFolder d;
  d.copy_example("frame");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  for (int s = 1; s <= 5; ++s) {
    const Sums sum = reaction_sums(d, s);
    EXPECT_EQ(3, sum.rows) << "stage " << s;
    // The printed reactions carry two decimals: three rows may be 0.015 off.
    EXPECT_NEAR(900.0, sum.ry, 0.02) << "stage " << s;
    EXPECT_NEAR(-60.0 * 0.25 * (s - 1), sum.rx, 0.02) << "stage " << s;
  }
}

}  // namespace
