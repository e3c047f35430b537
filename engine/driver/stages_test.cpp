/*
 * Checks the load-stage loop on small models written straight into the shared tables, without
 * input files, and then on one whole example job. The first tests set up the cases, run the loop
 * with its console captured and compare the load factors, layout or results files with expected
 * ones. Others call the stage functions directly, in stage order, to look at the tables between
 * steps. Since the tables are global, a test must set up its own model before it touches them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "common/textfile.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "driver/stages.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/console.h"
#include "testkit/engine.h"

using namespace kx;

namespace {

// One load case: start factor F0, final factor F1, step dF, case type, repetitions, and the amount
// dC by which a cyclic case widens after its repetitions. For example {0, 2, 1, 2, 2, 1} goes to 2
// and back twice, then to 3.
struct CaseRow {
  double F0, F1, dF;
  int type, reps;
  double dC;
};

// Resets the tables first, then fills them, and only then derives the run state from them. A test
// that changes ISTAGE1 afterwards has to call STAGESTEP again; IRESULT and the loads can be
// overwritten directly.
void job(const std::vector<CaseRow>& rows, int nstage, int ianmode = 1) {
  reset_model();
  reset_geometry();
  reset_state();
  reset_loads();
  reset_stage_run();
  Model& M = MDL();
  M.NSTAGE = nstage;
  M.ISTAGE1 = 1;
  M.IANMODE = ianmode;
  M.MODELFMT = 1;
  M.IANTYPE = 1;
  M.IRESULT = 2;  // no binary results
  M.LSID = pad("T", 20);
  M.STRNAME = pad("S", 20);
  M.NLCASE = static_cast<int>(rows.size());
  // The case tables are one-based while rows is zero-based, hence the shift by one.
  for (int k = 1; k <= M.NLCASE; ++k) {
    const CaseRow& r = rows[static_cast<size_t>(k - 1)];
    M.LCNAME(k) = pad("CASE" + std::to_string(k), 20);
    LoadCaseRow& C = M.LCTAB(k);
    C.LCINIT = r.F0;
    C.LCFINAL = r.F1;
    C.LCINC = r.dF;
    C.LCTYPE = r.type;
    C.LCREP = r.reps;
    C.LCCINC = r.dC;
    // With the flag at 1 the case's loads are scaled by its load factor; at 0 they enter at full
    // value.
    LDS().LFFLAG(k) = 1;
  }
  // These two come last because the stage stepping is taken from the case rows and ISTAGE1 filled
  // in above.
  RESETLOADSTATE();
  STAGESTEP(0);
}

// Runs the stage loop of the job set up by job() in the folder d (the
// results files of the stages go there); returns the exit status.
int run_loop(std::string& console, const kxtest::JobFolder& d = kxtest::JobFolder()) {
  int st;
  // STAGELOOP does not return, so captured() has to take its exit and hand back the console text
  // and status.
  std::tie(console, st) = kxtest::captured(d, [] { STAGELOOP(os::clock_count(), os::clock_rate(), 0); });
  return st;
}

// The load factors of the printed stage boxes: per stage, one per case line.
std::vector<std::vector<double>> box_factors(const std::string& console) {
  std::vector<std::vector<double>> stages;
  for (const std::string& l : split_lines(console)) {
    // A stage heading opens a new list; case lines are taken only once a box is open. The heading
    // row of the box is skipped because its column 22 is blank, where a case line has the first
    // letter of the name.
    if (l.find("LOAD STAGE NO.:") != std::string::npos) {
      stages.emplace_back();
    } else if (!stages.empty() && l.size() == 70 && l.compare(11, 11, "*          ") == 0 &&
               l[22] != ' ') {
      // The factor is right-aligned in the eight columns from 46 on, after the 20-column name.
      // This fits the static box only, as the dynamic box starts its names further left.
      stages.back().push_back(std::stod(l.substr(46, 8)));
    }
  }
  return stages;
}

}  // namespace

// Covers turning, widening and stopping. In the first row 0.9 + 0.3 would give 1.2, so the factor
// is cut back to 1.0 and the run ends after 5 of its 10 stages. A cyclic case has no such end, so
// it runs to the stage count.
TEST(LoadStages, FactorSequencesOfTheCaseTypes) {
  struct Case {
    const char* name;
    std::vector<CaseRow> rows;
    int nstage;
    std::vector<std::vector<double>> want;  // per case, the factor of every stage
  } cases[] = {
      {"monotonic, cut back to the final factor, stops there", {{0, 1, 0.3, 1, 1, 0}}, 10,
       {{0, 0.3, 0.6, 0.9, 1.0}}},
      {"monotonic downwards", {{0, -1, -0.4, 1, 1, 0}}, 10, {{0, -0.4, -0.8, -1.0}}},
      {"monotonic with a zero increment runs to the stage count", {{0, 1, 0, 1, 1, 0}}, 3, {{0, 0, 0}}},
      {"cyclic with two repetitions, then a wider cycle", {{0, 2, 1, 2, 2, 1}}, 15,
       {{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0}}},
      {"reversed cyclic", {{0, 1, 0.5, 3, 1, 0}}, 11, {{0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5, 0, 0.5, 1}}},
      {"reversed cyclic with a growing amplitude", {{0, 1, 0.5, 3, 1, 0.5}}, 19,
       {{0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5, 0, 0.5, 1, 1.5, 1, 0.5, 0, -0.5, -1, -1.5, -1}}},
      {"type 0 never turns", {{1, 0, 0.5, 0, 1, 0}}, 3, {{1, 1.5, 2}}},
      {"a factor within 1e-6 of 0 is 0", {{0.3, -5, -0.1, 1, 1, 0}}, 5, {{0.3, 0.2, 0.1, 0, -0.1}}},
      {"a cyclic case keeps a finished monotonic case going", {{0, 0.5, 0.5, 1, 1, 0}, {0, 1, 1, 2, 1, 0}}, 5,
       {{0, 0.5, 0.5, 0.5, 0.5}, {0, 1, 0, 1, 0}}},
      {"the run ends when every monotonic case is done", {{0, 0.5, 0.5, 1, 1, 0}, {0, 1, 0.25, 1, 1, 0}}, 20,
       {{0, 0.5, 0.5, 0.5, 0.5}, {0, 0.25, 0.5, 0.75, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job(c.rows, c.nstage);
    std::string con;
    ASSERT_EQ(run_loop(con), 0) << con;
    auto got = box_factors(con);
    // One box is printed per stage, so this count also checks where the loop stopped.
    ASSERT_EQ(got.size(), c.want[0].size()) << con;
    for (size_t s = 0; s < got.size(); ++s) {
      ASSERT_EQ(got[s].size(), c.want.size());
      // Results are ordered by stage and then case, expectations by case and then stage, so the
      // indices are swapped.
      for (size_t k = 0; k < c.want.size(); ++k) EXPECT_NEAR(got[s][k], c.want[k][s], 1e-9) << "stage " << s + 1;
    }
  }
}

TEST(LoadStages, NearZeroFactorIsExactlyZero) {
  // 0.3 - 0.1 - 0.1 - 0.1 leaves a rounding residue that must not be carried.
  job({{0.3, -5, -0.1, 1, 1, 0}}, 5);
  // Stage 1 keeps the start factor, so four calls make three steps: 0.3, 0.2, 0.1, 0. Each call
  // advances the stored state, so stages must be taken in order.
  for (int n = 1; n <= 4; ++n) LOADFACTORS(n);
  EXPECT_EQ(MDL().LCTAB(1).LFCUR, 0.0);
  LOADFACTORS(5);
  // Exact equality is intended: a residue left at stage 4 would shift this value in its last
  // digits.
  EXPECT_EQ(MDL().LCTAB(1).LFCUR, -0.1);
}

// Compares the printed text character by character, for a run numbered from stage 7 and a second
// case whose zero increment holds it at 0.5.
TEST(LoadStages, StageBoxesAndSummaryLayout) {
  job({{0, 2, 1, 1, 1, 0}, {0.5, 0.5, 0, 1, 1, 0}}, 2);
  MDL().ISTAGE1 = 7;
  // job() stepped from ISTAGE1 = 1, so the stepping is derived again for the new first stage.
  STAGESTEP(0);
  std::string con;
  ASSERT_EQ(run_loop(con), 0) << con;
  const std::string stars = "           * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\n";
  const std::string box1 =
      " \n\n\n" + stars +
      "           *                  LOAD STAGE NO.:     7                  *\n"
      "           *           LOAD  FILE            LOAD FACTOR             *\n"
      "           *          CASE1                      0.000               *\n"
      "           *          CASE2                      0.500               *\n" +
      stars;
  const std::string box2 =
      " \n\n\n" + stars +
      "           *                  LOAD STAGE NO.:     8                  *\n"
      "           *           LOAD  FILE            LOAD FACTOR             *\n"
      "           *          CASE1                      1.000               *\n"
      "           *          CASE2                      0.500               *\n" +
      stars;
  const std::string summary =
      "\n"
      "  CONV(1):                0\n"
      "  CONV(2):                0\n"
      "  CONV(3):                0\n"
      "\n"
      "     Input Time:                 0    \n"
      "     Calc. Time:                 0    \n"
      "     Stiff Time:                 0    \n"
      "      Moca Time:                 0    \n"
      "      DPBM Time:                 0    \n"
      "  Load Stg Time:                 0    \n"
      "   Storage Time:                 0    \n"
      "  Analysis Time:                 0 s  \n"
      "\n"
      "*PROGRAM EXECUTION IS COMPLETED*\n"
      "\n"
      "Press Enter to continue.\n";
  // The results writers may add their lines after each box.
  const size_t b1 = con.find(box1), b2 = con.find(box2);
  EXPECT_EQ(b1, 0u) << con;
  EXPECT_NE(b2, std::string::npos) << con;
  // Without this guard the unsigned subtraction below would wrap on a short output.
  ASSERT_GE(con.size(), summary.size());
  EXPECT_EQ(con.substr(con.size() - summary.size()), summary) << con;
}

// With option 4 the file is expected only when the run reaches its stage count. The case ends at
// stage 3 by its factors: with 3 stages that is the last one and T_03.A5R appears, with 5 it is an
// early end and no file is written.
TEST(LoadStages, BinaryResultsOfTheLastBlockOnlyWithOption4) {
  struct Case {
    const char* name;
    int iresult, nstage;
    std::vector<int> written;  // stages with a binary results file
  } cases[] = {
      {"option 4, the run ends at the stage count", 4, 3, {3}},
      {"option 4, the run ends early at the final factor", 4, 5, {}},
      {"option 2 writes none", 2, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job({{0, 1, 0.5, 1, 1, 0}}, c.nstage);  // factors 0, 0.5, 1: done after stage 3
    MDL().IRESULT = c.iresult;
    MDL().MODELOPT(OPT_PREV_HISTORY) = 1;
    kxtest::JobFolder d;
    std::string con;
    ASSERT_EQ(run_loop(con, d), 0) << con;
    // Goes on to stage 5 so that a file numbered beyond an early end would be noticed too.
    for (int s = 1; s <= 5; ++s) {
      bool want = std::find(c.written.begin(), c.written.end(), s) != c.written.end();
      EXPECT_EQ(d.exists("T_0" + std::to_string(s) + ".A5R"), want) << s << "\n" << con;
    }
  }
}

TEST(LoadStages, DynamicBoxTimeAndOutputStages) {
  // R(1) = 4: four stages per output stage, time step dF / 4.
  job({{0, 10, 0.02, 1, 4, 0}}, 9, 3);
  const StageRun& R = STG();
  EXPECT_EQ(R.NSUB, 4);
  EXPECT_DOUBLE_EQ(R.DTIME, 0.005);
  std::ostringstream out;
  std::istringstream in;
  // The console is redirected to a local stream. The saved streams must be put back before the
  // function ends, since IO() holds pointers to its locals.
  EngineIO saved = IO();
  IO() = EngineIO{&out, &in, "."};
  std::vector<int> iout;
  std::vector<bool> output;
  for (int n = 1; n <= 9; ++n) {
    // With four stages per output stage the number rises at stages 5 and 9, and stages 1, 5 and 9
    // are output stages.
    STAGEHEAD(n);
    iout.push_back(R.IOUTSTG);
    output.push_back(OUTPUTSTAGE(n));
  }
  IO() = saved;
  EXPECT_EQ(iout, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
  EXPECT_EQ(output, (std::vector<bool>{true, false, false, false, true, false, false, false, true}));
  EXPECT_EQ(MDL().AVGFAC, 0.5);
  // The box shows the factor before case 1 is set to full value, and the time.
  const std::string con = out.str();
  EXPECT_NE(con.find("           *     LOAD FILE        LOAD FACTOR       ELAPSED TIME     *\n"
                     "           *   CASE1                   0.000          0.0000000      *\n"),
            std::string::npos)
      << con;
  // Case 1 was set to 1 after the first box, so stage 2 steps from there: 1 + 0.02 = 1.020, at a
  // time of one step.
  EXPECT_NE(con.find("           *   CASE1                   1.020          0.0050000      *\n"), std::string::npos);
  EXPECT_EQ(MDL().LCTAB(1).LFCUR, 1.0);
}

// Two cases act on the same entries, so each sum shows how both were scaled: case 1 by 0.5, case 2
// by 1 although its factor is 2.
TEST(LoadStages, StageLoadsFromTheCaseTables) {
  job({{0.5, 1, 0.5, 1, 1, 0}, {2, 2, 0, 1, 1, 0}}, 1);
  Model& M = MDL();
  M.NNODE = 2;
  M.NMEMB = 1;
  Loads& L = LDS();
  L.LFFLAG(2) = 0;  // case 2 at full value
  L.TFFLAG(1) = 1;  // case 1's temperature time scaled by its factor
  // Entry 4 is the X direction of node 2, 3 (2 - 1) + 1. The sum is 5 + 3 = 8; scaling case 2 by
  // its factor would give 11.
  L.LCNODAL(4, 1) = 10;
  L.LCNODAL(4, 2) = 3;
  L.LCDISP(2, 1) = 4;
  L.LCFEF(1)(3, 1) = 100;
  L.LCFEF(2)(3, 1) = 7;
  L.LCPRESTR(1, 1) = 0.2;
  for (int k = 1; k <= 5; ++k) L.LCTEMP(1)(k, 1) = L.LCTEMP(2)(k, 1) = 10.0 * k;
  // The stage loads use the current factors, so these must be set first; stage 1 takes the start
  // factor 0.5.
  LOADFACTORS(1);
  STAGELOADS();
  const StageRun& R = STG();
  EXPECT_DOUBLE_EQ(R.NODELOAD(4), 0.5 * 10 + 3);
  EXPECT_DOUBLE_EQ(R.PRESDISP(2), 0.5 * 4);
  EXPECT_DOUBLE_EQ(R.MEMFEF(3, 1), 0.5 * 100 + 7);
  EXPECT_DOUBLE_EQ(R.MEMPRESTR(1), 0.1);
  EXPECT_DOUBLE_EQ(R.MEMTLOAD(1, 1), 0.5 * 10 + 10);
  // the time value: case 1 scaled by its factor, case 2 (time switch off) at 1
  EXPECT_DOUBLE_EQ(R.MEMTLOAD(5, 1), 0.5 * 50 + 50);
}

TEST(LoadStages, ExampleRunPrintsBoxesAndSummary) {
  kxtest::JobFolder d;
  d.copy_example("cantilever");
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  auto f = box_factors(r.out);
  ASSERT_EQ(f.size(), 10u);  // NSTAGE 10: factors 0 to 9 of 0..10 by 1
  // Exact comparison works because whole steps of 1 carry no rounding; it also requires a single
  // case line in each box.
  for (size_t s = 0; s < f.size(); ++s) EXPECT_EQ(f[s], std::vector<double>{double(s)});
  EXPECT_NE(r.out.find("           *                  LOAD STAGE NO.:    10                  *\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("           *          CANTL                      9.000               *\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n  CONV(1):"), std::string::npos);
  EXPECT_NE(r.out.find("\n  Analysis Time:"), std::string::npos);
  EXPECT_NE(r.out.find("\n*PROGRAM EXECUTION IS COMPLETED*\n"), std::string::npos);
}
