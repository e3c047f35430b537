#include "driver/dynamic.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "driver/coupling.h"
#include "mkl/csr.h"
#include "mkl/eigsym.h"
#include "os/threads.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/solve.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "driver/stiffness.h"
#include "input/eqr.h"
#include "input/loads.h"
#include "tables/state.h"
#include "mkl/mkl.h"
#include "output/writee5e.h"

namespace kx {

namespace {

// An error line, then the rest of the message as the wait prompt; then stop.
[[noreturn]] void dyn_error(const std::string& line, const std::string& prompt) {
  con_item(line);
  prompt_stop(prompt);
}

}  // namespace

void integration_constants(int TIMEINT, double& BETA, double& GAMMA, double& THETA) {
  GAMMA = 0.5;
  THETA = 1.0;
  BETA = 0.16666666666666666;
  if (TIMEINT == 1) {
    BETA = 0.25;
  } else if (TIMEINT == 3) {
    THETA = 1.42;
  }
}

bool needs_stability_check(int TIMEINT) { return TIMEINT != 1 && TIMEINT != 3; }

void DYNSETUP(const DynSetupIn& in, double& XI1, double& XI2, Dyn& D, DynStateTab& DYNSTATE) {
  const int N = in.NDOFT, nf = in.NDOF;
  D = Dyn();
  D.NDOF = nf;
  D.NDOFT = N;
  D.PI = 3.141592653589793;
  D.DAMPOPT = in.DAMPOPT;
  D.DAMPFLAG = false;

  // Work arrays, cleared.
  auto vec = [](int n) { return std::vector<double>(static_cast<size_t>(n) + 1, 0.0); };
  D.EQMASS = vec(N);
  D.DOFMASS = vec(N);
  D.MASSORD.assign(static_cast<size_t>(N) + 1, 0);
  D.MASSDIR.assign(static_cast<size_t>(N) + 1, 0);
  D.KDDIAG = vec(N);
  D.FDYN = vec(N);
  D.FDAMP = vec(N);
  D.ACCEQ = vec(N);
  D.VELEQ = vec(N);
  D.DSPEQ = vec(N);
  D.FGPREV = vec(N);
  D.FIPREV = vec(in.NNODE);
  D.RWORK = vec(N);
  D.SWORK = vec(N);

  integration_constants(in.TIMEINT, D.BETA, D.GAMMA, D.THETA);
  D.THETADT = D.THETA * in.DTIME;
  if (D.THETADT == 0.0) {
    con_item("I/O ERROR: TIME INCREMENT CANNOT BE ZERO!");
    prompt_stop("            CHECK Kolvex.Job FILE!");
  }
  if (D.DAMPOPT == 0) XI1 = XI2 = 0.0;

  // Masses of the translations that are not restrained.
  const auto& RESTR = *in.RESTR;
  const auto& EQNUM = *in.EQNUM;
  for (int n = 1; n <= in.NNODE; ++n) {
    for (int d = 1; d <= 2; ++d) {
      if (RESTR(d, n) == 1) continue;
      const int k = 3 * (n - 1) + d;
      const int s = d == 1 ? (*in.MFLAGX)(n) : (*in.MFLAGY)(n);
      const double m = (*in.NODEMASS)(n) * in.MASSFAC + s * (*in.LMASS)(n);
      const int e = EQNUM(k);
      assert(e >= 1 && e <= nf);
      D.EQMASS[static_cast<size_t>(e)] = m;
      D.DOFMASS[static_cast<size_t>(k)] = m;
      if (m > 0.0) ++D.NMASS;
    }
  }

  // Mass equations first, then the massless ones, each in ascending order.
  int front = 0, back = D.NMASS;
  for (int e = 1; e <= N; ++e) {
    if (D.EQMASS[static_cast<size_t>(e)] != 0.0)
      D.MASSORD[static_cast<size_t>(++front)] = e;
    else if (back < N)
      D.MASSORD[static_cast<size_t>(++back)] = e;
  }

  // Direction of each mass equation from its nodal degree of freedom.
  for (int j = 1; j <= D.NMASS; ++j) {
    for (int k = 1; k <= N; ++k) {
      if (EQNUM(k) != D.MASSORD[static_cast<size_t>(j)]) continue;
      const int n = (k + 2) / 3;
      const int d = k - 3 * (n - 1);
      if (d == 1 || d == 2) D.MASSDIR[static_cast<size_t>(j)] = d;
      break;
    }
  }

  if (in.VINIFLAG == 1) {
    for (int n = 1; n <= in.NNODE; ++n) {
      DYNSTATE(dsrow(DQ_VEL, 1, true), n) = 1000.0 * (*in.VINIX)(n);
      DYNSTATE(dsrow(DQ_VEL, 2, true), n) = 1000.0 * (*in.VINIY)(n);
    }
  }

  D.DAMPFLAG = XI1 != 0.0 || XI2 != 0.0;

  // Compressed-row work arrays of the effective stiffness (one-based). The
  // stiffness copies hold what the main program's arrays can hold.
  D.NZDYN = in.TRIPCAP;
  if (D.DAMPOPT == 2) D.NZDYN += D.NMASS * (D.NMASS + 1) / 2;
  const size_t nz = static_cast<size_t>(D.NZDYN) + 1;
  const size_t rows = static_cast<size_t>(nf) + 2;
  D.TRIVAL.assign(nz, 0.0);
  D.TRICOL.assign(nz, 0);
  // The row array of the triplets becomes the row pointers in place.
  D.TRIROW.assign(std::max(nz, rows), 0);
  D.IWORK1.assign(rows, 0);
  D.IWORK2.assign(rows, 0);
  const size_t kz = static_cast<size_t>(in.TRIPCAP) + 1;
  D.KSVAL.assign(kz, 0.0);
  D.KSCOL.assign(kz, 0);
  D.KSROW.assign(rows, 0);
  D.KDVAL.assign(kz, 0.0);
  D.KDCOL.assign(kz, 0);
  D.KDROW.assign(rows, 0);
  D.KSNNZ = D.KDNNZ = 0;
  D.CMODAL = DMat();
}

void rayleigh(double w1, double w2, double xi1, double xi2, double& a0, double& a1) {
  a1 = 2.0 * (xi2 - xi1 * w1 / w2) * w2 / (w2 * w2 - w1 * w1);
  a0 = 2.0 * w1 * xi1 - w1 * w1 * a1;
}

DMat dense_stiffness(const Dyn& D) {
  DMat K(D.NDOF);
  if (D.KSNNZ == 0) return K;
  for (int i = 1; i <= D.NDOF; ++i)
    for (int p = D.KSROW[static_cast<size_t>(i)]; p < D.KSROW[static_cast<size_t>(i) + 1]; ++p) {
      const int j = D.KSCOL[static_cast<size_t>(p)];
      const double v = D.KSVAL[static_cast<size_t>(p)];
      K(i, j) = v;
      if (j != i) K(j, i) = v;
    }
  return K;
}

namespace {
constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kLargeMatrix = size_t{32} << 20;
}  // namespace

void* dense_alloc(size_t bytes) {
  if (bytes < kLargeMatrix) return ::operator new(bytes);
  const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = std::aligned_alloc(kLargePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
  // Advice only: without large pages the matrix has small ones.
  (void)madvise(p, rounded, MADV_HUGEPAGE);
  return p;
}

void dense_free(void* p, size_t bytes) noexcept {
  if (bytes < kLargeMatrix)
    ::operator delete(p);
  else
    std::free(p);
}

void parallel_zero(double* v, size_t n) {
  const size_t chunk = size_t{1} << 18;  // 2 MB
  if (n <= chunk) {
    std::fill(v, v + n, 0.0);
    return;
  }
  parallel_for(static_cast<int>((n + chunk - 1) / chunk), [&](int c) {
    const size_t a = static_cast<size_t>(c) * chunk;
    std::fill(v + a, v + std::min(n, a + chunk), 0.0);
  });
}

bool& eigen_reference_path() {
  static bool on = false;
  return on;
}

void DYNEIGEN(Dyn& D, DMat K, int& MODE1, int& MODE2, double XI1, double& XI2, double& RAYA0,
              double& RAYA1, double& DTCRIT, EigenOut& out) {
  const int nf = D.NDOF;
  const int n = D.NMASS;
  auto ord = [&](int j) { return D.MASSORD[static_cast<size_t>(j)]; };

  D.CMODAL = DMat();
  D.DAMPFLAG = false;

  if (n < MODE2)
    dyn_error("ERROR: 2ND SELECTED DAMPING MODE CANNOT BE GREATER ",
              "        THAN TOTAL NUMBER OF MODES!");
  // Without a mass equation there is no mode (and no shortest period).
  if (n < 1)
    dyn_error("ERROR: NO MASS ON A FREE DEGREE OF FREEDOM:", "        NO MODES FOR THE EIGEN ANALYSIS!");

  // The inverse square roots of the masses.
  std::vector<double> MINV(static_cast<size_t>(nf) + 1, 0.0);
  for (int i = 1; i <= nf; ++i) {
    const double m = D.EQMASS[static_cast<size_t>(i)];
    if (m != 0.0) MINV[static_cast<size_t>(i)] = 1.0 / std::fabs(std::sqrt(m * 1e-6));
  }

  // Static condensation of the massless equations, the highest first. A
  // step subtracts multiples of row p from the rows coupled to it and leaves
  // row p as it is, so every entry changes once per step from values known
  // at its start: the step runs column by column (the matrix is stored by
  // columns), each entry with the arithmetic of the row-by-row form. Where
  // row p has a zero the entry keeps its value unless it is a negative zero
  // (which the subtraction of a zero product may turn positive). The step
  // keeps the remaining block exactly symmetric (the products commute), so
  // row p is read down column p. Without a negative zero in K (none can
  // arise) only the columns coupled to p change; otherwise every remaining
  // column is visited.
  const bool negative_zeros = [&] {
    const int chunk = 64, chunks = (nf + chunk - 1) / chunk;
    std::vector<char> found(static_cast<size_t>(std::max(chunks, 0)), 0);
    parallel_for(chunks, [&](int c) {
      const int last = std::min(nf, (c + 1) * chunk);
      for (int j = c * chunk + 1; j <= last; ++j) {
        const double* col = &K(1, j);
        for (int i = 0; i < nf; ++i)
          if (col[i] == 0.0 && std::signbit(col[i])) found[static_cast<size_t>(c)] = 1;
      }
    });
    return std::find(found.begin(), found.end(), 1) != found.end();
  }();
  std::vector<int> rows;
  std::vector<double> coef;
  for (int q = nf; q >= n + 1; --q) {
    const int p = ord(q);
    rows.clear();
    coef.clear();
    const double* colp = &K(1, p);
    for (int ii = 1; ii <= q - 1; ++ii) {
      const int i = ord(ii);
      const double kpi = colp[i - 1];
      if (kpi == 0.0) continue;
      if (rows.empty() && K(p, p) == 0.0)
        dyn_error("ERROR: MASSLESS EQUATION " + std::to_string(p) + " HAS NO STIFFNESS!",
                  "        ERROR IN EIGEN ANALYSIS!");
      rows.push_back(i);
      coef.push_back(kpi);
    }
    if (rows.empty()) continue;
    const double r = 1.0 / K(p, p);
    const size_t nr = rows.size();
    auto update = [&](int j, double kpj) {
      double* col = &K(1, j);  // col[i - 1] = K(i, j)
      if (kpj != 0.0) {
        for (size_t t = 0; t < nr; ++t) {
          const int i = rows[t] - 1;
          col[i] = col[i] - kpj * coef[t] * r;
        }
      } else {
        for (size_t t = 0; t < nr; ++t) {
          const int i = rows[t] - 1;
          if (col[i] == 0.0) col[i] = col[i] - kpj * coef[t] * r;
        }
      }
    };
    if (negative_zeros) {
      const int chunk = 64, chunks = (q - 1 + chunk - 1) / chunk;
      parallel_for(chunks, [&](int c) {
        const int last = std::min(q - 1, (c + 1) * chunk);
        for (int jj = c * chunk + 1; jj <= last; ++jj) update(ord(jj), colp[ord(jj) - 1]);
      });
    } else if (nr * nr < 16384) {
      for (size_t t = 0; t < nr; ++t) update(rows[t], coef[t]);
    } else {
      // Tasks of some 16,000 entries each.
      const size_t chunk = std::max<size_t>(4, 16384 / nr);
      const int chunks = static_cast<int>((nr + chunk - 1) / chunk);
      parallel_for(chunks, [&](int c) {
        const size_t last = std::min(nr, static_cast<size_t>(c + 1) * chunk);
        for (size_t t = static_cast<size_t>(c) * chunk; t < last; ++t) update(rows[t], coef[t]);
      });
    }
  }

  // The mass-normalised condensed stiffness, in place of K (leading
  // dimension nf): A(i, j) = K(ord(i), ord(j)) / sqrt(m(ord(i)) m(ord(j))).
  // First each mass column is scaled and its mass rows gathered to the top,
  // then the columns are put in mass order by following the cycles of the
  // order (one column held aside per cycle).
  double* const a = K.data();
  const size_t ld = static_cast<size_t>(nf);
  auto column = [&](int p) { return a + static_cast<size_t>(p - 1) * ld; };
  {
    std::vector<double> held(static_cast<size_t>(n));
    for (int j = 1; j <= n; ++j) {
      const int p = ord(j);
      double* col = column(p);
      for (int i = 1; i <= n; ++i) {
        const int q = ord(i);
        held[static_cast<size_t>(i - 1)] = col[q - 1] * MINV[static_cast<size_t>(p)] * MINV[static_cast<size_t>(q)];
      }
      std::copy(held.begin(), held.end(), col);
    }
    std::vector<char> placed(static_cast<size_t>(nf) + 1, 0);
    for (int s0 = 1; s0 <= nf; ++s0) {
      if (placed[static_cast<size_t>(s0)] != 0) continue;
      std::copy(column(s0), column(s0) + n, held.begin());
      for (int j = s0;;) {
        placed[static_cast<size_t>(j)] = 1;
        const int k = ord(j);
        if (k == s0) {
          if (j <= n) std::copy(held.begin(), held.end(), column(j));
          break;
        }
        if (j <= n) std::copy(column(k), column(k) + n, column(j));
        j = k;
      }
    }
  }
  // Every eigenvalue; the shapes of the damping modes only (of every mode
  // on the reference path).
  out = EigenOut();
  out.n = n;
  if (eigen_reference_path()) {
    for (int r = 1; r <= n; ++r) out.modes.push_back(r);
  } else {
    for (const int r : {MODE1, MODE2})
      if (r >= 1 && r <= n) out.modes.push_back(r);
    std::sort(out.modes.begin(), out.modes.end());
    out.modes.erase(std::unique(out.modes.begin(), out.modes.end()), out.modes.end());
  }
  const int nsel = static_cast<int>(out.modes.size());
  std::vector<double> eig(static_cast<size_t>(n));
  std::vector<double> Z(ld * static_cast<size_t>(nsel));
  int ierr = 0;
  if (eigen_reference_path()) {
    std::vector<double> fwork(static_cast<size_t>(8 * n));
    std::vector<int> iwork(static_cast<size_t>(n));
    EIGSYM(nf, n, a, eig.data(), n, Z.data(), fwork.data(), iwork.data(), ierr);
  } else {
    EIGSYM_SELECTED(nf, n, a, eig.data(), nsel, out.modes.data(), Z.data(), ierr);
  }
  K = DMat();
  if (ierr == kEigsymNoLibrary) {
    con_item("ERROR: THE LAPACK LIBRARY CANNOT BE LOADED:");
    dyn_error("       " + lapack_load_error(), "        ERROR IN EIGEN ANALYSIS!");
  }

  out.omega.assign(static_cast<size_t>(n) + 1, 0.0);
  out.period.assign(static_cast<size_t>(n) + 1, 0.0);
  out.dampratio.assign(static_cast<size_t>(n) + 1, 0.0);
  auto& omega = out.omega;
  auto& T = out.period;
  for (int r = 1; r <= n; ++r) {
    const double ev = eig[static_cast<size_t>(r - 1)];
    if (ev > 0.0) omega[static_cast<size_t>(r)] = std::sqrt(ev);
    if (omega[static_cast<size_t>(r)] > 0.0) T[static_cast<size_t>(r)] = 2.0 * D.PI / omega[static_cast<size_t>(r)];
  }
  DTCRIT = T[static_cast<size_t>(n)] * 0.5555555555555556;

  out.shapes.assign(static_cast<size_t>(n) * static_cast<size_t>(nsel), 0.0);
  for (int k = 0; k < nsel; ++k)
    for (int j = 1; j <= n; ++j)
      out.shapes[static_cast<size_t>(k) * static_cast<size_t>(n) + static_cast<size_t>(j - 1)] =
          Z[static_cast<size_t>(k) * ld + static_cast<size_t>(j - 1)] * MINV[static_cast<size_t>(ord(j))];

  auto mode_range = [&](int mode) {
    if (mode < 1 || mode > n)
      dyn_error("ERROR: SELECTED DAMPING MODE MUST LIE BETWEEN 1 ",
                "        AND THE TOTAL NUMBER OF MODES!");
  };
  auto zero_freq = [] {
    dyn_error("ERROR: SELECTED DAMPING MODE HAS ZERO FREQUENCY!", "        ERROR IN DAMPING CALCULATION!");
  };
  auto w = [&](int mode) { return omega[static_cast<size_t>(mode)]; };
  const bool damped = XI1 != 0.0 || XI2 != 0.0;

  if (D.DAMPOPT == 1 && damped) {
    if (n >= 2) {
      mode_range(MODE1);
      mode_range(MODE2);
      const double w1 = w(MODE1), w2 = w(MODE2);
      if (w1 == w2)
        dyn_error("ERROR: SELECTED DAMPING MODES HAVE EQUAL FREQUENCIES!",
                  "        ERROR IN DAMPING CALCULATION!");
      if (w2 == 0.0) zero_freq();
      rayleigh(w1, w2, XI1, XI2, RAYA0, RAYA1);
    } else {
      // One mode: damping proportional to the stiffness only.
      XI2 = 0.0;
      MODE2 = 0;
      mode_range(MODE1);
      const double w1 = w(MODE1);
      if (w1 == 0.0) zero_freq();
      RAYA1 = 2.0 * XI1 / w1;
      RAYA0 = 0.0;
    }
    for (int r = 1; r <= n; ++r) {
      const double wr = omega[static_cast<size_t>(r)];
      if (wr > 0.0) out.dampratio[static_cast<size_t>(r)] = (wr * RAYA1 * 0.5 + RAYA0 / (2.0 * wr)) * 100.0;
    }
    D.DAMPFLAG = true;
  } else if (D.DAMPOPT == 2 && damped) {
    // A mode whose ratio is 0 adds nothing; its number is only needed in range
    // when it carries damping.
    const bool use1 = XI1 != 0.0 || (MODE1 >= 1 && MODE1 <= n);
    const bool use2 = XI2 != 0.0 || (MODE2 >= 1 && MODE2 <= n);
    if (use1) mode_range(MODE1);
    if (use2) mode_range(MODE2);
    std::vector<double> mt(static_cast<size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) mt[static_cast<size_t>(j)] = D.EQMASS[static_cast<size_t>(ord(j))] * 1e-6;
    auto genmass = [&](int mode) {
      double s = 0.0;
      for (int j = 1; j <= n; ++j)
        s += out.shape(j, mode) * mt[static_cast<size_t>(j)] * out.shape(j, mode);
      return s;
    };
    const double GM1 = use1 ? genmass(MODE1) : 1.0;
    const double GM2 = use2 ? genmass(MODE2) : 1.0;
    if (GM1 <= 0.0 || GM2 <= 0.0)
      dyn_error("ERROR: GENERALIZED MASS CALCULATED TO BE ZERO!", "        ERROR IN DAMPING CALCULATION!");
    const double c1 = use1 ? 2.0 * w(MODE1) * XI1 / GM1 : 0.0;
    const double c2 = use2 ? 2.0 * w(MODE2) * XI2 / GM2 : 0.0;
    D.CMODAL = DMat(n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        const double mi = mt[static_cast<size_t>(i)], mj = mt[static_cast<size_t>(j)];
        double v = 0.0;
        if (use2) v += c2 * mi * out.shape(i, MODE2) * mj * out.shape(j, MODE2);
        if (use1) v += c1 * mi * out.shape(i, MODE1) * mj * out.shape(j, MODE1);
        D.CMODAL(i, j) = v;
      }
    if (use1) out.dampratio[static_cast<size_t>(MODE1)] = XI1 * 100.0;
    if (use2) out.dampratio[static_cast<size_t>(MODE2)] = XI2 * 100.0;
    D.DAMPFLAG = true;
  }
}

namespace {

inline size_t z(int i) { return static_cast<size_t>(i); }

// y(1..n) += c x K x(1..n) for a symmetric matrix given by the compressed
// rows of its upper triangle.
void symv_add(int n, const std::vector<double>& val, const std::vector<int>& col,
              const std::vector<int>& row, double c, const std::vector<double>& x,
              std::vector<double>& y) {
  for (int i = 1; i <= n; ++i) {
    double yi = 0.0;
    const double xi = x[z(i)];
    for (int p = row[z(i)]; p < row[z(i) + 1]; ++p) {
      const int j = col[z(p)];
      const double v = val[z(p)];
      yi += v * x[z(j)];
      if (j != i) y[z(j)] += c * v * xi;
    }
    y[z(i)] += c * yi;
  }
}

// y += c x CMODAL x over the mass equations.
void modal_add(const Dyn& D, double c, const std::vector<double>& x, std::vector<double>& y) {
  const int n = D.NMASS;
  for (int i = 1; i <= n; ++i) {
    double yi = 0.0;
    for (int j = 1; j <= n; ++j) yi += D.CMODAL(i, j) * x[z(D.MASSORD[z(j)])];
    y[z(D.MASSORD[z(i)])] += c * yi;
  }
}

}  // namespace

void DYNHISTORY(Dyn& D, DynStateTab& DS, const Tab1<int, MAXEQ>& EQNUM, int NNODE, bool dynstage,
                double RAYA0, double RAYA1) {
  const int nf = D.NDOF;
  // State shift.
  for (int n = 1; n <= NNODE; ++n)
    for (int d = 1; d <= 3; ++d) {
      const int e = EQNUM(3 * (n - 1) + d);
      const double a = DS(dsrow(DQ_ACC, d, true), n);
      const double v = DS(dsrow(DQ_VEL, d, true), n);
      const double u = DS(dsrow(DQ_DSP, d, true), n);
      DS(dsrow(DQ_ACC, d, false), n) = a;
      DS(dsrow(DQ_VEL, d, false), n) = v;
      DS(dsrow(DQ_DSP, d, false), n) = u;
      D.ACCEQ[z(e)] = a;
      D.VELEQ[z(e)] = v;
      D.DSPEQ[z(e)] = u;
    }
  // Clear the matrix and loads of the step.
  std::fill(D.KDDIAG.begin(), D.KDDIAG.end(), 0.0);
  std::fill(D.FDYN.begin(), D.FDYN.end(), 0.0);
  std::fill(D.FDAMP.begin(), D.FDAMP.end(), 0.0);
  D.KDSTIF = D.KDMODAL = 0.0;
  D.KDNNZ = 0;
  if (!dynstage) return;

  const double gh = D.GAMMA * D.THETADT;
  const bool rayleigh = D.DAMPFLAG && D.DAMPOPT == 1;
  const bool modal = D.DAMPFLAG && D.DAMPOPT == 2;
  // Mass-and-damping matrix.
  for (int j = 1; j <= D.NMASS; ++j) {
    const int e = D.MASSORD[z(j)];
    const double m = D.EQMASS[z(e)];
    D.KDDIAG[z(e)] = rayleigh ? m * (gh * RAYA0 + 1.0) * 1e-6 : m * 1e-6;
  }
  if (rayleigh) {
    D.KDSTIF = gh * RAYA1;
    // KD: the stiffness of the last iteration of the previous step.
    D.KDNNZ = D.KSNNZ;
    if (D.KDVAL.size() < D.KSVAL.size()) {
      D.KDVAL.resize(D.KSVAL.size());
      D.KDCOL.resize(D.KSCOL.size());
    }
    if (D.KSNNZ > 0) {
      std::copy(D.KSROW.begin(), D.KSROW.begin() + nf + 2, D.KDROW.begin());
      std::copy(D.KSCOL.begin(), D.KSCOL.begin() + D.KSNNZ + 1, D.KDCOL.begin());
      std::copy(D.KSVAL.begin(), D.KSVAL.begin() + D.KSNNZ + 1, D.KDVAL.begin());
    }
  } else if (modal) {
    D.KDMODAL = gh;
  }

  // History load: FDYN = KDYN r / BETA.
  std::vector<double>& r = D.RWORK;
  for (int i = 1; i <= nf; ++i)
    r[z(i)] = 0.5 * D.ACCEQ[z(i)] + D.VELEQ[z(i)] / D.THETADT + D.DSPEQ[z(i)] / (D.THETADT * D.THETADT);
  for (int i = 1; i <= nf; ++i) D.FDYN[z(i)] = D.KDDIAG[z(i)] * r[z(i)];
  if (D.KDNNZ > 0 && D.KDSTIF != 0.0) symv_add(nf, D.KDVAL, D.KDCOL, D.KDROW, D.KDSTIF, r, D.FDYN);
  if (D.KDMODAL != 0.0) modal_add(D, D.KDMODAL, r, D.FDYN);
  for (int i = 1; i <= nf; ++i) D.FDYN[z(i)] *= 1.0 / D.BETA;

  // Damping load: FDAMP = C (a h + v).
  if (D.DAMPFLAG) {
    std::vector<double>& sv = D.SWORK;
    for (int i = 1; i <= nf; ++i) sv[z(i)] = D.ACCEQ[z(i)] * D.THETADT + D.VELEQ[z(i)];
    if (rayleigh) {
      for (int i = 1; i <= nf; ++i) D.FDAMP[z(i)] = D.EQMASS[z(i)] * RAYA0 * 1e-6 * sv[z(i)];
      if (D.KDNNZ > 0) symv_add(nf, D.KDVAL, D.KDCOL, D.KDROW, RAYA1, sv, D.FDAMP);
    } else if (modal) {
      modal_add(D, 1.0, sv, D.FDAMP);
    }
  }
  // Inertia of the previous acceleration and the damping load.
  for (int j = 1; j <= nf; ++j)
    D.FDYN[z(j)] = D.FDYN[z(j)] - D.FDAMP[z(j)] - 1e-6 * D.EQMASS[z(j)] * D.ACCEQ[z(j)];
}

void DYNGROUND(Dyn& D, const Tab1<double, 2>& GACC) {
  for (int j = 1; j <= D.NMASS; ++j) {
    const int e = D.MASSORD[z(j)];
    const int d = D.MASSDIR[z(j)];
    const double g = GACC(d) * D.EQMASS[z(e)] * (-1e-6);
    const double w = (1.0 - D.THETA) * D.FGPREV[z(e)] + D.THETA * g;
    D.FDYN[z(e)] -= w;
    D.FGPREV[z(e)] = g;
  }
}

double IMPVALUE(double t, const double* T, const double* F) {
  if (t >= T[3]) return 0.0;
  auto seg = [&](int a) {
    const double span = T[a + 1] - T[a];
    if (span < 1e-9) return F[a];
    return F[a] + (F[a + 1] - F[a]) * (t - T[a]) / span;
  };
  if (t >= T[2]) return seg(2);
  if (t >= T[1]) return seg(1);
  if (t >= T[0]) return seg(0);
  return 0.0;
}

namespace {

// KSTIF room for nnz entries (the arrays only grow).
void stiffness_room(Dyn& D, int nnz) {
  if (static_cast<size_t>(nnz) + 1 > D.KSVAL.size()) {
    D.KSVAL.resize(static_cast<size_t>(nnz) + 1);
    D.KSCOL.resize(static_cast<size_t>(nnz) + 1);
  }
  if (D.KSROW.size() < static_cast<size_t>(D.NDOF) + 2) D.KSROW.resize(static_cast<size_t>(D.NDOF) + 2);
}

// First part of the effective stiffness: KSTIF = the compressed rows val,
// col, rowptr.
void keep_stiffness(Dyn& D, const double* val, const int* col, const int* rowptr) {
  const int nf = D.NDOF;
  const int nnz = nf > 0 ? rowptr[nf + 1] - 1 : 0;
  stiffness_room(D, nnz);
  std::copy(rowptr, rowptr + nf + 2, D.KSROW.begin());
  std::copy(col, col + nnz + 1, D.KSCOL.begin());
  std::copy(val, val + nnz + 1, D.KSVAL.begin());
  D.KSNNZ = nnz;
}

// Calls add(i, j, v) for every term v of s x KDYN with i <= j, in the
// order the stand-alone triplets take: the diagonal of the mass equations,
// the stiffness-proportional part over the rows of KD, the modal block.
template <class Add>
void scaled_kdyn(const Dyn& D, double s, Add add) {
  for (int j = 1; j <= D.NMASS; ++j) {
    const int e = D.MASSORD[z(j)];
    add(e, e, D.KDDIAG[z(e)] * s);
  }
  if (D.KDSTIF != 0.0)
    for (int i = 1; i <= D.NDOF; ++i)
      for (int p = D.KDROW[z(i)]; p < D.KDROW[z(i) + 1]; ++p)
        add(i, D.KDCOL[z(p)], D.KDSTIF * D.KDVAL[z(p)] * s);
  if (D.KDMODAL != 0.0)
    for (int i = 1; i <= D.NMASS; ++i)
      for (int j = 1; j <= D.NMASS; ++j) {
        const int ei = D.MASSORD[z(i)], ej = D.MASSORD[z(j)];
        if (ei <= ej) add(ei, ej, D.KDMODAL * D.CMODAL(i, j) * s);
      }
}

}  // namespace

void DYNEFFECTIVE(Dyn& D, bool dynstage, double* FEXT, double* val, int* col, int* rowptr, int cap) {
  const int nf = D.NDOF;
  // Copy of the stiffness.
  keep_stiffness(D, val, col, rowptr);
  if (!dynstage || nf < 1) return;

  // History load.
  for (int i = 1; i <= nf; ++i) FEXT[i] += D.FDYN[z(i)];

  // Triplets of s x KDYN (upper triangle).
  const double s = 1.0 / (D.THETADT * D.THETADT * D.BETA);
  int need = D.NMASS;
  if (D.KDSTIF != 0.0) need += D.KDNNZ;
  if (D.KDMODAL != 0.0) need += D.NMASS * (D.NMASS + 1) / 2;
  need = std::max(need, nf + 1);
  if (static_cast<size_t>(need) + 1 > D.TRIVAL.size()) {
    D.TRIVAL.resize(static_cast<size_t>(need) + 1);
    D.TRICOL.resize(static_cast<size_t>(need) + 1);
    D.TRIROW.resize(std::max(D.TRIROW.size(), static_cast<size_t>(need) + 1));
  }
  int nt = 0;
  auto add = [&](int i, int j, double v) {
    if (v == 0.0) return;
    ++nt;
    D.TRIVAL[z(nt)] = v;
    D.TRIROW[z(nt)] = i;
    D.TRICOL[z(nt)] = j;
  };
  scaled_kdyn(D, s, add);

  // Matrix A in compressed rows.
  const int job1 = 1, job3 = 3, withv = 1;
  TRIP2CSR(nf, nt, job1, D.TRIVAL.data(), D.TRICOL.data(), D.TRIROW.data(), D.IWORK1.data());
  CSRCLEAN(job3, withv, nf, D.TRIVAL.data(), D.TRICOL.data(), D.TRIROW.data(), D.IWORK1.data(),
           D.IWORK2.data());

  // 2.4, 2.5 B is the copy KSTIF; C = A + B into the main program's arrays.
  MKL_INT request = 0, sort = 3, m = nf, info = 0, nzmax = cap;
  const double one = 1.0;
  mkl_dcsradd("N", &request, &sort, &m, &m, D.TRIVAL.data() + 1, D.TRICOL.data() + 1,
              D.TRIROW.data() + 1, &one, D.KSVAL.data() + 1, D.KSCOL.data() + 1, D.KSROW.data() + 1,
              val + 1, col + 1, rowptr + 1, &nzmax, &info);
  if (info != 0) {
    con_item("*ERROR* MKL_DCSRADD FAILED, ERROR4 = " + std::to_string(info));
    STOP(1);
  }
}

void DYNEFFDENSE(Dyn& D, bool dynstage, double* FEXT, double* SK) {
  const int nf = D.NDOF;
  const size_t ld = static_cast<size_t>(D.NDOFT);
  auto sk = [&](int i, int j) -> double& { return SK[static_cast<size_t>(j - 1) * ld + static_cast<size_t>(i - 1)]; };
  // KSTIF: the upper triangle of the free-free block, row by row.
  int nnz = 0;
  for (int i = 1; i <= nf; ++i)
    for (int j = i; j <= nf; ++j) nnz += sk(i, j) != 0.0 ? 1 : 0;
  stiffness_room(D, nnz);
  int p = 0;
  D.KSROW[1] = 1;
  for (int i = 1; i <= nf; ++i) {
    for (int j = i; j <= nf; ++j) {
      const double v = sk(i, j);
      if (v == 0.0) continue;
      ++p;
      D.KSVAL[z(p)] = v;
      D.KSCOL[z(p)] = j;
    }
    D.KSROW[z(i) + 1] = p + 1;
  }
  D.KSNNZ = nnz;
  if (!dynstage || nf < 1) return;

  // The history load and s x KDYN on the free-free block (both triangles).
  for (int i = 1; i <= nf; ++i) FEXT[i] += D.FDYN[z(i)];
  const double s = 1.0 / (D.THETADT * D.THETADT * D.BETA);
  scaled_kdyn(D, s, [&](int i, int j, double v) {
    sk(i, j) += v;
    if (j != i) sk(j, i) += v;
  });
}

void DYNEFFCOND(Dyn& D, bool dynstage, double* FEXT, Condensed& C) {
  const int nf = D.NDOF;
  // KSTIF: the compressed rows of the full free-free matrix.
  C.rows();
  if (nf > 0)
    keep_stiffness(D, C.Ka().data(), C.Kja().data(), C.Kia().data());
  else
    D.KSNNZ = 0;
  if (!dynstage || nf < 1) return;

  // The history load, and each term of s x KDYN where the assembly puts
  // a member term of the same pair of equations.
  for (int i = 1; i <= nf; ++i) FEXT[i] += D.FDYN[z(i)];
  const double s = 1.0 / (D.THETADT * D.THETADT * D.BETA);
  scaled_kdyn(D, s, [&](int i, int j, double v) { C.add_term(i, j, v); });
}

void DYNKINEMATIC(Dyn& D, DynStateTab& DS, int TIMEINT, double DTIME, bool dynstage, int NNODE,
                  const Tab1<int, MAXEQ>& EQNUM, double* DISP) {
  const double dt = DTIME, h = D.THETADT, b = D.BETA, g = D.GAMMA, th = D.THETA;
  const int last = TIMEINT == 2 ? 2 : 3;  // linear acceleration leaves the rotations alone
  // With the linear-acceleration constants and theta 1 (every code but 1 and
  // 3) the update of a free direction without mass amplifies its
  // acceleration by -2 per step: nothing holds it, since no inertia acts
  // there, and through the stiffness-proportional damping load it would
  // drive the solution away. Such a direction keeps its acceleration and
  // velocity, as the rotations do with code 2.
  const bool hold_massless = TIMEINT != 1 && TIMEINT != 3;
  for (int n = 1; n <= NNODE; ++n) {
    int e[4];
    for (int d = 1; d <= 3; ++d) {
      e[d] = EQNUM(3 * (n - 1) + d);
      DS(dsrow(DQ_DSP, d, true), n) = DISP[e[d]];
    }
    if (!dynstage) continue;
    for (int d = 1; d <= last; ++d) {
      if (hold_massless && e[d] <= D.NDOF && D.DOFMASS[z(3 * (n - 1) + d)] == 0.0) continue;
      const double a0 = DS(dsrow(DQ_ACC, d, false), n);
      const double v0 = DS(dsrow(DQ_VEL, d, false), n);
      const double u0 = DS(dsrow(DQ_DSP, d, false), n);
      const double u1 = DS(dsrow(DQ_DSP, d, true), n);
      const double a1 =
          ((u1 - u0) * (1.0 / (b * h * h)) - v0 * (1.0 / (b * h)) - a0 * 0.5 * (1.0 / b)) * (1.0 / th) + a0;
      DS(dsrow(DQ_ACC, d, true), n) = a1;
      DS(dsrow(DQ_VEL, d, true), n) = (a1 - a0) * (g * dt) + (dt * a0 + v0);
      if (TIMEINT == 3) {
        const double u = (a1 - a0) * dt * dt * b + (a0 * dt * dt * 0.5 + (v0 * dt + u0));
        DS(dsrow(DQ_DSP, d, true), n) = u;
        DISP[e[d]] = u;
      }
    }
  }
}

// --------------------------------------------------- the run's dynamics ---

namespace {
std::unique_ptr<Dyn>& dyn_holder() {
  static std::unique_ptr<Dyn> d = std::make_unique<Dyn>();
  return d;
}

bool dynamic_stage(int n) { return n != 1 || STG().eigen_done == 1; }

// The eigen analysis on the stiffness of the latest effective-stiffness
// pass, with the eigen results file.
void eigen_analysis() {
  Model& M = MDL();
  State& S = STATE();
  Dyn& D = DYN();
  EigenOut out;
  DYNEIGEN(D, dense_stiffness(D), M.MODE1, M.MODE2, M.XI1, M.XI2, S.RAYA0, S.RAYA1, S.DTCRIT, out);
  E5EInput e;
  auto shape = [&](int r, std::vector<double>& to) {
    const double* v = out.shape_of(r);
    if (v != nullptr) to.assign(v, v + out.n);
  };
  shape(M.MODE1, e.shape1);
  shape(M.MODE2, e.shape2);
  e.n = out.n;
  e.mass_coef = S.RAYA0;
  e.stiff_coef = S.RAYA1;
  e.mode1 = M.MODE1;
  e.mode2 = M.MODE2;
  e.xi1 = M.XI1;
  e.xi2 = M.XI2;
  e.massfac = M.MASSFAC;
  e.nnode = M.NNODE;
  e.dampopt = D.DAMPOPT;
  e.period.assign(out.period.begin() + 1, out.period.end());
  e.ratio.assign(out.dampratio.begin() + 1, out.dampratio.end());
  e.dofmass.assign(D.DOFMASS.begin() + 1, D.DOFMASS.end());
  e.strname = M.STRNAME;
  e.lcname1 = M.LCNAME(1);
  e.modelfmt = M.MODELFMT;
  WRITEE5E(e);
}

// Effective stiffness and load on the run's work arrays, or on the
// coupling's matrices in a coupled run.
void effective(bool dynstage) {
  Solution& W = SOL();
  Coupling& c = CPL();
  if (c.active) {
    if (c.ISCHEME == 2)
      DYNEFFCOND(DYN(), dynstage, W.FEXT.data(), c.cond);
    else
      DYNEFFDENSE(DYN(), dynstage, W.FEXT.data(), c.SKDENSE.data());
    return;
  }
  DYNEFFECTIVE(DYN(), dynstage, W.FEXT.data(), W.TRIPV.data(), W.TRIPC.data(), W.TRIPR.data(),
               W.NTRIPCAP);
}

}  // namespace

Dyn& DYN() { return *dyn_holder(); }
void reset_dynamic() { dyn_holder() = std::make_unique<Dyn>(); }

int DYNAMIC_SETUP(int restart) {
  Model& M = MDL();
  const Geometry& G = GEO();
  const Loads& L = LDS();
  State& S = STATE();
  Solution& W = SOL();
  Dyn& D = DYN();

  // The numbering of the per-equation arrays: that of the condensed
  // coupling scheme when it assembles the stiffness, else EQNUM.
  Tab1<int, MAXEQ> eqmap;
  const Coupling& c = CPL();
  const bool condensed = c.active && c.ISCHEME == 2;
  for (int k = 1; k <= G.NDOFT; ++k) eqmap(k) = condensed ? c.cond.IMAP[static_cast<size_t>(k)] : G.EQNUM(k);

  // Set-up.
  DynSetupIn in;
  in.TIMEINT = M.TIMEINT;
  in.DTIME = STG().DTIME;
  in.DAMPOPT = M.MODELOPT(OPT_DAMPING);
  in.MASSFAC = M.MASSFAC;
  in.NNODE = M.NNODE;
  in.NDOF = G.NDOF;
  in.NDOFT = G.NDOFT;
  in.TRIPCAP = W.NTRIPCAP;
  in.RESTR = &M.RESTR;
  in.EQNUM = &eqmap;
  in.NODEMASS = &G.NODEMASS;
  in.LMASS = &L.LMASS;
  in.MFLAGX = &L.MFLAGX;
  in.MFLAGY = &L.MFLAGY;
  in.VINIFLAG = L.VINIFLAG;
  in.VINIX = &L.VINIX;
  in.VINIY = &L.VINIY;
  S.RAYA0 = S.RAYA1 = 0.0;
  DYNSETUP(in, M.XI1, M.XI2, D, S.DYNSTATE);
  D.EQMAP = eqmap;
  // The effective stiffness of modal damping adds a dense block over the
  // mass equations: the main program's arrays receive the sum.
  if (M.MODELFMT == 1 && D.NZDYN > W.NTRIPCAP) {
    const size_t nz = static_cast<size_t>(D.NZDYN) + 1;
    W.TRIPV.resize(nz, 0.0);
    W.TRIPC.resize(nz, 0);
    W.TRIPR.resize(std::max(nz, W.TRIPR.size()), 0);
    W.NTRIPCAP = D.NZDYN;
  }
  if (restart != 1) return 0;

  // Restart: eigen analysis on the stiffness of the seed state (gross
  // areas), then the stiffness of the seed state itself for the first stage.
  // A coupled run does the same on the coupling's matrices (it has no
  // dynamic exchange with the coordinator then).
  W.DYNRESTART = 1;
  ASSEMBLE_SETUP(1);
  TOCSR();
  effective(false);
  eigen_analysis();
  ASSEMBLE_SETUP(0);
  TOCSR();
  effective(false);
  return 1;
}

void DYNAMIC_STAGE_START(int n) {
  const Model& M = MDL();
  const Loads& L = LDS();
  State& S = STATE();
  Dyn& D = DYN();
  const StageRun& R = STG();
  const bool dyn = dynamic_stage(n);

  // Kinematic state shift, matrix and history load of the step.
  DYNHISTORY(D, S.DYNSTATE, D.EQMAP, M.NNODE, dyn, S.RAYA0, S.RAYA1);

  // Ground motion.
  if (!(M.IANMODE == 3 && L.GACCFLAG == 0)) {
    std::vector<GaccCase> cases;
    if (M.IANMODE == 3)
      for (int k = 1; k <= M.NLCASE; ++k) {
        GaccCase c;
        c.p = L.LOADCNT(CNT_GACC, k);
        c.T = &L.GACCT(0, k);
        c.ax = &L.GACCX(0, k);
        c.ay = &L.GACCY(0, k);
        c.f = L.LFFLAG(k) == 1 ? M.LCTAB(k).LFCUR : 1.0;
        cases.push_back(c);
      }
    GACCSTEP(M.IANMODE, R.TIME, n, M.GACCFAC, cases, S.GACC);
    DYNGROUND(D, S.GACC);
  }

  // Constant nodal accelerations (m/s2 x 1000 x 1e-6 kg: kN).
  if (L.ACONFLAG == 1)
    for (int nd = 1; nd <= M.NNODE; ++nd) {
      const double a[3] = {0.0, L.ACONX(nd), L.ACONY(nd)};
      for (int d = 1; d <= 2; ++d) {
        if (a[d] == 0.0) continue;
        const int e = D.EQMAP(dof(nd, d));
        const double c = a[d] * D.EQMASS[static_cast<size_t>(e)] * (-0.001);
        D.FDYN[static_cast<size_t>(e)] -= c;
      }
    }

  // Impulse forces: the direction of the last case that loads the node.
  if (L.IMPFLAG == 1)
    for (int nd = 1; nd <= M.NNODE; ++nd) {
      double Sxy[3] = {0.0, 0.0, 0.0};
      int dir = 0;
      for (int k = 1; k <= M.NLCASE; ++k) {
        if (L.LOADCNT(CNT_IMPULSE, k) == 0) continue;
        const double f = L.LFFLAG(k) == 1 ? M.LCTAB(k).LFCUR : 1.0;
        const int c = L.IMPDOF(nd, k);
        if (c != 1 && c != 2) continue;
        dir = c;
        const double T[4] = {L.IMPTIME(k)(1, nd), L.IMPTIME(k)(2, nd), L.IMPTIME(k)(3, nd),
                             L.IMPTIME(k)(4, nd)};
        const double F[4] = {L.IMPFORCE(k)(1, nd), L.IMPFORCE(k)(2, nd), L.IMPFORCE(k)(3, nd),
                             L.IMPFORCE(k)(4, nd)};
        Sxy[c] -= f * IMPVALUE(R.TIME, T, F);
      }
      if (dir == 0) continue;
      const int e = D.EQMAP(dof(nd, dir));
      double P = Sxy[dir];
      if (D.EQMASS[static_cast<size_t>(e)] == 0.0) P = 0.0;
      const double w = (1.0 - D.THETA) * D.FIPREV[static_cast<size_t>(nd)] + D.THETA * P;
      D.FDYN[static_cast<size_t>(e)] -= w;
      D.FIPREV[static_cast<size_t>(nd)] = P;
    }
}

void DYNAMIC_EFFECTIVE() {
  const StageRun& R = STG();
  effective(R.NSTG > 1 || R.eigen_done == 1);
}

void DYNAMIC_KINEMATIC() {
  const Model& M = MDL();
  DYNKINEMATIC(DYN(), STATE().DYNSTATE, M.TIMEINT, STG().DTIME, dynamic_stage(STG().NSTG), M.NNODE,
               GEO().EQNUM, STATE().DISP.data());
}

double EIGEN_AFTER_FIRST_STAGE() {
  eigen_analysis();
  return STATE().DTCRIT;
}

}  // namespace kx
