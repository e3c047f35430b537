#include "section/local.h"

#include <algorithm>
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

// Transverse steel stress at the crack: strain at the crack eTc, its net
// part eTn.
double trans_stress(const Steel& T, int steelHyst, double eTc, double eTn) {
  double mag = T.Es * std::fabs(eTn);
  if (steelHyst > 0) {
    if (std::fabs(eTc) <= T.esh || steelHyst == 3)
      mag = std::min(mag, T.fy);
    else
      mag = std::min(mag, T.fy + T.Esh * (std::fabs(eTc) - T.esh));
  }
  return eTn < 0 ? -mag : mag;
}

// The climbing steps of the crack-strain search from increment d at step
// counter: the increment of the next step and of steps 300 and 301.
void climb(double d, int counter, double& dNext, double& d300, double& d301) {
  for (int c = counter; c < 301; ++c) {
    d += c == 3 ? 0.0005 : 0.001;
    if (c == counter) dNext = d;
    if (c + 1 == 300) d300 = d;
  }
  d301 = d;
}

// Whether every climbing step with an increment in [dA, dB] keeps both
// components unruptured and the carried stress below half the target (so
// neither within the tolerance nor at the target), with the longitudinal
// stress fixed at fLc. The strains at the crack grow with the increment
// (in floating point as well), so their extremes lie at dA and dB, and the
// transverse stress is at most Es times the largest net strain.
bool climb_stays_below(const Steel& Ls, const Steel& Ts, double offT, double freeS, double eT, double eL0,
                       double c2, double s2, double fLc, double S0, double dA, double dB) {
  double tMax = 0;
  for (const double d : {dA, dB}) {
    if (!(std::fabs(eL0 + d * c2) < Ls.eu)) return false;
    const double eTc = eT + d * s2;
    if (!(std::fabs(eTc) < Ts.eu)) return false;
    tMax = std::max(tMax, std::fabs(eTc - offT - freeS));
  }
  const double Smax = Ls.rho * fLc * c2 + Ts.rho * (Ts.Es * tMax) * s2;
  return S0 > 1e-12 && Smax <= 0.5 * S0;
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

  double ca, sa;
  if (A.k == 1 && A.hasCosSin) {
    ca = A.cosTheta;
    sa = A.sinTheta;
  } else {
    const double a = A.k == 1 ? A.theta : A.theta + 1.5707963267948966;
    ca = std::cos(a);
    sa = std::sin(a);
  }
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
    // The bar law and the parts of the strains at the crack that do not
    // change during the search.
    const RebarLaw law = rebar_law(A.steelHyst, A.buckling, Ls.fy, Ls.fu, Ls.Es, Ls.Esh, Ls.esh, lt.LDb);
    const double eL0 = A.slNet + ep + A.freeS;
    // The search tries strains of the one committed bar history; the
    // inputs are held in locals, since the stores into L below could
    // otherwise be taken to change them.
    const RebarTrial bar = rebar_trial(law, L.smlC);
    const double freeS = A.freeS, eT = A.eT, offST = L.offST;
    const bool keep = A.k == 1;
    double d = 1e-7, step = 0;
    int counter = 2, mode = 1;
    bool first = true;
    // The stresses of the last step evaluated: the search returns them.
    double fLc = 0, fTc = 0, Sc = 0;
    for (;;) {
      const double eLc = eL0 + d * c2;
      if (std::fabs(eLc) >= Ls.eu) {
        rupL = true;
        rupLsign = sgn(eLc);
        break;
      }
      const double eLn = eLc - ep - freeS;
      fLc = rebar_stress(bar, eLn);
      const double eTc = eT + d * s2;
      if (shearFail || std::fabs(eTc) >= Ts.eu) {
        rupT = true;
        mark_rupT(sgn(eTc));
        break;
      }
      const double eTn = eTc - offST - freeS;
      fTc = trans_stress(Ts, A.steelHyst, eTc, eTn);
      Sc = Ls.rho * fLc * c2 + Ts.rho * fTc * s2;
      double err;
      if (std::fabs(Sc) > 1e-12)
        err = std::fabs((Sc - S0) / Sc);
      else
        err = std::fabs(S0) > 1e-12 ? 1.0 : 0.0;
      if (keep) {
        L.csL = eLc;
        L.csLs = fLc;
        L.csT = eTc;
        L.csTs = fTc;
      }
      if (err <= 0.00005 || (mode != 3 && err <= 0.0001)) break;
      const double dWas = d;
      const int modeWas = mode;
      if (first) {
        if (std::fabs(Sc - S0) < 0.001) break;
        step = 0.0001;
        first = false;
      } else {
        if (counter >= 301) break;
        if (mode == 1) {
          if (Sc < S0) {
            step = counter == 3 ? 0.0005 : 0.001;
            // Climbing over a fractured bar: when no step before the last
            // can rupture a component, reach the target or come within the
            // tolerance, the search ends at the last step; only that step
            // is evaluated. (A fractured bar stays fractured as the crack
            // opens further: its stress is the same at every larger
            // increment.)
            const bool lFractured = law.v != 0 && (ep > 999 || eLn + ep > law.eu);
            if (lFractured && counter < 299) {
              double dNext = 0, d300 = 0, d301 = 0;
              climb(d, counter, dNext, d300, d301);
              if (climb_stays_below(Ls, Ts, offST, freeS, eT, eL0, c2, s2, fLc, S0, dNext, d300)) {
                d = d301;
                counter = 301;
                continue;
              }
            }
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
      // Held at the floor (a crack that would have to close): every further
      // step evaluates the same increment in the same mode, up to the limit.
      if (d == dWas && mode == modeWas && !first && counter < 301) counter = 301;
    }
    if (!rupL && !rupT) {
      // The search ended at a step it evaluated: its results.
      double vci = Ls.rho * (fLc - fsL) * ca * sa;
      vci += Ts.rho * (fTc - fsT) * sa * (-ca);
      O.vci = vci;
      O.dcr = d;
      O.steps = counter;
      O.trans = Sc - avg;
      return;
    }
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
