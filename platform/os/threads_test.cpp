// The engine's fork-join pool: every task runs exactly once in jobs of any
// size, one after another (also after the workers have gone to sleep), a
// task's exception comes back to the caller (the one of the lowest index)
// after the other tasks have run, and a task that itself calls parallel_for
// runs that loop on its own thread. The tests run with several threads
// (KX_THREADS is set for them).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "os/threads.h"

namespace {
// An item's work: `steps` dependent multiply-adds (about a nanosecond each).
double busy(int i, int steps) {
  double x = 1.0 + i;
  for (int k = 0; k < steps; ++k) x = x * 0.999999 + 1e-6;
  return x;
}
}  // namespace

TEST(Pool, EveryTaskRunsOnceInJobsOfAnySize) {
  EXPECT_GE(kx::engine_threads(), 2);
  for (int n : {0, 1, 2, 3, 7, 15, 16, 17, 200, 1100, 5000}) {
    for (int rep = 0; rep < 50; ++rep) {
      std::vector<std::atomic<int>> hits(static_cast<size_t>(n));
      kx::parallel_for(n, [&](int i) { hits[static_cast<size_t>(i)].fetch_add(1); });
      int bad = 0;
      for (auto& h : hits) bad += h.load() != 1;
      ASSERT_EQ(bad, 0) << n << " tasks, job " << rep;
    }
  }
}

TEST(Pool, JobsAfterTheWorkersSleepStillRunOnAllThreads) {
  // Each task waits until some task has run on a worker (or a long while on
  // a machine so loaded that no worker gets a core), so the caller cannot
  // run the whole job before a woken worker is scheduled.
  const auto caller = std::this_thread::get_id();
  for (int rep = 0; rep < 3; ++rep) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the workers' spin
    std::atomic<int> sum{0};
    std::atomic<bool> onWorker{false};
    std::vector<std::thread::id> who(64);
    kx::parallel_for(64, [&](int i) {
      if (std::this_thread::get_id() != caller) onWorker.store(true);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!onWorker.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      who[static_cast<size_t>(i)] = std::this_thread::get_id();
      sum.fetch_add(i);
    });
    EXPECT_EQ(sum.load(), 64 * 63 / 2);
    int others = 0;
    for (const auto& id : who) others += id != caller;
    EXPECT_GT(others, 0) << "no task ran on a worker";
  }
}

TEST(Pool, LowestIndexExceptionAfterAllTasks) {
  std::atomic<int> ran{0};
  try {
    kx::parallel_for(100, [&](int i) {
      ran.fetch_add(1);
      if (i == 71 || i == 40) throw std::runtime_error("task " + std::to_string(i));
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "task 40");
  }
  EXPECT_EQ(ran.load(), 100);
  // The pool goes on working.
  std::atomic<int> after{0};
  kx::parallel_for(30, [&](int) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 30);
}

TEST(Pool, NestedLoopRunsOnTheTasksThread) {
  std::vector<std::atomic<int>> hits(20 * 10);
  kx::parallel_for(20, [&](int i) {
    const auto self = std::this_thread::get_id();
    kx::parallel_for(10, [&](int j) {
      EXPECT_EQ(std::this_thread::get_id(), self);
      hits[static_cast<size_t>(i * 10 + j)].fetch_add(1);
    });
  });
  for (auto& h : hits) EXPECT_EQ(h.load(), 1);
}

// A phase split by its measured cost: every item runs once on every run; a
// phase too light to pay for a second thread stays on the caller, and a
// heavy one is dealt to several threads. The items' cost is fixed work, not
// time, and the test looks at the split chosen, not at which threads the
// system happened to run, so a loaded machine does not change the outcome.
TEST(WorkSplit, ItemsRunOnceOnTheThreadsTheirCostPaysFor) {
  kx::WorkSplit light, heavy;
  std::vector<int> hits(64);
  std::vector<std::atomic<int>> heavyHits(64);
  for (int rep = 0; rep < 40; ++rep) {
    std::fill(hits.begin(), hits.end(), 0);
    light.prepare();
    light.run(64, [&](int i) { ++hits[static_cast<size_t>(i)]; });
    for (int h : hits) ASSERT_EQ(h, 1) << "run " << rep;
    EXPECT_EQ(light.threads(), 1) << "run " << rep;
  }
  std::vector<double> sink(64);
  for (int rep = 0; rep < 5; ++rep) {
    for (auto& h : heavyHits) h.store(0);
    heavy.run(64, [&](int i) {
      sink[static_cast<size_t>(i)] = busy(i, 100000);  // some 100 us
      heavyHits[static_cast<size_t>(i)].fetch_add(1);
    });
    for (auto& h : heavyHits) ASSERT_EQ(h.load(), 1) << "run " << rep;
    // The first run measures the items on the caller, the later ones
    // deal them out.
    if (rep > 0) {
      EXPECT_GE(heavy.threads(), 2) << "run " << rep;
    }
  }
}

// With a list of leading items every item still runs exactly once, on held
// and on tried thread counts alike (the list may name an item twice or one
// out of range).
TEST(WorkSplit, LeadingItemsRunOnceAheadOfTheOthers) {
  kx::WorkSplit split;
  std::vector<std::atomic<int>> hits(64);
  std::vector<double> sink(64);
  const std::vector<int> lead = {40, 3, 40, 99, -1, 63};
  for (int rep = 0; rep < 40; ++rep) {
    for (auto& h : hits) h.store(0);
    split.run(64, [&](int i) {
      sink[static_cast<size_t>(i)] = busy(i, 20000);
      hits[static_cast<size_t>(i)].fetch_add(1);
    }, &lead);
    for (auto& h : hits) ASSERT_EQ(h.load(), 1) << "run " << rep;
  }
  EXPECT_GE(split.threads(), 2);
}
