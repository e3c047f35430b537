// Cracked transformed second moments of area of a member type.
#pragma once

namespace kx {

// Computes, for member type t, the second moment of area of the cracked
// transformed section (concrete in compression only, bars weighted by their
// modular ratio) about the cracked neutral axis, once with the compression
// zone at the top face and once at the bottom face, and stores them in
// MTPROP(t).Icr_top and MTPROP(t).Icr_bot (mm4).
void SECTPROP(const int& t);

// One pass: the cracked second moment with the compression zone at the top
// face (fromTop) or at the bottom face; x returns the neutral-axis depth
// from that face.
double cracked_inertia(int t, bool fromTop, double* x = nullptr);

}  // namespace kx
