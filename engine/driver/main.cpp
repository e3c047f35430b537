// The engine's main program: start-up in its fixed order, then the load
// stages.
#include "driver/main.h"

#include <ostream>
#include <string>

#include "driver/coupling.h"
#include "driver/dynamic.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stages.h"
#include "input/deepfile.h"
#include "input/eqr.h"
#include "input/jobfile.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "input/structure.h"
#include "output/resultbin.h"
#include "output/writea5e.h"
#include "output/writeexp.h"
#include "os/console.h"
#include "section/jointzone.h"

namespace kx {

namespace {

void banner() {
  con_item("");
  for (int i = 0; i < 11; ++i) con_line("");
  con_line("     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *");
  con_line("     *                                                                 *");
  con_line("     *                          K o l v e x 5                          *");
  con_line("     *                                                                 *");
  con_line("     *                 NONLINEAR PLANE FRAME ANALYSIS                  *");
  con_line("     *                                                                 *");
  con_line("     * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *");
  con_line("");
  con_line("");
  con_line("                                 VERSION 3.8");
  con_line("                                   Jan 2027");
  con_line("");
  con_line("");
  con_item("");
  con_line("");
  con_line("");
}

}  // namespace

// Run-control values held by the main program for the whole run.
struct RunControl {
  long long clock0 = 0, rate = 1;
  int restart = 0, eigen_done = 0;
};

void RESETRUN() {
  reset_model();
  reset_geometry();
  reset_state();
  reset_loads();
  reset_stage_run();
  reset_solution();
  reset_coupling();
  reset_dynamic();
  eqr_reset();
}

int READINPUT() {
  Model& M = MDL();
  READJOB();
  if (M.MODELFMT == 1) banner();
  const int deep = READSTRUCT();
  READAUX();

  // Geometry and masses.
  GEOMASS();

  // Load-case run-time state.
  RESETLOADSTATE();
  // State start values.
  INITSTATE();
  // Seed file: restores the saved state of an earlier run.
  const int restart = READSEED(STG().TIME, SOL().MEMINACT);
  // Load files of the active load cases.
  READLOAD();
  // Joint zones and the deep-member file.
  if (M.IJOINT == 1) JOINTZONE(LDS().LCGRAV);
  if (deep == 1) READDPBM(M.ELTYPE);
  return restart;
}

void MAIN() {
  RESETRUN();
  Model& M = MDL();
  RunControl rc;
  rc.clock0 = os::clock_count();
  rc.rate = os::clock_rate();
  if (rc.rate < 2) rc.rate = 1;

  rc.restart = READINPUT();

  // The input is read and checked: the run will write results. Results of
  // an earlier run of the series go first, so that whatever way this run
  // ends, the folder holds its files only (and the seed it started from).
  CLEARSERIES();
  // Expanded echoes of the structure and the load cases.
  WRITEEXP();

  // Number the equations: after READLOAD and JOINTZONE,
  // which may change RESTR; keep this call behind them.
  EQNUMBER();

  // Work arrays of the stand-alone solve; a coupled run sets up its link
  // and the matrices of its scheme instead.
  if (M.MODELFMT == 1)
    ALLOCWORK();
  else
    COUPLESETUP();

  // Stage stepping values.
  STAGESTEP(rc.restart);

  // Dynamic set-up (and, on a restart, the eigen analysis).
  if (dynamic_mode(M.IANMODE)) rc.eigen_done = DYNAMIC_SETUP(rc.restart);

  // End of the set-up (the input time is taken at the start of the
  // stage loop), the load stages and the run summary.
  rc.restart = 0;
  STAGELOOP(rc.clock0, rc.rate, rc.eigen_done);
}

int run_engine(const std::string& dir, std::istream& in, std::ostream& out) { return run_engine(dir, in, out, -1); }

int run_engine(const std::string& dir, std::istream& in, std::ostream& out, int in_fd) {
  EngineIO saved = IO();
  IO() = EngineIO{&out, &in, dir, in_fd};
  int status = 0;
  try {
    MAIN();
  } catch (const EngineStop& s) {
    status = s.status;
  }
  // A run stopped while its last results files were being written: the
  // files are complete before the run returns, and a failed write is
  // reported beside the stop's own message.
  if (!settle_ascii_results()) status = 1;
  if (!settle_binary_results()) status = 1;
  // The coupling link lives as long as the run: closed here, as at the end
  // of the process.
  reset_coupling();
  out.flush();
  IO() = saved;
  return status;
}

}  // namespace kx
