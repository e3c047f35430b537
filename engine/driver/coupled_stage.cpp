// End of a load stage in a coupled run: the handshake with the coordinator
// and, after the first stage of a dynamic run, the exchange of masses and
// eigenvalues that gives the periods, the Rayleigh damping and the eigen
// results file.
#include <vector>

#include "driver/coupling.h"
#include "driver/geometry.h"
#include "driver/solution.h"
#include "driver/stage_hooks.h"
#include "driver/stages.h"
#include "input/loads.h"
#include "input/model.h"
#include "input/state.h"
#include "output/writee5e.h"

namespace kx {

namespace {

// The lumped masses of the free equations (kg), one-based in equation order
// (the coupled numbering in the condensed scheme, like its stiffness list):
// the self-weight mass times the mass factor plus the added mass of the
// directions flagged for it, on the translations that are not restrained.
// The same rule as the dynamic set-up (DYNSETUP) uses for EQMASS.
std::vector<double> free_masses(std::vector<double>& dofmass) {
  const Model& M = MDL();
  const Geometry& G = GEO();
  const Loads& L = LDS();
  const Coupling& c = CPL();
  auto eq = [&](int k) { return c.ISCHEME == 2 ? c.cond.IMAP[static_cast<size_t>(k)] : G.EQNUM(k); };
  std::vector<double> eqmass(static_cast<size_t>(G.NDOFT) + 1, 0.0);
  dofmass.assign(static_cast<size_t>(G.NDOFT), 0.0);
  for (int n = 1; n <= M.NNODE; ++n)
    for (int d = 1; d <= 2; ++d) {
      if (M.RESTR(d, n) == 1) continue;
      const int flag = d == 1 ? L.MFLAGX(n) : L.MFLAGY(n);
      const double m = G.NODEMASS(n) * M.MASSFAC + flag * L.LMASS(n);
      eqmass[static_cast<size_t>(eq(dof(n, d)))] = m;
      dofmass[static_cast<size_t>(dof(n, d) - 1)] = m;
    }
  return eqmass;
}

void dynamic_exchange() {
  Model& M = MDL();
  std::vector<double> dofmass;
  const std::vector<double> eqmass = free_masses(dofmass);
  CoupledDynamics d;
  // Without structural damping the ratios are 0 (as the dynamic set-up
  // leaves them).
  d.XI1 = M.MODELOPT(OPT_DAMPING) == 0 ? 0.0 : M.XI1;
  d.XI2 = M.MODELOPT(OPT_DAMPING) == 0 ? 0.0 : M.XI2;
  d.MODE1 = M.MODE1;
  d.MODE2 = M.MODE2;
  COUPLEDYN(eqmass.data(), d);
  M.XI2 = d.XI2;
  M.MODE2 = d.MODE2;
  Coupling& c = CPL();
  c.RAYA0 = d.RAYA0;
  c.RAYA1 = d.RAYA1;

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
  e.dofmass = dofmass;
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
  const bool dynamic = M.IANMODE == 3 || M.IANMODE == 4;
  if (dynamic && n == 1 && STG().eigen_done == 0 && W.DYNRESTART == 0) dynamic_exchange();
}

}  // namespace kx
