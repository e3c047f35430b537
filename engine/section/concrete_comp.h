// Concrete in compression, one principal direction: softening, peak stress
// and strain, base curves and post-peak branches. Compression negative; fc,
// fp positive magnitudes; peak strains negative.
#pragma once

namespace kx {

// Compression softening factor beta in [floor, 1]; e1 tensile, e2
// compressive principal strain.
double COMPSOFT(int soft, int slip, double e1, double e2, double e0d, double fcd);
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
double CONCCOMP(int base, int post, int soft, double e0d, double e, double ep, double fp, double Ecd,
                double& b, double c, double fcd, int fibre, double lnFcd);

}  // namespace kx
