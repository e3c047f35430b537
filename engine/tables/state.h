// The engine's analysis state: displacements, member forces and corrections,
// the history of every concrete layer and every reinforcement (bar) layer of
// every member, the dynamic state and the counters. INITSTATE gives it its
// start values once per run, after the structure and auxiliary files and the
// member geometry, before a seed file may overwrite it.
//
// Layout. The per-layer and per-bar state is one named struct per concrete
// layer (LayerState) and per bar layer (BarState), reached one-based through
// LAY(m, j) and BAR(m, s). The bar table is allocated once per run by
// INITSTATE from the run's counts. A member's concrete layers (1,824 bytes a
// layer) exist only once its analysis evaluates them: the layered analysis
// (analysis type 1) analyses the section of every member but the links and
// the trusses in every iteration, and those members get their layers from
// INITSTATE in one block; the effective-stiffness types (2 to 5) analyse a
// member's section only at a stage start, and only where a member differs
// from the one before it. Every other member gets its layers on its first
// write through LAY (section analysis, a temperature other than +0, a seed
// that holds a history for it). Until
// then every layer of the member holds its start values, which layer_view
// gives to the readers (the results writers, the failure tables); nothing
// that reads the state can tell the two apart. Layer blocks are never moved
// or freed during the run. The per-member tables have the fixed member
// capacity (they are small).
//
// Committed and trial values. "c" (committed) members hold the state of the
// last converged load stage; "t" (trial) members are rewritten at every
// section evaluation and copied to "c" by the end-of-stage commit
// (commit_layer, commit_bar). Repeated evaluations within a stage therefore
// always start from the committed history.
//
// Binary results. The state section of the binary results file holds, per
// bar layer, records A22 to A24 and, per concrete layer, records A25 to A67.
// The comments beside the fields below give each field's record and place
// (e.g. "A30.2" = second item of record A30). Only committed values are
// saved; after the end-of-stage commit trial equals committed. Fields marked
// "not saved" are rebuilt by every evaluation or are report values.
#pragma once
#include <memory>
#include <vector>

#include "tables/model.h"

namespace kx {

// Two-direction history quantity stored in member axes (x, y and shear
// component) and rotated into the principal directions of the current pass:
// value(theta) = (x + y)/2 + ((x - y)/2) cos 2theta + (xy/2) sin 2theta.
// value(theta) is direction 1's value, value(theta + pi/2) direction 2's.
struct Ten3 {
  double x = 0, y = 0, xy = 0;
};

// History of the concrete of one layer: 27 two-direction quantities. The
// layer update adds its rotated increments to the committed copy and writes
// the result to the trial copy.
struct LayHist {
  Ten3 slip;     // A36     crack-slip strain offset
  Ten3 offC;     // A37.2-4 compressive plastic offset (start -1e-6, -1e-6, 0)
  Ten3 offT;     // A38     tensile plastic offset (start +1e-6, +1e-6, 0)
  Ten3 offE;     // A39     elastic (Poisson) offset (start +1e-6, +1e-6, 0; rebuilt every pass)
  Ten3 pre;      // A41     concrete prestrain
  Ten3 therm;    // A42     concrete thermal strain
  Ten3 em;       // A43     largest compressive strain reached
  Ten3 fm;       // A44     stress at em
  Ten3 et;       // A45     largest tensile strain reached
  Ten3 ftm;      // A46     stress at et
  Ten3 erC;      // A47     compressive reversal strain
  Ten3 srC;      // A48     compressive reversal stress
  Ten3 erT;      // A49     tensile reversal strain
  Ten3 srT;      // A50     tensile reversal stress
  Ten3 ErC;      // A51     reloading modulus, compression (decay model)
  Ten3 bd;       // A52     compression damage factor (start 1, 1, 0)
  Ten3 e0rC;     // A53     strain where the last compressive reloading started
  Ten3 s0rC;     // A54     stress there
  Ten3 eiC;      // A55     intermediate reloading point, compression: strain
  Ten3 siC;      // A56     ... stress
  Ten3 ErT;      // A57     reloading modulus, tension (decay model)
  Ten3 e0rT;     // A58     strain where the last tensile reloading started
  Ten3 s0rT;     // A59     stress there
  Ten3 eiT;      // A60     intermediate reloading point, tension: strain
  Ten3 bt;       // A61     tension damage factor (start 1, 1, 0)
  Ten3 siT;      // A62     ... stress
  Ten3 dofs;     // A63     decay-model offsets: x compression, y tension (not rotated)
};
static_assert(sizeof(LayHist) == 81 * sizeof(double), "81 history values");

// History of one reinforcing bar (or of a layer's smeared steel) as the bar
// model keeps it.
struct BarHist {
  double ep = 0;    // plastic offset strain; >= 999 marks a fracture inside the model
  double emax = 0;  // largest strain reached
  double emin = 0;  // smallest strain reached
  double er = 0;    // origin strain of the current branch
  double sr = 0;    // stress at the end of the last converged stage
};

// One concrete layer of one member. Binary place in brackets.
// Failure code of a member that failed in shear (see MEMFAIL).
constexpr int MEMFAIL_SHEAR = 2;

struct LayerState {
  LayHist c, t;  // concrete history, committed [A36..A63] and trial (not saved)

  double prevEx = 0, prevEy = 0, prevG = 0;  // [A25] total strains of the previous iteration
  double eyLast = 0;    // [A26.1] transverse strain found by the last call
  double gLast = 0;     // [A26.2] shear strain found by the last call
  double temp = 0;      // [A26.3] LAYTEMP: layer temperature above TREF
  double shear = 0;     // [A26.4] LAYSHEAR: shear stress of the distribution (MPa)
  double offST = 0;     // [A28]   plastic offset strain of the transverse steel
  double Esec1 = 0;     // [A29.1] concrete secant modulus, direction 1 (start MEMEC)
  double Esec2 = 0;     // [A29.2] concrete secant modulus, direction 2 (start MEMEC)
  double EsecT = 0;     // [A29.3] transverse-steel secant modulus (start Est)
  double w1 = 0;        // [A30.1] crack width, direction 1 (mm)
  double sp1 = 0;       // [A30.2] crack spacing, direction 1 (mm)
  double thetaCr = 0;   // [A30.3] crack angle (rad)
  double vci = 0;       // [A30.4] shear stress on the crack (MPa)
  double slip = 0;      // [A31.1] crack slip (mm)
  double w2 = 0;        // [A31.2] crack width, direction 2
  double sp2 = 0;       // [A31.3] crack spacing, direction 2
  double csL = 0, csT = 0;  // [A32] CRACKSTEEL strains at the crack: smeared longitudinal, transverse
  BarHist smlC;         // [A33]   SMLHIST committed: smeared longitudinal steel history
  double smlStrain = 0; // [A34.1] SMLSTRAIN (+-100 once fractured)
  double smlStress = 0; // [A34.2] SMLSTRESS
  double estT = 0;      // [A34.3] transverse steel strain (net + offset) of the last call
  double vciAllow1 = 1e6, vciAllow2 = 1e6;  // [A35.3-4] tension the crack interface allows
  double rateStrA = 0, rateStrB = 0;  // [A64.1-2] the two concrete strains of the previous time step (strain rate)
  double smlPrev = 0;   // [A64.3] smeared longitudinal steel strain of the previous time step
  double stPrev = 0;    // [A64.4] transverse steel strain of the previous time step
  double rateFyT = 1, rateFuT = 1;  // [A65] LAYRATE: transverse steel yield and ultimate factors
  // [A66] first and [A67] second components of the three LAYRATE pairs:
  // concrete strength, strain at peak and modulus factors, directions A and B
  double rateFc[2] = {1, 1}, rateE0[2] = {1, 1}, rateEc[2] = {1, 1};

  int smlFracC = 0;     // [A27.2] LONGFRAC: committed smeared-steel fracture flag (0, +1, -1)
  int checkReq = 0;     // [A35.2] local crack check requested
  int checkDone = 0;    // [A40.1] local crack check made in the current stage
  int cracked = 0;      // [A40.2] layer cracked (kept with Previous Load History 1)

  // --- not saved: trial values and report values of the last evaluation ---
  BarHist smlT;         // SMLHIST trial
  int smlFracT = 0;     // trial smeared-steel fracture flag
  int smlFracIter = 0;  // smeared steel fractured in this evaluation
  int crackCode = 0;    // crack state code of the last pass (0..5)
  double transMark = 0; // 100 when the last evaluation found the transverse steel ruptured (cracked layer)
  double csLs = 0, csTs = 0;  // CRACKSTEEL stresses at the crack
  double gamma = 0;     // LAYGAMMA: shear strain applied in shear mode 4
  double sigx = 0, sigy = 0;  // normal stresses of the last pass (lateral stresses of the next)
  double fst = 0;       // transverse steel stress
  double e1 = 0, e2 = 0, theta = 0;  // principal net strains and angle of the last pass
  double f1 = 0, f2 = 0;     // principal concrete stresses of the last pass
  double beta = 1;      // compression softening factor of the last pass
  double fp = 0;        // peak stress of direction 2 of the last pass
  double dowel = 0;     // layer value averaged for dowel action (shear strain magnitude)
};

// One reinforcement layer (bar layer) of one member.
struct BarState {
  BarHist c, t;        // BARHIST committed [A22.1-5: ep emax emin er sr] and trial (not saved)
  int fracC = 0;       // [A23.1] BARFRAC committed (0, +1 tension, -1 compression)
  int fracT = 0;       // BARFRAC trial (not saved)
  double stress = 0;   // [A23.2] BARSTRESS
  double fyt = 1;      // [A24.1] BARFYT: yield-strength temperature factor
  double rateFy = 1;   // [A24.2] BARRATE: yield-strength strain-rate factor
  double rateFu = 1;   // [A24.3] BARRATE: ultimate-strength strain-rate factor
  double prev = 0;     // [A24.4] BARRATE: bar strain of the previous time step
  double strain = 0;   // BARSTRAIN (+-100 fractured)   (B63 = 100 x fracture sign)
  double free = 0;     // BARFREE: steel thermal strain minus the bar's prestrain
  double temp = 0;     // BARTEMP: bar temperature above TREF (B41)
};

// Detailed-output record of one layer of a member of the output list.
struct LayerOut {
  // OUTSTRAIN(1..14): EX EY E2 E1 GXY THETA1 EST E1T E2T EO1 EO2 SPC1 SPC2 ESL. E1T, E2T: principal
  // total strains; EO1, EO2: elastic (Poisson) offsets of the principal directions; SPC1, SPC2:
  // crack spacings of the two directions (mm; SPC2 0 until direction 2 cracks).
  double strain[15] = {};
  // OUTSTRESS(1..11): FCX FCY FC2 FC1 VC BETA FC2/FP FSL M12 FST TRY. M12: Poisson ratio nu12
  // (direction 1 from direction 2); TRY: yield-limited tensile stress of direction 1 (MPa).
  double stress[12] = {};
  double crack[6] = {};    // OUTCRACK(1..5): width, spacing, crack shear, slip, state code
};

// Results of the deep-member shear model of one deep member (element type 8).
struct DeepRes {
  double VCLZ = 0, VS = 0, VCI = 0, VD = 0;  // shear components (N)
  double MOMENT1 = 0, MOMENT2 = 0;           // end moments (N-mm)
  double THETA1 = 0, THETA2 = 0;             // end rotations (rad)
  double DELTAC = 0;                         // mm
  double angle = 0;                          // crack angle (rad)
  int type = 0;                              // crack type 1 or 2; any other value: no crack
  double P1 = 0, P2 = 0, Q = 0;              // crack-width terms
};

// What the deep-member shear model of one deep member carries from one load
// stage to the next: the secant stiffnesses of the two end moments (KM1, KM2,
// N-mm/rad) and of the crack shear (KV, N/mm), the unloading stiffnesses of
// the end moments (k1, k2), the plastic end rotations and the plastic crack
// shear displacement (mm).
struct DeepCarry {
  double KM1 = 0, KM2 = 0, KV = 0, k1 = 0, k2 = 0, thp1 = 0, thp2 = 0, dp = 0;
};

// The deep-member history of one member: committed at the end of every load
// stage from the values of its last evaluation, with the reference pairs
// (crack shear displacement D, mm; total shear VCLZ + VCI + VS + VD, N) of
// stages 1 and 2 that give the shear spring's secant from stage 3 on.
struct DeepHist {
  DeepCarry c, t;             // committed, and of the last evaluation
  double Dt = 0, Vt = 0;      // D and total shear of the last evaluation
  double Dref[2] = {0, 0}, Vref[2] = {0, 0};
  int evaluated = 0;          // evaluated since the last commit
};

// Envelopes of the run (running largest and smallest values), kept by the
// end of stage and printed in the peak tables of the text results.
struct PeakVal {
  Tab2<double, 3, MAXMEMB> endMax, endMin;        // end-1 forces N1 V1 M1 (kN, kN-mm)
  Tab1<double, MAXEQ> dispMax, dispMin;           // per DOF displacement
  Tab1<double, MAXEQ> reacMax, reacMin;           // per DOF support reaction
  Tab2<double, 5, MAXMEMB> defMax, defMin;        // ECL GXY PHI (fractions, 1/mm), ESL EST (as MEMSECT)
  Tab2<double, 2, MAXNODE> accMax, accMin;        // nodal accelerations X Y (mm/s2)
  Tab1<double, 2> gaccMax, gaccMin;               // input ground accelerations X Y (mm/s2)
};

// FAILIND entries.
enum FailInd {
  FAIL_LONGFRAC = 1,   // smeared longitudinal reinforcement fracture: sign of the last one reported
  FAIL_TRANSRUPT = 2,  // smeared transverse reinforcement rupture seen (1)
  FAIL_BARFRAC = 3,    // bar fracture: flag of the last one reported (+1 or -1)
  FAIL_SHEAR = 4,      // shear failure seen (1)
};

// MEMSECT entries.
enum MemSect { SECT_ESLMAX = 1, SECT_ESLMIN, SECT_ESTMAX, SECT_ESTMIN, SECT_WCRMAX, SECT_EXTRA,
               SECT_R1, SECT_R2 };

// The concrete layers of the members (see the head): member m's layer j at
// at(m)[j - 1], or, while at(m) is nullptr, start[startOf(m)]. A copy is a
// deep copy.
struct LayerStore {
  Tab1<LayerState*, MAXMEMB> at;
  Tab1<int, MAXMEMB> startOf;
  std::vector<LayerState> start;             // the distinct start layers of the run (by Ec and Est)
  std::vector<LayerState> block;             // every member's layers (layered analysis)
  std::vector<std::vector<LayerState>> own;  // per member, allocated on first use
  LayerStore() = default;
  LayerStore(const LayerStore& o) { *this = o; }
  LayerStore& operator=(const LayerStore& o);
  const LayerState& view(int m, int j) const {
    const LayerState* p = at(m);
    return p != nullptr ? p[j - 1] : start[static_cast<size_t>(startOf(m))];
  }
};

struct State {
  // --- per DOF and per node ---
  Tab1<double, MAXEQ> DISP;
  // DYNSTATE(k, node), k = 1..18: acceleration, velocity and displacement,
  // previous and current, in X, Y and rotation (roles set by the dynamic
  // analysis set-up).
  Tab2<double, 18, MAXNODE> DYNSTATE;
  // Head of the dynamic block: the Rayleigh coefficients of the mass (1/s)
  // and stiffness (s) terms and the stability limit of the time step of the
  // linear-acceleration method (s), set by the eigen analysis.
  double RAYA0 = 0, RAYA1 = 0, DTCRIT = 0;

  // --- per member ---
  Tab1<double, MAXMEMB> MEMLEN, MEMLEN0;      // current member length, its copy at start
  Tab1<double, MAXMEMB> MEMAPREV, MEMIPREV;    // previous effective area and second moment
  Tab1<double, MAXMEMB> MEMCORN, MEMCORNP, MEMCORM, MEMCORMP, MEMCORV, MEMCORVP;
  Tab1<double, MAXMEMB> MEMSGNN, MEMSGNM, MEMSGNV;
  Tab1<double, MAXMEMB> MEMRLXN, MEMRLXM, MEMRLXV;
  Tab2<double, 6, MAXMEMB> MEMEND;     // N1 V1 M1 N2 V2 M2
  Tab2<double, 7, MAXMEMB> MEMFPAIR;   // section N V M, unbalances NU VU MU, seventh value
  Tab1<double, MAXMEMB> MEMFORCE;      // the driver's further per-member force
  Tab2<double, 8, MAXMEMB> MEMSECT;    // section extremes (MemSect) and two scalar results
  Tab2<double, 3, MAXMEMB> MEMDEF;     // ECL, PHI, GXY
  Tab2<double, 4, MAXMEMB> MEMTEMP;    // the member's current temperature values
  // MEMFAIL: failure code of the member (0 none, 1 flexural, 2 shear), as
  // the results files print it; a failed member stays out of the section
  // analysis.
  Tab1<int, MAXMEMB> MEMFAIL, MEMSHWARN, MSHEARFAIL, MEMLFLAG, MEMLCHK;
  Tab1<int, MAXMEMB> CRACKFLAG;        // 1 once any layer of the member has cracked [A35.1]
  Tab1<int, MAXMEMB> TRANSRUPT;        // transverse steel of the member ruptured [A27.1]
  Tab1<double, MAXMEMB> MEMECMIN;      // running minimum concrete strain [A37.1]
  Tab1<double, MAXMEMB> MSHEAR;        // reference shear stress of shear mode 4 [A29.4]
  Tab1<double, MAXMEMB> MEMSECX;       // further section result kept beside MEMSECT [A13]
  Tab2<double, 2, MAXMEMB> MEMDOWELF;  // the two dowel-action force terms [A23.3-4]

  // --- results of the solution and of the last iteration ---
  Tab1<double, MAXEQ> SUPREAC;         // support reaction per DOF (kN, kN-mm), 0 at free DOFs
  Tab2<double, 2, MAXMEMB> FACESTRAIN; // strain at the first and at the second face of the section
  Tab2<double, 8, MAXMEMB> CONVFAC;    // convergence factors of CONVRATIO (PU, SU, MU, AX, IZ ratios; N, V, M equilibrium)
  Tab1<DeepRes, MAXMEMB> DEEPRES;      // deep-member results
  Tab1<DeepHist, MAXMEMB> DEEPHIST;    // deep-member history (not saved)
  Tab1<double, 2> GACC;                // input ground accelerations X, Y of the current step (mm/s2)
  PeakVal PEAKVAL;
  int ITER = 0;                        // current iteration number (after a stage, its last one)
  // Failure indicators of the run (FailInd), 0 before the first stage and
  // never cleared: they tell the text results which failure notes to write.
  Tab1<int, 4> FAILIND;

  // --- scalar blocks of the layer or bar being evaluated ---
  Tab1<double, 8> HOTFAC;    // elevated-temperature factors
  Tab1<double, 12> RATEFAC;  // strain-rate factors
  Tab1<long long, 3> CONVCNT;  // layer-update convergence counters

  // --- per layer and per bar layer, allocated by INITSTATE (layers: see the head) ---
  std::vector<BarState> bar;    // flat: member m's bar s at barOff[m] + s
  std::vector<LayerOut> out;    // flat: output position p's layer j at outOff[p] + j
  Tab1<int, MAXMEMB> barOff, layN, barN;
  Tab1<int, MAXMOUT> outOff, outN;
  Tab1<int, MAXMEMB> outPos;    // first output-list position of a member, 0 when not listed
  LayerStore layers;
};

State& STATE();
// Clears the whole state (start of a run; frees the layer tables).
void reset_state();
// Start values of the state (allocates the layer, bar and output tables from
// the model's counts).
void INITSTATE();

// Whether the layered analysis analyses member m's section: every member
// but the links (element type 9) and the trusses (element types 2 to 4),
// whose forces its member update finds without a section analysis.
bool layered_section(int m);
// For comparisons (tests, benchmarks): while on, INITSTATE gives every
// member of the layered analysis its layers at once, links and trusses too.
void set_layers_for_every_member(bool on);

// Gives member m its own layers, at their start values, unless it has them;
// returns its first layer. Members are independent: threads that each work
// on their own members may call it at once.
LayerState* own_layers(int m);

// Layer j of member m, to change (the member gets its layers first).
inline LayerState& LAY(int m, int j) {
  State& S = STATE();
  assert(j >= 1 && j <= S.layN(m));
  LayerState* p = S.layers.at(m);
  if (p == nullptr) p = own_layers(m);
  return p[j - 1];
}
// Whether member m has layer state of its own.
inline bool has_layers(int m) { return STATE().layers.at(m) != nullptr; }
// The start values of member m's layers (what every layer of a member
// without layer state holds).
inline const LayerState& start_layer_of(int m) {
  const LayerStore& L = STATE().layers;
  return L.start[static_cast<size_t>(L.startOf(m))];
}
// Layer j of member m, to read: never allocates.
inline const LayerState& layer_view(int m, int j) {
  assert(j >= 1 && j <= STATE().layN(m));
  return STATE().layers.view(m, j);
}
// The temperature of layer j of member m (above TREF), and its change. A
// member without layer state keeps it so for a temperature of +0 (its start
// value).
inline double layer_temp(int m, int j) { return layer_view(m, j).temp; }
void set_layer_temp(int m, int j, double t);
inline BarState& BAR(int m, int s) {
  State& S = STATE();
  assert(s >= 1 && s <= S.barN(m));
  return S.bar[static_cast<size_t>(S.barOff(m) + s)];
}
// Detailed-output record of layer j at output-list position p.
inline LayerOut& OUTREC(int p, int j) {
  State& S = STATE();
  assert(j >= 1 && j <= S.outN(p));
  return S.out[static_cast<size_t>(S.outOff(p) + j)];
}

// Start values of a layer's concrete history, and of a whole layer of a
// member with concrete modulus Ec and transverse-steel modulus Est.
void start_hist(LayHist& h);
void start_layer(LayerState& L, double Ec, double Est);

// End-of-stage commit of one layer and one bar: trial history to committed.
void commit_layer(LayerState& L);
void commit_bar(BarState& B);

}  // namespace kx
