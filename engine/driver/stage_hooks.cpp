// The stage work that the stage loop hands to the other layers, for the
// hooks whose work lives below the driver: each gathers what the routine
// needs from the run's tables and passes it on.
#include "driver/stage_hooks.h"

#include "input/loads.h"
#include "output/resultbin.h"
#include "output/writea5e.h"
#include "section/deepbeam.h"
#include "tables/model.h"
#include "tables/solution.h"
#include "tables/stagerun.h"
#include "tables/state.h"

namespace kx {

// The other hooks are defined with their work:
// STAGE_LAYER_TEMPERATURES, STAGE_START_SECTIONS: engine/driver/stagestart.cpp.
// STAGE_SECTION_PROPERTIES: engine/driver/memupdate.cpp.
// DYNAMIC_STAGE_START, EIGEN_AFTER_FIRST_STAGE: engine/driver/dynamic.cpp.
// ITERATE_STAGE: engine/driver/iterate.cpp.
// STAGE_ENVELOPES: engine/driver/envelopes.cpp.
// STAGE_FAILURE_REPORTS: engine/driver/failreport.cpp.
// COUPLED_STAGE_END: engine/driver/coupled_stage.cpp.

void CLEAR_STAGE_SHEAR_TABLES() { clear_stage_shear_tables(); }

void COMMIT_DEEP_MEMBERS(int n) { commit_deep_members(n); }

// End-of-stage hook of the stage loop: the text results of output stage
// iout (the loop has applied the results option).
void WRITE_ASCII_RESULTS(int iout, long long elapsed_s) {
  const Model& M = MDL();
  const State& S = STATE();
  const StageRun& R = STG();
  A5EInput in;
  in.strname = M.STRNAME;
  in.date = M.JOBDATE;
  in.stage = M.ISTAGE1 + R.NSTG - 1;
  in.outno = iout;
  in.title = M.JOBTITLE;
  for (int c = 1; c <= MAXLCASE; ++c) {
    in.lctitle(c) = LDS().LCID(c);
    in.lcname(c) = M.LCNAME(c);
  }
  in.conv = SOL().CONVF;
  in.time = R.TIME;
  in.dtime = R.DTIME;
  in.longfrac = S.FAILIND(FAIL_LONGFRAC);
  in.transrupt = S.FAILIND(FAIL_TRANSRUPT);
  in.barfrac = S.FAILIND(FAIL_BARFRAC);
  in.shearfail = S.FAILIND(FAIL_SHEAR);
  in.gaccflag = LDS().GACCFLAG;
  in.runtime = elapsed_s;
  in.crackflag = &S.CRACKFLAG;
  in.modelfmt = M.MODELFMT;
  // A stand-alone run writes the file while the next stage is analysed (the
  // next file and the end of the run wait for it); a coupled run hands its
  // coordinator complete files after every stage.
  in.background = M.MODELFMT == 1;
  WRITEA5E(in);
}

// End-of-stage hook of the stage loop: the binary results of output stage
// iout (the loop has applied the results option). The file of a stand-alone
// run may still be being written when it returns: FINISH_BINARY_RESULTS.
void WRITE_BINARY_RESULTS(int iout) {
  const Model& M = MDL();
  StageRun& R = STG();
  BinArgs a = stage_bin_args(M.ISTAGE1 + R.NSTG - 1, iout, SOL().CONVF);
  // A stand-alone run writes the file while the next stage is analysed
  // (the stage loop waits for it at the end of the run); a coupled run
  // hands its coordinator complete files after every stage.
  a.background = M.MODELFMT == 1;
  RESULTBIN(a, R.TIME, 1, SOL().MEMINACT);
}

void RELEASE_WORK_ARRAYS() { release_work_arrays(); }

}  // namespace kx
