// Whole runs of the cantilever example with short members: the joint zones
// at the support and at the loaded top, and the same column as deep members
// whose forces come from the deep-member shear model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using namespace kx;

namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The cantilever of three 300 mm members (depth 500, so every member is
// short), joint zones on, two load stages; element type et.
void short_cantilever(const kxtest::JobFolder& d, int et) {
  d.copy_example("cantilever");
  d.write("CANT.S5R", replaced(replaced(d.read("CANT.S5R"), "0   1000 /", "0    300 /"),
                               "100.0 0.0  1", "100.0 0.0  " + std::to_string(et)));
  d.write("KX5.AUX", replaced(d.read("KX5.AUX"), "Joint Zones                            0",
                              "Joint Zones                            1"));
  std::string job = replaced(d.read("KOLVEX.JOB"), "No. of Load Stages                            10",
                             "No. of Load Stages                             2");
  // Unbalanced forces to 1e-5, so that the members reach their statics.
  job = replaced(job, "Convergence Limit                                          1.0001",
                 "Convergence Limit                                         1.00001");
  job = replaced(job, "Convergence Criteria                               2", "Convergence Criteria                               1");
  d.write("KOLVEX.JOB", job);
}

const std::string DPBM =
    "KOLVEX5 DEEP MEMBER FILE\n\n\n MEMB CODE\n\n\n"
    "1 1 200 200 200 0\n2 1 200 200 200 0\n3 1 200 200 200 0\n0\n";

}  // namespace

TEST(DeepJob, JointZonesAtTheSupportAndTheLoadedTop) {
  kxtest::JobFolder d;
  short_cantilever(d, 1);
  kxtest::RunResult r = kxtest::run(d, "");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  // The fixed foot flags member 1; the X load at node 4 flags member 3; the
  // walks stop at once (300 + 300 > 0.7 x 500).
  EXPECT_EQ(MDL().MEMSP(1), 1);
  EXPECT_EQ(MDL().MEMSP(2), 0);
  EXPECT_EQ(MDL().MEMSP(3), 1);
}

TEST(DeepJob, DeepMembersTakeTheForcesOfTheShearModel) {
  kxtest::JobFolder d;
  short_cantilever(d, 8);
  // Without the deep-member file the run stops at start-up.
  kxtest::RunResult r = kxtest::run(d, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" *ERROR*  *KOLVEX.DPBM FILE IS MISSING.\n"), std::string::npos);

  d.write("Kolvex.DPBM", DPBM);
  r = kxtest::run(d, "");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  const Model& M = MDL();
  const State& S = STATE();
  for (int m = 1; m <= 3; ++m) {
    // The deep-member file clears the joint-zone flags of deep members.
    EXPECT_EQ(M.MEMSP(m), 0) << m;
    const DeepRes& res = S.DEEPRES(m);
    const double V = res.VCLZ + res.VCI + res.VS + res.VD;
    // Axial force 0; shear and moment of the shear model (code 1: -0.001);
    // no limit on the shear in the first two stages.
    EXPECT_EQ(S.MEMFPAIR(1, m), 0.0) << m;
    EXPECT_NEAR(S.MEMFPAIR(2, m), -0.001 * V, 1e-9 * (1.0 + V)) << m;
    EXPECT_NEAR(S.MEMFPAIR(3, m), -0.001 * (res.MOMENT1 - res.MOMENT2) / 2.0,
                1e-9 * (1.0 + std::fabs(res.MOMENT1 - res.MOMENT2)))
        << m;
    EXPECT_GT(res.DELTAC, 0.0) << m;
    EXPECT_EQ(res.type, 1);
    // Both stages committed their reference pair.
    const DeepHist& h = S.DEEPHIST(m);
    EXPECT_GT(h.Dref[0], 0.0) << m;
    EXPECT_GT(h.Dref[1], h.Dref[0]) << m;
    EXPECT_EQ(h.c.KM1, h.t.KM1);
  }
  // Statics of the cantilever under 5 kN at the top (900 mm above the
  // foot): member 1 carries the shear and, at its foot, 4.5 kN-m.
  EXPECT_NEAR(S.MEMFPAIR(2, 1), -5.0, 0.25);
  EXPECT_NEAR(S.DEEPRES(1).MOMENT1, 4.5e6, 0.25e6);
  // The text results of the last stage report the deep members.
  EXPECT_NE(d.read("CANT_02.A5E").find("DEEP BEAM ELEMENT RESULTS"), std::string::npos);
}
