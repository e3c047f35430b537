/*
 * Runs the jobs of batches on a shared set of threads, with the calling thread helping. A started
 * batch waits in a queue; workers and the caller in Finish claim its jobs by advancing next_ under
 * one mutex, run them unlocked, then count them in done_. The jobs list is read outside the lock,
 * so it must not change once the batch is started.
 */
#include "viewer/data/parse_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace vdata {

class CParseWorkers {
 public:
  static CParseWorkers& Get() {
    static CParseWorkers workers;
    return workers;
  }

  int Count() const { return static_cast<int>(threads_.size()); }

  void Start(CParseBatch& b) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (b.started_) return;
    b.started_ = true;
    // A lone job, or one with no worker to take it, is left for Finish to run on the calling
    // thread.
    if (threads_.empty() || b.jobs_.size() < 2) return;
    b.queued_ = true;
    queue_.push_back(&b);
    work_.notify_all();
  }

  void Finish(CParseBatch& b) {
    Start(b);
    for (;;) {
      size_t k;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (b.next_ >= b.jobs_.size()) {
          unqueue(b);
          break;
        }
        k = b.next_++;
        if (b.next_ >= b.jobs_.size()) unqueue(b);
      }
      run(b, k);
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Only jobs already running elsewhere remain here. As the caller has taken the rest itself, a
    // job that finishes an inner batch does not depend on a free worker.
    done_.wait(lock, [&b] { return b.done_ == b.jobs_.size(); });
  }

  // The jobs of b not taken yet are dropped; waits for the running ones.
  void Abandon(CParseBatch& b) {
    std::unique_lock<std::mutex> lock(mutex_);
    unqueue(b);
    // Dropped jobs count as done so that the wait can end: with 5 jobs, 3 taken and 1 finished,
    // done_ becomes 3 and the two running jobs bring it to 5.
    b.done_ += b.jobs_.size() - b.next_;
    b.next_ = b.jobs_.size();
    done_.wait(lock, [&b] { return b.done_ == b.jobs_.size(); });
  }

 private:
  CParseWorkers() {
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned n = cores > 1 ? std::min(cores - 1, 4u) : 0u;
    for (unsigned i = 0; i < n; ++i) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~CParseWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      work_.notify_all();
    }
    for (std::thread& t : threads_) t.join();
  }

  // Under the lock: a batch is queued while it has jobs not taken.
  void unqueue(CParseBatch& b) {
    if (!b.queued_) return;
    queue_.erase(std::find(queue_.begin(), queue_.end(), &b));
    b.queued_ = false;
  }

  // Runs job k of b and counts it done; after that b is not touched.
  void run(CParseBatch& b, size_t k) {
    std::exception_ptr error;
    try {
      b.jobs_[k]();
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps the first error recorded, which need not come from the job added first.
    if (error && !b.error_) b.error_ = error;
    ++b.done_;
    done_.notify_all();
  }

  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      CParseBatch& b = *queue_.front();
      const size_t k = b.next_++;
      if (b.next_ >= b.jobs_.size()) unqueue(b);
      if (k >= b.jobs_.size()) continue;
      lock.unlock();
      run(b, k);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<CParseBatch*> queue_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

CParseBatch::~CParseBatch() { Wait(); }

void CParseBatch::Start() { CParseWorkers::Get().Start(*this); }

void CParseBatch::Wait() {
  if (started_) CParseWorkers::Get().Abandon(*this);
}

void CParseBatch::Finish() {
  CParseWorkers::Get().Finish(*this);
  if (error_) {
    std::exception_ptr e = error_;
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

int ParseWorkerCount() { return CParseWorkers::Get().Count(); }

}  // namespace vdata
