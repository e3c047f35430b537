// Concrete in tension, one principal direction: cracking stress, tension
// stiffening, tension softening. Tension positive.
#pragma once

namespace kx {

// Cracking stress in [0.2 ft, ft]; e0n the (negative) peak strain, ea, eb
// the principal strains, sx, sy, sz the normal stresses of the previous pass.
double CRACKSTR(int opt, double fc, double ft, double e0n, double ea, double eb, double eb2,
                double sx, double sy, double sz);
// Stiffening stress at strain e (M the bond parameter, p the reinforcement
// parameter, 0 in this engine).
double TENSTIFF(int opt, double M, double e, double Ecd, double ecr, double fcr, double p = 0.0);
// Softening stress at strain e; emax the largest tensile strain so far, w the
// crack width, agg the aggregate size, s the crack spacing.
double TENSOFT(int opt, double fcd, double fcr, double ecr, double w, double agg, double s, double e,
               double emax);
// What TENSOFT takes from the strength and the aggregate alone, for a caller
// that evaluates one concrete many times.
struct TensoftLaw {
  double Gf = 0;   // fracture energy (N/mm)
  double rf = 0;   // 0.33 sqrt(fcd)
};
TensoftLaw tensoft_law(double fcd, double agg);
double TENSOFT(const TensoftLaw& law, int opt, double fcr, double ecr, double w, double s, double e, double emax);
// Fixed stiffening ratio of the decay hysteresis rules.
double TSTIFFR(double e, double fcr);

}  // namespace kx
