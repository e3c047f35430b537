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

#include "tables/state.h"

namespace kx {

// The driver's tables that the link-chain step reads and writes.
struct LinkTables {
  const Tab1<int, MAXLINK>* LINKDIR = nullptr;  // per LINKADJ entry: 1 along X, 2 along Y
  const Tab1<double, MAXNODE>* NODEXC = nullptr;  // current node coordinates
  const Tab1<double, MAXNODE>* NODEYC = nullptr;
  Tab1<double, MAXEQ>* LINKSHEAR = nullptr;  // one force per nodal DOF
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
