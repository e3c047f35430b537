#include "tables/state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "tables/tables.h"

namespace kx {

namespace {
TableSet<State>& holder() {
  static TableSet<State> s;
  return s;
}

bool everyMemberLayers = false;

// Whether INITSTATE gives member m of the layered analysis its layers.
bool layers_at_start(int m) { return everyMemberLayers || layered_section(m); }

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

LayerStore& LayerStore::operator=(const LayerStore& o) {
  if (this == &o) return *this;
  startOf = o.startOf;
  start = o.start;
  block = o.block;
  own = o.own;
  for (int m = 0; m <= MAXMEMB; ++m) {
    const LayerState* p = o.at(m);
    const size_t k = static_cast<size_t>(m);
    if (p == nullptr)
      at(m) = nullptr;
    else if (k < o.own.size() && !o.own[k].empty() && p == o.own[k].data())
      at(m) = own[k].data();
    else
      at(m) = block.data() + (p - o.block.data());
  }
  return *this;
}

LayerState* own_layers(int m) {
  State& S = STATE();
  LayerStore& L = S.layers;
  if (L.at(m) != nullptr || S.layN(m) <= 0) return L.at(m);
  std::vector<LayerState>& b = L.own[static_cast<size_t>(m)];
  b.assign(static_cast<size_t>(S.layN(m)), start_layer_of(m));
  L.at(m) = b.data();
  return b.data();
}

void set_layer_temp(int m, int j, double t) {
  if (!has_layers(m) && t == 0.0 && !std::signbit(t)) return;
  LAY(m, j).temp = t;
}

bool layered_section(int m) {
  const Model& M = MDL();
  const int t = M.MEMTYPE(m);
  if (t >= 1 && t <= MAXMTYPE && M.ELTYPE(t) == 9) return false;
  const int et = M.METYPE(m);
  return et < 2 || et > 4;
}

void set_layers_for_every_member(bool on) { everyMemberLayers = on; }

void reset_state() { holder().renew(); }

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

  // Bar tables: one allocation per run, sized by the bar layers of each
  // member's type; the layer counts of the members.
  size_t nb = 1;
  for (int m = 1; m <= M.NMEMB; ++m) {
    int t = M.MEMTYPE(m);
    int ncl = (t >= 1 && t <= MAXMTYPE) ? M.NCLAY(t) : 0;
    int nsl = (t >= 1 && t <= MAXMTYPE) ? M.NSLAY(t) : 0;
    S.layN(m) = ncl;
    S.barOff(m) = static_cast<int>(nb) - 1;
    S.barN(m) = nsl;
    nb += static_cast<size_t>(nsl);
  }
  S.bar.assign(nb, BarState{});

  // Start layers: one for each distinct pair of concrete modulus and
  // transverse-steel modulus (compared bit for bit, so a member's start
  // layer is exactly the one it would have been given).
  LayerStore& Ls = S.layers;
  Ls.start.clear();
  for (int m = 1; m <= M.NMEMB; ++m) {
    int t = M.MEMTYPE(m);
    double Ec = M.MEMEC(m);
    double Est = (t >= 1 && t <= MAXMTYPE) ? M.MTREINF(t).Est : 0.0;
    int found = -1;
    for (size_t k = Ls.start.size(); k-- > 0 && found < 0;) {
      const LayerState& L = Ls.start[k];
      if (std::memcmp(&L.Esec1, &Ec, sizeof Ec) == 0 && std::memcmp(&L.EsecT, &Est, sizeof Est) == 0)
        found = static_cast<int>(k);
    }
    if (found < 0) {
      found = static_cast<int>(Ls.start.size());
      Ls.start.emplace_back();
      start_layer(Ls.start.back(), Ec, Est);
    }
    Ls.startOf(m) = found;
  }

  // Layer blocks. The layered analysis evaluates the section of every
  // member that is neither a link nor a truss in every iteration: those
  // members get their layers at once, in one block. Every other member (and
  // every member in the effective-stiffness analyses) gets its layers on
  // first use.
  Ls.at.fill(nullptr);
  Ls.block.clear();
  Ls.own.clear();
  Ls.own.resize(static_cast<size_t>(M.NMEMB) + 1);
  if (M.IANTYPE < 2 || M.IANTYPE > 5) {
    size_t nl = 0;
    for (int m = 1; m <= M.NMEMB; ++m)
      if (layers_at_start(m)) nl += static_cast<size_t>(S.layN(m));
    Ls.block.reserve(nl);
    for (int m = 1; m <= M.NMEMB; ++m) {
      if (!layers_at_start(m) || S.layN(m) <= 0) continue;
      Ls.at(m) = Ls.block.data() + Ls.block.size();
      Ls.block.insert(Ls.block.end(), static_cast<size_t>(S.layN(m)), start_layer_of(m));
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
