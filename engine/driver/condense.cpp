/*
 * Static condensation of a symmetric stiffness system, and its back-substitution. setup fixes the
 * numbering and the array sizes, begin puts the loads into that numbering, and add_member sorts
 * member terms into triplets and dense blocks. condense turns these into S and FB and leaves the
 * interior loads FI and the PARDISO factors in the object; recover uses both up once the interface
 * displacements are known. From begin until a successful recover the caller's FEXT is in coupled
 * order.
 */
#include "driver/condense.h"

#include <algorithm>
#include <cstring>

#include "mkl/csr.h"
#include "mkl/mkl.h"

namespace kx {

void Condensed::setup(int ndof, int ndoft, const int* eqnum, const std::vector<int>& iface) {
  // Must come before NINTER changes, because release passes NINTER to PARDISO as the size of the
  // system it frees.
  release();
  NDOF = ndof;
  NDOFT = ndoft;
  NSUPR = NDOFT - NDOF;
  // Entry 0 of iface is unused, hence the one less.
  NIFACE = static_cast<int>(iface.size()) - 1;
  NINTER = NDOF - NIFACE;
  NSCHUR = NIFACE * (NIFACE + 1) / 2;
  EQNUM.assign(eqnum, eqnum + NDOFT + 1);
  // Position of each free equation in the interface list (0: interior).
  std::vector<int> pos(static_cast<size_t>(NDOF) + 1, 0);
  for (int k = NIFACE; k >= 1; --k) pos[static_cast<size_t>(iface[static_cast<size_t>(k)])] = k;
  IMAP.assign(static_cast<size_t>(NDOFT) + 1, 0);
  int c = 0;
  // Restrained equations keep their numbers, interface ones follow their place in the list, and
  // interior ones are counted in DOF order. With NDOF = 9 and the list 8, 3, 7, NINTER is 6 and
  // equations 8, 3 and 7 become 7, 8 and 9.
  for (int i = 1; i <= NDOFT; ++i) {
    int e = EQNUM[static_cast<size_t>(i)];
    if (e > NDOF)
      IMAP[static_cast<size_t>(i)] = e;
    else if (pos[static_cast<size_t>(e)] > 0)
      IMAP[static_cast<size_t>(i)] = NINTER + pos[static_cast<size_t>(e)];
    else
      IMAP[static_cast<size_t>(i)] = ++c;
  }
  KIB.assign(static_cast<size_t>(NINTER) * NIFACE, 0.0);
  KR.assign(static_cast<size_t>(NDOFT) * NSUPR, 0.0);
  FI.assign(static_cast<size_t>(NINTER) + 1, 0.0);
  XI.assign(static_cast<size_t>(NINTER) + 1, 0.0);
  FB.assign(static_cast<size_t>(NIFACE) + 1, 0.0);
  S.assign(static_cast<size_t>(NSCHUR) + 1, 0.0);
  tk_.clear();
  tii_.clear();
}

void Condensed::clear() {
  tk_.clear();
  tii_.clear();
  std::fill(KIB.begin(), KIB.end(), 0.0);
  std::fill(KR.begin(), KR.end(), 0.0);
}

void Condensed::begin(double* FEXT) {
  clear();
  std::vector<double>& copy = wf_;
  // The renumbering is a permutation within one array, so it reads from a copy; otherwise entries
  // would be overwritten before they are moved.
  copy.assign(FEXT, FEXT + NDOFT + 1);
  for (int i = 1; i <= NDOFT; ++i) FEXT[IMAP[static_cast<size_t>(i)]] = copy[static_cast<size_t>(EQNUM[static_cast<size_t>(i)])];
}

// Sorting the pair first keeps each term in the upper triangle, whichever way the coupled
// numbering turned it. An interior-interior term goes to both K and K_II, while an
// interior-interface term goes to K and KIB.
void Condensed::add_term(int ri, int rj, double kij) {
  const int p = std::min(ri, rj), q = std::max(ri, rj);
  if (q <= NDOF) {
    if (kij != 0.0) {  // a NaN counts as non-zero
      tk_.add(kij, p, q);
      if (q <= NINTER) tii_.add(kij, p, q);
    }
    if (p <= NINTER && q > NINTER) kib(p, q - NINTER) += kij;
  } else {
    kr(p, q - NDOF) += kij;
    // KR holds full columns, so a term between two supports is entered twice: with NDOF = 9, the
    // pair 10, 11 goes to kr(10, 2) and kr(11, 1). A diagonal term is left out here, or it would
    // count double.
    if (p > NDOF && ri != rj) kr(q, p - NDOF) += kij;
  }
}

void Condensed::add_member(const int r[6], const double k[6][6]) {
  for (int i = 0; i < 6; ++i)
    for (int j = i; j < 6; ++j) add_term(r[i], r[j], k[i][j]);
}

void Condensed::to_csr(int n, Trip& t, bool diagonals, std::vector<double>& a, std::vector<int>& ja,
                       std::vector<int>& ia) {
  if (diagonals)  // every equation keeps its place, even without stiffness
    for (int i = 1; i <= n; ++i) t.add(0.0, i, i);
  const int nnz = static_cast<int>(t.v.size()) - 1;
  // The conversion works on copies, so the assembled triplets remain and more terms can be added
  // afterwards.
  a = t.v;
  ja = t.c;
  ia = t.r;
  // The arrays must hold either the triplets or the n + 1 row pointers, whichever is longer, plus
  // the unused entry 0: n = 9 with 4 triplets needs 11.
  const size_t len = static_cast<size_t>(std::max(nnz, n + 1)) + 1;
  a.resize(len, 0.0);
  ja.resize(len, 0);
  ia.resize(len, 0);
  std::vector<int> work(static_cast<size_t>(n) + 2), diag(static_cast<size_t>(n) + 2);
  TRIP2CSR(n, nnz, 1, a.data(), ja.data(), ia.data(), work.data());
  const int job = 3, withvalues = 1;
  CSRCLEAN(job, withvalues, n, a.data(), ja.data(), ia.data(), diag.data(), work.data());
}

void Condensed::rows() { to_csr(NDOF, tk_, false, ka_, kja_, kia_); }

void Condensed::release() {
  if (factored_) {
    // Phase -1 makes PARDISO free all its memory for this handle.
    MKL_INT maxfct = 1, mnum = 1, mtype = -2, phase = -1, n = NINTER, nrhs = 1, msglvl = 0, err = 0;
    double d = 0;
    pardiso(pt_, &maxfct, &mnum, &mtype, &phase, &n, &d, nullptr, nullptr, nullptr, &nrhs, iparm_, &msglvl,
            nullptr, nullptr, &err);
  }
  factored_ = false;
  // PARDISO expects a zeroed handle on the first call for a new matrix.
  std::memset(pt_, 0, sizeof pt_);
}

int Condensed::condense(const double* FEXT, double* FINT, const double* DISP) {
  // Loads of the prescribed support displacements.
  if (NSUPR > 0)
    for (int r = 1; r <= NDOFT; ++r) {
      // All NDOFT rows are formed, supports included. Without restrained equations FINT is left as
      // the caller gave it, and is still subtracted below.
      double s = 0;
      for (int j = 1; j <= NSUPR; ++j) s += kr(r, j) * DISP[NDOF + j];
      FINT[r] = s;
    }
  to_csr(NDOF, tk_, false, ka_, kja_, kia_);
  to_csr(NINTER, tii_, true, iia_, iija_, iiia_);
  for (int k = 1; k <= NINTER; ++k) FI[static_cast<size_t>(k)] = FEXT[k] - FINT[k];
  for (int k = 1; k <= NIFACE; ++k) FB[static_cast<size_t>(k)] = FEXT[NINTER + k] - FINT[NINTER + k];

  release();
  std::vector<double>& Y = Y_;
  Y.assign(static_cast<size_t>(NINTER) * NIFACE, 0.0);
  std::fill(XI.begin(), XI.end(), 0.0);
  if (NINTER > 0) {
    // Phase 13 analyses, factorises and solves for FI in one call. Type -2 is a real symmetric
    // indefinite matrix, and the zeroed iparm_ selects the solver's defaults.
    MKL_INT maxfct = 1, mnum = 1, mtype = -2, phase = 13, n = NINTER, nrhs = 1, msglvl = 0, err = 0;
    std::memset(iparm_, 0, sizeof iparm_);
    pardiso(pt_, &maxfct, &mnum, &mtype, &phase, &n, &iia_[1], &iiia_[1], &iija_[1], nullptr, &nrhs, iparm_,
            &msglvl, &FI[1], &XI[1], &err);
    // Set before the error check, so that release also frees what a failed call had allocated.
    factored_ = true;
    if (err != 0) return err;
    if (NIFACE > 0) {  // K_II^-1 KIB, column by column, with the kept factors
      phase = 33;
      nrhs = NIFACE;
      // The result goes to Y because KIB itself is needed again for FB, S and recover.
      pardiso(pt_, &maxfct, &mnum, &mtype, &phase, &n, &iia_[1], &iiia_[1], &iija_[1], nullptr, &nrhs, iparm_,
              &msglvl, KIB.data(), Y.data(), &err);
      if (err != 0) return err;
    }
  }
  // FB = FB - KIB^T XI
  for (int q = 1; q <= NIFACE; ++q)
    for (int p = 1; p <= NINTER; ++p) FB[static_cast<size_t>(q)] -= kib(p, q) * XI[static_cast<size_t>(p)];
  // S = K_BB - KIB^T K_II^-1 KIB, upper triangle row after row.
  std::vector<double>& bb = bb_;
  // The interface block of K, unpacked from its compressed rows into a square array by columns;
  // only its upper triangle is filled.
  bb.assign(static_cast<size_t>(NIFACE) * NIFACE, 0.0);
  for (int r = NINTER + 1; r <= NDOF; ++r)
    for (int e = kia_[static_cast<size_t>(r)]; e < kia_[static_cast<size_t>(r) + 1]; ++e) {
      int c = kja_[static_cast<size_t>(e)];
      if (c > NINTER) bb[static_cast<size_t>(c - NINTER - 1) * NIFACE + (r - NINTER - 1)] += ka_[static_cast<size_t>(e)];
    }
  // With three interface equations, S[1] to S[3] hold row 1, S[4] and S[5] hold row 2 from its
  // diagonal, and S[6] is the last diagonal.
  size_t w = 1;
  for (int r = 1; r <= NIFACE; ++r)
    for (int c = r; c <= NIFACE; ++c) {
      double s = bb[static_cast<size_t>(c - 1) * NIFACE + (r - 1)];
      for (int p = 1; p <= NINTER; ++p) s -= kib(p, r) * Y[static_cast<size_t>(c - 1) * NINTER + (p - 1)];
      S[w++] = s;
    }
  return 0;
}

// Call once after each successful condense: FI is changed in place and the factors are released,
// even when the solve fails. On an error FEXT and DISP are left untouched.
int Condensed::recover(const std::vector<double>& XB, double* FEXT, double* DISP, double* SUPREAC) {
  int err = 0;
  // FI = FI - KIB XB, then the interior solve with the kept factors.
  for (int q = 1; q <= NIFACE; ++q)
    for (int p = 1; p <= NINTER; ++p) FI[static_cast<size_t>(p)] -= kib(p, q) * XB[static_cast<size_t>(q)];
  if (NINTER > 0 && factored_) {
    MKL_INT maxfct = 1, mnum = 1, mtype = -2, phase = 33, n = NINTER, nrhs = 1, msglvl = 0;
    pardiso(pt_, &maxfct, &mnum, &mtype, &phase, &n, &iia_[1], &iiia_[1], &iija_[1], nullptr, &nrhs, iparm_,
            &msglvl, &FI[1], &XI[1], &err);
  }
  release();
  if (err != 0) return err;
  for (int k = 1; k <= NINTER; ++k) DISP[k] = XI[static_cast<size_t>(k)];
  for (int k = 1; k <= NIFACE; ++k) DISP[NINTER + k] = XB[static_cast<size_t>(k)];
  // Reactions, in the coupled numbering.
  for (int s = 1; s <= NSUPR; ++s) {
    double f = 0;
    // Needs DISP still in coupled order, with the prescribed displacements in its entries above
    // NDOF.
    for (int r = 1; r <= NDOFT; ++r) f += kr(r, s) * DISP[r];
    SUPREAC[NDOF + s] = f - FEXT[NDOF + s];
  }
  // Back to the standard numbering.
  std::vector<double>& fc = wf_;
  std::vector<double>& dc = wd_;
  // Undoes the permutation of begin, again from copies. With the interface list 8, 3, 7 and NINTER
  // = 6, coupled entry 7 returns to standard equation 8.
  fc.assign(FEXT, FEXT + NDOFT + 1);
  dc.assign(DISP, DISP + NDOFT + 1);
  for (int i = 1; i <= NDOFT; ++i) {
    const size_t e = static_cast<size_t>(EQNUM[static_cast<size_t>(i)]);
    const size_t m = static_cast<size_t>(IMAP[static_cast<size_t>(i)]);
    FEXT[e] = fc[m];
    DISP[e] = dc[m];
  }
  return 0;
}

}  // namespace kx
