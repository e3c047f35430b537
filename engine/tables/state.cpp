#include "tables/state.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kx {

namespace {
std::unique_ptr<State>& holder() {
  static std::unique_ptr<State> s = std::make_unique<State>();
  return s;
}

}  // namespace

void start_hist(LayHist& h) {
  h = LayHist{};
  h.offC = {-1e-6, -1e-6, 0};
  h.offT = {1e-6, 1e-6, 0};
  h.offE = {1e-6, 1e-6, 0};
  h.bd = {1, 1, 0};
  h.bt = {1, 1, 0};
}

void start_layer(LayerState& L, double Ec, double Est) {
  L = LayerState{};
  start_hist(L.c);
  L.t = L.c;
  L.Esec1 = L.Esec2 = Ec;
  L.EsecT = Est;
}

State& STATE() { return *holder(); }

void reset_state() { holder() = std::make_unique<State>(); }

void INITSTATE() {
  const Model& M = MDL();
  State& S = STATE();

  // Per DOF and per node.
  for (int k = 1; k <= 3 * M.NNODE; ++k) S.DISP(k) = 0;
  for (int n = 1; n <= M.NNODE; ++n)
    for (int k = 1; k <= 18; ++k) S.DYNSTATE(k, n) = 0;
  S.RAYA0 = S.RAYA1 = S.DTCRIT = 0;

  // Per member.
  Model& Mw = MDL();
  for (int m = 1; m <= M.NMEMB; ++m) {
    S.MEMLEN0(m) = S.MEMLEN(m);
    Mw.MEMAEFF(m) = S.MEMAPREV(m) = M.MEMAREA0(m);
    Mw.MEMIEFF(m) = S.MEMIPREV(m) = M.MEMINER0(m);
    S.MEMCORN(m) = S.MEMCORNP(m) = S.MEMCORM(m) = S.MEMCORMP(m) = S.MEMCORV(m) = S.MEMCORVP(m) = 0.001;
    S.MEMSGNN(m) = S.MEMSGNM(m) = S.MEMSGNV(m) = 0;
    S.MEMRLXN(m) = S.MEMRLXM(m) = S.MEMRLXV(m) = 0.5;
    for (int k = 1; k <= 6; ++k) S.MEMEND(k, m) = 0;
    for (int k = 1; k <= 7; ++k) S.MEMFPAIR(k, m) = 0;
    S.MEMFORCE(m) = 0;
    for (int k = 1; k <= 8; ++k) S.MEMSECT(k, m) = 0;
    for (int k = 1; k <= 3; ++k) S.MEMDEF(k, m) = 0;
    for (int k = 1; k <= 4; ++k) S.MEMTEMP(k, m) = 0;
    Mw.MEMSP(m) = 0;
    S.MEMFAIL(m) = S.MEMSHWARN(m) = S.MSHEARFAIL(m) = S.MEMLFLAG(m) = S.MEMLCHK(m) = 0;
    S.CRACKFLAG(m) = S.TRANSRUPT(m) = 0;
    S.MEMECMIN(m) = S.MSHEAR(m) = S.MEMSECX(m) = 0;
    S.MEMDOWELF(1, m) = S.MEMDOWELF(2, m) = 0;
  }

  // Layer and bar tables: one allocation per run, sized by the layers of
  // each member's type.
  size_t nl = 1, nb = 1;
  for (int m = 1; m <= M.NMEMB; ++m) {
    int t = M.MEMTYPE(m);
    int ncl = (t >= 1 && t <= MAXMTYPE) ? M.NCLAY(t) : 0;
    int nsl = (t >= 1 && t <= MAXMTYPE) ? M.NSLAY(t) : 0;
    S.layOff(m) = static_cast<int>(nl) - 1;
    S.layN(m) = ncl;
    nl += static_cast<size_t>(ncl);
    S.barOff(m) = static_cast<int>(nb) - 1;
    S.barN(m) = nsl;
    nb += static_cast<size_t>(nsl);
  }
  S.lay.assign(nl, LayerState{});
  S.bar.assign(nb, BarState{});

  for (int m = 1; m <= M.NMEMB; ++m) {
    int t = M.MEMTYPE(m);
    double Est = (t >= 1 && t <= MAXMTYPE) ? M.MTREINF(t).Est : 0.0;
    for (int j = 1; j <= S.layN(m); ++j) {
      start_layer(LAY(m, j), M.MEMEC(m), Est);
    }
  }

  // Scalar blocks.
  S.HOTFAC.fill(1.0);
  S.RATEFAC.fill(1.0);

  // Detailed-output records of the listed members.
  size_t no = 1;
  S.outPos.fill(0);
  for (int p = 1; p <= M.NMOUT; ++p) {
    int m = M.MOUTLIST(p);
    int n = (m >= 1 && m <= M.NMEMB) ? S.layN(m) : 0;
    S.outOff(p) = static_cast<int>(no) - 1;
    S.outN(p) = n;
    no += static_cast<size_t>(n);
    if (m >= 1 && m <= M.NMEMB && S.outPos(m) == 0) S.outPos(m) = p;
  }
  S.out.assign(no, LayerOut{});

  for (int k = 1; k <= 3; ++k) S.CONVCNT(k) = 0;
}

namespace {

// A steel history that has not fractured keeps the extremes of the strain
// it ended the stage at (a fracture strain is stored as +-100) and its
// last stress.
void commit_extremes(BarHist& h, int frac, double strain, double stress) {
  if (frac == 0 && std::abs(strain) < 99.0) {
    h.emax = std::max(h.emax, strain);
    h.emin = std::min(h.emin, strain);
    h.sr = stress;
  }
}

}  // namespace

void commit_layer(LayerState& L) {
  L.c = L.t;
  if (L.smlFracC == 0) L.smlFracC = L.smlFracT;
  L.smlC = L.smlT;
  L.smlPrev = L.smlStrain;
  L.stPrev = L.estT;
  commit_extremes(L.smlC, L.smlFracC, L.smlStrain, L.smlStress);
}

void commit_bar(BarState& B) {
  if (B.fracC == 0) B.fracC = B.fracT;
  B.c = B.t;
  B.prev = B.strain;
  commit_extremes(B.c, B.fracC, B.strain, B.stress);
}

}  // namespace kx
