// The engine under bad input: each class of fault that once ran into a hang,
// an abort or silent NaN, with the small change to an example that shows
// it, the engine's exact message and exit status 1; and the rule that a
// folder holds the results of one run only.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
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

// The stages of the portal example's series that a folder holds.
std::set<std::string> port_stages(int first, int last) {
  std::set<std::string> v;
  char n[32];
  for (int k = first; k <= last; ++k) {
    std::snprintf(n, sizeof n, "PORT_%02d.A5E", k);
    v.insert(n);
  }
  return v;
}

TEST(Faults, RerunThatFailsMidwayLeavesOnlyItsOwnStages) {
  JobFolder d;
  d.copy_example("portal-eqr");
  ASSERT_EQ(kxtest::run(d).status, 0);
  std::set<std::string> first = port_stages(1, 31);
  first.insert("PORT_31.A5R");  // results option 4: binary at the last stage only
  ASSERT_EQ(stage_files(d), first);
  // Files of another series and a stage beyond the job's range stay.
  d.write("OTHER_05.A5E", "another series\n");
  d.write("PORT_99.A5E", "beyond the job's stages\n");
  replace_text(d, "KOLVEX.EQR", "  0.2689   0.2688", "  0.2689   1e308 ");
  ASSERT_EQ(kxtest::run(d).status, 1);
  std::set<std::string> want = port_stages(1, 2);
  want.insert("OTHER_05.A5E");
  want.insert("PORT_99.A5E");
  EXPECT_EQ(stage_files(d), want);
  EXPECT_EQ(d.read("PORT_99.A5E"), "beyond the job's stages\n");
}

TEST(Faults, RerunThatSucceedsLeavesExactlyItsOwnStages) {
  JobFolder d;
  d.copy_example("cantilever");
  ASSERT_EQ(kxtest::run(d).status, 0);
  ASSERT_TRUE(d.exists("CANT_10.A5E"));
  // The same job to half the final load: six stages. A copy of a late stage
  // spelled in lower case is found by the readers all the same, so it goes
  // too; the seed-free run keeps files outside its range and other series.
  kxtest::set_case(d, "CANTL", 0.0, 5.0, 1.0);
  d.write("cant_08.a5e", "an old copy\n");
  d.write("CANT_11.A5E", "beyond the job's stages\n");
  d.write("CANTB_01.A5E", "another series\n");
  ASSERT_EQ(kxtest::run(d).status, 0);
  std::set<std::string> want;
  for (int k = 1; k <= 6; ++k)
    for (const char* ext : {".A5E", ".A5R"}) want.insert("CANT_0" + std::to_string(k) + ext);
  want.insert("CANT_11.A5E");
  want.insert("CANTB_01.A5E");
  EXPECT_EQ(stage_files(d), want);
}

// A restart whose seed carries a stage number of its own range keeps the
// seed: it is the state the run started from, not a result of an earlier run
// to be cleared away.
TEST(Faults, RerunKeepsTheSeedItStartedFrom) {
  JobFolder d;
  d.copy_example("cantilever");
  ASSERT_EQ(kxtest::run(d).status, 0);
  replace_text(d, "KOLVEX.JOB", "Seed File Name                               NULL",
               "Seed File Name                               CANT_10");
  kxtest::set_case(d, "CANTL", 0.0, 2.0, 1.0);  // three stages, numbered from 1 again
  const std::string seed = d.read("CANT_10.A5R");
  kxtest::RunResult r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
  std::set<std::string> want{"CANT_10.A5R"};
  for (int k = 1; k <= 3; ++k)
    for (const char* ext : {".A5E", ".A5R"}) want.insert("CANT_0" + std::to_string(k) + ext);
  EXPECT_EQ(stage_files(d), want);
  EXPECT_EQ(d.read("CANT_10.A5R"), seed);
}

}  // namespace
