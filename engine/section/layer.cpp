#include "section/layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/runtime.h"
#include "section/concrete_comp.h"
#include "section/concrete_tens.h"
#include "section/confine.h"
#include "section/crack.h"
#include "section/hysteresis.h"
#include "section/local.h"

namespace kx {

namespace {

constexpr double kPi = 3.14159265358979323846;

double rot(const Ten3& t, double c2, double s2) {
  return 0.5 * (t.x + t.y) + 0.5 * (t.x - t.y) * c2 + 0.5 * t.xy * s2;
}
// The same value to the bit (a zero keeps its sign).
[[gnu::always_inline]] inline std::uint64_t bits_of(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
[[gnu::always_inline]] inline bool same_bits(double a, double b) {
  return a == b && std::signbit(a) == std::signbit(b);
}
[[gnu::always_inline]] inline double floor9(double v) {
  if (std::fabs(v) < 1e-9) return v < 0 ? -1e-9 : 1e-9;
  return v;
}
[[gnu::always_inline]] inline double relchange(double a, double b) {
  double d = std::fabs(a - b);
  double s = std::max(std::fabs(a), std::fabs(b));
  return s > 1e-30 ? d / s : 0.0;
}
// Change of a solved strain between two passes. Two kinds of strain cannot
// meet a relative test and count as unchanged:
// - Strains within 2e-9 of zero. The solve holds its strains at least 1e-9
//   from zero, so a strain whose answer is zero (a layer at rest) flips
//   between about +1e-9 and -1e-9; within that band the floor cannot tell
//   two values apart.
// - Strains beyond 1 (100 percent), of a layer that has failed: its secant
//   moduli are at their floors, its crack width at its limit, and it cannot
//   carry the shear stress imposed on it, so every pass moves its shear
//   strain by about the same amount without a state to reach. No material
//   law changes its stress out there.
// The change is measured against the larger of the two values and of
// scale, the size of the strains the layer is put under along with it.
[[gnu::always_inline]] inline double strain_change(double a, double b, double scale = 0) {
  const double fa = std::fabs(a), fb = std::fabs(b);
  if (fa <= 2e-9 && fb <= 2e-9) return 0.0;
  if (fa > 1 && fb > 1) return 0.0;
  const double s = std::max(std::max(fa, fb), scale);
  return std::fabs(a - b) / s;
}

// A pair of doubles in one SSE2 register.
typedef double V2 __attribute__((vector_size(16)));
[[gnu::always_inline]] inline V2 load2(const double* p) {
  V2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline void store2(double* p, V2 v) { std::memcpy(p, &v, sizeof v); }
// m + hd c2 + sh s2 for the two values at m, hd and sh (c and s hold c2
// and s2 twice).
[[gnu::always_inline]] inline V2 rotated2(const double* m, const double* hd, const double* sh, V2 c, V2 s) {
  return load2(m) + load2(hd) * c + load2(sh) * s;
}
// Tensor of principal values v1 (at theta, with the cosine c and the sine s)
// and v2 (at theta + 90 degrees): v1 c c + v2 s s, v1 s s + v2 c c and
// 2 (v1 - v2) s c, x and y as one pair.
[[gnu::always_inline]] inline Ten3 from_principal(double v1, double v2, double c, double s) {
  const V2 cs = {c, s}, sc = {s, c};
  const V2 xy = V2{v1, v1} * cs * cs + V2{v2, v2} * sc * sc;
  return {xy[0], xy[1], 2 * (v1 - v2) * s * c};
}
// The values of a hysteresis record that are rotated two at a time.
static_assert(offsetof(HystDir, ep) == offsetof(HystDir, ex) + sizeof(double) &&
                  offsetof(HystDir, sr) == offsetof(HystDir, er) + sizeof(double) &&
                  offsetof(HystDir, Er) == offsetof(HystDir, fx) + sizeof(double) &&
                  offsetof(HystDir, e0r) == offsetof(HystDir, b) + sizeof(double),
              "pairs of a hysteresis record");

}  // namespace

int LAYER(LayerCall& C, LayerState& L, const HotFac& H, const RateFac& R) {
  const ConcreteProps& cp = *C.conc;
  const ConcLayer& lt = *C.lay;
  const SmearedReinf& rf = *C.reinf;
  const Tab1<int, NMODELOPT>& opt = *C.opt;
  C.cracked = 0;
  C.localCheck = 0;

  const int oBase = opt(OPT_COMP_BASE), oPost = opt(OPT_COMP_POSTPEAK);
  const int oSoft = opt(OPT_COMP_SOFTENING), oStiff = opt(OPT_TENSION_STIFF);
  const int oConf = opt(OPT_CONFINEMENT), oDil = opt(OPT_DILATATION);
  const int oVci = opt(OPT_CRACK_SHEAR), oSteel = opt(OPT_STEEL_HYST);
  const int oHist = opt(OPT_PREV_HISTORY), oCw = opt(OPT_CRACK_WIDTH);
  const int oCHyst = opt(OPT_CONC_HYST), oCrack = opt(OPT_CRACKING);
  const int oTSoft = opt(OPT_TENSION_SOFT), oSlip = opt(OPT_SLIP);

  // Material data with the layer's temperature factors.
  const double fc = cp.fc * H.f[1];
  const double ft = cp.ft * H.f[2];
  const double e0 = cp.e0 * H.f[3];            // positive magnitude
  const double Ec = cp.Ec * H.f[1] / H.f[3];   // keeps fc / e0 in proportion
  const double nu0 = cp.MU;
  const double rootFc = std::sqrt(fc);

  // Transverse steel of the type, with the steel temperature and rate factors.
  const bool noTrans = rf.noTrans == 1;
  const bool hasT = !noTrans && lt.RhoT >= 1e-6;
  const double fyT = rf.Fyt * H.f[5] * L.rateFyT;
  const double fuT = rf.Fut * H.f[6] * L.rateFuT;
  const double EsT = rf.Est * H.f[7];
  const double EshT = rf.Esht * H.f[7];
  const double eshT = rf.esht * 0.001;
  double euT = 0;
  if (hasT) {
    euT = std::max(1.001 * fyT / EsT, eshT) + (EshT >= 0.1 ? (fuT - fyT) / EshT : 0.0);
  }
  const double estar = hasT ? std::max(1.001 * fyT / EsT, eshT) : 0.0;

  // Bars whose bond zone covers the layer: yield reserve uses the nearest bar.
  double barFy = 0, barStress = 0;
  bool barBroken = false;
  if (lt.RhoL > 0 && C.hasBar) {
    barFy = lt.Fy * H.f[5];
    barStress = C.barStress;
    barBroken = C.barBroken != 0;
  }
  const bool shearFail = C.shearFail != 0;
  // The rupture record describes this evaluation only (a trial value): a
  // rupture met in an early iteration and gone at the last one is none.
  L.transMark = 0;

  // Start values.
  double ex = floor9(C.ex);
  double ey = floor9(L.eyLast);
  double g = floor9(C.mode == 1 ? L.gLast : C.gam);
  const double tau0 = C.tau;

  LayHist& T = L.t;
  const LayHist& K = L.c;
  // The trial history starts from the committed one, but the Poisson
  // offsets, which the passes solve for along with the strains, start where
  // the last evaluation left them, as the strains do: from the committed
  // offsets, the first pass of every call threw the transverse strain off
  // by the whole lateral expansion and the call had to damp it away again.
  // The eighteen tensors of the two senses are written after the last pass,
  // so only the others are copied here.
  static_assert(sizeof(LayHist) == 27 * sizeof(Ten3), "every tensor of the history is either copied or written");
  T.slip = K.slip;
  T.eiC = K.eiC;
  T.siC = K.siC;
  T.eiT = K.eiT;
  T.siT = K.siT;
  T.dofs = K.dofs;
  T.pre = {C.preC, C.preC, 0};
  T.therm = {C.freeC - C.preC, C.freeC - C.preC, 0};

  // The committed history tensors that the passes rotate into their
  // principal directions, as the rotation takes them: the mean, the half
  // difference and the half shear of each (direction 1 gets m + h cos 2t +
  // s sin 2t, direction 2 m - h cos 2t - s sin 2t). The nine of a sense
  // (compression first) take ten slots each, the last one unused, so that
  // the set-up goes in pairs.
  enum { kPerSense = 10, kEm = 0, kEt = kPerSense, kNRot = 2 * kPerSense };
  alignas(16) double rotM[kNRot], rotH[kNRot], rotS[kNRot];
  // Two tensors a and b at the slots i and i + 1.
  auto prepare2 = [&](int i, const Ten3& a, const Ten3& b) {
    const V2 x = {a.x, b.x}, y = {a.y, b.y}, xy = {a.xy, b.xy}, half = {0.5, 0.5};
    store2(rotM + i, half * (x + y));
    store2(rotH + i, half * (x - y));
    store2(rotS + i, half * xy);
  };
  prepare2(kEm + 0, K.em, K.offC);
  prepare2(kEm + 2, K.erC, K.srC);
  prepare2(kEm + 4, K.fm, K.ErC);
  prepare2(kEm + 6, K.bd, K.e0rC);
  prepare2(kEm + 8, K.s0rC, K.s0rC);
  prepare2(kEt + 0, K.et, K.offT);
  prepare2(kEt + 2, K.erT, K.srT);
  prepare2(kEt + 4, K.ftm, K.ErT);
  prepare2(kEt + 6, K.bt, K.e0rT);
  prepare2(kEt + 8, K.s0rT, K.s0rT);
  // One sense (base kEm or kEt) of the committed history, rotated into the
  // direction whose double angle has the cosine c2 and the sine s2 (for
  // direction 2 the negated values of direction 1: m - h c - s s is
  // m + h (-c) + s (-s) to the bit): the record a step starts from. The
  // values a step reads outside the decay model (rotate_read), and the
  // others (rotate_rest), which such a step never reads; where it has not
  // written them they are found after the last pass.
  auto rotate_read = [&](int base, double c2, double s2, HystDir& h) {
    const V2 c = {c2, c2}, s = {s2, s2};
    store2(&h.ex, rotated2(rotM + base, rotH + base, rotS + base, c, s));
    store2(&h.er, rotated2(rotM + base + 2, rotH + base + 2, rotS + base + 2, c, s));
  };
  // Both directions from one sense: direction 2 takes m - p - q where
  // direction 1 takes m + p + q.
  auto rotate_read_both = [&](int base, double c2, double s2, HystDir& h1, HystDir& h2) {
    const V2 c = {c2, c2}, s = {s2, s2};
    for (int k = 0; k < 4; k += 2) {
      const V2 m = load2(rotM + base + k), p = load2(rotH + base + k) * c, q = load2(rotS + base + k) * s;
      store2(k == 0 ? &h1.ex : &h1.er, m + p + q);
      store2(k == 0 ? &h2.ex : &h2.er, m - p - q);
    }
  };
  auto rotate_rest = [&](int base, double c2, double s2, HystDir& h, bool withStart, bool withExtreme) {
    const double* const m = rotM + base;
    const double* const hd = rotH + base;
    const double* const sh = rotS + base;
    const V2 c = {c2, c2}, s = {s2, s2};
    if (withExtreme)
      store2(&h.fx, rotated2(m + 4, hd + 4, sh + 4, c, s));
    else
      h.Er = m[5] + hd[5] * c2 + sh[5] * s2;
    if (withStart) {
      store2(&h.b, rotated2(m + 6, hd + 6, sh + 6, c, s));
      h.s0r = m[8] + hd[8] * c2 + sh[8] * s2;
    } else {
      h.b = m[6] + hd[6] * c2 + sh[6] * s2;
    }
  };
  auto rotate_into = [&](int base, double c2, double s2, HystDir& h) __attribute__((always_inline)) {
    rotate_read(base, c2, s2, h);
    rotate_rest(base, c2, s2, h, true, true);
  };

  // Per-direction material constants of the call.
  TensoftLaw softLaw[3];
  double lnFcd[3] = {0, 0, 0};
  for (int d = 1; d <= 2; ++d) {
    softLaw[d] = d == 2 && same_bits(R.f[8], R.f[7]) ? softLaw[1] : tensoft_law(fc * R.f[6 + d], cp.Agg);
    // (for the base curves and post-peak branches that use it)
    if (oBase == 7 || oBase == 8 || oPost == 7 || oPost == 8) lnFcd[d] = std::log(fc * R.f[6 + d]);
  }
  // Strength, peak strain and modulus of each direction.
  const double fcdOf[3] = {0, fc * R.f[7], fc * R.f[8]};
  const double e0dOf[3] = {0, -e0 * R.f[9], -e0 * R.f[10]};
  const double EcdOf[3] = {0, Ec * R.f[11], Ec * R.f[12]};
  // What the reinforcement crossing a crack can still add to the stress of
  // a direction, before the squares of its direction cosines: the nearest
  // bar, the smeared longitudinal steel and the transverse steel.
  const double yBar = lt.RhoL * std::max(0.0, barFy - barStress);
  const bool ySmeared = lt.smeared && L.smlFracC == 0;
  const double ySm = lt.RhoL * std::max(0.0, lt.Fy * H.f[5] - C.fsl);
  const double yTrans = lt.RhoT * std::max(0.0, fyT - L.fst);

  // Cracking stress: the part the strengths give once, the whole of it once
  // for a law that does not look at the strains, and the cracking strains
  // again only when it changes.
  const double crkBase = crackstr_base(oCrack, fc, ft);
  const bool crkFixed = crackstr_fixed(oCrack);
  const double crkFix = crkFixed ? crackstr_at(oCrack, crkBase, fc, ft, -e0, 0.0, 0.0, 0.0, 0.0, 0.0) : 0.0;
  const double Ec1 = Ec * R.f[11], Ec2 = Ec * R.f[12];
  double fcr1 = 0, fcr2 = 0, ecr1 = 0, ecr2 = 0;
  bool fcrSet = false;
  std::uint64_t fcrLast = 0;  // the bits of the stress they were found from

  // Crack check flag (direction 1 of cracked layers, see below).
  const int iter = C.iter;
  const bool dyn = C.dynamic != 0;
  if (iter == 1 || iter == 30 || iter == 50 || iter == 80 || iter == C.iterMark ||
      (dyn && (iter == 2 || iter == 3)))
    L.checkReq = 1;

  double sx_lat = L.sigx, sy_lat = L.sigy;
  double f1 = 0, f2 = 0, E1 = Ec, E2 = Ec, theta = 0, e1 = 0, e2 = 0;
  double w1 = 0, w2 = 0, sp1 = 0, sp2 = 0;
  double fst = 0, EsecT = L.EsecT, kT = 0;
  double sigx = 0, sigy = 0, tauc = 0;
  double beta = 1, fp2 = fc;
  int code1 = 0;
  bool cracked = false;
  // For the detailed output: whether direction 2 has cracked, the
  // yield-limited stress of direction 1 and the Poisson ratio nu12 that
  // gives direction 1 its elastic offset from the strain of direction 2.
  bool crackedDir2 = false;
  double yield1 = 0, nu12 = nu0;
  double et1 = 0, et2 = 0;
  int pass = 0;
  bool transBroken = false;
  // Trial history of the two principal directions (index 1, 2), rebuilt
  // every pass from the committed history rotated into the directions. The
  // records stay with the thread rather than being cleared on every call:
  // the rebuild writes each rotated value before a step reads it (and after
  // the last pass each one the last steps have not written), and the
  // values it does not write (the decay model's intermediate point and
  // decay stress, which no step changes) are reset here.
  struct DirHist {
    HystDir c, t;  // compression and tension history of the direction
  };
  static_assert(sizeof(HystDir) == 13 * sizeof(double), "each value of a record is rebuilt every pass or reset here");
  static thread_local DirHist dhStore[3];
  DirHist* const dh = dhStore;
  for (int d = 1; d <= 2; ++d) {
    for (HystDir* h : {&dh[d].c, &dh[d].t}) {
      h->ei = 0;
      h->si = 0;
      h->decay = 0;
    }
  }
  // Crack spacing along the crack normal of a direction with the cosines u
  // (to the member axis) and v: each reinforcement direction controls the
  // crack by the magnitude of its direction cosine, so a crack mirrored
  // about an axis (reversed shear) has the same spacing, and the spacing
  // never exceeds s_x / |u| or s_y / |v|. Signed cosines would cancel for
  // normals in the second and fourth quadrants and give spacings, and crack
  // widths, without bound at modest strains.
  const double sxs = lt.Smx > 0 ? lt.Smx : 1e30, sys = lt.Smy > 0 ? lt.Smy : 1e30;
  auto spacing = [&](double u, double v) { return 1.0 / std::max(1e-30, std::fabs(u) / sxs + std::fabs(v) / sys); };
  // The spacings of the two directions depend on the angle alone: each is
  // found once an angle, when a pass first takes it.
  bool sp1Set = false, sp2Set = false;
  // The same for the bond parameter of the stiffening laws.
  bool MbSet = false;
  double MbAngle = 0;
  const bool stiffBond = oStiff == 1 || oStiff == 4 || oStiff == 7;
  // The direction cosines of theta and 2 theta of the last pass, the radius
  // of its strain circle and the two values they were found from.
  double cosT = 1, sinT = 0, cos2T = 1, sin2T = 0, radius = 0;
  // The largest tensile strains of the committed history in the two
  // directions, and the sense each direction's step took in the last pass.
  double etK1 = 0, etK2 = 0;
  bool tensLast[3] = {false, false, false};
  // (as bit patterns: what a pass computes from a and b is the same for the
  // same bits)
  bool angleSet = false;
  std::uint64_t aLast = 0, bLast = 0;
  double ssoft1 = 0, excessPrev = -1;
  // Hysteresis result of the previous pass per direction (decay model), and
  // whether it came from the tension (+1) or the compression rule (-1).
  double fHyst[3] = {0, 0, 0};
  int fHystSide[3] = {0, 0, 0};
  LocalWarn lwarn;
  // The last confinement and softening factors and what they were found for.
  struct {
    double sx, sy, fcd, ft, Ks, Ke;
  } conf = {std::nan(""), 0, 0, 0, 1, 1};
  struct {
    double e1, e2, e0d, fcd, beta;
  } soft = {std::nan(""), 0, 0, 0, 1};

  // The share of the way to the solve's answer the strains move, the steps
  // of the last pass and how many passes in a row have turned back.
  double share = 0.5, lastStepEy = 0, lastStepG = 0;
  int turns = 0;

  for (pass = 1; pass <= 120; ++pass) {
    // Net strains.
    const double exn = ex - T.pre.x - T.therm.x - T.offE.x - T.slip.x;
    const double eyn = ey - T.pre.y - T.therm.y - T.offE.y - T.slip.y;
    const double gn = g - T.offE.xy - T.slip.xy;

    // Principal directions. The angle, its cosines, the radius of the
    // strain circle and the rotated history depend on a and b alone; a pass
    // that meets the two values of the last one (a layer that has settled,
    // in the passes before the loop may stop) keeps them.
    const double a = 0.5 * (exn - eyn), b = 0.5 * gn;
    if (!(angleSet && bits_of(a) == aLast && bits_of(b) == bLast)) {
      angleSet = true;
      aLast = bits_of(a);
      bLast = bits_of(b);
      if (std::fabs(a) < 3.0000000000000004e-9)
        theta = b >= 0 ? 0.7853981633974483 : 2.356194490192345;
      else
        theta = 0.5 * std::atan(b / a) + (a < 0 ? 0.5 * kPi : 0.0);
      radius = std::sqrt(a * a + b * b);
      cosT = std::cos(theta);
      sinT = std::sin(theta);
      cos2T = std::cos(2 * theta);
      sin2T = std::sin(2 * theta);
      {
        const double h = rotH[kEt] * cos2T, x = rotS[kEt] * sin2T;
        etK1 = rotM[kEt] + h + x;
        etK2 = rotM[kEt] - h - x;
      }
      sp1Set = sp2Set = MbSet = false;
    }
    const double r = radius;
    const double mean = 0.5 * (exn + eyn);
    e1 = mean + r;
    e2 = mean - r;
    const double c = cosT, s = sinT;
    const double c2 = cos2T, s2 = sin2T;

    // Largest tensile strains of the two directions (committed, rotated).
    et1 = std::max(etK1, std::max(e1, 0.0));
    et2 = std::max(etK2, std::max(e2, 0.0));

    // Cracking.
    const double fcr0 = crkFixed ? crkFix : crackstr_at(oCrack, crkBase, fc, ft, -e0, e1, e2, sx_lat, sy_lat, 0.0);
    if (!(fcrSet && bits_of(fcr0) == fcrLast)) {
      fcrSet = true;
      fcrLast = bits_of(fcr0);
      fcr1 = fcr0 * R.f[7];
      fcr2 = fcr0 * R.f[8];
      ecr1 = fcr1 / Ec1;
      ecr2 = fcr2 / Ec2;
    }
    const bool crk1 = e1 > ecr1 || et1 > ecr1, crk2 = e2 > ecr2 || et2 > ecr2;
    cracked = crk1 || crk2 || (oHist == 1 && L.cracked);
    crackedDir2 = crk2;
    // The spacings only where a crack width or a softening law of the pass
    // takes them; those of the last pass are found again after it.
    if ((cracked || e1 > 0) && !sp1Set) {
      sp1 = spacing(c, s);
      sp1Set = true;
    }
    if (((cracked && crk2) || e2 > 0) && !sp2Set) {
      sp2 = spacing(s, c);
      sp2Set = true;
    }
    if (cracked) {
      double w = std::min(400.0, std::max(0.0, e1 * sp1));
      w1 = pass >= 30 ? 0.5 * (w + w1) : w;
      if (crk2) {
        double v = std::min(400.0, std::max(0.0, e2 * sp2));
        w2 = pass >= 30 ? 0.5 * (v + w2) : v;
      } else {
        w2 = 0;
      }
    } else {
      w1 = w2 = 0;
    }
    // Bond parameter of the stiffening laws that use it, for the directions
    // in tension (it depends on the angle alone).
    if (stiffBond && (e1 > 0 || e2 > 0) && !MbSet) {
      MbAngle = 1.0 / std::max(0.0005, std::fabs(c) * lt.bond + std::fabs(s) * lt.tbond);
      MbSet = true;
    }
    const double Mb = stiffBond && (e1 > 0 || e2 > 0) ? MbAngle : 0.0;

    // Principal stresses.
    double fnew[3], Enew[3];
    const double ed[3] = {0, e1, e2};
    // The committed history of the sense each direction's step takes,
    // rotated into the direction (the other sense after the last pass).
    tensLast[1] = e1 > 0;
    tensLast[2] = e2 > 0;
    {
      const int b1 = e1 > 0 ? kEt : kEm, b2 = e2 > 0 ? kEt : kEm;
      HystDir& h1 = e1 > 0 ? dh[1].t : dh[1].c;
      HystDir& h2 = e2 > 0 ? dh[2].t : dh[2].c;
      if (oCHyst == 3) {
        rotate_into(b1, c2, s2, h1);
        rotate_into(b2, -c2, -s2, h2);
      } else if (b1 == b2) {
        rotate_read_both(b1, c2, s2, h1, h2);
      } else {
        rotate_read(b1, c2, s2, h1);
        rotate_read(b2, -c2, -s2, h2);
      }
    }
    // The two directions, each with its index as a constant.
    auto direction = [&](auto dIndex) __attribute__((always_inline)) {
      constexpr int d = decltype(dIndex)::value;
      const double e = ed[d];
      DirHist& q = dh[d];  // the direction's records, rotated above
      const double fcd = fcdOf[d];
      const double e0d = e0dOf[d];
      const double Ecd = EcdOf[d];
      const double fcrd = d == 1 ? fcr1 : fcr2;
      const double ecrd = d == 1 ? ecr1 : ecr2;
      const double cd = d == 1 ? c : -s, sd = d == 1 ? s : c;  // direction cosines of d
      // Yield-limited stress: what the reinforcement crossing the crack
      // can still add, or the cracking stress before the direction has
      // cracked. The tension block limits the stress to it; direction 1
      // reports it whatever its sign.
      const double etm = d == 1 ? et1 : et2;
      double Y = fcrd;
      if (e > ecrd || etm > ecrd) {
        Y = 0;
        if (!barBroken) Y += yBar * cd * cd;
        if (ySmeared) Y += ySm * cd * cd;
        if (hasT && !transBroken) Y += yTrans * sd * sd;
      }
      if (d == 1) yield1 = Y;
      double f;
      if (e > 0) {
        const double w = d == 1 ? w1 : w2;
        const double sp = d == 1 ? sp1 : sp2;
        const double Ssoft = TENSOFT(softLaw[d], oTSoft, fcrd, ecrd, w, sp, e, etm);
        const double stf = std::min(TENSTIFF(oStiff, Mb, e, Ecd, ecrd, fcrd), Y);
        // The envelope at the extreme strain only where the step uses it.
        const double stfMax = hyst::tens_uses_extreme(oHist, q.t, ecrd, e)
                                  ? std::min(TENSTIFF(oStiff, Mb, hyst::tens_extreme(q.t), Ecd, ecrd, fcrd), Y)
                                  : stf;
        int hc = 0;
        f = hyst::tens_step(oHist, oCHyst, Ecd, ecrd, fcrd, e, stf, stfMax, q.t, hc);
        if (oCHyst == 3 && pass >= 90 && fHystSide[d] == 1) f = 0.5 * (f + fHyst[d]);
        fHyst[d] = f;
        fHystSide[d] = 1;
        if (d == 1) ssoft1 = Ssoft;
        if (e > ecrd) {
          int code = 1;
          if (f > Y) {
            f = Y;
            code = 3;
          }
          if (f < Ssoft) {
            f = Ssoft;
            code = 2;
          }
          if (f < 0.01) f = 0.01;
          if (d == 1) code1 = code;
        } else if (d == 1) {
          code1 = cracked ? 1 : 0;
        }
      } else {
        // The two directions of a pass in compression usually share the
        // lateral stresses, strengths and strains of these two rules.
        if (!(conf.sx == sx_lat && conf.sy == sy_lat && conf.fcd == fcd && conf.ft == fcrd)) {
          conf = {sx_lat, sy_lat, fcd, fcrd, 1, 1};
          CONFINE(oBase, oConf, 0, sx_lat, sy_lat, 0.0, fcd, conf.Ks, conf.Ke, fcrd);
        }
        const double Ks = conf.Ks, Ke = conf.Ke;
        double bsoft = 1.0;
        if (cracked) {
          if (!(soft.e1 == e1 && soft.e2 == e2 && soft.e0d == e0d && soft.fcd == fcd)) {
            soft = {e1, e2, e0d, fcd, COMPSOFT(oSoft, oSlip, e1, e2, e0d, fcd)};
          }
          bsoft = soft.beta;
        }
        const double fp = PEAKSTR(oSoft, bsoft, Ks, UNITFAC(0, 0, 0, 0), R.f[6 + d], fc);
        const double ep = PEAKSTN(oSoft, bsoft, Ke, UNITFAC(0, 0, 0, 0), R.f[8 + d], -e0);
        const double sdir = d == 1 ? f1 : f2;
        double bl = -(sx_lat + sy_lat - sdir);
        double cl = -std::max(std::max(sx_lat, sy_lat), 0.0);
        if (oPost == 7) bl = cl;
        if (cracked && bl < 0) bl = 0;
        if (cracked && cl < 0) cl = 0;
        const double ec = cracked ? std::min(e, -1e-9) : e;
        const double emK = hyst::comp_extreme(oCHyst, q.c, ep);
        const double env = CONCCOMP(oBase, oPost, oSoft, e0d, ec, ep, fp, Ecd, bl, cl, fcd, 0, lnFcd[d]);
        const double envMax = hyst::comp_uses_extreme(oHist, oCHyst, q.c, ep, ec)
                                  ? CONCCOMP(oBase, oPost, oSoft, e0d, emK, ep, fp, Ecd, bl, cl, fcd, 0, lnFcd[d])
                                  : env;
        int hc = 0;
        f = hyst::comp_step(oHist, oCHyst, Ecd, ec, ep, fp, env, envMax, q.c, hc);
        if (oCHyst == 3 && pass >= 90 && fHystSide[d] == -1) f = 0.5 * (f + fHyst[d]);
        fHyst[d] = f;
        fHystSide[d] = -1;
        if (cracked && f > -0.01) f = -0.01;
        // Crack width check on the compressive stress.
        if (oCw != 0 && cracked) {
          double fw = CRACKLIM(oCw, cp.Agg, w1, f);
          if (fw != f) {
            f = std::min(fw, -0.01);
            if (d == 2) code1 = 4;
          }
        }
        if (d == 2) {
          beta = bsoft;
          fp2 = fp;
        }
      }
      fnew[d] = f;
      Enew[d] = std::fabs(e) > 1e-12 ? f / e : Ecd;
      if (!(Enew[d] > 1e-3)) Enew[d] = 1e-3;
    };
    direction(std::integral_constant<int, 1>());
    direction(std::integral_constant<int, 2>());
    f1 = fnew[1];
    f2 = fnew[2];
    E1 = Enew[1];
    E2 = Enew[2];

    // Poisson effect: elastic offsets of the two directions.
    {
      const double n1 = DILAT(oDil, 1, nu0, ecr1, -e0, 0, e1, et1, sx_lat, sy_lat, 0, 1, -e0, fc);
      const double n2 = DILAT(oDil, 1, nu0, ecr2, -e0, 0, e2, et2, sx_lat, sy_lat, 0, 2, -e0, fc);
      nu12 = n2;
      const double eo1 = -n2 * (e2 + rot(T.offE, -c2, -s2));
      const double eo2 = -n1 * (e1 + rot(T.offE, c2, s2));
      T.offE = from_principal(eo1, eo2, c, s);
    }

    // Local crack check.
    if (cracked && L.checkReq) {
      if (iter < C.maxIter - 20 || L.smlFracC != 0) {
        // Reinforcement at the crack, when the tension over the softening
        // stress has changed since the last pass.
        const double excess = std::max(0.0, f1 - ssoft1);
        bool again = pass == 1 || excessPrev < 0;
        if (!again) {
          if ((excess == 0) != (excessPrev == 0))
            again = true;
          else if (excess != 0)
            again = relchange(excess, excessPrev) > (excess >= 0.1 ? 0.001 : 0.1);
        }
        excessPrev = excess;
        if (again && e1 > 0) {
          LocalIn A;
          A.steelHyst = oSteel;
          A.buckling = opt(OPT_BUCKLING);
          A.lay = &lt;
          A.reinf = &rf;
          A.shearFail = C.shearFail;
          A.transModel = 1;
          A.exAvg = C.ex;
          A.eT = L.estT;
          A.theta = theta;
          A.hasCosSin = true;
          A.cosTheta = cosT;
          A.sinTheta = sinT;
          A.f1 = f1;
          A.k = 1;
          A.slNet = C.ex - C.freeS - L.smlC.ep;
          A.freeS = C.freeS;
          double fsL = lt.smeared ? C.fsl : barStress, fsT = hasT ? fst : 0.0;
          LocalOut O;
          LOCAL(A, fsL, fsT, H, R, L, O, lwarn);
          L.vci = pass >= 60 ? 0.5 * (L.vci + O.vci) : O.vci;
        }
        double slip = 0;
        if (!crkslip_none(oSlip)) CRKSLIP(oSlip, fc, 0, w1, cp.Agg, L.vci, slip);
        L.slip = pass >= 60 ? 0.5 * (L.slip + slip) : slip;
        if (oVci > 0) {
          int code = code1;
          double lim = vcicheck_at(oVci, code, rootFc, cp.Agg, w1, 1, f1, L.vci);
          if (f1 > lim) {
            f1 = lim;
            code1 = code;
            if (e1 > 1e-12) E1 = std::max(1e-3, f1 / e1);
          }
          L.vciAllow1 = lim;
        }
        if (pass == 1) C.localCheck = 1;
      } else {
        L.checkReq = 0;
      }
    }
    if (!cracked) {
      L.vci = 0;
      L.slip = 0;
    }

    // Smeared transverse reinforcement.
    const double EsecTprev = EsecT, kTprev = kT;
    if (noTrans) {
      fst = 0;
      EsecT = 100;
      kT = 0.1;
    } else if (!hasT) {
      fst = 0;
      EsecT = 100;
      kT = 40.0;
    } else {
      double off = L.offST;
      if (std::fabs(off) < 1e-12) off = off < 0 ? -1e-12 : 1e-12;
      const double est = ey - off - C.freeS;
      L.estT = est + off;
      if (std::fabs(est) > euT || shearFail || transBroken) {
        transBroken = true;
        fst = 0.001 * fyT;
        L.checkReq = 1;
        if (cracked) L.transMark = 100;
      } else {
        double mag = EsT * std::max(1e-9, std::fabs(est));
        if (oSteel == 3)
          mag = std::min(mag, fyT);
        else if (oSteel != 0)
          mag = std::min(mag, std::fabs(est) <= estar ? fyT : fyT + EshT * (std::fabs(est) - estar));
        fst = est < 0 ? -mag : mag;
      }
      // Below the stress floor of 1e-9 the secant is taken as the elastic
      // modulus: the floor only keeps the stress from vanishing, and a strain
      // near zero (a layer at rest) is no sign of a bad modulus.
      double Es_new = std::fabs(est) > 1e-9 ? std::max(0.01, fst / est) : EsT;
      if (Es_new > 1.01 * EsT) {
        con_item("CHECK LAYER");
        Es_new = EsT;
      }
      EsecT = pass >= 30 ? 0.5 * (EsecT + Es_new) : Es_new;
      kT = lt.RhoT * EsecT;
    }

    // Stiffness in member axes and the solve.
    const double G = E1 * E2 / (E1 + E2);
    const double cc = c * c, ss = s * s, cs = c * s;
    const double Dyy = E1 * ss * ss + E2 * cc * cc + 4 * G * cc * ss + kT;
    const double Dys = E1 * ss * cs - E2 * cc * cs + 2 * G * cs * (cc - ss);
    sigx = f1 * cc + f2 * ss + C.ksl * C.slNet;
    sigy = f1 * ss + f2 * cc + (hasT ? lt.RhoT * fst : 0.0);
    tauc = (f1 - f2) * cs;
    const double eyOld = ey, gOld = g;
    double eyS = ey, gS = g;
    if (C.mode == 2) {
      eyS = ey - sigy / Dyy;
    } else {
      // Shear term of the block: (E1 + E2) c^2 s^2 + G (c^2 - s^2)^2.
      const double Dss2 = E1 * cc * ss + E2 * cc * ss - 2 * G * cc * ss + G * (cc * cc + ss * ss);
      const double det = Dyy * Dss2 - Dys * Dys;
      if (std::fabs(det) > 1e-12) {
        const double ry = -sigy, rs = tau0 - tauc;
        eyS = ey + (Dss2 * ry - Dys * rs) / det;
        gS = g + (Dyy * rs - Dys * ry) / det;
        // A direction whose crack is closing can have a secant modulus near
        // zero, and the shear term of the block with it: one pass would then
        // throw the shear strain hundreds of times past the answer, the
        // crack-width rules would strip the layer's compression and the
        // strain would never come back. The step of a pass is therefore held
        // to the size of the shear strain itself (at least the cracking
        // strain); the converged state is the same.
        const double dg = gS - g, lim = std::max(std::fabs(g), ecr1);
        if (std::fabs(dg) > lim) {
          const double f = lim / std::fabs(dg);
          gS = g + f * dg;
        }
      }
    }
    eyS = floor9(eyS);
    gS = floor9(gS);
    // The step: from the second pass on, the strains move by a share of
    // the way to the solve's answer, half at first, which damps the swings
    // of secant moduli that jump between branches.
    if (pass >= 2) {
      if (share == 0.5) {
        ey = 0.5 * (eyS + eyOld);
        if (C.mode == 1) g = 0.5 * (gS + gOld);
      } else {
        ey = eyOld + share * (eyS - eyOld);
        if (C.mode == 1) g = gOld + share * (gS - gOld);
      }
    } else {
      ey = eyS;
      if (C.mode == 1) g = gS;
    }
    sx_lat = 0.5 * (L.sigx + sigx);
    sy_lat = 0.5 * (L.sigy + sigy);

    // Convergence. The transverse strain is measured against the layer's
    // axial and shear strains as well: when it is near zero beside them (a
    // layer without lateral stress, or in pure shear), a relative test on it
    // alone would ask for digits far below anything its stresses depend on,
    // and a layer at rest would creep to the strain floor by halving. The
    // test is on the step of the first share, half the way to the answer, so
    // that a smaller share does not pass for convergence.
    const double eyScale = std::max(std::fabs(ex), std::fabs(g));
    double chg = strain_change(ey, eyOld, eyScale);
    if (C.mode == 1) chg = std::max(chg, strain_change(g, gOld));
    chg *= 0.5 / share;
    if (hasT) chg = std::max(std::max(chg, relchange(EsecT, EsecTprev)), relchange(kT, kTprev));
    if (pass > 3 && chg <= 1e-5) break;
    if ((pass == 50 || pass == 80) && chg >= 1e-4) L.checkReq = 1;

    // A swing: the strains turn back on every pass, as a secant jumps
    // between its cracked and uncracked or its tension and compression
    // branch, and the same share would carry them across the answer and back
    // without end. After two turns in a row the share is halved (down to
    // 1/64), so the swing shrinks.
    const double stepEy = ey - eyOld, stepG = g - gOld;
    const bool turned = stepEy * lastStepEy < 0 && (C.mode != 1 || stepG * lastStepG < 0);
    turns = turned ? turns + 1 : 0;
    lastStepEy = stepEy;
    lastStepG = stepG;
    if (turns >= 2 && share > 1.0 / 64) {
      share *= 0.5;
      turns = 0;
    }
  }
  if (pass > 120) pass = 120;

  // Outputs.
  C.sig = shearFail && hasT ? 0.01 : sigx;
  if (C.mode == 2) C.tau = tauc;
  C.gam = g;
  C.ey = ey;
  C.wcr = w1;

  // State for the next call (trial history; stage-level records): the
  // principal values of the eighteen history quantities back into member
  // axes.
  const double cth = cosT, sth = sinT;
  for (int d = 1; d <= 2; ++d) {
    const double c2d = d == 1 ? cos2T : -cos2T, s2d = d == 1 ? sin2T : -sin2T;
    // The sense the last step took: outside the decay model, the values it
    // has not read nor written.
    HystDir& last = tensLast[d] ? dh[d].t : dh[d].c;
    if (oCHyst != 3) rotate_rest(tensLast[d] ? kEt : kEm, c2d, s2d, last, last.moved == 0, last.moved != 2);
    // The other sense, which the last pass has not stepped.
    if (tensLast[d])
      rotate_into(kEm, c2d, s2d, dh[d].c);
    else
      rotate_into(kEt, c2d, s2d, dh[d].t);
  }
  const HystDir &c1 = dh[1].c, &c2 = dh[2].c, &t1 = dh[1].t, &t2 = dh[2].t;
  // from_principal for two tensors a and b at once, one in each lane.
  const V2 cv = {cth, cth}, sv = {sth, sth}, two = {2, 2};
  auto back2 = [&](double a1, double a2, Ten3& a, double b1, double b2, Ten3& b) {
    const V2 v1 = {a1, b1}, v2 = {a2, b2};
    const V2 x = v1 * cv * cv + v2 * sv * sv;
    const V2 y = v1 * sv * sv + v2 * cv * cv;
    const V2 xy = two * (v1 - v2) * sv * cv;
    a = {x[0], y[0], xy[0]};
    b = {x[1], y[1], xy[1]};
  };
  back2(c1.ex, c2.ex, T.em, c1.ep, c2.ep, T.offC);
  back2(c1.er, c2.er, T.erC, c1.sr, c2.sr, T.srC);
  back2(c1.fx, c2.fx, T.fm, c1.Er, c2.Er, T.ErC);
  back2(c1.b, c2.b, T.bd, c1.e0r, c2.e0r, T.e0rC);
  back2(c1.s0r, c2.s0r, T.s0rC, t1.ex, t2.ex, T.et);
  back2(t1.ep, t2.ep, T.offT, t1.er, t2.er, T.erT);
  back2(t1.sr, t2.sr, T.srT, t1.fx, t2.fx, T.ftm);
  back2(t1.Er, t2.Er, T.ErT, t1.b, t2.b, T.bt);
  back2(t1.e0r, t2.e0r, T.e0rT, t1.s0r, t2.s0r, T.s0rT);
  L.eyLast = ey;
  L.gLast = g;
  L.prevEx = ex;
  L.prevEy = ey;
  L.prevG = g;
  L.Esec1 = E1;
  L.Esec2 = E2;
  L.EsecT = EsecT;
  L.fst = fst;
  L.sigx = sigx;
  L.sigy = sigy;
  L.e1 = e1;
  L.e2 = e2;
  L.theta = theta;
  L.f1 = f1;
  L.f2 = f2;
  L.beta = beta;
  L.fp = fp2;
  L.w1 = w1;
  L.w2 = w2;
  if (!sp1Set) sp1 = spacing(cosT, sinT);
  if (!sp2Set) sp2 = spacing(sinT, cosT);
  L.sp1 = sp1;
  L.sp2 = sp2;
  L.thetaCr = cracked ? theta : 0.0;
  L.crackCode = cracked ? code1 : 0;
  L.dowel = std::fabs(g);
  L.rateStrA = e1;
  L.rateStrB = e2;
  if (cracked) {
    L.cracked = 1;
    C.cracked = 1;
  }
  // TRANSRUPT is raised by the end-of-stage report from the last evaluation.
  if (iter == 1) L.checkDone = 0;
  if (L.checkReq && cracked) L.checkDone = 1;

  // Detailed output.
  if (C.out) {
    LayerOut& O = *C.out;
    const double exn = ex - T.pre.x - T.therm.x - T.offE.x, eyn = ey - T.pre.y - T.therm.y - T.offE.y;
    O.strain[1] = exn;
    O.strain[2] = eyn;
    O.strain[3] = e2;
    O.strain[4] = e1;
    O.strain[5] = g;
    O.strain[6] = theta;
    O.strain[7] = L.estT;
    // Principal values of the total strains, in their own directions
    // (the offsets and the crack slip turn them away from THETA1).
    const double tm = 0.5 * (ex + ey), ta = 0.5 * (ex - ey);
    const double tr = std::sqrt(ta * ta + 0.25 * g * g);
    O.strain[8] = tm + tr;
    O.strain[9] = tm - tr;
    O.strain[10] = rot(T.offE, cos2T, sin2T);
    O.strain[11] = rot(T.offE, -cos2T, -sin2T);
    O.strain[12] = sp1;
    O.strain[13] = crackedDir2 ? sp2 : 0.0;  // direction 2 has a spacing once it cracks
    O.strain[14] = C.slNet;
    O.stress[1] = sigx;
    O.stress[2] = sigy;
    O.stress[3] = f2;
    O.stress[4] = f1;
    O.stress[5] = tauc;
    O.stress[6] = beta;
    O.stress[7] = fp2 > 0 ? f2 / -fp2 : 0.0;
    O.stress[8] = C.fsl;
    O.stress[9] = nu12;
    O.stress[10] = fst;
    O.stress[11] = yield1;
    O.crack[1] = w1;
    O.crack[2] = sp1;
    O.crack[3] = L.vci;
    O.crack[4] = L.slip;
    O.crack[5] = L.crackCode;
  }

  return pass;
}

namespace {
thread_local long long* thread_counts = nullptr;
}

long long* set_thread_layer_counts(long long* counts3) {
  long long* prev = thread_counts;
  thread_counts = counts3;
  return prev;
}

int LAYER_OF_MEMBER_EVAL(LayerCall& C, int i, int m, LayerState& L, const HotFac& H, const RateFac& R) {
  const Model& M = MDL();
  const State& S = STATE();
  const int t = M.MEMTYPE(m);
  const ConcLayer& lt = M.LAYERTAB(i, t);
  C.conc = &M.MTCONC(t);
  C.lay = &lt;
  C.reinf = &M.MTREINF(t);
  C.opt = &M.MODELOPT;
  C.hasBar = 0;
  C.barStress = 0;
  C.barBroken = 0;
  if (lt.nearest >= 1 && lt.nearest <= S.barN(m)) {
    const BarState& B = BAR(m, lt.nearest);
    C.hasBar = 1;
    C.barStress = B.stress;
    C.barBroken = B.fracC != 0 || B.fracT != 0;
  }
  C.shearFail = S.MSHEARFAIL(m) == 1;
  C.iter = S.ITER;
  C.maxIter = M.MAXITER;
  C.dynamic = dynamic_mode(M.IANMODE);
  // A listed member's layers also fill their detailed-output records.
  const int p = S.outPos(m);
  int pass;
  if (p > 0) {
    // Straight into the record of the member's first position (the unused
    // first element of each block as a fresh record has it), then copied to
    // any later positions of the same member.
    LayerOut& detail = OUTREC(p, i);
    detail.strain[0] = detail.stress[0] = detail.crack[0] = 0;
    C.out = &detail;
    pass = LAYER(C, L, H, R);
    C.out = nullptr;
    for (int q = p + 1; q <= M.NMOUT; ++q)
      if (M.MOUTLIST(q) == m) OUTREC(q, i) = detail;
  } else {
    C.out = nullptr;
    pass = LAYER(C, L, H, R);
  }
  return pass;
}

void LAYER_TALLY(int m, bool localCheck, bool cracked, double e2, int pass) {
  State& S = STATE();
  if (localCheck) S.MEMLCHK(m) += 1;
  if (cracked) S.CRACKFLAG(m) = 1;
  S.MEMECMIN(m) = std::min(S.MEMECMIN(m), std::min(e2, 0.0));
  if (thread_counts != nullptr) {
    thread_counts[2] += 1;
    if (pass >= 50) thread_counts[1] += 1;
    if (pass >= 120) thread_counts[0] += 1;
  } else {
    S.CONVCNT(3) += 1;
    if (pass >= 50) S.CONVCNT(2) += 1;
    if (pass >= 120) S.CONVCNT(1) += 1;
  }
}

int LAYER_OF_MEMBER(LayerCall& C, int i, int m, LayerState& L, const HotFac& H, const RateFac& R) {
  const int pass = LAYER_OF_MEMBER_EVAL(C, i, m, L, H, R);
  LAYER_TALLY(m, C.localCheck != 0, C.cracked != 0, L.e2, pass);
  return pass;
}

}  // namespace kx
