// Equations, member geometry and masses: the tables the driver
// derives once from the structure and keeps for the run.
#pragma once

#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

struct Geometry {
  int NDOFT = 0;  // 3 x NNODE nodal degrees of freedom, DOF k = 3 (node - 1) + d
  int NDOF = 0;   // free equations, NDOFT - NSUPR (NSUPR is the model's, recounted here)
  // Undeformed member length, mm. GEOMASS also writes the same value into
  // STATE().MEMLEN (engine/input/state.h), which INITSTATE copies to MEMLEN0;
  // the two tables are equal for the whole run.
  Tab1<double, MAXMEMB> MEMLEN;
  Tab1<double, MAXMEMB> MEMCOS;  // direction cosine of the axis end 1 -> end 2
  Tab1<double, MAXMEMB> MEMSIN;  // direction sine of that axis
  Tab1<double, MAXNODE> NODEMASS;  // lumped self-weight mass, kg
  Tab1<int, MAXLINK> LINKDIR;  // parallel to LINKADJ: 1 member points +X, 2 +Y
  Tab1<int, MAXEQ> EQCUM;  // restrained DOFs among DOFs 1..k
  Tab1<int, MAXEQ> EQNUM;  // equation number of DOF k: free 1..NDOF, restrained NDOF+1..NDOFT
};

// The geometry of the current run; reset_geometry() gives every table its
// start value (MAIN calls it with reset_model()).
Geometry& GEO();
void reset_geometry();

// Degree of freedom d (1 X, 2 Y, 3 rotation) of node n.
inline int dof(int n, int d) { return 3 * (n - 1) + d; }

// Start-up, after the structure and auxiliary files are read: NDOFT, the
// rotation restraints of pin-ended element types, MEMLEN, MEMCOS, MEMSIN,
// NODEMASS and the direction codes LINKDIR of the members next to link
// chains. A member next
// to a link chain must point in +X or +Y, tested with |c - 1| <= 1e-9 (an
// exact test of the cosine would refuse a member that points along an axis
// up to round-off); otherwise the run stops with "*ERROR* LINK ELEMENT IS
// NOT IN THE POSITIVE" / "        DIRECTION.*". A member whose end nodes
// coincide stops the run with "*ERROR* MEMBER n HAS ZERO LENGTH.".
void GEOMASS();

// Equation numbering at start-up: EQCUM, the recount of NSUPR, NDOF and
// EQNUM, from RESTR as it stands after READLOAD, JOINTZONE and the
// mixed-type rule.
void EQNUMBER();

}  // namespace kx
