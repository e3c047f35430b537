#include "driver/memupdate.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "os/threads.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "os/console.h"
#include "section/deepbeam.h"
#include "section/layer.h"
#include "section/moca.h"
#include "section/sectprop.h"

namespace kx {

namespace {

constexpr int END_N1 = 1, END_V1 = 2, END_M1 = 3, END_N2 = 4, END_V2 = 5, END_M2 = 6;

// Whether inactive members may stay inactive: not in the first load stage,
// except in a dynamic analysis restarted from a seed file.
bool first_stage_all_active() {
  const Solution& W = SOL();
  return STG().NSTG == 1 && !W.DYNRESTART;
}

}  // namespace

// Dowel end moment of member m (Rebar Dowel Action option >= 1).
double DOWELMOMENT(int m, double L, double r1, double r2) {
  const Model& M = MDL();
  const int t = M.MEMTYPE(m);
  double T = 0.0;
  for (int b = 1; b <= M.NSLAY(t); ++b) {
    const RebarLayer& R = M.REBARTAB(b, t);
    double sum = 0.0;
    int cnt = 0;
    for (int j = 1; j <= M.NCLAY(t); ++j)
      if (std::fabs(M.LAYERTAB(j, t).yL - R.Ys) <= 7.5 * R.Db) {
        sum += std::fabs(layer_view(m, j).dowel);
        ++cnt;
      }
    const double a = cnt > 0 ? sum / cnt : 0.0;
    const BarState& B = BAR(m, b);
    // Capacity term: the yield strength with the bar's temperature and
    // strain-rate factors, less the bar's tensile stress; none once fractured
    // (before this stage or in the evaluation just made).
    double q = R.Fy * B.fyt * B.rateFy - (B.stress > 0.0 ? B.stress : 0.0);
    if (B.fracC != 0 || B.fracT != 0) q = 0.0;
    const double F = std::fmin(R.dowelF * std::sqrt(std::fmax(0.0, q)), a * R.dowelK);
    T += F * L;
  }
  double z;
  if (std::fabs(r1) > std::fabs(r2))
    z = r1 > 0 ? -1.0 : 1.0;
  else if (std::fabs(r2) > std::fabs(r1))
    z = r2 > 0 ? -1.0 : 1.0;
  else if ((r1 > 0) != (r2 > 0) && r1 != 0 && r2 != 0)
    z = 0.0;
  else
    z = (r1 > 0 && r2 > 0) ? -1.0 : 1.0;
  return -T * z / 6000.0;
}

namespace {

// One member's part of the full section update, in three steps: the face
// strains, the bars and the mid-layer pass (start), the concrete layers
// (each on its own), then the layer sums, the deep-member model, the forces,
// the unbalances and the end weights (finish). The first two steps read and
// write only the member's own state; the third runs in member order.
struct MemberPass {
  bool link = false, wasOff = false, reactivating = false;
  bool layered = false;  // the layered analysis runs: its layers are evaluated
  double L = 0, r1 = 0, r2 = 0, top = 0, bot = 0;
  SectionForces sf;
  SectionAnalysis A;
  size_t results = 0;        // where the member's layer results start (layer 1 at results + 1)
  std::string console;       // console lines of the start step (parallel runs)
  std::exception_ptr error;  // a stop raised by the start step
  // A finish run on the thread of the member's last layer (parallel runs):
  // its console lines, its stop and its layer counters (the order of
  // CONVCNT), taken in member order afterwards.
  std::string finishConsole;
  std::exception_ptr finishError;
  long long counts[3] = {0, 0, 0};
  bool apart = false;  // the finish has run so
};

void section_start(int m, MemberPass& P) {
  const Model& M = MDL();
  Model& Mw = MDL();
  const Geometry& G = GEO();
  State& S = STATE();
  Solution& W = SOL();
  const StageRun& R = STG();
  const bool chord = M.MODELOPT(OPT_GEOM_NONLIN) == 1;
  const bool allActive = first_stage_all_active();
  const int t = M.MEMTYPE(m);
  const int et = M.METYPE(m);
  P.link = P.wasOff = P.reactivating = P.layered = false;
  P.sf = SectionForces{};
  if (M.ELTYPE(t) == 9) {  // link element: no section forces
    P.link = true;
    for (int k = 1; k <= 6; ++k) S.MEMFPAIR(k, m) = 0.0;
    return;
  }
  P.L = chord ? S.MEMLEN0(m) : G.MEMLEN(m);
  P.r1 = S.DISP(dof(M.INC1(m), 3));
  P.r2 = S.DISP(dof(M.INC2(m), 3));
  const double gamIn = (M.ISHEAR >= 2 && M.ISHEAR <= 4) ? W.MEMGAMMA(m) : 0.0;
  const double e = (S.MEMLEN0(m) - G.MEMLEN(m)) / G.MEMLEN(m);
  const double k = (et == 1 || et == 8) ? (P.r2 - P.r1) / P.L : 0.0;
  const double h = M.MTPROP(t).H;
  const double top = e - k * h / 2.0, bot = e + k * h / 2.0;
  S.FACESTRAIN(1, m) = top;
  S.FACESTRAIN(2, m) = bot;

  P.wasOff = M.MEMAEFF(m) == INACTIVE_AREA;
  if (et == 3 || et == 4) {
    W.MEMINACT(m) = ((et == 3 && e > 0) || (et == 4 && e < 0)) ? 1 : 0;
    P.reactivating = W.MEMINACT(m) == 0 && P.wasOff;
  }
  if (allActive) W.MEMINACT(m) = 0;
  Mw.MEMAEFF(m) = M.MEMAREA0(m);
  Mw.MEMIEFF(m) = M.MEMINER0(m);

  SectionForces& sf = P.sf;
  if (et >= 2 && et <= 4) {
    if (W.MEMINACT(m) == 1) {
      Mw.MEMAEFF(m) = S.MEMAPREV(m) = INACTIVE_AREA;
    } else if (!P.reactivating) {
      sf.N = e * M.MEMEC(m) * M.MEMAREA0(m) * 0.001;
    }
    sf.eps = e;
  } else if (S.MEMFAIL(m) != 0) {
    sf.eps = sf.kap = sf.gam = 100.0;
  } else {
    // Layered section analysis (MOCA, mode 1) with the shear strain (shear
    // modes 2 to 4) and the member's shear force for the distribution.
    sf.V = (S.MEMEND(END_V2, m) - S.MEMEND(END_V1, m)) * 0.5;
    sf.gam = gamIn;
    P.top = top;
    P.bot = bot;
    P.A.start(1, m, sf.V, sf.gam, R.TIME, R.DTIME, R.MEMPRESTR(m), R.NSTG, LDS().ITEMP, W.ITMARK);
    P.A.bars(top, bot);
    P.layered = true;
  }
  // The members analysed here are the ones INITSTATE gives their layers.
  assert(!P.layered || layered_section(m));
}

// The layer sums of the member's section analysis (its layer results at r,
// layer 1 at r[1]) and, for element type 8, the deep-member shear model.
void section_sums(int m, MemberPass& P, const LayerResult* r, long long& tmoca) {
  if (!P.layered) return;
  Solution& W = SOL();
  const LinkTables links{&GEO().LINKDIR, &W.NODEXC, &W.NODEYC, &W.LINKSHEAR};
  const long long c0 = os::clock_count();
  SectionAnalysis& A = P.A;
  A.sum(r, links);
  SectionForces& sf = P.sf;
  sf.N = A.N();
  sf.V = A.V();
  sf.M = A.M();
  sf.eps = 0.5 * (P.top + P.bot);
  sf.kap = (P.bot - P.top) / A.h();
  if (A.returnsShearStrain()) sf.gam = A.meanShearStrain();
  sf.fail = 0;
  const long long c1 = os::clock_count();
  tmoca += c1 - c0;
  // Element type 8: the deep-member shear model.
  if (MDL().METYPE(m) == 8) {
    DEEPMEMBER(m, STG().NSTG, sf.N, sf.V, sf.M);
    STG().TDPBM += os::clock_count() - c1;
  }
}

void section_second_half(int m, MemberPass& P) {
  const Model& M = MDL();
  Model& Mw = MDL();
  State& S = STATE();
  Solution& W = SOL();
  const bool allActive = first_stage_all_active();
  if (P.link) return;
  const int et = M.METYPE(m);
  SectionForces& sf = P.sf;
  if (!(et >= 2 && et <= 4) && S.MEMFAIL(m) == 0) {
    if ((et == 6 || et == 7) && !allActive &&
        ((et == 6 && sf.N > 0) || (et == 7 && sf.N < 0))) {
      W.MEMINACT(m) = 1;
      Mw.MEMAEFF(m) = S.MEMAPREV(m) = INACTIVE_AREA;
      sf.N = 0.0;
    } else if ((et == 6 || et == 7) && P.wasOff) {
      W.MEMINACT(m) = 0;
      sf.N = 0.0;
    } else if (et == 6 || et == 7) {
      W.MEMINACT(m) = 0;
    }
  }

  W.MEMDOWEL(m) = (M.MODELOPT(OPT_DOWEL) >= 1 && S.MEMFAIL(m) == 0) ? DOWELMOMENT(m, P.L, P.r1, P.r2)
                                                                     : 0.0;

  S.MEMFPAIR(1, m) = sf.N;
  S.MEMFPAIR(2, m) = sf.V;
  S.MEMFPAIR(3, m) = sf.M;
  S.MEMDEF(1, m) = sf.eps;
  S.MEMDEF(2, m) = sf.kap;
  S.MEMDEF(3, m) = sf.gam;
  W.MEMSFAIL(m) = sf.fail;

  // End weights of the element forces.
  double p = 0.5, q = 0.5;
  const double M1 = S.MEMEND(END_M1, m), M2 = S.MEMEND(END_M2, m);
  if (et == 8) {
  } else if (S.MEMLFLAG(m) == 1) {
    const double r = M2 != 0.0 ? M1 / M2 : 0.0;
    if (M2 == 0.0 || r < 0.7 || r > 1.3) {
      p = 0.75;
      q = 0.25;
    }
  } else {
    const double x = S.MEMECMIN(m);
    if (x < -0.003) {
      p = 0.75;
      q = 0.25;
    } else if (x <= -0.002) {
      p = -250.0 * x;
      q = 1.0 - p;
      con_item("End Factors in MAIN");
    }
  }
  const double N1 = S.MEMEND(END_N1, m), N2 = S.MEMEND(END_N2, m);
  const double wN1 = std::fabs(N1) > std::fabs(N2) ? p : q, wN2 = p + q - wN1;
  const double wM1 = std::fabs(M1) > std::fabs(M2) ? p : q, wM2 = p + q - wM1;
  const double Nel = wN2 * N2 - wN1 * N1;
  const double Mel = wM2 * M2 - wM1 * M1;
  const double Vel = (S.MEMEND(END_V2, m) - S.MEMEND(END_V1, m)) * (M.MEMSP(m) == 1 ? 0.25 : 0.5);
  const bool bending = et == 1 || et == 8;
  S.MEMFPAIR(4, m) = W.MEMINACT(m) == 1 ? 0.0 : Nel - sf.N;
  S.MEMFPAIR(5, m) = (bending && M.ISHEAR != 0) ? Vel - sf.V : 0.0;
  S.MEMFPAIR(6, m) = bending ? Mel - sf.M : 0.0;

  if (S.MEMFAIL(m) == 0 && S.ITER >= M.MAXITER - 10 && std::fabs(S.MEMFPAIR(5, m)) >= 5.0 &&
      std::fabs(sf.gam) > W.MEMGMAX(m) && M.ISHEAR != 0 && std::fabs(sf.V) <= 0.75 * std::fabs(Vel))
    ++W.MEMSHCNT(m);
}

// Whether the members' finishes may run at the same time: each writes only
// its own member's tables, except that link chains add the section shears
// at shared degrees of freedom (in member order) and the deep-member model
// keeps state of its own; with either, the finishes run in member order.
bool finishes_apart() {
  const Model& M = MDL();
  if (M.NLINKADJ > 0) return false;
  for (int m = 1; m <= M.NMEMB; ++m)
    if (M.METYPE(m) == 8) return false;
  return true;
}

// Whether section_start gives member m the layered analysis (its own
// decision, taken ahead): not links, not the elastic trusses, not a member
// that has failed in shear.
bool runs_layers(int m) {
  const Model& M = MDL();
  const int et = M.METYPE(m);
  return M.ELTYPE(M.MEMTYPE(m)) != 9 && !(et >= 2 && et <= 4) && STATE().MEMFAIL(m) == 0;
}

// A member's start step in the layers' job: not started, being started by
// one thread (the others wait for it), started. One a cache line.
constexpr int kNotStarted = 0, kStarting = 1, kStarted = 2;
struct alignas(64) MemberSync {
  std::atomic<int> started{kStarted};
};

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Inner passes of a layer update that make it a costly one (the mean is
// about ten).
constexpr int kCostlyPasses = 30;

// Layers of a member still to be evaluated in a parallel update, one
// counter a cache line.
struct alignas(64) LayersLeft {
  std::atomic<int> n{0};
};

// Member m's finish on the thread that evaluated its last layer: its console
// lines, its layer counters and a stop are kept with the member and taken in
// member order after the layers. (Its clock count is in the parallel job's.)
void finish_apart(int m, MemberPass& p, const LayerResult* r) {
  ConsoleCapture cap;
  long long counts[3] = {0, 0, 0};
  long long* prev = set_thread_layer_counts(counts);
  long long clock = 0;
  p.finishError = nullptr;
  try {
    section_sums(m, p, r, clock);
    section_second_half(m, p);
  } catch (...) {
    p.finishError = std::current_exception();
  }
  set_thread_layer_counts(prev);
  for (int c = 0; c < 3; ++c) p.counts[c] = counts[c];
  p.finishConsole = cap.take();
  p.apart = true;
}

// The splits of the parallel member update: the start steps and the
// concrete layers.
WorkSplit& start_split() {
  static WorkSplit w;
  return w;
}
WorkSplit& layer_split() {
  static WorkSplit w;
  return w;
}

// Storage of the layer results of an iteration's member update, kept from
// one update to the next.
std::vector<LayerResult>& layer_results() {
  static std::vector<LayerResult> r;
  return r;
}

// The full section update. On one thread each member runs its steps in
// turn. On more, the members' start steps run in parallel, then every
// concrete layer of every member as a task of its own (the layers are the
// bulk of the work, and a member's layers are independent of each other),
// and then each member's finish in member order: its console lines, its
// layer sums in layer order, the deep-member model, the link-chain forces
// and the rest of the update. Every sum is made in the order of the
// sequential run and each task reads and writes only its own member's and
// layer's state, so the results are the same for any number of threads.
void update_full_section() {
  const Model& M = MDL();
  const int n = M.NMEMB;
  static std::vector<MemberPass> P;
  if (P.size() < static_cast<size_t>(n) + 1) P.resize(static_cast<size_t>(n) + 1);
  std::vector<LayerResult>& res = layer_results();
  const State& S = STATE();
  size_t total = 0;
  int bars = 0;
  for (int m = 1; m <= n; ++m) {
    P[static_cast<size_t>(m)].results = total;
    total += static_cast<size_t>(S.layN(m)) + 1;
    bars += S.barN(m);
  }
  if (res.size() < total) res.resize(total);

  if (engine_threads() <= 1) {
    for (int m = 1; m <= n; ++m) {
      MemberPass& p = P[static_cast<size_t>(m)];
      const long long c0 = os::clock_count();
      section_start(m, p);
      if (p.layered) p.A.layers_in_order(res.data() + p.results);
      STG().TMOCA += os::clock_count() - c0;
      section_sums(m, p, res.data() + p.results, STG().TMOCA);
      section_second_half(m, p);
    }
    return;
  }

  WorkSplit& startSplit = start_split();
  WorkSplit& layerSplit = layer_split();
  layerSplit.prepare();
  const long long c0 = os::clock_count();
  auto start = [&](int i) {
    MemberPass& p = P[static_cast<size_t>(i) + 1];
    ConsoleCapture cap;
    p.error = nullptr;
    try {
      section_start(i + 1, p);
    } catch (...) {
      p.error = std::current_exception();
      p.layered = false;
    }
    p.console = cap.take();
  };
  // The start steps are light (the bars), unless shear mode 4 evaluates a
  // mid layer in each: then they run as a parallel job of their own. Light
  // ones run in the layers' job, each on the thread that first comes to one
  // of the member's layers (a member without layers starts here).
  const bool heavyStarts = M.ISHEAR == 4 || bars > 64;
  static std::unique_ptr<MemberSync[]> sync;
  static size_t syncCap = 0;
  if (syncCap < static_cast<size_t>(n) + 1) {
    syncCap = static_cast<size_t>(n) + 1;
    sync.reset(new MemberSync[syncCap]);
  }
  for (int m = 1; m <= n; ++m) {
    const bool inJob = !heavyStarts && runs_layers(m) && S.layN(m) > 0;
    sync[static_cast<size_t>(m)].started.store(inJob ? kNotStarted : kStarted, std::memory_order_relaxed);
    P[static_cast<size_t>(m)].apart = false;
    if (!heavyStarts && !inJob) start(m - 1);
  }
  if (heavyStarts) startSplit.run(n, start);
  // Starts member m when no thread has started it yet; false when another
  // thread has.
  auto claim_start = [&](int m) {
    std::atomic<int>& st = sync[static_cast<size_t>(m)].started;
    int s = st.load(std::memory_order_acquire);
    if (s != kNotStarted || !st.compare_exchange_strong(s, kStarting, std::memory_order_acquire)) return false;
    start(m - 1);
    st.store(kStarted, std::memory_order_release);
    return true;
  };
  // Member m started, by this thread or another. A thread that finds it
  // being started by another starts members that no thread has come to yet
  // while it waits (at the head of the job the threads meet at the first
  // members' starts), so that the starts run side by side and the later
  // layers find their members started.
  alignas(64) static std::atomic<int> nextHelp{1};
  nextHelp.store(1, std::memory_order_relaxed);
  auto started = [&](int m) {
    std::atomic<int>& st = sync[static_cast<size_t>(m)].started;
    if (st.load(std::memory_order_acquire) == kStarted || claim_start(m)) return;
    while (st.load(std::memory_order_acquire) != kStarted && nextHelp.load(std::memory_order_relaxed) <= n) {
      const int h = nextHelp.fetch_add(1, std::memory_order_relaxed);
      if (h <= n) claim_start(h);
    }
    for (int spin = 0; st.load(std::memory_order_acquire) != kStarted; ++spin) {
      if (spin < 64)
        cpu_relax();
      else
        std::this_thread::yield();
    }
  };
  // The concrete layers of all members, in chunks of consecutive layers on
  // the threads their cost pays for. Where the members' finishes are
  // independent of each other, the thread that evaluates a member's last
  // layer goes on with the member's finish, in the same parallel job.
  const bool apart = finishes_apart();
  static std::vector<std::pair<int, int>> tasks;
  static std::unique_ptr<LayersLeft[]> left;
  static size_t leftCap = 0;
  if (leftCap < static_cast<size_t>(n) + 1) {
    leftCap = static_cast<size_t>(n) + 1;
    left.reset(new LayersLeft[leftCap]);
  }
  // The task list stays from one update to the next while every member
  // has as many layers in the job as before (as a rule the whole run).
  static std::vector<int> taskLayers;  // the layers of each member in the list
  bool sameTasks = taskLayers.size() == static_cast<size_t>(n) + 1;
  if (!sameTasks) taskLayers.assign(static_cast<size_t>(n) + 1, -1);
  for (int m = 1; m <= n; ++m) {
    MemberPass& p = P[static_cast<size_t>(m)];
    const bool inJob = sync[static_cast<size_t>(m)].started.load(std::memory_order_relaxed) == kNotStarted;
    const int nl = inJob ? S.layN(m) : p.layered ? p.A.layers() : 0;
    left[static_cast<size_t>(m)].n.store(nl, std::memory_order_relaxed);
    if (taskLayers[static_cast<size_t>(m)] != nl) {
      taskLayers[static_cast<size_t>(m)] = nl;
      sameTasks = false;
    }
  }
  if (!sameTasks) {
    tasks.clear();
    for (int m = 1; m <= n; ++m)
      for (int i = 1; i <= taskLayers[static_cast<size_t>(m)]; ++i) tasks.emplace_back(m, i);
  }
  // A layer that needed many inner passes in the last update is likely to
  // need them again (a layer on the edge of cracking or crushing takes ten
  // times the mean): the few costliest go first, one to a thread, so that
  // the job does not wait for one of them at its end. The job notes its
  // costly layers as it goes (they are few), so that the next update need
  // not look at every layer's result; a new task list, or more costly
  // layers than the note holds, takes the look.
  static std::vector<std::pair<int, int>> costly;  // (-passes, task)
  static std::vector<std::pair<int, int>> noted(512);
  alignas(64) static std::atomic<int> nNoted{0};
  static bool notedValid = false;
  static std::vector<int> lead;
  costly.clear();
  const int nNotedLast = nNoted.load(std::memory_order_relaxed);
  if (sameTasks && notedValid && nNotedLast <= static_cast<int>(noted.size())) {
    costly.assign(noted.begin(), noted.begin() + nNotedLast);
  } else {
    for (size_t k = 0; k < tasks.size(); ++k) {
      const int m = tasks[k].first, i = tasks[k].second;
      const int pass = res[P[static_cast<size_t>(m)].results + static_cast<size_t>(i)].pass;
      if (pass >= kCostlyPasses) costly.emplace_back(-pass, static_cast<int>(k));
    }
  }
  nNoted.store(0, std::memory_order_relaxed);
  notedValid = false;
  const size_t keep = std::min(costly.size(), static_cast<size_t>(engine_threads()));
  std::partial_sort(costly.begin(), costly.begin() + static_cast<std::ptrdiff_t>(keep), costly.end());
  lead.clear();
  for (size_t c = 0; c < keep; ++c) lead.push_back(costly[c].second);  // the most passes first
  layerSplit.run(static_cast<int>(tasks.size()), [&](int k) {
    const int m = tasks[static_cast<size_t>(k)].first, i = tasks[static_cast<size_t>(k)].second;
    MemberPass& p = P[static_cast<size_t>(m)];
    started(m);
    // (A start that stopped leaves the member without its layered analysis.)
    if (p.layered) {
      LayerResult& r = res[p.results + static_cast<size_t>(i)];
      p.A.layer(i, r);
      if (r.pass >= kCostlyPasses) {
        const int c = nNoted.fetch_add(1, std::memory_order_relaxed);
        if (c < static_cast<int>(noted.size())) noted[static_cast<size_t>(c)] = {-r.pass, k};
      }
    }
    // The last of the member's layers (acquiring the others' results).
    if (apart && left[static_cast<size_t>(m)].n.fetch_sub(1, std::memory_order_acq_rel) == 1 && p.layered)
      finish_apart(m, p, res.data() + p.results);
  }, &lead);
  notedValid = true;
  STG().TMOCA += os::clock_count() - c0;
  State& Sw = STATE();
  for (int m = 1; m <= n; ++m) {
    MemberPass& p = P[static_cast<size_t>(m)];
    if (!p.console.empty()) CON() << p.console;
    // A stop ends the run where the sequential run would have ended it.
    if (p.error) std::rethrow_exception(p.error);
    if (p.apart) {
      if (!p.finishConsole.empty()) CON() << p.finishConsole;
      for (int c = 0; c < 3; ++c) Sw.CONVCNT(c + 1) += p.counts[c];
      if (p.finishError) std::rethrow_exception(p.finishError);
    } else {
      section_sums(m, p, res.data() + p.results, STG().TMOCA);
      section_second_half(m, p);
    }
  }
}

void update_effective() {
  const Model& M = MDL();
  Model& Mw = MDL();
  const Geometry& G = GEO();
  State& S = STATE();
  Solution& W = SOL();
  const bool allActive = first_stage_all_active();
  for (int m = 1; m <= M.NMEMB; ++m) {
    const int et = M.METYPE(m);
    const double e = (S.MEMLEN0(m) - G.MEMLEN(m)) / G.MEMLEN(m);
    W.MEMINACT(m) = (((et == 3 || et == 6) && e > 0) || ((et == 4 || et == 7) && e < 0)) ? 1 : 0;
    if (allActive) W.MEMINACT(m) = 0;
    Mw.MEMAEFF(m) = M.MEMAREA0(m);
    if (W.MEMINACT(m) == 1) Mw.MEMAEFF(m) = S.MEMAPREV(m) = INACTIVE_AREA;
    Mw.MEMIEFF(m) = EFFINERTIA(m, M.IANTYPE, S.MEMEND(END_M1, m), S.MEMEND(END_M2, m));
  }
}

}  // namespace

double EFFINERTIA(int m, int iantype, double M1, double M2) {
  const Model& M = MDL();
  const SectionProps& P = M.MTPROP(M.MEMTYPE(m));
  // Governing end moment: the larger of -M1 and M2, the positive one on a tie.
  double Ma;
  if (std::fabs(M1) > std::fabs(M2))
    Ma = -M1;
  else if (std::fabs(M2) > std::fabs(M1))
    Ma = M2;
  else
    Ma = std::fmax(-M1, M2);
  const bool negative = Ma < 0;
  const double Mcr = negative ? P.Mcr_top : P.Mcr_bot;
  const double Icr = negative ? P.Icr_bot : P.Icr_top;
  double Ma2 = Ma == 0.0 ? 0.001 : Ma;
  if (std::fabs(Ma2) < 1e-12) Ma2 = 1e-12;
  double I = M.MEMIEFF(m);
  switch (iantype) {
    case 2: {
      const double f = std::fmin(1.0, std::fabs(Mcr / Ma2));
      const double f3 = f * f * f;
      I = (1.0 - f3) * Icr + f3 * P.Ic;
      break;
    }
    case 3: I = std::fabs(Mcr / Ma2) >= 1.0 ? P.Ic : Icr; break;
    case 4: I = P.Ic; break;
    case 5: I = Icr; break;
    default: break;
  }
  return std::fmin(I, M.MEMINER0(m));
}

void STAGE_SECTION_PROPERTIES() {
  Model& M = MDL();
  if (M.IANTYPE == 1 || M.IANTYPE == 4) return;
  for (int t = 1; t <= M.NMTYPE; ++t) SECTPROP(t);
  if (M.IANTYPE == 5)
    for (int m = 1; m <= M.NMEMB; ++m)
      M.MEMIEFF(m) = std::fmin(M.MEMINER0(m), M.MTPROP(M.MEMTYPE(m)).Icr_top);
}

void prepare_section_update() {
  if (MDL().IANTYPE == 1 && engine_threads() > 1) layer_split().prepare();
}

void MEMUPDATE() {
  if (MDL().IANTYPE == 1)
    update_full_section();
  else
    update_effective();
}

}  // namespace kx
