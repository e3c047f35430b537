// Layer constitutive update: one concrete layer of one member as a plane-
// stress element of cracked reinforced concrete with rotating principal
// directions. The longitudinal strain is imposed; the transverse strain (and,
// in shear input mode 1, the shear strain) is found by an inner iteration
// that brings the transverse stress (and the shear stress) to equilibrium
// with the smeared transverse reinforcement.
#pragma once

#include "tables/state.h"
#include "section/thermal.h"

namespace kx {

struct LayerCall {
  int mode = 1;         // 1: shear stress given, shear strain returned; 2: shear strain given
  double ex = 0;        // total longitudinal strain at the layer centre
  double ey = 0;        // out: transverse strain
  double tau = 0;       // shear stress (in in mode 1, out in mode 2)
  double sig = 0;       // out: longitudinal stress, concrete and smeared steel
  double gam = 0;       // shear strain (in in mode 2, out in mode 1)
  double fsl = 0;       // smeared longitudinal steel stress
  double ksl = 0;       // its secant stiffness times RhoL
  int stage = 0;        // load-stage counter
  double slNet = 0;     // smeared steel net strain
  double freeC = 0;     // concrete free strain (thermal and prestrain)
  double preC = 0;      // the prestrain part of freeC
  double freeS = 0;     // steel free strain
  double wcr = 0;       // out: crack width (mm)
  int tempSw = 0;       // temperature loads present
  int midPass = 0;      // mid-layer pass of shear mode 4
  int iterMark = 0;     // iteration at which MOCA asks for a crack check
};

// Evaluates layer i of member m with its state L and the factor blocks of
// the layer; returns the number of inner passes made.
int LAYER(LayerCall& C, int i, int m, LayerState& L, const HotFac& H, const RateFac& R);

}  // namespace kx
