// Whole time-history jobs: the example cantilever (three elastic members,
// 3 m) with one lumped mass at its tip acting in X, so that the condensed
// system is a single oscillator of stiffness k = 3EI/L^3.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "driver/dynamic.h"
#include "mkl/eigsym.h"
#include "tables/geometry.h"
#include "driver/stages.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/tipmass_job.h"
#include "testkit/engine.h"

using kxtest::DynJob;
using kxtest::JobFolder;
using kxtest::set_field;
using kxtest::TIPMASS;
using kxtest::write_job;
using namespace kx;

namespace {

const double PI = 3.141592653589793;
// Lateral stiffness of the cantilever (kN/mm) from the run's member tables.
double tip_stiffness() {
  const double EI = MDL().MEMEC(1) * MDL().MEMIEFF(1) * 1e-3;
  const double L = 3000.0;
  return 3.0 * EI / (L * L * L);
}

double omega() { return std::sqrt(tip_stiffness() / (TIPMASS * 1e-6)); }

double tip(DynQty q) { return STATE().DYNSTATE(dsrow(q, 1, true), 4); }

}  // namespace

TEST(DynamicJob, TipMassPeriodAndEigenResults) {
  JobFolder d;
  DynJob j;
  j.nstage = 2;
  write_job(d, j);
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  // One mode: the stability limit is 5/9 of its period.
  const double T = STATE().DTCRIT * 9.0 / 5.0;
  const double Texact = 2 * PI * std::sqrt(TIPMASS * 1e-6 / tip_stiffness());
  EXPECT_NEAR(T, Texact, 1e-3 * Texact);
  EXPECT_NE(r.out.find("\n  STORING EIGEN RESULTS IN ASCII FILE  : CANTL.E5E"), std::string::npos);
  const std::string e5e = d.read("CANTL.E5E");
  EXPECT_NE(e5e.find("Number of Modes Considered            :    1"), std::string::npos) << e5e;
  // The eigen results follow the iterations of stage 1, before its results.
  EXPECT_LT(r.out.find("STORING EIGEN"), r.out.find("STORING RESULTS IN ASCII FILE"));
  EXPECT_EQ(r.out.find("LOAD STAGE NO.:     2"), r.out.rfind("LOAD STAGE NO.:"));
}

TEST(DynamicJob, AverageAccelerationKeepsTheAmplitudeOverTenCycles) {
  JobFolder d;
  DynJob j;
  write_job(d, j);
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  const double w = omega();
  const double t = STG().TIME;
  ASSERT_GT(t * w / (2 * PI), 10.0);  // ten cycles and more
  const double u = tip(DQ_DSP), v = tip(DQ_VEL);
  const double A = std::sqrt(u * u + (v / w) * (v / w));
  const double A0 = 1000.0 * j.v0 / w;  // mm
  EXPECT_NEAR(A, A0, 0.01 * A0);
  EXPECT_GT(std::fabs(u), 0.05 * A0);  // still moving
  // The massless rotation keeps up with the tip: a0 is not 0 there.
  EXPECT_NE(STATE().DYNSTATE(dsrow(DQ_ACC, 3, true), 4), 0.0);
}

TEST(DynamicJob, StructuralDampingDecaysAtItsRatio) {
  // One mode with 5 % damping: Rayleigh damping becomes proportional to the
  // stiffness alone, modal damping acts on the mass equation. The envelope
  // of a damped oscillator, u^2 + ((v + xi w u) / wd)^2, decays as
  // exp(-2 xi w t). Linear acceleration (2) and a blank method code (0)
  // hold the massless directions, whose update would otherwise grow by -2
  // per step and, through the damping, drive the solution away.
  struct Case {
    int option, timeint;
  } cases[] = {{1, 1}, {2, 1}, {1, 2}, {1, 0}};
  for (const Case& c : cases) {
    const int option = c.option;
    SCOPED_TRACE(option * 10 + c.timeint);
    JobFolder d;
    DynJob j;
    j.timeint = c.timeint;
    j.damping = option;
    j.xi = 5.0;
    j.nstage = 601;
    j.dt = 0.002;
    write_job(d, j);
    auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    if (option == 1) {
      EXPECT_NEAR(STATE().RAYA1, 0.1 / omega(), 1e-6 / omega());
      EXPECT_EQ(STATE().RAYA0, 0.0);
    }
    const double w = omega(), xi = 0.05, wd = w * std::sqrt(1 - xi * xi);
    const double t = STG().TIME;
    const double u = tip(DQ_DSP), v = tip(DQ_VEL);
    const double A = std::sqrt(u * u + std::pow((v + xi * w * u) / wd, 2));
    const double A0 = 1000.0 * j.v0 / wd;
    const double want = A0 * std::exp(-xi * w * t);
    ASSERT_LT(want, 0.3 * A0);
    EXPECT_NEAR(A, want, 0.01 * want);
  }
}

TEST(DynamicJob, TimeStepAboveTheStabilityLimit) {
  // The period is about 0.147 s: a step of 0.09 s lies above 5/9 of it.
  struct Case {
    int timeint;
    bool stops;
  } cases[] = {{2, true}, {0, true}, {1, false}, {3, false}};
  for (const Case& c : cases) {
    JobFolder d;
    DynJob j;
    j.timeint = c.timeint;
    j.dt = 0.09;
    j.nsub = 1;
    j.nstage = 3;
    write_job(d, j);
    auto r = kxtest::run(d);
    SCOPED_TRACE(c.timeint);
    if (!c.stops) {
      EXPECT_EQ(r.status, 0) << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 1);
    const std::string line = "\n *ERROR* TIME STEP SHOULD BE LESS THAN ";
    const size_t p = r.out.find(line);
    ASSERT_NE(p, std::string::npos) << r.out;
    const size_t q = r.out.find(" sec FOR STABLE SOLUTION.*\n", p);
    ASSERT_NE(q, std::string::npos) << r.out;
    const double limit = std::stod(r.out.substr(p + line.size(), q - p - line.size()));
    EXPECT_NEAR(limit, STATE().DTCRIT, 1e-5);
    EXPECT_FALSE(d.exists("CANT_01.A5E"));  // stage 1 not yet written
  }
}

TEST(DynamicJob, GroundAccelerationRecordDrivesTheMass) {
  // A constant ground acceleration of 0.1 g after one step of ramp: the tip
  // swings about the static offset m a_g / k with the amplitude m a_g / k,
  // (u - p/k)^2 + (v/w)^2 = (p/k)^2, in the direction of the acceleration.
  // The record comes from KOLVEX.EQR (mode 4) or from the load file (mode 3).
  for (int mode : {4, 3}) {
    SCOPED_TRACE(mode);
    JobFolder d;
    DynJob j;
    j.mode = mode;
    j.v0 = 0.0;
    j.gfac = 1.0;
    j.nstage = 201;
    j.dt = 0.003;
    write_job(d, j);
    if (mode == 4) {
      std::string rec = "1\nCONSTANT 0.1 G\n300 0.003 10 G\nTIME\nACC\n---\n";
      for (int i = 0; i < 30; ++i) rec += "0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1 0.1\n";
      d.write("KOLVEX.EQR", rec);
    } else {
      set_field(d, "CANTL.L5R", "No. of Ground Acceleration Data Points", 49, 53, "2");
      kxtest::replace_text(d, "CANTL.L5R", "(g)    (g)\n\n0.0  999.0 /", "(g)    (g)\n\n0.003  0.1  0.0\n10.0  0.1  0.0\n0.0  999.0 /");
    }
    auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NEAR(STATE().GACC(1), 981.0, 1e-9);
    EXPECT_EQ(STATE().GACC(2), 0.0);
    const double w = omega();
    const double us = TIPMASS * 1e-6 * 981.0 / tip_stiffness();  // mm
    const double u = tip(DQ_DSP), v = tip(DQ_VEL);
    EXPECT_NEAR(std::sqrt(std::pow(u - us, 2) + std::pow(v / w, 2)), us, 0.01 * us);
  }
}

TEST(DynamicJob, ImpulseLoadSetsTheTipSwinging) {
  // 10 kN in X from 0.1 s to 0.2 s, falling to 0 at 0.3 s. Once the force
  // is gone the tip swings with the amplitude |int p(t) exp(i w t) dt| / (m w).
  JobFolder d;
  DynJob j;
  j.v0 = 0.0;
  j.nstage = 151;
  write_job(d, j);
  set_field(d, "CANTL.L5R", "No. of Nodes with Impulse Loads", 49, 53, "1");
  kxtest::replace_text(d, "CANTL.L5R", "(kN)  (#)  (#)\n\n0 /",
          "(kN)  (#)  (#)\n\n    4    1   0.1   10.0   0.2   10.0   0.3    0.0   0.3    0.0  1  1 /\n0 /");
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  const double w = omega(), m = TIPMASS * 1e-6;
  double re = 0, im = 0;
  const int steps = 30000;
  for (int i = 0; i < steps; ++i) {
    const double t = 0.1 + (i + 0.5) * 0.2 / steps;
    const double p = t < 0.2 ? 10.0 : 10.0 * (0.3 - t) / 0.1;
    re += p * std::cos(w * t) * 0.2 / steps;
    im += p * std::sin(w * t) * 0.2 / steps;
  }
  const double want = std::sqrt(re * re + im * im) / (m * w);
  const double u = tip(DQ_DSP), v = tip(DQ_VEL);
  ASSERT_GT(STG().TIME, 0.5);
  ASSERT_GT(want, 0.1);
  EXPECT_NEAR(std::sqrt(u * u + (v / w) * (v / w)), want, 0.01 * want);
}

TEST(DynamicJob, ModalDampingOverEveryNodeOfAFineCantilever) {
  // Forty members with self-weight mass at every node: 80 mass equations,
  // whose dense damping block (3240 entries) is larger than the triplet
  // arrays of the stiffness alone. The effective stiffness must hold it.
  JobFolder d;
  DynJob j;
  j.damping = 2;
  j.xi = 5.0;
  j.nstage = 4;
  write_job(d, j);
  set_field(d, "KX5.AUX", "Second Mode", 36, 40, "2");
  set_field(d, "KX5.AUX", "Damping Ratio of Second Mode", 36, 45, "5.0");
  set_field(d, "KX5.AUX", "Self-Weight Mass Factor", 36, 45, "1.0");
  set_field(d, "CANT.S5R", "No. of Members", 51, 55, "40");
  set_field(d, "CANT.S5R", "No. of Nodes", 51, 55, "41");
  kxtest::replace_text(d, "CANT.S5R", "    1      0      0     4   1      0   1000 /", "    1      0      0    41   1      0     75 /");
  kxtest::replace_text(d, "CANT.S5R", "    1    1    2     1    3    1    1 /", "    1    1    2     1   40    1    1 /");
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  const std::string e5e = d.read("CANTL.E5E");
  EXPECT_NE(e5e.find("Number of Modes Considered            :   80"), std::string::npos);
  // The damping acts in modes 1 and 2 only.
  EXPECT_NE(e5e.find("\n                    1       5.00         41       0.00\n"
                     "                    2       5.00         42       0.00\n"
                     "                    3       0.00 "),
            std::string::npos)
      << e5e;
  EXPECT_NE(tip(DQ_DSP), 0.0);
}

TEST(DynamicJob, RestartFromASeedRunsTheEigenAnalysisFirst) {
  // The first run ends on an output stage and leaves its state in the seed;
  // the restart (without initial velocities) continues the free vibration.
  JobFolder d;
  DynJob j;
  j.nstage = 51;
  write_job(d, j);
  set_field(d, "KOLVEX.JOB", "Results Files", 46, 52, "1");
  auto r1 = kxtest::run(d);
  ASSERT_EQ(r1.status, 0) << r1.out;
  ASSERT_TRUE(d.exists("CANT_03.A5R"));
  const double u1 = tip(DQ_DSP), v1 = tip(DQ_VEL);

  JobFolder e;
  DynJob k = j;
  k.seed = "CANT_03";
  k.v0 = 0.0;
  write_job(e, k);
  e.write("CANT_03.A5R", d.read("CANT_03.A5R"));
  auto r2 = kxtest::run(e);
  ASSERT_EQ(r2.status, 0) << r2.out;
  EXPECT_LT(r2.out.find("STORING EIGEN RESULTS"), r2.out.find("LOAD STAGE NO."));
  EXPECT_EQ(r2.out.find("STORING EIGEN RESULTS"), r2.out.rfind("STORING EIGEN RESULTS"));
  const double w = omega();
  const double A1 = std::sqrt(u1 * u1 + (v1 / w) * (v1 / w));
  const double u2 = tip(DQ_DSP), v2 = tip(DQ_VEL);
  const double A2 = std::sqrt(u2 * u2 + (v2 / w) * (v2 / w));
  EXPECT_GT(A1, 1.0);
  EXPECT_NEAR(A2, A1, 0.01 * A1);
  EXPECT_GT(std::fabs(u2 - u1), 0.1 * A1);  // it moved on from the seed state
}

TEST(DynamicJob, PortalExampleUnderItsGroundRecord) {
  // The example of examples/portal-eqr: a layered reinforced-concrete portal
  // under the ground-acceleration record shipped with it.
  JobFolder d;
  d.copy_example("portal-eqr");
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_NE(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
  EXPECT_TRUE(d.exists("PGRAV.E5E"));
  // Every tenth step is an output stage; results option 4 keeps the binary
  // results of the last block only.
  EXPECT_TRUE(d.exists("PORT_31.A5E"));
  EXPECT_FALSE(d.exists("PORT_32.A5E"));
  EXPECT_TRUE(d.exists("PORT_31.A5R"));
  EXPECT_FALSE(d.exists("PORT_30.A5R"));
  // Rayleigh damping of 5 % in the first two modes.
  const std::string e5e = d.read("PGRAV.E5E");
  EXPECT_NE(e5e.find("\n                    1       5.00 "), std::string::npos) << e5e;
  EXPECT_NE(e5e.find("\n                    2       5.00 "), std::string::npos) << e5e;
  // The floor sways under the record (about 2 mm at 0.2 s) and keeps its
  // weight: the beam nodes hang below their level.
  const std::string a5e = d.read("PORT_05.A5E");
  const size_t t = a5e.find("JOINT DISPLACEMENTS");
  ASSERT_NE(t, std::string::npos);
  std::istringstream rows(a5e.substr(a5e.find("\n                    4 ", t)));
  int node = 0;
  double x = 0, y = 0;
  rows >> node >> x >> y;
  EXPECT_EQ(node, 4);
  EXPECT_GT(std::fabs(x), 1.0);
  EXPECT_LT(y, 0.0);
  for (int n : {3, 4, 5}) EXPECT_LT(STATE().DISP(dof(n, 2)), 0.0) << n;
}

TEST(DynamicJob, LapackIsLoadedOnlyForALargeEigenAnalysis) {
  // A broken copy of the library first on the search path: the example
  // without eigen analysis and a fine cantilever of 80 mass equations (the
  // published path) run to their end without it; at 500 mass equations the
  // eigen analysis needs it and stops with the engine's error. With the
  // system's library the same job runs.
  JobFolder broken;
  broken.write(kLapackLibrary, "not a shared library\n");
  auto framecore = [&](const JobFolder& d, bool with_broken) {
    const std::string env = with_broken ? "LD_LIBRARY_PATH='" + broken.path() + "' " : "";
    const std::string cmd =
        "cd '" + d.path() + "' && " + env + "'" + KX_FRAMECORE + "' < /dev/null > console.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  };
  // Self-weight masses at every node of a cantilever of `members` members.
  auto fine = [](const JobFolder& d, int members) {
    DynJob j;
    j.nstage = 2;
    write_job(d, j);
    set_field(d, "KX5.AUX", "Self-Weight Mass Factor", 36, 45, "1.0");
    set_field(d, "CANT.S5R", "No. of Members", 51, 55, std::to_string(members));
    set_field(d, "CANT.S5R", "No. of Nodes", 51, 55, std::to_string(members + 1));
    char nodes[64], memb[64];
    std::snprintf(nodes, sizeof nodes, "    1      0      0  %4d   1      0  %5d /", members + 1, 3000 / members);
    std::snprintf(memb, sizeof memb, "    1    1    2     1 %4d    1    1 /", members);
    kxtest::replace_text(d, "CANT.S5R", "    1      0      0     4   1      0   1000 /", nodes);
    kxtest::replace_text(d, "CANT.S5R", "    1    1    2     1    3    1    1 /", memb);
  };
  auto modes = [](const JobFolder& d, int n) {
    char line[64];
    std::snprintf(line, sizeof line, "Number of Modes Considered            : %4d", n);
    return d.exists("CANTL.E5E") && d.read("CANTL.E5E").find(line) != std::string::npos;
  };
  {
    JobFolder d;
    d.copy_example("cantilever");
    EXPECT_EQ(framecore(d, true), 0) << d.read("console.txt");
  }
  {
    JobFolder d;
    fine(d, 40);
    EXPECT_EQ(framecore(d, true), 0) << d.read("console.txt");
    EXPECT_TRUE(modes(d, 80));
  }
  {
    JobFolder d;
    fine(d, 250);
    EXPECT_EQ(framecore(d, true), 1);
    const std::string con = d.read("console.txt");
    const std::string want = " ERROR: THE LAPACK LIBRARY CANNOT BE LOADED:\n        " + broken.path() + "/" +
                             kLapackLibrary + ": ";
    const size_t at = con.find(want);
    ASSERT_NE(at, std::string::npos) << con;
    EXPECT_NE(con.find("\n        ERROR IN EIGEN ANALYSIS!\n", at), std::string::npos) << con;
    EXPECT_FALSE(d.exists("CANTL.E5E"));
  }
  {
    JobFolder d;
    fine(d, 250);
    EXPECT_EQ(framecore(d, false), 0) << d.read("console.txt");
    EXPECT_TRUE(modes(d, 500));
  }
}

// A frame of 24 bays (6 m) and 10 storeys (3.5 m), one element a member,
// with self-weight masses: 500 mass equations (each free node in X and Y),
// above the published path's order, so the eigen analysis goes through
// LAPACK and computes the shapes of the two damping modes only. Its eigen
// results file is the one of the reference path, which computes every
// mode's shape densely; every period agrees to 1e-10 and the damping modes'
// shapes to round-off.
TEST(DynamicJob, LargeEigenAnalysisComputesWhatTheRunUses) {
  auto run = [](JobFolder& d, bool reference, EigenOut* again) {
    DynJob j;
    j.nstage = 2;
    j.damping = 1;
    j.xi = 5.0;
    j.mode2 = 2;
    j.xi2 = 5.0;
    j.massfac = 1.0;
    write_job(d, j);
    kxtest::replace_text(d, "CANT.S5R", "    1      0      0     4   1      0   1000 /",
                         "    1      0      0    25   1   6000      0   11  25      0   3500 /");
    kxtest::replace_text(d, "CANT.S5R", "    1    1    2     1    3    1    1 /",
                         "    1    1   26     1   25    1    1   10   25   25 /\n"
                         "  251   26   27     1   24    1    1   10   24   25 /");
    kxtest::replace_text(d, "CANT.S5R", "    1   1   1   1 /", "    1   1   1   1   25   1 /");
    set_field(d, "CANT.S5R", "No. of Members", 51, 55, "490");
    set_field(d, "CANT.S5R", "No. of Nodes", 51, 55, "275");
    set_field(d, "CANT.S5R", "No. of Support Nodes", 51, 55, "25");
    set_field(d, "CANT.S5R", "No. of Support Restraints", 51, 55, "75");
    eigen_reference_path() = reference;
    auto r = kxtest::run(d);
    EXPECT_EQ(r.status, 0) << r.out;
    if (again != nullptr) {
      // The same analysis again on the run's last stiffness.
      Model& M = MDL();
      State& S = STATE();
      DYNEIGEN(DYN(), dense_stiffness(DYN()), M.MODE1, M.MODE2, M.XI1, M.XI2, S.RAYA0, S.RAYA1, S.DTCRIT, *again);
    }
    eigen_reference_path() = false;
    return d.read("CANTL.E5E");
  };
  JobFolder a, b;
  EigenOut ea, eb;
  const std::string fa = run(a, false, &ea);
  ASSERT_EQ(ea.n, 500);
  ASSERT_GT(ea.n, kPublishedPathMax);
  EXPECT_EQ(ea.modes, (std::vector<int>{1, 2}));
  EXPECT_EQ(ea.shapes.size(), 1000u);
  const std::string fb = run(b, true, &eb);
  ASSERT_EQ(eb.n, 500);
  EXPECT_EQ(eb.modes.size(), 500u);
  EXPECT_EQ(fa, fb);
  EXPECT_NE(fa.find("Number of Modes Considered            :  500"), std::string::npos);
  for (int r = 1; r <= 500; ++r)
    EXPECT_NEAR(ea.period[static_cast<size_t>(r)], eb.period[static_cast<size_t>(r)], 1e-10 * eb.period[static_cast<size_t>(r)])
        << "mode " << r;
  for (int r = 1; r <= 2; ++r) {
    double big = 0;
    for (int j = 1; j <= 500; ++j) big = std::max(big, std::fabs(eb.shape(j, r)));
    for (int j = 1; j <= 500; ++j) EXPECT_NEAR(ea.shape(j, r), eb.shape(j, r), 1e-9 * big) << "mode " << r << ", " << j;
  }
}
