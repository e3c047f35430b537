// Time-history analysis: the set-up of the dynamic data (masses, their
// ordering, the integration constants) and the eigen analysis with the
// structural damping, as functions over explicit inputs.
//
// Masses are held in kg and enter the equations times 1e-6 (kg x mm/s2 x
// 1e-6 = kN); accelerations mm/s2, velocities mm/s, time s.
#pragma once
#include <algorithm>
#include <vector>

#include "input/model.h"
#include "input/tables.h"

namespace kx {

// A dense one-based n x n matrix, stored by columns.
class DMat {
 public:
  DMat() = default;
  explicit DMat(int n) : n_(n), v_(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0) {}
  int n() const { return n_; }
  double& operator()(int i, int j) { return v_[idx(i, j)]; }
  double operator()(int i, int j) const { return v_[idx(i, j)]; }
  double* data() { return v_.data(); }
  void clear() { std::fill(v_.begin(), v_.end(), 0.0); }

 private:
  size_t idx(int i, int j) const {
    return static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(n_);
  }
  int n_ = 0;
  std::vector<double> v_;
};

// Rows of the per-node dynamic state DYNSTATE(row, node): acceleration,
// velocity and displacement, each in X, Y and rotation, previous then current.
enum DynQty { DQ_ACC = 0, DQ_VEL = 1, DQ_DSP = 2 };
inline int dsrow(DynQty q, int d, bool current) { return 6 * q + 2 * (d - 1) + (current ? 2 : 1); }
using DynStateTab = Tab2<double, 18, MAXNODE>;

// The scalars and work arrays of the dynamic analysis, kept for the run.
// Per-equation vectors are one-based (entry 0 unused). The dense matrices
// cover the free equations 1..NDOF, which hold every mass (a restrained
// direction carries none).
struct Dyn {
  double THETA = 0, GAMMA = 0, BETA = 0, THETADT = 0;
  double PI = 3.141592653589793;
  int DAMPOPT = 0;
  bool DAMPFLAG = false;
  int NMASS = 0;
  double RAYA0 = 0, RAYA1 = 0, DTCRIT = 0;
  int NDOF = 0, NDOFT = 0;

  std::vector<double> EQMASS;   // per equation, kg
  std::vector<double> DOFMASS;  // per nodal degree of freedom, kg (rotations 0)
  std::vector<int> MASSORD;     // mass equations ascending, then the massless ones
  std::vector<int> MASSDIR;     // per MASSORD entry 1..NMASS: 1 X, 2 Y
  DMat KDYN, KSTIF, CRAYL, CMODAL;
  std::vector<double> FDYN, FDAMP, ACCEQ, VELEQ, DSPEQ, FGPREV;
  std::vector<double> FIPREV;  // per node

  // Compressed-row work arrays of the effective stiffness: the triplets of
  // the mass-and-damping matrix and a copy of the stiffness, with NZDYN
  // entries each, and two integer work arrays of NDOF + 1 and NDOF entries.
  // NZDYN is the main program's triplet capacity, raised in the modal
  // damping case by the dense block of the mass equations, so that neither
  // the triplets nor their sum with the stiffness can overflow it.
  int NZDYN = 0;
  std::vector<double> TRIVAL, CSRVAL;
  std::vector<int> TRICOL, TRIROW, CSRCOL, CSRROW, IWORK1, IWORK2;
};

// What the set-up reads. The tables are those of the model, the geometry and
// load case 1.
struct DynSetupIn {
  int TIMEINT = 0;
  double DTIME = 0;
  int DAMPOPT = 0;  // MODELOPT word 24
  double MASSFAC = 0;
  int NNODE = 0, NDOF = 0, NDOFT = 0;
  int TRIPCAP = 0;  // the main program's triplet capacity
  const Tab2<int, 3, MAXNODE>* RESTR = nullptr;  // (direction, node)
  const Tab1<int, MAXEQ>* EQNUM = nullptr;
  const Tab1<double, MAXNODE>* NODEMASS = nullptr;  // self-weight mass, kg
  const Tab1<double, MAXNODE>* LMASS = nullptr;     // added lumped mass, kg
  const Tab1<int, MAXNODE>* MFLAGX = nullptr;
  const Tab1<int, MAXNODE>* MFLAGY = nullptr;
  int VINIFLAG = 0;
  const Tab1<double, MAXNODE>* VINIX = nullptr;  // m/s
  const Tab1<double, MAXNODE>* VINIY = nullptr;
};

// Integration constants (BETA, GAMMA, THETA) of a time-integration code:
// 1 constant average acceleration, 2 linear acceleration, 3 Wilson theta,
// any other code the linear-acceleration constants.
void integration_constants(int TIMEINT, double& BETA, double& GAMMA, double& THETA);
// True when the code runs with the linear-acceleration constants (every code
// but 1 and 3), so that the time step must stay below DTCRIT.
bool needs_stability_check(int TIMEINT);

// Phase 1 of DYNAMIC: allocates and clears D, sets the integration constants
// and THETADT (a zero THETADT stops the run with the time-increment error),
// clears XI1 and XI2 when there is no structural damping, builds EQMASS,
// DOFMASS, NMASS, MASSORD and MASSDIR, and sets the current velocities of
// DYNSTATE from the initial velocities.
void DYNSETUP(const DynSetupIn& in, double& XI1, double& XI2, Dyn& D, DynStateTab& DYNSTATE);

// Results of the eigen analysis for the eigen results writer, mode r in
// ascending order of frequency.
struct EigenOut {
  int n = 0;                      // NMASS
  std::vector<double> omega;      // rad/s, 1..n (0 for a non-positive eigenvalue)
  std::vector<double> period;     // s, 1..n (0 where omega is 0)
  std::vector<double> dampratio;  // percent, 1..n
  DMat shapes;                    // (j, r): mass equation MASSORD(j), mode r; mass-orthonormal
};

// Rayleigh coefficients a0 (1/s) and a1 (s) that give the damping ratio xi1
// at w1 and xi2 at w2 (w1 != w2).
void rayleigh(double w1, double w2, double xi1, double xi2, double& a0, double& a1);

// Phase 5 of DYNAMIC, up to the eigen results: condenses the massless
// equations out of KSTIF, solves the mass-normalised eigen problem with
// EIGSYM, and sets DTCRIT, the damping (RAYA0 and RAYA1, or CMODAL) and
// DAMPFLAG in D. With one mass equation MODE2 and XI2 become 0. Stops the
// run with the damping-mode error (MODE2 above NMASS) and the
// generalised-mass error, and, where the formulas could not be evaluated,
// on no mass equation, a damping mode outside 1..NMASS, two damping modes
// of equal frequency, a single damping mode of zero frequency, and a zero
// pivot in the condensation.
void DYNEIGEN(Dyn& D, int& MODE1, int& MODE2, double XI1, double& XI2, EigenOut& out);

}  // namespace kx
