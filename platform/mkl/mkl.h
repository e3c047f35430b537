// Math-kernel stand-in.
//
// Our own pardisoinit / pardiso / dgemm / mkl_dcsradd with the argument lists
// the engine uses (every argument by reference, 32-bit integers, one-based
// indices), implemented over Eigen 3.4. No vendor
// header is used.
#pragma once

#include <cstdint>

// 32-bit integer type of every integer argument.
typedef int MKL_INT;

extern "C" {

// ---------------------------------------------------------------------------
// Sparse symmetric direct solver.
//
// pt    : handle, an opaque array of 64 pointers (void* pt[64]). Zero it (or
//         call pardisoinit) before first use; phase -1 frees what it holds and
//         leaves it zeroed, so it may be used again.
// mtype : -2 real symmetric indefinite (negative pivots allowed) or
//          2 real symmetric positive definite (a negative pivot is an error).
// iparm : 64 control/report integers (index = zero-based C index):
//   in   [0]  0 = use the defaults below (pardiso fills them), else as given
//        [5]  0 = solution to x (b unchanged), 1 = solution overwrites b
//        [9]  pivot threshold exponent t: a pivot d_k with |d_k| <= 10^-t *
//             (largest |entry| of row k of the input matrix), or not finite,
//             is an error (-4). Default 12.
//        [34] 0 = one-based ia/ja (default), other = zero-based
//   out  [13] perturbed pivots (always 0: pivots are never perturbed)
//        [17] nonzeros of the factor (L including its diagonal)
//        [21] positive pivots, [22] negative pivots (inertia)
//        [29] on error -4: the (one-based) equation whose pivot failed
// phase : 11 analysis (AMD ordering + symbolic factorisation, kept in pt),
//         22 numerical factorisation (sparse LDL^T; reuses the analysis; if
//            ia/ja changed since phase 11, the analysis is redone),
//         33 solve (nrhs right-hand sides, column-major n x nrhs in b and x),
//         12, 13, 23 the combinations, -1 release.
// (a, ia, ja): the upper triangle in compressed rows, columns ascending and
//         unique, every row holding its diagonal entry (it may be 0).
// error : 0 success; -1 inconsistent input (arguments, pattern, phase order);
//         -2 out of memory; -3 ordering/analysis failure; -4 zero, tiny or
//         non-finite pivot (singular / mechanism; or negative with mtype 2).
// maxfct = mnum = 1; perm is not read; msglvl is ignored (nothing printed).
void pardisoinit(void** pt, const MKL_INT* mtype, MKL_INT* iparm);
void pardiso(void** pt, const MKL_INT* maxfct, const MKL_INT* mnum,
             const MKL_INT* mtype, const MKL_INT* phase, const MKL_INT* n,
             const double* a, const MKL_INT* ia, const MKL_INT* ja,
             MKL_INT* perm, const MKL_INT* nrhs, MKL_INT* iparm,
             const MKL_INT* msglvl, double* b, double* x, MKL_INT* error);

// ---------------------------------------------------------------------------
// Dense product C = alpha op(A) op(B) + beta C, column-major BLAS semantics.
// transa/transb: 'N'/'n' or 'T'/'t' ('C'/'c' = 'T'). C is m x n, op(A) m x k,
// op(B) k x n. C is not read when beta = 0. m = 0 or n = 0 is a no-op, and
// k = 0 (or alpha = 0) gives C = beta C; in those cases lda/ldb are not
// checked, so an empty operand with leading dimension 0 is accepted.
// An illegal argument prints one line on stderr and leaves C untouched.
void dgemm(const char* transa, const char* transb, const MKL_INT* m,
           const MKL_INT* n, const MKL_INT* k, const double* alpha,
           const double* a, const MKL_INT* lda, const double* b,
           const MKL_INT* ldb, const double* beta, double* c,
           const MKL_INT* ldc);

// ---------------------------------------------------------------------------
// Sparse sum C = A + beta op(B) of one-based compressed-row matrices.
// A and C are m x n; B is m x n for trans 'N', n x m for 'T' (or 'C').
// request 0: compute ic, jc, c in one call; at most nzmax entries are
//            written; info = I > 0 if row I (one-based) would exceed nzmax.
// request 1: compute ic only (ic[m] - 1 = entries of C); info = 0.
// request 2: ic from a request-1 call is given; compute jc and c.
// sort 1/2/3: sort the columns of A / B / both in place first (values move
//            with them). Whatever sort is, every row of C comes out with
//            ascending, unique columns (repeats are summed; zero sums stay).
// info: 0 success, I > 0 see request 0, -2 an invalid argument (m or n
//       negative, trans or request unknown, a column outside 1..n, a bad row
//       pointer, or an ic from request 1 that does not match).
void mkl_dcsradd(const char* trans, const MKL_INT* request, const MKL_INT* sort,
                 const MKL_INT* m, const MKL_INT* n, double* a, MKL_INT* ja,
                 MKL_INT* ia, const double* beta, double* b, MKL_INT* jb,
                 MKL_INT* ib, double* c, MKL_INT* jc, MKL_INT* ic,
                 const MKL_INT* nzmax, MKL_INT* info);

}  // extern "C"
