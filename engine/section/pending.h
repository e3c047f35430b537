// Material blocks that the layer update and the section analysis call but
// whose models are not built yet: thermal and strain-rate factors.
//
// PENDING: every function here returns the neutral value (temperature and
// strain-rate factors 1). Each is replaced by its model in place, with the
// same signature.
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

// PENDING (thermal and strain-rate models): factors 1.
void HOTPROP(int aggType, double rise, HotFac& H);
void RATEDIF(int opt, double rcA, double rcB, double rs1, double rs2, double ecA, double ecB, double fc,
             double fy1, double fu1, double fy2, double fu2, RateFac& R);

}  // namespace kx
