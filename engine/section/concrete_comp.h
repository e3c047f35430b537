// Concrete in compression, one principal direction: softening, peak stress
// and strain, base curves and post-peak branches. Compression negative; fc,
// fp positive magnitudes; peak strains negative.
#pragma once

#include <algorithm>
#include <cmath>

namespace kx {

// Compression softening factor beta in [floor, 1]; e1 tensile, e2
// compressive principal strain.
[[gnu::always_inline]] inline double COMPSOFT(int soft, int slip, double e1, double e2, double e0d, double fcd) {
  double r = std::min(400.0, -e1 / e2);
  double Cs = slip > 0 ? 0.55 : 1.0;
  double f = 1.0;
  // Code 1 at a large strain ratio: the factor is far below its floor of
  // 0.2 (below 0.18 past 25 with Cs = 1, below 0.17 past 60 with Cs =
  // 0.55), so the floor is the answer and the power is not needed.
  if (soft == 1 && r - 0.28 > (slip > 0 ? 60.0 : 25.0)) return 0.2;
  switch (soft) {
    case 1:
    case 9:
      f = (r - 0.281 > 0) ? 1.0 / (1.0 + 0.35 * Cs * std::pow(r - 0.28, 0.8)) : 1.0;
      break;
    case 2: {
      double Cd = std::max(0.0, -0.27 * e1 / e0d - 0.0999);
      f = 1.0 / (1.0 + Cs * std::min(50.0, Cd));
      break;
    }
    case 3: f = 1.0 / (0.85 - 0.27 * e1 / e2); break;
    case 4: f = 1.0 / (0.8 - 0.34 * e1 / e0d); break;
    case 5: f = 1.0 / (1.0 + Cs * std::max(0.0, 0.23 * r)); break;
    case 6: f = std::max(0.85, 1.0 / (0.8 - 0.34 * e1 / e0d)); break;
    case 7: f = std::max(0.65, 1.15 - 125.0 * e1); break;
    case 8:
      if (e1 > 0)
        f = fcd < 60 ? 1.0 / (0.27 + 0.96 * std::pow(-e1 / e0d, 0.167))
                     : 1.0 / (0.8 + 0.6 * std::pow(e1 + 0.0002, 0.39));
      break;
    default: f = 1.0; break;
  }
  if (f > 1.0) return 1.0;
  if (soft >= 0 && soft <= 5) return std::max(0.2, f);
  if (soft >= 6 && soft <= 9) return std::max(0.01, f);
  return 1.0;
}
// Peak stress fp = fc Ks (beta when soft > 0) kf.
inline double PEAKSTR(int soft, double beta, double Ks, double unit, double kf, double fc) {
  return fc * Ks * (soft > 0 ? beta : 1.0) * kf * unit;
}
// Peak strain ep = e0n Ke ke (times beta for soft 1, 3, 5); e0n negative.
inline double PEAKSTN(int soft, double beta, double Ke, double unit, double ke, double e0n) {
  double ep = e0n * Ke * ke * unit;
  if (soft == 1 || soft == 3 || soft == 5) ep *= beta;
  return ep;
}
// Unit factor of the peak values (always 1).
inline double UNITFAC(double, double, double, double) { return 1.0; }
// Envelope stress (negative) at strain e. b is the lateral confinement (in;
// code 8 post-peak caps it at fcd), c the least confinement.
double CONCCOMP(int base, int post, int soft, double e0d, double e, double ep, double fp, double Ecd,
                double& b, double c, double fcd, int fibre);
// The same with ln(fcd) given (a caller that evaluates one strength many
// times).
namespace conccomp_detail {

// Attard & Setunge quotient.
inline double attard(double fp, double A, double B, double eta) {
  return -fp * (A * eta + B * eta * eta) / (1.0 + (A - 2.0) * eta + (B + 1.0) * eta * eta);
}

inline double attard_pre(double fp, double epp, double Ecd, double fcd, double eta) {
  double F = std::min(1.17, std::max(1.0, 1.2125 - 0.002125 * fcd));
  double A = -epp * Ecd / fp;
  double D = 1.0 - 0.45 * fcd / fp;
  double B = (A - 1.0) * (A - 1.0) / (F * D) + (1.0 - F) * A * A * fp / (F * F * 0.45 * fcd * D) - 1.0;
  return attard(fp, A, B, eta);
}

}  // namespace conccomp_detail
[[gnu::always_inline]] inline double CONCCOMP(int base, int post, int soft, double e0d, double e, double ep,
                                              double fp, double Ecd, double& b, double c, double fcd,
                                              int /*fibre*/, double lnFcd) {
  double ec = std::min(e, -1e-9);
  double epp = ep;
  if ((soft == 1 || soft == 3 || soft == 5) && ec < ep && e0d < ep) epp = std::max(e0d, ec);
  double Esec = -fp / epp;
  double eta = std::min(100.0, std::max(0.0, ec / epp));
  const double L = lnFcd;

  // Past the peak a post-peak branch that does not blend with the base
  // curve replaces it: the base curve (and its power) is not evaluated.
  bool replaced = false;
  if (e < epp && base >= 1 && base <= 9) {
    switch (post) {
      case 1: case 4: case 5: case 6: case 7: case 8: case 9: case 12: replaced = true; break;
      default: break;  // 0, 2, 3, 11 and the unknown codes blend
    }
  }
  double s = 0;
  if (!replaced) {
    switch (base) {
      case 1: s = eta <= 1 ? -fp * (2 * eta - eta * eta) : -fp * eta * std::exp(1 - eta); break;
      case 2: {
        double k = Ecd / Esec;
        s = -fp * eta * k / ((k - 1) * std::pow(eta, k / (k - 1)) + 1);
        break;
      }
      case 3: {
        double n = 0.8 + fcd / 17.0;
        double m = eta > 1 ? 0.67 + fcd / 62.0 : 1.0;
        s = -fp * eta * n / (n - 1 + std::pow(eta, n * m));
        break;
      }
      case 4: {
        double n = Ecd / (Ecd - Esec);
        s = eta <= 1 ? Ecd * ec * (1 - std::pow(eta, n - 1) / n) : -fp * eta * std::exp(1 - eta);
        break;
      }
      case 5: s = -fp * eta * std::exp(1 - eta); break;
      case 6: {
        double n = 1.0 / (1.0 + fp / (Ecd * epp));
        s = -fp * eta * n / (std::pow(eta, n) + n - 1);
        break;
      }
      case 7:
        if (eta <= 1) {
          s = conccomp_detail::attard_pre(fp, epp, Ecd, fcd, eta);
        } else {
          double fi = (1.41 - 0.17 * L) * fp, ei = (2.5 - 0.3 * L) * epp;
          double A = fi * (ec - ei) * (ec - ei) / (ec * ei * (fp - fi));
          s = conccomp_detail::attard(fp, A, 0.0, eta);
        }
        break;
      case 8:
        if (eta <= 1) {
          s = conccomp_detail::attard_pre(fp, epp, Ecd, fcd, eta);
        } else {
          double fi = (1.41 - 0.17 * L) * fp, ei = (2.76 - 0.35 * L) * epp;
          double z = (ec - epp) / (ei - epp);
          s = -fcd * std::pow(fi / fcd, z * z);
        }
        break;
      case 9: s = std::max(-fp, Ecd * ec); break;
      default: return Ecd * e;  // 0: linear, also beyond any peak
    }
  }
  if (eta > 1 && s > -0.2 * fp) s = -0.2 * fp;

  if (!(e < epp)) return s;

  // Post-peak branch.
  double Mc = std::max(0.001, std::min(b, 2 * c + 0.2));
  double N = s, R = 0;
  bool blend = false;
  switch (post) {
    case 0: R = N; blend = true; break;
    case 1: {
      double fcp = std::max(20.0, fcd);
      // Mc is the same for the two envelope points of a pass, and stays at
      // its floor in a cracked layer: the last power is kept.
      thread_local double lastMc = -1, lastPow = 0;
      if (Mc != lastMc) {
        lastPow = std::pow(Mc / 170.0, 0.9);
        lastMc = Mc;
      }
      double Z = std::max(0.5, 0.5 / (lastPow +
                                       (-500 * e0d) * (3 + 0.29 * fcp) / (145 * fcp - 1000) + epp));
      R = -fp * (1 + Z * (ec - epp));
      break;
    }
    case 2: {
      double k = std::max(1.5, 1.5 + (89.5 - 0.6 * fcd) * std::max(0.0, Mc / 2) / fcd);
      double eu = k * e0d - ep;
      double z = (ec - epp) / (2 * eu);
      R = -fp / (1 + z * z);
      blend = true;
      break;
    }
    case 3: {
      double n = 5000 * std::sqrt(fcd) / (5000 * std::sqrt(fcd) - Esec);
      R = -fp * eta * n / (std::pow(eta, n) + n - 1);
      blend = true;
      break;
    }
    case 4: {
      double Edes = std::min(0.5 * Ecd, 11.2 * fcd * fcd / (2 * Mc));
      R = -fp - Edes * (ec - epp);
      break;
    }
    case 5: {
      double RE = Ecd / Esec, Rs = 5 - std::min(4.3, fp / fcd), Re = 4;
      double Rp = RE * (Rs - 1) / ((Re - 1) * (Re - 1)) - 1 / Re;
      R = -fp * RE * eta /
          (1 + (Rp + RE - 2) * eta + (1 - 2 * Rp) * eta * eta + Rp * eta * eta * eta);
      break;
    }
    case 6: {
      double sf = 0.1;  // fibre index at its floor
      double X = 1 + 0.723 * std::pow(sf, -0.957);
      double p = std::pow(0.02 * fp, 0.064) * (1 + 0.882 * std::pow(sf, -0.882));
      R = -fp * eta * X / (std::pow(eta, p) + X - 1);
      break;
    }
    case 7: {
      double q = c / fcd;
      double k = 2 + (0.5 - 0.3 * L) / (1 + 1.12 * std::pow(q, 0.26));
      double ae = std::fabs(epp);
      double X = k * ae, Y = (2 * k - 1) * ae;
      double r1 = 1 + (0.41 - 0.17 * L) / (1 + 5.06 * std::pow(q, 0.57));
      double r2 = 1 + (0.45 - 0.25 * L) / (1 + 6.35 * std::pow(q, 0.62));
      double Bc = (r1 / (X * (1 - r1)) - 4 * r2 / (Y * (1 - r2))) * (X - Y);
      double Ac = (r1 * Y / (X * (1 - r1)) - 4 * r2 * X / (Y * (1 - r2))) * (Y - X) / ae;
      R = conccomp_detail::attard(fp, Ac, Bc, eta);
      break;
    }
    case 8: {
      double q = c / fcd;
      double fr = fp * (1 - 1 / (1 + (795.7 - 3.291 * fcd) * std::pow(q, 5.79 * std::pow(q, 0.694) + 1.301)));
      if (b > fcd) b = fcd;
      double X = epp * ((2.89 / std::sqrt(fcd) + 1.26) * fr / fp - (2.76 - 0.35 * L) * (1 - fr / fp));
      double G = (0.00582 * fcd + 0.2508) * std::pow((fcd - b) / (fcd - fr), 0.8);
      double S = 20.0;
      double T1 = (0.9 - S) * G / (5 * fcd) + (1 - S) * (b - fp) / Ecd + S * (epp - ec);
      double T2 = epp + X;
      auto lim = [](double t) {
        double a = std::fabs(t);
        if (a < 1e-9) return 1e-9;
        if (a > 1e11) return 1e11;
        return t;
      };
      T1 = lim(T1);
      T2 = lim(T2);
      double z = T1 / T2;
      R = -fp * (fr / fp + (1 - fr / fp) * std::pow(1.41 - 0.17 * L, z * z));
      break;
    }
    case 9: R = std::max(-fp, Ecd * e); break;
    case 11: R = -fp * (1 + 248 * (ec - epp)); blend = true; break;
    case 12: {
      double z = (ec - epp) / (2 * epp);
      R = -fp * (1 - z * z);
      break;
    }
    default: R = 0; blend = true; break;
  }
  double out;
  if (blend) {
    double w = std::min(1.0, std::max(0.0, 25 * c / fcd));
    double R0 = R <= 0 ? R : 0.0;
    out = (1 - w) * N + w * std::min(N, R0);
  } else {
    out = R;
  }
  return std::min(-0.2 * fp, std::max(-fp, out));
}

}  // namespace kx
