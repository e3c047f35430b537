// Member stiffness of the plane frame in global axes, written as triplets of
// the upper free-free triangle plus the dense columns KR of the restrained
// equations.
#pragma once

namespace kx {

// The 6 x 6 global stiffness of a plane frame element (X1 Y1 R1 X2 Y2 R2)
// with axial stiffness a = EA / L, bending stiffness EI (kN-mm2), length L
// and direction c, s.
void ELEMK(double a, double EI, double L, double c, double s, double k[6][6]);

// The global stiffness k of member m from its current section properties
// (as STIFFTRIP takes them) and its nodal degrees of freedom dofs (X1 Y1 R1
// X2 Y2 R2, each 3 (node - 1) + d).
void MEMBERK(int m, int restart, double k[6][6], int dofs[6]);

// Builds the global stiffness of every member from its current section
// properties: MEMAEFF (MEMAREA0 when restart is 1), MEMIEFF, MEMEC; length
// MEMLEN0 with the Geometric Nonlinearity option 1 (restart 0), else MEMLEN.
// Terms of two free equations that are not exactly 0 are appended as
// (value, row <= column) triplets to tv/tr/tc (one-based) after entry count;
// terms touching a restrained equation are added into KR (column-major,
// ldkr rows, column s = equation NDOF + s). The caller clears the triplets,
// the count and KR beforehand.
void STIFFTRIP(const int& restart, double* tv, int* tr, int* tc, int& count, double* kr, int ldkr);

// STIFFTRIP into the run's work arrays (SOL()), after clearing them. A
// coupled run assembles the member matrices into the coupling instead
// (COUPLEBEGIN and COUPLEADD; restart 1 only clears its matrices first and
// leaves FEXT alone).
void ASSEMBLE(int restart);
// The stiffness passes of the start-up of a restart: like ASSEMBLE, but a
// coupled run only clears its matrices before the members, whatever
// restart is, and never touches FEXT.
void ASSEMBLE_SETUP(int restart);

}  // namespace kx
