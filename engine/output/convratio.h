// Convergence ratios of the members and the derived values that the results
// files print.
#pragma once
#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

// CONVFAC entries.
enum ConvFac {
  CF_PU = 1,  // restoring axial force, current over previous
  CF_SU,      // restoring shear
  CF_MU,      // restoring moment
  CF_AX,      // effective axial term
  CF_IZ,      // effective second moment
  CF_EQN,     // axial equilibrium factor
  CF_EQV,     // shear equilibrium factor
  CF_EQM,     // moment equilibrium factor
};

// Writes the eight convergence factors of members 1..nmemb into CONVFAC and
// nfail = twice the number of members with a positive failure code. With
// nmemb <= 0 only nfail (0) is written.
void CONVRATIO(int nmemb, int& nfail, int ishear);

// Restoring forces for printing (NR, VR in kN, MR in kN-m) and IZ/IO of
// members 1..nmemb; nfail as CONVRATIO.
void OUTVALS(int nmemb, int& nfail, Tab1<double, MAXMEMB>& NR, Tab1<double, MAXMEMB>& VR,
             Tab1<double, MAXMEMB>& MR, Tab1<double, MAXMEMB>& IZIO);

}  // namespace kx
