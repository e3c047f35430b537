// Tests of the math-kernel stand-in.
#include "mkl/mkl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Upper triangle of a symmetric matrix in one-based compressed rows.
struct Csr {
  MKL_INT n = 0;
  std::vector<double> a;
  std::vector<MKL_INT> ia, ja;
};

// Builds the upper triangle of a dense symmetric (row-major) matrix, keeping
// every diagonal entry even when it is 0.
Csr upperOf(int n, const std::vector<double>& full) {
  Csr m;
  m.n = n;
  // Row pointers are one-based, so ia[i + 1] is one more than the number of entries stored so far.
  // For kSpd the rows hold 3, 2, 2 and 1 entries, which gives ia = {1, 4, 6, 8, 9}, and the first
  // row has columns {1, 2, 4}.
  m.ia.push_back(1);
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      const double v = full[i * n + j];
      if (j == i || v != 0.0) {
        m.a.push_back(v);
        m.ja.push_back(j + 1);
      }
    }
    m.ia.push_back(static_cast<MKL_INT>(m.a.size()) + 1);
  }
  return m;
}

// One solver handle with its control array and the constants that pardiso takes by reference. With
// mtype -2 negative pivots are accepted. The handle's memory is freed by release() and not by a
// destructor, so call it before a Solver goes out of scope.
struct Solver {
  void* pt[64];
  MKL_INT iparm[64];
  MKL_INT maxfct = 1, mnum = 1, mtype = -2, msglvl = 0, idum = 0;
  Solver() {
    // pt must be null before its first use, and iparm[0] = 0 asks for the default controls; the
    // rest of iparm has no value yet at this point.
    for (auto& p : pt) p = nullptr;
    iparm[0] = 0;
    pardisoinit(pt, &mtype, iparm);
  }
  MKL_INT run(MKL_INT phase, Csr& m, double* b, double* x, MKL_INT nrhs = 1) {
    // 99 is none of the documented codes, so a call that never wrote error could not pass for
    // success. b and x may be null in phases that do not solve.
    MKL_INT error = 99;
    pardiso(pt, &maxfct, &mnum, &mtype, &phase, &m.n, m.a.data(), m.ia.data(), m.ja.data(),
            &idum, &nrhs, iparm, &msglvl, b, x, &error);
    return error;
  }
  void release() {
    // Phase -1 works on the handle alone, so an empty matrix with n = 0 and null arrays is enough.
    Csr none;
    MKL_INT phase = -1, error = 99, nrhs = 1;
    pardiso(pt, &maxfct, &mnum, &mtype, &phase, &none.n, nullptr, nullptr, nullptr, &idum,
            &nrhs, iparm, &msglvl, nullptr, nullptr, &error);
    EXPECT_EQ(error, 0);
  }
};

// Dense product used to check solutions: the tests compare A x with b, so no reference solution
// has to be worked out by hand.
std::vector<double> multiply(int n, const std::vector<double>& full, const double* x) {
  std::vector<double> y(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) y[i] += full[i * n + j] * x[j];
  return y;
}

// Each diagonal 4 exceeds the sum 2 of the other magnitudes in its row, so the matrix is positive
// definite and its four pivots are positive in any elimination order.
const std::vector<double> kSpd = {4, -1, 0, -1,  //
                                  -1, 4, -1, 0,  //
                                  0, -1, 4, -1,  //
                                  -1, 0, -1, 4};

TEST(Pardiso, PhasesReleaseAndReuse) {
  Solver s;
  Csr m = upperOf(4, kSpd);
  std::vector<double> b = {1, 2, 3, 4}, x(4, 0.0);
  const std::vector<double> b0 = b;
  // The second round shows that a released and initialised handle goes through all phases again
  // like a new one.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(s.run(11, m, b.data(), x.data()), 0);
    ASSERT_EQ(s.run(22, m, b.data(), x.data()), 0);
    ASSERT_EQ(s.run(33, m, b.data(), x.data()), 0);
    EXPECT_EQ(b, b0);  // b unchanged
    const auto r = multiply(4, kSpd, x.data());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], b[i], 1e-12);
    EXPECT_EQ(s.iparm[21], 4);
    EXPECT_EQ(s.iparm[22], 0);
    s.release();
    EXPECT_EQ(s.pt[0], nullptr);
    for (auto& p : s.pt) p = nullptr;  // caller zeroes and initialises again
    s.iparm[0] = 0;
    pardisoinit(s.pt, &s.mtype, s.iparm);
  }
}

TEST(Pardiso, RefactoriseSamePatternAndSeveralRhs) {
  Solver s;
  Csr m = upperOf(4, kSpd);
  // Two right-hand sides of four values each, stored one column after the other.
  std::vector<double> bx(8), x(8);
  // The analysis runs once, outside the loop. Both matrices below have the same pattern, so phase
  // 23 can build on it with new values.
  ASSERT_EQ(s.run(11, m, nullptr, nullptr), 0);
  for (double f : {1.0, 2.5}) {
    std::vector<double> full = kSpd;
    // Only the diagonal is scaled: 4 stays 4 in the first pass and becomes 10 in the second, which
    // keeps the matrix positive definite and its pattern unchanged.
    for (int i = 0; i < 4; ++i) full[i * 4 + i] *= f;
    m = upperOf(4, full);
    for (int i = 0; i < 8; ++i) bx[i] = i + 1;
    ASSERT_EQ(s.run(23, m, bx.data(), x.data(), 2), 0);
    for (int c = 0; c < 2; ++c) {
      const auto r = multiply(4, full, x.data() + 4 * c);
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], bx[4 * c + i], 1e-12);
    }
  }
  s.release();
}

TEST(Pardiso, FreshHandleOnAnotherPatternAfterRelease) {
  // A released analysis is kept for reuse only on the very same pattern.
  const std::vector<double> other = {5, 0, 0, 1,  //
                                     0, 5, 1, 0,  //
                                     0, 1, 5, 0,  //
                                     1, 0, 0, 5};
  // Both matrices have n = 4 but store 8 and 6 entries, so size alone cannot tell them apart.
  // Going back to kSpd at the end also covers a change in the other direction; an analysis taken
  // from the wrong pattern would show in the residual.
  for (const auto* full : {&kSpd, &other, &kSpd}) {
    Solver s;
    Csr m = upperOf(4, *full);
    std::vector<double> b = {1, 2, 3, 4}, x(4);
    ASSERT_EQ(s.run(13, m, b.data(), x.data()), 0);
    const auto r = multiply(4, *full, x.data());
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], b[i], 1e-12);
    s.release();
  }
}

TEST(Pardiso, TwoHandlesAtOnce) {
  Solver s1, s2;
  Csr m1 = upperOf(4, kSpd);
  const std::vector<double> full2 = {2, 1, 1, 3};
  Csr m2 = upperOf(2, full2);
  std::vector<double> b1 = {1, 0, 0, 0}, x1(4), b2 = {3, 5}, x2(2);
  // The calls are interleaved on purpose: the second handle is analysed between phases 11 and 22
  // of the first, and runs completely between its phases 22 and 33. State shared between handles
  // would make the first one solve with a 2 x 2 factor.
  ASSERT_EQ(s1.run(11, m1, b1.data(), x1.data()), 0);
  ASSERT_EQ(s2.run(11, m2, b2.data(), x2.data()), 0);
  ASSERT_EQ(s1.run(22, m1, b1.data(), x1.data()), 0);
  ASSERT_EQ(s2.run(13, m2, b2.data(), x2.data()), 0);
  ASSERT_EQ(s1.run(33, m1, b1.data(), x1.data()), 0);
  // The determinant is 5, so x = (3 * 3 - 1 * 5) / 5 = 0.8 and (2 * 5 - 1 * 3) / 5 = 1.4.
  EXPECT_NEAR(x2[0], 0.8, 1e-14);  // [2 1; 1 3] x = [3 5]
  EXPECT_NEAR(x2[1], 1.4, 1e-14);
  const auto r = multiply(4, kSpd, x1.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], b1[i], 1e-12);
  s1.release();
  s2.release();
}

TEST(Pardiso, IndefiniteSystem) {
  const std::vector<double> full = {4, 1, 0, 1,  //
                                    1, -5, 1, 0,  //
                                    0, 1, 3, 1,  //
                                    1, 0, 1, -6};
  Solver s;
  Csr m = upperOf(4, full);
  std::vector<double> b = {1, -2, 3, 0.5}, x(4);
  ASSERT_EQ(s.run(13, m, b.data(), x.data()), 0);
  const auto r = multiply(4, full, x.data());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[i], b[i], 1e-12);
  // Eliminating in the given order yields pivots 4, -5.25, about 3.19 and about -6.52. A symmetric
  // reordering cannot change how many are positive or negative (Sylvester's law of inertia), so
  // the counts hold whatever ordering the solver picks.
  EXPECT_EQ(s.iparm[21], 2);  // inertia: two positive, two negative pivots
  EXPECT_EQ(s.iparm[22], 2);
  s.release();
}

TEST(Pardiso, SingularSystemIsAnError) {
  // A free-free bar: rows sum to zero (a mechanism).
  const std::vector<double> full = {1, -1, 0,  //
                                    -1, 2, -1,  //
                                    0, -1, 1};
  Solver s;
  Csr m = upperOf(3, full);
  // This load sums to zero, so solutions do exist, but they are not unique and the factorisation
  // must still refuse.
  std::vector<double> b = {1, 0, -1}, x(3);
  // The analysis looks at the pattern and succeeds. The failure belongs to phase 22, where the
  // pivots in the given order are 1, 2 - 1 = 1 and 1 - 1 = 0.
  ASSERT_EQ(s.run(11, m, b.data(), x.data()), 0);
  EXPECT_EQ(s.run(22, m, b.data(), x.data()), -4);
  EXPECT_NE(s.run(33, m, b.data(), x.data()), 0);  // no factor to solve with
  s.release();
}

TEST(Pardiso, ZeroDiagonalIsReported) {
  // Equation 2 has no stiffness at all (its diagonal entry is kept as 0).
  const std::vector<double> full = {2, 0, 1,  //
                                    0, 0, 0,  //
                                    1, 0, 3};
  Solver s;
  Csr m = upperOf(3, full);
  std::vector<double> b = {1, 1, 1}, x(3);
  // Equation 2 is coupled to nothing, so no elimination step can fill its pivot and it stays 0 in
  // any order.
  EXPECT_EQ(s.run(12, m, b.data(), x.data()), -4);
  // The number is one-based and refers to the caller's rows, not to the solver's internal
  // ordering.
  EXPECT_EQ(s.iparm[29], 2);  // the equation whose pivot failed
  s.release();
  // A row without its diagonal entry is inconsistent input.
  Csr missing;
  missing.n = 2;
  missing.a = {1.0, 2.0};
  missing.ja = {1, 2};
  // Row 1 owns entries 1 and 2, while row 2 is empty because its start and end are both 3. The
  // pattern is therefore refused in phase 11, before any value matters.
  missing.ia = {1, 3, 3};
  Solver s2;
  EXPECT_EQ(s2.run(11, missing, b.data(), x.data()), -1);
  s2.release();
}

TEST(Dgemm, ProductsByHand) {
  // A = [1 2 3; 4 5 6] (2x3, column-major, lda 3 with padding), B = [1; 0; -1].
  const double A[] = {1, 4, 99, 2, 5, 99, 3, 6, 99};
  const double B[] = {1, 0, -1};
  // NaN survives multiplication by zero, so computing 0 * C instead of skipping C would spoil the
  // result.
  double C[2] = {NAN, NAN};  // not read when beta = 0
  const MKL_INT m = 2, n = 1, k = 3, lda = 3, ldb = 3, ldc = 2;
  const double one = 1.0, zero = 0.0;
  // The expected values are 1 - 3 = -2 and 4 - 6 = -2. Stepping by 2 instead of lda = 3 would pull
  // the 99 padding into the product.
  dgemm("N", "N", &m, &n, &k, &one, A, &lda, B, &ldb, &zero, C, &ldc);
  EXPECT_EQ(C[0], -2.0);
  EXPECT_EQ(C[1], -2.0);
  // C = -1 A^T y + 1 C with y = [1; 1], C = [10 10 10].
  const double y[] = {1, 1};
  double D[3] = {10, 10, 10};
  const MKL_INT m2 = 3, k2 = 2, ldb2 = 2, ldd = 3;
  const double minus = -1.0;
  // A^T y = [5 7 9], hence 10 - 5, 10 - 7 and 10 - 9. lda describes A as stored and remains 3
  // although A is transposed.
  dgemm("T", "N", &m2, &n, &k2, &minus, A, &lda, y, &ldb2, &one, D, &ldd);
  EXPECT_EQ(D[0], 5.0);
  EXPECT_EQ(D[1], 3.0);
  EXPECT_EQ(D[2], 1.0);
  // Zero sizes with leading dimension 0: no-op or C = beta C, never an error.
  const MKL_INT zeroDim = 0, niface = 2;
  double E[2] = {7, 8};
  // With k = 0 there is nothing to add and beta = 1 keeps E as it was, so the null operands are
  // never read.
  dgemm("T", "N", &niface, &n, &zeroDim, &minus, nullptr, &zeroDim, nullptr, &zeroDim, &one, E,
        &niface);
  EXPECT_EQ(E[0], 7.0);
  EXPECT_EQ(E[1], 8.0);
  // With m = 0 the result has no entries, which is why even the output pointer may be null.
  dgemm("N", "N", &zeroDim, &n, &niface, &minus, nullptr, &zeroDim, E, &niface, &one, nullptr,
        &zeroDim);
}

TEST(Csradd, SumHasSortedColumns) {
  // A = [1 0 2; 0 3 0] with row 1 given unsorted; B = [0 5 -2; 4 0 0].
  double a[] = {2, 1, 3};
  // Sorting must carry the values along: row 1 goes from columns {3, 1} with values {2, 1} to
  // columns {1, 3} with values {1, 2}.
  MKL_INT ja[] = {3, 1, 2}, ia[] = {1, 3, 4};
  double b[] = {5, -2, 4};
  MKL_INT jb[] = {2, 3, 1}, ib[] = {1, 3, 4};
  double c[6];
  MKL_INT jc[6], ic[3];
  const MKL_INT m = 2, n = 3, request = 0, sort = 3, nzmax = 6;
  MKL_INT info = 99;
  const double beta = 1.0;
  mkl_dcsradd("N", &request, &sort, &m, &n, a, ja, ia, &beta, b, jb, ib, c, jc, ic, &nzmax, &info);
  ASSERT_EQ(info, 0);
  // Row 1 of the sum has three entries, because 2 + (-2) stays as a stored zero, and row 2 has
  // two, so the row starts are 1, 4 and 6.
  EXPECT_EQ(std::vector<MKL_INT>(ic, ic + 3), (std::vector<MKL_INT>{1, 4, 6}));
  EXPECT_EQ(std::vector<MKL_INT>(jc, jc + 5), (std::vector<MKL_INT>{1, 2, 3, 1, 2}));
  EXPECT_EQ(std::vector<double>(c, c + 5), (std::vector<double>{1, 5, 0, 4, 3}));  // 0 sum stays
  // Too little room: info names the row that did not fit.
  const MKL_INT small = 4;
  // Four places hold the three entries of row 1, but row 2 would bring the total to five, so info
  // is 2. The first call already sorted a and b in place, and sorting them again changes nothing.
  mkl_dcsradd("N", &request, &sort, &m, &n, a, ja, ia, &beta, b, jb, ib, c, jc, ic, &small, &info);
  EXPECT_EQ(info, 2);
  // Two-pass protocol gives the same result.
  const MKL_INT r1 = 1, r2 = 2;
  MKL_INT ic2[3], jc2[6];
  double c2[6];
  // The first pass only fills ic2, from which a caller can size jc and c: 6 - 1 = 5 entries. The
  // second pass reads ic2, so the order of the two calls is fixed.
  mkl_dcsradd("N", &r1, &sort, &m, &n, a, ja, ia, &beta, b, jb, ib, c2, jc2, ic2, &nzmax, &info);
  ASSERT_EQ(info, 0);
  EXPECT_EQ(ic2[2], 6);
  mkl_dcsradd("N", &r2, &sort, &m, &n, a, ja, ia, &beta, b, jb, ib, c2, jc2, ic2, &nzmax, &info);
  ASSERT_EQ(info, 0);
  EXPECT_EQ(std::vector<MKL_INT>(jc2, jc2 + 5), std::vector<MKL_INT>(jc, jc + 5));
}

}  // namespace
