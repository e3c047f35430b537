// Layered sectional analysis of one frame member: a plane strain
// distribution given by the strains of the top and bottom faces is imposed;
// every bar layer is evaluated with the bar model and every concrete layer
// with the layer update; the layer forces are summed into the section's
// axial force, moment and shear force. Mode 1 evaluates at the given strains;
// mode 2 (and any mode other than 1) searches for the face strains whose
// axial force and moment equal the targets.
//
// Sign convention: tension positive; depths from the top face; moments in
// kN-mm about mid-depth, positive with the bottom in tension; forces in kN.
#pragma once

#include <exception>
#include <string>

#include "tables/state.h"

namespace kx {

class ConsoleCapture;

// The driver's tables that the link-chain step reads and writes.
struct LinkTables {
  const Tab1<int, MAXLINK>* LINKDIR = nullptr;  // per LINKADJ entry: 1 along X, 2 along Y
  const Tab1<double, MAXNODE>* NODEXC = nullptr;  // current node coordinates
  const Tab1<double, MAXNODE>* NODEYC = nullptr;
  Tab1<double, MAXEQ>* LINKSHEAR = nullptr;  // one force per nodal DOF
};

// What the evaluation of one concrete layer hands to the section sums.
struct LayerResult {
  double tau = 0;  // the layer's shear stress in the section's shear force
  double sig = 0;  // longitudinal stress, concrete and smeared steel
  double ey = 0;   // transverse strain
  double wcr = 0;  // crack width
  double gam = 0;  // shear strain returned by the layer update
  double e2 = 0;   // smallest principal strain after the evaluation
  int pass = 0;    // inner passes of the layer update
  bool localCheck = false, cracked = false;
  bool eshWarn = false, chkWarn = false;  // the smeared steel's warnings were due
  std::string console;                    // console lines of the evaluation
  std::exception_ptr error;               // a stop raised by the evaluation
};

// One MOCA call over member m in its steps: start() at the call's entry,
// then per pass bars(), layer() for every concrete layer and sum(). The
// layers of one pass depend only on the face strains, the bar stresses and
// the member's shear input set by bars(), and each writes nothing but its
// own state and result, so they may be evaluated in any order and at the
// same time; sum() takes the results in layer order, so the forces are
// those of a loop over the layers, bit for bit.
class SectionAnalysis {
 public:
  // Entry: the member's data and, outside shear modes 2 to 4, the shear
  // stress distribution of the member's shear force V; gam as MOCA's.
  void start(int mode, int m, double V, double gam, double t, double dt, double prestrain, int stage,
             int tempSw, int iterMark);
  // Start of a pass at the face strains top, bot: the bar layers and, in
  // shear mode 4, the mid-layer pass.
  void bars(double top, double bot);
  int layers() const { return ncl_; }
  // Concrete layer i (1 .. layers()) of the pass into r.
  void layer(int i, LayerResult& r) const;
  // Every concrete layer of the pass in layer order into r[1 .. layers()],
  // up to the first that stops the run (sum() stops it there).
  void layers_in_order(LayerResult* r) const;
  // The pass's section forces from r[1 .. layers()], in layer order, with
  // the extremes, the layer tallies of the member, the console lines, and
  // the link-chain forces; rethrows a stop of a layer where a loop over the
  // layers would have stopped.
  void sum(const LayerResult* r, const LinkTables& links);

  double N() const { return Nc_; }
  double M() const { return Mc_; }
  double V() const { return Vc_; }
  double h() const { return h_; }
  // The mean shear strain of the layer evaluations of the call, for the
  // shear modes that return one.
  bool returnsShearStrain() const { return ish_ != 2 && ish_ != 3 && ish_ != 4; }
  double meanShearStrain() const { return gsum_ / (gcount_ == 0 ? 1 : gcount_); }

 private:
  // The call's warnings, each printed once.
  struct Warn {
    bool eshm = false, check = false;
    void esh();
    void chk();
  };
  // Layer i, in the mid-layer pass when mid; warnings are printed through
  // direct, or recorded in r when it is null.
  void eval(int i, bool mid, LayerResult& r, Warn* direct) const;
  // layer() with the console lines collected by cap (one capture serves a
  // run of layers: it hands out each layer's lines).
  void layer(int i, LayerResult& r, ConsoleCapture& cap) const;

  // The tables of the run (the same for the whole call).
  const Model* model_ = nullptr;
  State* state_ = nullptr;
  int mode_ = 1, m_ = 0, ty_ = 0, ncl_ = 0, nsl_ = 0, ish_ = 0, lmode_ = 1;
  int oSteel_ = 0, oBuck_ = 0, stage_ = 0, tempSw_ = 0, iterMark_ = 0;
  bool rateOn_ = false, midArmed_ = false;
  double h_ = 0, gmem_ = 0, dt_ = 0, prestrain_ = 0;
  // Outside shear modes 2 to 4: the member's shear force and the depth of
  // its stirrup zone, from which each layer takes its shear stress when it
  // is evaluated (so the start step does not walk the layers' states).
  bool distShear_ = false;
  double shearV_ = 0, shearDv_ = 0;
  double top_ = 0, bot_ = 0;
  double Nc_ = 0, Mc_ = 0, Vc_ = 0;
  double gsum_ = 0;
  long gcount_ = 0;
  double estmax_ = 0, estmin_ = 0, wmax_ = 0;  // after the bars and the mid-layer pass
  bool midRan_ = false;
  LayerResult mid_;  // tallies of the mid-layer pass
  Warn warn_;
};

// Returns nothing; see the argument comments.
void MOCA(int mode,          // 1 evaluate; 2 solve with the failure limit; other: solve without it
          int m,             // member number
          double& N,         // axial force: target (mode 2), section force on return
          double& V,         // shear force for the distribution; sum of layer shear forces on return
          double& Mom,       // moment: target (mode 2), section moment on return
          double top,        // strain of the top face (start value in mode 2)
          double bot,        // strain of the bottom face
          double& emid,      // out: mid-depth strain
          double& curv,      // out: curvature (1/mm)
          double& gam,       // shear strain: in for shear modes 2-4, out (mean) otherwise
          double t,          // analysis time
          double dt,         // time step
          int& fail,         // out: 1 when the solution failed
          double prestrain,  // concrete prestrain of the member (milli-strain)
          int stage,         // load-stage counter
          int tempSw,        // 1 when the job has temperature loads
          int iterMark,      // iteration marker handed to the layer update
          const LinkTables& links);

}  // namespace kx
