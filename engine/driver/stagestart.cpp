// Stage-start work of the members: the temperatures through the depth of
// every member (heat conduction), the free strains of the bars, and the free
// (self-equilibrated) strain state of every member section under its
// temperatures and prestrains.
#include <cmath>

#include "tables/geometry.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/console.h"
#include "section/moca.h"
#include "section/thermal.h"

namespace kx {

void STAGE_LAYER_TEMPERATURES(int) {
  const Model& M = MDL();
  const Loads& L = LDS();
  const StageRun& R = STG();
  State& S = STATE();
  bool any = false;
  for (int k = 1; k <= M.NLCASE; ++k) any = any || L.LOADCNT(CNT_TEMP, k) > 0;
  if (!any) return;
  for (int m = 1; m <= M.NMEMB; ++m) {
    // For the results: the face temperatures of the stage, then the
    // initial ones.
    S.MEMTEMP(1, m) = R.MEMTLOAD(3, m);
    S.MEMTEMP(2, m) = R.MEMTLOAD(4, m);
    S.MEMTEMP(3, m) = R.MEMTLOAD(1, m);
    S.MEMTEMP(4, m) = R.MEMTLOAD(2, m);
    const int t = M.MEMTYPE(m);
    bool same = m > 1 && M.MEMTYPE(m - 1) == t;
    for (int j = 1; same && j <= 5; ++j) same = R.MEMTLOAD(j, m) == R.MEMTLOAD(j, m - 1);
    if (same) {
      for (int i = 1; i <= M.NCLAY(t); ++i) set_layer_temp(m, i, layer_temp(m - 1, i));
      for (int k = 1; k <= M.NSLAY(t); ++k) BAR(m, k).temp = BAR(m - 1, k).temp;
      continue;
    }
    const double tl[6] = {0, R.MEMTLOAD(1, m), R.MEMTLOAD(2, m), R.MEMTLOAD(3, m), R.MEMTLOAD(4, m),
                          R.MEMTLOAD(5, m)};
    HEATCOND(m, t, tl);
  }
}

void STAGE_START_SECTIONS(int n) {
  const Model& M = MDL();
  const StageRun& R = STG();
  Solution& W = SOL();
  const int itemp = LDS().ITEMP;
  const LinkTables links{&GEO().LINKDIR, &W.NODEXC, &W.NODEYC, &W.LINKSHEAR};
  // Steel thermal-strain ratios of the bars of this member and of the one
  // before (for the reuse of an identical preceding member's result).
  double ms[MAXSLAY + 1] = {}, msPrev[MAXSLAY + 1] = {};
  for (int m = 1; m <= M.NMEMB; ++m) {
    const int t = M.MEMTYPE(m);
    const int nsl = M.NSLAY(t), ncl = M.NCLAY(t);
    // Free strain of every bar: its thermal strain less its prestrain.
    for (int k = 1; k <= nsl; ++k) {
      BarState& B = BAR(m, k);
      double f = -0.001 * M.REBARTAB(k, t).Dep;
      ms[k] = 1.0;
      if (itemp == 1) {
        HotFac H;
        HOTPROP(M.IAGGTYPE, B.temp, M.TREF, H);
        ms[k] = H.f[8];
        f += M.MTREINF(t).Cs * H.f[8] * B.temp;
      }
      B.free = f;
    }
    // The layered analysis carries the free strains in its own section
    // analyses.
    if (M.IANTYPE == 1) {
      W.MEMEPSF(m) = W.MEMKAPF(m) = 0.0;
    } else {
      // Free strain and curvature, or those of an identical preceding
      // member: same type, same concrete prestrain (a different prestrain
      // is a different load), the same temperatures.
      bool reuse = m > 1 && M.MEMTYPE(m - 1) == t && R.MEMPRESTR(m) == R.MEMPRESTR(m - 1);
      for (int i = 1; reuse && i <= ncl; ++i) reuse = std::fabs(layer_temp(m, i) - layer_temp(m - 1, i)) <= 0.01;
      for (int k = 1; reuse && k <= nsl; ++k) reuse = std::fabs(ms[k] - msPrev[k]) <= 1e-5;
      if (reuse) {
        W.MEMEPSF(m) = W.MEMEPSF(m - 1);
        W.MEMKAPF(m) = W.MEMKAPF(m - 1);
      } else if (!(M.MTPROP(t).H > 0) || (ncl <= 0 && nsl <= 0)) {
        // A type without a section depth has no free strain state.
        W.MEMEPSF(m) = W.MEMKAPF(m) = 0.0;
      } else {
        double N = 0, V = 0, Mom = 0, emid = 0, curv = 0, gam = 0;
        int fail = 0;
        const long long c0 = os::clock_count();
        MOCA(2, m, N, V, Mom, 0.0, 0.0, emid, curv, gam, R.TIME, R.DTIME, fail, R.MEMPRESTR(m), n, itemp,
             W.ITMARK, links);
        STG().TMOCA += os::clock_count() - c0;
        W.MEMEPSF(m) = emid;
        W.MEMKAPF(m) = curv;
      }
    }
    for (int k = 1; k <= nsl; ++k) msPrev[k] = ms[k];
  }
}

}  // namespace kx
