#include "mkl/eigsym.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A column-major n x n matrix with one-based access.
struct Dense {
  int n;
  std::vector<double> v;
  explicit Dense(int n_) : n(n_), v(static_cast<size_t>(n_) * n_, 0.0) {}
  double& operator()(int i, int j) { return v[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * n]; }
  double operator()(int i, int j) const { return v[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * n]; }
};

struct Eigen {
  std::vector<double> w;
  Dense z;
  int ierr;
};

// All eigenpairs by EIGSYM; a is passed by value (the solver destroys it).
Eigen solve(Dense a) {
  int n = a.n;
  Eigen r{std::vector<double>(static_cast<size_t>(n)), Dense(n), -99};
  std::vector<double> fwork(static_cast<size_t>(8 * n));
  std::vector<int> iwork(static_cast<size_t>(n));
  kx::EIGSYM(n, n, a.v.data(), r.w.data(), n, r.z.v.data(), fwork.data(), iwork.data(), r.ierr);
  return r;
}

Dense random_symmetric(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Dense a(n);
  for (int j = 1; j <= n; ++j)
    for (int i = j; i <= n; ++i) a(i, j) = a(j, i) = u(gen);
  return a;
}

// Q diag(values) Q' with Q a product of random reflections.
Dense with_spectrum(const std::vector<double>& values, unsigned seed) {
  int n = static_cast<int>(values.size());
  Dense q(n);
  for (int i = 1; i <= n; ++i) q(i, i) = 1.0;
  std::mt19937 gen(seed);
  std::normal_distribution<double> g;
  for (int h = 0; h < 3; ++h) {
    std::vector<double> u(static_cast<size_t>(n));
    double s = 0;
    for (double& x : u) {
      x = g(gen);
      s += x * x;
    }
    for (double& x : u) x /= std::sqrt(s);
    for (int j = 1; j <= n; ++j) {
      double d = 0;
      for (int i = 1; i <= n; ++i) d += u[i - 1] * q(i, j);
      for (int i = 1; i <= n; ++i) q(i, j) -= 2 * d * u[i - 1];
    }
  }
  Dense a(n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      for (int k = 1; k <= n; ++k) a(i, j) += q(i, k) * values[k - 1] * q(j, k);
  return a;
}

// Largest |A z - w z| over all pairs and largest |Z'Z - I|.
void check_pairs(const Dense& a, const Eigen& e, double tol) {
  int n = a.n;
  double res = 0, orth = 0;
  for (int r = 1; r <= n; ++r) {
    for (int i = 1; i <= n; ++i) {
      double s = -e.w[r - 1] * e.z(i, r);
      for (int k = 1; k <= n; ++k) s += a(i, k) * e.z(k, r);
      res = std::max(res, std::fabs(s));
    }
    for (int c = 1; c <= n; ++c) {
      double d = 0;
      for (int i = 1; i <= n; ++i) d += e.z(i, r) * e.z(i, c);
      orth = std::max(orth, std::fabs(d - (r == c ? 1.0 : 0.0)));
    }
    if (r > 1) EXPECT_LE(e.w[r - 2], e.w[r - 1]) << "ascending at " << r;
  }
  EXPECT_LT(res, tol);
  EXPECT_LT(orth, tol);
}

TEST(Eigsym, HelperFunctions) {
  EXPECT_EQ(kx::epslon(1.0), std::ldexp(1.0, -52));
  EXPECT_EQ(kx::epslon(-4.0), std::ldexp(1.0, -50));
  EXPECT_NEAR(kx::pythag(3.0, -4.0), 5.0, 1e-15);
  EXPECT_EQ(kx::pythag(0.0, 0.0), 0.0);
  EXPECT_NEAR(kx::pythag(1e200, 1e200), std::sqrt(2.0) * 1e200, 1e186);  // no overflow
  EXPECT_NEAR(kx::pythag(1e-200, 0.0), 1e-200, 1e-214);
}

TEST(Eigsym, OrderOneAndDiagonal) {
  Dense one(1);
  one(1, 1) = -7.5;
  Eigen e1 = solve(one);
  EXPECT_EQ(e1.ierr, 0);
  EXPECT_EQ(e1.w[0], -7.5);
  EXPECT_EQ(e1.z(1, 1), 1.0);

  // Every eigenvalue of a diagonal matrix is a block of its own; its mode is
  // a column of the identity with entry +1.
  const double diag[] = {3.0, -1.0, 2.0, 0.0};
  Dense a(4);
  for (int i = 1; i <= 4; ++i) a(i, i) = diag[i - 1];
  Eigen e = solve(a);
  EXPECT_EQ(e.ierr, 0);
  const double w[] = {-1.0, 0.0, 2.0, 3.0};
  const int row[] = {2, 4, 3, 1};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(e.w[r - 1], w[r - 1]);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(e.z(i, r), i == row[r - 1] ? 1.0 : 0.0) << i << "," << r;
  }
}

TEST(Eigsym, TwoByTwo) {
  Dense a(2);
  a(1, 1) = 2.0;
  a(2, 2) = 2.0;
  a(2, 1) = a(1, 2) = 1.0;
  Eigen e = solve(a);
  EXPECT_EQ(e.ierr, 0);
  EXPECT_NEAR(e.w[0], 1.0, 1e-14);
  EXPECT_NEAR(e.w[1], 3.0, 1e-14);
  const double h = std::sqrt(0.5);
  EXPECT_NEAR(std::fabs(e.z(1, 1)), h, 1e-14);
  EXPECT_NEAR(e.z(1, 1), -e.z(2, 1), 1e-14);
  EXPECT_NEAR(std::fabs(e.z(1, 2)), h, 1e-14);
  EXPECT_NEAR(e.z(1, 2), e.z(2, 2), 1e-14);
}

// Three storeys of mass m on storey stiffnesses k: M^-1/2 K M^-1/2 has the
// eigenvalues w_r^2 with w_r = 2 sqrt(k/m) sin((2r - 1) pi / 14), and
// M^-1/2 z gives modes orthonormal in the mass.
TEST(Eigsym, ShearBuildingOfThreeStoreys) {
  const double m = 1000.0 * 1e-6;  // 1000 kg
  const double k = 100.0;          // kN/mm
  Dense K(3);
  K(1, 1) = K(2, 2) = 2 * k;
  K(3, 3) = k;
  K(1, 2) = K(2, 1) = K(2, 3) = K(3, 2) = -k;
  Dense a(3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) a(i, j) = K(i, j) / m;
  Eigen e = solve(a);
  EXPECT_EQ(e.ierr, 0);
  const double pi = 3.141592653589793;
  for (int r = 1; r <= 3; ++r) {
    double w = 2 * std::sqrt(k / m) * std::sin((2 * r - 1) * pi / 14);
    EXPECT_NEAR(std::sqrt(e.w[r - 1]), w, 1e-10 * w) << r;
  }
  Dense phi(3);
  for (int i = 1; i <= 3; ++i)
    for (int r = 1; r <= 3; ++r) phi(i, r) = e.z(i, r) / std::sqrt(m);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      double gm = 0, gk = 0;
      for (int i = 1; i <= 3; ++i) {
        gm += phi(i, r) * m * phi(i, c);
        for (int j = 1; j <= 3; ++j) gk += phi(i, r) * K(i, j) * phi(j, c);
      }
      EXPECT_NEAR(gm, r == c ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(gk, r == c ? e.w[r - 1] : 0.0, 1e-8 * e.w[2]);
    }
  // The first mode has no node: all storeys move the same way.
  EXPECT_GT(phi(1, 1) * phi(3, 1), 0.0);
  EXPECT_GT(phi(2, 1) * phi(3, 1), 0.0);
}

TEST(Eigsym, RepeatedEigenvaluesGiveOrthonormalModes) {
  struct Case {
    std::vector<double> spectrum;
  } cases[] = {{{1, 1, 1, 2, 3}}, {{4, 4, 4, 4}}, {{-2, 5, 5, 7, 7, 7}}};
  unsigned seed = 11;
  for (const Case& c : cases) {
    Dense a = with_spectrum(c.spectrum, ++seed);
    Eigen e = solve(a);
    EXPECT_EQ(e.ierr, 0);
    for (size_t r = 0; r < c.spectrum.size(); ++r) EXPECT_NEAR(e.w[r], c.spectrum[r], 1e-12);
    check_pairs(a, e, 1e-12);
  }
  // 2 I + J: eigenvalue 2 five times, then 8; a tridiagonal form that splits.
  Dense b(6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) b(i, j) = (i == j ? 3.0 : 1.0);
  Eigen e = solve(b);
  for (int r = 0; r < 5; ++r) EXPECT_NEAR(e.w[r], 2.0, 1e-12);
  EXPECT_NEAR(e.w[5], 8.0, 1e-12);
  check_pairs(b, e, 1e-12);

  // Blocks [2 1; 1 2], [3], [1 2; 2 1] and [3]: the reduction meets rows with
  // nothing left of the diagonal, and 3 occurs in three blocks.
  Dense c(6);
  c(1, 1) = c(2, 2) = 2.0;
  c(1, 2) = c(2, 1) = 1.0;
  c(3, 3) = 3.0;
  c(4, 4) = c(5, 5) = 1.0;
  c(4, 5) = c(5, 4) = 2.0;
  c(6, 6) = 3.0;
  Eigen f = solve(c);
  EXPECT_EQ(f.ierr, 0);
  const double fw[] = {-1, 1, 3, 3, 3, 3};
  for (int r = 0; r < 6; ++r) EXPECT_NEAR(f.w[r], fw[r], 1e-14);
  check_pairs(c, f, 1e-14);
}

// The published path step by step (tred1, imtqlv, tinvit, trbak1).
Eigen solve_steps(Dense a) {
  const int n = a.n;
  Eigen r{std::vector<double>(static_cast<size_t>(n)), Dense(n), -99};
  std::vector<double> f(static_cast<size_t>(8 * n));
  std::vector<int> ind(static_cast<size_t>(n));
  double* d = f.data();
  double* e = d + n;
  double* e2 = e + n;
  kx::tred1(n, n, a.v.data(), d, e, e2);
  kx::imtqlv(n, d, e, e2, r.w.data(), ind.data(), r.ierr, e2 + n);
  int ierr2 = 0;
  kx::tinvit(n, n, d, e, e2, n, r.w.data(), ind.data(), r.z.v.data(), ierr2, e2 + n, e2 + 2 * n, e2 + 3 * n,
             e2 + 4 * n, e2 + 5 * n);
  kx::trbak1(n, n, a.v.data(), e, n, r.z.v.data());
  return r;
}

// The blocked path gives the values and modes of the published one on
// matrices whose reduction meets rows already reduced (a frame-like band
// matrix, one with uncoupled blocks, a diagonal matrix with one coupling) and
// on a random one. A mode's sign is left to round-off by inverse iteration
// (its start vector), so modes are compared up to sign.
TEST(Eigsym, BlockedPathGivesThePublishedModes) {
  std::vector<Dense> cases;
  {
    const int n = 40;
    Dense a(n);
    for (int i = 1; i <= n; ++i) {
      a(i, i) = 4.0 + 0.1 * i;
      if (i + 1 <= n) a(i, i + 1) = a(i + 1, i) = -1.0 - 0.01 * i;
      if (i + 3 <= n && i % 3 == 0) a(i, i + 3) = a(i + 3, i) = 0.5;
    }
    cases.push_back(a);
  }
  {
    Dense a(12);
    for (int b = 0; b < 3; ++b)
      for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) a(4 * b + i, 4 * b + j) = i == j ? 3.0 + b + i : 1.0 / (i + j + b);
    cases.push_back(a);
  }
  {
    Dense a(7);
    for (int i = 1; i <= 7; ++i) a(i, i) = i * i;
    a(2, 6) = a(6, 2) = 0.3;
    cases.push_back(a);
  }
  cases.push_back(random_symmetric(30, 7));
  for (size_t c = 0; c < cases.size(); ++c) {
    const Eigen ref = solve_steps(cases[c]);
    const int n = cases[c].n;
    Dense a = cases[c];
    Eigen e{std::vector<double>(static_cast<size_t>(n)), Dense(n), -99};
    std::vector<double> fwork(static_cast<size_t>(8 * n));
    std::vector<int> iwork(static_cast<size_t>(n));
    kx::eigsym_blocked(n, n, a.v.data(), e.w.data(), n, e.z.v.data(), fwork.data(), iwork.data(), e.ierr);
    EXPECT_EQ(e.ierr, ref.ierr) << "case " << c;
    for (int r = 1; r <= n; ++r) {
      EXPECT_NEAR(e.w[r - 1], ref.w[r - 1], 1e-12 * (1 + std::fabs(ref.w[r - 1]))) << "case " << c << " value " << r;
      double dot = 0;
      for (int i = 1; i <= n; ++i) dot += e.z(i, r) * ref.z(i, r);
      EXPECT_NEAR(std::fabs(dot), 1.0, 1e-10) << "case " << c << " mode " << r;
    }
  }
}

// Above the published path's size EIGSYM takes the blocked path: all pairs,
// ascending and orthonormal.
TEST(Eigsym, LargeOrderThroughTheBlockedPath) {
  const int n = kx::kPublishedPathMax + 20;
  Dense a = random_symmetric(n, 11);
  Eigen e = solve(a);
  EXPECT_EQ(e.ierr, 0);
  check_pairs(a, e, 1e-10);
  // Each mode's largest component is positive.
  for (int r = 1; r <= n; ++r) {
    int big = 1;
    for (int i = 2; i <= n; ++i)
      if (std::fabs(e.z(i, r)) > std::fabs(e.z(big, r))) big = i;
    EXPECT_GT(e.z(big, r), 0.0) << r;
  }
}

TEST(Eigsym, SizeBeyondLeadingDimension) {
  double a[4] = {1, 0, 0, 1}, w[2] = {-5, -5}, z[4] = {}, f[16] = {};
  int iw[2] = {}, ierr = 0;
  kx::EIGSYM(2, 3, a, w, 2, z, f, iw, ierr);
  EXPECT_EQ(ierr, 30);
  EXPECT_EQ(w[0], -5.0);
  kx::EIGSYM(2, 2, a, w, 3, z, f, iw, ierr);
  EXPECT_EQ(ierr, 20);
}

// dsyev of the system's LAPACK (Debian's liblapack3), loaded at run time.
using dsyev_t = void (*)(const char*, const char*, const int*, double*, const int*, double*, double*,
                         const int*, int*, size_t, size_t);

TEST(Eigsym, RandomOrderSixtyAgainstLapack) {
  const int n = 60;
  Dense a = random_symmetric(n, 2024);
  Eigen e = solve(a);
  EXPECT_EQ(e.ierr, 0);
  check_pairs(a, e, 1e-10);

  void* lib = dlopen("liblapack.so.3", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << "liblapack.so.3 not found (scripts/deps.sh installs liblapack3)";
  auto dsyev = reinterpret_cast<dsyev_t>(dlsym(lib, "dsyev_"));
  ASSERT_NE(dsyev, nullptr);
  Dense b = a;
  std::vector<double> w(n), work(static_cast<size_t>(64 * n));
  int lwork = 64 * n, info = -1;
  dsyev("V", "L", &n, b.v.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  ASSERT_EQ(info, 0);
  for (int r = 1; r <= n; ++r) {
    EXPECT_NEAR(e.w[r - 1], w[r - 1], 1e-12) << r;
    // The same mode up to its sign.
    double dot = 0;
    for (int i = 1; i <= n; ++i) dot += e.z(i, r) * b(i, r);
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-10) << r;
  }
  dlclose(lib);
}

}  // namespace
