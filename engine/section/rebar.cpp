/*
 * Turns the net strain of a reinforcing bar into its stress, given a prepared material law and the
 * bar's history. rebar_law settles the constants and, for a bar that can buckle, the buckling
 * point. REBAR then follows the envelope when the strain leaves the visited range, and heads for
 * the extreme already reached when it stays inside. It overwrites the offset in the history with
 * this call's increment, so the committed offset must be put back or updated before the next call.
 * rebar_trial and rebar_stress_beyond repeat the same decisions without changing the history they
 * are given.
 */
#include "section/rebar.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

// Envelope stress magnitude at strain magnitude x (hardening exponent by code).
double envelope(const RebarLaw& B, double x) {
  // Without hardening eu equals eshp, and the last test then avoids a division by zero below.
  if (x <= B.eshp || B.v == 4 || !(B.eu > B.eshp)) return B.fy;
  double z = std::max(0.0, (B.eu - x) / (B.eu - B.eshp));
  // Fourth-power hardening for these codes, linear for the others (z^1 is z).
  const bool quartic = B.v == 1 || B.v == 2 || B.v == 6;
  // Halfway through hardening with fy 400 and fu 600, z is 0.5: the quartic form gives 587.5, the
  // linear one 500.
  return B.fu - (B.fu - B.fy) * (quartic ? std::pow(z, 4) : z);
}

RebarLaw::Buckle buckle_point(const RebarLaw& B) {
  double sq = std::sqrt(B.fy / 100.0);
  double G = (55 - 11.5 * sq) * B.ey;
  double x = (B.b == 2 || G <= 0 || B.eu >= G) ? 1.0 : B.eu / G;
  // With fy 400 and R 10, sq is 2 and es is 9 ey. At R 15 the bracket turns negative, and the
  // floor of 7 ey below takes over.
  double es = (55 - 2.3 * sq * B.R) * B.ey;
  if (B.eu > es) es = x * es;
  es = std::max(es, 7 * B.ey);
  int q = (B.eu <= G && 7 * B.ey >= es) ? 1 : 4;
  int k = B.b == 2 ? 2 : q;
  double slst;
  if (B.eu <= es)
    slst = B.fu;
  else if (es <= B.eshp)
    slst = B.fy;
  else
    slst = B.fu - (B.fu - B.fy) * std::pow((B.eu - es) / (B.eu - B.eshp), k);
  double f = 1.1 - 0.016 * sq * B.R;
  double ss;
  if (B.b == 2) {
    double alpha = std::min(B.fu / (1.5 * B.fy), (B.eu - B.eshp) / (300 * B.ey) + 0.75);
    alpha = std::min(1.0, std::max(0.75, alpha));
    ss = alpha * f * slst;
  } else {
    if (B.eu <= G && 7 * B.ey >= es) {
      ss = 0.75 * f * slst;
    } else {
      double c = B.eshp >= es ? 1.35 * B.fu / (B.fy * B.R) + 0.6 : 1.8 * B.fu / (B.fy * B.R) + 0.8;
      ss = f * B.fy * c;
    }
    ss = std::min(ss, slst);
  }
  // The floor of 0.2 fy matches the residual stress in buckled().
  return {es, std::max(0.2 * B.fy, ss), slst, k};
}

// Buckled compressive envelope magnitude at strain magnitude x (> ey).
double buckled(const RebarLaw& B, const RebarLaw::Buckle& K, double x) {
  double sl;
  if (x >= B.eu)
    sl = B.fu;
  else if (x <= B.eshp || B.eu <= B.eshp)
    sl = B.fy;
  else
    sl = B.fu - (B.fu - B.fy) * std::pow((B.eu - x) / (B.eu - B.eshp), K.k);
  // The first softening line loses 0.25 ssp over this length, so the next branch starts at 0.75
  // ssp without a jump.
  double e1 = K.es + 0.25 * K.ssp / (0.02 * B.Es);
  double s;
  if (x < K.es)
    s = sl * (1 - (x - B.ey) * (1 - K.ssp / K.slst) / (K.es - B.ey));
  else if (x < e1)
    s = K.ssp - 0.02 * B.Es * (x - K.es);
  else
    s = B.b == 2 ? 0.75 * K.ssp - 0.02 * B.Es * (x - e1) : 0.75 * K.ssp - 0.01 * B.Es * (x - e1);
  // Both softening lines would otherwise run down to zero and change sign at large strain.
  return std::max(0.2 * B.fy, s);
}

}  // namespace

RebarLaw rebar_law(int h, int b, double fy, double fu, double Es, double Esh, double esh, double LDb) {
  RebarLaw B;
  B.b = b;
  B.fy = fy;
  B.Es = Es;
  B.ey = fy / Es;
  // Hardening must start beyond yield: this keeps eshp, and so eu, above ey, which the range
  // widened to 0.999 ey relies on.
  B.eshp = esh > B.ey ? esh : 1.001 * B.ey;
  if (fu < fy) fu = fy;
  if (Esh < 1) fu = fy;
  if (fu == fy) Esh = 1;
  B.fu = fu;
  B.Esh = Esh;
  // With fy 400, fu 600, Esh 2000 and eshp 0.01, rupture is at 0.11. Without hardening the bar
  // ruptures where its plateau ends.
  B.eu = fu == fy ? B.eshp : B.eshp + (fu - fy) / Esh;
  bool bcode = (b == 1 || b == 2) && LDb >= 5 && !(h == 2 || h == 3 || h == 4);
  B.R = bcode ? LDb : 1.0;
  B.buck = B.R >= 5;
  B.v = fy > 9998 ? 0 : h;
  // Must come last, since buckle_point reads R, eu, eshp and the adjusted fu.
  if (B.buck) B.K = buckle_point(B);
  return B;
}

double REBAR(int h, int b, int /*kind*/, double e, BarHist& hist, double fy, double& fu, double Es,
             double& Esh, double esh, double LDb) {
  const RebarLaw B = rebar_law(h, b, fy, fu, Es, Esh, esh, LDb);
  // Hands the adjusted values back: fu 600 with Esh 0 and fy 400 returns as fu 400 and Esh 1.
  fu = B.fu;
  Esh = B.Esh;
  return REBAR(B, e, hist);
}

RebarTrial rebar_trial(const RebarLaw& B, const BarHist& hist) {
  RebarTrial T;
  // Only the address is kept, so the law must outlive the trial.
  T.law = &B;
  T.hist = hist;
  T.emin = hist.emin > -B.ey ? -0.999 * B.ey : hist.emin;
  T.emax = hist.emax < B.ey ? 0.999 * B.ey : hist.emax;
  T.broken = B.v != 0 && (hist.ep > 999 || T.emax > B.eu || T.emin < -B.eu);
  T.elastic = T.emax < B.ey && T.emin > -B.ey;
  T.eu = B.v != 0 ? B.eu : HUGE_VAL;
  T.eshp = B.eshp;
  T.Es = B.Es;
  T.fy = B.fy;
  T.simple = !B.buck;
  T.linear = B.v == 0;
  return T;
}

double rebar_stress_beyond(const RebarTrial& T, double e) {
  const RebarLaw& B = *T.law;
  // REBAR's steps in its order, less the history it would write: a
  // fracture gives the same stress from every branch, and the monotonic
  // branch needs nothing else of the history.
  const double et = e + T.hist.ep;
  if (T.broken || (B.v != 0 && std::fabs(et) > B.eu)) return 0.001 * B.fy;
  if (!(T.elastic || et < T.emin || et > T.emax)) {
    // The cyclic rules write to the history, so they work on a copy and T stays valid for the next
    // strain.
    BarHist h = T.hist;
    return REBAR(B, e, h);
  }
  const double sg = e >= 0 ? 1.0 : -1.0;
  const double ae = std::fabs(et);
  const double se = std::max(std::fabs(e), 1e-9) * B.Es;
  double s = B.v == 0 ? se : std::min(envelope(B, ae), se);
  if (B.buck && ae > B.ey && e < 0) s = std::min(buckled(B, B.K, ae), se);
  return sg * s;
}

double REBAR(const RebarLaw& B, double e, BarHist& hist) {
  double& ep = hist.ep;
  double& emax = hist.emax;
  double& emin = hist.emin;
  double& er = hist.er;
  double& sr = hist.sr;
  const double fy = B.fy, fu = B.fu, Es = B.Es, Esh = B.Esh;
  const int v = B.v;
  // Read before anything is written: ep is a reference into the history and ends up holding the
  // increment.
  const double ep0 = ep;
  const double et = e + ep0;

  auto fractured = [&]() {
    // An offset above 999 makes a later call with this history return here at once, unless the law
    // is linear.
    ep = 999.999;
    return 0.001 * fy;
  };
  if (v != 0) {
    if (ep0 > 999) return fractured();
    if (std::fabs(et) > B.eu) return fractured();
  }

  // Stops just inside yield so that an unyielded bar still passes the monotonic test. The range is
  // not extended to et here; that is left to the caller.
  if (emin > -B.ey) emin = -0.999 * B.ey;
  if (emax < B.ey) emax = 0.999 * B.ey;

  auto rupture_check = [&](double result) {
    if (v != 0 && (emax > B.eu || emin < -B.eu)) return fractured();
    return result;
  };

  bool monotonic = (emax < B.ey && emin > -B.ey) || et < emin || et > emax;
  if (monotonic) {
    double sg = e >= 0 ? 1.0 : -1.0;
    double ae = std::fabs(et);
    double se = std::max(std::fabs(e), 1e-9) * Es;
    double s = v == 0 ? se : std::min(envelope(B, ae), se);
    if (B.buck && ae > B.ey && e < 0) {
      s = std::min(buckled(B, B.K, ae), se);
    }
    double result = sg * s;
    // At e = 0.005 from no offset, with fy 400 and Es 200000 on the plateau, the increment is
    // 0.005 - 0.002 = 0.003. On the elastic line it is zero.
    ep = e - result / Es;
    return rupture_check(result);
  }

  // Cyclic rules inside the strain range already visited.
  const double d = et > ep0 ? 1.0 : -1.0;
  const double Y = d > 0 ? emax : std::fabs(emin);
  double T = envelope(B, Y);
  const RebarLaw::Buckle& K = B.K;
  const bool bcomp = B.buck && d < 0;
  if (bcomp && std::fabs(emin) > B.ey) T = buckled(B, K, std::fabs(emin));
  const double Z = v == 5 ? 1.02 * Es : Es;
  double srl = sr;
  double stress = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Between the offset and the reversal point the bar moves on the unloading line of slope Z;
    // outside that band the slope is Es.
    double lo = std::min(ep0, ep0 + srl / Z), hi = std::max(ep0, ep0 + srl / Z);
    double se = (et > lo && et < hi) ? Z * (et - ep0) : Es * (et - ep0);
    double ase = std::fabs(se);
    double erp = d * er;
    double a = Y - erp;
    double n = std::max(1e-9, d * et - erp);
    if (v == 1 || v == 8) {
      stress = std::min(T, ase);
      if (std::fabs(a) >= B.ey && ase > std::fabs(srl) && Y > d * et) {
        double range = emax - emin;
        double Et = std::min(0.75 * T / range, Y > B.ey ? std::max(0.0, (T - fy) / Y) : 0.0);
        double aa = std::max(a, 1e-9);
        // This exponent makes the curve start with slope Es and arrive at the target with stress T
        // and slope Et, as long as the floor of 1 does not govern.
        double m = std::max(1.0, aa * (Et - Es) / (T - Es * aa));
        // n^m / aa^(m-1) written as aa (n/aa)^m: with a steep exponent the
        // two powers underflow to 0/0, their ratio does not.
        double curve = Es * n + (Et - Es) * aa * std::pow(n / aa, m) / m;
        // Here the target lies on the elastic line and the exponent's divisor is close to zero, so
        // the curve is replaced by T.
        if (std::fabs(T - Es * aa) <= 0.5) curve = T;
        stress = std::min({curve, ase, T});
      }
    } else if (v == 6 || v == 7) {
      stress = std::min(T, ase);
      if (std::fabs(a) >= B.ey && Y > d * et && ase > std::fabs(srl)) {
        double Er = T / (emax - emin);
        double A = Er < Es ? 0.4 * Es + 1.25 * Er : Es;
        double ch;
        if (!B.buck)
          ch = (fu - fy) * fu / (fy * B.eu);
        else
          ch = Y > B.ey ? T * (T - fy) / (fy * Y) : 0.0;
        double c = std::min(ch, 0.75 * Er);
        if (B.buck && d > 0) {
          double Hs = std::sqrt(fy / 100.0) * B.R;
          if (ch >= 0.75 * Er)
            c = 0.75 * Er;
          else if (Hs <= 10)
            c = ch;
          else if (Hs < 24)
            c = ((24 - Hs) * ch + (0.75 * Hs - 7.5) * Er) / 14;
          else
            c = 0.75 * Er;
          if (Er < Es) {
            double Eb = Hs < 24 ? (38 - Hs) / 70 * Es : 0.2 * Es;
            A = Hs <= 10 ? 0.4 * Es + 1.25 * Er : 1.25 * Er + Eb;
          }
        } else if (bcomp) {
          double g = std::max(-0.03 * Es, Y > B.ey ? (T - fy) / Y : 0.0);
          if (0.75 * Er > g) {
            if (T < K.ssp && g == -0.03 * Es)
              c = 0.5 * Er + g;
            else
              c = Esh <= 0.005 * Es ? 0.0 : (Er + g) / 2;
            if (Esh <= 0.005 * Es) c = std::max(c, -0.01 * Es);
          } else {
            c = 0.75 * Er;
          }
        }
        double E0 = std::min(Es, A);
        double E1 = std::min(0.75 * Er, std::max(-0.02 * Es, c));
        // Strain where the line of slope E0 from the reversal point meets the line of slope E1
        // through the target (Y, T).
        double e0x = (E0 * erp + T - E1 * Y) / (E0 - E1);
        double de0 = e0x - erp;
        if (!(de0 <= 0 || a / de0 <= 1)) {
          double xi = std::max(0.0, (Y - e0x) / de0);
          // Sharpness of the bend between the two lines: 20 at xi = 0, 10.75 at xi = 0.3, never
          // under 1.5.
          double Rc = std::max(1.5, 20 - 18.5 * xi / (0.3 + xi));
          double s0 = (E0 * T - E0 * E1 * a) / (E0 - E1);
          double beta = E1 / E0;
          auto mp = [&](double x) {
            return s0 * (beta * x + (1 - beta) * x / std::pow(1 + std::pow(x, Rc), 1 / Rc));
          };
          double x = n / de0;
          double eb = (e0x + 4 * Y) / 5;
          double xb = std::fabs((eb - erp) / de0);
          double s;
          if (xb >= x) {
            s = mp(x);
          } else {
            double sb = mp(xb);
            double stb = erp + xb * de0;
            // The curve only approaches its second line, so its last fifth is replaced by a
            // straight run that ends exactly at T when the strain reaches Y.
            s = sb + (T - sb) * (d * et - stb) / (Y - stb);
          }
          if (std::fabs(T - E0 * a) <= 0.5) s = T;
          double Tl = T;
          // With a falling second line the curve can rise above T before the target, so the cap is
          // lifted to let that peak through.
          if (bcomp && E1 < 0 && s > Tl) Tl = s;
          stress = std::min({s, ase, Tl});
        }
      }
    } else {
      stress = std::min(T, ase);
    }
    if (v == 0 && std::fabs(et) > B.eu) stress = 0.001 * fy;
    bool retry = std::fabs(stress) < 0.1 || d * stress * srl < 0;
    if (retry && attempt == 0) {
      // The stress has vanished or crossed zero, so the unloading branch is over. The second pass
      // starts a new branch from the offset with no reversal stress, and its result stands.
      er = ep0;
      srl = 0;
      continue;
    }
    break;
  }
  double result = d * stress;
  // Unloads along Z. For v = 5 that is 1.02 Es, so a tensile stress of 400 leaves an offset about
  // 0.00004 larger than Es would.
  ep = et - result / Z - ep0;
  return rupture_check(result);
}

}  // namespace kx
