// Stage-start work of the members: the temperatures through the depth of
// every member (heat conduction), the free strains of the bars, and the free
// (self-equilibrated) strain state of every member section under its
// temperatures and prestrains.
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/console.h"
#include "os/threads.h"
#include "runtime/runtime.h"
#include "section/layer.h"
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

namespace {

// What the stage-start section analysis gives a member of an effective-
// stiffness analysis as its free strain and curvature.
enum class FreeState : char {
  kNone,   // none: a type without a section depth, or the layered analysis
  kReuse,  // those of the member before it, which is identical
  kSolve,  // its own: the section analysis under zero forces
};

// The section analysis of one member under zero forces, run on one of the
// engine's threads: what it gives and what it would have written to the
// run's shared tables and console, for the caller to apply in member order.
struct FreeStateCall {
  int m = 0;
  double emid = 0, curv = 0;
  long long counts[3] = {0, 0, 0};  // layer-update counters, in the order of CONVCNT
  std::string console;
  std::exception_ptr error;
};

// The free strain state of member m at the start of stage n: the face
// strains at which its section, with its temperatures, prestrain and bar
// free strains, carries no axial force and no moment.
void free_state(int m, int n, const LinkTables& links, double& emid, double& curv) {
  const StageRun& R = STG();
  double N = 0, V = 0, Mom = 0, gam = 0;
  int fail = 0;
  MOCA(2, m, N, V, Mom, 0.0, 0.0, emid, curv, gam, R.TIME, R.DTIME, fail, R.MEMPRESTR(m), n, LDS().ITEMP,
       SOL().ITMARK, links);
}

// free_state on an engine thread. The call reads and writes its own
// member's state only; its console lines and layer-update counters are
// kept in c. It writes no link-chain forces (no member of a link chain runs
// here), so it is given no tables for them.
void free_state_task(FreeStateCall& c, int n) {
  c.counts[0] = c.counts[1] = c.counts[2] = 0;
  c.error = nullptr;
  ConsoleCapture cap;
  long long* const counts = set_thread_layer_counts(c.counts);
  try {
    free_state(c.m, n, LinkTables{}, c.emid, c.curv);
  } catch (...) {
    c.error = std::current_exception();
  }
  set_thread_layer_counts(counts);
  c.console = cap.take();
}

}  // namespace

// On one thread every member in turn. On more, the members that need a
// section analysis of their own get it in parallel (the analyses are
// independent: each reads and writes its own member's state), and then the
// members are given their results in member order, with the console lines
// and the layer-update counters of each analysis as the sequential run
// would have them; a stop of an analysis ends the run at its member. The
// members of a link chain, whose analyses add to the link-chain forces of
// their nodes, run in that ordered step, so those sums too are made in
// member order.
void STAGE_START_SECTIONS(int n) {
  const Model& M = MDL();
  const StageRun& R = STG();
  Solution& W = SOL();
  const int itemp = LDS().ITEMP;
  const LinkTables links{&GEO().LINKDIR, &W.NODEXC, &W.NODEYC, &W.LINKSHEAR};
  const bool parallel = M.IANTYPE != 1 && engine_threads() > 1;
  static std::vector<FreeState> what;
  static std::vector<char> linked;
  static std::vector<FreeStateCall> calls;
  if (parallel) {
    what.assign(static_cast<size_t>(M.NMEMB) + 1, FreeState::kNone);
    linked.assign(static_cast<size_t>(M.NMEMB) + 1, 0);
    for (int q = 1; q <= M.NLINKADJ; ++q)
      if (M.LINKADJ(q) >= 1 && M.LINKADJ(q) <= M.NMEMB) linked[static_cast<size_t>(M.LINKADJ(q))] = 1;
  }
  size_t ncalls = 0;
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
      // A type without a section depth has no free strain state.
      const FreeState f = reuse ? FreeState::kReuse
                          : (!(M.MTPROP(t).H > 0) || (ncl <= 0 && nsl <= 0)) ? FreeState::kNone
                                                                              : FreeState::kSolve;
      if (parallel) {
        what[static_cast<size_t>(m)] = f;
        if (f == FreeState::kSolve && !linked[static_cast<size_t>(m)]) {
          if (calls.size() <= ncalls) calls.resize(ncalls + 1);
          calls[ncalls++].m = m;
        }
      } else if (f == FreeState::kReuse) {
        W.MEMEPSF(m) = W.MEMEPSF(m - 1);
        W.MEMKAPF(m) = W.MEMKAPF(m - 1);
      } else if (f == FreeState::kNone) {
        W.MEMEPSF(m) = W.MEMKAPF(m) = 0.0;
      } else {
        const long long c0 = os::clock_count();
        free_state(m, n, links, W.MEMEPSF(m), W.MEMKAPF(m));
        STG().TMOCA += os::clock_count() - c0;
      }
    }
    for (int k = 1; k <= nsl; ++k) msPrev[k] = ms[k];
  }
  if (!parallel) return;

  const long long c0 = os::clock_count();
  parallel_for(static_cast<int>(ncalls), [&](int k) { free_state_task(calls[static_cast<size_t>(k)], n); });
  STG().TMOCA += os::clock_count() - c0;
  State& S = STATE();
  size_t next = 0;
  for (int m = 1; m <= M.NMEMB; ++m) {
    switch (what[static_cast<size_t>(m)]) {
      case FreeState::kNone:
        W.MEMEPSF(m) = W.MEMKAPF(m) = 0.0;
        break;
      case FreeState::kReuse:
        W.MEMEPSF(m) = W.MEMEPSF(m - 1);
        W.MEMKAPF(m) = W.MEMKAPF(m - 1);
        break;
      case FreeState::kSolve:
        if (linked[static_cast<size_t>(m)]) {
          const long long c1 = os::clock_count();
          free_state(m, n, links, W.MEMEPSF(m), W.MEMKAPF(m));
          STG().TMOCA += os::clock_count() - c1;
        } else {
          const FreeStateCall& c = calls[next++];
          if (!c.console.empty()) CON() << c.console;
          for (int k = 0; k < 3; ++k) S.CONVCNT(k + 1) += c.counts[k];
          if (c.error) std::rethrow_exception(c.error);
          W.MEMEPSF(m) = c.emid;
          W.MEMKAPF(m) = c.curv;
        }
        break;
    }
  }
}

}  // namespace kx
