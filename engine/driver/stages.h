// The load-stage loop of the main program: the load factors of the active
// load cases stage by stage (monotonic, cyclic with repetitions, reversed
// cyclic), the stage box on the console, the stage loads built from the case
// tables, the end-of-stage work and, after the last stage, the run summary.
#pragma once
#include "tables/stagerun.h"

namespace kx {

// Start values of the load-case run state of all five slots (LFCUR 0,
// LFSIGN +1, LFCYCLE 1, LFREP 1) and of the convergence counters.
void RESETLOADSTATE();

// Stage stepping values before the first stage: NSUB, DTIME, the start
// time (0 on a restart) and the output stage number ISTAGE1 - 1.
void STAGESTEP(int restart);

// Load factors of the active cases at the head of stage n.
void LOADFACTORS(int n);
// The stage box of stage n on the console.
void STAGEBOX(int n);
// The stage loads from the case tables and the current factors.
void STAGELOADS();
// Head of stage n up to the iterations: time and output stage number, load
// factors, stage box (stand-alone runs), stage loads, then the stage-start
// work of the members.
void STAGEHEAD(int n);
// End-of-stage work of stage n, in its order: deep-member commit, eigen
// analysis after the first dynamic stage (with the time-step check),
// envelopes, failure reports, results files of an output stage, the coupled
// handshake; the storage time.
void ENDOFSTAGE(int n);
// Removes every results file (".A5E", ".A5R") of the job's load series,
// whatever its stage number, except the seed the run started from, and the
// eigen results file of the job's first load case, so that a folder never
// holds the results of two runs; files of other series stay. Runs once the
// input is read and checked, before the echoes, the first file the run
// writes; a file that cannot be removed stops the run there.
void CLEARSERIES();
// True when stage n is an output stage (results files are written).
bool OUTPUTSTAGE(int n);
// True when the loop ends after stage n.
bool STAGEEXIT(int n);

// Runs the load stages from the first on, then the run summary; ends the run
// (status 0 after "*PROGRAM EXECUTION IS COMPLETED*").
[[noreturn]] void STAGELOOP(long long clock0, long long rate, int eigen_done);

}  // namespace kx
