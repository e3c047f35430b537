// The solve step of an iteration: loads of the prescribed displacements, the
// sparse direct solve for the total displacements of the free equations, the
// support reactions and the expansion of DISP and SUPREAC to nodal order.
#pragma once

namespace kx {

// Converts the triplets of the work arrays to cleaned compressed rows (every
// free equation keeps its diagonal entry). Nothing in a coupled run.
void TOCSR();

// Solves K u = FEXT - KR u_p. On entry DISP(NDOF+1..NDOFT) holds the
// prescribed displacements in equation order and FEXT the loads in equation
// order; on exit DISP and SUPREAC are in nodal order. A solver failure prints
// the solver's error lines and stops the run. In a coupled run the exchange
// with the coordinator (COUPLEXCH) takes the place of the sparse solve.
void SOLVE();

// The sparse solve alone on the compressed rows of the work arrays: returns
// the solver's error code (0 on success); x receives the NDOF displacements.
int SPSOLVE(double* rhs, double* x);

// The steps of SPSOLVE one by one: SPINIT sets up a fresh solver handle;
// SPPHASE runs one phase on the compressed rows of the work arrays (11
// analysis, 22 factorisation, 33 solve, -1 release) and returns its error
// code.
void SPINIT();
int SPPHASE(int phase, double* rhs, double* x);

}  // namespace kx
