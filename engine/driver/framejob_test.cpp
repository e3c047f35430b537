// Whole jobs of the example cantilever with the elastic analysis type.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tables/geometry.h"
#include "tables/solution.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using kxtest::JobFolder;
using namespace kx;

namespace {

using kxtest::count;



}  // namespace

TEST(FrameJob, ElasticCantileverMatchesClosedForm) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KX5.AUX", "Analysis Type", "4");
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  // The job ran in this process, so the tables still hold the last stage and can be read directly.
  const Model& M = MDL();
  // Tip load of the last stage: 5 kN times its load factor.
  const double P = 5.0 * M.LCTAB(1).LFCUR, L = 3000.0;
  ASSERT_GT(P, 0.0);
  // The factor 0.001 turns N into kN, giving EI in kN mm2 to go with P in kN and L in mm.
  const double EI = M.MEMEC(1) * M.MTPROP(1).Ic * 0.001;
  const double tip = P * L * L * L / (3 * EI);
  EXPECT_NEAR(STATE().DISP(dof(4, 1)), tip, 1e-6 * tip);
  // The tip moves towards +X and the upright column turns with it, which makes the rotation
  // PL^2/(2EI) negative.
  EXPECT_NEAR(STATE().DISP(dof(4, 3)), -P * L * L / (2 * EI), 1e-6 * P * L * L / (2 * EI));
  EXPECT_NEAR(STATE().SUPREAC(dof(1, 1)), -P, 1e-9 * P);
  // The base moment balances the tip load: at a load factor of 1 it is 5 x 3000 = 15000 kN mm.
  EXPECT_NEAR(STATE().SUPREAC(dof(1, 3)), P * L, 1e-6 * P * L);
  // Every stage: factors 99.99999 in iterations 1 and 2, no end before 4.
  const std::string it1 = std::string(26, ' ') + "    1" + std::string(15, ' ') + " 99.999990\n" +
                          std::string(26, ' ') + "    2" + std::string(15, ' ') + " 99.999990\n" +
                          std::string(26, ' ') + "    3";
  const int stages = count(r.out, "LOAD STAGE NO.:");
  EXPECT_EQ(stages, M.NSTAGE);
  // ITERATE overwrites the factor in iterations 1 and 2 and needs two successive factors below the
  // limit, so iterations 3 and 4 are the earliest pair that can end a stage.
  EXPECT_EQ(count(r.out, it1), stages);
  EXPECT_EQ(count(r.out, std::string(26, ' ') + "    4" + std::string(15, ' ')), stages);
}

TEST(FrameJob, MechanismStopsWithSolverErrorAndNoResults) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KX5.AUX", "Analysis Type", "4");
  // Pinned instead of fixed base: the column is a mechanism.
  std::string s = d.read("CANT.S5R");
  // Clears the last flag of the row, the rotation restraint of node 1; both translations stay
  // held.
  s = std::regex_replace(s, std::regex("\\n    1   1   1   1 /"), "\n    1   1   1   0 /");
  // The restraint count must drop from 3 to 2 along with the flag. "$012" is group 01 followed by
  // a literal 2, whereas "$12" would be read as group 12.
  s = std::regex_replace(s, std::regex("(No. of Support Restraints[ ]+)3"), "$012");
  d.write("CANT.S5R", s);
  auto r = kxtest::run(d);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" *ERROR* MKL PARDISO FAILED, EFLAG = -4\n"
                       " *ERROR* STIFFNESS MATRIX IS NOT POSITIVE DEFINITE.\n"
                       "         EXECUTION IS TERMINATED.*\n"),
            std::string::npos)
      << r.out;
  // The solve comes before the convergence line in an iteration, so a failed factorization in the
  // first one leaves not even the table heading.
  EXPECT_EQ(r.out.find("ITERATION"), std::string::npos);
  EXPECT_EQ(r.out.find("STORING"), std::string::npos);
  EXPECT_FALSE(d.exists("CANT_01.A5R"));
  EXPECT_FALSE(d.exists("CANT_01.A5E"));
  EXPECT_EQ(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
}
