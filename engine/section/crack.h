// Rules of a cracked concrete layer: the compressive stress reduction past a
// crack-width limit, the shear slip along a crack from the shear it carries,
// and the limit that aggregate interlock sets on the average tension.
// fcd concrete strength of the direction (MPa), agg aggregate size (mm),
// w crack width (mm), vci shear stress on the crack (MPa, signed).
#pragma once

namespace kx {

// Compressive stress sigma scaled down once w passes the limit of the Crack
// Width Check code.
double CRACKLIM(int opt, double agg, double w, double sigma);
// Shear slip along the crack (mm, with the sign of vci) by the Slip
// Distortion code.
void CRKSLIP(int opt, double fcd, double ignored, double w, double agg, double vci, double& slip);
// Average tensile stress s1 limited by the shear the crack interface can
// carry (Crack Shear Check code). code: crack state code of the layer, set to
// CRACK_SHEAR_LIMITED when the limit acts.
double VCICHECK(int opt, int& code, double fcd, double agg, double w, int k, double s1, double vci);

// Crack state code of a layer whose tension is limited by the crack
// interface (the layer's codes: 1 cracked, 2 softening, 3 yield-limited,
// 4 crack-width limited, 5 crack-shear limited).
constexpr int CRACK_SHEAR_LIMITED = 5;

}  // namespace kx
