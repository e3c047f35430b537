#include "mkl/eigsym.h"


#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace kx {

namespace {

// LAPACK's dsyevd (Fortran interface; the hidden lengths of the character
// arguments come last) and the BLAS thread count, from the library loaded on
// the first use of the blocked path. Linked into the program, OpenBLAS would
// start its thread pool in every run, and the idle threads spin for about a
// tenth of a second before they sleep, a cost most jobs never need.
using Dsyevd = void (*)(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                        double* w, double* work, const int* lwork, int* iwork, const int* liwork,
                        int* info, std::size_t jobz_len, std::size_t uplo_len);
using SetNumThreads = void (*)(int n);
using Dsytrd = void (*)(const char* uplo, const int* n, double* a, const int* lda, double* d, double* e,
                        double* tau, double* work, const int* lwork, int* info, std::size_t uplo_len);
using Dsterf = void (*)(const int* n, double* d, double* e, int* info);
using Dstebz = void (*)(const char* range, const char* order, const int* n, const double* vl,
                        const double* vu, const int* il, const int* iu, const double* abstol,
                        const double* d, const double* e, int* m, int* nsplit, double* w, int* iblock,
                        int* isplit, double* work, int* iwork, int* info, std::size_t range_len,
                        std::size_t order_len);
using Dstein = void (*)(const int* n, const double* d, const double* e, const int* m, const double* w,
                        const int* iblock, const int* isplit, double* z, const int* ldz, double* work,
                        int* iwork, int* ifail, int* info);
using Dormtr = void (*)(const char* side, const char* uplo, const char* trans, const int* m, const int* n,
                        const double* a, const int* lda, const double* tau, double* c, const int* ldc,
                        double* work, const int* lwork, int* info, std::size_t side_len,
                        std::size_t uplo_len, std::size_t trans_len);
using Dlamch = double (*)(const char* cmach, std::size_t cmach_len);

struct Lapack {
  Dsyevd dsyevd = nullptr;
  Dsytrd dsytrd = nullptr;
  Dsterf dsterf = nullptr;
  Dstebz dstebz = nullptr;
  Dstein dstein = nullptr;
  Dormtr dormtr = nullptr;
  Dlamch dlamch = nullptr;
  SetNumThreads set_num_threads = nullptr;
  std::string error;  // empty when loaded
};

// Loaded once per process (never unloaded); thread-safe.
const Lapack& lapack() {
  static const Lapack lib = [] {
    Lapack l;
    void* h = dlopen(kLapackLibrary, RTLD_NOW | RTLD_LOCAL);
    const char* names[] = {"dsyevd_", "dsytrd_", "dsterf_", "dstebz_", "dstein_",
                           "dormtr_", "dlamch_", "openblas_set_num_threads"};
    void* f[8] = {};
    for (int k = 0; k < 8; ++k) {
      f[k] = h != nullptr ? dlsym(h, names[k]) : nullptr;
      if (f[k] == nullptr) {
        const char* why = dlerror();
        l.error = why != nullptr ? why : std::string(kLapackLibrary) + ": cannot be loaded";
        return l;
      }
    }
    l.dsyevd = reinterpret_cast<Dsyevd>(f[0]);
    l.dsytrd = reinterpret_cast<Dsytrd>(f[1]);
    l.dsterf = reinterpret_cast<Dsterf>(f[2]);
    l.dstebz = reinterpret_cast<Dstebz>(f[3]);
    l.dstein = reinterpret_cast<Dstein>(f[4]);
    l.dormtr = reinterpret_cast<Dormtr>(f[5]);
    l.dlamch = reinterpret_cast<Dlamch>(f[6]);
    l.set_num_threads = reinterpret_cast<SetNumThreads>(f[7]);
    return l;
  }();
  return lib;
}

// One-based views of the caller's arrays.
struct Mat {
  double* p;
  int ld;
  double& operator()(int i, int j) const {
    return p[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
  }
};
struct CMat {
  const double* p;
  int ld;
  double operator()(int i, int j) const {
    return p[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
  }
};
template <class T>
struct Vec {
  T* p;
  T& operator()(int i) const { return p[i - 1]; }
};
template <class T>
Vec<T> vec(T* p) {
  return Vec<T>{p};
}

double sign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

}  // namespace

double epslon(double x) { return std::fabs(x) * 2.220446049250313e-16; }

double pythag(double a, double b) {
  double p = std::max(std::fabs(a), std::fabs(b));
  if (p == 0.0) return p;
  double q = std::min(std::fabs(a), std::fabs(b)) / p;
  double r = q * q;
  for (;;) {
    double t = 4.0 + r;
    if (t == 4.0) break;
    double s = r / t;
    double u = 1.0 + 2.0 * s;
    p = u * p;
    double v = s / u;
    r = v * v * r;
  }
  return p;
}

// Householder reduction of the lower triangle, rows n down to 2. The row
// being reduced is held in d; the reflection vector of row i (scaled back)
// is left in row i left of the diagonal, its leading term in e(i).
void tred1(int nm, int n, double* ap, double* dp, double* ep, double* e2p) {
  Mat a{ap, nm};
  auto d = vec(dp), e = vec(ep), e2 = vec(e2p);
  for (int i = 1; i <= n; ++i) {
    d(i) = a(n, i);
    a(n, i) = a(i, i);
  }
  for (int i = n; i >= 1; --i) {
    const int l = i - 1;
    double h = 0.0, scale = 0.0;
    for (int k = 1; k <= l; ++k) scale += std::fabs(d(k));
    if (l < 1 || scale == 0.0) {
      // No reflection: fetch the next row and go on.
      for (int j = 1; j <= l; ++j) {
        d(j) = a(l, j);
        a(l, j) = a(i, j);
        a(i, j) = 0.0;
      }
      e(i) = 0.0;
      e2(i) = 0.0;
      continue;
    }
    for (int k = 1; k <= l; ++k) {
      d(k) /= scale;
      h += d(k) * d(k);
    }
    e2(i) = scale * scale * h;
    double f = d(l);
    double g = -sign(std::sqrt(h), f);
    e(i) = scale * g;
    h -= f * g;
    d(l) = f - g;
    if (l > 1) {
      // p = A u / h, using e as scratch.
      for (int j = 1; j <= l; ++j) e(j) = 0.0;
      for (int j = 1; j <= l; ++j) {
        f = d(j);
        g = e(j) + a(j, j) * f;
        for (int k = j + 1; k <= l; ++k) {
          g += a(k, j) * d(k);
          e(k) += a(k, j) * f;
        }
        e(j) = g;
      }
      f = 0.0;
      for (int j = 1; j <= l; ++j) {
        e(j) /= h;
        f += e(j) * d(j);
      }
      // q = p - (u'p / 2h) u
      const double hh = f / (h + h);
      for (int j = 1; j <= l; ++j) e(j) -= hh * d(j);
      // A = A - u q' - q u'
      for (int j = 1; j <= l; ++j) {
        f = d(j);
        g = e(j);
        for (int k = j; k <= l; ++k) a(k, j) = a(k, j) - f * e(k) - g * d(k);
      }
    }
    for (int j = 1; j <= l; ++j) {
      f = d(j);
      d(j) = a(l, j);
      a(l, j) = a(i, j);
      a(i, j) = f * scale;
    }
  }
}

// Eigenvalues of the tridiagonal matrix (d, e) by the implicit QL method
// on copies (w, rv1). Each eigenvalue found is inserted into w in ascending
// order with the number of its diagonal block in ind; the splits are marked
// in e2 (set to 0) for the inverse iteration.
void imtqlv(int n, const double* dp, const double* ep, double* e2p, double* wp, int* indp,
            int& ierr, double* rv1p) {
  auto d = vec(dp);
  auto e = vec(ep);
  auto e2 = vec(e2p), w = vec(wp), rv1 = vec(rv1p);
  auto ind = vec(indp);
  ierr = 0;
  if (n < 1) return;
  int k = 0, tag = 0;
  for (int i = 1; i <= n; ++i) {
    w(i) = d(i);
    if (i != 1) rv1(i - 1) = e(i);
  }
  e2(1) = 0.0;
  rv1(n) = 0.0;

  for (int l = 1; l <= n; ++l) {
    int iter = 0;
    double p;
    for (;;) {
      // Look for a small sub-diagonal element.
      int m = l;
      bool underflow = false;
      for (; m < n; ++m) {
        double tst1 = std::fabs(w(m)) + std::fabs(w(m + 1));
        double tst2 = tst1 + std::fabs(rv1(m));
        if (tst2 == tst1) break;
        if (e2(m + 1) == 0.0) {
          underflow = true;
          break;
        }
      }
      if (underflow || m > k) {
        if (!underflow && m != n) e2(m + 1) = 0.0;
        k = m;
        ++tag;
      }
      p = w(l);
      if (m == l) break;
      if (iter == 30) {
        ierr = l;
        return;
      }
      ++iter;
      // Shift.
      double g = (w(l + 1) - p) / (2.0 * rv1(l));
      double r = pythag(g, 1.0);
      g = w(m) - p + rv1(l) / (g + sign(r, g));
      double s = 1.0, c = 1.0;
      p = 0.0;
      bool recovered = false;
      for (int i = m - 1; i >= l; --i) {
        double f = s * rv1(i);
        double b = c * rv1(i);
        r = pythag(f, g);
        rv1(i + 1) = r;
        if (r == 0.0) {
          // Recover from underflow.
          w(i + 1) -= p;
          rv1(m) = 0.0;
          recovered = true;
          break;
        }
        s = f / r;
        c = g / r;
        g = w(i + 1) - p;
        r = (w(i) - g) * s + 2.0 * c * b;
        p = s * r;
        w(i + 1) = g + p;
        g = c * r - b;
      }
      if (recovered) continue;
      w(l) -= p;
      rv1(l) = g;
      rv1(m) = 0.0;
    }
    // Insert p into the ascending list w(1..l).
    int i = l;
    for (; i >= 2; --i) {
      if (p >= w(i - 1)) break;
      w(i) = w(i - 1);
      ind(i) = ind(i - 1);
    }
    w(i) = p;
    ind(i) = tag;
  }
}

// Eigenvectors of the tridiagonal matrix by inverse iteration, block by
// block: elimination with partial pivoting of (T - x I), at most 5 iterates
// per vector, each made orthogonal to the vectors of its group (eigenvalues
// closer than eps2 to the previous one).
void tinvit(int nm, int n, const double* dp, const double* ep, const double* e2p, int m,
            const double* wp, const int* indp, double* zp, int& ierr, double* rv1p, double* rv2p,
            double* rv3p, double* rv4p, double* rv6p) {
  auto d = vec(dp);
  auto e = vec(ep);
  auto e2 = vec(e2p);
  auto w = vec(wp);
  auto ind = vec(indp);
  Mat z{zp, nm};
  auto rv1 = vec(rv1p), rv2 = vec(rv2p), rv3 = vec(rv3p), rv4 = vec(rv4p), rv6 = vec(rv6p);
  ierr = 0;
  if (m == 0) return;
  int tag = 0;
  const double order = 1.0 - e2(1);
  int q = 0;
  double x0 = 0.0, eps2 = 0.0, eps3 = 0.0, eps4 = 0.0, uk = 0.0;
  int ip = 0;
  while (q < n) {
    // The next block p..q.
    const int p = q + 1;
    for (q = p; q < n; ++q)
      if (e2(q + 1) == 0.0) break;
    ++tag;
    int s = 0;
    int group = 0;
    for (int r = 1; r <= m; ++r) {
      if (ind(r) != tag) continue;
      int its = 1;
      double x1 = w(r);
      double xu = 1.0;
      if (s == 0) {
        if (p == q) {
          // An isolated root.
          rv6(p) = 1.0;
          for (int i = 1; i <= n; ++i) z(i, r) = 0.0;
          z(p, r) = rv6(p) * xu;
          x0 = x1;
          continue;
        }
        double norm = std::fabs(d(p));
        ip = p + 1;
        for (int i = ip; i <= q; ++i) norm = std::max(norm, std::fabs(d(i)) + std::fabs(e(i)));
        eps2 = 1.0e-3 * norm;
        eps3 = epslon(norm);
        uk = q - p + 1;
        eps4 = uk * eps3;
        uk = eps4 / std::sqrt(uk);
        s = p;
        group = 0;
      } else if (std::fabs(x1 - x0) >= eps2) {
        group = 0;
      } else {
        // A close or coincident root.
        ++group;
        if (order * (x1 - x0) <= 0.0) x1 = x0 + order * eps3;
      }

      // Elimination with interchanges; the start iterate.
      double u = 0.0, v = 0.0;
      for (int i = p; i <= q; ++i) {
        rv6(i) = uk;
        if (i != p) {
          if (std::fabs(e(i)) >= std::fabs(u)) {
            xu = u / e(i);
            rv4(i) = xu;
            rv1(i - 1) = e(i);
            rv2(i - 1) = d(i) - x1;
            rv3(i - 1) = 0.0;
            if (i != q) rv3(i - 1) = e(i + 1);
            u = v - xu * rv2(i - 1);
            v = -xu * rv3(i - 1);
            continue;
          }
          xu = e(i) / u;
          rv4(i) = xu;
          rv1(i - 1) = u;
          rv2(i - 1) = v;
          rv3(i - 1) = 0.0;
        }
        u = d(i) - x1 - xu * v;
        if (i != q) v = e(i + 1);
      }
      if (u == 0.0) u = eps3;
      rv1(q) = u;
      rv2(q) = 0.0;
      rv3(q) = 0.0;

      bool converged = false;
      for (;;) {
        // Back substitution.
        for (int i = q; i >= p; --i) {
          rv6(i) = (rv6(i) - u * rv2(i) - v * rv3(i)) / rv1(i);
          v = u;
          u = rv6(i);
        }
        // Orthogonalise against the earlier vectors of the group.
        int j = r;
        for (int jj = 1; jj <= group; ++jj) {
          do {
            --j;
          } while (ind(j) != tag);
          double dot = 0.0;
          for (int i = p; i <= q; ++i) dot += rv6(i) * z(i, j);
          for (int i = p; i <= q; ++i) rv6(i) -= dot * z(i, j);
        }
        double norm = 0.0;
        for (int i = p; i <= q; ++i) norm += std::fabs(rv6(i));
        if (norm >= 1.0) {
          converged = true;
          break;
        }
        if (its == 5) break;
        if (norm == 0.0) {
          rv6(s) = eps4;
          ++s;
          if (s > q) s = p;
        } else {
          double f = eps4 / norm;
          for (int i = p; i <= q; ++i) rv6(i) *= f;
        }
        // The elimination steps on the next iterate.
        for (int i = ip; i <= q; ++i) {
          u = rv6(i);
          if (rv1(i - 1) == e(i)) {
            // Rows i - 1 and i were interchanged.
            u = rv6(i - 1);
            rv6(i - 1) = rv6(i);
          }
          rv6(i) = u - rv4(i) * rv6(i - 1);
        }
        ++its;
      }

      if (converged) {
        double len = 0.0;
        for (int i = p; i <= q; ++i) len = pythag(len, rv6(i));
        xu = 1.0 / len;
      } else {
        ierr = -r;
        xu = 0.0;
      }
      for (int i = 1; i <= n; ++i) z(i, r) = 0.0;
      for (int i = p; i <= q; ++i) z(i, r) = rv6(i) * xu;
      x0 = x1;
    }
  }
}

// Applies the reflections of tred1 to the m columns of z. The reflection of
// row i is read along the row of a (a stride of nm apart), so it is copied
// once into a contiguous vector; the sums are formed in the same order.
void trbak1(int nm, int n, const double* ap, const double* ep, int m, double* zp) {
  CMat a{ap, nm};
  auto e = vec(ep);
  Mat z{zp, nm};
  if (m == 0 || n == 1) return;
  std::vector<double> u(static_cast<size_t>(n));
  for (int i = 2; i <= n; ++i) {
    const int l = i - 1;
    if (e(i) == 0.0) continue;
    for (int k = 1; k <= l; ++k) u[static_cast<size_t>(k - 1)] = a(i, k);
    const double* v = u.data();
    const double al = a(i, l), ei = e(i);
    for (int j = 1; j <= m; ++j) {
      double* c = &z(1, j);
      double s = 0.0;
      for (int k = 0; k < l; ++k) s += v[k] * c[k];
      // Divided in two steps to avoid overflow.
      s = (s / al) / ei;
      for (int k = 0; k < l; ++k) c[k] += s * v[k];
    }
  }
}

// LAPACK's dsyevd: blocked Householder reduction (dsytrd), the eigenpairs of
// the tridiagonal matrix by divide and conquer (dstedc, whose merges are
// matrix products; no Gram-Schmidt passes over clusters of close
// eigenvalues, which a frame with many equal members has in numbers) and the
// blocked back-transformation (dormtr). The sign of a mode is fixed as its
// largest component positive (the first of equal ones): the published path
// leaves it to round-off (the side of the computed eigenvalue the inverse
// iteration starts from). The BLAS runs on a fixed number of threads, so
// the results do not depend on the engine's thread count.
void eigsym_blocked(int nm, int n, double* a, double* w, int m, double* z, double* fwork, int* iwork,
                    int& ierr) {
  ierr = 10 * n;
  if (n > nm || m > nm) return;
  ierr = 0;
  if (n < 1) return;
  (void)fwork;
  const Lapack& lib = lapack();
  if (lib.dsyevd == nullptr) {
    ierr = kEigsymNoLibrary;
    return;
  }
  // Threads pay off only on large orders (below a few hundred they cost
  // more than they give).
  lib.set_num_threads(n >= 1000 ? kBlasThreads : 1);
  const bool vectors = m >= 1;
  const char* job = vectors ? "V" : "N";
  int info = 0, lwork = -1, liwork = -1, iq = 0;
  double q = 0;
  std::vector<double> wl(static_cast<size_t>(n));
  // The lower triangle is read ("L"); with vectors a holds them on return.
  lib.dsyevd(job, "L", &n, a, &nm, wl.data(), &q, &lwork, &iq, &liwork, &info, 1, 1);
  lwork = std::max(1, static_cast<int>(q));
  liwork = std::max(1, iq);
  std::vector<double> work(static_cast<size_t>(lwork));
  std::vector<int> iw(static_cast<size_t>(liwork));
  lib.dsyevd(job, "L", &n, a, &nm, wl.data(), work.data(), &lwork, iw.data(), &liwork, &info, 1, 1);
  if (info != 0) {
    ierr = info > 0 ? 1 : 10 * n;
    return;
  }
  for (int i = 0; i < n; ++i) w[i] = wl[static_cast<size_t>(i)];
  for (int i = 0; i < n; ++i) iwork[i] = 1;
  if (!vectors) return;
  const std::ptrdiff_t ld = nm;
  for (std::ptrdiff_t j = 0; j < m; ++j) {
    const double* v = a + j * ld;
    double* c = z + j * ld;
    std::ptrdiff_t big = 0;
    for (std::ptrdiff_t i = 1; i < n; ++i)
      if (std::fabs(v[i]) > std::fabs(v[big])) big = i;
    const double s = v[big] < 0 ? -1.0 : 1.0;
    for (std::ptrdiff_t i = 0; i < n; ++i) c[i] = s * v[i];
  }
}

namespace {

// The largest component of v(0..n) made positive (the first of equal ones).
void fix_sign(int n, const double* v, double* c) {
  int big = 0;
  for (int i = 1; i < n; ++i)
    if (std::fabs(v[i]) > std::fabs(v[big])) big = i;
  const double s = v[big] < 0 ? -1.0 : 1.0;
  for (int i = 0; i < n; ++i) c[i] = s * v[i];
}

// The selected modes of EIGSYM_SELECTED in ascending order, each once.
std::vector<int> modes_in_range(int n, int nsel, const int* sel) {
  std::vector<int> r;
  for (int k = 0; k < nsel; ++k)
    if (sel[k] >= 1 && sel[k] <= n) r.push_back(sel[k]);
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

void zero_columns(int nm, int n, int nsel, double* z) {
  for (int k = 0; k < nsel; ++k)
    std::fill(z + static_cast<std::ptrdiff_t>(k) * nm, z + static_cast<std::ptrdiff_t>(k) * nm + n, 0.0);
}

void selected_lapack(int nm, int n, double* a, double* w, int nsel, const int* sel, double* z, int& ierr) {
  const Lapack& lib = lapack();
  if (lib.dsytrd == nullptr) {
    ierr = kEigsymNoLibrary;
    return;
  }
  lib.set_num_threads(n >= 1000 ? kBlasThreads : 1);
  const size_t un = static_cast<size_t>(n);
  std::vector<double> d(un), e(un), tau(un);
  int info = 0, lwork = -1;
  double q = 0;
  lib.dsytrd("L", &n, a, &nm, d.data(), e.data(), tau.data(), &q, &lwork, &info, 1);
  lwork = std::max(1, static_cast<int>(q));
  std::vector<double> work(static_cast<size_t>(lwork));
  lib.dsytrd("L", &n, a, &nm, d.data(), e.data(), tau.data(), work.data(), &lwork, &info, 1);
  if (info != 0) {
    ierr = 10 * n;
    return;
  }
  // Every eigenvalue, on copies (dsterf destroys the tridiagonal matrix).
  std::copy(d.begin(), d.end(), w);
  std::vector<double> e2(e);
  lib.dsterf(&n, w, e2.data(), &info);
  if (info != 0) {
    ierr = 1;
    return;
  }
  zero_columns(nm, n, nsel, z);
  const std::vector<int> modes = modes_in_range(n, nsel, sel);
  if (modes.empty()) return;

  // Each selected eigenvalue by bisection to full accuracy, with the
  // diagonal block it belongs to; the vectors of the tridiagonal matrix by
  // inverse iteration, the eigenvalues ordered by block as dstein needs.
  const double abstol = 2.0 * lib.dlamch("S", 1);
  std::vector<int> iblock(un), isplit(un), iw(3 * un);
  std::vector<double> wk(5 * un);
  struct Pick {
    int block;
    double value;
    int mode;
  };
  std::vector<Pick> picks;
  for (const int r : modes) {
    int m = 0, nsplit = 0;
    double vl = 0, vu = 0;
    lib.dstebz("I", "B", &n, &vl, &vu, &r, &r, &abstol, d.data(), e.data(), &m, &nsplit, wk.data(),
               iblock.data(), isplit.data(), wk.data() + un, iw.data(), &info, 1, 1);
    if (info != 0 || m != 1) {
      ierr = -r;
      continue;
    }
    picks.push_back({iblock[0], wk[0], r});
  }
  if (picks.empty()) return;
  std::stable_sort(picks.begin(), picks.end(), [](const Pick& x, const Pick& y) {
    return x.block != y.block ? x.block < y.block : x.value < y.value;
  });
  int m = static_cast<int>(picks.size());
  std::vector<double> pw(static_cast<size_t>(m));
  std::vector<int> pb(static_cast<size_t>(m)), ifail(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) {
    pw[static_cast<size_t>(k)] = picks[static_cast<size_t>(k)].value;
    pb[static_cast<size_t>(k)] = picks[static_cast<size_t>(k)].block;
  }
  std::vector<double> v(un * static_cast<size_t>(m));
  lib.dstein(&n, d.data(), e.data(), &m, pw.data(), pb.data(), isplit.data(), v.data(), &n, wk.data(),
             iw.data(), ifail.data(), &info);
  if (info < 0) {
    ierr = 10 * n;
    return;
  }
  // The vectors of the matrix: Q times those of the tridiagonal matrix.
  lwork = -1;
  lib.dormtr("L", "L", "N", &n, &m, a, &nm, tau.data(), v.data(), &n, &q, &lwork, &info, 1, 1, 1);
  lwork = std::max(1, static_cast<int>(q));
  work.assign(static_cast<size_t>(lwork), 0.0);
  lib.dormtr("L", "L", "N", &n, &m, a, &nm, tau.data(), v.data(), &n, work.data(), &lwork, &info, 1, 1, 1);
  // dstein lists the vectors that did not converge in ifail(1..info).
  std::vector<bool> failed(static_cast<size_t>(m), false);
  for (int f = 0; f < std::min(std::max(info, 0), m); ++f) {
    const int k = ifail[static_cast<size_t>(f)] - 1;
    if (k >= 0 && k < m) failed[static_cast<size_t>(k)] = true;
  }
  for (int k = 0; k < m; ++k) {
    const int r = picks[static_cast<size_t>(k)].mode;
    if (failed[static_cast<size_t>(k)]) {
      ierr = -r;
      continue;
    }
    for (int c = 0; c < nsel; ++c)
      if (sel[c] == r)
        fix_sign(n, v.data() + static_cast<std::ptrdiff_t>(k) * n, z + static_cast<std::ptrdiff_t>(c) * nm);
  }
}

}  // namespace

void EIGSYM_SELECTED(int nm, int n, double* a, double* w, int nsel, const int* sel, double* z, int& ierr) {
  ierr = 10 * n;
  if (n > nm) return;
  ierr = 0;
  if (n < 1) return;
  if (n > kPublishedPathMax) {
    selected_lapack(nm, n, a, w, nsel, sel, z, ierr);
    return;
  }
  // The published steps, vectors up to the highest mode selected.
  const std::vector<int> modes = modes_in_range(n, nsel, sel);
  const int top = modes.empty() ? 0 : modes.back();
  const size_t un = static_cast<size_t>(n);
  std::vector<double> fwork(8 * un);
  std::vector<int> iwork(un);
  std::vector<double> zz(static_cast<size_t>(nm) * static_cast<size_t>(std::max(top, 1)));
  EIGSYM(nm, n, a, w, top, zz.data(), fwork.data(), iwork.data(), ierr);
  zero_columns(nm, n, nsel, z);
  for (int c = 0; c < nsel; ++c)
    if (sel[c] >= 1 && sel[c] <= top)
      std::copy(zz.data() + static_cast<std::ptrdiff_t>(sel[c] - 1) * nm,
                zz.data() + static_cast<std::ptrdiff_t>(sel[c] - 1) * nm + n, z + static_cast<std::ptrdiff_t>(c) * nm);
}

const std::string& lapack_load_error() { return lapack().error; }

void EIGSYM(int nm, int n, double* a, double* w, int m, double* z, double* fwork, int* iwork,
            int& ierr) {
  ierr = 10 * n;
  if (n > nm || m > nm) return;
  if (n > kPublishedPathMax) {
    eigsym_blocked(nm, n, a, w, m, z, fwork, iwork, ierr);
    return;
  }
  const std::ptrdiff_t b = n;
  double* d = fwork;
  double* e = fwork + b;
  double* e2 = fwork + 2 * b;
  tred1(nm, n, a, d, e, e2);
  imtqlv(n, d, e, e2, w, iwork, ierr, fwork + 3 * b);
  if (m < 1) return;
  tinvit(nm, n, d, e, e2, m, w, iwork, z, ierr, fwork + 3 * b, fwork + 4 * b, fwork + 5 * b,
         fwork + 6 * b, fwork + 7 * b);
  trbak1(nm, n, a, e, m, z);
}

}  // namespace kx
