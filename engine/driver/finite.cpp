/*
 * Scans the shared result tables for infinite or NaN values and ends the run at the first failed
 * check. ITERATE calls CHECKFINITE after the solve, after the end forces and after the section
 * update, so a bad value is caught before the next step builds on it. The stage set repeats those
 * checks and adds the other saved values. A failed check does not return, so the order of the
 * checks decides which quantity the message names.
 */
#include "driver/finite.h"

#include <cmath>
#include <string>

#include "driver/coupling.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "driver/stages.h"
#include "tables/model.h"
#include "tables/state.h"
#include "output/resultbin.h"
#include "tables/solution.h"

namespace kx {

namespace {

[[noreturn]] void nonfinite_stop(const char* what) {
  const Model& M = MDL();
  // NSTG counts from 1 within this run, while the message gives the overall stage: with ISTAGE1 =
  // 3 and NSTG = 2 it names stage 4.
  const int stage = M.ISTAGE1 + STG().NSTG - 1;
  con_item("*ERROR* NON-FINITE " + std::string(what) + " IN LOAD STAGE " + std::to_string(stage) + ", ITERATION " +
           std::to_string(STATE().ITER) + ".");
  con_item("        EXECUTION IS TERMINATED.*");
  // A coupled run over exchange files or standard streams leaves standard
  // input to the coordinator: no wait for Enter there.
  if (M.MODELFMT == 1 || CPL().ICOMM == 1) WAIT();
  STOP(1);
}

// Tests rows r1 to r2, both included, of columns 1 to n; with n = 0 nothing is read and the result
// is true.
template <class Tab>
bool finite_rows(const Tab& t, int r1, int r2, int n) {
  for (int k = 1; k <= n; ++k)
    for (int r = r1; r <= r2; ++r)
      if (!std::isfinite(t(r, k))) return false;
  return true;
}

template <class Tab>
bool finite_list(const Tab& t, int n) {
  for (int k = 1; k <= n; ++k)
    if (!std::isfinite(t(k))) return false;
  return true;
}

}  // namespace

void CHECKFINITE(ResultSet which) {
  const Model& M = MDL();
  const State& S = STATE();
  const int ndoft = GEO().NDOFT, nm = M.NMEMB;
  const bool all = which == ResultSet::stage;
  if ((which == ResultSet::displacements || all) && !finite_list(S.DISP, ndoft)) nonfinite_stop("DISPLACEMENT");
  if ((which == ResultSet::end_forces || all) && !finite_rows(S.MEMEND, 1, 6, nm)) nonfinite_stop("MEMBER END FORCE");
  if (which == ResultSet::section || all) {
    // Rows 4 to 6 hold the unbalances and rows 1 to 3 the section forces, so a column bad in both
    // is reported as an unbalance.
    if (!finite_rows(S.MEMFPAIR, 4, 6, nm)) nonfinite_stop("UNBALANCED FORCE");
    if (!finite_rows(S.MEMFPAIR, 1, 3, nm)) nonfinite_stop("SECTION FORCE");
    if (!finite_rows(S.MEMDEF, 1, 3, nm)) nonfinite_stop("MEMBER DEFORMATION");
    if (!finite_list(S.SUPREAC, ndoft)) nonfinite_stop("SUPPORT REACTION");
  }
  if (which == ResultSet::section || all) {
    if (!finite_rows(S.FACESTRAIN, 1, 2, nm)) nonfinite_stop("SECTION STRAIN");
    if (!finite_rows(S.MEMSECT, 1, 8, nm)) nonfinite_stop("SECTION RESULT");
  }
  if (!all) return;
  // DYNSTATE is read only in a dynamic mode; otherwise the && skips the scan.
  if (dynamic_mode(M.IANMODE) && !finite_rows(S.DYNSTATE, 1, 18, M.NNODE))
    nonfinite_stop("DYNAMIC STATE");
  // The layer output of the listed members, and every state value that a
  // binary results file saves (the layer and bar histories among them).
  for (int p = 1; p <= M.NMOUT; ++p)
    for (int j = 1; j <= S.outN(p); ++j) {
      const LayerOut& r = OUTREC(p, j);
      bool ok = true;
      for (double v : r.strain) ok = ok && std::isfinite(v);
      for (double v : r.stress) ok = ok && std::isfinite(v);
      for (double v : r.crack) ok = ok && std::isfinite(v);
      if (!ok) nonfinite_stop("LAYER RESULT");
    }
  for (int m = 1; m <= nm; ++m) {
    const DeepRes& d = S.DEEPRES(m);
    for (double v : {d.VCLZ, d.VS, d.VCI, d.VD, d.MOMENT1, d.MOMENT2, d.THETA1, d.THETA2, d.DELTAC, d.angle, d.P1,
                     d.P2, d.Q})
      if (!std::isfinite(v)) nonfinite_stop("DEEP-MEMBER RESULT");
  }
  // Reached only when everything checked above was finite, so this message points to the saved
  // state itself.
  if (!SAVED_STATE_FINITE(STG().TIME, SOL().MEMINACT)) nonfinite_stop("LAYER OR BAR STATE");
}

}  // namespace kx
