#include "driver/solve.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/coupling.h"
#include "mkl/csr.h"
#include "driver/dynamic.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stages.h"
#include "tables/model.h"
#include "tables/state.h"
#include "mkl/mkl.h"

namespace kx {

namespace {

int restr(int k) { return MDL().RESTR((k - 1) % 3 + 1, (k - 1) / 3 + 1); }

// DISP and SUPREAC from equation to nodal order.
void to_nodal_order() {
  const Geometry& G = GEO();
  State& S = STATE();
  const int ndof = G.NDOF, ndoft = G.NDOFT;
  double* disp = S.DISP.data();
  // DISP to nodal order, from the last degree of freedom down.
  int e = ndof + 1;
  for (int k = ndoft; k >= 1; --k) {
    if (restr(k) == 1) {
      disp[k] = STG().PRESDISP(k);
    } else {
      --e;
      disp[k] = disp[e];
    }
  }
  // SUPREAC to nodal order, upwards.
  e = ndof;
  for (int k = 1; k <= ndoft; ++k) {
    if (restr(k) == 0) {
      S.SUPREAC(k) = 0.0;
    } else {
      ++e;
      S.SUPREAC(k) = S.SUPREAC(e);
    }
  }
}

}  // namespace

namespace {

// Groups the triplets by row exactly as TRIP2CSR does, each entry in the
// same place: the order inside a row is the order in which the clean-up
// sums repeated entries, and so decides the last bits of the sums. Where
// TRIP2CSR puts an entry depends on the sequence of rows alone, which every
// assembly of a run repeats while the members and their equations stay. So
// the places are found once, by TRIP2CSR itself run on the entries' numbers,
// and later assemblies of the same rows only gather their values and
// columns into them, loads that do not wait on one another where the
// conversion in place follows one chain of displaced entries.
void group_by_row(Solution& W, int n) {
  const int nnz = W.NTRIP;
  int* const rows = W.TRIPR.data();
  Solution::RowPlaces& P = W.ROWPLACES;
  if (P.n != n || P.nnz != nnz || !std::equal(rows + 1, rows + nnz + 1, P.rows.begin() + 1)) {
    P.n = n;
    P.nnz = nnz;
    P.rows.assign(rows, rows + nnz + 1);
    // TRIP2CSR writes the n + 1 row pointers over the rows.
    std::vector<int> r(static_cast<size_t>(std::max(nnz, n + 1)) + 1, 0);
    std::copy(rows, rows + nnz + 1, r.begin());
    P.from.resize(static_cast<size_t>(nnz) + 1);
    for (int k = 0; k <= nnz; ++k) P.from[static_cast<size_t>(k)] = k;
    const int pattern_only = 0;
    TRIP2CSR(n, nnz, pattern_only, nullptr, P.from.data(), r.data(), W.IWORK.data());
    P.ptr.assign(r.begin(), r.begin() + n + 2);
  }
  P.v.resize(W.TRIPV.size());
  P.c.resize(W.TRIPC.size());
  const double* v = W.TRIPV.data();
  const int* c = W.TRIPC.data();
  for (int k = 1; k <= nnz; ++k) {
    const int f = P.from[static_cast<size_t>(k)];
    P.v[static_cast<size_t>(k)] = v[f];
    P.c[static_cast<size_t>(k)] = c[f];
  }
  W.TRIPV.swap(P.v);
  W.TRIPC.swap(P.c);
  // The rows as TRIP2CSR leaves them: every entry marked placed, then the
  // row pointers.
  std::fill(rows + 1, rows + nnz + 1, -1);
  std::copy(P.ptr.begin() + 1, P.ptr.begin() + n + 2, rows + 1);
}

}  // namespace

void TOCSR() {
  if (CPL().active) return;  // the coupling keeps its own matrices
  Solution& W = SOL();
  const int n = GEO().NDOF;
  // A zero diagonal triplet per free equation keeps every diagonal in the
  // rows, so that an equation without stiffness reaches the factorisation
  // (and is reported there) instead of dropping out of the matrix.
  if (!TRIPDIAG(n, W.NTRIP, W.NTRIPCAP, W.TRIPV.data(), W.TRIPC.data(), W.TRIPR.data()))
    fatal({"*ERROR* STIFFNESS TRIPLET ARRAYS ARE FULL.", "        EXECUTION IS TERMINATED.*"});
  group_by_row(W, n);
  const int job3 = 3, withv = 1;
  CSRCLEAN(job3, withv, n, W.TRIPV.data(), W.TRIPC.data(), W.TRIPR.data(), W.IDIAG.data(),
           W.IWORK.data());
}

void SPINIT() {
  Solution& W = SOL();
  MKL_INT mtype = -2;
  for (void*& p : W.PT) p = nullptr;
  W.IPARM[0] = 0;
  pardisoinit(W.PT, &mtype, W.IPARM);
}

int SPPHASE(int phase, double* rhs, double* x) {
  Solution& W = SOL();
  MKL_INT n = GEO().NDOF;
  MKL_INT maxfct = 1, mnum = 1, mtype = -2, nrhs = 1, msglvl = 0, error = 0, perm = 0, ph = phase;
  pardiso(W.PT, &maxfct, &mnum, &mtype, &ph, &n, W.TRIPV.data() + 1, W.TRIPR.data() + 1, W.TRIPC.data() + 1,
          &perm, &nrhs, W.IPARM, &msglvl, rhs, x, &error);
  return error;
}

int SPSOLVE(double* rhs, double* x) {
  SPINIT();
  int error = SPPHASE(11, rhs, x);
  if (error == 0) error = SPPHASE(22, rhs, x);
  if (error == 0) error = SPPHASE(33, rhs, x);
  SPPHASE(-1, rhs, x);
  return error;
}

namespace {

// The stand-alone solve and the reactions in equation order.
void solve_free() {
  Solution& W = SOL();
  const Geometry& G = GEO();
  State& S = STATE();
  const int ndof = G.NDOF, ndoft = G.NDOFT;
  const int nsupr = ndoft - ndof;
  double* disp = S.DISP.data();  // disp[k] is entry k
  const double one = 1.0, zero = 0.0;

  // Loads of the prescribed displacements.
  if (nsupr > 0) {
    for (int s = 1; s <= nsupr; ++s) W.PRESW[static_cast<size_t>(s - 1)] = disp[ndof + s];
    MKL_INT m = ndoft, ncol = 1, k = nsupr, lda = W.LDKR, ldb = nsupr, ldc = ndoft;
    dgemm("N", "N", &m, &ncol, &k, &one, W.KR.data(), &lda, W.PRESW.data(), &ldb, &zero,
          W.FINT.data() + 1, &ldc);
  }
  // Right-hand side.
  for (int i = 1; i <= ndof; ++i) W.RHS[static_cast<size_t>(i - 1)] = W.FEXT(i) - W.FINT(i);

  // 3., 4. Sparse solve.
  const int error = ndof > 0 ? SPSOLVE(W.RHS.data(), disp + 1) : 0;
  if (error != 0)
    fatal({"*ERROR* MKL PARDISO FAILED, EFLAG = " + std::to_string(error),
           "*ERROR* STIFFNESS MATRIX IS NOT POSITIVE DEFINITE.", "        EXECUTION IS TERMINATED.*"});

  // Reactions: stiffness force at the restrained equations less the load
  // applied there.
  for (int k = 1; k <= ndoft; ++k) S.SUPREAC(k) = 0.0;
  if (nsupr > 0) {
    MKL_INT m = nsupr, ncol = 1, k = ndoft, lda = W.LDKR, ldb = ndoft, ldc = nsupr;
    dgemm("T", "N", &m, &ncol, &k, &one, W.KR.data(), &lda, disp + 1, &ldb, &zero, W.REACW.data(),
          &ldc);
    for (int s = 1; s <= nsupr; ++s)
      S.SUPREAC(ndof + s) = W.REACW[static_cast<size_t>(s - 1)] - W.FEXT(ndof + s);
  }
}

}  // namespace

void SOLVE() {
  if (CPL().active) {
    // The coordinator's displacements take the place of the solve and the
    // reactions.
    State& S = STATE();
    Solution& W = SOL();
    COUPLEXCH({W.FEXT.data(), W.FINT.data(), S.DISP.data(), S.SUPREAC.data()});
  } else {
    solve_free();
  }

  // Accelerations and velocities of the time step (analysis modes 3 and 4).
  if (dynamic_mode(MDL().IANMODE)) DYNAMIC_KINEMATIC();

  to_nodal_order();
}

}  // namespace kx
