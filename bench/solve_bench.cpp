// Timed program (not a test): factorise and solve a frame-like SPD system of
// 6000 equations with the math-kernel stand-in (platform/mkl), the way the
// engine does each iteration (init, 11, 22, 33, -1), and with the
// analysis kept (22 + 33 only). Prints median times in milliseconds.
#include "mkl/mkl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

// Upper triangle of a symmetric matrix by rows, with one-based indices: row r holds the entries
// a[ia[r]-1] up to a[ia[r+1]-2], so ia has n + 1 values and the last one is the entry count plus
// one.
struct Csr {
  MKL_INT n = 0;
  std::vector<double> a;
  std::vector<MKL_INT> ia, ja;
};

// Plane frame: `cols` column lines, `floors` storeys, fixed base; 3 DOF per
// free node (X, Y, rotation), numbered node-major floor by floor. kN, mm.
Csr frame(int cols, int floors) {
  const double E = 30.0, bay = 6000.0, storey = 3500.0;
  const double Ac = 250000.0, Ic = 5.2e9, Ab = 180000.0, Ib = 5.4e9;
  const int n = 3 * cols * floors;
  // An ordered map per row sums the members' shares and hands the columns out in ascending order,
  // as PARDISO requires.
  std::vector<std::map<int, double>> rows(n);
  // Zero-based equation number, or -1 at the fixed base. With 40 column lines, i = 2, f = 3, d = 1
  // gives 3 * (2 * 40 + 2) + 1 = 247.
  auto eq = [&](int i, int f, int d) { return f == 0 ? -1 : 3 * ((f - 1) * cols + i) + d; };
  auto member = [&](int i1, int f1, int i2, int f2, double A, double I) {
    const double dx = (i2 - i1) * bay, dy = (f2 - f1) * storey;
    const double L = std::hypot(dx, dy), c = dx / L, s = dy / L;
    const double ea = E * A / L, k12 = 12 * E * I / (L * L * L), k6 = 6 * E * I / (L * L),
                 k4 = 4 * E * I / L, k2 = 2 * E * I / L;
    const double kl[6][6] = {{ea, 0, 0, -ea, 0, 0},       {0, k12, k6, 0, -k12, k6},
                             {0, k6, k4, 0, -k6, k2},     {-ea, 0, 0, ea, 0, 0},
                             {0, -k12, -k6, 0, k12, -k6}, {0, k6, k2, 0, -k6, k4}};
    // T turns global displacements into member axes, one 3 x 3 block per end. For a column c = 0
    // and s = 1, so its axial direction is global Y.
    double T[6][6] = {};
    for (int b = 0; b < 2; ++b) {
      T[3 * b][3 * b] = c, T[3 * b][3 * b + 1] = s;
      T[3 * b + 1][3 * b] = -s, T[3 * b + 1][3 * b + 1] = c;
      T[3 * b + 2][3 * b + 2] = 1;
    }
    int e[6];
    for (int d = 0; d < 3; ++d) e[d] = eq(i1, f1, d), e[3 + d] = eq(i2, f2, d);
    for (int p = 0; p < 6; ++p)
      for (int q = 0; q < 6; ++q) {
        // Fixed freedoms drop out, and of each symmetric pair only the upper entry is kept.
        if (e[p] < 0 || e[q] < 0 || e[p] > e[q]) continue;
        double v = 0;
        // Entry (p, q) of T-transpose * kl * T.
        for (int r = 0; r < 6; ++r)
          for (int t = 0; t < 6; ++t) v += T[r][p] * kl[r][t] * T[t][q];
        // Exact zeros, such as the axial-bending coupling of a level beam, stay out of the
        // sparsity pattern.
        if (v != 0.0) rows[e[p]][e[q]] += v;
      }
  };
  for (int f = 1; f <= floors; ++f)
    for (int i = 0; i < cols; ++i) {
      member(i, f - 1, i, f, Ac, Ic);
      if (i + 1 < cols) member(i, f, i + 1, f, Ab, Ib);
    }
  Csr m;
  m.n = n;
  m.ia.push_back(1);
  for (int r = 0; r < n; ++r) {
    // PARDISO needs each diagonal entry of a symmetric matrix stored, even a zero one; emplace
    // leaves an existing sum alone.
    rows[r].emplace(r, 0.0);  // keep every diagonal
    for (const auto& [col, v] : rows[r]) {
      m.a.push_back(v);
      m.ja.push_back(col + 1);
    }
    m.ia.push_back(static_cast<MKL_INT>(m.a.size()) + 1);
  }
  return m;
}

double ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Takes a copy to sort; v must not be empty. For 15 runs it returns v[7], the eighth smallest; an
// even count gives the upper of the two middle values.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  Csr m = frame(40, 50);
  const int n = m.n;
  std::vector<double> b(n), x(n);
  for (int i = 0; i < n; ++i) b[i] = (i % 3 == 0) ? 10.0 : (i % 3 == 1 ? -5.0 : 1000.0);
  std::printf("frame system: %d equations, %zu stored entries (upper triangle)\n", n, m.a.size());

  // Type -2 is real symmetric indefinite, so the factorisation also yields the inertia printed
  // below.
  MKL_INT maxfct = 1, mnum = 1, mtype = -2, nrhs = 1, msglvl = 0, idum = 0, error = 0;
  void* pt[64];
  MKL_INT iparm[64];
  // Stops the program on an error in any phase but the release (-1).
  auto call = [&](MKL_INT phase) {
    pardiso(pt, &maxfct, &mnum, &mtype, &phase, &m.n, m.a.data(), m.ia.data(), m.ja.data(), &idum,
            &nrhs, iparm, &msglvl, b.data(), x.data(), &error);
    if (error != 0 && phase != -1) {
      std::printf("pardiso phase %d failed: %d\n", phase, error);
      std::exit(1);
    }
  };
  const int reps = 15;
  std::vector<double> t11, t22, t33, tIter, t22r;
  using clk = std::chrono::steady_clock;
  for (int r = 0; r < reps; ++r) {  // the engine's per-iteration sequence
    const auto t0 = clk::now();
    // The solver keeps its memory behind pt between phases, so pt is cleared only before a first
    // call or after a release.
    for (auto& p : pt) p = nullptr;
    iparm[0] = 0;
    pardisoinit(pt, &mtype, iparm);
    call(11);
    const auto t1 = clk::now();
    call(22);
    const auto t2 = clk::now();
    call(33);
    const auto t3 = clk::now();
    call(-1);
    const auto t4 = clk::now();
    // The analysis time includes pardisoinit; the release counts only in the iteration time.
    t11.push_back(ms(t1 - t0)), t22.push_back(ms(t2 - t1)), t33.push_back(ms(t3 - t2));
    tIter.push_back(ms(t4 - t0));
  }
  std::printf("factor nonzeros %d, inertia +%d -%d\n", iparm[17], iparm[21], iparm[22]);
  for (auto& p : pt) p = nullptr;
  iparm[0] = 0;
  pardisoinit(pt, &mtype, iparm);
  // One untimed analysis serves all the repeats, because ia and ja stay the same.
  call(11);
  for (int r = 0; r < reps; ++r) {  // analysis kept, refactorise + solve
    const auto t0 = clk::now();
    call(22);
    call(33);
    t22r.push_back(ms(clk::now() - t0));
  }
  call(-1);

  // Residual check of the last solution.
  double rmax = 0, bmax = 0;
  std::vector<double> y(n, 0.0);
  for (int i = 0; i < n; ++i)
    for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p) {
      const int j = m.ja[p] - 1;
      y[i] += m.a[p] * x[j];
      // Each stored off-diagonal entry also stands for its mirror image; the diagonal must count
      // once.
      if (j != i) y[j] += m.a[p] * x[i];
    }
  for (int i = 0; i < n; ++i) rmax = std::max(rmax, std::fabs(y[i] - b[i])), bmax = std::max(bmax, std::fabs(b[i]));
  std::printf("median ms over %d runs: analysis %.2f, factorisation %.2f, solve %.2f\n", reps,
              median(t11), median(t22), median(t33));
  std::printf("median ms: engine iteration (init+11+22+33-1) %.2f; kept analysis (22+33) %.2f\n",
              median(tIter), median(t22r));
  std::printf("relative residual %.3g\n", rmax / bmax);
  return 0;
}
