// Concrete under reversed and repeated loading, one principal direction:
// unloading towards a plastic offset, reloading along a degraded line and
// return to the envelope beyond the largest strain reached before. Codes of
// the Concrete Hysteresis option: 0 linear without offsets, 1 linear with
// offsets, 2 nonlinear unloading with offsets, 3 nonlinear with decay
// (Palermo). Compression negative; Ec the direction's modulus, ep0 its
// (negative) softened peak strain, fp its peak stress (positive).
#pragma once

#include <algorithm>

namespace kx {

// History of one principal direction in one sense (compression or tension),
// rotated into the direction by the caller.
struct HystDir {
  double ex = 0;            // largest strain reached in this sense (em or et)
  double fx = 0;            // envelope stress there (fm or ft_m)
  double ep = 0;            // plastic offset strain
  double er = 0, sr = 0;    // strain and stress at the last load reversal
  double Er = 0;            // reloading modulus of the decay model (in: stored; out: new)
  double e0r = 0, s0r = 0;  // where the last reloading started
  double ei = 0, si = 0;    // intermediate reloading point of the decay model
  double b = 1;             // damage factor (bd or bt)
  double decay = 0;         // decay-model stress at the extreme strain
};

// State codes of a pass.
enum HystState {
  HYST_NONE = 0,
  HYST_C_ENVELOPE = 1, HYST_C_UNLOAD = 2, HYST_C_RELOAD = 3,
  HYST_T_ENVELOPE = 4, HYST_T_UNLOAD = 5, HYST_T_RELOAD = 6,
};

// Compressive stress (at most -1e-16) at strain e; env the envelope stress
// at e. hist: Previous Load History code (0: the envelope alone).
double CONCHYSC(int hist, int opt, double Ec, double e, double env, double fp, HystDir& h, int& code);
// Tensile stress (in [1e-16, Ec ecr]) at strain e; env the envelope at e.
double CONCHYST(int hist, int opt, double Ec, double ecr, double e, double env, HystDir& h, int& code);
// New compressive plastic offset (not above the old one).
double COFFSET(int opt, double Ec, double s, double e, double ep0, double old, double zero);
// New tensile plastic offset (not below the old one).
double TOFFSET(int opt, double Ec, double s, double e, double old);
// Decay stress of the decay model at strain e.
double DECAYSTR(double e, double ep0, double fp, int form);

// Selection and damage functions of the decay model (equality means a
// difference of at most 1e-6; st is the state code of the previous pass).
namespace hyst {
double comp_rev_strain(double e, double er, double x, double v, int st, double ed, double y);
double comp_rev_stress(double e, double er, double x, double sr, double v, int st, double ed, double f,
                       double y);
double comp_decay_offset(double e, double er, double x, double v, int st, double ed, double sr, double em,
                         double ep0);
double comp_damage(int opt, double e, double x, double v, double ep0, double y, double er, double b);
double tens_rev_strain(double e, double er, double x, double v, int st, double et, double ecr, double off);
double tens_rev_stress(double e, double er, double x, double s, double v, int st, double et, double ecr,
                       double w, double off);
double tens_decay_offset(double e, double er, double x, double v, int st, double et, double ecr, double off,
                         double sr);
double tens_damage(int opt, double e, double x, double v, double et, double er, double b, double off);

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
double comp_step(int hist, int opt, double Ec, double e, double ep0, double fp, double env, double envX,
                 HystDir& h, int& code);
double tens_step(int hist, int opt, double Ec, double ecr, double fcr, double e, double env, double envX,
                 HystDir& h, int& code);
}  // namespace hyst

}  // namespace kx
