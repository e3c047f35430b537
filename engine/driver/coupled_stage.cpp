// End of a load stage in a coupled run: the handshake with the coordinator
// and, after the first stage of a dynamic run, the exchange of masses and
// eigenvalues that gives the periods, the Rayleigh damping and the eigen
// results file.
#include <vector>

#include "driver/coupling.h"
#include "driver/dynamic.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "tables/model.h"
#include "tables/state.h"
#include "output/writee5e.h"

namespace kx {

namespace {

// The masses of the dynamic set-up (EQMASS in the numbering of the
// coupling's stiffness list) go out; the Rayleigh coefficients formed from
// the coordinator's eigenvalues become those of the time steps.
void dynamic_exchange() {
  Model& M = MDL();
  Dyn& D = DYN();
  State& S = STATE();
  CoupledDynamics d;
  // Without structural damping the ratios are 0 (as the dynamic set-up
  // leaves them).
  d.XI1 = M.MODELOPT(OPT_DAMPING) == 0 ? 0.0 : M.XI1;
  d.XI2 = M.MODELOPT(OPT_DAMPING) == 0 ? 0.0 : M.XI2;
  d.MODE1 = M.MODE1;
  d.MODE2 = M.MODE2;
  COUPLEDYN(D.EQMASS.data(), d);
  M.XI2 = d.XI2;
  M.MODE2 = d.MODE2;
  Coupling& c = CPL();
  // The exchange gives Rayleigh damping whatever the damping option: the
  // time steps use it whenever a ratio is not 0.
  S.RAYA0 = d.RAYA0;
  S.RAYA1 = d.RAYA1;
  D.DAMPOPT = 1;
  D.DAMPFLAG = d.XI1 != 0.0 || d.XI2 != 0.0;

  E5EInput e;
  e.n = c.NEIG;
  e.mass_coef = d.RAYA0;
  e.stiff_coef = d.RAYA1;
  e.mode1 = d.MODE1;
  e.mode2 = d.MODE2;
  e.xi1 = d.XI1;
  e.xi2 = d.XI2;
  e.massfac = M.MASSFAC;
  e.nnode = M.NNODE;
  e.dampopt = 1;
  e.period.assign(d.PERIOD.begin() + 1, d.PERIOD.end());
  e.ratio.assign(d.DAMPING.begin() + 1, d.DAMPING.end());
  e.dofmass.assign(D.DOFMASS.begin() + 1, D.DOFMASS.end());
  e.strname = M.STRNAME;
  e.lcname1 = M.LCNAME(1);
  e.modelfmt = 2;
  WRITEE5E(e);
  c.EIGVAL.assign(1, 0.0);
}

}  // namespace

void COUPLED_STAGE_END(int n) {
  const Model& M = MDL();
  Solution& W = SOL();
  State& S = STATE();
  COUPLESTAGE({W.FEXT.data(), W.FINT.data(), S.DISP.data(), S.SUPREAC.data()});
  const bool dynamic = dynamic_mode(M.IANMODE);
  if (dynamic && n == 1 && STG().eigen_done == 0 && W.DYNRESTART == 0) dynamic_exchange();
}

}  // namespace kx
