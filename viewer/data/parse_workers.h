// A small set of parse workers kept for the life of the process, so that a
// stage step does not start and join threads of its own.
//
// A caller fills a batch with jobs, starts it, and later finishes it: the
// caller takes the jobs no worker has taken yet, then waits for the ones
// that are running. Several callers may use the workers at once (the UI
// thread's loader and a history worker): each waits only for its own
// batch, and a job may start and finish a batch of its own. Every claim of
// a job is made under one lock, so a finished batch is never touched again
// by a worker.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <vector>

namespace vdata {

class CParseBatch {
 public:
  CParseBatch() = default;
  CParseBatch(const CParseBatch&) = delete;
  CParseBatch& operator=(const CParseBatch&) = delete;
  // Waits for the jobs already taken; those not taken are dropped (a batch
  // started and never finished, as when its caller throws).
  ~CParseBatch();

  void Add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  // Offers the jobs to the workers (none run before this).
  void Start();
  // Runs the jobs not taken yet on this thread and waits for the others;
  // the first exception a job threw is thrown again here.
  void Finish();

 private:
  friend class CParseWorkers;
  void Wait();
  std::vector<std::function<void()>> jobs_;
  size_t next_ = 0;    // the next job to take (under the workers' lock)
  size_t done_ = 0;    // jobs finished (under the workers' lock)
  bool queued_ = false;
  bool started_ = false;
  std::exception_ptr error_;
};

// The number of parse workers (0 where no thread could be had).
int ParseWorkerCount();

}  // namespace vdata
