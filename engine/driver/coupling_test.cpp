// Coupled runs end to end: the engine's coupling against the test
// coordinator over TCP on 127.0.0.1, exchange files and console pipes.
#include "driver/coupling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "runtime/runtime.h"
#include "testkit/coordinator.h"
#include "testkit/engine.h"

using namespace kx;
using kxtest::CoordConfig;
using kxtest::Coordinator;
using kxtest::TestFrame;

namespace {

// The waits are cut from the defaults of 60 s for connecting and 600 s for a reply, so a run whose
// link fails ends within seconds instead of holding up the tests.
const char* const FAST_INI = "address = 127.0.0.1\nconnect_timeout = 5\nretry_pause = 20\nreply_timeout = 10\n";

// The script of one run. dyn carries the input of COUPLEDYN (XI1, XI2, MODE1, MODE2) and is used
// only when dynamic is set.
struct Drive {
  int stages = 2, iters = 3;
  bool dynamic = false;
  CoupledDynamics dyn;
};

// What drive hands back. status stays 0 unless the engine stops; disp and reac then hold only the
// iterations finished before the stop.
struct EngineRun {
  int status = 0;
  std::string console;
  std::vector<std::vector<double>> disp, reac;  // per iteration, equation order
  CoupledDynamics dyn;
};

// Load factor of a stage: 0.5 in stage 1, 1.0 in stage 2.
double factor(int stage) { return 0.5 * stage; }
// Running number over all stages, from 1: with 3 iterations a stage, stage 2 iteration 1 is number
// 4. It selects the stiffness in TestFrame, and less 1 it is the index into EngineRun::disp.
int iteration_no(const Drive& dr, int st, int it) { return (st - 1) * dr.iters + it; }

// Entry 0 is unused. The values 101, 102, ... all differ, so a shifted or swapped equation shows
// up when the coordinator's copy is compared.
std::vector<double> masses(const TestFrame& fr) {
  std::vector<double> m(static_cast<size_t>(fr.NDOF) + 1, 0.0);
  for (int i = 1; i <= fr.NDOF; ++i) m[static_cast<size_t>(i)] = 100.0 + i;
  return m;
}

// Plays the engine's side of a coupled run of the test frame: set-up, the
// iterations of every stage, the stage-end handshakes and the dynamic
// exchange after stage 1.
EngineRun drive(const TestFrame& fr, Coordinator& co, const kxtest::JobFolder& d, Drive dr) {
  EngineRun r;
  // The typed answers for mode 1: the communication mode, then the port. In modes 2 and 3 the
  // engine reads from the coordinator's stream instead.
  std::istringstream tin("1\n" + std::to_string(co.port) + "\n");
  std::ostringstream tout;
  std::istream* in = co.cfg.mode == 1 ? static_cast<std::istream*>(&tin) : co.engine_in.get();
  std::ostream* out = co.cfg.mode == 1 ? static_cast<std::ostream*>(&tout) : co.engine_out.get();
  // IO() is shared by the whole process. It must be put back before drive returns, on the error
  // path too, because in mode 1 it points at streams local to this function.
  EngineIO saved = IO();
  IO() = EngineIO{out, in, d.path()};
  try {
    COUPLESETUP(fr.NDOF, fr.NDOFT, fr.EQNUM.data());
    for (int st = 1; st <= dr.stages; ++st) {
      // 28 places give entries 1 to 27, with entry 0 unused. The arrays live outside the iteration
      // loop because COUPLESTAGE needs them as the last iteration left them.
      std::vector<double> FEXT, FINT(28, 0.0), DISP, SUPREAC(28, 0.0);
      for (int it = 1; it <= dr.iters; ++it) {
        FEXT = fr.fext(factor(st));
        // COUPLEXCH leaves the loads of the prescribed displacements in FINT, so each iteration
        // has to start from zero again.
        std::fill(FINT.begin(), FINT.end(), 0.0);
        DISP = fr.prescribed();
        // Comes after FEXT is filled and before the first COUPLEADD: it clears the stiffness and
        // in scheme 2 also renumbers FEXT in place. That is why FEXT is built anew in each
        // iteration and not reused.
        COUPLEBEGIN(FEXT.data());
        for (size_t m = 0; m < fr.memb.size(); ++m) {
          int dofs[6];
          double k[6][6];
          // The running number passed here is the one expect_standalone passes to solve and dense,
          // so both sides work with the same stiffness.
          fr.matrix(m, iteration_no(dr, st, it), dofs, k);
          COUPLEADD(dofs, k);
        }
        COUPLEXCH({FEXT.data(), FINT.data(), DISP.data(), SUPREAC.data()});
        r.disp.push_back(DISP);
        r.reac.push_back(SUPREAC);
      }
      COUPLESTAGE({FEXT.data(), FINT.data(), DISP.data(), SUPREAC.data()});
      // The dynamic exchange follows the stage-end handshake of stage 1 and happens once; the
      // coordinator expects it between the two stages.
      if (dr.dynamic && st == 1) {
        r.dyn = dr.dyn;
        // The temporary vector lives until the end of the full expression, so its pointer stays
        // valid for the whole call.
        COUPLEDYN(masses(fr).data(), r.dyn);
      }
    }
  } catch (const EngineStop& s) {
    // A stop becomes a plain status, so the clean-up below runs for failed runs as well and the
    // fault tests can look at the message.
    r.status = s.status;
  }
  // The order matters: the output is flushed while the coordinator can still read it, and
  // reset_coupling closes the link before join waits, so a coordinator still reading from the
  // connection sees its end.
  out->flush();
  IO() = saved;
  reset_coupling();
  co.join();
  // In mode 1 the console text is in tout; in the other modes it is what the coordinator collected
  // in co.lines, read only after join.
  r.console = co.cfg.mode == 1 ? tout.str() : "";
  for (const std::string& l : co.lines) r.console += l + "\n";
  return r;
}

// Largest difference in entries from..to over the largest size in b, not entry by entry: b = (4,
// 2) and a = (4, 2.002) give 0.002 / 4 = 0.0005. If b is all zero the result is infinite or not a
// number, and an EXPECT_LT on it fails.
double rel_diff(const std::vector<double>& a, const std::vector<double>& b, int from, int to) {
  double num = 0, den = 0;
  for (int i = from; i <= to; ++i) {
    num = std::max(num, std::fabs(a[static_cast<size_t>(i)] - b[static_cast<size_t>(i)]));
    den = std::max(den, std::fabs(b[static_cast<size_t>(i)]));
  }
  return num / den;
}

// The run's displacements and reactions against the stand-alone solution of
// the same frame under the same loads and stiffness.
void expect_standalone(const TestFrame& fr, const Drive& dr, const EngineRun& r) {
  // Keeps the indexing of r.disp below in range. A failed ASSERT leaves only this function; the
  // calling test goes on.
  ASSERT_EQ(r.disp.size(), static_cast<size_t>(dr.stages * dr.iters));
  for (int st = 1; st <= dr.stages; ++st)
    for (int it = 1; it <= dr.iters; ++it) {
      size_t n = static_cast<size_t>(iteration_no(dr, st, it) - 1);
      std::vector<double> ref = fr.solve(iteration_no(dr, st, it), factor(st));
      EXPECT_LT(rel_diff(r.disp[n], ref, 1, fr.NDOF), 1e-12) << "stage " << st << " iteration " << it;
      // Restrained equations keep their prescribed values; reactions.
      auto K = fr.dense(iteration_no(dr, st, it));
      auto P = fr.prescribed(), F = fr.fext(factor(st));
      std::vector<double> full = ref, reac(28, 0.0);
      // ref ends at entry NDOF, so push_back first creates entry j and the assignment then fills
      // it. This relies on solve returning exactly NDOF + 1 entries.
      for (int j = fr.NDOF + 1; j <= fr.NDOFT; ++j) full.push_back(0), full[static_cast<size_t>(j)] = P[static_cast<size_t>(j)];
      for (int k = fr.NDOF + 1; k <= fr.NDOFT; ++k) {
        double s = 0;
        for (int j = 1; j <= fr.NDOFT; ++j) s += K[static_cast<size_t>((k - 1) * fr.NDOFT + j - 1)] * full[static_cast<size_t>(j)];
        // Reaction of a restrained equation: its row of the full stiffness times all
        // displacements, less the load applied on it.
        reac[static_cast<size_t>(k)] = s - F[static_cast<size_t>(k)];
        // Compared exactly, since prescribed values must pass through the exchange unchanged.
        EXPECT_EQ(r.disp[n][static_cast<size_t>(k)], P[static_cast<size_t>(k)]);
      }
      EXPECT_LT(rel_diff(r.reac[n], reac, fr.NDOF + 1, fr.NDOFT), 1e-10);
    }
}

// Interface stiffness and condensed forces computed independently by dense
// elimination: S = K_BB - K_BI K_II^-1 K_IB, FB = F_B - K_BI K_II^-1 F_I.
void schur(const TestFrame& fr, int it, double f, const std::vector<int>& iface, std::vector<double>& S,
           std::vector<double>& FB) {
  auto K = fr.dense(it);
  auto F = fr.fext(f), P = fr.prescribed();
  const int n = fr.NDOF, nt = fr.NDOFT;
  std::vector<double> rhs(static_cast<size_t>(n) + 1);
  // Moves the prescribed displacements to the right-hand side: F(i) less the sum of K(i,j) P(j)
  // over the restrained j. The result takes the place of F in the formula above, so the
  // elimination deals with free equations only.
  for (int i = 1; i <= n; ++i) {
    rhs[static_cast<size_t>(i)] = F[static_cast<size_t>(i)];
    for (int j = n + 1; j <= nt; ++j) rhs[static_cast<size_t>(i)] -= K[static_cast<size_t>((i - 1) * nt + j - 1)] * P[static_cast<size_t>(j)];
  }
  kxtest::schur(K, nt, [&](int e) { return rhs[static_cast<size_t>(e)]; }, n, iface, S, FB);
}

void write_ini(const kxtest::JobFolder& d) { d.write("COUPLING.INI", FAST_INI); }

// ----------------------------------------------------------------- scheme 1

TEST(Coupling, TcpSchemeOneMatchesStandAloneAndRepeatsTheStageEndUntilAccepted) {
  kxtest::JobFolder d;
  write_ini(d);
  TestFrame fr;
  CoordConfig c;
  c.mode = 1;
  c.ndof = fr.NDOF;
  // Two stage ends are refused and the third is accepted, so each stage makes 3 iterations + 3
  // stage ends = 6 exchanges, 12 in the run.
  c.stage_retries = 2;
  Coordinator co(c);
  Drive dr;
  EngineRun r = drive(fr, co, d, dr);
  ASSERT_EQ(r.status, 0) << r.console << co.error;
  expect_standalone(fr, dr, r);

  // Per iteration: NDOF reals, one 16-byte record per non-zero entry of the
  // free-free lower triangle in column order, then "##"; at the stage end the
  // same data with "$$", once per reply until "$$" came back.
  ASSERT_EQ(co.ex.size(), static_cast<size_t>(dr.stages * (dr.iters + 3)));
  size_t e = 0;
  for (int st = 1; st <= dr.stages; ++st) {
    for (int it = 1; it <= dr.iters; ++it, ++e) {
      const auto& x = co.ex[e];
      EXPECT_EQ(x.marker, "##");
      EXPECT_EQ(x.F.size(), static_cast<size_t>(fr.NDOF));
      auto K = fr.dense(iteration_no(dr, st, it));
      // Built column by column with p >= q, so the comparison by index also checks the order of
      // the records. Only exact zeros are left out; a tiny entry still needs its record.
      std::vector<kxtest::Rec> want;
      for (int q = 1; q <= fr.NDOF; ++q)
        for (int p = q; p <= fr.NDOF; ++p) {
          double v = K[static_cast<size_t>((p - 1) * fr.NDOFT + q - 1)];
          if (v != 0.0) want.push_back({p, q, v});
        }
      ASSERT_EQ(x.recs.size(), want.size());
      for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(x.recs[k].p, want[k].p);
        EXPECT_EQ(x.recs[k].q, want[k].q);
        EXPECT_NEAR(x.recs[k].v, want[k].v, 1e-9 * std::fabs(want[k].v));
      }
    }
    // e - 1 - round is the stage's last "##" exchange in every round. In stage 1 the iterations
    // are 0 to 2 and the stage ends 3 to 5; for the last, 5 - 1 - 2 = 2.
    for (int round = 0; round < 3; ++round, ++e) {
      const auto& x = co.ex[e];
      EXPECT_EQ(x.marker, "$$");
      EXPECT_EQ(x.F, co.ex[e - 1 - round].F);
      EXPECT_EQ(x.recs.size(), co.ex[e - 1 - round].recs.size());
    }
  }
  // Counts accepted stage ends, one a stage, although three were sent.
  EXPECT_EQ(co.stage_ends, dr.stages);
  EXPECT_FALSE(d.exists("fort.333"));
}

// ----------------------------------------------------------------- scheme 2

class CondensedTcp : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(CondensedTcp, CoordinatorReceivesTheSchurComplementAndResultsMatchStandAlone) {
  kxtest::JobFolder d;
  write_ini(d);
  TestFrame fr;
  CoordConfig c;
  c.mode = 1;
  c.scheme = 2;
  c.ndof = fr.NDOF;
  c.iface = GetParam();
  // A list holding just -1 is a mark, not an equation number: the parameters are listed where NDOF
  // is not at hand. It becomes all free equations in falling order, so a mix-up of interface order
  // and equation order would show.
  if (c.iface.size() == 1 && c.iface[0] < 0) {  // every free equation on the interface
    c.iface.clear();
    for (int e = fr.NDOF; e >= 1; --e) c.iface.push_back(e);
  }
  Coordinator co(c);
  Drive dr;
  EngineRun r = drive(fr, co, d, dr);
  ASSERT_EQ(r.status, 0) << r.console << co.error;
  expect_standalone(fr, dr, r);
  const size_t m = co.cfg.iface.size();
  size_t e = 0;
  for (int st = 1; st <= dr.stages; ++st) {
    std::vector<double> S, FB;
    for (int it = 1; it <= dr.iters; ++it, ++e) {
      const auto& x = co.ex[e];
      ASSERT_EQ(x.marker, "##");
      schur(fr, iteration_no(dr, st, it), factor(st), co.cfg.iface, S, FB);
      // One triangle of the symmetric matrix with its diagonal: 5 interface equations give 5 * 6 /
      // 2 = 15 values.
      ASSERT_EQ(x.S.size(), m * (m + 1) / 2);
      // The tolerances scale with the largest entry, because a small entry of S or FB carries the
      // rounding error of the large terms it was formed from.
      double smax = 0, fmax = 0;
      for (double v : S) smax = std::max(smax, std::fabs(v));
      for (double v : FB) fmax = std::max(fmax, std::fabs(v));
      for (size_t k = 0; k < S.size(); ++k) EXPECT_NEAR(x.S[k], S[k], 1e-10 * smax) << k;
      for (size_t k = 0; k < FB.size(); ++k) EXPECT_NEAR(x.F[k], FB[k], 1e-10 * fmax) << k;
      // XB(k) is the displacement of IFACE(k).
      std::vector<double> ref = fr.solve(iteration_no(dr, st, it), factor(st));
      for (size_t k = 0; k < m; ++k)
        EXPECT_NEAR(x.answer[k], ref[static_cast<size_t>(co.cfg.iface[k])], 1e-12 * std::fabs(ref[static_cast<size_t>(co.cfg.iface[k])]) + 1e-15);
    }
    // The stage end resends the condensed data of the stage's last iteration.
    EXPECT_EQ(co.ex[e].marker, "$$");
    // Exact equality, since the stage end sends the same data again and computes nothing new.
    EXPECT_EQ(co.ex[e].S, co.ex[e - 1].S);
    EXPECT_EQ(co.ex[e].F, co.ex[e - 1].F);
    // Steps over a single stage end. If stage_retries were set in this test, the refused ones
    // would have to be skipped too.
    ++e;
  }
}

INSTANTIATE_TEST_SUITE_P(InterfaceLists, CondensedTcp,
                         ::testing::Values(std::vector<int>{15, 4, 9, 10, 2},  // the coordinator's own order
                                           std::vector<int>{},                  // nothing condensed
                                           std::vector<int>{-1}));              // no interior equation

// ----------------------------------------------------------------- carriers

struct CarrierCase {
  int mode, scheme;
};

class Carriers : public ::testing::TestWithParam<CarrierCase> {};

TEST_P(Carriers, SameJobSameResultsAndStatusLinesInTheLog) {
  kxtest::JobFolder d;
  write_ini(d);
  TestFrame fr;
  CoordConfig c;
  c.mode = GetParam().mode;
  c.scheme = GetParam().scheme;
  c.ndof = fr.NDOF;
  c.dir = d.path();
  if (c.scheme == 2) c.iface = {15, 4, 9, 10, 2};
  Coordinator co(c);
  Drive dr;
  EngineRun r = drive(fr, co, d, dr);
  ASSERT_EQ(r.status, 0) << r.console << co.error;
  expect_standalone(fr, dr, r);
  EXPECT_EQ(co.stage_ends, dr.stages);
  // Only scheme 2 logs its iterations: 3 pairs of lines and one stage-end line make 7 lines a
  // stage, while scheme 1 logs just the stage-end line.
  if (c.mode == 2) {
    std::string want;
    for (int st = 1; st <= dr.stages; ++st) {
      if (c.scheme == 2)
        for (int it = 1; it <= dr.iters; ++it) want += "Write S and F - OK\nRead  D - OK\n";
      want += "GotoNextLoadStage - OK\n";
    }
    EXPECT_EQ(d.read("fort.333"), want);
    EXPECT_TRUE(d.exists("Tovan_In.bin"));
    EXPECT_TRUE(d.exists("Tovan_Out.bin"));  // the engine deletes no exchange file
  } else {
    EXPECT_FALSE(d.exists("fort.333"));
  }
  // Console: the mode prompt, then markers and pauses only.
  ASSERT_FALSE(co.lines.empty());
  EXPECT_EQ(co.lines[0], " Enter Communication Mode: ##");
}

INSTANTIATE_TEST_SUITE_P(FilesAndStreams, Carriers,
                         ::testing::Values(CarrierCase{2, 1}, CarrierCase{2, 2}, CarrierCase{3, 1},
                                           CarrierCase{3, 2}));

// ----------------------------------------------------------------- dynamics

TEST(Coupling, DynamicExchangeSendsMassesAndFormsRayleighDamping) {
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    kxtest::JobFolder d;
    write_ini(d);
    TestFrame fr;
    CoordConfig c;
    c.mode = mode;
    c.ndof = fr.NDOF;
    c.dir = d.path();
    c.dynamic = true;
    // The circular frequencies are the square roots 10, 20 and 50; the last value, being negative,
    // has none and tests that case.
    c.eig = {100.0, 400.0, 2500.0, -1.0};
    Coordinator co(c);
    Drive dr;
    dr.dynamic = true;
    dr.dyn.XI1 = 0.05;
    dr.dyn.XI2 = 0.02;
    dr.dyn.MODE1 = 1;
    dr.dyn.MODE2 = 3;
    EngineRun r = drive(fr, co, d, dr);
    ASSERT_EQ(r.status, 0) << r.console << co.error;
    auto dyn = std::find_if(co.ex.begin(), co.ex.end(), [](const kxtest::Exchange& x) { return x.dynamic; });
    ASSERT_NE(dyn, co.ex.end());
    std::vector<double> m = masses(fr);
    // begin() + 1 drops the unused entry 0. The masses must arrive bit for bit.
    EXPECT_EQ(dyn->F, std::vector<double>(m.begin() + 1, m.end()));
    EXPECT_FALSE(dyn->recs.empty());
    double w1 = 10, w2 = 50;
    // Solves XI = a0 / (2 w) + a1 w / 2 for the two chosen modes. Here a1 = 2 * 0.01 * 50 / 2400 =
    // 0.000417 and a0 = 1 - 100 * a1 = 0.9583; at w = 10 that gives back 0.0479 + 0.0021 = 0.05.
    double a1 = 2 * (0.02 - 0.05 * w1 / w2) * w2 / (w2 * w2 - w1 * w1), a0 = 2 * 0.05 * w1 - w1 * w1 * a1;
    EXPECT_NEAR(r.dyn.RAYA1, a1, 1e-15);
    EXPECT_NEAR(r.dyn.RAYA0, a0, 1e-12);
    EXPECT_NEAR(r.dyn.PERIOD[2], 6.28318530717958 / 20, 1e-14);
    EXPECT_EQ(r.dyn.PERIOD[4], 0.0);  // no period for a non-positive eigenvalue
    // The two modes that fix the coefficients must return their own ratios, in percent: 0.05 as 5
    // and 0.02 as 2.
    EXPECT_NEAR(r.dyn.DAMPING[1], 5.0, 1e-10);
    EXPECT_NEAR(r.dyn.DAMPING[3], 2.0, 1e-10);
    if (mode == 2)
      EXPECT_EQ(d.read("fort.333"),
                "GotoNextLoadStage - OK\nwrite DTovan_In\nread num eigen\nread eigen values\nGotoNextLoadStage - OK\n");
  }
}

// ----------------------------------------------------------------- faults

struct FaultCase {
  // One fault and the message it must cause. mode2 goes into MODE2 and matters only with dynamic
  // set; message leaves out the leading blank and the line end, which the test adds.
  const char* name;
  CoordConfig cfg;
  bool dynamic;
  int mode2;
  const char* message;
};

CoordConfig base(int mode) {
  TestFrame fr;
  CoordConfig c;
  c.mode = mode;
  c.ndof = fr.NDOF;
  // Shorter than the engine's reply time-out of 10 s in FAST_INI.
  c.timeout_ms = 5000;
  return c;
}

std::vector<FaultCase> fault_cases() {
  std::vector<FaultCase> v;
  CoordConfig c = base(1);
  c.close_after = 20;
  v.push_back({"closed mid-receive", c, false, 0,
               "*ERROR* COUPLING LINK FAILED (code 84215045): CONNECTION CLOSED BY THE COORDINATOR"});
  c = base(2);
  // The full answer is 18 displacements of 8 bytes, 144 in all; half of it arrives.
  c.short_out = true;
  v.push_back({"short exchange file", c, false, 0, "*ERROR* EXCHANGE FILE Tovan_Out.bin IS TOO SHORT: 72 OF 144 BYTES."});
  c = base(1);
  c.scheme_sent = 3;
  v.push_back({"scheme word", c, false, 0, "*ERROR* COUPLING VALUE OUT OF RANGE: ISCHEME = 3, ALLOWED 1 TO 2."});
  c = base(1);
  c.scheme = 2;
  c.iface = {1, 2};
  // One more than the 18 free equations, the smallest count out of range.
  c.niface_sent = 19;
  v.push_back({"interface count", c, false, 0, "*ERROR* COUPLING VALUE OUT OF RANGE: NIFACE = 19, ALLOWED 0 TO 18."});
  c = base(2);
  c.scheme = 2;
  // Each number is in range by itself. The message names the position of the second appearance, 3,
  // not the first.
  c.iface = {3, 7, 3};
  v.push_back({"repeated interface", c, false, 0, "*ERROR* COUPLING VALUE OUT OF RANGE: IFACE(3) = 3 IS REPEATED."});
  c = base(3);
  c.scheme = 2;
  c.iface = {5, 0};
  v.push_back({"interface number", c, false, 0, "*ERROR* COUPLING VALUE OUT OF RANGE: IFACE(2) = 0, ALLOWED 1 TO 18."});
  c = base(2);
  c.mode_sent = 7;
  v.push_back({"communication mode", c, false, 0,
               "*ERROR* COUPLING VALUE OUT OF RANGE: COMMUNICATION MODE = 7, ALLOWED 1 TO 3."});
  c = base(1);
  c.dynamic = true;
  c.eig = {1, 2};
  c.neig_sent = 19;
  v.push_back({"eigen count", c, true, 2, "*ERROR* COUPLING VALUE OUT OF RANGE: NEIG = 19, ALLOWED 0 TO 18."});
  c = base(2);
  c.dynamic = true;
  // MODE2 = 3 would pass a check against the 18 equations; the limit is the number of eigenvalues
  // that came back, here 2.
  c.eig = {1, 4};
  v.push_back({"damping mode", c, true, 3, "*ERROR* COUPLING VALUE OUT OF RANGE: MODE2 = 3, ALLOWED 1 TO 2."});
  return v;
}

TEST(Coupling, LinkFaultsAndBadValuesStopTheRunWithAnErrorMessage) {
  for (const FaultCase& fc : fault_cases()) {
    SCOPED_TRACE(fc.name);
    kxtest::JobFolder d;
    write_ini(d);
    TestFrame fr;
    CoordConfig c = fc.cfg;
    c.dir = d.path();
    Coordinator co(c);
    Drive dr;
    // One iteration is enough to reach each fault; the dynamic ones come after the stage end of
    // stage 1.
    dr.stages = 1;
    dr.iters = 1;
    dr.dynamic = fc.dynamic;
    dr.dyn.XI1 = 0.05;
    dr.dyn.XI2 = 0.02;
    dr.dyn.MODE2 = fc.mode2;
    EngineRun r = drive(fr, co, d, dr);
    EXPECT_EQ(r.status, 1);
    // With the line end included, a message that carries on after the expected text does not
    // match.
    EXPECT_NE(r.console.find(std::string(" ") + fc.message + "\n"), std::string::npos) << r.console;
    EXPECT_NE(r.console.find("        EXECUTION IS TERMINATED.*"), std::string::npos);
  }
}

TEST(Coupling, AddressAndTimeOutsComeFromTheSettingsFile) {
  struct Case {
    const char* ini;
    const char* message;
  };
  int port;
  {
    CoordConfig c = base(1);
    // Nobody connects to this coordinator, so it should give up at once. The inner block ends its
    // life before the cases run, which leaves a port number with no listener.
    c.timeout_ms = 1;
    Coordinator probe(c);  // a free port, closed again below
    port = probe.port;
  }
  // The first case shows that a section line counts in the line number. The second has valid
  // values, with a comment after the address, and gets as far as connecting; its text stops before
  // the port, which changes from run to run. The third is just below the lowest allowed value, 1.
  const Case cases[] = {
      {"[link]\naddress = 300.1.1.1\n", "*ERROR* COUPLING.INI LINE 2: BAD VALUE OF address: 300.1.1.1"},
      {"address = 127.0.0.1 ; loopback\nconnect_timeout = 1\nretry_pause = 50\n",
       "*ERROR* NO COORDINATOR AT 127.0.0.1 PORT "},
      {"reply_timeout = 0\n", "*ERROR* COUPLING.INI LINE 1: BAD VALUE OF reply_timeout: 0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.ini);
    kxtest::JobFolder d;
    d.write("coupling.ini", k.ini);  // found without regard to case
    std::istringstream in("1\n" + std::to_string(port) + "\n");
    std::ostringstream out;
    EngineIO saved = IO();
    IO() = EngineIO{&out, &in, d.path()};
    int status = 0;
    auto t0 = std::chrono::steady_clock::now();
    try {
      // Three free equations, none restrained, numbered as they stand. The runs stop before any
      // stiffness is needed.
      COUPLESETUP(3, 3, std::vector<int>{0, 1, 2, 3}.data());
    } catch (const EngineStop& s) {
      status = s.status;
    }
    IO() = saved;
    reset_coupling();
    // Shows that connect_timeout = 1 was obeyed: with the default of 60 s the second case would go
    // on far past this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.str().find(k.message), std::string::npos) << out.str();
  }
}

}  // namespace
