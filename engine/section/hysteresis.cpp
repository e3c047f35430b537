/*
 * Chooses the reversal point and the decay offset from the state code and the strains, without
 * touching stored history: where no rule applies, the caller gets its own v back. The strain and
 * stress functions of each sense test the same conditions, so a change to one needs the same
 * change in the other, or the pair would describe two different points.
 */
#include "section/hysteresis.h"

#include <algorithm>
#include <cmath>

#include "section/concrete_tens.h"

namespace kx {

namespace {

bool same(double a, double b) { return std::fabs(a - b) <= 1e-6; }

}  // namespace

namespace hyst {

double comp_rev_strain(double e, double er, double x, double v, int st, double ed, double y) {
  if (ed < -1e-6 && st != 1 && e > er && same(er, x)) v = er;
  if (st == 1) return e <= y ? e : v;
  return v;
}

double comp_rev_stress(double e, double er, double x, double sr, double v, int st, double ed, double f,
                       double y) {
  if (ed < -1e-6 && st != 1 && e > er) return same(er, x) ? sr : v;
  if (st == 1) return e <= y ? f : v;
  return v;
}

double comp_decay_offset(double e, double er, double x, double v, int st, double ed, double sr, double em,
                         double ep0) {
  if (ed < -1e-6 && st != 1) {
    // In state 3 the offset passed in stays as it is; other states recompute it from em. With em =
    // ep0 = -0.002, n is 1 and v = -0.002 * 0.298 = -0.000596.
    if (st != 3) {
      const double n = em / ep0;
      v = ep0 * (0.166 * n * n + 0.132 * n);
    }
    // Runs after the formula, so a matching reversal strain replaces the offset just computed.
    if (er > e && sr < -0.1) return same(er, x) ? er : v;
  }
  return v;
}

double tens_rev_strain(double e, double er, double x, double v, int st, double et, double ecr, double off) {
  const double u = e + off;
  if (st == 5 && ecr <= et && u < er) return same(er, x) ? x : v;
  // Returns the shifted strain u, not e, because er is compared with u as well.
  if (st == 4 && u >= off + et) return u;
  return v;
}

double tens_rev_stress(double e, double er, double x, double s, double v, int st, double et, double ecr,
                       double w, double off) {
  const double u = e + off;
  if (st == 5 && et > ecr && u < er) return same(er, x) ? s : v;
  if (st == 4 && u >= off + et) return w;
  return v;
}

double tens_decay_offset(double e, double er, double x, double v, int st, double et, double ecr, double off,
                         double sr) {
  if (et > ecr) {
    if (st != 6) {
      const double t = et + off;
      // For example, t = 0.001 gives 0.000146 + 0.000523 = 0.000669.
      v = 146 * t * t + 0.523 * t;
    }
    if (er < e + off && sr > 0.1) return same(er, x) ? er : v;
  }
  return v;
}

}  // namespace hyst

}  // namespace kx
