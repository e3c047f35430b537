// PENDING material blocks: neutral values (see pending.h).
#include "section/pending.h"

namespace kx {

void CONFINE(int, int, int, double, double, double, double, double& Ks, double& Ke, double) {
  Ks = 1.0;
  Ke = 1.0;
}

double DILAT(int, int, double nu0, double ecrd, double, double, double e, double eh, double, double,
             double, int, double, double) {
  if (e <= 0) return nu0;
  // The larger of current and past strain governs, so a layer that has cracked does not regain its
  // ratio while it unloads in tension.
  double g = e > eh ? e : eh;
  if (g < ecrd) return nu0;
  if (g > 2 * ecrd) return 0.0;
  // At g = 1.5 ecrd this gives a quarter of nu0. The value starts at half of nu0 when g equals
  // ecrd and reaches 0 at twice ecrd.
  return nu0 * (1 - g / (2 * ecrd));
}

double CONCHYSC(int, int, double, double, double env, double, int& code) {
  code = 1;
  // Capping at -1e-16 keeps the returned compressive stress strictly negative even when the
  // envelope is zero.
  return env < -1e-16 ? env : -1e-16;
}
double CONCHYST(int, int, double, double, double env, double, int& code) {
  code = 4;
  return env;
}
double COFFSET(int, double, double, double, double, double old, double) { return old; }
double TOFFSET(int, double, double, double, double old) { return old; }

double CRACKLIM(int, double, double, double sigma) { return sigma; }
void CRKSLIP(int, double, double, double, double, double, double& slip) { slip = 0.0; }
double VCICHECK(int, int&, double, double, double, int, double s1, double) { return s1; }

void LOCAL(int, int, double, double, double& vci, double& dcr, double& trans1, double& trans2) {
  vci = 0.0;
  dcr = 0.0;
  trans1 = 1e30;
  trans2 = 1e30;
}

}  // namespace kx
