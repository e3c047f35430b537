#include "section/thermal.h"

#include <algorithm>
#include <cmath>

#include "tables/model.h"
#include "tables/state.h"

namespace kx {

namespace {

constexpr double PI = 3.14159265358979323846;

// EN 1992-1-2 at 20, 100, 200, ..., 1200 degrees C.
constexpr double TGRID[13] = {20, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
// Table 3.1: fc,theta / fck, siliceous and calcareous aggregate.
constexpr double KC_SIL[13] = {1.00, 1.00, 0.95, 0.85, 0.75, 0.60, 0.45, 0.30, 0.15, 0.08, 0.04, 0.01, 0.00};
constexpr double KC_CAL[13] = {1.00, 1.00, 0.97, 0.91, 0.85, 0.74, 0.60, 0.43, 0.27, 0.15, 0.06, 0.02, 0.00};
// Table 3.1: strain at peak stress ec1,theta (both aggregates).
constexpr double EC1[13] = {0.0025, 0.0040, 0.0055, 0.0070, 0.0100, 0.0150, 0.0250,
                            0.0250, 0.0250, 0.0250, 0.0250, 0.0250, 0.0250};
// Table 3.2a, hot-rolled reinforcing steel: fsy,theta / fyk and Es,theta / Es.
constexpr double KSY[13] = {1.00, 1.00, 1.00, 1.00, 1.00, 0.78, 0.47, 0.23, 0.11, 0.06, 0.04, 0.02, 0.00};
constexpr double KES[13] = {1.00, 1.00, 0.90, 0.80, 0.70, 0.60, 0.31, 0.13, 0.09, 0.07, 0.04, 0.02, 0.00};

constexpr double FLOOR = 1e-6;

// Free thermal strain of concrete (EN 1992-1-2 3.3.1), 0 at or below 20.
double eth_concrete(bool calcareous, double T) {
  if (T <= 20) return 0.0;
  if (calcareous) return T <= 805 ? -1.2e-4 + 6e-6 * T + 1.4e-11 * T * T * T : 0.012;
  return T <= 700 ? -1.8e-4 + 9e-6 * T + 2.3e-11 * T * T * T : 0.014;
}

// Ratio of the concrete thermal strain above its value at 20 to the strain
// of the curve's slope at 20. Below the break the difference is written in
// factored form, (T - 20) (slope + c (T^2 + 20 T + 400)), which is the same
// polynomial without the loss of digits just above 20.
double mc_ratio(bool calcareous, double T) {
  if (T <= 20) return 1.0;
  if (calcareous) {
    const double s20 = 6.0168e-6;
    if (T <= 805) return (6e-6 + 1.4e-11 * (T * T + 20 * T + 400)) / s20;
    return 0.012 / (s20 * (T - 20));
  }
  const double s20 = 9.0276e-6;
  if (T <= 700) return (9e-6 + 2.3e-11 * (T * T + 20 * T + 400)) / s20;
  return 0.014 / (s20 * (T - 20));
}

// Ratio of the steel thermal strain (EN 1992-1-2 3.4) to the strain of its
// slope at 20 (the curve is 0 at 20; factored form below 750 as above).
double ms_ratio(double T) {
  if (T <= 20) return 1.0;
  const double s20 = 1.216e-5;
  if (T <= 750) return (1.2e-5 + 4e-9 * (T + 20)) / s20;
  const double es = T <= 860 ? 0.011 : -6.2e-3 + 2e-5 * T;
  return es / (s20 * (T - 20));
}

double floored(double v) { return v < FLOOR ? FLOOR : v; }

// Concrete factors of one principal direction: strength, strain at peak and
// modulus at the rate r, in compression (e < 0) or tension.
void concrete_rate(double r, double e, double& kf, double& ke, double& kE) {
  kf = ke = kE = 1.0;
  if (e < 0) {
    if (r <= 3e-5) return;
    const double q = std::min(r, 300.0) / 3e-5;
    kf = r <= 30 ? std::pow(r / 3e-5, 0.014) : 0.012 * std::pow(q, 0.33);
    kE = std::pow(q, 0.026);
    ke = std::pow(q, 0.02);
  } else {
    if (r <= 1e-6) return;
    const double q = r > 300 ? 3e8 : r / 1e-6;
    kf = r <= 10 ? std::pow(q, 0.018) : 0.0062 * std::pow(q, 0.33);
    kE = std::pow(q, 0.026);
    ke = std::pow(q, 0.02);
  }
}

// Steel factors of one set (yield, ultimate, strain) into k[0..2].
void steel_rate(int opt, double r, double fy, double fu, double ev, double* k) {
  if (fy == 0) return;
  k[0] = k[1] = k[2] = 1.0;
  if (opt == 1) {
    if (r <= 1e-4) return;
    const double x = std::min(r, 225.0) / 1e-4;
    k[0] = std::max(1.0, std::pow(x, 0.074 - 0.040 * fy / 414));
    k[1] = std::max(1.0, std::pow(x, 0.019 - 0.009 * fy / 414));
  } else {
    if (r <= 5e-5) return;
    const double L = std::log(std::min(r, 10.0) / 5e-5);
    k[0] = 1 + 6 * L / fy;
    k[1] = fu > 0 ? 1 + 7 * L / fu : 1.0;
    k[2] = ev > 0 ? 1 + 0.1 * L / ev : 1.0;
  }
}

}  // namespace

double INTERP13(double x, const double xs[13], const double ys[13]) {
  if (x <= xs[0]) return ys[0];
  if (x >= xs[12]) return ys[12];
  int i = 0;
  while (i < 11 && x > xs[i + 1]) ++i;
  const double w = (x - xs[i]) / (xs[i + 1] - xs[i]);
  return ys[i] + w * (ys[i + 1] - ys[i]);
}

void HOTPROP(int aggType, double rise, double tref, HotFac& H) {
  const double T = rise + tref;
  const bool cal = aggType == 1;
  H.f[1] = floored(INTERP13(T, TGRID, cal ? KC_CAL : KC_SIL));
  H.f[2] = floored(T <= 100 ? 1.0 : 1.2 - 0.002 * T);
  H.f[3] = floored((INTERP13(T, TGRID, EC1) - eth_concrete(cal, T)) / 0.0025);
  H.f[4] = mc_ratio(cal, T);
  H.f[5] = floored(INTERP13(T, TGRID, KSY));
  H.f[6] = H.f[5];
  H.f[7] = floored(INTERP13(T, TGRID, KES));
  H.f[8] = ms_ratio(T);
}

void RATEDIF(int opt, double rcA, double rcB, double rs1, double rs2, double ecA, double ecB, double fc,
             double fy1, double fu1, double fy2, double fu2, double ev1, double ev2, RateFac& R) {
  if (opt < 1) return;
  if (fc != 0) {
    concrete_rate(rcA, ecA, R.f[7], R.f[9], R.f[11]);
    concrete_rate(rcB, ecB, R.f[8], R.f[10], R.f[12]);
  }
  steel_rate(opt, rs1, fy1, fu1, ev1, &R.f[1]);
  steel_rate(opt, rs2, fy2, fu2, ev2, &R.f[4]);
}

double SLABTEMP(double x, double h, double kc, double T1, double T2, double T3, double T4, double t) {
  const double steady = T4 + (T3 - T4) * x / h;
  const double a = T2 - T4, b = T1 - T3;  // initial less final, bottom and top
  if (a == 0 && b == 0) return steady;    // every term of the series is 0
  // A negative exposure time (a time-factored case at a negative load
  // factor) would make the series grow without bound: it is taken as 0.
  const double decay = PI * PI * kc * std::max(t, 0.0) / (h * h);
  const double phase = PI * x / h;
  // sin(n phase) and exp(-n^2 decay) by recurrences: a rotation by phase,
  // and exp(-n^2 d) = exp(-(n-1)^2 d) exp(-(2n-1) d), held at exp(-500)
  // once it gets there.
  const double c1 = std::cos(phase), s1 = std::sin(phase);
  const double floorE = std::exp(-500.0), step2 = std::exp(-2 * decay);
  double sn = s1, cn = c1;
  double en = std::exp(-decay), qn = en;  // exp(-n^2 d), exp(-(2n-1) d) at n = 1
  if (-decay < -500) en = floorE;
  double sum = 0;
  int small = 0;
  for (int n = 1; n <= 10000; ++n) {
    if (n > 1) {
      const double s = sn * c1 + cn * s1;
      cn = cn * c1 - sn * s1;
      sn = s;
      if (en > floorE) {
        qn *= step2;
        en *= qn;
        if (en < floorE) en = floorE;
      }
    }
    const double dn = n;
    const double coef = (2 / (dn * PI)) * (a - (n % 2 == 0 ? b : -b));
    const double term = coef * sn * en;
    sum += term;
    if (std::fabs(term) <= 0.01) {
      if (++small >= 6) break;
    } else {
      small = 0;
    }
  }
  return steady + sum;
}

void HEATCOND(int m, int t, const double tl[6]) {
  const Model& M = MDL();
  const double h = M.MTPROP(t).H;
  const int ncl = M.NCLAY(t), nsl = M.NSLAY(t);
  if ((ncl <= 0 && nsl <= 0) || !(h > 0)) return;
  const double kc = M.MTCONC(t).Kc;
  for (int i = 1; i <= ncl; ++i)
    set_layer_temp(m, i, SLABTEMP(h - M.LAYERTAB(i, t).yL, h, kc, tl[1], tl[2], tl[3], tl[4], tl[5]));
  for (int k = 1; k <= nsl; ++k)
    BAR(m, k).temp = SLABTEMP(h - M.REBARTAB(k, t).Ys, h, kc, tl[1], tl[2], tl[3], tl[4], tl[5]);
}

}  // namespace kx
