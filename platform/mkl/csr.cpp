#include "mkl/csr.h"

namespace kx {

void TRIP2CSR(const int& n, const int& nnz, const int& job, double* values, int* columns,
              int* rows, int* work) {
  const bool vals = job == 1;
  for (int i = 1; i <= n + 1; ++i) work[i] = 0;
  for (int k = 1; k <= nnz; ++k) ++work[rows[k] + 1];
  // work(i) becomes the first position of row i.
  work[1] = 1;
  for (int i = 2; i <= n + 1; ++i) work[i] += work[i - 1];

  // Chase the chains of displaced entries; a placed entry has row -1.
  for (int init = 1; init <= nnz; ++init) {
    if (rows[init] < 0) continue;
    double v = vals ? values[init] : 0.0;
    int r = rows[init];
    int c = columns[init];
    rows[init] = -1;
    for (;;) {
      const int k = work[r]++;
      const double vnext = vals ? values[k] : 0.0;
      const int rnext = rows[k];
      const int cnext = columns[k];
      if (vals) values[k] = v;
      columns[k] = c;
      if (rnext < 0) break;  // reached the hole the chain started from
      rows[k] = -1;
      v = vnext;
      r = rnext;
      c = cnext;
    }
  }
  // work(i) is now one past the last entry of row i.
  for (int i = n; i >= 1; --i) rows[i + 1] = work[i];
  rows[1] = 1;
}

void CSRCLEAN(const int& job, const int& withvalues, const int& n, double* values, int* columns,
              int* rowptr, int* diag, int* work) {
  if (job < 1) return;
  if (n < 1) {
    rowptr[1] = 1;
    return;
  }
  const bool vals = withvalues != 0;
  for (int i = 1; i <= n + 1; ++i) work[i] = rowptr[i];
  for (int i = 1; i <= n; ++i) diag[i] = 0;

  // Merge repeats, drop zeros, compact to the front.
  int ko = 1;
  for (int i = 1; i <= n; ++i) {
    const int start = work[i], end = work[i + 1];
    rowptr[i] = ko;
    for (int k = start; k < end; ++k) {
      const int j = columns[k];
      const int at = diag[j];
      if (at == 0) {
        // A NaN compares unequal to 0 and stays.
        if (vals && values[k] == 0.0 && j != i) continue;
        columns[ko] = j;
        if (vals) values[ko] = values[k];
        diag[j] = ko;
        ++ko;
      } else if (vals) {
        values[at] += values[k];
      }
    }
    for (int k = rowptr[i]; k < ko; ++k) diag[columns[k]] = 0;
  }
  rowptr[n + 1] = ko;
  if (job < 2) return;

  for (int i = 1; i <= n; ++i) {
    const int s = rowptr[i], e = rowptr[i + 1];
    if (job >= 3) {
      // Rows are short (a node and its neighbours): insertion sort.
      for (int k = s + 1; k < e; ++k) {
        const int c = columns[k];
        const double v = vals ? values[k] : 0.0;
        int p = k - 1;
        while (p >= s && columns[p] > c) {
          columns[p + 1] = columns[p];
          if (vals) values[p + 1] = values[p];
          --p;
        }
        columns[p + 1] = c;
        if (vals) values[p + 1] = v;
      }
      int d = s;
      while (d < e && columns[d] < i) ++d;
      diag[i] = d;
    } else {
      // Partition: columns below i to the front, above i to the back, the
      // diagonal between them.
      int lo = s, hi = e - 1;
      auto swap = [&](int a, int b) {
        const int c = columns[a];
        columns[a] = columns[b];
        columns[b] = c;
        if (vals) {
          const double v = values[a];
          values[a] = values[b];
          values[b] = v;
        }
      };
      while (lo <= hi) {
        if (columns[lo] < i) {
          ++lo;
        } else if (columns[hi] >= i) {
          --hi;
        } else {
          swap(lo, hi);
        }
      }
      diag[i] = lo;
      // Bring the diagonal (if any) to the front of the upper part.
      for (int k = lo; k < e; ++k)
        if (columns[k] == i) {
          swap(lo, k);
          break;
        }
    }
  }
}

bool TRIPDIAG(const int& n, int& nnz, int cap, double* values, int* columns, int* rows) {
  if (n < 1) return true;
  if (nnz + n > cap) return false;
  for (int i = 1; i <= n; ++i) {
    values[nnz + i] = 0.0;
    rows[nnz + i] = i;
    columns[nnz + i] = i;
  }
  nnz += n;
  return true;
}

}  // namespace kx
