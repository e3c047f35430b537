// Deep-member shear model: a kinematic model of a deep member (element type
// 8) as two rigid blocks separated by a critical diagonal crack, joined by
// two rotational springs (the secant stiffnesses KM1, KM2 of the end moments,
// carried by the longitudinal reinforcement chords) and a shear spring KV
// across the crack. The crack carries the critical loading zone VCLZ,
// aggregate interlock VCI, the stirrups VS and the dowel action VD of the
// bottom bars. From the member's end displacements the three stiffnesses are
// iterated to a fixed point.
//
// Units inside: mm, N, MPa; the shear force and moment handed back are kN and
// kN-mm. With code 1 end 1 carries the top chord and end 2 the bottom chord;
// code 2 exchanges them and reverses the sign of the rotations and of the
// shear force and moment handed back.
#pragma once

#include "tables/state.h"

namespace kx {

// What one evaluation gives besides the member forces.
struct DeepOut {
  double theta1 = 0, theta2 = 0;  // end rotations (rad)
  double D = 0;                   // crack shear displacement (magnitude, mm)
  double VS = 0, VCLZ = 0, VD = 0, VCI = 0;  // shear components (N)
  double M1 = 0, M2 = 0;          // end moments (N-mm)
  double e1 = 0, e2 = 0;          // chord strains of the two ends
  double alphaB = 0;              // limited crack angle of the bottom chord (rad)
  double lk = 0;                  // dowel length (mm)
  DeepCarry carry;                // stiffnesses used in the last pass, unloading data
};

// Evaluates deep member m at the current displacements in load stage
// `stage` (the stage counter of the run), with the history h that the main
// program keeps. N is set to 0; V and Mom receive the shear force (kN) and
// the moment (M1 - M2)/2 (kN-mm) for codes 1 and 2 and are left as they are
// for any other code, and for a type without concrete layers (no depth). lastPass limits the fixed-point passes (counted from
// 0; at most 201 passes in a run).
void DEEPBEAM(double& N, double& V, double& Mom, int m, int stage, const DeepHist& h, DeepOut& o,
              int lastPass = 200);

// The member section update's call for deep member m: DEEPBEAM with the
// member's history, its results stored in DEEPRES(m) and its history's
// last-evaluation values.
void DEEPMEMBER(int m, int stage, double& N, double& V, double& Mom);

// At the end of stage n the deep members' last evaluation becomes their
// committed history; after stages 1 and 2 also their reference pairs.
void commit_deep_members(int n);

// Stress-strain table of the concrete in the chords and the loading zone:
// 252 strains 0, 0.0002, ..., 0.0502 for strength f (MPa, positive) and
// modulus Ec, with the running mean stress over 0..e.
struct DeepConcTable {
  static constexpr int N = 252;
  static constexpr double STEP = 0.0002;
  double S[N], mean[N];
  void build(double f, double Ec);
  double stress(double e) const;      // 0 at or beyond the last strain and below 0
  double mean_stress(double e) const; // last mean at or beyond the last strain, 0 below 0
};

}  // namespace kx
