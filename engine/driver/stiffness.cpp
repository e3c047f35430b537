/*
 * Turns the current section properties of the members into 6 x 6 global matrices and adds them to
 * the equation system. The stand-alone path maps each matrix to equation numbers and splits it
 * into triplets and the columns KR; a coupled run hands the same matrices to the coupling, still
 * numbered by degree of freedom.
 */
#include "driver/stiffness.h"

#include "driver/coupling.h"
#include "tables/geometry.h"
#include "tables/solution.h"
#include "tables/model.h"
#include "tables/state.h"

namespace kx {

// The bending terms are built from each other: b4 = 4EI/L, b6 = 6EI/L^2, b12 = 12EI/L^3, b2 =
// 2EI/L. With EI = 1 and L = 2 they are 2, 1.5, 1.5 and 1. L must not be 0.
void ELEMK(double a, double EI, double L, double c, double s, double k[6][6]) {
  const double b4 = 4.0 * EI / L;
  const double b6 = 1.5 * b4 / L;
  const double b12 = 2.0 * b6 / L;
  const double b2 = 0.5 * b4;
  const double k11 = a * c * c + b12 * s * s;
  const double k22 = a * s * s + b12 * c * c;
  const double k12 = (a - b12) * c * s;
  const double u[6][6] = {
      {k11, k12, -b6 * s, -k11, -k12, -b6 * s},
      {0, k22, b6 * c, -k12, -k22, b6 * c},
      {0, 0, b4, b6 * s, -b6 * c, b2},
      {0, 0, 0, k11, k12, b6 * s},
      {0, 0, 0, 0, k22, -b6 * c},
      {0, 0, 0, 0, 0, b4},
  };
  // Only the upper triangle of u is filled in; the zeros below it are never read.
  for (int i = 0; i < 6; ++i)
    for (int j = i; j < 6; ++j) k[i][j] = k[j][i] = u[i][j];
}

void MEMBERK(int m, int restart, double k[6][6], int dofs[6]) {
  const Model& M = MDL();
  const Geometry& G = GEO();
  const State& S = STATE();
  const bool chord = M.MODELOPT(OPT_GEOM_NONLIN) == 1 && restart == 0;
  const double L = chord ? S.MEMLEN0(m) : G.MEMLEN(m);
  const double Ec = M.MEMEC(m);
  const double A = restart == 1 ? M.MEMAREA0(m) : M.MEMAEFF(m);
  // Element type 9 gets no axial stiffness. The factor 0.001 turns N into kN.
  const double a = M.ELTYPE(M.MEMTYPE(m)) == 9 ? 0.0 : Ec * A * 0.001 / L;
  ELEMK(a, Ec * M.MEMIEFF(m) * 0.001, L, G.MEMCOS(m), G.MEMSIN(m), k);
  const int n1 = M.INC1(m), n2 = M.INC2(m);
  for (int d = 1; d <= 3; ++d) {
    dofs[d - 1] = dof(n1, d);
    dofs[d + 2] = dof(n2, d);
  }
}

void STIFFTRIP(const int& restart, double* tv, int* tr, int* tc, int& count, double* kr, int ldkr) {
  const Model& M = MDL();
  const Geometry& G = GEO();
  const int ndof = G.NDOF;
  auto KR = [&](int i, int s) -> double& { return kr[static_cast<size_t>(s - 1) * ldkr + (i - 1)]; };
  double k[6][6];
  int r[6];
  for (int m = 1; m <= M.NMEMB; ++m) {
    MEMBERK(m, restart, k, r);
    for (int i = 0; i < 6; ++i) r[i] = G.EQNUM(r[i]);
    for (int i = 0; i < 6; ++i) {
      for (int j = i; j < 6; ++j) {
        const double v = k[i][j];
        const int ri = r[i], rj = r[j];
        // Equation numbers need not rise along a member, so the pair is sorted to keep row <=
        // column.
        const int p = ri < rj ? ri : rj, q = ri < rj ? rj : ri;
        if (q <= ndof) {
          if (v != 0.0) {  // a NaN is written
            // Counted before writing, as the arrays are one-based. Members sharing a node leave
            // separate triplets for the same position.
            ++count;
            tv[count] = v;
            tr[count] = p;
            tc[count] = q;
          }
        } else {
          KR(p, q - ndof) += v;
          // Between two restrained equations both mirrored terms are stored, a diagonal term once.
          // With ndof = 10, equations 11 and 12 fill KR(11, 2) and KR(12, 1).
          if (p > ndof && ri != rj) KR(q, p - ndof) += v;
        }
      }
    }
  }
}

namespace {

// The member matrices into the coupling's matrices, cleared before (and,
// with begin, FEXT renumbered for the iteration).
void assemble_coupled(int restart, bool begin) {
  if (begin)
    COUPLEBEGIN(SOL().FEXT.data());
  else
    COUPLECLEAR();
  double k[6][6];
  int dofs[6];
  for (int m = 1; m <= MDL().NMEMB; ++m) {
    MEMBERK(m, restart, k, dofs);
    COUPLEADD(dofs, k);
  }
}

}  // namespace

void ASSEMBLE_SETUP(int restart) {
  if (CPL().active)
    assemble_coupled(restart, false);
  else
    ASSEMBLE(restart);
}

void ASSEMBLE(int restart) {
  Solution& W = SOL();
  if (CPL().active) {
    // A coupled run assembles into the coupling's own matrices.
    assemble_coupled(restart, restart != 1);
    return;
  }
  // STIFFTRIP only appends and adds, so terms left from the previous assembly would be counted
  // again.
  clear_stiffness();
  STIFFTRIP(restart, W.TRIPV.data(), W.TRIPR.data(), W.TRIPC.data(), W.NTRIP, W.KR.data(), W.LDKR);
}

}  // namespace kx
