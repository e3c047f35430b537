// Test and benchmark support: a one-member model with a rectangular layered
// section filled straight into the model tables.
#pragma once
#include <cmath>
#include <vector>

#include "tables/model.h"
#include "tables/state.h"

namespace kxtest {

struct BarSpec {
  double Ys, As, Fy = 400, Es = 200000, Fu = 600, esh = 10, eu = 100;  // esh, eu in milli-strain
};

struct SectionSpec {
  double b = 300, H = 500;
  int nl = 50;
  double fc = 30, ft = 3, Ec = 30000, e0 = 0.002, MU = 0, Agg = 10;
  double RhoT = 0;
  std::vector<BarSpec> bars;
};

// A single 500 mm layer of normal-strength concrete with transverse steel
// (the section of the layer-update tests).
inline SectionSpec stirruped_layer() {
  SectionSpec sp;
  sp.nl = 1;
  sp.H = 500;
  sp.fc = 35;
  sp.ft = 1.95;
  sp.Ec = 26400;
  sp.Agg = 20;
  sp.RhoT = 0.0035;
  return sp;
}

// Member 1 of type 1 with the section; options as given (all others 0).
inline void make_section(const SectionSpec& s) {
  kx::reset_model();
  kx::reset_state();
  kx::Model& M = kx::MDL();
  M.NMEMB = 1;
  M.NMTYPE = 1;
  M.NNODE = 2;
  M.MEMTYPE(1) = 1;
  M.MAXITER = 100;
  M.IANMODE = 1;
  M.IANTYPE = 1;
  kx::ConcreteProps& c = M.MTCONC(1);
  c.fc = s.fc;
  c.ft = s.ft;
  c.Ec = s.Ec;
  c.e0 = s.e0;
  c.MU = s.MU;
  c.Cc = 1e-5;
  c.Agg = s.Agg;
  c.Dens = 2400;
  M.MEMEC(1) = s.Ec;
  M.NCLAY(1) = s.nl;
  M.NSLAY(1) = static_cast<int>(s.bars.size());
  kx::SmearedReinf& r = M.MTREINF(1);
  r.Cs = 1.15e-5;
  r.noTrans = s.RhoT > 0 ? 0 : 1;
  if (s.RhoT > 0) {
    r.Fyt = 400;
    r.Fut = 600;
    r.Est = 200000;
    r.St = 150;
    r.Dbt = 10;
    r.esht = 10;
    r.eut = 100;
    r.Esht = 1000 * (r.Fut - r.Fyt) / (r.eut - r.esht);
  }
  const double dc = s.H / s.nl;
  for (int i = 1; i <= s.nl; ++i) {
    kx::ConcLayer& L = M.LAYERTAB(i, 1);
    L.Dc = dc;
    L.Wc = s.b;
    L.yL = (i - 0.5) * dc;
    L.RhoT = s.RhoT;
    L.Smx = L.Smy = s.H;
    L.tbond = s.RhoT > 0 ? 4 * s.RhoT / 10 : 0;
  }
  double Ac = s.b * s.H;
  for (size_t k = 0; k < s.bars.size(); ++k) {
    kx::RebarLayer& B = M.REBARTAB(static_cast<int>(k) + 1, 1);
    const BarSpec& bs = s.bars[k];
    B.Ys = bs.Ys;
    B.As = bs.As;
    B.Db = 20;
    B.Fy = bs.Fy;
    B.Fu = bs.Fu;
    B.Es = bs.Es;
    B.esh = bs.esh;
    B.eu = bs.eu;
    B.Esh = 1000 * (bs.Fu - bs.Fy) / (bs.eu - bs.esh);
    B.LDb = 10;
    // bond zone: layers within 7.5 Db of the bar
    double hz = 0;
    for (int i = 1; i <= s.nl; ++i)
      if (std::fabs(M.LAYERTAB(i, 1).yL - bs.Ys) <= 7.5 * B.Db) hz += s.b * dc;
    for (int i = 1; i <= s.nl; ++i) {
      kx::ConcLayer& L = M.LAYERTAB(i, 1);
      if (std::fabs(L.yL - bs.Ys) <= 7.5 * B.Db && hz > 0) {
        L.RhoL += bs.As / hz;
        L.Fy = bs.Fy;
        L.Es = bs.Es;
        L.Fu = bs.Fu;
        L.bond += 4 * (bs.As / hz) / B.Db;
        if (L.nearest == 0 || std::fabs(L.yL - bs.Ys) < std::fabs(L.yL - M.REBARTAB(L.nearest, 1).Ys))
          L.nearest = static_cast<int>(k) + 1;
      }
    }
    r.RhoLtot += bs.As / Ac;
  }
  M.MTPROP(1).H = s.H;
  M.MTPROP(1).Ac = Ac;
  M.MEMAREA0(1) = Ac;
  kx::INITSTATE();
}

}  // namespace kxtest
