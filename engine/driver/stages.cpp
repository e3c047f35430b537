/*
 * Drives a run through its load stages and ends it. For each stage the loop advances the time and
 * the load factors, superposes the load cases into nodal, member and temperature loads, hands the
 * analysis to the stage hooks, then commits, reports and stores the results. The current factors
 * live in the load-case table and their sign, cycle and repetition counters in the StageRun table,
 * so each stage builds on the one before and the stages must run in order from 1. RESETLOADSTATE
 * and STAGESTEP set the values this recurrence starts from.
 */
#include "driver/stages.h"

#include <strings.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/fortfmt.h"
#include "common/resultnames.h"
#include "common/textfile.h"
#include "input/jobfile.h"
#include "driver/finite.h"
#include "runtime/runtime.h"
#include "driver/stage_hooks.h"
#include "input/loads.h"
#include "tables/state.h"
#include "os/console.h"
#include "os/files.h"
#include "output/resultbin.h"
#include "output/stagefname.h"
#include "output/writea5e.h"

namespace kx {

void RESETLOADSTATE() {
  Model& M = MDL();
  StageRun& R = STG();
  for (int k = 1; k <= MAXLCASE; ++k) {
    M.LCTAB(k).LFCUR = 0.0;
    R.LFSIGN(k) = 1.0;
    R.LFCYCLE(k) = 1;
    R.LFREP(k) = 1;
  }
  for (int k = 1; k <= 3; ++k) STATE().CONVCNT(k) = 0;
}

void STAGESTEP(int restart) {
  const Model& M = MDL();
  StageRun& R = STG();
  R.NSUB = 1;
  if (M.IANMODE != 1 && M.LCTAB(1).LCREP >= 2) R.NSUB = M.LCTAB(1).LCREP;
  R.DTIME = M.LCTAB(1).LCINC / R.NSUB;
  // STAGEHEAD adds DTIME before anything reads TIME, so stage 1 is at time 0 in a fresh run and at
  // DTIME after a restart. With LCINC 0.02 and LCREP 4 in a mode other than 1, NSUB is 4 and DTIME
  // 0.005.
  R.TIME = restart ? 0.0 : -R.DTIME;
  // One below the first number, because STAGEHEAD counts up when it meets NEXTB, which already
  // happens at stage 1.
  R.IOUTSTG = M.ISTAGE1 - 1;
  R.NEXTB = 1;
}

void LOADFACTORS(int n) {
  Model& M = MDL();
  StageRun& R = STG();
  for (int k = 1; k <= M.NLCASE; ++k) {
    LoadCaseRow& C = M.LCTAB(k);
    if (n == 1) {
      C.LFCUR = C.LCINIT;
      continue;
    }
    // Growth of the load range: nothing in the first cycle, one LCCINC more in each later one.
    const double x = static_cast<double>(static_cast<float>(R.LFCYCLE(k) - 1)) * C.LCCINC;
    // Type 2 swings between LCINIT and the upper limit; the higher types mirror the upper limit
    // about LCINIT. With LCINIT 0, LCFINAL 1, LCCINC 0.5 and cycle 2, hi is 1.5 and lo is 0 for
    // type 2 or -1.5 for type 3.
    const double lo = C.LCTYPE == 2 ? C.LCINIT : 2 * C.LCINIT - C.LCFINAL - x;
    double f = R.LFSIGN(k) * C.LCINC + C.LFCUR;
    // Repeated increments leave rounding residue where the factor should pass through zero.
    if (std::fabs(f) <= 1e-6) f = 0;
    // A monotonic case is held exactly at LCFINAL once it would overshoot, in either direction;
    // STAGEEXIT relies on this when it compares without a tolerance.
    if (C.LCTYPE == 1) {
      if (f > C.LCFINAL && C.LCINC > 0)
        f = C.LCFINAL;
      else if (f < C.LCFINAL && C.LCINC < 0)
        f = C.LCFINAL;
    } else if (C.LCTYPE >= 2) {
      const double hi = C.LCFINAL + x;
      // The tolerance makes a factor that falls short of the limit by rounding alone still reverse
      // here, not one stage later. The factor is set to the limit itself, so the error does not
      // build up over the cycles.
      if (f >= hi - 1e-6) {
        R.LFSIGN(k) = -1.0;
        f = hi;
      }
      if (f <= lo + 1e-6) {
        R.LFSIGN(k) = 1.0;
        // A repetition is counted at the lower limit only, so one repetition is a full swing up
        // and back.
        R.LFREP(k) += 1;
        f = lo;
      }
    }
    C.LFCUR = f;
    // The wider range applies from the next stage, as x was taken above. Type 3 with LCINIT 0,
    // LCFINAL 1, LCINC 0.5 and LCREP 1 runs 0, 0.5, 1, 0.5, 0, -0.5, -1; there the cycle becomes 2
    // and the next factor is -0.5.
    if (R.LFREP(k) > C.LCREP) {
      R.LFCYCLE(k) += 1;
      R.LFREP(k) = 1;
    }
  }
}

void STAGEBOX(int n) {
  const Model& M = MDL();
  const StageRun& R = STG();
  const std::string in(11, ' ');
  const std::string stars = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";
  con_item("");
  con_line("");
  con_line("");
  con_line(in + stars);
  con_line(in + FLine().A("*                  LOAD STAGE NO.:").I(6, M.ISTAGE1 + n - 1).A("                  *").str());
  auto static_line = [&](int k) {
    con_line(in + FLine().A("*          ").A(pad(M.LCNAME(k), 20)).X(4).F(8, 3, M.LCTAB(k).LFCUR).X(15).A("*").str());
  };
  if (M.IANMODE == 1) {
    con_line(in + "*           LOAD  FILE            LOAD FACTOR             *");
    static_line(1);
  } else {
    con_line(in + "*     LOAD FILE        LOAD FACTOR       ELAPSED TIME     *");
    con_line(in + FLine().A("*   ").A(pad(M.LCNAME(1), 20)).X(1).F(8, 3, M.LCTAB(1).LFCUR).X(8)
                      .F(11, 7, R.TIME).X(6).A("*").str());
  }
  // Case 1 has been printed by either branch above.
  for (int k = 2; k <= M.NLCASE; ++k) static_line(k);
  con_line(in + stars);
}

void STAGELOADS() {
  Model& M = MDL();
  const Loads& L = LDS();
  StageRun& R = STG();
  // This comes after LOADFACTORS and replaces its factor, so the loads of case 1 enter a dynamic
  // stage at full size.
  if (dynamic_mode(M.IANMODE)) M.LCTAB(1).LFCUR = 1.0;
  const int ndoft = 3 * M.NNODE;
  // The totals are rebuilt from zero at every stage, since the factors are total values and not
  // increments.
  for (int d = 1; d <= ndoft; ++d) R.NODELOAD(d) = R.PRESDISP(d) = 0;
  for (int m = 1; m <= M.NMEMB; ++m) {
    for (int j = 1; j <= 6; ++j) R.MEMFEF(j, m) = 0;
    for (int j = 1; j <= 5; ++j) R.MEMTLOAD(j, m) = 0;
    R.MEMPRESTR(m) = 0;
  }
  for (int k = 1; k <= M.NLCASE; ++k) {
    const double f = M.LCTAB(k).LFCUR;
    // A case whose flag is not 1 enters unscaled. With a factor of 0.5, LFFLAG 1 and TFFLAG 0, the
    // loads and the first four temperature values are halved while the fifth, the time value,
    // stays whole.
    const double e = L.LFFLAG(k) == 1 ? f : 1.0;  // loads
    const double g = L.TFFLAG(k) == 1 ? f : 1.0;  // time value of the temperature loads
    for (int d = 1; d <= ndoft; ++d) {
      R.NODELOAD(d) += e * L.LCNODAL(d, k);
      R.PRESDISP(d) += e * L.LCDISP(d, k);
    }
    for (int m = 1; m <= M.NMEMB; ++m) {
      for (int j = 1; j <= 6; ++j) R.MEMFEF(j, m) += e * L.LCFEF(k)(j, m);
      R.MEMPRESTR(m) += e * L.LCPRESTR(m, k);
      for (int j = 1; j <= 4; ++j) R.MEMTLOAD(j, m) += e * L.LCTEMP(k)(j, m);
      R.MEMTLOAD(5, m) += g * L.LCTEMP(k)(5, m);
    }
  }
}

bool OUTPUTSTAGE(int n) {
  const StageRun& R = STG();
  // With NSUB 4 the stages 1, 5, 9 are stored, the same ones at which STAGEHEAD raises IOUTSTG.
  if (dynamic_mode(MDL().IANMODE)) return (n - 1) % R.NSUB == 0;
  return true;
}

bool STAGEEXIT(int n) {
  const Model& M = MDL();
  if (n >= M.NSTAGE) return true;
  if (M.NLCASE <= 0) return true;
  for (int k = 1; k <= M.NLCASE; ++k) {
    const LoadCaseRow& C = M.LCTAB(k);
    // A cyclic case has no final factor to reach, so one such case keeps the run going up to
    // NSTAGE.
    if (C.LCTYPE != 1) return false;
    const bool reached = C.LCINC >= 0 ? C.LFCUR >= C.LCFINAL : C.LFCUR <= C.LCFINAL;
    if (!reached) return false;
  }
  return true;
}

void STAGEHEAD(int n) {
  Model& M = MDL();
  StageRun& R = STG();
  R.NSTG = n;
  R.TIME += R.DTIME;
  if (n == R.NEXTB) {
    R.IOUTSTG += 1;
    R.NEXTB += R.NSUB;
  }
  // The order matters: the box prints the new factors, STAGELOADS multiplies by them, and the
  // temperature and section hooks follow the summed member loads.
  LOADFACTORS(n);
  if (M.MODELFMT == 1) STAGEBOX(n);
  STAGELOADS();
  STAGE_LAYER_TEMPERATURES(n);
  STAGE_START_SECTIONS(n);
  if (M.IANTYPE != 1 && M.IANTYPE != 4) STAGE_SECTION_PROPERTIES();
  if (dynamic_mode(M.IANMODE)) DYNAMIC_STAGE_START(n);
  CLEAR_STAGE_SHEAR_TABLES();
  if (M.IANTYPE >= 3) M.AVGFAC = 0.999999999999999;
  // Placed last so that a dynamic run gets 0.5 even where the analysis type has just set the other
  // value.
  if (dynamic_mode(M.IANMODE)) M.AVGFAC = 0.5;
}

namespace {

std::string seconds_text(double s) {
  std::ostringstream o;
  o.precision(6);
  o << s;
  return o.str();
}

}  // namespace

void ENDOFSTAGE(int n) {
  const Model& M = MDL();
  StageRun& R = STG();
  const long long stamp = os::clock_count();
  COMMIT_DEEP_MEMBERS(n);
  if (M.MODELFMT == 1 && n == 1 && R.eigen_done == 0 && dynamic_mode(M.IANMODE)) {
    const double limit = EIGEN_AFTER_FIRST_STAGE();
    // Only the average-acceleration (1) and Wilson theta (3) schemes are
    // unconditionally stable; every other code integrates with the
    // linear-acceleration constants and is held to its limit.
    if (M.TIMEINT != 1 && M.TIMEINT != 3 && R.DTIME > limit) {
      con_item("*ERROR* TIME STEP SHOULD BE LESS THAN " + seconds_text(limit) + " sec FOR STABLE SOLUTION.*");
      WAIT();
      STOP(1);
    }
  }
  if (M.MODELOPT(OPT_PREV_HISTORY) != 0) STAGE_ENVELOPES(n);
  // Fractures and shear failures are reported whatever the load-history
  // option: a failure must never pass unseen.
  STAGE_FAILURE_REPORTS(n);
  if (OUTPUTSTAGE(n)) {
    CHECKFINITE(ResultSet::stage);
    // The binary results of earlier output stages are written while this
    // stage runs: a write that has failed by now stops the run before any
    // further results file.
    CHECK_BINARY_RESULTS();
    const long long elapsed = (os::clock_count() - R.clock0) / R.rate;
    if (M.IRESULT != 3) WRITE_ASCII_RESULTS(R.IOUTSTG, elapsed);
    // Option 2 leaves out the binary file and 3 the text file. Option 4 keeps only the binary file
    // of the last output stage within NSTAGE: with NSUB 4 and NSTAGE 10, NEXTB is 9 after stage 5
    // and 13 after stage 9, so stage 9 is written.
    if (M.IRESULT != 2 && (M.IRESULT != 4 || R.NEXTB > M.NSTAGE)) WRITE_BINARY_RESULTS(R.IOUTSTG);
  }
  if (M.MODELFMT == 2) COUPLED_STAGE_END(n);
  R.TSTORE += os::clock_count() - stamp;
}

void CLEARSERIES() {
  const Model& M = MDL();
  const std::string dir = IO().dir;
  const std::string seed = trim(FNAME(M.SEEDNAME, ".A5R"));
  // The eigen results of the earlier run of the same first load case: this
  // run writes its own after its first stage, or none at all.
  const std::string eigen = trim(FNAME(M.LCNAME(1), ".E5E"));
  // One listing of the folder, each name matched against the series rule:
  // the run writes its stage files under names of this form only, and the
  // readers count stages on through every name of it they find.
  std::vector<std::string> names;
  if (!os::list_folder(dir, names))
    fatal({"*ERROR* CANNOT READ THE JOB FOLDER TO REMOVE EARLIER RESULTS FILES.", "        EXECUTION IS TERMINATED.*"});
  for (const std::string& name : names) {
    const bool stage = is_stage_file_of(M.LSID, name);
    // Names are compared without regard to case; whatever is neither a stage file of this series
    // nor the eigen file is left alone.
    if (!stage && (eigen.empty() || ::strcasecmp(name.c_str(), eigen.c_str()) != 0)) continue;
    // The seed the run started from stays, whatever stage number it carries.
    if (stage && ::strcasecmp(name.c_str(), seed.c_str()) == 0) continue;
    const std::string p = os::join_path(dir, name);
    if (!os::is_file(p)) continue;
    if (!os::remove_file(p))
      fatal({"*ERROR* CANNOT REMOVE THE EARLIER RESULTS FILE " + name + ".", "        EXECUTION IS TERMINATED.*"});
  }
}

namespace {

[[noreturn]] void run_summary() {
  StageRun& R = STG();
  const State& S = STATE();
  // The last stage's results files are complete (or their failure
  // reported) before the run says it has ended.
  const long long stamp = os::clock_count();
  // Both waits come before TANAL is taken, so the time spent finishing the files counts in the
  // storage and the analysis times.
  FINISH_ASCII_RESULTS();
  FINISH_BINARY_RESULTS();
  R.TSTORE += os::clock_count() - stamp;
  R.TANAL = os::clock_count() - R.clock0;
  con_line("");
  for (int k = 1; k <= 3; ++k)
    con_line(FLine().X(2).A("CONV(" + std::to_string(k) + "):").X(2).I(15, S.CONVCNT(k)).str());
  con_line("");
  struct Row {
    const char* label;
    long long ticks;
    const char* unit;
  } rows[] = {
      {"Input Time:", R.TINPUT, "   "}, {"Calc. Time:", R.TCALC, "   "},
      {"Stiff Time:", R.TSTIFF, "   "}, {"Moca Time:", R.TMOCA, "   "},
      {"DPBM Time:", R.TDPBM, "   "},   {"Load Stg Time:", R.TLSTG, "   "},
      {"Storage Time:", R.TSTORE, "   "}, {"Analysis Time:", R.TANAL, "s  "},
  };
  for (const Row& r : rows)
    con_line(FLine().X(2).A(r.label, 14).X(2).I(16, r.ticks / R.rate).X(1).A(r.unit).str());
  RELEASE_WORK_ARRAYS();
  con_line("");
  con_line("*PROGRAM EXECUTION IS COMPLETED*");
  con_line("");
  WAIT();
  STOP(0);
}

}  // namespace

void STAGELOOP(long long clock0, long long rate, int eigen_done) {
  StageRun& R = STG();
  R.clock0 = clock0;
  // Elapsed ticks are divided by the rate, so zero or a negative rate becomes 1.
  R.rate = rate < 2 ? 1 : rate;
  R.eigen_done = eigen_done;
  R.TINPUT = os::clock_count() - clock0;
  for (int n = 1;; ++n) {
    STAGEHEAD(n);
    ITERATE_STAGE(n);
    ENDOFSTAGE(n);
    // Tested after the stage, so at least one stage is analysed whatever NSTAGE says.
    if (STAGEEXIT(n)) break;
  }
  run_summary();
}

}  // namespace kx
