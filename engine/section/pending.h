// Material blocks that the layer update and the section analysis call but
// whose models are not built yet: confinement and dilatation, concrete
// hysteresis, crack-width limit / crack slip / crack shear, reinforcement at
// a crack, thermal and strain-rate factors.
//
// PENDING: every function here returns the neutral value (no confinement,
// the envelope without history, no crack limit, no slip, no crack-shear
// limit, no local crack check, temperature and strain-rate factors 1).
// Each is replaced by its model in place, with the same signature.
#pragma once

namespace kx {

// Temperature and strain-rate factor blocks of the bar or layer being
// evaluated (local to the evaluation, so members can be analysed apart).
struct HotFac {
  double f[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};  // 1 kc, 2 kt, 3 peak strain, 4 Mc, 5 fy, 6 fu, 7 Es, 8 Ms
};
struct RateFac {
  // 1-3 steel set 1 (yield, ultimate, strain), 4-6 steel set 2, 7-8 concrete
  // strength A/B, 9-10 strain at peak A/B, 11-12 modulus A/B
  double f[13] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// PENDING (confinement): strength and strain enhancement factors, 1 and 1.
void CONFINE(int base, int opt, int ignored, double sx, double sy, double sz, double fcd, double& Ks,
             double& Ke, double ftd);
// PENDING (dilatation): the initial Poisson ratio nu0 in compression; in
// tension nu0 below the cracking strain, falling to 0 at twice it.
double DILAT(int opt, int mode, double nu0, double ecrd, double e0d, double ignored, double e, double eh,
             double sx, double sy, double sz, int dir, double epd, double fcd);
// PENDING (concrete hysteresis): the envelope stress, history ignored.
double CONCHYSC(int hist, int opt, double Ec, double e, double env, double envExtreme, int& code);
double CONCHYST(int hist, int opt, double Ec, double e, double env, double envExtreme, int& code);
double COFFSET(int opt, double Ec, double s, double e, double ep0, double old, double zero);
double TOFFSET(int opt, double Ec, double s, double e, double old);
// PENDING (crack width limit, slip, crack shear).
double CRACKLIM(int opt, double agg, double w, double sigma);
void CRKSLIP(int opt, double fcd, double ignored, double w, double agg, double vci, double& slip);
double VCICHECK(int opt, int& code, double fcd, double agg, double w, int k, double s1, double vci);
// PENDING (reinforcement at a crack): no local check; vci 0, nothing limited.
void LOCAL(int layer, int member, double theta, double f1, double& vci, double& dcr, double& trans1,
           double& trans2);
// PENDING (thermal and strain-rate models): factors 1.
void HOTPROP(int aggType, double rise, HotFac& H);
void RATEDIF(int opt, double rcA, double rcB, double rs1, double rs2, double ecA, double ecB, double fc,
             double fy1, double fu1, double fy2, double fu2, RateFac& R);

}  // namespace kx
