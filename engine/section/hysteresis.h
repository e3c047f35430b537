// Concrete under reversed and repeated loading, one principal direction:
// unloading towards a plastic offset, reloading along a degraded line and
// return to the envelope beyond the largest strain reached before. Codes of
// the Concrete Hysteresis option: 0 linear without offsets, 1 linear with
// offsets, 2 nonlinear unloading with offsets, 3 nonlinear with decay
// (Palermo). Compression negative; Ec the direction's modulus, ep0 its
// (negative) softened peak strain, fp its peak stress (positive).
#pragma once

#include <algorithm>
#include <cmath>

#include "section/concrete_tens.h"

namespace kx {

// History of one principal direction in one sense (compression or tension),
// rotated into the direction by the caller. Outside the decay model (code
// 3) a step reads ex, ep, er and sr alone; it writes fx, e0r and s0r only
// where it moves the reversal point (moved), and Er and b not at all.
struct HystDir {
  double ex = 0;            // largest strain reached in this sense (em or et)
  double ep = 0;            // plastic offset strain
  double er = 0, sr = 0;    // strain and stress at the last load reversal
  double fx = 0;            // envelope stress there (fm or ft_m)
  double Er = 0;            // reloading modulus of the decay model (in: stored; out: new)
  double b = 1;             // damage factor (bd or bt)
  double e0r = 0, s0r = 0;  // where the last reloading started
  double ei = 0, si = 0;    // intermediate reloading point of the decay model
  double decay = 0;         // decay-model stress at the extreme strain
  int moved = 0;            // out: 1 the last step moved the reversal point, 2 the extreme point as well
};

// Pieces of the rules below.
namespace hyst_detail {
// Straight line through (ea, sa) and (eb, sb), evaluated at e.
inline double line(double e, double ea, double sa, double eb, double sb) {
  if (std::fabs(eb - ea) < 1e-12) return sb;
  return sa + (e - ea) * (sb - sa) / (eb - ea);
}

// Unloading curve from (ex, fx) with the initial slope E0 and the end slope
// Ef, reaching zero stress at the plastic offset (D = offset - ex).
// Returns false when the exponent leaves its range, or when the offset does
// not lie on the unloading side of the extreme (D <= 0 would take a
// fractional power of a negative range).
inline bool unload_curve(double e, double ex, double fx, double D, double E0, double Ef, double& s) {
  const double den = E0 * D + fx;
  if (!(D > 1e-9) || std::fabs(den) <= 1e-9) return false;
  const double N = (E0 - Ef) * D / den;
  if (N <= 1.0001 || N >= 20) return false;
  const double u = std::max(0.0, e - ex);
  s = fx + E0 * (e - ex) + (Ef - E0) * std::pow(u, N) / (N * std::pow(D, N - 1));
  return true;
}
}  // namespace hyst_detail

// State codes of a pass.
enum HystState {
  HYST_NONE = 0,
  HYST_C_ENVELOPE = 1, HYST_C_UNLOAD = 2, HYST_C_RELOAD = 3,
  HYST_T_ENVELOPE = 4, HYST_T_UNLOAD = 5, HYST_T_RELOAD = 6,
};

// Compressive stress (at most -1e-16) at strain e; env the envelope stress
// at e. hist: Previous Load History code (0: the envelope alone).
[[gnu::always_inline]] inline double CONCHYSC(int hist, int opt, double Ec, double e, double env, double fp,
                                              HystDir& h, int& code) {
  double s;
  code = HYST_C_ENVELOPE;
  if (hist == 0) {
    s = std::max(env, 2 * Ec * e);
    return std::min(s, -1e-16);
  }
  const double em = h.ex, fm = h.fx, ep = h.ep, er = h.er, sr = h.sr;
  double Eu = em != ep ? fm / (em - ep) : Ec;
  Eu = std::min(2 * Ec, std::max(0.01 * Ec, Eu));
  if (em > -2.5e-5) Eu = Ec;
  const double E0 = Eu < 0.9 * Ec ? Ec : 1.1111111111111112 * Eu;
  // Reloading towards the extreme point, from the offset or the reversal.
  auto reload = [&]() {
    return ep < er ? hyst_detail::line(e, ep, 0.0, em, fm) : hyst_detail::line(e, er, sr, em, fm);
  };

  if (e < em || opt < 0 || opt > 3) {
    s = env;
    if (e >= em) code = HYST_NONE;
    if (opt == 3 && e < em && h.e0r < -1e-6 && sr < 0 && h.Er > 500) {
      const double t = sr + (e - er) * h.Er;
      if (t > env) s = t;
    }
  } else if (opt <= 1) {
    if (e >= er) {
      s = std::fabs(er - ep) <= 1e-9 ? sr : sr * (e - ep) / (er - ep);
      code = HYST_C_UNLOAD;
    } else {
      s = reload();
      code = HYST_C_RELOAD;
    }
  } else if (opt == 2) {
    if (e <= er) {
      s = reload();
      code = HYST_C_RELOAD;
    } else {
      if (!hyst_detail::unload_curve(e, em, fm, ep - em, E0, 0.0, s)) s = Eu * (e - ep);
      s = std::min(s, sr + E0 * (e - er));
      code = HYST_C_UNLOAD;
    }
  } else {  // 3: nonlinear with decay
    if (e <= er) {
      const double e0r = std::min(h.e0r, 0.0), s0r = h.s0r;
      double Er = 0;
      if (std::fabs(em - e0r) >= 1e-6)
        Er = std::max((h.b * fm - s0r) / (em - e0r), (h.decay - s0r) / (em - e0r));
      if (h.ei < -5e-5 && h.ei < em - 1e-5 && fm < -0.2 * fp && std::fabs(h.ei - e0r) > 1e-12)
        Er = (h.si - s0r) / (h.ei - e0r);
      h.Er = Er;
      s = s0r + Er * (e - e0r);
      if (Er <= 2500) s = std::fabs(em - ep) > 1e-12 ? (e - ep) * fm / (em - ep) : fm;
      if (sr <= 0) s = std::max(s, sr + E0 * (e - er));
      code = HYST_C_RELOAD;
    } else {
      const double Ef = sr < -1e-6 ? 0.071 * Ec : 0.0;
      if (!hyst_detail::unload_curve(e, em, fm, ep - em, E0, Ef, s)) s = Eu * (e - ep);
      s = std::min(s, sr + E0 * (e - er));
      code = HYST_C_UNLOAD;
    }
  }
  s = std::max(s, env);
  s = std::max(s, 2 * Ec * e);
  return std::min(s, -1e-16);
}
// Tensile stress (in [1e-16, Ec ecr]) at strain e; env the envelope at e.
[[gnu::always_inline]] inline double CONCHYST(int hist, int opt, double Ec, double ecr, double e, double env,
                                              HystDir& h, int& code) {
  const double cap = Ec * ecr;
  auto clampT = [&](double v) { return std::min(cap, std::max(1e-16, v)); };
  code = HYST_T_ENVELOPE;
  if (hist == 0) return clampT(env);
  const double et = h.ex, ftm = h.fx, er = h.er, sr = h.sr, ept = h.ep;
  double s;
  auto reload = [&]() {
    return ept > er ? hyst_detail::line(e, ept, 0.0, et, ftm) : hyst_detail::line(e, er, sr, et, ftm);
  };
  if (opt < 0 || opt > 3) {
    code = HYST_NONE;
    return clampT(env);
  }
  if (opt <= 1) {
    const double eo = opt == 0 ? 0.0 : std::min(5e-5, er - sr / Ec);
    if (e >= et) {
      s = env;
    } else if (e <= er) {
      s = std::fabs(er - eo) <= 1e-12 ? sr : sr * (e - eo) / (er - eo);
      code = HYST_T_UNLOAD;
    } else {
      s = reload();
      code = HYST_T_RELOAD;
    }
    return clampT(s);
  }
  double Eu = et > 0 ? ftm / et : Ec;
  Eu = std::min(2 * Ec, std::max(1e-4 * Ec, Eu));
  if (et < 2.5e-5) Eu = Ec;
  const double E0 = Eu < 0.9 * Ec ? Ec : 1.1111111111111112 * Eu;
  if (opt == 2) {
    if (e > et) {
      s = env;
    } else if (e <= er) {
      const double den = et * E0 - ftm;
      const double N = std::fabs(den) > 1e-12 ? et * E0 / den : 0.0;
      if (N > 1.0001 && N < 20)
        s = ftm - (et - e) * E0 + E0 * std::pow(et - e, N) / (N * std::pow(et, N - 1));
      else
        s = Eu * e;
      if (er > 1e-12) s = std::min(s, sr * e / er);
      code = HYST_T_UNLOAD;
    } else {
      s = reload();
      code = HYST_T_RELOAD;
    }
    return clampT(s);
  }
  // 3: nonlinear with decay
  if (e > et) {
    s = env;
    if (h.Er > 1 && ecr > 0 && h.ei >= 5 * ecr && e > h.ei) {
      const double t = sr + (e - er) * h.Er;
      if (t < s) s = t;
    }
  } else if (e >= er) {
    const double ea = sr <= 0 ? ept : er, sa = sr <= 0 ? 0.0 : sr;
    bool decayLine = false;
    if (et >= 5 * ecr && h.decay > 0 && std::fabs(et - ea) > 1e-12) {
      const double Er = (h.b * h.decay - sa) / (et - ea);
      h.Er = Er;
      if (Er > 10) {
        s = sa + Er * (e - ea);
        decayLine = true;
      }
    }
    if (!decayLine) s = hyst_detail::line(e, ea, sa, et, ftm);
    code = HYST_T_RELOAD;
  } else {
    const double Ef = et > 2 * ecr ? -1.1364 * std::pow(et, -0.9905) : 0.0;
    const double D = et - ept;
    const double den = E0 * D - ftm;
    const double N = std::fabs(den) > 1e-9 && D > 1e-9 ? (E0 - Ef) * D / den : 0.0;
    if (N > 1.0001 && N < 20)
      s = ftm - E0 * (et - e) + (E0 - Ef) * std::pow(et - e, N) / (N * std::pow(D, N - 1));
    else
      s = Eu * e;
    const double a = sr + E0 * (e - er);
    const double b = std::fabs(er - ept) > 1e-12 ? sr * (e - ept) / (er - ept) : sr;
    s = std::min(std::max(a, b), std::max(std::min(a, b), s));
    code = HYST_T_UNLOAD;
  }
  return clampT(s);
}
// New compressive plastic offset (not above the old one).
[[gnu::always_inline]] inline double COFFSET(int opt, double Ec, double s, double e, double ep0, double old,
                                             double /*zero*/) {
  double v = 0;
  const double n = e / ep0;
  auto plastic = [&]() { return e > 1.5 * ep0 ? e - ep0 * (0.87 * n - 0.29 * n * n) : e - 0.6525 * ep0; };
  switch (opt) {
    case 1:
      v = std::min(plastic(), 0.0);
      break;
    case 2:
      v = plastic();
      if (e < 0) v = std::max(v, e - s / Ec);
      v = std::min(v, 1e-4);
      break;
    case 3:
      v = ep0 * (0.166 * n * n + 0.132 * n);
      if (e < 0) v = std::max(v, e - s / Ec);
      v = std::min(v, 1e-4);
      break;
    default:
      v = 0;
      break;
  }
  return std::min(v, old);
}
// New tensile plastic offset (not below the old one).
inline double TOFFSET(int opt, double /*Ec*/, double /*s*/, double e, double old) {
  const double c = old;
  if (opt < 1 || opt > 3) return std::max(0.0, c);
  double cp = c;
  if (std::fabs(cp) < 1e-9) cp = cp < 0 ? -1e-9 : 1e-9;
  const double v = (-2 * cp < e - c) ? 0.0 : (1 + (e - c) / (2 * cp)) * cp;
  return std::max(v, c);
}
// Decay stress of the decay model at strain e.
inline double DECAYSTR(double e, double ep0, double fp, int /*form*/) {
  const double r = e / ep0;
  return -0.7875 * fp * r * std::exp(1 - 1.25 * r);
}

// Selection and damage functions of the decay model (equality means a
// difference of at most 1e-6; st is the state code of the previous pass).
namespace hyst {
double comp_rev_strain(double e, double er, double x, double v, int st, double ed, double y);
double comp_rev_stress(double e, double er, double x, double sr, double v, int st, double ed, double f,
                       double y);
double comp_decay_offset(double e, double er, double x, double v, int st, double ed, double sr, double em,
                         double ep0);
inline double comp_damage(int opt, double e, double x, double v, double ep0, double y, double er, double b) {
  if (opt != 3) return 1;
  if (y < e && e <= er) {
    const double f = std::min(0.0, x - v) / ep0;
    const double m = y <= ep0 ? 0.175 * std::pow(f, 0.6) : 0.1 * std::sqrt(f);
    const double r = 1 / (1 + m);
    return (b < 1 && r == 1) ? b : r;
  }
  return b < 1 ? b : 1;
}
double tens_rev_strain(double e, double er, double x, double v, int st, double et, double ecr, double off);
double tens_rev_stress(double e, double er, double x, double s, double v, int st, double et, double ecr,
                       double w, double off);
double tens_decay_offset(double e, double er, double x, double v, int st, double et, double ecr, double off,
                         double sr);
inline double tens_damage(int opt, double e, double x, double v, double et, double er, double b, double off) {
  if (opt != 3) return 1;
  if (et > e && e + off > er) {
    v = std::max(v, 0.0);
    const double r = 1 / (1 + 1.15 * std::pow(std::max(0.0, x - v), 0.25));
    return (b < 1 && r == 1) ? b : r;
  }
  return b < 1 ? b : 1;
}

// One evaluation of a principal direction in compression (comp_step) or in
// tension (tens_step). h holds the direction's committed history on entry
// and its trial history on return: the extreme point, the plastic offset,
// the reversal point (the newest extreme, or the furthest point of an
// unloading that went beyond the last reversal) and the decay-model values.
// env: envelope stress at e; envX: envelope stress at the extreme strain
// that comp_extreme / tens_extreme give. ep0 (negative) and fp: the
// direction's softened peak strain and peak stress; ecr, fcr: its cracking
// strain and stress.
inline double comp_extreme(int opt, const HystDir& h, double ep0) {
  double em = std::min(h.ex, 0.0);
  if (opt == 3) em = std::min(em, 0.05 * ep0);
  return em;
}
inline double tens_extreme(const HystDir& h) { return std::max(h.ex, 0.0); }
// Whether comp_step / tens_step at strain e look at envX: only the history
// rules do, once the direction's history has left the elastic range, and
// only off the envelope (a strain beyond the extreme takes the envelope).
inline bool comp_uses_extreme(int hist, int opt, const HystDir& h, double ep0, double e) {
  return hist != 0 && !(h.ex > -2.5e-5) && !(e < comp_extreme(opt, h, ep0));
}
inline bool tens_uses_extreme(int hist, const HystDir& h, double ecr, double e) {
  const double etK = tens_extreme(h);
  return hist != 0 && etK > ecr && !(e > etK);
}
// The strain e with stress f becomes the direction's last reversal point
// (and, past the extreme, its new extreme point).
inline void move_reversal(HystDir& h, double e, double f, bool extreme) {
  h.moved = extreme ? 2 : 1;
  if (extreme) {
    h.ex = e;
    h.fx = f;
  }
  h.er = e;
  h.sr = f;
  h.e0r = e;
  h.s0r = f;
}

[[gnu::always_inline]] inline double comp_step(int hist, int opt, double Ec, double e, double ep0, double fp,
                                               double env, double envX, HystDir& h, int& code) {
  const double emK = comp_extreme(opt, h, ep0);
  h.moved = 0;
  if (opt == 3) h.b = comp_damage(3, e, emK, h.er, ep0, emK, h.er, h.b);
  // Within the elastic range (no extreme beyond 2.5e-5 yet) the envelope is
  // the unloading path: history at the level of round-off must not turn
  // into loops.
  const bool elastic = h.ex > -2.5e-5;
  double f;
  if (elastic || hist == 0) {
    f = CONCHYSC(0, opt, Ec, e, env, fp, h, code);  // the envelope alone
  } else {
    // The rules take the extreme point of the step (and, in the decay
    // model, the decay stress there) in place of the record's own, which
    // the record keeps.
    const double ex0 = h.ex, fx0 = h.fx, decay0 = h.decay;
    h.ex = emK;
    h.fx = std::min(envX, -1e-16);
    if (opt == 3) h.decay = DECAYSTR(emK, ep0, fp, 1);
    f = CONCHYSC(hist, opt, Ec, e, env, fp, h, code);
    h.ex = ex0;
    h.fx = fx0;
    h.decay = decay0;
  }
  // The offset grows only where the strain passes the last reversal.
  if (e < h.er) h.ep = COFFSET(opt, Ec, f, e, ep0, h.ep, 0.0);
  if (e < emK || e > h.er) move_reversal(h, e, f, e < emK);
  return f;
}

[[gnu::always_inline]] inline double tens_step(int hist, int opt, double Ec, double ecr, double fcr, double e,
                                               double env, double envX, HystDir& h, int& code) {
  const double etK = tens_extreme(h);
  h.moved = 0;
  if (opt == 3) h.b = tens_damage(3, e, etK, h.er, etK, h.er, h.b, 0.0);
  // Before the direction has cracked the envelope is elastic and is the
  // unloading path as well.
  const bool elastic = !(etK > ecr);
  double f;
  if (elastic || hist == 0) {
    f = CONCHYST(0, opt, Ec, ecr, e, env, h, code);  // the envelope alone
  } else {
    // The rules take the extreme point of the step, the offset on the
    // tension side (and the decay stress at the extreme) in place of the
    // record's own, which the record keeps.
    const double ex0 = h.ex, fx0 = h.fx, epK = h.ep, decay0 = h.decay;
    h.ex = etK;
    h.fx = envX;
    h.ep = std::max(h.ep, 0.0);
    if (opt == 3) h.decay = TSTIFFR(etK, fcr);
    f = CONCHYST(hist, opt, Ec, ecr, e, env, h, code);
    h.ex = ex0;
    h.fx = fx0;
    h.ep = epK;
    h.decay = decay0;
  }
  if (e > etK || e < h.er) move_reversal(h, e, f, e > etK);
  h.ep = TOFFSET(opt, Ec, f, e, h.ep);
  return f;
}
}  // namespace hyst

}  // namespace kx
