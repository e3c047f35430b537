/*
 * Checks the triplet-to-row conversion, its clean-up and the appending of zero diagonals on
 * matrices small enough to verify by hand. Most cases pass through one helper that copies triplets
 * into one-based arrays, converts them, cleans them with job 3 and returns the rows for comparison
 * with a table. The remaining tests call the routines directly, for the empty matrix, the job 2
 * partition and the capacity limit.
 */
#include "mkl/csr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

using namespace kx;

namespace {

struct Trip {
  int r, c;
  double v;
};
struct Entry {
  int c;
  double v;
};

// Runs the conversion and the clean-up (job 3) on one-based copies of the
// triplets and returns the cleaned rows.
std::vector<std::vector<Entry>> convert(int n, const std::vector<Trip>& t, bool diagonals,
                                        std::vector<int>* diagOut = nullptr) {
  int nnz = static_cast<int>(t.size());
  // Leaves room for n appended diagonals and, as r is later overwritten by row pointers, for its n
  // + 1 entries even when there are no triplets.
  const int cap = nnz + n + 2;
  std::vector<double> v(cap + 1, -99.0);
  std::vector<int> c(cap + 1, -99), r(cap + 1, -99), work(n + 2), diag(n + 2);
  for (int k = 0; k < nnz; ++k) {
    v[k + 1] = t[k].v;
    r[k + 1] = t[k].r;
    c[k + 1] = t[k].c;
  }
  // Must come before the conversion: it writes behind entry nnz and raises nnz, which TRIP2CSR
  // then reads.
  if (diagonals) EXPECT_TRUE(TRIPDIAG(n, nnz, cap, v.data(), c.data(), r.data()));
  const int job1 = 1, job3 = 3, withv = 1;
  TRIP2CSR(n, nnz, job1, v.data(), c.data(), r.data(), work.data());
  // By now r holds row pointers instead of row numbers, so it is passed as rowptr.
  CSRCLEAN(job3, withv, n, v.data(), c.data(), r.data(), diag.data(), work.data());
  std::vector<std::vector<Entry>> rows(n);
  EXPECT_EQ(r[1], 1);
  for (int i = 1; i <= n; ++i)
    for (int k = r[i]; k < r[i + 1]; ++k) rows[i - 1].push_back({c[k], v[k]});
  // Drops the unused element 0, so diagOut[i - 1] belongs to row i; the positions stored in it
  // stay one-based.
  if (diagOut) diagOut->assign(diag.begin() + 1, diag.begin() + 1 + n);
  return rows;
}

// Values are compared exactly, except that two NaNs count as equal, since NaN never equals itself.
bool same(const std::vector<std::vector<Entry>>& a, const std::vector<std::vector<Entry>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t k = 0; k < a[i].size(); ++k)
      if (a[i][k].c != b[i][k].c ||
          !(a[i][k].v == b[i][k].v || (std::isnan(a[i][k].v) && std::isnan(b[i][k].v))))
        return false;
  }
  return true;
}

std::string show(const std::vector<std::vector<Entry>>& a) {
  std::string s;
  for (size_t i = 0; i < a.size(); ++i) {
    s += "row " + std::to_string(i + 1) + ":";
    for (auto& e : a[i]) s += " (" + std::to_string(e.c) + "," + std::to_string(e.v) + ")";
    s += "\n";
  }
  return s;
}

}  // namespace

TEST(CompressedRows, ConversionTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int n;
    std::vector<Trip> in;
    bool diagonals;  // zero diagonal triplets appended first
    std::vector<std::vector<Entry>> out;
  };
  // In the last case the first triplet (3,3,9) goes to position 6, because rows 1 and 2 take five
  // places; it displaces (1,2,2), which fills position 1, the hole that ends the chain. With
  // diagonals appended, (4,4) sums to 2 + 2 + 0 = 4, while empty row 1 keeps its lone 0.
  const std::vector<Case> cases = {
      {"duplicates summed", 2, {{1, 2, 2.0}, {1, 1, 1.0}, {1, 2, 3.0}}, false,
       {{{1, 1.0}, {2, 5.0}}, {}}},
      {"zero first met is dropped, a later repeat starts a new entry", 2,
       {{1, 2, 0.0}, {1, 2, 4.0}, {1, 1, 1.0}}, false, {{{1, 1.0}, {2, 4.0}}, {}}},
      {"a sum that comes out 0 stays", 2, {{1, 1, 1.0}, {1, 2, 2.0}, {1, 2, -2.0}}, false,
       {{{1, 1.0}, {2, 0.0}}, {}}},
      {"columns sorted", 9, {{2, 9, 1.0}, {2, 4, 2.0}, {2, 7, 3.0}}, false,
       {{}, {{4, 2.0}, {7, 3.0}, {9, 1.0}}, {}, {}, {}, {}, {}, {}, {}}},
      {"NaN is not zero", 1, {{1, 1, nan}}, false, {{{1, nan}}}},
      {"exact zero diagonal kept, zero off-diagonal dropped", 2,
       {{1, 1, 0.0}, {1, 2, 0.0}, {2, 2, 3.0}}, false, {{{1, 0.0}}, {{2, 3.0}}}},
      {"empty rows in any position", 4, {{2, 3, 1.5}, {2, 2, 4.0}}, false,
       {{}, {{2, 4.0}, {3, 1.5}}, {}, {}}},
      {"every diagonal kept when appended, also of empty rows", 4,
       {{2, 3, 1.5}, {2, 2, 4.0}, {4, 4, 2.0}, {4, 4, 2.0}}, true,
       {{{1, 0.0}}, {{2, 4.0}, {3, 1.5}}, {{3, 0.0}}, {{4, 4.0}}}},
      {"no triplets at all", 3, {}, false, {{}, {}, {}}},
      {"no triplets, diagonals appended", 2, {}, true, {{{1, 0.0}}, {{2, 0.0}}}},
      {"rows arrive in reverse order and interleaved", 3,
       {{3, 3, 9.0}, {1, 3, 3.0}, {2, 2, 5.0}, {1, 1, 1.0}, {2, 3, 6.0}, {1, 2, 2.0}, {3, 3, 1.0}},
       false, {{{1, 1.0}, {2, 2.0}, {3, 3.0}}, {{2, 5.0}, {3, 6.0}}, {{3, 10.0}}}},
  };
  for (const Case& cs : cases) {
    auto got = convert(cs.n, cs.in, cs.diagonals);
    EXPECT_TRUE(same(got, cs.out)) << cs.what << "\n" << show(got);
  }
}

TEST(CompressedRows, EmptyMatrixAndDiagonalPositions) {
  // n = 0: only the first row pointer.
  std::vector<double> v(2);
  std::vector<int> c(2), r(2, 7), w(2), d(2);
  const int n = 0, nnz = 0, job1 = 1, job3 = 3, one = 1;
  TRIP2CSR(n, nnz, job1, v.data(), c.data(), r.data(), w.data());
  EXPECT_EQ(r[1], 1);
  // Overwrites the 1 left by TRIP2CSR, so the next check passes only if CSRCLEAN sets the pointer
  // itself.
  r[1] = 5;
  CSRCLEAN(job3, one, n, v.data(), c.data(), r.data(), d.data(), w.data());
  EXPECT_EQ(r[1], 1);

  // A row without its diagonal points at its first entry right of it.
  std::vector<int> diag;
  auto rows = convert(3, {{2, 3, 1.0}, {1, 1, 1.0}, {1, 3, 2.0}, {3, 3, 1.0}}, false, &diag);
  ASSERT_EQ(rows[1].size(), 1u);
  EXPECT_EQ(diag[0], 1);  // row 1: diagonal at position 1
  EXPECT_EQ(diag[1], 3);  // row 2: only column 3, at position 3
  // Rows 1 and 2 hold two and one entries, so row 3 starts at position 4.
  EXPECT_EQ(diag[2], 4);
}

TEST(CompressedRows, PartitionJobOrdersLowerDiagonalUpper) {
  // job 2 on a general (unsymmetric) row: columns below i, the diagonal, then
  // columns above i; diag points at the diagonal.
  const int n = 4;
  // Each value equals its column number, so the final loop catches a swap that moves a column
  // without its value.
  std::vector<double> v = {0, 4, 1, 3, 2};
  std::vector<int> c = {0, 4, 1, 3, 2}, r = {0, 1, 1, 1, 5, 5}, w(n + 2), d(n + 2);
  const int job2 = 2, one = 1;
  CSRCLEAN(job2, one, n, v.data(), c.data(), r.data(), d.data(), w.data());
  // row 3 holds columns 4, 1, 3, 2 -> {1, 2} in some order, 3, then 4.
  EXPECT_EQ(c[1] + c[2], 3);
  EXPECT_EQ(c[3], 3);
  EXPECT_EQ(c[4], 4);
  EXPECT_EQ(d[3], 3);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(v[k], static_cast<double>(c[k]));
}

TEST(CompressedRows, DiagonalAppendNeedsRoom) {
  std::vector<double> v(4);
  std::vector<int> c(4), r(4);
  int nnz = 1;
  // 1 + 3 entries exceed the capacity of 3, and nnz must stay untouched.
  EXPECT_FALSE(TRIPDIAG(3, nnz, 3, v.data(), c.data(), r.data()));
  EXPECT_EQ(nnz, 1);
  // 1 + 2 fills the arrays exactly, which is still allowed.
  EXPECT_TRUE(TRIPDIAG(2, nnz, 3, v.data(), c.data(), r.data()));
  EXPECT_EQ(nnz, 3);
}
