// Reinforcement at a crack of a cracked concrete layer. Between cracks the
// smeared longitudinal (along the member) and transverse reinforcement carry
// their average stresses; at a crack the concrete carries no tension, so the
// reinforcement stresses rise until they alone carry the layer's average
// principal tension across the crack. LOCAL finds the local crack strain
// increment that satisfies this and returns the tension the reinforcement can
// transmit, the shear stress the local stresses produce on the crack, and the
// reinforcement strains and stresses at the crack (CRACKSTEEL of the layer).
#pragma once

#include "tables/state.h"
#include "section/thermal.h"

namespace kx {

struct LocalIn {
  int steelHyst = 0;    // Steel Hysteresis code
  int buckling = 0;     // Rebar Buckling code
  const ConcLayer* lay = nullptr;       // the layer's row of the member type's layer table
  const SmearedReinf* reinf = nullptr;  // the member type's smeared reinforcement
  int shearFail = 0;    // the member has failed in shear
  int transModel = 1;   // 1: transverse rupture strain from the hardening law; else the type's value
  double exAvg = 0;     // average longitudinal strain of the layer (rupture test, sign)
  double eT = 0;        // average transverse steel strain
  double theta = 0;     // crack direction: principal direction 1 from the member axis (rad)
  bool hasCosSin = false;  // the caller gives std::cos(theta) and std::sin(theta) (it has them)
  double cosTheta = 1, sinTheta = 0;
  double f1 = 0;        // average principal tensile stress of the concrete (MPa)
  int k = 1;            // principal direction checked (1 or 2)
  double slNet = 0;     // average net strain of the longitudinal steel
  double freeS = 0;     // steel free strain of the layer
};

struct LocalOut {
  double vci = 0;       // shear stress on the crack (MPa)
  double dcr = 0;       // crack strain increment
  double trans = 0;     // tension transmissible across the crack, direction k (MPa)
  int steps = 0;        // search steps taken
};

// Warnings of LOCAL already printed (once per layer evaluation).
struct LocalWarn {
  bool es = false, eshL = false, eshT = false;
};

// fsL, fsT: average longitudinal and transverse steel stresses; set to
// +-0.001 fy of a component that ruptures at the crack. L: the layer's state
// (committed smeared-steel history read, CRACKSTEEL written).
void LOCAL(const LocalIn& A, double& fsL, double& fsT, const HotFac& H, const RateFac& R, LayerState& L,
           LocalOut& O, LocalWarn& W);

}  // namespace kx
