// Time-history analysis: the set-up of the dynamic data (masses, their
// ordering, the integration constants), the time step (history load of the
// Newmark / Wilson theta schemes in the total-displacement form, ground
// motion, constant accelerations, impulses), the effective stiffness, the
// kinematic update and the eigen analysis with the structural damping, as
// functions over explicit inputs; then the same work over the run's tables
// at its places in the start-up, the stage head, the iterations and the end
// of stage 1.
//
// The first stage is static; the dynamic terms act from stage 2 on, after
// the eigen analysis on the stiffness of stage 1 (or from stage 1 of a run
// restarted from a seed, whose set-up runs the eigen analysis).
//
// Masses are held in kg and enter the equations times 1e-6 (kg x mm/s2 x
// 1e-6 = kN); accelerations mm/s2, velocities mm/s, time s.
#pragma once
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "driver/condense.h"
#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// Storage of the dense matrices. Large ones (the eigen analysis's stiffness
// of a large frame runs to hundreds of MB) are aligned to and advised for
// the system's large pages where it has them: the matrix then takes a few
// hundred page faults instead of tens of thousands, and the walks down its
// columns far fewer TLB misses.
void* dense_alloc(size_t bytes);
void dense_free(void* p, size_t bytes) noexcept;

// Leaves a value-initialised element as it is (the matrix zeroes its own).
template <class T>
struct UninitAlloc : std::allocator<T> {
  using value_type = T;
  T* allocate(size_t n) { return static_cast<T*>(dense_alloc(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { dense_free(p, n * sizeof(T)); }
  template <class U>
  struct rebind {
    using other = UninitAlloc<U>;
  };
  UninitAlloc() = default;
  template <class U>
  UninitAlloc(const UninitAlloc<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// Zeroes v[0..n) on the engine's threads (large matrices: the first touch
// of their pages is the cost).
void parallel_zero(double* v, size_t n);

// A dense one-based n x n matrix, stored by columns, zero when made.
class DMat {
 public:
  DMat() = default;
  explicit DMat(int n) : n_(n), v_(static_cast<size_t>(n) * static_cast<size_t>(n)) {
    parallel_zero(v_.data(), v_.size());
  }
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
  std::vector<double, UninitAlloc<double>> v_;
};

// Rows of the per-node dynamic state DYNSTATE(row, node): acceleration,
// velocity and displacement, each in X, Y and rotation, previous then current.
enum DynQty { DQ_ACC = 0, DQ_VEL = 1, DQ_DSP = 2 };
inline int dsrow(DynQty q, int d, bool current) { return 6 * q + 2 * (d - 1) + (current ? 2 : 1); }
using DynStateTab = Tab2<double, 18, MAXNODE>;

// The scalars and work arrays of the dynamic analysis, kept for the run.
// Per-equation vectors are one-based (entry 0 unused). The matrices cover
// the free equations 1..NDOF, which hold every mass (a restrained direction
// carries none).
//
// Storage. The stiffness KSTIF is kept as the compressed rows it arrives in
// (upper triangle), not densely: the products of the time step need only
// its entries. The mass-and-damping matrix of the step is held in parts,
//   KDYN = diag(KDDIAG) + KDSTIF x KD + KDMODAL x CMODAL,
// where KD is the stiffness as it stood at the head of the step (Rayleigh
// damping follows the secant stiffness of the previous step) and CMODAL
// the modal damping matrix over the mass equations. The Rayleigh damping
// matrix is RAYA1 x KD + RAYA0 x 1e-6 M, formed in the products.
struct Dyn {
  double THETA = 0, GAMMA = 0, BETA = 0, THETADT = 0;
  double PI = 3.141592653589793;
  int DAMPOPT = 0;
  bool DAMPFLAG = false;
  int NMASS = 0;
  int NDOF = 0, NDOFT = 0;
  // Equation of each nodal degree of freedom in the numbering of the
  // per-equation arrays: EQNUM, or the coupled numbering of the condensed
  // coupling scheme, whose assembly and loads the time step joins.
  Tab1<int, MAXEQ> EQMAP;

  std::vector<double> EQMASS;   // per equation, kg
  std::vector<double> DOFMASS;  // per nodal degree of freedom, kg (rotations 0)
  std::vector<int> MASSORD;     // mass equations ascending, then the massless ones
  std::vector<int> MASSDIR;     // per MASSORD entry 1..NMASS: 1 X, 2 Y

  // KSTIF: stiffness of the latest iteration, one-based compressed rows of
  // the upper triangle (KSNNZ entries; 0 before the first copy).
  std::vector<double> KSVAL;
  std::vector<int> KSCOL, KSROW;
  int KSNNZ = 0;
  // KDYN of the current step (see above); KD in compressed rows.
  std::vector<double> KDDIAG;
  double KDSTIF = 0, KDMODAL = 0;
  std::vector<double> KDVAL;
  std::vector<int> KDCOL, KDROW;
  int KDNNZ = 0;
  DMat CMODAL;                    // (i, j): mass equations MASSORD(i), MASSORD(j)

  std::vector<double> FDYN, FDAMP, ACCEQ, VELEQ, DSPEQ, FGPREV;
  std::vector<double> FIPREV;  // per node
  std::vector<double> RWORK, SWORK;  // per equation, products of the step

  // Compressed-row work arrays of the effective stiffness: the triplets of
  // the mass-and-damping matrix (NZDYN entries) and two integer work arrays
  // of NDOF + 1 entries. NZDYN is the main program's triplet capacity, raised
  // in the modal damping case by the dense block of the mass equations.
  int NZDYN = 0;
  std::vector<double> TRIVAL;
  std::vector<int> TRICOL, TRIROW, IWORK1, IWORK2;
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

// Set-up of the dynamic analysis: allocates and clears D, sets the integration constants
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
  // The modes whose shapes were computed (the damping modes in range, or
  // every mode on the reference path), ascending, and their shapes, n values
  // a mode in that order: entry j is mass equation MASSORD(j); mass-orthonormal.
  std::vector<int> modes;
  std::vector<double> shapes;
  // Mode r's shape (n values), nullptr when it was not computed.
  const double* shape_of(int r) const {
    for (size_t k = 0; k < modes.size(); ++k)
      if (modes[k] == r) return shapes.data() + k * static_cast<size_t>(n);
    return nullptr;
  }
  // Component j (mass equation MASSORD(j)) of mode r; 0 when not computed.
  double shape(int j, int r) const {
    const double* v = shape_of(r);
    return v != nullptr && j >= 1 && j <= n ? v[j - 1] : 0.0;
  }
};

// The reference path of the eigen analysis computes every mode's shape with
// EIGSYM (the published steps, or LAPACK's dsyevd above their order): slow
// and large on big systems, it is there to check the usual path, which
// computes every eigenvalue but the damping modes' shapes only.
bool& eigen_reference_path();

// Rayleigh coefficients a0 (1/s) and a1 (s) that give the damping ratio xi1
// at w1 and xi2 at w2 (w1 != w2).
void rayleigh(double w1, double w2, double xi1, double xi2, double& a0, double& a1);

// Dense copy of the stiffness KSTIF over the free equations.
DMat dense_stiffness(const Dyn& D);

// Eigen analysis, up to the eigen results: condenses the massless
// equations out of the stiffness K (dense, free equations), solves the
// mass-normalised eigen problem (every eigenvalue, the shapes of the
// damping modes; K's storage holds the matrix of the eigen problem and is
// released before the damping is formed), and sets DTCRIT, the damping
// (RAYA0 and RAYA1, or CMODAL) and DAMPFLAG. With one mass equation MODE2
// and XI2 become 0. Stops the run with the damping-mode error (MODE2 above
// NMASS) and the generalised-mass error, and, where the formulas could not
// be evaluated, on no mass equation, a damping mode outside 1..NMASS, two
// damping modes of equal frequency, a single damping mode of zero
// frequency, and a zero pivot in the condensation.
void DYNEIGEN(Dyn& D, DMat K, int& MODE1, int& MODE2, double XI1, double& XI2, double& RAYA0,
              double& RAYA1, double& DTCRIT, EigenOut& out);

// Start of a time step: moves the current kinematic state of
// every node to the previous one (and to ACCEQ, VELEQ, DSPEQ in equation
// order), clears FDYN and FDAMP and, in a dynamic stage, forms the
// mass-and-damping matrix KDYN of the step and the history load FDYN.
void DYNHISTORY(Dyn& D, DynStateTab& DS, const Tab1<int, MAXEQ>& EQNUM, int NNODE, bool dynstage,
                double RAYA0, double RAYA1);

// Ground motion of a time step: the inertia force of the ground acceleration GACC
// (mm/s2, X and Y) on every mass equation, weighted with THETA against that
// of the previous step.
void DYNGROUND(Dyn& D, const Tab1<double, 2>& GACC);

// Impulse force at time t from four points (T[0..3], F[0..3]): 0 before
// the first and from the last point on, linear between; a segment shorter
// than 1e-9 s gives its left value.
double IMPVALUE(double t, const double* T, const double* F);

// Effective stiffness and load of a time step, on the main program's
// compressed rows (one-based
// values, columns and NDOF + 1 row pointers, capacity cap): copies the
// stiffness into KSTIF and, in a dynamic stage, adds FDYN to FEXT (one-based,
// equation order) and 1 / (BETA THETADT^2) x KDYN to the stiffness. A failed
// matrix sum stops the run at once.
void DYNEFFECTIVE(Dyn& D, bool dynstage, double* FEXT, double* val, int* col, int* rowptr, int cap);

// Effective stiffness and load of a coupled run in the full-stiffness
// scheme, on the dense
// global stiffness SK (NDOFT x NDOFT by columns, equation order): copies its
// free-free block into KSTIF and, in a dynamic stage, adds FDYN to FEXT and
// 1 / (BETA THETADT^2) x KDYN to the free-free block.
void DYNEFFDENSE(Dyn& D, bool dynstage, double* FEXT, double* SK);
// Effective stiffness and load of a coupled run in the condensed scheme,
// on its assembly in the
// coupled numbering (FEXT renumbered too): KSTIF from the compressed rows of
// the full free-free matrix, then, in a dynamic stage, FDYN into FEXT and
// each term of 1 / (BETA THETADT^2) x KDYN into the coupled matrices (the
// interior triplets, the coupling block or the interface block).
void DYNEFFCOND(Dyn& D, bool dynstage, double* FEXT, Condensed& C);

// Kinematics of a time step: the displacements DISP (one-based, equation order)
// become the current ones of every node; in a dynamic stage the
// accelerations and velocities follow by the rules of TIMEINT, and with
// Wilson's theta (3) the displacement at t + dt replaces the solved one in
// DISP. With the linear-acceleration constants and theta 1 (every code but 1
// and 3) a free direction without mass keeps its acceleration and velocity.
void DYNKINEMATIC(Dyn& D, DynStateTab& DS, int TIMEINT, double DTIME, bool dynstage, int NNODE,
                  const Tab1<int, MAXEQ>& EQNUM, double* DISP);

// --- the dynamic analysis of the run, over the engine's tables ---

// The dynamic data of the run; reset_dynamic() frees it (start of a run).
Dyn& DYN();
void reset_dynamic();

// Start-up of a dynamic run (analysis modes 3 and 4), after the work arrays
// and the stage stepping: the set-up and, on a restart, the eigen analysis on
// the stiffness of the seed state. Returns the eigen-done flag.
int DYNAMIC_SETUP(int restart);
// Effective stiffness and load inside an iteration, after the stiffness is
// in compressed rows
// (stand-alone) or assembled into the coupling's matrices (coupled run).
void DYNAMIC_EFFECTIVE();
// Kinematics right after the solve, DISP still in equation order (in a coupled
// run the exchange has returned it to the standard numbering).
void DYNAMIC_KINEMATIC();

}  // namespace kx
