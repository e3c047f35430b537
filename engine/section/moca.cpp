/*
 * Finds the axial force, shear force and moment of a layered member section from the strains at
 * its two faces, or searches by secant steps for the face strains that give a wanted axial force
 * and moment. MOCA drives it: start() fixes the inputs of the call, then each pass runs bars(),
 * layers_in_order() and sum() in that order. bars() zeroes the force totals and adds the steel,
 * and sum() adds the concrete, so each must run once per pass. A layer evaluation leaves its
 * warnings, text and exceptions in its result, and sum() replays them in layer order.
 */
#include "section/moca.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "section/layer.h"
#include "section/rebar.h"
#include "section/thermal.h"

namespace kx {

namespace {

// Limits x to -a .. a and keeps its sign; a must not be negative. A step of -0.0003 with a =
// 0.0001 becomes -0.0001.
double clampv(double x, double a) { return std::max(-a, std::min(a, x)); }

}  // namespace

// The flag latches after the first print, and start() replaces the whole Warn, so the line can
// appear again in the next call.
void SectionAnalysis::Warn::esh() {
  if (!eshm) con_item("ESHM=0 IN MOCA");
  eshm = true;
}

void SectionAnalysis::Warn::chk() {
  if (!check) con_item("CHECK MOCA");
  check = true;
}

void SectionAnalysis::start(int mode, int m, double V, double gam, double t, double dt, double prestrain,
                            int stage, int tempSw, int iterMark) {
  const Model& M = MDL();
  State& S = STATE();
  model_ = &M;
  state_ = &S;
  mode_ = mode;
  m_ = m;
  ty_ = M.MEMTYPE(m);
  h_ = M.MTPROP(ty_).H;
  ncl_ = S.layN(m);
  nsl_ = S.barN(m);
  ish_ = M.ISHEAR;
  oSteel_ = M.MODELOPT(OPT_STEEL_HYST);
  oBuck_ = M.MODELOPT(OPT_BUCKLING);
  // A rate divides by dt_, and t > 0 keeps rates off at time zero, where no earlier strain exists
  // to difference against.
  rateOn_ = M.MODELOPT(OPT_STRAIN_RATE) >= 1 && M.IANMODE >= 3 && t > 0;
  dt_ = dt;
  prestrain_ = prestrain;
  stage_ = stage;
  tempSw_ = tempSw;
  iterMark_ = iterMark;
  gsum_ = 0;
  gcount_ = 0;
  warn_ = Warn{};
  midRan_ = false;

  // Shear distribution.
  lmode_ = 1;
  midArmed_ = false;
  if (ish_ != 2 && ish_ != 3 && ish_ != 4) {
    const double h = h_;
    // The stirrup zone starts as the middle two thirds of the depth and only grows, to take in
    // each layer that has transverse steel. With h = 600 it is 100 to 500; a reinforced layer from
    // 40 to 80 moves the top to 40, so the depth becomes 460.
    double tb = h / 6, bb = 5 * h / 6;
    for (int i = 1; i <= ncl_; ++i) {
      const ConcLayer& lt = M.LAYERTAB(i, ty_);
      if (lt.RhoT > 1e-4) {
        tb = std::min(tb, lt.yL - lt.Dc / 2);
        bb = std::max(bb, lt.yL + lt.Dc / 2);
      }
    }
    distShear_ = true;
    shearV_ = V;
    shearDv_ = bb - tb;
  } else {
    distShear_ = false;
    lmode_ = 2;
    midArmed_ = ish_ == 4;
  }
  gmem_ = gam;
}

void SectionAnalysis::bars(double top, double bot) {
  const Model& M = MDL();
  State& S = STATE();
  const int m = m_, ty = ty_;
  const double h = h_;
  top_ = top;
  bot_ = bot;
  Nc_ = 0;
  Mc_ = 0;
  Vc_ = 0;

  double eslmax = 0, eslmin = 0;
  for (int k = 1; k <= nsl_; ++k) {
    const RebarLayer& rb = M.REBARTAB(k, ty);
    BarState& B = BAR(m, k);
    HotFac H;
    if (tempSw_ == 1) {
      HOTPROP(M.IAGGTYPE, B.temp, M.TREF, H);
      B.fyt = H.f[5];
    }
    double p = B.c.ep;
    // Strain varies linearly between the faces. What is left after the free strain and the stored
    // ep is the net strain given to the bar model.
    const double e = top + (bot - top) * rb.Ys / h - B.free - p;
    if (rateOn_) {
      double rate = (e + p - B.prev) / dt_;
      // A bar moving back towards zero strain counts as rate zero. Going from 0.003 to 0.002 in
      // 0.01 gives -0.1, and 0.002 * -0.1 = -0.0002 is below -1e-6, so the rate is 0.
      rate = (e + p) * rate < -1e-6 ? 0.0 : std::fabs(rate);
      RateFac R;
      RATEDIF(M.MODELOPT(OPT_STRAIN_RATE), 0, 0, rate, 0, 0, 0, 0, rb.Fy, rb.Fu, 0, 0, 20.0, 20.0, R);
      B.rateFy = R.f[1];
      B.rateFu = R.f[2];
    }
    const double fy = rb.Fy * H.f[5] * B.rateFy;
    double fu = rb.Fu * H.f[6] * B.rateFu;
    const double Es = rb.Es * H.f[7];
    double Esh = rb.Esh * H.f[7];
    const double esh = rb.esh * 0.001;
    if (!(Esh > 0)) warn_.esh();
    // Fracture strain: the start of hardening plus the strain needed to climb from fy to fu. With
    // fy 400, fu 600, Es 200000, Esh 2000 and esh 0.01 it is 0.1 + 0.01 = 0.11. If esh does not
    // exceed the yield strain 0.002, hardening starts at 0.002002 instead.
    const double eu = (fu - fy) / Esh + (esh > fy / Es ? esh : 1.001 * fy / Es);
    // REBAR gets an ep of at least 1e-12 in size; an exact zero becomes -1e-12. The net strain e
    // was formed before this, so it is unaffected.
    if (std::fabs(p) <= 1e-12) p = p > 0 ? 1e-12 : -1e-12;
    double stress;
    // A bar already marked as fractured skips the bar model. It keeps a thousandth of its yield
    // stress, and its strain of plus or minus 100 serves as a marker that also reaches the section
    // extremes below.
    if (B.fracC == 1 || B.fracC == -1) {
      stress = B.fracC * 0.001 * fy;
      B.strain = B.fracC * 100.0;
    } else {
      B.fracT = 0;
      const double tot = e + B.free + p;
      if (std::fabs(tot) > eu) {
        const int sg = tot >= 0 ? 1 : -1;
        B.fracT = sg;
        stress = sg * 0.001 * fy;
        B.strain = sg * 100.0;
      } else {
        // The model works on a copy, so B.c stays the starting point for every pass of the search
        // and only the trial state B.t changes. What REBAR leaves in hs.ep is added to the stored
        // ep, and sr is put back from B.c.
        BarHist hs = B.c;
        hs.ep = p;
        stress = REBAR(oSteel_, oBuck_, 1, e, hs, fy, fu, Es, Esh, esh, rb.LDb);
        hs.ep = B.c.ep + hs.ep;
        hs.sr = B.c.sr;
        B.t = hs;
        B.strain = B.c.ep + e;
      }
    }
    // This comes after the bar model, so a member failed in shear loses its bar stress while
    // strain and trial history are still updated.
    if (S.MSHEARFAIL(m) == 1) stress = 0.001 * fy;
    B.stress = stress;
    eslmax = std::max(eslmax, B.strain);
    eslmin = std::min(eslmin, B.strain);
    Nc_ += 0.001 * stress * rb.As;
    // A stress of 400 on 1000 mm2 is 400 kN; at depth 450 in a section 500 deep the arm is 200,
    // which gives 80000 kN-mm.
    Mc_ += 0.001 * stress * rb.As * (rb.Ys - h / 2);
  }
  S.MEMSECT(SECT_ESLMAX, m) = eslmax * 1000;
  S.MEMSECT(SECT_ESLMIN, m) = eslmin * 1000;

  // Shear mode 4: the mid-layer pass sets the member's reference shear
  // stress before the layers are evaluated.
  estmax_ = estmin_ = wmax_ = 0;
  midRan_ = midArmed_ && ncl_ >= 1;
  if (midRan_) {
    mid_ = LayerResult{};
    // Runs before any ordinary layer because those read the MSHEAR value it sets. Ten layers use
    // layer 5, and a single layer uses itself. Warnings can be printed directly here, as no other
    // layer is being evaluated.
    eval(std::max(1, ncl_ / 2), true, mid_, &warn_);
    estmax_ = std::max(estmax_, mid_.ey);
    estmin_ = std::min(estmin_, mid_.ey);
    wmax_ = std::max(wmax_, mid_.wcr);
  }
}

void SectionAnalysis::eval(int i, bool mid, LayerResult& r, Warn* direct) const {
  const Model& M = *model_;
  State& S = *state_;
  const int m = m_, ty = ty_, ish = ish_;
  const double h = h_, top = top_, bot = bot_, dt = dt_, gmem = gmem_;
  const ConcreteProps& cp = M.MTCONC(ty);
  const SmearedReinf& rf = M.MTREINF(ty);
  const ConcLayer& lt = M.LAYERTAB(i, ty);
  LayerState& L = LAY(m, i);
  // A mid-layer pass restores the layer's state afterwards (held only then:
  // the state is large).
  std::unique_ptr<LayerState> saved;
  // The copy has to be taken before the resets below, or the restore would bring back cleared
  // fracture flags.
  if (mid) saved = std::make_unique<LayerState>(L);
  L.smlFracT = 0;
  L.smlFracIter = 0;

  // The layer's shear stress in the distribution of the member's shear
  // force over the stirrup zone.
  if (distShear_) L.shear = lt.RhoT > 1e-4 ? 1000 * shearV_ / (lt.Wc * shearDv_) : 0.0;

  LayerCall C;
  C.mode = lmode_;
  C.tau = ish == 1 ? L.shear : 0.0;
  const double y = lt.yL;
  // Shear mode 2 gives every layer the member's shear strain. Mode 3 shapes it as a parabola, full
  // at mid-depth, 0.75 of it at a quarter depth and zero at the faces. Mode 4 applies it only in
  // the mid-layer pass, and other modes start from the layer's last value.
  if (ish == 2)
    C.gam = gmem;
  else if (ish == 3)
    C.gam = gmem * (1 - (2 * y / h - 1) * (2 * y / h - 1));
  else if (ish == 4)
    C.gam = mid ? gmem : 0.0;
  else
    C.gam = L.gLast;

  HotFac H;
  if (tempSw_ == 1) {
    HOTPROP(M.IAGGTYPE, L.temp, M.TREF, H);
    C.freeC = cp.Cc * H.f[4] * L.temp + 0.001 * prestrain_;
    C.freeS = rf.Cs * H.f[8] * L.temp;
  } else {
    C.freeC = 0.001 * prestrain_;
    C.freeS = 0;
  }
  C.preC = 0.001 * prestrain_;
  const double es = top + (bot - top) * y / h;
  const double slNet = es - C.freeS - L.smlC.ep;

  RateFac R;
  if (rateOn_) {
    RateFac Rn;
    auto crate = [&](double cur, double prev) {
      double v = (cur - prev) / dt;
      return cur * v <= -0.001 ? 0.0 : std::fabs(v);
    };
    auto srate = [&](double cur, double prev) {
      double v = (cur - prev) / dt;
      return cur * v < -1e-6 ? 0.0 : std::fabs(v);
    };
    RATEDIF(M.MODELOPT(OPT_STRAIN_RATE), crate(L.e1, L.rateStrA), crate(L.e2, L.rateStrB),
            srate(slNet + L.smlC.ep, L.smlPrev), srate(L.estT, L.stPrev), L.e1, L.e2, cp.fc, lt.Fy, lt.Fu,
            rf.Fyt, rf.Fut, 20.0, 20.0, Rn);
    // In iteration 1 the concrete and transverse steel factors come from those stored in the
    // layer, and only the longitudinal steel factors are new. Later iterations use all the new
    // factors and store them for reuse.
    if (S.ITER == 1) {
      R.f[7] = L.rateFc[0]; R.f[8] = L.rateFc[1];
      R.f[9] = L.rateE0[0]; R.f[10] = L.rateE0[1];
      R.f[11] = L.rateEc[0]; R.f[12] = L.rateEc[1];
      R.f[4] = L.rateFyT; R.f[5] = L.rateFuT;
      R.f[1] = Rn.f[1]; R.f[2] = Rn.f[2];
    } else {
      R = Rn;
      L.rateFc[0] = R.f[7]; L.rateFc[1] = R.f[8];
      L.rateE0[0] = R.f[9]; L.rateE0[1] = R.f[10];
      L.rateEc[0] = R.f[11]; L.rateEc[1] = R.f[12];
      L.rateFyT = R.f[4]; L.rateFuT = R.f[5];
    }
  } else {
    // With rates off the stored concrete factors still apply, so they must hold usable values even
    // in a run that never computes a rate.
    R.f[7] = L.rateFc[0]; R.f[8] = L.rateFc[1];
    R.f[9] = L.rateE0[0]; R.f[10] = L.rateE0[1];
    R.f[11] = L.rateEc[0]; R.f[12] = L.rateEc[1];
  }

  // Smeared longitudinal steel of the layer itself (see ConcLayer::smeared).
  auto esh_warn = [&] {
    // Layers may run at the same time, so without a direct printer the warning is only noted in r
    // and sum() prints it.
    if (direct != nullptr)
      direct->esh();
    else
      r.eshWarn = true;
  };
  auto chk_warn = [&] {
    if (direct != nullptr)
      direct->chk();
    else
      r.chkWarn = true;
  };
  // These stay zero for a layer without smeared steel. A fractured layer passes on its small
  // residual stress but no stiffness.
  C.fsl = C.ksl = C.slNet = 0;
  if (lt.smeared) {
    const double fy = lt.Fy * H.f[5] * R.f[1];
    double fu = lt.Fu * H.f[6] * R.f[2];
    const double Es = lt.Es * H.f[7];
    double Esh = lt.Esh * H.f[7];
    const double esh = lt.esh * 0.001;
    if (!(Esh > 0)) esh_warn();
    const double eu = (fu - fy) / Esh + (esh > fy / Es ? esh : 1.001 * fy / Es);
    double p = L.smlC.ep;
    if (std::fabs(p) <= 1e-12) p = p > 0 ? 1e-12 : -1e-12;
    if (L.smlFracC == 1 || L.smlFracC == -1) {
      C.fsl = L.smlFracC * 0.001 * fy;
      L.smlStrain = L.smlFracC * 100.0;
    } else {
      const double tot = slNet + C.freeS + p;
      if (std::fabs(tot) > eu) {
        const int sg = tot >= 0 ? 1 : -1;
        L.smlFracT = sg;
        L.smlFracIter = 1;
        C.fsl = sg * 0.001 * fy;
        L.smlStrain = sg * 100.0;
      } else {
        BarHist hs = L.smlC;
        hs.ep = p;
        C.fsl = REBAR(oSteel_, oBuck_, 1, slNet, hs, fy, fu, Es, Esh, esh, lt.LDb);
        hs.ep = L.smlC.ep + hs.ep;
        hs.sr = L.smlC.sr;
        L.smlT = hs;
        L.smlStrain = L.smlC.ep + slNet;
        // Secant stiffness of the smeared steel. Near zero strain the quotient is meaningless, so
        // Es is used, and the floor of 0.01 keeps the stiffness positive. With Es 200000, a stress
        // of 410 at 0.001 gives 410000, above the limit of 202000, so the warning is raised and Es
        // is used.
        double Esec = std::fabs(slNet) <= 1e-9 ? Es : C.fsl / slNet;
        Esec = std::max(Esec, 0.01);
        if (Esec > 1.01 * Es) {
          chk_warn();
          Esec = Es;
        }
        C.ksl = Esec * lt.RhoL;
        C.slNet = slNet;
      }
    }
    L.smlStress = C.fsl;
  }

  C.ex = es;
  C.stage = stage_;
  C.tempSw = tempSw_;
  C.midPass = mid ? 1 : 0;
  C.iterMark = iterMark_;
  r.pass = LAYER_OF_MEMBER_EVAL(C, i, m, L, H, R);
  r.localCheck = C.localCheck != 0;
  r.cracked = C.cracked != 0;
  // Must be read before the mid-layer pass restores L, since the tally in sum() needs the value
  // from this evaluation.
  r.e2 = L.e2;
  r.ey = C.ey;
  r.wcr = C.wcr;
  r.sig = C.sig;
  r.gam = C.gam;

  if (mid) {
    // Mid-layer pass: the reference shear stress; the pass leaves no trace.
    S.MSHEAR(m) = C.tau;
    L = *saved;
    r.tau = C.tau;
    return;
  }
  // Runs only in the evaluation that finds the steel over its fracture strain; steel fractured
  // earlier leaves smlFracIter at 0.
  if (L.smlFracIter) L.csL = L.smlFracT * 100.0;
  if (ish == 4) {
    L.gamma = gmem;
    bool carries;
    // Without transverse steel the middle two thirds of the depth carry the shear, for h = 600 the
    // layers at 100 to 500. Otherwise only layers with stirrups do.
    if (rf.noTrans == 1)
      carries = y >= h / 6 && y <= 5 * h / 6;
    else
      carries = lt.RhoT >= 1e-4;
    r.tau = carries ? S.MSHEAR(m) : 0.0;
  } else if (ish == 2 || ish == 3) {
    r.tau = C.tau;
  } else {
    r.tau = L.shear;
  }
}

void SectionAnalysis::layer(int i, LayerResult& r, ConsoleCapture& cap) const {
  r.eshWarn = r.chkWarn = false;
  r.error = nullptr;
  try {
    eval(i, false, r, nullptr);
  } catch (...) {
    // Holding the exception lets sum() raise it at this layer's turn, after the output of the
    // layers before it.
    r.error = std::current_exception();
  }
  r.console = cap.take();
}

void SectionAnalysis::layer(int i, LayerResult& r) const {
  ConsoleCapture cap;
  layer(i, r, cap);
}

void SectionAnalysis::layers_in_order(LayerResult* r) const {
  ConsoleCapture cap;
  for (int i = 1; i <= ncl_; ++i) {
    layer(i, r[i], cap);
    // Results after this one are left over from earlier use, which is harmless only because sum()
    // rethrows here before reading them.
    if (r[i].error) break;
  }
}

void SectionAnalysis::sum(const LayerResult* r, const LinkTables& links) {
  const Model& M = MDL();
  State& S = STATE();
  const int m = m_, ty = ty_, ncl = ncl_;
  const double h = h_;
  if (midRan_) LAYER_TALLY(m, mid_.localCheck, mid_.cracked, mid_.e2, mid_.pass);

  double lshear[MAXCLAY + 2];  // layers 1 .. ncl, each written below before the link chains read it
  double estmax = estmax_, estmin = estmin_, wmax = wmax_;
  const bool meanGam = returnsShearStrain();
  for (int i = 1; i <= ncl; ++i) {
    const LayerResult& q = r[i];
    if (q.eshWarn) warn_.esh();
    if (q.chkWarn) warn_.chk();
    if (!q.console.empty()) CON() << q.console;
    // The failing layer's warnings and text are already out at this point, but its tally and
    // forces are not added.
    if (q.error) std::rethrow_exception(q.error);
    LAYER_TALLY(m, q.localCheck, q.cracked, q.e2, q.pass);
    if (meanGam) {
      // The sum runs over all passes of the call: 10 layers in 3 passes make a mean over 30
      // values.
      gsum_ += q.gam;
      ++gcount_;
    }
    const ConcLayer& lt = M.LAYERTAB(i, ty);
    const double y = lt.yL;
    const double area = lt.Wc * lt.Dc;
    lshear[i] = q.tau * area * 0.001;
    Vc_ += lshear[i];
    Nc_ += 0.001 * q.sig * area;
    Mc_ += 0.001 * q.sig * area * (y - h / 2);
    estmax = std::max(estmax, q.ey);
    estmin = std::min(estmin, q.ey);
    wmax = std::max(wmax, q.wcr);
  }

  // Link chains.
  if (M.NLINKADJ > 0 && links.LINKSHEAR && links.LINKDIR) {
    const double Vc = Vc_;
    Tab1<double, MAXEQ>& LS = *links.LINKSHEAR;
    for (int q = 1; q <= M.NLINKADJ; ++q) {
      if (M.LINKADJ(q) != m) continue;
      const int d = (*links.LINKDIR)(q);
      // The sign depends on the link direction and on which member end the link sits at. The
      // matching equation is 3 * node - d, so node 4 uses 11 for direction 1 and 10 for direction
      // 2.
      const bool neg = (d == 2 && M.LINKEND(q) == 1) || (d == 1 && M.LINKEND(q) == 2);
      const double sg = neg ? -1.0 : 1.0;
      const double total = sg * Vc;
      if (M.NLINKN <= 0) continue;
      // Walks the member's link nodes and its layers together, so both must be listed by
      // increasing depth. Each node takes the layers down to halfway to the next node, and the
      // last one those down to its own depth. Nodes at 0, 100 and 200 give limits of 50, 150 and
      // 200, so a layer at 170 goes to the third.
      double sdist = 0, carry = 0;
      int lp = 1, endDof = 0;
      for (int k = 1; k <= M.NLINKN && lp <= ncl; ++k) {
        if (M.LINKTAG(k) != m) continue;
        const int n = M.LINKNODES(k);
        double ref = sdist;
        int n2 = 0;
        if (k < M.NLINKN && M.LINKTAG(k + 1) == m) {
          n2 = M.LINKNODES(k + 1);
          const double dx = (*links.NODEXC)(n2) - (*links.NODEXC)(n);
          const double dy = (*links.NODEYC)(n2) - (*links.NODEYC)(n);
          const double Ls = std::sqrt(dx * dx + dy * dy);
          ref = sdist + Ls / 2;
          sdist += Ls;
        }
        // The next node is tested as well as this one, because the walk stops once the layers run
        // out and may not reach the member's end node.
        if (n2 != 0 && (n2 == M.INC1(m) || n2 == M.INC2(m)))
          endDof = 3 * n2 - d;
        else if (n == M.INC1(m) || n == M.INC2(m))
          endDof = 3 * n - d;
        const int dofn = 3 * n - d;
        LS(dofn) += carry;
        carry = 0;
        while (lp <= ncl) {
          const double y = M.LAYERTAB(lp, ty).yL;
          if (y < ref) {
            LS(dofn) += sg * lshear[lp];
            ++lp;
          } else if (y == ref) {
            // A layer exactly on the limit is shared: half goes to this node and half waits in
            // carry for the next.
            LS(dofn) += 0.5 * sg * lshear[lp];
            carry = 0.5 * sg * lshear[lp];
            ++lp;
          } else {
            break;
          }
        }
      }
      // Taking the full shear back at the member's end node balances the shares given to the
      // chain.
      if (endDof > 0) LS(endDof) -= total;
    }
  }

  S.MEMSECT(SECT_ESTMAX, m) = estmax * 1000;
  S.MEMSECT(SECT_ESTMIN, m) = estmin * 1000;
  S.MEMSECT(SECT_WCRMAX, m) = wmax;
}

void MOCA(int mode, int m, double& N, double& V, double& Mom, double top, double bot, double& emid,
          double& curv, double& gam, double t, double dt, int& fail, double prestrain, int stage,
          int tempSw, int iterMark, const LinkTables& links) {
  const Model& M = MDL();
  const ConcreteProps& cp = M.MTCONC(M.MEMTYPE(m));
  // N and Mom are overwritten on return, so the targets are copied first.
  const double Ntarget = N, Mtarget = Mom;
  thread_local std::vector<LayerResult> res;

  SectionAnalysis A;
  A.start(mode, m, V, gam, t, dt, prestrain, stage, tempSw, iterMark);
  const double h = A.h();
  const int ncl = A.layers();
  // Index 0 is unused. The vector keeps old contents between calls on the same thread, so layer()
  // clears the flags and the error itself.
  res.resize(static_cast<size_t>(ncl) + 1);
  fail = 0;

  // Entry: failure limit of mode 2.
  const double lim = -1.75 * cp.e0;
  if (mode == 2) {
    top = std::max(top, lim);
    bot = std::max(bot, lim);
  }

  // Scheme state.
  int phase = 1, npass = 1;
  // r is the latest step, ra the last uniform step and rc the last bending step; dNa, dMa and dMc
  // are the force changes measured for such steps.
  double r = 0.0001, ra = 0.0001, rc = 0.0001;
  double dNa = 0, dMa = 0, dMc = 0;
  double Nprev = 0, Mprev = 0, Vprev = 0;
  bool havePrev = false;
  double Nc = 0, Mc = 0, Vc = 0;

  for (;;) {
    if (mode == 2 && (top < lim || bot < lim)) {
      con_item("**** FAILURE ASSUMED IN MOCA ****");
      fail = 1;
      // The strains just reached are not evaluated, so the forces of the last completed pass are
      // returned.
      N = havePrev ? Nprev : 0.0;
      Mom = havePrev ? Mprev : 0.0;
      V = havePrev ? Vprev : 0.0;
      emid = 0.5 * (top + bot);
      curv = (bot - top) / h;
      return;
    }
    A.bars(top, bot);
    A.layers_in_order(res.data());
    A.sum(res.data(), links);
    Nc = A.N();
    Mc = A.M();
    Vc = A.V();

    if (mode == 1) break;

    // Iteration control.
    if (npass == 200) con_item("NIE " + std::to_string(200));
    const double dN = Ntarget - Nc, dM = Mtarget - Mc;
    if (std::fabs(dN) <= 0.1 && std::fabs(dM) <= 0.1) break;
    const bool posM = Mtarget >= 0;
    double dtop = 0, dbot = 0;
    // Trial bending step: the face in tension under the target moment moves by rr and the other by
    // a tenth of it the opposite way.
    auto bend = [&](double rr) {
      if (posM) {
        dtop = -0.1 * rr;
        dbot = rr;
      } else {
        dtop = rr;
        dbot = -0.1 * rr;
      }
    };
    switch (phase) {
      case 1:
        r = 0.0001;
        dtop = dbot = r;
        ra = r;
        dNa = dMa = 0;
        phase = 2;
        break;
      case 2:
        // The step before this phase was always uniform, so the differences are the section's
        // response to pure axial strain.
        dNa = Nc - Nprev;
        dMa = Mc - Mprev;
        if (std::fabs(dM) < 0.1) {
          // Secant step: if 0.0001 changed the force by 60 and 30 is still needed, the next step
          // is 0.00005.
          r = dNa == 0 ? 0.0001 : clampv(dN * r / dNa, 0.0001);
          dtop = dbot = r;
          ra = r;
        } else {
          ra = r;
          if (npass == 2) {
            r = 0.0001;
            dMc = 0;
          } else {
            r = dMc == 0 ? 0.0001 : clampv(dM * rc / dMc, 0.0001);
          }
          bend(r);
          phase = 3;
        }
        break;
      case 3: {
        const double dNc = Nc - Nprev, dMcp = Mc - Mprev;
        // Solves two equations for the mix of the uniform step and the bending step that removes
        // both errors. With dNa 10, dMa 0, dNc 5, dMcp 1000, dN 20, dM 2000 and both steps 0.0001,
        // D is 10000, a is 2 and b is 0.0001, so the faces move by 0.00008 and 0.0003.
        double D = dMcp * dNa - dNc * dMa;
        if (D == 0) D = 10000;
        const double a = (dM * dNa - dN * dMa) / D;
        const double b = ra * (dMcp * dN - dNc * dM) / D;
        const double sSmall = clampv(b - 0.1 * r * a, 0.0001);
        const double sLarge = clampv(b + r * a, 0.0005);
        if (posM) {
          dtop = sSmall;
          dbot = sLarge;
        } else {
          dtop = sLarge;
          dbot = sSmall;
        }
        dMc = dMcp;
        rc = r;
        phase = 4;
        break;
      }
      default:
        // Scales by ra, not r, because r now holds the bending step while dNa belongs to the
        // uniform one.
        r = dNa == 0 ? 0.0001 : clampv(dN * ra / dNa, 0.0001);
        dtop = dbot = r;
        ra = r;
        phase = 2;
        break;
    }
    top += dtop;
    bot += dbot;
    Nprev = Nc;
    Mprev = Mc;
    Vprev = Vc;
    havePrev = true;
    ++npass;
    // At most 200 passes are evaluated; the loop then leaves through the common exit with the last
    // pass's forces and fail set.
    if (npass > 200) {
      con_item("*** WARNING *** CONVERGENCE NOT ACHIEVED IN MOCA");
      fail = 1;
      break;
    }
  }

  N = Nc;
  Mom = Mc;
  V = Vc;
  emid = 0.5 * (top + bot);
  curv = (bot - top) / h;
  if (A.returnsShearStrain()) gam = A.meanShearStrain();
}

}  // namespace kx
