#include "os/threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KX_CPU_RELAX() _mm_pause()
#else
#define KX_CPU_RELAX() std::this_thread::yield()
#endif

namespace kx {

int engine_threads() {
  static const int n = [] {
    const char* v = std::getenv("KX_THREADS");
    if (v != nullptr && *v != '\0') {
      char* end = nullptr;
      const long k = std::strtol(v, &end, 10);
      if (end != v && *end == '\0' && k >= 1) return static_cast<int>(k > 256 ? 256 : k);
    }
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has).
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) >= 1)
      return std::min(256, CPU_COUNT(&set));
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(std::min(256u, hw));
  }();
  return n;
}

namespace {

thread_local bool in_task = false;  // a task that calls parallel_for runs its loop itself

// Workers for short fork-join jobs, such as the layers of one iteration's
// member update (a few microseconds of work each, hundreds per job, a job
// every fraction of a millisecond).
//
// A job's tasks are dealt into one run per thread, as cards are dealt, so
// that neighbouring tasks, which are often alike in cost (the layers of one
// member), spread over all threads; each thread works through its own run
// first and then takes tasks from the others'. A job of the same size gives
// a thread the same tasks every time unless they are taken from it, so the
// state a task works on (a layer's history) stays in that thread's cache
// from one iteration to the next.
//
// Each run has an atomic ticket holding the job's sequence number (odd
// while the job is open) and the run's next task, so a task is claimed with
// one compare-and-swap, and a worker that arrives after its job has closed
// finds the sequence number changed and claims nothing. The caller takes
// part in its own job and waits for the job's tasks, not for every worker
// to look in, so a worker that the system has put aside delays nobody.
// Between jobs the workers spin a short while, since in an iteration the
// next job follows soon, then sleep.
class Pool {
 public:
  explicit Pool(int workers) : runs_(static_cast<size_t>(workers) + 1) {
    for (int i = 0; i < workers; ++i) workers_.push_back(std::make_unique<Worker>());
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { work(static_cast<size_t>(i) + 1); });
  }
  ~Pool() {
    quit_.store(true);
    for (auto& w : workers_) {
      std::lock_guard<std::mutex> g(w->m);
      w->wake.notify_one();
    }
    for (std::thread& t : threads_) t.join();
  }

  // Wakes the sleeping workers 1 .. parts - 1 to spin for a job that is
  // about to come (their wake-up overlaps the caller's work until then).
  void wake(int parts) {
    const size_t T = std::min(runs_.size(), static_cast<size_t>(std::max(parts, 1)));
    bool any = false;
    for (size_t w = 1; w < T; ++w) any = any || workers_[w - 1]->asleep.load();
    if (!any) return;
    called_.store(static_cast<int>(T));
    calls_.fetch_add(1);
    wake_children(0, T);  // as a tree, as for a job
  }

  // Runs the job on threads 0 .. parts - 1 (the caller is thread 0), its
  // tasks dealt into `deal` runs (deal < parts: the others start by taking
  // tasks; deal > parts: the runs of the threads left out are taken by the
  // others), so that a job run on a thread more or less gives the threads
  // that take part the tasks they had.
  void run(int n, const std::function<void(int)>& task, int parts, int deal) {
    std::vector<std::exception_ptr> errors;
    task_.store(&task);
    errors_.store(&errors);
    n_.store(n);
    done_.store(0);
    failed_.store(false);
    const uint64_t seq = seq_.load() + 1;  // odd: open
    const size_t T = std::min(runs_.size(), static_cast<size_t>(std::max(parts, 1)));
    const size_t D = std::min(runs_.size(), static_cast<size_t>(std::max(deal, 1)));
    parts_.store(static_cast<int>(T));
    deal_.store(static_cast<int>(D));
    for (size_t r = 0; r < runs_.size(); ++r) {
      const int q = static_cast<int>(r), d = static_cast<int>(D);
      runs_[r].end.store(r < D && q < n ? (n - q + d - 1) / d : 0);
      runs_[r].ticket.store(seq << 32);
    }
    seq_.store(seq);
    // Wake the sleeping workers that take part as a tree: the caller wakes
    // the first two, each worker that wakes up the next two of its own, so
    // that no thread, and least of all the caller, pays for more than two
    // wake-ups (the others sleep on).
    wake_children(0, T);
    drain(seq, 0, std::max(T, D), D);
    // Wait for the tasks that other threads are still running.
    for (int spin = 0; done_.load() < n; ++spin) relax(spin);
    // Closed: a late claim fails.
    for (Run& r : runs_) r.ticket.store((seq + 1) << 32);
    seq_.store(seq + 1);
    task_.store(nullptr);
    errors_.store(nullptr);
    if (failed_.load())
      for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
  }

 private:
  // Run q holds the tasks q, q + D, q + 2D, ... of a job, D the number of
  // runs dealt (as a rule the number of threads).
  struct alignas(64) Run {
    std::atomic<uint64_t> ticket{0};  // job sequence number << 32 | next place in the run
    std::atomic<int> end{0};          // the run's number of tasks
  };

  // Wakes the children of thread `self` in the wake-up tree of a job or a
  // call for threads 0 .. T - 1 (thread i has 2i + 1 and 2i + 2), those
  // that sleep.
  void wake_children(size_t self, size_t T) {
    for (size_t w = 2 * self + 1; w <= 2 * self + 2 && w < T; ++w) {
      Worker& k = *workers_[w - 1];
      if (k.asleep.load()) {
        std::lock_guard<std::mutex> g(k.m);
        k.wake.notify_one();
      }
    }
  }

  // Claims the next place of run r in job seq; false when it has none left.
  bool claim(Run& r, uint64_t seq, int& k) {
    uint64_t t = r.ticket.load();
    for (;;) {
      if ((t >> 32) != seq) return false;
      k = static_cast<int>(t & 0xffffffffu);
      if (k >= r.end.load()) return false;
      if (r.ticket.compare_exchange_weak(t, t + 1)) return true;
    }
  }

  // Runs tasks of job seq (runs 0 .. R - 1, dealt into the first D), those
  // of the thread's own run first, until none is left to claim.
  void drain(uint64_t seq, size_t self, size_t R, size_t D) {
    int finished = 0;  // added to the job's count once, not task by task
    for (size_t j = 0; j < R; ++j) {
      const size_t q = (self + j) % R;
      Run& r = runs_[q];
      int k;
      while (claim(r, seq, k)) {
        const int i = static_cast<int>(q) + k * static_cast<int>(D);
        // The claim succeeded while job seq was open, and the job stays
        // open until this task is done, so the task and the error list are
        // its.
        const std::function<void(int)>* task = task_.load();
        try {
          (*task)(i);
        } catch (...) {
          std::lock_guard<std::mutex> g(errm_);
          std::vector<std::exception_ptr>& errors = *errors_.load();
          if (errors.empty()) errors.resize(static_cast<size_t>(n_.load()));
          errors[static_cast<size_t>(i)] = std::current_exception();
          failed_.store(true);
        }
        ++finished;
      }
    }
    if (finished > 0) done_.fetch_add(finished);
  }

  // One look of a waiting thread: a pause for the first kPauses looks, then
  // the core is yielded at each.
  static void relax(int spin) {
    if (spin < kPauses)
      KX_CPU_RELAX();
    else
      std::this_thread::yield();
  }

  // An open job other than the one last worked on.
  static bool fresh(uint64_t seq, uint64_t seen) { return (seq & 1) != 0 && seq != seen; }

  // A job for this worker: open, not the one last seen, and dealt to it.
  bool mine(uint64_t seq, uint64_t seen, size_t self) const {
    return fresh(seq, seen) && self < static_cast<size_t>(parts_.load());
  }

  void work(size_t self) {
    Worker& me = *workers_[self - 1];
    uint64_t seen = 0;
    uint64_t call = calls_.load();  // the last call for threads passed on
    for (;;) {
      uint64_t seq = seq_.load();
      if (!mine(seq, seen, self)) {
        // Spin a short while after the last job worked on, or after a call
        // ahead of a job, for the next one (in an iteration it follows
        // soon), then sleep until one is dealt to this worker. Jobs dealt
        // to others do not extend the spin.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros);
        for (int spin = 1; !mine(seq, seen, self) && !quit_.load(); ++spin) {
          relax(spin);
          seq = seq_.load();
          if (calls_.load() != call) {
            // A call for threads: pass it on down the tree.
            call = calls_.load();
            wake_children(self, static_cast<size_t>(called_.load()));
          }
          if (spin % 16 == 0 && std::chrono::steady_clock::now() > until) break;
        }
      }
      if (!mine(seq, seen, self) && !quit_.load()) {
        std::unique_lock<std::mutex> g(me.m);
        call = calls_.load();
        me.asleep.store(true);
        me.wake.wait(g, [&] { return quit_.load() || mine(seq_.load(), seen, self) || calls_.load() != call; });
        me.asleep.store(false);
        g.unlock();
        if (!quit_.load() && !mine(seq_.load(), seen, self)) {
          // Woken by a call ahead of a job: pass it on, then spin for the job.
          call = calls_.load();
          wake_children(self, static_cast<size_t>(called_.load()));
          continue;
        }
        seq = seq_.load();
      }
      if (quit_.load()) return;
      if (!mine(seq, seen, self)) continue;
      seen = seq;
      // The job's wake-up goes on down the tree before the work starts.
      wake_children(self, static_cast<size_t>(parts_.load()));
      in_task = true;
      {
        const size_t T = static_cast<size_t>(parts_.load()), D = static_cast<size_t>(deal_.load());
        drain(seq, self, std::max(T, D), D);
      }
      in_task = false;
    }
  }

  // Long enough to bridge the short serial steps between the parallel
  // phases of an iteration; a longer gap (assembly and solve of a larger
  // job) puts the workers to sleep rather than hold cores that other work
  // could use.
  static constexpr int kSpinMicros = 50;
  // Pauses before a waiting thread yields its core at each look: on a busy
  // machine a core held by a spinning thread may be the one that a thread
  // running a task of the job is waiting for.
  static constexpr int kPauses = 64;

  // A worker's bed: it sleeps on its own condition, so a job for a few
  // threads wakes only those.
  struct Worker {
    std::mutex m;
    std::condition_variable wake;
    std::atomic<bool> asleep{false};
  };

  std::vector<Run> runs_;  // one per thread; the caller's is the first
  std::vector<std::unique_ptr<Worker>> workers_;  // worker w (1-based) is workers_[w - 1]
  std::vector<std::thread> threads_;
  std::mutex errm_;
  std::atomic<uint64_t> seq_{0};  // the last job's sequence number (odd while it is open)
  std::atomic<int> parts_{1};     // the threads that take part in the open job
  std::atomic<int> deal_{1};      // the runs its tasks are dealt into
  std::atomic<uint64_t> calls_{0};  // wake-ups ahead of a job
  std::atomic<int> called_{1};      // the threads the last of them was for
  std::atomic<const std::function<void(int)>*> task_{nullptr};
  std::atomic<std::vector<std::exception_ptr>*> errors_{nullptr};
  std::atomic<int> n_{0}, done_{0};
  std::atomic<bool> failed_{false}, quit_{false};
};

}  // namespace

namespace {
Pool& the_pool(int all) {
  static Pool pool(all - 1);
  return pool;
}
}  // namespace

namespace {
// parallel_for with the tasks dealt into `deal` runs.
void parallel_for_dealt(int n, const std::function<void(int)>& task, int threads, int deal) {
  const int all = engine_threads();
  threads = std::min(threads, all);
  if (threads <= 1 || n <= 1 || in_task) {
    for (int i = 0; i < n; ++i) task(i);
    return;
  }
  Pool& pool = the_pool(all);
  in_task = true;
  try {
    pool.run(n, task, threads, std::min(deal, all));
  } catch (...) {
    in_task = false;
    throw;
  }
  in_task = false;
}
}  // namespace

void parallel_for(int n, const std::function<void(int)>& task) { parallel_for(n, task, engine_threads()); }

void parallel_for(int n, const std::function<void(int)>& task, int threads) {
  parallel_for_dealt(n, task, threads, threads);
}

void WorkSplit::prepare() {
  const int all = engine_threads();
  if (in_task || all <= 1 || k_ <= 1) return;
  the_pool(all).wake(std::min(all, k_ + 1));
}

void WorkSplit::run(int n, const std::function<void(int)>& item, const std::vector<int>* lead) {
  if (n <= 0) return;
  using Clock = std::chrono::steady_clock;
  const int all = in_task ? 1 : engine_threads();
  if (all <= 1) {
    // No split to choose: the items in order, untimed.
    last_ = 1;
    for (int i = 0; i < n; ++i) item(i);
    return;
  }
  // The most threads the work pays for, and this run's count.
  int kmax = 1;
  if (cost_ > 0) kmax = static_cast<int>(std::min<double>(std::min(all, n), std::max(1.0, std::floor(cost_ * n / kMinWork))));
  if (k_ == 0 && cost_ > 0) k_ = kmax;
  if (k_ != 0) k_ = std::min(k_, kmax);
  const int held = std::max(k_, 1);
  const int tried = std::max(1, std::min(kmax, held + dir_));
  const bool trial = k_ != 0 && tried != held && runs_ % kTrialEvery == kTrialEvery - 1;
  const int k = trial ? tried : held;
  last_ = k;
  // The chunks and their deal follow the count held, also in a run on a
  // tried count (its threads take the others' chunks or leave theirs to
  // them), so that an item is run by the same thread from run to run and
  // its data stay in that thread's cache. Chunks of about kMinWork of
  // measured work, and a few a thread at least, so that one that starts
  // late or is held up by the system leaves its share to the others and the
  // threads end within a short chunk of each other, also where the items'
  // cost varies along the list (a yielding member's layers take several
  // times an elastic one's); ahead of them one slot a thread for the leading items
  // (empty when there are fewer), so that their number does not move the
  // others' chunks from thread to thread.
  const int slots = lead != nullptr && k > 1 ? held : 0;
  int nLead = 0;
  if (slots > 0) {
    skip_.assign(static_cast<size_t>(n), 0);
    for (const int i : *lead)
      if (i >= 0 && i < n && nLead < slots && !skip_[static_cast<size_t>(i)]) {
        skip_[static_cast<size_t>(i)] = 1;
        lead_[static_cast<size_t>(nLead++)] = i;
      }
  }
  int restChunks = 1;
  if (k > 1) {
    // Items a chunk: about kMinWork of work, a power of two so that the
    // chunks stay put while the measured cost moves from run to run.
    int size = 1;
    while (size < n && 2.0 * size * cost_ <= kMinWork) size *= 2;
    restChunks = std::min(n, std::max(4 * held, (n + size - 1) / size));
  }
  const int chunks = slots + restChunks;
  std::atomic<long long> spent{0};
  auto chunk = [&](int c) {
    const auto t0 = Clock::now();
    if (c < slots) {
      if (c < nLead) item(lead_[static_cast<size_t>(c)]);
    } else {
      const long long r = c - slots;
      const int a = static_cast<int>(n * r / restChunks), b = static_cast<int>(n * (r + 1) / restChunks);
      for (int i = a; i < b; ++i)
        if (slots == 0 || !skip_[static_cast<size_t>(i)]) item(i);
    }
    spent.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count(),
                    std::memory_order_relaxed);
  };
  const auto t0 = Clock::now();
  if (k == 1)
    chunk(0);
  else
    parallel_for_dealt(chunks, chunk, k, held);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count() / n;
  double c = 1e-9 * static_cast<double>(spent.load()) / n;
  // A chunk's time counts the time its thread was put aside by the system:
  // on a loaded machine one run can measure many times the work. A run
  // moves the estimate by at most twice the work held, so such a run does
  // not spread a light phase over threads it would only wait for; a phase
  // that really grows gets there in a few runs.
  if (cost_ > 0) c = std::min(c, 2.0 * cost_);
  cost_ = cost_ > 0 ? 0.75 * cost_ + 0.25 * c : c;
  if (k_ == 0) return;
  time_[trial ? 1 : 0] += wall;
  ++count_[trial ? 1 : 0];
  if (++runs_ < kWindow) return;
  // End of the window: keep the tried count when it was faster by a margin,
  // else try the other side next.
  const double margin = tried < held ? kFewerMargin : kMoreMargin;
  if (count_[0] > 0 && count_[1] > 0 && time_[1] / count_[1] < margin * time_[0] / count_[0])
    k_ = tried;
  else
    dir_ = -dir_;
  runs_ = 0;
  time_[0] = time_[1] = 0;
  count_[0] = count_[1] = 0;
}

}  // namespace kx
