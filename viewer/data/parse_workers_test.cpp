// The parse workers shared by two callers at once, with batches started from
// inside a job, and a job's exception brought back to its own caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "viewer/data/parse_workers.h"

namespace {

// A batch of jobs each counting its own slot, one job starting a nested batch.
void run_batches(std::vector<int>& counts, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    vdata::CParseBatch batch;
    for (size_t k = 0; k + 4 < counts.size(); ++k) batch.Add([&counts, k] { ++counts[k]; });
    batch.Add([&counts] {
      vdata::CParseBatch inner;
      for (size_t k = counts.size() - 4; k < counts.size(); ++k) inner.Add([&counts, k] { ++counts[k]; });
      inner.Finish();
    });
    batch.Start();
    batch.Finish();
  }
}

TEST(ParseWorkers, TwoCallersAtOnceEachRunEveryJobOfTheirOwnOnce) {
  constexpr int kRounds = 300;
  std::vector<int> a(12, 0), b(12, 0);
  std::thread other([&b] { run_batches(b, kRounds); });
  run_batches(a, kRounds);
  other.join();
  for (size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k], kRounds) << k;
    EXPECT_EQ(b[k], kRounds) << k;
  }
}

TEST(ParseWorkers, AJobsExceptionReachesItsCallerAfterTheOtherJobs) {
  std::atomic<int> done{0};
  vdata::CParseBatch batch;
  for (int k = 0; k < 6; ++k) batch.Add([&done] { ++done; });
  batch.Add([] { throw std::runtime_error("job failed"); });
  EXPECT_THROW(batch.Finish(), std::runtime_error);
  EXPECT_EQ(done.load(), 6);
}

}  // namespace
