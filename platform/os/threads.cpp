#include "os/threads.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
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
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { work(i + 1); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> g(m_);
      quit_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void run(int n, const std::function<void(int)>& task) {
    std::vector<std::exception_ptr> errors;
    task_.store(&task);
    errors_.store(&errors);
    n_.store(n);
    done_.store(0);
    failed_.store(false);
    const uint64_t seq = seq_.load() + 1;  // odd: open
    const size_t T = runs_.size();
    for (size_t r = 0; r < T; ++r) {
      const int q = static_cast<int>(r), t = static_cast<int>(T);
      runs_[r].end.store(q < n ? (n - q + t - 1) / t : 0);
      runs_[r].ticket.store(seq << 32);
    }
    seq_.store(seq);
    if (sleepers_.load() > 0) {
      std::lock_guard<std::mutex> g(m_);
      wake_.notify_all();
    }
    drain(seq, 0);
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
  // Run q holds the tasks q, q + T, q + 2T, ... of a job, T the number of
  // threads.
  struct alignas(64) Run {
    std::atomic<uint64_t> ticket{0};  // job sequence number << 32 | next place in the run
    std::atomic<int> end{0};          // the run's number of tasks
  };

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

  // Runs tasks of job seq, those of the thread's own run first, until none
  // is left to claim.
  void drain(uint64_t seq, size_t self) {
    const size_t T = runs_.size();
    int finished = 0;  // added to the job's count once, not task by task
    for (size_t j = 0; j < T; ++j) {
      const size_t q = (self + j) % T;
      Run& r = runs_[q];
      int k;
      while (claim(r, seq, k)) {
        const int i = static_cast<int>(q) + k * static_cast<int>(T);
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

  void work(size_t self) {
    uint64_t seen = 0;
    for (;;) {
      uint64_t seq = seq_.load();
      if (!fresh(seq, seen)) {
        // Spin a while for the next job, then sleep until it comes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros);
        for (int spin = 1; !fresh(seq, seen) && !quit_.load(); ++spin) {
          relax(spin);
          seq = seq_.load();
          if (spin % 64 == 0 && std::chrono::steady_clock::now() > until) break;
        }
      }
      if (!fresh(seq, seen)) {
        std::unique_lock<std::mutex> g(m_);
        sleepers_.fetch_add(1);
        wake_.wait(g, [&] { return quit_.load() || fresh(seq_.load(), seen); });
        sleepers_.fetch_sub(1);
        seq = seq_.load();
      }
      if (quit_.load()) return;
      if (!fresh(seq, seen)) continue;
      seen = seq;
      in_task = true;
      drain(seq, self);
      in_task = false;
    }
  }

  // Longer than the serial part of an iteration (assembly and solve) of a
  // small job, short enough not to hold idle cores between stages.
  static constexpr int kSpinMicros = 200;
  // Pauses before a waiting thread yields its core at each look: on a busy
  // machine a core held by a spinning thread may be the one that a thread
  // running a task of the job is waiting for.
  static constexpr int kPauses = 64;

  std::vector<Run> runs_;  // one per thread; the caller's is the first
  std::vector<std::thread> threads_;
  std::mutex m_, errm_;
  std::condition_variable wake_;
  std::atomic<uint64_t> seq_{0};  // the last job's sequence number (odd while it is open)
  std::atomic<const std::function<void(int)>*> task_{nullptr};
  std::atomic<std::vector<std::exception_ptr>*> errors_{nullptr};
  std::atomic<int> n_{0}, done_{0}, sleepers_{0};
  std::atomic<bool> failed_{false}, quit_{false};
};

}  // namespace

void parallel_for(int n, const std::function<void(int)>& task) {
  const int threads = engine_threads();
  if (threads <= 1 || n <= 1 || in_task) {
    for (int i = 0; i < n; ++i) task(i);
    return;
  }
  static Pool pool(threads - 1);
  in_task = true;
  try {
    pool.run(n, task);
  } catch (...) {
    in_task = false;
    throw;
  }
  in_task = false;
}

}  // namespace kx
