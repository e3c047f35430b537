// The engine's worker threads. Their number is the cores the process may run
// on, or the value of the environment variable KX_THREADS (1 gives the
// sequential engine); it is read once per process.
#pragma once

#include <functional>
#include <vector>

namespace kx {

int engine_threads();

// Runs task(0) .. task(n - 1), each exactly once, on the engine's threads
// (the calling thread takes part) and returns when all have finished. Which
// thread runs a task and in what order is not fixed, so a task must depend
// only on its own index. An exception thrown by a task is rethrown here
// after all tasks have finished (the one of the lowest index). A task that
// calls parallel_for runs that loop itself.
void parallel_for(int n, const std::function<void(int)>& task);
// The same on at most `threads` of the engine's threads, the caller one of
// them (1 runs the loop on the calling thread).
void parallel_for(int n, const std::function<void(int)>& task, int threads);

// A phase of like items run in parallel as often as an iteration runs it
// (the concrete layers of a section update): the items are cut into
// chunks of consecutive items, of about kMinWork seconds each and a few a
// thread at least, and the phase runs on the threads
// that pay. Its cost is measured on every run (each chunk times itself) and
// bounds the thread count so that each thread gets at least kMinWork
// seconds of it; below that bound the count follows the phase's measured
// time: in every kWindow runs one in kTrialEvery runs on a neighbouring
// count, which is kept when it was faster, a smaller count only when it was
// clearly faster (so a loaded machine, where more threads wait more, gets
// fewer, and a quiet one stays on the count that pays and spends few runs
// on a smaller one). The first run is sequential. Which thread runs an
// item never changes what the item computes, so the results do not depend
// on the split.
class WorkSplit {
 public:
  static constexpr double kMinWork = 20e-6;
  static constexpr int kWindow = 32;
  static constexpr int kTrialEvery = 8;
  static constexpr double kFewerMargin = 0.90;
  static constexpr double kMoreMargin = 0.97;
  // With `lead`, the items it names (at most one a thread) are handed out
  // one by one ahead of the others: a caller that knows a few items to be
  // long names them, so that they start first and do not hold up the end
  // of the run. A split run with a lead list should be given one (empty or
  // not) on every run.
  void run(int n, const std::function<void(int)>& item, const std::vector<int>* lead = nullptr);
  // Wakes the threads the next run is likely to use, when some sleep, so
  // that they are up when it starts (call it a little ahead of run).
  void prepare();
  // The thread count of the last run (1 for a sequential one).
  int threads() const { return last_; }

 private:
  double cost_ = 0;  // seconds an item, smoothed; 0 while unknown
  int k_ = 0;        // the thread count held (0: none yet)
  int dir_ = -1;     // the side of k_ tried next
  int runs_ = 0;     // runs in the present window
  double time_[2] = {0, 0};  // seconds an item in the window, held and tried count
  int count_[2] = {0, 0};
  int last_ = 1;
  std::vector<char> skip_;  // the items of the leading slots
  std::vector<int> lead_ = std::vector<int>(256);
};

}  // namespace kx
