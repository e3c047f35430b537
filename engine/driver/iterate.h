// The iterations of one load stage: a total-displacement iteration with
// member correction loads, repeated until the convergence factor has been
// below the limit twice in a row or the iteration limit is reached.
#pragma once

namespace kx {

// Runs the iterations of stage n (counter from 1) after the stage head has
// built the stage loads (STG(): NODELOAD, PRESDISP, MEMFEF, MEMPRESTR), the
// stage-start values MEMEPSF, MEMKAPF and cleared LINKSHEAR and MEMSHCNT
// (SOL()), and set AVGFAC. Leaves DISP, SUPREAC, MEMEND, MEMFPAIR, MEMDEF,
// ITER and the last factor for the end of the stage.
void ITERATE(int n);

// Convergence factor of the iteration just made (criteria 1 to 3), before
// the limits of iterations 1 and 2.
double CONVFACTOR();

// The console lines of one iteration.
void ITERLINE(int iter, double factor);

}  // namespace kx
