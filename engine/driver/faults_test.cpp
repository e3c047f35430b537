// The engine under bad input: each class of fault that once ran into a hang,
// an abort or silent NaN, with the small change to an example that shows
// it, the engine's exact message and exit status 1; and the rule that a
// folder holds the results of one run only.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/resultnames.h"
#include "common/textfile.h"
#include "driver/stages.h"
#include "runtime/runtime.h"
#include "tables/model.h"
#include "testkit/coordinator.h"
#include "testkit/engine.h"

using kxtest::JobFolder;
using kxtest::replace_text;
using kxtest::set_value;

namespace {

const char* const FAST_INI = "connect_timeout = 5\nretry_pause = 20\nreply_timeout = 10\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::set<std::string> files_of(const JobFolder& d) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(d.path().c_str())) {
    while (dirent* e = ::readdir(dir))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    ::closedir(dir);
  }
  return names;
}

// The stage files (".A5E", ".A5R") of the folder.
std::set<std::string> stage_files(const JobFolder& d) {
  std::set<std::string> v;
  for (const std::string& n : files_of(d))
    if (n.size() > 4 && (strcasecmp(n.c_str() + n.size() - 4, ".A5E") == 0 ||
                         strcasecmp(n.c_str() + n.size() - 4, ".A5R") == 0))
      v.insert(n);
  return v;
}

// True when a text stage file shows a number that is not one ("nan", "inf"
// in any case, as C++ streams and printf spell them).
bool shows_nonfinite(const std::string& text) {
  std::string low(text);
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* w : {"nan", "inf"})
    for (size_t p = low.find(w); p != std::string::npos; p = low.find(w, p + 1)) {
      const bool before = p > 0 && std::isalpha(static_cast<unsigned char>(low[p - 1]));
      const bool after = p + 3 < low.size() && std::isalpha(static_cast<unsigned char>(low[p + 3]));
      if (!before && !after) return true;
    }
  return false;
}

// Sets the value of the damaged record's first real: A7 of the binary
// results, the first member's effective area, after A1 (4 + 8 + 4 bytes)
// and the five count records A2..A6 (4 + 4 + 4 bytes each) and A7's length.
void damage_first_real(const JobFolder& d, const std::string& name, double v) {
  std::string s = d.read(name);
  ASSERT_GT(s.size(), 88u);
  std::memcpy(&s[80], &v, 8);
  d.write(name, s);
}

// Sets an item of a binary results file: the bytes at offset `at` of the
// payload of record `index` (0-based, from A1), walking the records by their
// length markers.
template <class T>
void set_seed_item(const JobFolder& d, const std::string& name, int index, size_t at, T v) {
  std::string s = d.read(name);
  size_t p = 0;
  for (int k = 0; k < index; ++k) {
    ASSERT_LE(p + 4, s.size());
    uint32_t n = 0;
    std::memcpy(&n, &s[p], 4);
    p += 4 + n + 4;
  }
  ASSERT_LE(p + 4 + at + sizeof v, s.size());
  std::memcpy(&s[p + 4 + at], &v, sizeof v);
  d.write(name, s);
}

// The cantilever run to its end, then set to restart from its last stage.
void restart_cantilever(const JobFolder& d) {
  ASSERT_EQ(kxtest::run(d).status, 0);
  replace_text(d, "KOLVEX.JOB", "Seed File Name                               NULL",
               "Seed File Name                               CANT_10");
  set_value(d, "KOLVEX.JOB", "Starting Load Stage No.", "11");
}

// Record indices of the cantilever's seed (3 members, 4 nodes): A14 of
// member 1, A21 of node 1, A24 of member 1's first bar.
constexpr int CANT_NM = 3, CANT_NN = 4;
constexpr int CANT_A14 = 6 + 4 * CANT_NM + 3, CANT_A21 = 6 + 14 * CANT_NM, CANT_A24 = CANT_A21 + CANT_NN + 2;

// A coupled run of the cantilever in d against a coordinator over TCP whose
// answers are scaled by `scale`.
kxtest::RunResult run_tcp_coupled(const JobFolder& d, double scale) {
  kxtest::CoordConfig c;
  c.mode = 1;
  c.scheme = 1;
  c.ndof = 9;  // four nodes, the base fixed
  c.dir = d.path();
  c.timeout_ms = 5000;
  c.answer_scale = scale;
  kxtest::Coordinator co(c);
  std::istringstream in("1\n" + std::to_string(co.port) + "\n");
  std::ostringstream out;
  const int st = kx::run_engine(d.path(), in, out);
  co.join();
  return {st, out.str()};
}

// A coupled run over the standard streams whose coordinator sends the mode
// and the scheme, then nothing, keeping its end of the stream open.
kxtest::RunResult run_silent_stream_coordinator(const JobFolder& d) {
  int p[2];
  if (::pipe(p) != 0) return {-1, "no pipe"};
  const std::string setup = "3\n1\n";
  if (::write(p[1], setup.data(), setup.size()) != static_cast<ssize_t>(setup.size())) return {-1, "no write"};
  kx::net::FdStreamBuf buf(p[0]);
  std::istream in(&buf);
  std::ostringstream out;
  const int st = kx::run_engine(d.path(), in, out, p[0]);
  ::close(p[1]);
  ::close(p[0]);
  return {st, out.str()};
}

enum class Runner { standalone, tcp_scaled, silent_stream };

struct FaultCase {
  const char* name;
  const char* example;
  std::function<void(const JobFolder&)> damage;
  std::vector<std::string> message;  // consecutive console lines, exactly
  Runner runner = Runner::standalone;
};

const std::string CANT_NODAL = "    4    5.0    0.0    0.0 /";
const std::string TERM_IO = "            EXECUTION IS TERMINATED.*";
const std::string TERM_RUN = "         EXECUTION IS TERMINATED.*";

std::vector<FaultCase> fault_cases() {
  return {
      // 1. A repeat count reaching past the set is the block's reading
      // error, found before a single copy is made.
      {"RepeatCountBeyondTheSet", "cantilever",
       [](const JobFolder& d) { replace_text(d, "CANTL.L5R", CANT_NODAL, "    4    5.0  999999999*1 /"); },
       {"I/O ERROR: READING NODAL LOADS", "           (CHECK LOAD CASE:TOP POINT )", "           (FILE LINE:   32)"}},
      // 2. Every concrete law divides by fc.
      {"ConcreteStrengthZero", "cantilever",
       [](const JobFolder& d) { replace_text(d, "CANT.S5R", "    1  35.0  0.0", "    1   0.0  0.0"); },
       {" I/O ERROR: CONCRETE STRENGTH FC MUST BE POSITIVE", " (LINE:   50)", TERM_IO}},
      // The shear stress of a layer with transverse steel is taken over its width.
      {"LayerWithTransverseSteelAndNoWidth", "cantilever",
       [](const JobFolder& d) {
         replace_text(d, "CANT.S5R", "    1  25.0  300.0  0.35  0.0  16", "    1  25.0    0.0  0.35  0.0  16");
       },
       {" I/O ERROR: CONCRETE LAYER WITH RHO-T MUST HAVE A POSITIVE WIDTH", " (LINE:   63)", TERM_IO}},
      // 3. Results that overflow: a huge nodal load, a first-mode damping
      // ratio of 50, a ground-acceleration factor or record value of 1e308,
      // coordinator displacements of 1e300.
      {"NodalLoadOf1e150", "cantilever",
       [](const JobFolder& d) { replace_text(d, "CANTL.L5R", CANT_NODAL, "    4  1e150    0.0    0.0 /"); },
       {" *ERROR* NON-FINITE SECTION STRAIN IN LOAD STAGE 9, ITERATION 62.", TERM_RUN}},
      {"FirstModeDampingOf50", "portal-eqr",
       [](const JobFolder& d) { set_value(d, "KX5.AUX", "Damping Ratio of First Mode \\(%\\)", "50.0"); },
       {" *ERROR* NON-FINITE SECTION STRAIN IN LOAD STAGE 21, ITERATION 17.", TERM_RUN}},
      {"GroundFactorOf1e308", "portal-eqr",
       [](const JobFolder& d) { set_value(d, "KX5.AUX", "Factor in X", "1e308"); },
       {" *ERROR* NON-FINITE DISPLACEMENT IN LOAD STAGE 2, ITERATION 1.", TERM_RUN}},
      {"GroundRecordValueOf1e308", "portal-eqr",
       [](const JobFolder& d) { replace_text(d, "KOLVEX.EQR", "  0.2689   0.2688", "  0.2689   1e308 "); },
       {" *ERROR* NON-FINITE UNBALANCED FORCE IN LOAD STAGE 19, ITERATION 1.", TERM_RUN}},
      {"CoordinatorDisplacementsOf1e300", "cantilever",
       [](const JobFolder& d) {
         set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
         d.write("COUPLING.INI", FAST_INI);
       },
       {" *ERROR* NON-FINITE UNBALANCED FORCE IN LOAD STAGE 1, ITERATION 1.", TERM_RUN}, Runner::tcp_scaled},
      // 4. A time-out beyond its stated bound (one that once overflowed the
      // milliseconds of an int).
      {"TimeOutBeyondItsBound", "cantilever",
       [](const JobFolder& d) {
         set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
         d.write("COUPLING.INI", "reply_timeout = 99999999\n");
       },
       {" *ERROR* COUPLING.INI LINE 1: BAD VALUE OF reply_timeout: 99999999", "         ALLOWED 1 TO 31536000.",
        TERM_RUN},
       Runner::silent_stream},
      // 5. A coordinator on standard input that stays silent.
      {"SilentCoordinatorOnStandardInput", "cantilever",
       [](const JobFolder& d) {
         set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
         d.write("COUPLING.INI", "reply_timeout = 1\n");
       },
       {" *ERROR* NO COUPLING INPUT WITHIN 1 s WHILE READING THE ANSWER TO A PAUSE.", TERM_RUN}, Runner::silent_stream},
      // 6. A bar far below the section: the cracked-section search once
      // stepped towards it for ever.
      {"BarDepthBeyondTheSection", "cantilever",
       [](const JobFolder& d) { replace_text(d, "CANT.S5R", "    1    2  450.0", "    1    2  4.5e20"); },
       {" I/O ERROR: REBAR LAYER DEPTH IS OUTSIDE THE SECTION", " (LINE:   72)", TERM_IO}},
      // 7. A NUL in the load series identifier.
      {"ControlCharacterInTheSeriesName", "cantilever",
       [](const JobFolder& d) {
         replace_text(d, "KOLVEX.JOB", "Load Series ID                           CANT",
                      std::string("Load Series ID                           CA") + '\0' + "NT");
       },
       {" *ERROR*  *FILE NAME MUST NOT HOLD A CONTROL CHARACTER.", " (LINE:   20)", TERM_IO}},
      // 8. A seed whose structure is sound but one of its reals is +Inf.
      {"SeedWithAnInfiniteValue", "cantilever",
       [](const JobFolder& d) {
         ASSERT_EQ(kxtest::run(d).status, 0);
         damage_first_real(d, "CANT_10.A5R", std::numeric_limits<double>::infinity());
         replace_text(d, "KOLVEX.JOB", "Seed File Name                               NULL",
                      "Seed File Name                               CANT_10");
         set_value(d, "KOLVEX.JOB", "Starting Load Stage No.", "11");
       },
       {" *ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.", TERM_RUN}},
      // A seed value beyond the range its quantity can hold: an area of
      // 1e308 (printed x 1000 it would be Inf), a displacement of 1e13 mm,
      // a shear-failure flag of 7, a negative strength factor.
      {"SeedWithAnAreaOf1e308", "cantilever",
       [](const JobFolder& d) {
         restart_cantilever(d);
         damage_first_real(d, "CANT_10.A5R", 1e308);
       },
       {" *ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.", TERM_RUN}},
      {"SeedWithADisplacementOf1e13", "cantilever",
       [](const JobFolder& d) {
         restart_cantilever(d);
         set_seed_item(d, "CANT_10.A5R", CANT_A21, 0, 1e13);
       },
       {" *ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.", TERM_RUN}},
      {"SeedWithAShearFailureFlagOf7", "cantilever",
       [](const JobFolder& d) {
         restart_cantilever(d);
         set_seed_item(d, "CANT_10.A5R", CANT_A14, 0, int32_t{7});
       },
       {" *ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.", TERM_RUN}},
      {"SeedWithANegativeStrengthFactor", "cantilever",
       [](const JobFolder& d) {
         restart_cantilever(d);
         set_seed_item(d, "CANT_10.A5R", CANT_A24, 0, -1.0);
       },
       {" *ERROR* SEED FILE IS DAMAGED OR INCOMPLETE.", TERM_RUN}},
      // A negative mass, lumped or by the self-weight factor: counted as no
      // mass, it once sent the eigen analysis outside its matrix.
      {"NegativeLumpedMass", "portal-eqr",
       [](const JobFolder& d) {
         replace_text(d, "PGRAV.L5R", "    3    1    1   5000.0", "    3    1    1  -5000.0");
       },
       {"I/O ERROR: READING ADDITIONAL LUMPED MASSES", "           (CHECK LOAD CASE:FLOOR WEIG)",
        "           (FILE LINE:   91)"}},
      {"NegativeSelfWeightMassFactor", "portal-eqr",
       [](const JobFolder& d) { set_value(d, "KX5.AUX", "Self-Weight Mass Factor", "-1.0"); },
       {" *ERROR*  *SELF-WEIGHT MASS FACTOR MUST NOT BE NEGATIVE.", " (LINE:   29)", TERM_IO}},
      // 9. A rerun of a finished job that fails midway (its ground record
      // damaged) must not leave the earlier run's later stages behind; the
      // stage sets are checked below.
      {"RerunThatFailsMidway", "portal-eqr",
       [](const JobFolder& d) {
         ASSERT_EQ(kxtest::run(d).status, 0);
         replace_text(d, "KOLVEX.EQR", "  0.2689   0.2688", "  0.2689   1e308 ");
       },
       {" *ERROR* NON-FINITE UNBALANCED FORCE IN LOAD STAGE 19, ITERATION 1.", TERM_RUN}},
  };
}

bool holds_lines(const std::vector<std::string>& out, const std::vector<std::string>& want) {
  for (size_t i = 0; i + want.size() <= out.size(); ++i)
    if (std::equal(want.begin(), want.end(), out.begin() + static_cast<std::ptrdiff_t>(i))) return true;
  return false;
}

TEST(Faults, EachClassStopsWithItsMessageAndNoStageHoldsNaN) {
  for (const FaultCase& c : fault_cases()) {
    SCOPED_TRACE(c.name);
    JobFolder d;
    d.copy_example(c.example);
    c.damage(d);
    if (::testing::Test::HasFatalFailure()) return;
    const auto t0 = std::chrono::steady_clock::now();
    kxtest::RunResult r = c.runner == Runner::standalone  ? kxtest::run(d)
                          : c.runner == Runner::tcp_scaled ? run_tcp_coupled(d, 1e300)
                                                           : run_silent_stream_coordinator(d);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.status, 1) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    EXPECT_TRUE(holds_lines(lines_of(r.out), c.message))
        << r.out.substr(r.out.size() > 1500 ? r.out.size() - 1500 : 0);
    EXPECT_LT(s, 20.0);  // no hang, no 9 GB of repeated values
    for (const std::string& f : stage_files(d))
      if (f.size() > 4 && strcasecmp(f.c_str() + f.size() - 4, ".A5E") == 0)
        EXPECT_FALSE(shows_nonfinite(d.read(f))) << f;
  }
}

// ------------------------------------------------------------- re-runs

// An earlier run's output files are overwritten with this text before the
// re-run, so that any of them the re-run leaves behind shows.
const std::string EARLIER = "EARLIER RUN\n";

bool is_output(const std::string& n) {
  if (n.size() < 5) return false;
  for (const char* ext : {".A5E", ".A5R", ".E5E", ".S5E", ".L5E"})
    if (strcasecmp(n.c_str() + n.size() - 4, ext) == 0) return true;
  return false;
}

// The example after a finished run, once per example for all the cases.
const JobFolder& finished(const std::string& example) {
  static std::map<std::string, std::unique_ptr<JobFolder>> done;
  std::unique_ptr<JobFolder>& d = done[example];
  if (!d) {
    d = std::make_unique<JobFolder>();
    d->copy_example(example);
    const kxtest::RunResult r = kxtest::run(*d);
    EXPECT_EQ(r.status, 0) << example;
  }
  return *d;
}

// The stage numbers stagehist reads, from its "...reading LS:" lines.
std::vector<int> stagehist_stages(const std::string& out) {
  std::vector<int> v;
  const std::string tag = "...reading LS:";
  for (const std::string& l : lines_of(out))
    if (l.find(tag) != std::string::npos) v.push_back(std::stoi(l.substr(l.find(tag) + tag.size())));
  return v;
}

struct RerunCase {
  const char* name;
  const char* example;
  std::function<void(const JobFolder&)> change;
  int status;
  int first, stages;  // the re-run's first stage and the stages it writes
  const char* seed = nullptr;  // the seed it starts from, kept as it was
};

void seed_from(const JobFolder& d, const std::string& seed) {
  replace_text(d, "KOLVEX.JOB", "Seed File Name                               NULL",
               "Seed File Name                               " + seed);
}

std::vector<RerunCase> rerun_cases() {
  return {
      // Stops of a re-run after its echoes, before its first stage ends.
      {"DampingModesOfEqualFrequency", "portal-eqr",
       [](const JobFolder& d) { set_value(d, "KX5.AUX", "Second Mode", "1"); }, 1, 1, 0},
      {"TimeStepAboveTheStabilityLimit", "portal-eqr",
       [](const JobFolder& d) { set_value(d, "KX5.AUX", "Time Integration Method", "2"); }, 1, 1, 0},
      {"CouplingSetUpRefused", "cantilever",
       [](const JobFolder& d) {
         set_value(d, "KOLVEX.JOB", "Modelling Format", "2");
         d.write("COUPLING.INI", "reply_timeout = 99999999\n");
       },
       1, 1, 0},
      {"SingularStiffness", "cantilever",
       [](const JobFolder& d) {
         replace_text(d, "CANT.S5R", "    1   1   1   1 /", "    1   1   0   1 /");  // the base free in Y
         set_value(d, "CANT.S5R", "No. of Support Restraints", "2");
       },
       1, 1, 0},
      {"NonFiniteValueInTheFirstStage", "cantilever",
       [](const JobFolder& d) {
         replace_text(d, "CANTL.L5R", CANT_NODAL, "    4  1e300    0.0    0.0 /");
         kxtest::set_case(d, "CANTL", 1.0, 10.0, 1.0);
       },
       1, 1, 0},
      // A stop midway: its own first stages only.
      {"GroundRecordWithABadValue", "portal-eqr",
       [](const JobFolder& d) { replace_text(d, "KOLVEX.EQR", "  0.2689   0.2688", "  0.2689   x.2688"); }, 1, 1,
       2},
      // Completed re-runs.
      {"ShorterRerun", "cantilever", [](const JobFolder& d) { kxtest::set_case(d, "CANTL", 0.0, 5.0, 1.0); }, 0, 1, 6},
      {"RerunFromStageZero", "cantilever",
       [](const JobFolder& d) { set_value(d, "KOLVEX.JOB", "Starting Load Stage No.", "0"); }, 0, 0, 10},
      {"RestartFromTheEarlierRunsLastStage", "cantilever",
       [](const JobFolder& d) {
         seed_from(d, "CANT_10");
         kxtest::set_case(d, "CANTL", 0.0, 2.0, 1.0);  // three stages, numbered from 1 again
       },
       0, 1, 3, "CANT_10.A5R"},
  };
}

// Whatever way a re-run ends once it has read and checked its input, the
// folder afterwards holds its files only, and the seed it started from:
// none of the earlier run's stages (in any spelling, of any number), no
// earlier echo or eigen results; files of other series stay. stagehist reads
// the new run's stages and stops at the first one the run did not write.
TEST(Faults, EveryRerunLeavesOnlyItsOwnFilesAndItsSeed) {
  for (const RerunCase& c : rerun_cases()) {
    SCOPED_TRACE(c.name);
    const JobFolder& done = finished(c.example);
    JobFolder d;
    for (const std::string& n : done.names()) d.copy(done.path(n));
    const std::string series = std::string(c.example) == "cantilever" ? "CANT" : "PORT";
    std::string seed;
    for (const std::string& n : d.names())
      if (is_output(n) && (!c.seed || n != c.seed)) d.write(n, EARLIER);
    if (c.seed) seed = d.read(c.seed);
    // Earlier stages beyond every range of the job, one in lower case.
    d.write(series + "_99.A5E", EARLIER);
    std::string low = series;
    for (char& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    d.write(low + "_05.a5r", EARLIER);
    d.write("OTHER_05.A5E", "another series\n");
    c.change(d);
    if (::testing::Test::HasFatalFailure()) return;
    const kxtest::RunResult r = kxtest::run(d);
    EXPECT_EQ(r.status, c.status) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);

    std::set<std::string> want{"OTHER_05.A5E"};
    if (c.seed) want.insert(c.seed);
    std::set<std::string> a5e;
    for (const std::string& n : stage_files(d)) {
      if (strcasecmp(n.c_str() + n.size() - 4, ".A5E") == 0 && n != "OTHER_05.A5E") a5e.insert(n);
      if (n != "OTHER_05.A5E" && (!c.seed || n != c.seed)) want.insert(n);
    }
    std::set<std::string> own;
    for (int k = c.first; k < c.first + c.stages; ++k) own.insert(kx::stage_file(series, k, ".A5E"));
    EXPECT_EQ(a5e, own);
    EXPECT_EQ(stage_files(d), want);
    for (const std::string& n : d.names())
      if (is_output(n)) EXPECT_NE(d.read(n), EARLIER) << n << " is left from the earlier run";
    if (c.seed) EXPECT_EQ(d.read(c.seed), seed);
    EXPECT_EQ(d.read("OTHER_05.A5E"), "another series\n");

    const std::string ask = "\n1\n1\n";
    if (c.stages > 0) {
      const kxtest::ProgramResult h = d.run(KX_STAGEHIST, std::to_string(c.stages) + ask);
      EXPECT_EQ(h.status, 0) << h.out;
      std::vector<int> v;
      for (int k = c.first; k < c.first + c.stages; ++k) v.push_back(k);
      EXPECT_EQ(stagehist_stages(h.out), v);
    }
    const kxtest::ProgramResult past = d.run(KX_STAGEHIST, std::to_string(c.stages + 1) + ask);
    EXPECT_EQ(past.status, 1);
    EXPECT_NE(past.out.find("*ERROR* File not found: " + kx::stage_file(series, c.first + c.stages, ".A5E")),
              std::string::npos)
        << past.out;
  }
}

// A folder listing of a job whose stages could run to a million: the
// clearing looks at the folder once, not at every name the job could write.
TEST(Faults, ClearingTheSeriesOfAMillionStagesTakesUnderASecond) {
  kxtest::InDir in;
  const JobFolder& d = in.dir;
  d.copy_example("cantilever");
  for (int k = 1; k <= 300; ++k) d.write(kx::stage_file("CANT", k * 300, ".A5R"), EARLIER);
  d.write("CANT_7.A5E", "not a name of the series\n");
  kx::reset_model();
  kx::Model& M = kx::MDL();
  M.LSID = kx::pad("CANT", 20);
  M.SEEDNAME = kx::pad("NULL", 20);
  M.LCNAME(1) = kx::pad("CANTL", 20);
  M.NSTAGE = 1000000;
  M.ISTAGE1 = 1;
  const auto t0 = std::chrono::steady_clock::now();
  kx::CLEARSERIES();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(s, 1.0);
  EXPECT_EQ(stage_files(d), (std::set<std::string>{"CANT_7.A5E"}));
}

}  // namespace
