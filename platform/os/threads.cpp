#include "os/threads.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kx {

int engine_threads() {
  static const int n = [] {
    const char* v = std::getenv("KX_THREADS");
    if (v != nullptr && *v != '\0') {
      char* end = nullptr;
      const long k = std::strtol(v, &end, 10);
      if (end != v && *end == '\0' && k >= 1) return static_cast<int>(k > 256 ? 256 : k);
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(hw);
  }();
  return n;
}

namespace {

// Workers that sleep between jobs. One job at a time: parallel_for is
// called from the engine's main thread only.
class Pool {
 public:
  explicit Pool(int workers) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> g(m_);
      quit_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  int workers() const { return static_cast<int>(threads_.size()); }

  void run(int n, const std::function<void(int)>& task) {
    std::vector<std::exception_ptr> errors(static_cast<size_t>(n));
    {
      std::lock_guard<std::mutex> g(m_);
      task_ = &task;
      errors_ = &errors;
      n_ = n;
      next_.store(0);
      busy_ = static_cast<int>(threads_.size());
      ++job_;
    }
    cv_.notify_all();
    drain();
    {
      std::unique_lock<std::mutex> g(m_);
      done_.wait(g, [this] { return busy_ == 0; });
      task_ = nullptr;
      errors_ = nullptr;
    }
    for (const std::exception_ptr& e : errors)
      if (e) std::rethrow_exception(e);
  }

 private:
  void drain() {
    for (;;) {
      const int i = next_.fetch_add(1);
      if (i >= n_) return;
      try {
        (*task_)(i);
      } catch (...) {
        (*errors_)[static_cast<size_t>(i)] = std::current_exception();
      }
    }
  }
  void work() {
    long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [&] { return quit_ || job_ != seen; });
        if (quit_) return;
        seen = job_;
      }
      drain();
      {
        std::lock_guard<std::mutex> g(m_);
        if (--busy_ == 0) done_.notify_one();
      }
    }
  }

  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable cv_, done_;
  const std::function<void(int)>* task_ = nullptr;
  std::vector<std::exception_ptr>* errors_ = nullptr;
  int n_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;
  long job_ = 0;
  bool quit_ = false;
};

}  // namespace

void parallel_for(int n, const std::function<void(int)>& task) {
  const int threads = engine_threads();
  if (threads <= 1 || n <= 1) {
    for (int i = 0; i < n; ++i) task(i);
    return;
  }
  static Pool pool(threads - 1);
  pool.run(n, task);
}

}  // namespace kx
