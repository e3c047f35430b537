// Running maxima and minima of the results over the run, updated at the end
// of every load stage and printed in the PEAK tables of the text results.
//
// Static runs keep, per member, the largest shear strain magnitude of the
// stages so far; the iterations update it themselves (MEMGMAX, read by the
// late-iteration shear counter), so that it is kept whatever the load-history
// option says. Dynamic runs (analysis modes 3 and 4) keep the full set below.
#include <algorithm>

#include "driver/dynamic.h"
#include "driver/stage_hooks.h"
#include "tables/model.h"
#include "tables/state.h"

namespace kx {

namespace {

// A maximum is replaced only by a strictly greater value, a minimum only by
// a strictly smaller one.
inline void track(double v, double& mx, double& mn) {
  if (v > mx) mx = v;
  if (v < mn) mn = v;
}

}  // namespace

void STAGE_ENVELOPES(int) {
  const Model& M = MDL();
  if (M.IANMODE != 3 && M.IANMODE != 4) return;
  State& S = STATE();
  PeakVal& P = S.PEAKVAL;
  const int ndoft = 3 * M.NNODE;
  for (int k = 1; k <= ndoft; ++k) {
    track(S.DISP(k), P.dispMax(k), P.dispMin(k));
    track(S.SUPREAC(k), P.reacMax(k), P.reacMin(k));
  }
  for (int n = 1; n <= M.NNODE; ++n)
    for (int d = 1; d <= 2; ++d)
      track(S.DYNSTATE(dsrow(DQ_ACC, d, true), n), P.accMax(d, n), P.accMin(d, n));
  for (int m = 1; m <= M.NMEMB; ++m) {
    for (int j = 1; j <= 3; ++j) track(S.MEMEND(j, m), P.endMax(j, m), P.endMin(j, m));
    // ECL, GXY, PHI of the last section analysis.
    track(S.MEMDEF(1, m), P.defMax(1, m), P.defMin(1, m));
    track(S.MEMDEF(3, m), P.defMax(2, m), P.defMin(2, m));
    track(S.MEMDEF(2, m), P.defMax(3, m), P.defMin(3, m));
    // Bar and transverse-steel extremes (x 1000, as the section keeps them).
    P.defMax(4, m) = std::max(P.defMax(4, m), S.MEMSECT(SECT_ESLMAX, m));
    P.defMin(4, m) = std::min(P.defMin(4, m), S.MEMSECT(SECT_ESLMIN, m));
    P.defMax(5, m) = std::max(P.defMax(5, m), S.MEMSECT(SECT_ESTMAX, m));
    P.defMin(5, m) = std::min(P.defMin(5, m), S.MEMSECT(SECT_ESTMIN, m));
  }
  for (int d = 1; d <= 2; ++d) track(S.GACC(d), P.gaccMax(d), P.gaccMin(d));
}

}  // namespace kx
