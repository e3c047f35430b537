// Material blocks that the layer update and the section analysis call but
// whose models are not built yet: confinement and dilatation, concrete
// hysteresis, crack-width limit / crack slip / crack shear, reinforcement at
// a crack.
//
// PENDING: every function here returns the neutral value (no confinement,
// the envelope without history, no crack limit, no slip, no crack-shear
// limit, no local crack check).
// Each is replaced by its model in place, with the same signature.
#pragma once

namespace kx {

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

}  // namespace kx
