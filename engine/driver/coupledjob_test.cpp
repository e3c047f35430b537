// Whole coupled jobs: the example cantilever run as a substructure of the
// test coordinator over TCP on 127.0.0.1, exchange files and standard
// streams, against the stand-alone run of the same job.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/coupling.h"
#include "driver/dynamic.h"
#include "tables/geometry.h"
#include "driver/main.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stiffness.h"
#include "testkit/coordinator.h"
#include "testkit/tipmass_job.h"
#include "driver/stages.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using kxtest::CoordConfig;
using kxtest::Coordinator;
using kxtest::Exchange;
using kxtest::JobFolder;
using namespace kx;

namespace {

const char* const FAST_INI = "address = 127.0.0.1\nconnect_timeout = 5\nretry_pause = 20\nreply_timeout = 10\n";

// Rewrites the value of a labelled line of a job folder's file.
using kxtest::count;

struct JobRun {
  int status = -1;
  std::string out;
  int ndof = 0, ndoft = 0;
  std::vector<double> disp, reac;  // nodal order, one-based
  std::vector<int> eqnum;          // one-based
};

JobRun snapshot(int status, const std::string& out) {
  JobRun r;
  r.status = status;
  r.out = out;
  r.ndof = GEO().NDOF;
  r.ndoft = GEO().NDOFT;
  r.disp.assign(static_cast<size_t>(r.ndoft) + 1, 0.0);
  r.reac = r.disp;
  r.eqnum.assign(static_cast<size_t>(r.ndoft) + 1, 0);
  for (int k = 1; k <= r.ndoft; ++k) {
    r.disp[static_cast<size_t>(k)] = STATE().DISP(k);
    r.reac[static_cast<size_t>(k)] = STATE().SUPREAC(k);
    r.eqnum[static_cast<size_t>(k)] = GEO().EQNUM(k);
  }
  return r;
}

// The stand-alone run of the example, once for all tests.
const JobRun& standalone() {
  static const JobRun r = [] {
    JobFolder d;
    d.copy_example("cantilever");
    auto x = kxtest::run(d);
    return snapshot(x.status, x.out);
  }();
  return r;
}
// Iterations of the stand-alone run, counted from its iteration lines.
int standalone_iterations() {
  static const std::regex it(" {26}[ 0-9]{4}[0-9] {15}[ 0-9.]{10}");
  std::istringstream in(standalone().out);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += std::regex_match(l, it) ? 1 : 0;
  return n;
}
int standalone_stages() { return count(standalone().out, "LOAD STAGE NO.:"); }

// The example as a coupled job in d.
void coupled_job(const JobFolder& d, const std::string& ini = FAST_INI) {
  d.copy_example("cantilever");
  set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
  d.write("COUPLING.INI", ini);
}

CoordConfig config(const JobFolder& d, int mode, int scheme = 1) {
  CoordConfig c;
  c.mode = mode;
  c.scheme = scheme;
  c.ndof = standalone().ndof;
  c.dir = d.path();
  c.timeout_ms = 5000;
  return c;
}

// Runs the coupled job of d in-process against co; the console is what the
// engine printed (TCP) or the lines the coordinator saw.
JobRun run_coupled(const JobFolder& d, Coordinator& co) {
  std::istringstream tin("1\n" + std::to_string(co.port) + "\n");
  std::ostringstream tout;
  const bool tcp = co.cfg.mode == 1;
  int st = kx::run_engine(d.path(), tcp ? static_cast<std::istream&>(tin) : *co.engine_in,
                          tcp ? static_cast<std::ostream&>(tout) : *co.engine_out);
  JobRun r = snapshot(st, "");
  co.join();
  r.out = tout.str();
  for (const std::string& l : co.lines) r.out += l + "\n";
  return r;
}

double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

double rel_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double num = 0, den = 0;
  for (size_t i = 1; i < b.size(); ++i) {
    num = std::max(num, std::fabs(a[i] - b[i]));
    den = std::max(den, std::fabs(b[i]));
  }
  return den > 0 ? num / den : num;
}

void expect_standalone_results(const JobRun& r) {
  const JobRun& ref = standalone();
  ASSERT_EQ(ref.status, 0) << ref.out;
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
  ASSERT_EQ(r.disp.size(), ref.disp.size());
  EXPECT_LT(rel_diff(r.disp, ref.disp), 1e-12);
  EXPECT_LT(rel_diff(r.reac, ref.reac), 1e-10);
}

std::vector<const Exchange*> marked(const Coordinator& co, const std::string& marker) {
  std::vector<const Exchange*> v;
  for (const Exchange& e : co.ex)
    if (e.marker == marker && !e.dynamic) v.push_back(&e);
  return v;
}

// ----------------------------------------------------------------- TCP

TEST(CoupledJob, TcpFullStiffnessReproducesTheStandAloneRun) {
  ASSERT_EQ(standalone_stages(), 10);
  ASSERT_GT(standalone_iterations(), 4 * standalone_stages());  // a nonlinear run
  JobFolder d;
  coupled_job(d);
  CoordConfig c = config(d, 1);
  c.stage_retries = 2;  // two replies other than "$$" before each "$$"
  Coordinator co(c);
  JobRun r = run_coupled(d, co);
  ASSERT_EQ(r.status, 0) << r.out << co.error;
  expect_standalone_results(r);
  const int n = standalone().ndof;

  // One exchange per iteration of the stand-alone run: NDOF reals, then the
  // free-free lower triangle column by column, one 16-byte record per
  // non-zero entry, then "##"; NDOF reals back.
  auto its = marked(co, "##");
  EXPECT_EQ(static_cast<int>(its.size()), standalone_iterations());
  for (const Exchange* e : its) {
    ASSERT_EQ(e->F.size(), static_cast<size_t>(n));
    ASSERT_EQ(e->answer.size(), static_cast<size_t>(n));
    ASSERT_FALSE(e->recs.empty());
    for (size_t k = 0; k < e->recs.size(); ++k) {
      const kxtest::Rec& x = e->recs[k];
      EXPECT_TRUE(x.q >= 1 && x.q <= x.p && x.p <= n) << x.p << " " << x.q;
      EXPECT_NE(x.v, 0.0);
      if (k > 0) {
        const kxtest::Rec& y = e->recs[k - 1];
        EXPECT_TRUE(y.q < x.q || (y.q == x.q && y.p < x.p));
      }
    }
    // Every diagonal term of a frame without mechanism is there.
    EXPECT_EQ(std::count_if(e->recs.begin(), e->recs.end(), [](const kxtest::Rec& x) { return x.p == x.q; }), n);
  }

  // Stage ends: the data of the last iteration with "$$", sent again after
  // each reply other than "$$" and accepted on the third round.
  EXPECT_EQ(co.stage_ends, standalone_stages());
  ASSERT_EQ(marked(co, "$$").size(), static_cast<size_t>(3 * co.stage_ends));
  for (size_t k = 0; k + 1 < co.ex.size(); ++k) {
    if (co.ex[k].marker != "##" || co.ex[k + 1].marker != "$$") continue;
    for (size_t j = 1; j <= 3; ++j) {
      ASSERT_LT(k + j, co.ex.size());
      EXPECT_EQ(co.ex[k + j].marker, "$$");
      EXPECT_EQ(co.ex[k + j].F, co.ex[k].F);
      ASSERT_EQ(co.ex[k + j].recs.size(), co.ex[k].recs.size());
      for (size_t i = 0; i < co.ex[k].recs.size(); ++i) EXPECT_EQ(co.ex[k + j].recs[i].v, co.ex[k].recs[i].v);
    }
  }

  // A coupled run prints no banner, stage boxes or iteration lines.
  EXPECT_EQ(r.out.find("K o l v e x 5"), std::string::npos);
  EXPECT_EQ(r.out.find("LOAD STAGE NO."), std::string::npos);
  EXPECT_EQ(r.out.find("ITERATION"), std::string::npos);
  EXPECT_EQ(r.out.rfind(" Enter Communication Mode: ##\n Enter port number:\n", 0), 0u) << r.out;
  EXPECT_TRUE(d.exists("CANT_01.A5E"));
  EXPECT_FALSE(d.exists("fort.333"));
}

// Dense symmetric matrix of a scheme-1 stiffness list (row-major, n x n).
std::vector<double> dense(const Exchange& e, int n) {
  std::vector<double> a(static_cast<size_t>(n) * n, 0.0);
  for (const kxtest::Rec& x : e.recs) {
    a[static_cast<size_t>(x.p - 1) * n + (x.q - 1)] = x.v;
    a[static_cast<size_t>(x.q - 1) * n + (x.p - 1)] = x.v;
  }
  return a;
}

// S = K_BB - K_BI K_II^-1 K_IB and FB = F_B - K_BI K_II^-1 F_I, by dense
// elimination; S packed as the upper triangle row after row.
void schur(const std::vector<double>& K, const std::vector<double>& F, int n, const std::vector<int>& iface,
           std::vector<double>& S, std::vector<double>& FB) {
  kxtest::schur(K, n, [&](int e) { return F[static_cast<size_t>(e - 1)]; }, n, iface, S, FB);
}

TEST(CoupledJob, TcpCondensedStiffnessIsTheSchurComplementAndResultsMatch) {
  // The full stiffness of every iteration, from a run of the first scheme.
  JobFolder d1;
  coupled_job(d1);
  Coordinator full(config(d1, 1));
  JobRun r1 = run_coupled(d1, full);
  ASSERT_EQ(r1.status, 0) << r1.out << full.error;

  JobFolder d2;
  coupled_job(d2);
  CoordConfig c = config(d2, 1, 2);
  c.iface = {8, 3, 7};  // the coordinator's own order
  Coordinator co(c);
  JobRun r = run_coupled(d2, co);
  ASSERT_EQ(r.status, 0) << r.out << co.error;
  expect_standalone_results(r);

  const int n = standalone().ndof;
  auto its = marked(co, "##"), ref = marked(full, "##");
  ASSERT_EQ(its.size(), ref.size());
  for (size_t j = 0; j < its.size(); ++j) {
    std::vector<double> S, FB;
    schur(dense(*ref[j], n), ref[j]->F, n, c.iface, S, FB);
    ASSERT_EQ(its[j]->S.size(), 6u);
    ASSERT_EQ(its[j]->F.size(), 3u);
    std::vector<double> s1(S), f1(FB);
    s1.insert(s1.begin(), 0.0);
    f1.insert(f1.begin(), 0.0);
    std::vector<double> s2(its[j]->S), f2(its[j]->F);
    s2.insert(s2.begin(), 0.0);
    f2.insert(f2.begin(), 0.0);
    EXPECT_LT(rel_diff(s2, s1), 1e-9) << "exchange " << j;
    // The forces come out of the section analysis, whose layer solve stops
    // within a tolerance: displacements that differ by round-off (the two
    // runs solve different systems) can move them by more than round-off.
    EXPECT_LT(rel_diff(f2, f1), 1e-6) << "exchange " << j;
  }
  // XB(k) is the displacement of equation IFACE(k).
  const JobRun& sa = standalone();
  const std::vector<double>& xb = its.back()->answer;
  ASSERT_EQ(xb.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    int dof = static_cast<int>(std::find(sa.eqnum.begin() + 1, sa.eqnum.end(), c.iface[k]) - sa.eqnum.begin());
    EXPECT_NEAR(xb[k], sa.disp[static_cast<size_t>(dof)], 1e-12 * max_abs(sa.disp));
  }
  EXPECT_EQ(co.stage_ends, standalone_stages());
}

// ----------------------------------------------------------------- files and streams

struct CarrierCase {
  int mode, scheme;
};

class CoupledCarriers : public ::testing::TestWithParam<CarrierCase> {};

TEST_P(CoupledCarriers, SameJobSameResultsAndStatusLinesInTheLog) {
  JobFolder d;
  coupled_job(d);
  CoordConfig c = config(d, GetParam().mode, GetParam().scheme);
  if (c.scheme == 2) c.iface = {9, 1, 5, 4};
  Coordinator co(c);
  JobRun r = run_coupled(d, co);
  ASSERT_EQ(r.status, 0) << r.out << co.error;
  expect_standalone_results(r);
  EXPECT_EQ(static_cast<int>(marked(co, "##").size()), standalone_iterations());
  EXPECT_EQ(co.stage_ends, standalone_stages());
  ASSERT_FALSE(co.lines.empty());
  EXPECT_EQ(co.lines[0], " Enter Communication Mode: ##");
  if (c.mode == 2) {
    std::string want;
    for (const Exchange& e : co.ex)
      want += e.marker == "$$" ? "GotoNextLoadStage - OK\n" : c.scheme == 2 ? "Write S and F - OK\nRead  D - OK\n" : "";
    EXPECT_EQ(d.read("fort.333"), want);
  } else {
    EXPECT_FALSE(d.exists("fort.333"));
  }
}

INSTANTIATE_TEST_SUITE_P(FilesAndStreams, CoupledCarriers,
                         ::testing::Values(CarrierCase{2, 1}, CarrierCase{2, 2}, CarrierCase{3, 1},
                                           CarrierCase{3, 2}));

// The program itself on the standard streams: the binary stream goes onto
// the descriptor of its standard output, in order with the console lines.
TEST(CoupledJob, FrameCoreProgramOnItsStandardStreams) {
  JobFolder d;
  coupled_job(d);
  Coordinator co(config(d, 3));
  pid_t pid = co.spawn(d.path(), KX_FRAMECORE);
  ASSERT_GT(pid, 0);
  int status = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the program did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  co.join();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << co.error;
  EXPECT_EQ(static_cast<int>(marked(co, "##").size()), standalone_iterations());
  EXPECT_EQ(co.stage_ends, standalone_stages());
  // The coordinator's last answer is the final displacement of the free
  // equations.
  const JobRun& sa = standalone();
  auto its = marked(co, "##");
  ASSERT_FALSE(its.empty());
  for (int k = 1; k <= sa.ndoft; ++k) {
    int e = sa.eqnum[static_cast<size_t>(k)];
    if (e <= sa.ndof)
      EXPECT_NEAR(its.back()->answer[static_cast<size_t>(e - 1)], sa.disp[static_cast<size_t>(k)], 1e-12 * max_abs(sa.disp));
  }
  EXPECT_NE(std::find(co.lines.begin(), co.lines.end(), "*PROGRAM EXECUTION IS COMPLETED*"), co.lines.end());
}

// ----------------------------------------------------------------- faults

struct FaultCase {
  const char* name;
  int mode, scheme;
  std::vector<int> iface;
  long close_after;
  bool short_out;
  int scheme_sent;
  const char* ini;  // nullptr: the fast settings
  std::vector<std::string> message;
};

TEST(CoupledJob, LinkFaultsAndBadValuesStopTheRunWithAnErrorMessage) {
  const FaultCase cases[] = {
      {"closed mid-receive", 1, 1, {}, 20, false, 0, nullptr,
       {" *ERROR* COUPLING LINK FAILED (code 84215045): CONNECTION CLOSED BY THE COORDINATOR",
        "         WHILE RECEIVING THE DISPLACEMENTS."}},
      {"short exchange file", 2, 1, {}, -1, true, 0, nullptr,
       {" *ERROR* EXCHANGE FILE Tovan_Out.bin IS TOO SHORT: 36 OF 72 BYTES."}},
      {"interface number", 1, 2, {3, 12}, -1, false, 0, nullptr,
       {" *ERROR* COUPLING VALUE OUT OF RANGE: IFACE(2) = 12, ALLOWED 1 TO 9."}},
      {"scheme word", 3, 1, {}, -1, false, 5, nullptr,
       {" *ERROR* COUPLING VALUE OUT OF RANGE: ISCHEME = 5, ALLOWED 1 TO 2."}},
      {"address of the settings file", 1, 1, {}, -1, false, 0,
       "address = 127.0.0.2\nconnect_timeout = 1\nretry_pause = 20\n", {" *ERROR* NO COORDINATOR AT 127.0.0.2 PORT "}},
  };
  for (const FaultCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    JobFolder d;
    coupled_job(d, fc.ini ? fc.ini : FAST_INI);
    CoordConfig c = config(d, fc.mode, fc.scheme);
    c.iface = fc.iface;
    c.close_after = fc.close_after;
    c.short_out = fc.short_out;
    c.scheme_sent = fc.scheme_sent;
    if (fc.ini) c.timeout_ms = 1500;  // nobody connects to this coordinator
    Coordinator co(c);
    const auto t0 = std::chrono::steady_clock::now();
    JobRun r = run_coupled(d, co);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    EXPECT_EQ(r.status, 1);
    std::string want;
    for (const std::string& l : fc.message) want += l + (l.back() == ' ' ? "" : "\n");
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("         EXECUTION IS TERMINATED.*\n"), std::string::npos);
    EXPECT_EQ(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
    // The run stopped in its first stage: no results file of that stage.
    EXPECT_FALSE(d.exists("CANT_01.A5E"));
    EXPECT_FALSE(d.exists("CANT_01.A5R"));
  }
}

// ----------------------------------------------------------------- dynamics

class CoupledDynamic : public ::testing::TestWithParam<int> {};

TEST_P(CoupledDynamic, MassesAfterTheFirstStageAndPeriodsFromTheEigenvalues) {
  const int scheme = GetParam();
  JobFolder d;
  coupled_job(d);
  set_value(d, "KOLVEX.JOB", "Analysis Mode", "3");
  set_value(d, "KOLVEX.JOB", "Structural Damping", "1");
  set_value(d, "KX5.AUX", "Self-Weight Mass Factor", "1.0");
  CoordConfig c = config(d, 1, scheme);
  if (scheme == 2) c.iface = {8, 3, 7};
  c.dynamic = true;
  c.eig = {100.0, 2500.0, 40000.0};  // w = 10, 50, 200 rad/s
  Coordinator co(c);
  JobRun r = run_coupled(d, co);
  ASSERT_EQ(r.status, 0) << r.out << co.error;

  // Once, right after the handshake of stage 1.
  ASSERT_EQ(std::count_if(co.ex.begin(), co.ex.end(), [](const Exchange& e) { return e.dynamic; }), 1);
  auto dyn = std::find_if(co.ex.begin(), co.ex.end(), [](const Exchange& e) { return e.dynamic; });
  ASSERT_NE(dyn, co.ex.begin());
  EXPECT_EQ((dyn - 1)->marker, "$$");
  EXPECT_EQ(std::count_if(co.ex.begin(), dyn, [](const Exchange& e) { return e.marker == "$$"; }), 1);
  // Masses of the free equations in kg: half of each 1 m member of
  // 300 x 500 mm at 2400 kg/m3 (180 kg) at either end, in X and Y; nothing
  // on the rotations. The condensed scheme numbers the interior equations
  // 1 2 4 5 6 9 first, then the interface 8 3 7.
  const std::vector<double> want = scheme == 1 ? std::vector<double>{360, 360, 0, 360, 360, 0, 180, 180, 0}
                                               : std::vector<double>{360, 360, 360, 360, 0, 0, 180, 0, 180};
  ASSERT_EQ(dyn->F.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(dyn->F[k], want[k], 1e-9) << k;
  // The stiffness list: scheme 1 the lower triangle from the dense matrix,
  // scheme 2 the compressed rows of the upper triangle.
  ASSERT_FALSE(dyn->recs.empty());
  for (const kxtest::Rec& x : dyn->recs) EXPECT_TRUE(scheme == 1 ? x.p >= x.q : x.p <= x.q) << x.p << " " << x.q;

  // Rayleigh damping of 5 % at modes 1 and 2: a1 = 1/600 s, a0 = 5/6 1/s;
  // mode 3 then has (200/1200 + (5/6)/400) x 100 = 16.875 %.
  const std::string e5e = d.read("CANTL.E5E");
  for (const char* line : {"Number of Modes Considered            :    3",
                           "Rayleigh Damp. Coeff. for Mass  (1/s) :  0.833E+00",
                           "Rayleigh Damp. Coeff. for Stiff.  (s) :  0.167E-02", " 1       5.00", " 2       5.00",
                           " 3      16.88", " 1    0.628E+00", " 2    0.126E+00", " 3    0.314E-01"})
    EXPECT_NE(e5e.find(line), std::string::npos) << line << "\n" << e5e;
  EXPECT_EQ(e5e.find("MODE SHAPES"), std::string::npos);
  EXPECT_EQ(co.stage_ends, standalone_stages());
}

INSTANTIATE_TEST_SUITE_P(BothSchemes, CoupledDynamic, ::testing::Values(1, 2));

// ----------------------------------------------------------------- restart

// The stiffness passes of a restart set-up (ASSEMBLE with restart 1) start
// from cleared coupled matrices and leave the loads alone.
TEST(CoupledJob, RestartStiffnessPassStartsFromClearedMatrices) {
  ASSERT_EQ(standalone().status, 0);
  JobFolder d;
  // The cantilever's tables, as the last run left them.
  kxtest::JobFolder sd;
  sd.copy_example("cantilever");
  ASSERT_EQ(kxtest::run(sd).status, 0);
  for (int scheme : {1, 2}) {
    SCOPED_TRACE(scheme);
    std::istringstream in(scheme == 1 ? "2\n1\n" : "2\n2\n2\n9 1\n");
    std::ostringstream out;
    EngineIO saved = IO();
    IO() = EngineIO{&out, &in, d.path()};
    COUPLESETUP();
    IO() = saved;
    Solution& W = SOL();
    for (int k = 1; k <= GEO().NDOFT; ++k) W.FEXT(k) = k;
    Coupling& c = CPL();
    std::fill(c.SKDENSE.begin(), c.SKDENSE.end(), std::nan(""));
    ASSEMBLE(1);
    ASSEMBLE(1);
    for (int k = 1; k <= GEO().NDOFT; ++k) EXPECT_EQ(W.FEXT(k), k);
    if (scheme == 2) continue;
    // Rigid-body motions of the whole frame, restrained equations included,
    // meet no resistance: translation in X, and rotation about the base.
    const Model& M = MDL();
    std::vector<double> tx(static_cast<size_t>(c.NDOFT) + 1, 0.0), rot = tx;
    double kmax = 0;
    for (int n = 1; n <= M.NNODE; ++n) {
      tx[static_cast<size_t>(GEO().EQNUM(dof(n, 1)))] = 1.0;
      rot[static_cast<size_t>(GEO().EQNUM(dof(n, 1)))] = -M.NODEY(n);
      rot[static_cast<size_t>(GEO().EQNUM(dof(n, 2)))] = M.NODEX(n);
      rot[static_cast<size_t>(GEO().EQNUM(dof(n, 3)))] = 1.0;
    }
    for (double v : c.SKDENSE) kmax = std::max(kmax, std::fabs(v));
    ASSERT_GT(kmax, 0.0);
    for (int i = 1; i <= c.NDOFT; ++i) {
      double ft = 0, fr = 0;
      for (int j = 1; j <= c.NDOFT; ++j) {
        ft += c.SK(i, j) * tx[static_cast<size_t>(j)];
        fr += c.SK(i, j) * rot[static_cast<size_t>(j)];
      }
      EXPECT_LT(std::fabs(ft), 1e-12 * kmax) << i;
      EXPECT_LT(std::fabs(fr), 1e-12 * kmax * 3000.0) << i;
    }
  }
  reset_coupling();
}


// ----------------------------------------------------------------- time steps

// What a time-history run leaves: the dynamic state of every node
// (acceleration, velocity and displacement in X, Y and rotation, previous
// and current), the displacements, the Rayleigh coefficients, the time.
struct Motion {
  int status = -1;
  std::string out;
  std::vector<double> state, disp;  // one-based
  double raya0 = 0, raya1 = 0, time = 0;
};

Motion motion(int status, const std::string& out) {
  Motion m;
  m.status = status;
  m.out = out;
  m.state.push_back(0.0);
  for (int n = 1; n <= MDL().NNODE; ++n)
    for (int row = 1; row <= 18; ++row) m.state.push_back(STATE().DYNSTATE(row, n));
  m.disp.push_back(0.0);
  for (int k = 1; k <= GEO().NDOFT; ++k) m.disp.push_back(STATE().DISP(k));
  m.raya0 = STATE().RAYA0;
  m.raya1 = STATE().RAYA1;
  m.time = STG().TIME;
  return m;
}

Motion standalone_motion(const kxtest::DynJob& j, JobFolder& d) {
  kxtest::write_job(d, j);
  auto r = kxtest::run(d);
  return motion(r.status, r.out);
}

// The same job run as a substructure of the coordinator over TCP, which
// solves the effective systems it receives and answers the dynamic exchange
// with the eigenvalues of the masses and stiffness it received.
Motion coupled_motion(const kxtest::DynJob& j, JobFolder& d, int scheme, const std::vector<int>& iface,
                      std::vector<Exchange>* seen = nullptr) {
  kxtest::write_job(d, j);
  set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
  d.write("COUPLING.INI", FAST_INI);
  CoordConfig c = config(d, 1, scheme);
  c.iface = iface;
  c.dynamic = j.seed == "NULL";
  c.eig_of_model = true;
  Coordinator co(c);
  JobRun r = run_coupled(d, co);
  Motion m = motion(r.status, r.out + co.error);
  if (seen) *seen = co.ex;
  return m;
}

void expect_same_motion(const Motion& m, const Motion& ref) {
  ASSERT_EQ(ref.status, 0) << ref.out;
  ASSERT_EQ(m.status, 0) << m.out;
  ASSERT_EQ(m.state.size(), ref.state.size());
  EXPECT_LT(rel_diff(m.state, ref.state), 1e-9);
  EXPECT_LT(rel_diff(m.disp, ref.disp), 1e-9);
  EXPECT_NEAR(m.raya0, ref.raya0, 1e-12 * std::fabs(ref.raya0));
  EXPECT_NEAR(m.raya1, ref.raya1, 1e-12 * std::fabs(ref.raya1));
  EXPECT_EQ(m.time, ref.time);
}

// The last iteration exchange of a run.
const Exchange& marked_last(const std::vector<Exchange>& ex) {
  static const Exchange none;
  for (auto e = ex.rbegin(); e != ex.rend(); ++e)
    if (e->marker == "##" && !e->dynamic) return *e;
  return none;
}

// The lines of an eigen results file from its damping data up to the mode
// shapes (which a coupled run does not write).
std::string e5e_values(const std::string& e5e) {
  const size_t at = e5e.find("Rayleigh");
  return at == std::string::npos ? std::string() : e5e.substr(at, e5e.find("MODE SHAPES") - at);
}

struct StepCase {
  const char* name;
  int scheme;
  std::vector<int> iface;
  int damping, timeint;
  double massfac;
};

TEST(CoupledDynamicJob, TimeHistoryEqualsTheStandAloneRun) {
  // Free vibration of the tip mass, sampled after 5, 30 and 75 steps of
  // 0.004 s (two cycles of 0.15 s). The damped cases carry the self-weight
  // masses too, with 5 % Rayleigh damping in modes 1 and 2 from the
  // coordinator's eigenvalues. In the condensed scheme the tip's X equation
  // (7) is an interface equation; with the interface 8 3 7 the masses of
  // equations 1 2 4 5 are interior ones.
  const StepCase cases[] = {
      {"average acceleration", 1, {}, 0, 1, 0.0},
      {"average acceleration, condensed", 2, {7, 2}, 0, 1, 0.0},
      {"Wilson theta, Rayleigh damping", 1, {}, 1, 3, 1.0},
      {"Wilson theta, Rayleigh damping, condensed", 2, {8, 3, 7}, 1, 3, 1.0},
  };
  for (const StepCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    for (int nstage : {6, 31, 76}) {
      SCOPED_TRACE(nstage);
      kxtest::DynJob j;
      j.nstage = nstage;
      j.timeint = sc.timeint;
      j.damping = sc.damping;
      j.massfac = sc.massfac;
      if (sc.damping) {
        j.xi = j.xi2 = 5.0;
        j.mode2 = 2;
      }
      JobFolder d1, d2;
      const Motion ref = standalone_motion(j, d1);
      std::vector<Exchange> ex;
      const Motion m = coupled_motion(j, d2, sc.scheme, sc.iface, &ex);
      expect_same_motion(m, ref);
      // The tip swings (its velocity is not the initial one any more), and
      // the damped runs have their coefficients.
      const double v = m.state[static_cast<size_t>(18 * 3 + kx::dsrow(kx::DQ_VEL, 1, true))];
      if (nstage > 6) EXPECT_LT(std::fabs(v), 0.99 * 100.0);
      EXPECT_EQ(sc.damping != 0, m.raya1 > 0.0);
      // The time steps reach the coordinator as effective systems: in the
      // full scheme the diagonal of the tip's X equation carries
      // m / (beta h^2) = 1250 kN/mm over the stiffness of stage 1 (which
      // the section updates still change in the sixth digit).
      if (sc.scheme == 1 && sc.damping == 0 && nstage == 6) {
        auto k77 = [](const Exchange& e) {
          for (const kxtest::Rec& x : e.recs)
            if (x.p == 7 && x.q == 7) return x.v;
          return 0.0;
        };
        const auto stage1 = std::find_if(ex.begin(), ex.end(), [](const Exchange& e) { return e.marker == "$$"; });
        ASSERT_NE(stage1, ex.begin());
        ASSERT_EQ((stage1 - 1)->marker, "##");
        EXPECT_NEAR(k77(marked_last(ex)) - k77(*(stage1 - 1)), kxtest::TIPMASS * 1e-6 / (0.25 * 0.004 * 0.004), 0.01);
      }
    }
  }
}

TEST(CoupledDynamicJob, RestartFromASeedRunsItsOwnEigenAnalysis) {
  // A stand-alone run leaves its state after 51 steps in the seed; the
  // restart runs the eigen analysis on the seed's stiffness before its first
  // stage, coupled as stand-alone, and has no dynamic exchange. Its damping
  // is then that of the job's option: Rayleigh (1) or modal (2), whose
  // damping matrix fills the block of the mass equations.
  for (int damping : {1, 2}) {
    SCOPED_TRACE(damping);
    kxtest::DynJob j;
    j.damping = damping;
    j.timeint = 3;
    j.massfac = 1.0;
    j.xi = j.xi2 = 5.0;
    j.mode2 = 2;
    j.nstage = 51;
    JobFolder s;
    kxtest::write_job(s, j);
    kxtest::set_field(s, "KOLVEX.JOB", "Results Files", 46, 52, "1");
    ASSERT_EQ(kxtest::run(s).status, 0);
    ASSERT_TRUE(s.exists("CANT_03.A5R"));

    kxtest::DynJob k = j;
    k.seed = "CANT_03";
    k.v0 = 0.0;
    k.nstage = 31;
    JobFolder d0;
    d0.write("CANT_03.A5R", s.read("CANT_03.A5R"));
    const Motion ref = standalone_motion(k, d0);
    EXPECT_EQ(ref.raya1 > 0.0, damping == 1);
    for (int scheme : {1, 2}) {
      SCOPED_TRACE(scheme);
      JobFolder d;
      d.write("CANT_03.A5R", s.read("CANT_03.A5R"));
      std::vector<Exchange> ex;
      const Motion m =
          coupled_motion(k, d, scheme, scheme == 2 ? std::vector<int>{8, 3, 7} : std::vector<int>{}, &ex);
      expect_same_motion(m, ref);
      EXPECT_TRUE(std::none_of(ex.begin(), ex.end(), [](const Exchange& e) { return e.dynamic; }));
      // The eigen results of the set-up: the same periods and ratios.
      const std::string e5e = e5e_values(d.read("CANTL.E5E"));
      EXPECT_NE(e5e.find("MODAL PERIODS"), std::string::npos);
      const size_t end = e5e.find_last_not_of("\n") + 1;
      EXPECT_EQ(e5e.substr(0, end), e5e_values(d0.read("CANTL.E5E")).substr(0, end));
    }
  }
}

}  // namespace
