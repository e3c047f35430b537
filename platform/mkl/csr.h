// Sparse matrix storage of the global stiffness: (value, row, column)
// triplets converted in place to one-based compressed rows.
//
// Every array is one-based: entry k of an array p is p[k] (p[0] unused).
#pragma once

namespace kx {

// Converts nnz triplets (values, columns, rows) of an n-row matrix to
// compressed rows in place: the entries are grouped by row in (values,
// columns) and rows(1..n+1) is overwritten by the row pointers, so rows must
// hold at least n+1 entries even when nnz is smaller. job = 1 moves the
// values with the pattern; any other job moves the pattern only. work holds
// n+1 integers of scratch. The order inside a row is left undefined.
void TRIP2CSR(const int& n, const int& nnz, const int& job, double* values, int* columns,
              int* rows, int* work);

// Cleans compressed rows in place.
//   job < 1 : nothing;
//   job >= 1: merge repeated columns of a row (values summed) and drop
//             entries that are exactly 0 when first met; a diagonal entry is
//             kept even when it is 0, so that an equation without stiffness
//             still has its place in the matrix and the factorisation
//             reports it;
//   job >= 2: also order every row lower part, diagonal, upper part and set
//             diag(i) to the position of the diagonal of row i (or of its
//             first entry right of the diagonal when the row has none);
//   job >= 3: also sort every row by ascending column.
// withvalues = 0 treats the matrix as a pattern (no values read or merged).
// diag and work hold n+1 integers each (diag also serves as the column
// marker array of the merge). n < 1 only sets rowptr(1) = 1.
void CSRCLEAN(const int& job, const int& withvalues, const int& n, double* values, int* columns,
              int* rowptr, int* diag, int* work);

// Appends a zero diagonal triplet (0, i, i) for every row i = 1..n after
// entry nnz and raises nnz by n, so that the cleaned matrix holds every
// diagonal. Returns false (and appends nothing) when the arrays, of cap
// entries, have no room.
bool TRIPDIAG(const int& n, int& nnz, int cap, double* values, int* columns, int* rows);

}  // namespace kx
