// Math-kernel stand-in over Eigen 3.4; see mkl.h for the contract.
#include "mkl/mkl.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// ===========================================================================
// pardiso
// ===========================================================================

constexpr int kErrInput = -1;
constexpr int kErrMemory = -2;
constexpr int kErrOrdering = -3;
constexpr int kErrPivot = -4;

constexpr int kDefaultPivotExponent = 12;

using SpMat = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
// The one-based compressed rows of the upper triangle, read as compressed
// columns, are the lower triangle of the same symmetric matrix.
using Ldlt = Eigen::SimplicialLDLT<SpMat, Eigen::Lower, Eigen::AMDOrdering<int>>;

// pt[1] holds this tag while pt[0] points at a live State, so that a handle
// holding stale or random words is never dereferenced.
void* const kTag = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x4B584D4B4C444C54ull));

struct State {
  int n = 0;
  int mtype = 0;
  int base = 1;          // index base of ia/ja given at analysis
  bool analysed = false;
  bool factored = false;
  SpMat mat;             // pattern of the analysis (zero-based), values copied per factorisation
  std::vector<double> scale;  // largest |entry| of each row of the full matrix
  Ldlt ldlt;
};

void setDefaults(MKL_INT* iparm) {
  std::memset(iparm, 0, 64 * sizeof(MKL_INT));
  iparm[0] = 1;                       // values supplied
  iparm[1] = 0;                       // ordering: (approximate) minimum degree
  iparm[9] = kDefaultPivotExponent;   // pivot threshold 1e-12 (relative to the row)
  iparm[17] = -1;                     // report factor nonzeros
  iparm[20] = 0;                      // no pivoting: plain sparse LDL^T
  iparm[34] = 0;                      // one-based indices
}

State* stateOf(void** pt) {
  if (pt[0] != nullptr && pt[1] == kTag) return static_cast<State*>(pt[0]);
  return nullptr;
}

// The engine starts a fresh handle every iteration (zero, init,
// 11, 22, 33, -1; the condensed coupling does the same with two handles) on the same
// sparsity patterns. Phase -1 therefore parks the released state (ordering
// and symbolic factorisation) in a small process-wide list, and phase 11 on a
// fresh handle adopts a parked state analysed for the very same pattern,
// skipping the AMD ordering. A state is owned by one handle or by the list,
// never shared, so handles stay independent.
constexpr std::size_t kParkedMax = 2;
std::mutex g_parkedMutex;
std::vector<State*> g_parked;  // most recent first

struct ParkedCleanup {
  ~ParkedCleanup() {
    for (State* st : g_parked) delete st;
  }
} g_parkedCleanup;

bool samePattern(const State& st, int base, const MKL_INT* ia, const MKL_INT* ja);
bool validPattern(int n, int base, const MKL_INT* ia, const MKL_INT* ja);

void release(void** pt) {
  State* st = stateOf(pt);
  pt[0] = nullptr;
  pt[1] = nullptr;
  if (st == nullptr) return;
  if (!st->analysed || st->n == 0) {
    delete st;
    return;
  }
  st->factored = false;
  State* evicted = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_parkedMutex);
    g_parked.insert(g_parked.begin(), st);
    if (g_parked.size() > kParkedMax) {
      evicted = g_parked.back();
      g_parked.pop_back();
    }
  }
  delete evicted;
}

// Takes a parked state analysed for this very pattern, or returns null.
State* adoptParked(int n, int base, const MKL_INT* ia, const MKL_INT* ja) {
  if (n <= 0 || !validPattern(n, base, ia, ja)) return nullptr;
  std::lock_guard<std::mutex> lock(g_parkedMutex);
  for (auto it = g_parked.begin(); it != g_parked.end(); ++it) {
    State* st = *it;
    if (st->n == n && samePattern(*st, base, ia, ja)) {
      g_parked.erase(it);
      return st;
    }
  }
  return nullptr;
}

// Checks the upper-triangle pattern: ia[0] = base, row pointers nondecreasing,
// columns in row..n-1, strictly ascending, diagonal first.
bool validPattern(int n, int base, const MKL_INT* ia, const MKL_INT* ja) {
  if (ia == nullptr || ja == nullptr) return false;
  if (ia[0] != base) return false;
  for (int i = 0; i < n; ++i) {
    const int s = ia[i] - base, e = ia[i + 1] - base;
    if (e <= s) return false;               // empty row: no diagonal
    if (ja[s] - base != i) return false;    // diagonal must be present (and first)
    for (int p = s + 1; p < e; ++p) {
      const int c = ja[p] - base;
      if (c <= ja[p - 1] - base || c >= n) return false;
    }
  }
  return true;
}

bool samePattern(const State& st, int base, const MKL_INT* ia, const MKL_INT* ja) {
  const int n = st.n;
  const int* outer = st.mat.outerIndexPtr();
  if (base != st.base || ia == nullptr || ja == nullptr) return false;
  for (int i = 0; i <= n; ++i)
    if (ia[i] - base != outer[i]) return false;
  const int nnz = outer[n];
  const int* inner = st.mat.innerIndexPtr();
  for (int p = 0; p < nnz; ++p)
    if (ja[p] - base != inner[p]) return false;
  return true;
}

int analyse(State& st, int n, int mtype, int base, const MKL_INT* ia, const MKL_INT* ja) {
  st.analysed = st.factored = false;
  st.n = n;
  st.mtype = mtype;
  st.base = base;
  if (n == 0) {
    st.analysed = true;
    return 0;
  }
  if (!validPattern(n, base, ia, ja)) return kErrInput;
  const int nnz = ia[n] - base;
  SpMat m(n, n);
  m.resizeNonZeros(nnz);
  int* outer = m.outerIndexPtr();
  int* inner = m.innerIndexPtr();
  for (int i = 0; i <= n; ++i) outer[i] = ia[i] - base;
  for (int p = 0; p < nnz; ++p) inner[p] = ja[p] - base;
  std::fill(m.valuePtr(), m.valuePtr() + nnz, 1.0);
  st.mat = std::move(m);
  st.ldlt.analyzePattern(st.mat);
  if (st.ldlt.info() != Eigen::Success) return kErrOrdering;
  st.scale.assign(n, 0.0);
  st.analysed = true;
  return 0;
}

int factorise(State& st, const double* a, const MKL_INT* ia, const MKL_INT* ja, MKL_INT* iparm) {
  st.factored = false;
  const int n = st.n;
  if (n == 0) {
    iparm[21] = iparm[22] = 0;
    st.factored = true;
    return 0;
  }
  if (a == nullptr) return kErrInput;
  // Phase 22 on a changed pattern: redo the analysis instead of misreading a.
  if (!samePattern(st, st.base, ia, ja)) {
    const int err = analyse(st, n, st.mtype, st.base, ia, ja);
    if (err != 0) return err;
  }
  const int nnz = st.mat.outerIndexPtr()[n];
  std::copy(a, a + nnz, st.mat.valuePtr());

  // Row scales of the full symmetric matrix; non-finite input fails here.
  std::fill(st.scale.begin(), st.scale.end(), 0.0);
  const int* outer = st.mat.outerIndexPtr();
  const int* inner = st.mat.innerIndexPtr();
  for (int i = 0; i < n; ++i) {
    for (int p = outer[i]; p < outer[i + 1]; ++p) {
      const double v = a[p];
      if (!std::isfinite(v)) {
        iparm[29] = i + 1;
        return kErrPivot;
      }
      const double av = std::fabs(v);
      const int j = inner[p];
      if (av > st.scale[i]) st.scale[i] = av;
      if (av > st.scale[j]) st.scale[j] = av;
    }
  }

  st.ldlt.factorize(st.mat);
  const bool eigenOk = st.ldlt.info() == Eigen::Success;

  // Pivot test in elimination order: zero, tiny (relative to the row) or
  // non-finite pivots fail; so does a negative one for mtype 2.
  int exponent = iparm[9] > 0 ? iparm[9] : kDefaultPivotExponent;
  const double rel = std::pow(10.0, -exponent);
  const auto& d = st.ldlt.vectorD();
  const int* pinv = st.ldlt.permutationPinv().indices().data();
  int pos = 0, neg = 0;
  for (int k = 0; k < n; ++k) {
    const double dk = d[k];
    const int orig = pinv[k];
    const bool bad = !std::isfinite(dk) || std::fabs(dk) <= rel * st.scale[orig] ||
                     (st.mtype == 2 && dk < 0.0);
    if (bad) {
      iparm[29] = orig + 1;
      iparm[21] = pos;
      iparm[22] = neg;
      return kErrPivot;
    }
    if (dk > 0) ++pos; else ++neg;
  }
  if (!eigenOk) return kErrPivot;  // not reached: Eigen fails only on an exact 0 pivot
  iparm[13] = 0;
  iparm[17] = static_cast<MKL_INT>(st.ldlt.matrixL().nestedExpression().nonZeros() + n);
  iparm[21] = pos;
  iparm[22] = neg;
  iparm[29] = 0;
  st.factored = true;
  return 0;
}

int solve(State& st, int nrhs, double* b, double* x, const MKL_INT* iparm) {
  const int n = st.n;
  if (nrhs < 0) return kErrInput;
  if (n == 0 || nrhs == 0) return 0;
  if (b == nullptr) return kErrInput;
  const bool inPlace = iparm[5] != 0;
  if (!inPlace && x == nullptr) return kErrInput;
  Eigen::Map<const Eigen::MatrixXd> rhs(b, n, nrhs);
  Eigen::MatrixXd sol = st.ldlt.solve(rhs);
  std::copy(sol.data(), sol.data() + sol.size(), inPlace ? b : x);
  return 0;
}

// ===========================================================================
// mkl_dcsradd helpers
// ===========================================================================

constexpr int kErrArgs = -2;

bool validCsr(int rows, int cols, const MKL_INT* p, const MKL_INT* j) {
  if (rows == 0) return true;
  if (p == nullptr || p[0] != 1) return false;
  for (int i = 0; i < rows; ++i)
    if (p[i + 1] < p[i]) return false;
  const int nnz = p[rows] - 1;
  if (nnz > 0 && j == nullptr) return false;
  for (int q = 0; q < nnz; ++q)
    if (j[q] < 1 || j[q] > cols) return false;
  return true;
}

// Sorts the columns of each row ascending in place (values move with them).
void sortRows(int rows, double* v, MKL_INT* j, const MKL_INT* p) {
  std::vector<std::pair<MKL_INT, double>> tmp;
  for (int i = 0; i < rows; ++i) {
    const int s = p[i] - 1, e = p[i + 1] - 1;
    if (std::is_sorted(j + s, j + e)) continue;
    tmp.clear();
    for (int q = s; q < e; ++q) tmp.emplace_back(j[q], v[q]);
    std::stable_sort(tmp.begin(), tmp.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (int q = s; q < e; ++q) {
      j[q] = tmp[q - s].first;
      v[q] = tmp[q - s].second;
    }
  }
}

}  // namespace

// ===========================================================================
// Public entry points
// ===========================================================================

extern "C" void pardisoinit(void** pt, const MKL_INT* mtype, MKL_INT* iparm) {
  if (pt != nullptr)
    for (int i = 0; i < 64; ++i) pt[i] = nullptr;
  if (iparm != nullptr) setDefaults(iparm);
}

extern "C" void pardiso(void** pt, const MKL_INT* maxfct, const MKL_INT* mnum,
                        const MKL_INT* mtype, const MKL_INT* phase, const MKL_INT* n,
                        const double* a, const MKL_INT* ia, const MKL_INT* ja,
                        MKL_INT* perm, const MKL_INT* nrhs, MKL_INT* iparm,
                        const MKL_INT* msglvl, double* b, double* x, MKL_INT* error) {
  if (error == nullptr) return;
  *error = kErrInput;
  if (pt == nullptr || phase == nullptr) return;
  if (*phase == -1) {  // release; the handle is zeroed and may be reused
    release(pt);
    *error = 0;
    return;
  }
  if (maxfct == nullptr || mnum == nullptr || mtype == nullptr || n == nullptr ||
      iparm == nullptr || *maxfct != 1 || *mnum != 1 || (*mtype != -2 && *mtype != 2) ||
      *n < 0)
    return;
  const int ph = *phase;
  const int first = ph / 10, last = ph % 10;
  if (ph < 11 || ph > 33 || first < 1 || first > last || last > 3) return;
  if (iparm[0] == 0) setDefaults(iparm);
  const int base = iparm[34] == 0 ? 1 : 0;

  try {
    State* st = stateOf(pt);
    if (first == 1) {
      bool reused = false;
      if (st == nullptr) {
        st = adoptParked(*n, base, ia, ja);
        reused = st != nullptr;
        if (reused) st->mtype = *mtype;
        else st = new State;
        pt[0] = st;
        pt[1] = kTag;
      }
      if (!reused) {
        const int err = analyse(*st, *n, *mtype, base, ia, ja);
        if (err != 0) {
          *error = err;
          return;
        }
      }
    }
    if (st == nullptr || !st->analysed || st->n != *n || st->mtype != *mtype) return;
    if (first <= 2 && last >= 2) {
      if (base != st->base) return;
      const int err = factorise(*st, a, ia, ja, iparm);
      if (err != 0) {
        *error = err;
        return;
      }
    }
    if (last == 3) {
      if (!st->factored) return;
      const int err = solve(*st, nrhs ? *nrhs : 1, b, x, iparm);
      if (err != 0) {
        *error = err;
        return;
      }
    }
    *error = 0;
  } catch (const std::bad_alloc&) {
    *error = kErrMemory;
  }
}

extern "C" void dgemm(const char* transa, const char* transb, const MKL_INT* m,
                      const MKL_INT* n, const MKL_INT* k, const double* alpha,
                      const double* a, const MKL_INT* lda, const double* b,
                      const MKL_INT* ldb, const double* beta, double* c,
                      const MKL_INT* ldc) {
  auto bad = [](int arg) { std::fprintf(stderr, "dgemm: parameter %d had an illegal value\n", arg); };
  auto isN = [](char t) { return t == 'N' || t == 'n'; };
  auto isT = [](char t) { return t == 'T' || t == 't' || t == 'C' || t == 'c'; };
  const char ta = transa ? *transa : '?', tb = transb ? *transb : '?';
  if (!isN(ta) && !isT(ta)) return bad(1);
  if (!isN(tb) && !isT(tb)) return bad(2);
  if (*m < 0) return bad(3);
  if (*n < 0) return bad(4);
  if (*k < 0) return bad(5);
  const int M = *m, N = *n, K = *k;
  if (M == 0 || N == 0) return;  // empty result: no-op
  if (*ldc < M) return bad(13);
  using Stride = Eigen::OuterStride<>;
  Eigen::Map<Eigen::MatrixXd, 0, Stride> C(c, M, N, Stride(*ldc));
  const double al = *alpha, be = *beta;
  if (K == 0 || al == 0.0) {
    if (be == 0.0) C.setZero();
    else if (be != 1.0) C *= be;
    return;
  }
  const bool tA = isT(ta), tB = isT(tb);
  const int ra = tA ? K : M, ca = tA ? M : K;
  const int rb = tB ? N : K, cb = tB ? K : N;
  if (*lda < std::max(1, ra)) return bad(8);
  if (*ldb < std::max(1, rb)) return bad(10);
  Eigen::Map<const Eigen::MatrixXd, 0, Stride> A(a, ra, ca, Stride(*lda));
  Eigen::Map<const Eigen::MatrixXd, 0, Stride> B(b, rb, cb, Stride(*ldb));
  auto run = [&](const auto& opA, const auto& opB) {
    if (be == 0.0) {
      C.noalias() = al * opA * opB;
    } else {
      if (be != 1.0) C *= be;
      C.noalias() += al * opA * opB;
    }
  };
  if (!tA && !tB) run(A, B);
  else if (!tA && tB) run(A, B.transpose());
  else if (tA && !tB) run(A.transpose(), B);
  else run(A.transpose(), B.transpose());
}

extern "C" void mkl_dcsradd(const char* trans, const MKL_INT* request, const MKL_INT* sort,
                            const MKL_INT* m, const MKL_INT* n, double* a, MKL_INT* ja,
                            MKL_INT* ia, const double* beta, double* b, MKL_INT* jb,
                            MKL_INT* ib, double* c, MKL_INT* jc, MKL_INT* ic,
                            const MKL_INT* nzmax, MKL_INT* info) {
  if (info == nullptr) return;
  *info = kErrArgs;
  if (trans == nullptr || request == nullptr || m == nullptr || n == nullptr || ic == nullptr)
    return;
  const char t = *trans;
  const bool tr = (t == 'T' || t == 't' || t == 'C' || t == 'c');
  if (!tr && t != 'N' && t != 'n') return;
  const int req = *request;
  if (req < 0 || req > 2) return;
  const int M = *m, N = *n;
  if (M < 0 || N < 0) return;
  const int brows = tr ? N : M, bcols = tr ? M : N;
  if (M > 0 && (!validCsr(M, N, ia, ja) || !validCsr(brows, bcols, ib, jb))) return;
  if (req == 0 && nzmax == nullptr) return;
  const double bet = beta ? *beta : 1.0;

  try {
    const int s = sort ? *sort : 0;
    if (M > 0 && (s == 1 || s == 3)) sortRows(M, a, ja, ia);
    if (M > 0 && (s == 2 || s == 3) && brows > 0) sortRows(brows, b, jb, ib);

    // op(B) as compressed rows (zero-based positions into b/jb, or a transpose).
    std::vector<int> tp, tj;
    std::vector<double> tv;
    const MKL_INT* bp = ib;
    const MKL_INT* bj = jb;
    const double* bv = b;
    if (tr && M > 0) {
      const int nnzb = ib[brows] - 1;
      tp.assign(M + 1, 0);
      for (int q = 0; q < nnzb; ++q) ++tp[jb[q]];
      tp[0] = 1;
      for (int i = 1; i <= M; ++i) tp[i] += tp[i - 1];
      tj.resize(nnzb);
      tv.resize(nnzb);
      std::vector<int> next(tp.begin(), tp.end() - 1);
      for (int r = 0; r < brows; ++r)
        for (int q = ib[r] - 1; q < ib[r + 1] - 1; ++q) {
          const int pos = next[jb[q] - 1]++ - 1;
          tj[pos] = r + 1;
          tv[pos] = b ? b[q] : 0.0;
        }
      bp = tp.data();
      bj = tj.data();
      bv = tv.data();
    }

    const int limit = req == 0 ? *nzmax : (req == 2 ? ic[M] - 1 : -1);
    std::vector<int> mark(N, -1);   // column -> position in the current row
    std::vector<std::pair<MKL_INT, double>> row;
    int count = 0;
    ic[0] = 1;
    for (int i = 0; i < M; ++i) {
      row.clear();
      auto add = [&](int col, double v) {
        int& mk = mark[col - 1];
        if (mk < 0) {
          mk = static_cast<int>(row.size());
          row.emplace_back(col, v);
        } else {
          row[mk].second += v;
        }
      };
      for (int q = ia[i] - 1; q < ia[i + 1] - 1; ++q) add(ja[q], a ? a[q] : 0.0);
      for (int q = bp[i] - 1; q < bp[i + 1] - 1; ++q) add(bj[q], bet * (bv ? bv[q] : 0.0));
      for (const auto& e : row) mark[e.first - 1] = -1;
      std::sort(row.begin(), row.end(),
                [](const auto& x, const auto& y) { return x.first < y.first; });
      if (req != 1) {
        if (count + static_cast<int>(row.size()) > limit) {
          *info = req == 0 ? i + 1 : kErrArgs;
          return;
        }
        if (req == 2 && ic[i] != count + 1) return;  // ic does not match
        for (const auto& e : row) {
          jc[count] = e.first;
          c[count] = e.second;
          ++count;
        }
      } else {
        count += static_cast<int>(row.size());
      }
      if (req != 2) ic[i + 1] = count + 1;
    }
    if (req == 2 && ic[M] != count + 1) return;
    *info = 0;
  } catch (const std::bad_alloc&) {
    *info = kErrArgs;
  }
}
