#include "section/local.h"

#include <cmath>

#include "runtime/runtime.h"
#include "section/rebar.h"

namespace kx {

namespace {

struct Steel {
  double rho = 0, fy = 0, fu = 0, Es = 0, Esh = 0, esh = 0, eu = 0;
};

double sgn(double v) { return v < 0 ? -1.0 : 1.0; }

// Strain of the trilinear law at stress f (|f| < fu).
double tri_strain(const Steel& s, double f) {
  const double a = std::fabs(f);
  if (a < s.fy) return f / s.Es;
  if (a == s.fy || !(s.Esh > 0)) return sgn(f) * s.esh;
  return sgn(f) * ((a - s.fy) / s.Esh + s.esh);
}

double hardening_strain(double esh, double fy, double Es) {
  return esh <= fy / Es ? 1.001 * fy / Es : esh;
}

}  // namespace

void LOCAL(const LocalIn& A, double& fsL, double& fsT, const HotFac& H, const RateFac& R, LayerState& L,
           LocalOut& O, LocalWarn& W) {
  const ConcLayer& lt = *A.lay;
  const SmearedReinf& rf = *A.reinf;
  O = LocalOut{};

  Steel Ls, Ts;
  if (lt.RhoL > 0 && lt.Es * H.f[7] <= 1 && !W.es) {
    con_item("ES=0 IN LOCAL");
    W.es = true;
  }
  // Without a modulus the longitudinal steel has no strain law at the crack:
  // it takes no part (rather than dividing by zero).
  const bool hasL = lt.RhoL > 0 && lt.Es > 0;
  const bool hasT = rf.noTrans != 1 && lt.RhoT >= 1e-6 && rf.Est > 0;
  if (hasL) {
    Ls.rho = lt.RhoL;
    Ls.fy = lt.Fy * H.f[5] * R.f[1];
    Ls.fu = lt.Fu * H.f[6] * R.f[2];
    Ls.Es = lt.Es * H.f[7];
    Ls.Esh = lt.Esh * H.f[7];
    Ls.esh = hardening_strain(lt.esh * 0.001, Ls.fy, Ls.Es);
    // Without a hardening modulus the bar has no rupture strain of its own.
    Ls.eu = Ls.Esh > 0 ? (Ls.fu - Ls.fy) / Ls.Esh + Ls.esh : 1e30;
    if (Ls.Esh <= 1 && !W.eshL) {
      con_item("ESHML=0 IN LOCAL");
      W.eshL = true;
    }
  }
  if (hasT) {
    Ts.rho = lt.RhoT;
    Ts.fy = rf.Fyt * H.f[5] * L.rateFyT;
    Ts.fu = rf.Fut * H.f[6] * L.rateFuT;
    Ts.Es = rf.Est * H.f[7];
    Ts.Esh = rf.Esht * H.f[7];
    Ts.esh = hardening_strain(rf.esht * 0.001, Ts.fy, Ts.Es);
    if (A.transModel == 1)
      Ts.eu = Ts.Esh > 0 ? (Ts.fu - Ts.fy) / Ts.Esh + Ts.esh : 1e30;
    else
      Ts.eu = rf.eut * 0.001;
    if (A.transModel == 1 && Ts.Esh <= 1 && !W.eshT) {
      con_item("ESHMT=0 IN LOCAL");
      W.eshT = true;
    }
  }

  const double a = A.k == 1 ? A.theta : A.theta + 1.5707963267948966;
  const double ca = std::cos(a), sa = std::sin(a);
  const double c2 = ca * ca, s2 = sa * sa;
  const bool shearFail = A.shearFail != 0;
  const double ep = L.smlC.ep;

  bool rupL = hasL && (std::fabs(A.exAvg) >= Ls.eu || L.smlFracC != 0);
  bool rupT = hasT && (std::fabs(A.eT) >= Ts.eu || shearFail);
  double rupLsign = sgn(A.exAvg);

  auto mark_rupT = [&](double sg) {
    fsT = sg * 0.001 * Ts.fy;
    L.csT = sg * 100;
    L.csTs = sg * 0.001 * Ts.fy;
  };

  // Both components: search for the crack strain increment.
  if (hasL && hasT && !rupL && !rupT) {
    const double S0 = A.f1 + Ls.rho * fsL * c2 + Ts.rho * fsT * s2;
    const double avg = Ls.rho * fsL * c2 + Ts.rho * fsT * s2;
    double d = 1e-7, step = 0;
    int counter = 2, mode = 1;
    bool first = true;
    for (;;) {
      const double eLc = A.slNet + ep + A.freeS + d * c2;
      if (std::fabs(eLc) >= Ls.eu) {
        rupL = true;
        rupLsign = sgn(eLc);
        break;
      }
      BarHist h = L.smlC;
      h.ep = ep;
      double fu = Ls.fu, Esh = Ls.Esh;
      const double fLc = REBAR(A.steelHyst, A.buckling, 1, eLc - ep - A.freeS, h, Ls.fy, fu, Ls.Es, Esh,
                               Ls.esh, lt.LDb);
      double vci = Ls.rho * (fLc - fsL) * ca * sa;
      const double eTc = A.eT + d * s2;
      if (shearFail || std::fabs(eTc) >= Ts.eu) {
        rupT = true;
        mark_rupT(sgn(eTc));
        break;
      }
      const double eTn = eTc - L.offST - A.freeS;
      double mag = Ts.Es * std::fabs(eTn);
      if (A.steelHyst > 0) {
        if (std::fabs(eTc) <= Ts.esh || A.steelHyst == 3)
          mag = std::min(mag, Ts.fy);
        else
          mag = std::min(mag, Ts.fy + Ts.Esh * (std::fabs(eTc) - Ts.esh));
      }
      const double fTc = eTn < 0 ? -mag : mag;
      vci += Ts.rho * (fTc - fsT) * sa * (-ca);
      const double Sc = Ls.rho * fLc * c2 + Ts.rho * fTc * s2;
      double err;
      if (std::fabs(Sc) > 1e-12)
        err = std::fabs((Sc - S0) / Sc);
      else
        err = std::fabs(S0) > 1e-12 ? 1.0 : 0.0;
      if (A.k == 1) {
        L.csL = eLc;
        L.csLs = fLc;
        L.csT = eTc;
        L.csTs = fTc;
      }
      O.vci = vci;
      O.dcr = d;
      O.steps = counter;
      O.trans = Sc - avg;
      if (err <= 0.00005 || (mode != 3 && err <= 0.0001)) break;
      if (first) {
        if (std::fabs(Sc - S0) < 0.001) break;
        step = 0.0001;
        first = false;
      } else {
        if (counter >= 301) break;
        if (mode == 1) {
          if (Sc < S0) {
            step = counter == 3 ? 0.0005 : 0.001;
          } else {
            step = -0.0001;
            mode = 2;
          }
        } else if (mode == 2) {
          if (Sc > S0) {
            step = -0.0001;
          } else {
            step = 5e-6;
            mode = 3;
          }
        } else {
          if (Sc >= S0) break;
          step = 5e-6;
        }
      }
      d += step;
      if (d < 0) d = 1e-9;
      ++counter;
    }
    if (!rupL && !rupT) return;
    O = LocalOut{};
  }

  // The longitudinal steel alone (or beside ruptured transverse steel).
  if (hasL && !rupL && (!hasT || rupT)) {
    if (hasT) {
      L.csT = 0;
      L.csTs = 0.001 * Ts.fy;
    }
    if (std::fabs(ca) >= 1e-6) {
      const double fLc = fsL + A.f1 / (Ls.rho * c2);
      if (std::fabs(fLc) < Ls.fu) {
        L.csL = tri_strain(Ls, fLc);
        L.csLs = fLc;
        O.vci = sa * ca * Ls.rho * (fLc - fsL);
        O.trans = Ls.rho * (fLc - fsL) * c2;
        return;
      }
      rupL = true;
      rupLsign = sgn(fLc);
    } else if (!hasT || rupT) {
      return;  // a crack along the bars: the bars carry nothing across it
    }
  }

  if (hasL && rupL) {
    fsL = rupLsign * 0.001 * Ls.fy;
    L.csL = rupLsign * 100;
    L.csLs = rupLsign * 0.001 * Ls.fy;
  }

  // The transverse steel alone.
  if (hasT && !rupT && !shearFail && std::fabs(sa) >= 1e-6) {
    const double fTc = fsT + A.f1 / (Ts.rho * s2);
    if (std::fabs(fTc) < Ts.fu) {
      L.csT = tri_strain(Ts, fTc);
      L.csTs = fTc;
      O.vci = -sa * ca * Ts.rho * (fTc - fsT);
      O.trans = s2 * Ts.rho * (fTc - fsT);
    } else {
      mark_rupT(sgn(fTc));
    }
  }
}

}  // namespace kx
