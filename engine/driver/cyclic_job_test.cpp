// The cyclic column example: a reinforced-concrete column under constant
// axial load and reversed lateral top displacements. Every stage converges;
// after an excursion past yield the unloaded column keeps a residual
// displacement, so at zero top displacement it holds a reversed force.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tables/model.h"
#include "testkit/engine.h"

namespace {

using kxtest::JobFolder;

// The X reaction of node 4 (the driven top) in the text results of stage s.
double top_reaction(const JobFolder& d, int s) {
  char name[32];
  std::snprintf(name, sizeof name, "COLC_%02d.A5E", s);
  const std::string t = d.read(name);
  const size_t at = t.find(" SUPPORT REACTIONS ");
  EXPECT_NE(std::string::npos, at) << name;
  std::istringstream in(t.substr(at == std::string::npos ? 0 : at));
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    int node = 0;
    double rx = 0;
    if (w >> node >> rx && node == 4) return rx;
  }
  ADD_FAILURE() << "no reaction of node 4 in " << name;
  return 0;
}

TEST(CyclicJob, ReversedCyclesKeepResidualDisplacement) {
  JobFolder d;
  d.copy_example("cyclic");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  const kx::Model& M = kx::MDL();
  ASSERT_EQ(17, M.NSTAGE);

  // Every stage ends with two factors below the limit, before the limit of
  // iterations.
  const auto stages = kxtest::stage_iterations(r.out);
  ASSERT_EQ(17u, stages.size());
  for (size_t s = 0; s < stages.size(); ++s) {
    const std::vector<double>& f = stages[s].factors;
    ASSERT_GE(f.size(), 2u) << "stage " << s + 1;
    EXPECT_LT(stages[s].last, M.MAXITER) << "stage " << s + 1;
    EXPECT_LE(f[f.size() - 1], M.CONVLIM) << "stage " << s + 1;
    EXPECT_LE(f[f.size() - 2], M.CONVLIM) << "stage " << s + 1;
  }

  // Top displacement 40 mm x factor: 0, 10, ..., 40 (stage 5), back to 0
  // (stage 9), -40 (stage 13), 0 (stage 17).
  std::vector<double> R(18);
  for (int s = 1; s <= 17; ++s) R[s] = top_reaction(d, s);
  EXPECT_NEAR(0, R[1], 0.01);
  EXPECT_GT(R[5], 50);
  EXPECT_LT(R[13], -50);
  // At zero displacement after the push the column pulls against the
  // support, and after the pull it pushes: the forces are reversed.
  EXPECT_LT(R[9], -0.1 * R[5]);
  EXPECT_GT(R[17], 0.1 * -R[13]);
  // On the way back from +40 mm the force passes zero at a residual
  // displacement well above zero.
  int k = 5;
  while (k < 9 && R[k + 1] > 0) ++k;
  ASSERT_LT(k, 9);
  const double u0 = 10.0 * (9 - k), u1 = u0 - 10.0;
  const double residual = u0 + (u1 - u0) * R[k] / (R[k] - R[k + 1]);
  EXPECT_GT(residual, 5.0);
  EXPECT_LT(residual, 40.0);
  // Loading in the two senses is alike: the peaks agree within 10 %.
  EXPECT_NEAR(R[5], -R[13], 0.1 * R[5]);
}

}  // namespace
