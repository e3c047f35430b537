// The work of a load stage that the stage loop hands to the section
// analysis, the solution, the dynamic analysis, the failure reports, the
// result writers and the coupling. Each function is called at its place in
// the stage; each is defined with its work in the driver, and those whose
// work lives in a lower layer are adapters in stage_hooks.cpp that gather
// the work's arguments from the run's tables.
#pragma once

namespace kx {

// --- stage head ---
// Concrete-layer and bar temperatures of the members (heat conduction) for
// the cases with temperature loads.
void STAGE_LAYER_TEMPERATURES(int n);
// Stage-start section analysis of every member: bar initial strains, the
// free strain and curvature of each member (or their copy from an identical
// preceding member).
void STAGE_START_SECTIONS(int n);
// Section properties of every member type (SECTPROP).
void STAGE_SECTION_PROPERTIES();
// Start of the time step of a dynamic analysis and its ground motion.
void DYNAMIC_STAGE_START(int n);
// Clears the per-DOF link shear work table and the members' late-iteration
// shear counters.
void CLEAR_STAGE_SHEAR_TABLES();
// The iterations of stage n up to convergence or the iteration limit.
void ITERATE_STAGE(int n);

// --- end of stage ---
// Commits the deep-member results of the stage (and the reference pairs
// after stages 1 and 2).
void COMMIT_DEEP_MEMBERS(int n);
// Eigen analysis and damping after the first stage of a dynamic analysis;
// returns the stability limit of the time step (s), or a value no time step
// exceeds when there is none.
double EIGEN_AFTER_FIRST_STAGE();
// Running maxima and minima of the stage's results.
void STAGE_ENVELOPES(int n);
// Fractured bars and shear failures of the stage, on the console.
void STAGE_FAILURE_REPORTS(int n);
// The ASCII results file of output stage iout (elapsed whole seconds of the
// run go into it) and its "STORING" console line.
void WRITE_ASCII_RESULTS(int iout, long long elapsed_s);
// The binary results file of output stage iout and its "STORING" line.
void WRITE_BINARY_RESULTS(int iout);
// Stage-end handshake with the coordinator of a coupled run (and the
// dynamic exchange after its first stage).
void COUPLED_STAGE_END(int n);

// --- end of the run ---
void RELEASE_WORK_ARRAYS();

}  // namespace kx
