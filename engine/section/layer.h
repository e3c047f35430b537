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

  // --- what the layer reads besides its own state ---
  const ConcreteProps* conc = nullptr;        // the member type's concrete
  const ConcLayer* lay = nullptr;             // the layer's row of the type's layer table
  const SmearedReinf* reinf = nullptr;        // the type's smeared reinforcement
  const Tab1<int, NMODELOPT>* opt = nullptr;  // model options
  int hasBar = 0;        // a bar of the member is the layer's nearest (lay->nearest)
  double barStress = 0;  // that bar's stress (MPa)
  int barBroken = 0;     // that bar has fractured
  int shearFail = 0;     // the member has failed in shear
  int iter = 0;          // iteration of the stage
  int maxIter = 0;       // iteration limit of a stage
  int dynamic = 0;       // dynamic analysis (analysis modes 3 and 4)
  LayerOut* out = nullptr;  // filled with the detailed output when given

  // --- out: what the member's tables take from the evaluation ---
  int cracked = 0;      // the layer is cracked after this evaluation
  int localCheck = 0;   // the reinforcement at the crack was checked
};

// Layer-update counters of this thread: calls that ran the inner loop to its
// limit, calls that needed 50 passes or more, all calls (the order of
// CONVCNT). Without a block of its own (nullptr) a thread counts into
// CONVCNT (the member update tallies its layers in order on its own thread);
// a caller that runs whole section analyses on several threads at once gives
// each thread one, and puts back the block it replaces (returned).
long long* set_thread_layer_counts(long long* counts3);

// Evaluates one concrete layer with its state L and the factor blocks of the
// layer, reading nothing but C, L, H and R; returns the number of inner
// passes made.
int LAYER(LayerCall& C, LayerState& L, const HotFac& H, const RateFac& R);

// The layer evaluation as the section analysis of member m makes it: C's
// member-type data, nearest bar, shear-failure flag and run context from the
// model and state tables, then LAYER for layer i, then its results into the
// member's tables (crack flag, smallest principal strain, local-check and
// convergence counters, the detailed output of a listed member).
int LAYER_OF_MEMBER(LayerCall& C, int i, int m, LayerState& L, const HotFac& H, const RateFac& R);

// LAYER_OF_MEMBER in its two steps. The evaluation writes nothing but the
// layer's state L, C and the layer's detailed-output records, so the layers
// of a member can be evaluated at the same time; the tally then adds the
// results to the member's tables (C's local-check and crack flags, the
// layer's smallest principal strain e2 after the evaluation and the pass
// count) and is made in layer order.
int LAYER_OF_MEMBER_EVAL(LayerCall& C, int i, int m, LayerState& L, const HotFac& H, const RateFac& R);
void LAYER_TALLY(int m, bool localCheck, bool cracked, double e2, int pass);

}  // namespace kx
