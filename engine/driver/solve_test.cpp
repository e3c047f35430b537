// The triplets of the stiffness become the compressed rows the solver
// reads: the same arrays, to the last bit of every sum of repeated entries,
// whether the row grouping is found anew or reused from an assembly with
// the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "driver/solve.h"
#include "mkl/csr.h"
#include "tables/geometry.h"
#include "tables/solution.h"

namespace {

using namespace kx;

struct Triplets {
  std::vector<double> v;
  std::vector<int> c, r;
};

// nnz triplets of an n-row matrix with many repeated entries (a node's
// entries come from every member at it) and some exact zeros, one-based.
Triplets random_triplets(int n, int nnz, unsigned seed) {
  std::mt19937 g(seed);
  Triplets t{std::vector<double>(1, 0.0), std::vector<int>(1, 0), std::vector<int>(1, 0)};
  for (int k = 0; k < nnz; ++k) {
    const int i = 1 + static_cast<int>(g() % static_cast<unsigned>(n));
    const int j = std::max(1, std::min(n, i + static_cast<int>(g() % 7) - 3));
    t.r.push_back(i);
    t.c.push_back(j);
    t.v.push_back(g() % 5 == 0 ? 0.0 : std::ldexp(static_cast<double>(g()), -20) - 2000.0);
  }
  return t;
}

// What the conversion and the clean-up make of the triplets on their own.
Triplets reference(int n, Triplets t) {
  const int cap = static_cast<int>(t.v.size()) - 1 + n;
  t.v.resize(static_cast<size_t>(cap) + 1);
  t.c.resize(static_cast<size_t>(cap) + 1);
  t.r.resize(static_cast<size_t>(std::max(cap, n + 1)) + 1);
  int nnz = static_cast<int>(t.v.size()) - 1 - n;
  EXPECT_TRUE(TRIPDIAG(n, nnz, cap, t.v.data(), t.c.data(), t.r.data()));
  std::vector<int> work(static_cast<size_t>(n) + 2), diag(static_cast<size_t>(n) + 2);
  const int job1 = 1, job3 = 3, withv = 1;
  TRIP2CSR(n, nnz, job1, t.v.data(), t.c.data(), t.r.data(), work.data());
  CSRCLEAN(job3, withv, n, t.v.data(), t.c.data(), t.r.data(), diag.data(), work.data());
  return t;
}

TEST(Assembly, RowsGroupedAnewOrByTheKeptPlacesGiveTheConversionsArrays) {
  reset_geometry();
  reset_solution();
  const int n = 60, nnz = 700;
  GEO().NDOF = n;
  Solution& W = SOL();
  W.NTRIPCAP = nnz + n;
  const size_t len = static_cast<size_t>(W.NTRIPCAP) + 1;
  W.IWORK.assign(static_cast<size_t>(n) + 2, 0);
  W.IDIAG.assign(static_cast<size_t>(n) + 2, 0);
  // The same rows twice with other values (the places are reused), then
  // other rows (found anew), then those again.
  const Triplets a = random_triplets(n, nnz, 1), b0 = random_triplets(n, nnz, 2), c = random_triplets(n, nnz, 3);
  Triplets b = a;
  b.v = b0.v;
  for (const Triplets* t : {&a, static_cast<const Triplets*>(&b), &c, &c}) {
    W.TRIPV = t->v;
    W.TRIPC = t->c;
    W.TRIPR = t->r;
    W.TRIPV.resize(len);
    W.TRIPC.resize(len);
    W.TRIPR.resize(len);
    W.NTRIP = nnz;
    TOCSR();
    const Triplets want = reference(n, *t);
    ASSERT_EQ(W.TRIPR[static_cast<size_t>(n) + 1], want.r[static_cast<size_t>(n) + 1]);
    for (int i = 1; i <= n + 1; ++i) ASSERT_EQ(W.TRIPR[static_cast<size_t>(i)], want.r[static_cast<size_t>(i)]) << i;
    for (int k = 1; k < want.r[static_cast<size_t>(n) + 1]; ++k) {
      ASSERT_EQ(W.TRIPC[static_cast<size_t>(k)], want.c[static_cast<size_t>(k)]) << k;
      // Bit for bit: the sums of repeated entries in the same order.
      ASSERT_EQ(std::memcmp(&W.TRIPV[static_cast<size_t>(k)], &want.v[static_cast<size_t>(k)], sizeof(double)), 0) << k;
    }
  }
  reset_solution();
  reset_geometry();
}

}  // namespace
