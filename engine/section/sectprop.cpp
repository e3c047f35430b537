#include "section/sectprop.h"

#include <cmath>

#include "tables/model.h"

namespace kx {

namespace {

// First and second moment about the trial neutral axis at depth x from the
// compression face.
void moments(int t, bool fromTop, double x, double& S, double& I) {
  const Model& M = MDL();
  const int nc = M.NCLAY(t);
  const double H = M.MTPROP(t).H;
  S = 0.0;
  I = 0.0;
  double total = 0.0, area = 0.0;
  bool cut = false;
  for (int q = 1; q <= nc; ++q) {
    const ConcLayer& L = M.LAYERTAB(fromTop ? q : nc + 1 - q, t);
    if (total + L.Dc > x) {
      const double p = x - total;  // part of the layer above the axis
      S += L.Wc * p * (0.5 * p);
      I += L.Wc * p * p * p / 3.0;
      cut = true;
      break;
    }
    const double y = fromTop ? L.yL : H - L.yL;
    const double a = L.Wc * L.Dc;
    S += a * (x - y);
    I += a * L.Dc * L.Dc / 12.0 + a * (x - y) * (x - y);
    area += a;
    total += L.Dc;
  }
  // Axis at or beyond the far face: a positive first moment sends the
  // search back.
  if (!cut) {
    area = 0.0;
    for (int q = 1; q <= nc; ++q) area += M.LAYERTAB(q, t).Wc * M.LAYERTAB(q, t).Dc;
    S = area * x;
  }
  const double Ec = M.MTCONC(t).Ec;
  for (int b = 1; b <= M.NSLAY(t); ++b) {
    const RebarLayer& R = M.REBARTAB(b, t);
    const double n = R.Es / Ec;
    const double y = fromTop ? R.Ys : H - R.Ys;
    if (y < x) {
      S += (n - 1.0) * R.As * (x - y);
      I += (n - 1.0) * R.As * (x - y) * (x - y);
    } else if (y > x) {
      S -= n * R.As * (y - x);
      I += n * R.As * (y - x) * (y - x);
    }
  }
}

}  // namespace

double cracked_inertia(int t, bool fromTop, double* xna) {
  // Without concrete layers there is no cracked section to speak of.
  if (MDL().NCLAY(t) < 1) {
    if (xna) *xna = 0.0;
    return 0.0;
  }
  double x = 10.0, step = 10.0, x0 = 0.0, S = 0.0, I = 0.0;
  // The bars lie within the section, so the axis is found within the depth
  // in steps of 10 mm and then a few refinements; the limit only keeps a
  // section that is deeper than any real one (where x + 10 may equal x) from
  // searching without end.
  const long long limit = 1000000;
  for (long long pass = 0; pass < limit; ++pass) {
    moments(t, fromTop, x, S, I);
    // A non-finite moment (a zero modulus) would never settle: stop there too.
    if (std::fabs(S) < 1.0 || step < 1e-10 || !std::isfinite(S)) break;
    if (S >= 0.0) {
      step /= 10.0;
      x = x0 + step;
    } else {
      x0 = x;
      x += step;
    }
  }
  if (xna) *xna = x;
  return I;
}

void SECTPROP(const int& t) {
  SectionProps& P = MDL().MTPROP(t);
  P.Icr_top = cracked_inertia(t, true);
  P.Icr_bot = cracked_inertia(t, false);
}

}  // namespace kx
