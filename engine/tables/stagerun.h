// Run-time state of the load-stage loop: the load-case slots' direction,
// cycle and repetition counters, the stage stepping (stage counter, time,
// time step, output stage number), the loads of the current stage and the
// clock of the run summary.
#pragma once
#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

struct StageRun {
  // --- run-time state of the five load-case slots (LFCUR is LCTAB(k).LFCUR) ---
  Tab1<double, MAXLCASE> LFSIGN;  // direction of travel, +1 or -1
  Tab1<int, MAXLCASE> LFCYCLE;    // cycle number
  Tab1<int, MAXLCASE> LFREP;      // repetition counter

  // --- stage stepping ---
  int NSUB = 1;        // stages per output stage
  double DTIME = 0;    // time step (s)
  double TIME = 0;     // time (s)
  int IOUTSTG = 0;     // output stage number
  int NEXTB = 1;       // first stage of the next block of NSUB stages
  int NSTG = 0;        // stage counter n, from 1

  // --- loads of the current stage (sums over the cases of factor x table) ---
  Tab1<double, MAXEQ> NODELOAD;      // nodal loads per DOF (kN, kN-mm)
  Tab1<double, MAXEQ> PRESDISP;      // prescribed displacements per DOF
  Tab2<double, 6, MAXMEMB> MEMFEF;   // member end actions AF1 SF1 BM1 AF2 SF2 BM2
  Tab1<double, MAXMEMB> MEMPRESTR;   // concrete prestrain (milli-strain)
  Tab2<double, 5, MAXMEMB> MEMTLOAD; // the five temperature-load values

  // --- clock (integer counts) ---
  long long clock0 = 0, rate = 1;
  // Time accumulators of the summary. The iterations add to the calculation,
  // stiffness, section-analysis, deep-member and load-stage times.
  long long TINPUT = 0, TCALC = 0, TSTIFF = 0, TMOCA = 0, TDPBM = 0, TLSTG = 0, TSTORE = 0,
            TANAL = 0;
  int eigen_done = 0;
};

StageRun& STG();
void reset_stage_run();

}  // namespace kx
