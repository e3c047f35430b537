// Eigenvalues and eigenvectors of a real symmetric matrix: Householder
// reduction to tridiagonal form, eigenvalues by the implicit QL method,
// eigenvectors of the tridiagonal matrix by inverse iteration, and the
// back-transformation (the EISPACK path tred1, imtqlv, tinvit, trbak1).
//
// Matrices are stored by columns with leading dimension nm: entry (i, j),
// one-based, is a[(i - 1) + (j - 1) nm]. Vectors are plain arrays whose
// first element is entry 1.
#pragma once

#include <limits>
#include <string>

namespace kx {

// |x| times the unit roundoff of 64-bit reals (2^-52).
double epslon(double x);
// sqrt(a^2 + b^2) without squaring a or b.
double pythag(double a, double b);

// a(nm, n): on entry the symmetric matrix (only the lower triangle with the
// diagonal is read); on exit its strict lower triangle holds the reduction.
// w(n): the eigenvalues in ascending order. z(nm, m): column j is the unit
// eigenvector of w(j), j = 1..m. fwork: 8 n reals, iwork: n integers.
// ierr: 10 n when n or m exceeds nm (nothing computed); otherwise 0, or -r
// when the vector of eigenvalue r did not converge in 5 inverse iterations
// (its column is 0). An eigenvalue that fails to converge in 30 QL
// iterations is not reported: the vectors are still computed for all m.
// m < 1 computes the eigenvalues only.
//
// Up to order kPublishedPathMax the steps below run as published, so small
// systems give the same values to the last bit. Larger ones go through
// LAPACK's dsyevd over the optimised BLAS (eigsym_blocked): the same values
// to round-off, the same modes up to their signs (see eigsym_blocked), and
// a destroyed.
void EIGSYM(int nm, int n, double* a, double* w, int m, double* z, double* fwork, int* iwork,
            int& ierr);
constexpr int kPublishedPathMax = 400;
// Threads of the BLAS in the eigen analysis of large systems (fixed, so that
// the results are the same on every run).
constexpr int kBlasThreads = 8;
// The library of the blocked path (LAPACK over OpenBLAS). It is loaded on
// the first call of that path, so runs that never take it neither load it
// nor start its threads.
constexpr const char* kLapackLibrary = "libopenblas.so.0";
// ierr of the blocked path when the library cannot be loaded (nothing
// computed; a value no other outcome gives); lapack_load_error() says why.
constexpr int kEigsymNoLibrary = std::numeric_limits<int>::min();
// Empty once the library is loaded (loading it if need be), else the
// loader's reason.
const std::string& lapack_load_error();
// ierr: 0, 1 when the library's iteration failed, kEigsymNoLibrary (10 n as
// above).
void eigsym_blocked(int nm, int n, double* a, double* w, int m, double* z, double* fwork, int* iwork,
                    int& ierr);

// Every eigenvalue and the eigenvectors of a few selected modes only.
// a(nm, n) and w(n) as for EIGSYM (a destroyed); sel[0..nsel) are mode
// numbers (one-based positions in the ascending w); column k of z(nm, nsel)
// receives the unit eigenvector of mode sel[k] (a zero column for a number
// outside 1..n). ierr as for EIGSYM (-r: the vector of mode r did not
// converge).
//
// Up to order kPublishedPathMax the published steps run, their vectors
// computed up to the highest mode selected, so the selected columns are the
// ones EIGSYM gives to the last bit. Larger orders go through LAPACK:
// blocked Householder reduction (dsytrd), the eigenvalues alone (dsterf),
// each selected eigenvalue again by bisection (dstebz) with its vector by
// inverse iteration on the tridiagonal matrix (dstein), and the
// back-transformation of those vectors alone (dormtr). The sign rule is
// eigsym_blocked's (largest component positive, the first of equal ones).
void EIGSYM_SELECTED(int nm, int n, double* a, double* w, int nsel, const int* sel, double* z, int& ierr);

// The steps, for tests and for callers that need them one at a time.
void tred1(int nm, int n, double* a, double* d, double* e, double* e2);
void imtqlv(int n, const double* d, const double* e, double* e2, double* w, int* ind, int& ierr,
            double* rv1);
void tinvit(int nm, int n, const double* d, const double* e, const double* e2, int m,
            const double* w, const int* ind, double* z, int& ierr, double* rv1, double* rv2,
            double* rv3, double* rv4, double* rv6);
void trbak1(int nm, int n, const double* a, const double* e, int m, double* z);

}  // namespace kx
