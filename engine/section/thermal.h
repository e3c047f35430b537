// Thermal and strain-rate models of the section analysis.
//
// HEATCOND gives the temperature of every concrete layer and bar layer of a
// member through its depth (transient one-dimensional conduction through a
// slab, closed-form series solution). HOTPROP turns a temperature into the
// elevated-temperature factors of concrete and reinforcing steel
// (EN 1992-1-2), RATEDIF turns strain rates into dynamic increase factors
// (concrete after fib Model Code 2010, steel after Malvar and Crawford or the
// CEB 1988 formulas).
//
// Temperatures handed to these routines are rises above the reference
// temperature TREF of the auxiliary file (degrees C); strain rates are 1/s.
// The factor blocks are values local to the bar or layer being evaluated, so
// that members can be analysed apart.
#pragma once

namespace kx {

// Elevated-temperature factors, one-based: 1 kc (concrete compressive
// strength), 2 kt (tensile strength), 3 peak-strain ratio
// (ec1(T) - eth,c(T)) / 0.0025, 4 Mc (concrete thermal-strain ratio), 5 steel
// yield strength, 6 steel ultimate strength (same as 5), 7 steel modulus,
// 8 Ms (steel thermal-strain ratio). The free thermal strain of concrete is
// Cc x Mc x rise, of steel Cs x Ms x rise.
struct HotFac {
  double f[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Strain-rate factors, one-based: 1-3 steel set 1 (yield, ultimate, strain),
// 4-6 steel set 2, 7-8 concrete strength directions A/B, 9-10 concrete strain
// at peak A/B, 11-12 concrete modulus A/B.
struct RateFac {
  double f[13] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Linear interpolation in a 13-point table (abscissas ascending); the first
// value at or below the first abscissa, the last at or above the last.
double INTERP13(double x, const double xs[13], const double ys[13]);

// Elevated-temperature factors at the rise above tref, for the aggregate
// type (1 calcareous, any other value siliceous).
void HOTPROP(int aggType, double rise, double tref, HotFac& H);

// Strain-rate factors. opt: Strain Rate Effects option code (nothing is
// written below 1; code 1 Malvar-Crawford steel, 2 and above CEB steel).
// rcA, rcB: concrete rates of the two principal directions, ecA, ecB their
// strains (only the signs are used: below 0 compression); the concrete part
// runs when fc is not 0. rs1, rs2: steel rates of the two sets with their
// yield and ultimate strengths (a set runs when its fy is not 0); ev1, ev2:
// the strain values of the sets' strain factors. Factor sets that are not evaluated keep
// their entries of R as they were.
void RATEDIF(int opt, double rcA, double rcB, double rs1, double rs2, double ecA, double ecB, double fc,
             double fy1, double fu1, double fy2, double fu2, double ev1, double ev2, RateFac& R);

// Temperature rise of member m (type t) at every concrete layer centre and
// bar layer depth, written to the layer and bar state. tl: the member's five
// temperature-load values of the stage, one-based: 1, 2 initial top and
// bottom temperatures, 3, 4 final (boundary) top and bottom temperatures,
// 5 exposure time (hours). Nothing is written when the type has no depth.
void HEATCOND(int m, int t, const double tl[6]);

// Temperature rise at the distance x from the bottom face of a slab of depth
// h with diffusivity kc (mm2/hr), from the initial linear profile (top T1,
// bottom T2) towards the boundary temperatures T3 (top), T4 (bottom) after
// the time t (hours).
double SLABTEMP(double x, double h, double kc, double T1, double T2, double T3, double T4, double t);

}  // namespace kx
