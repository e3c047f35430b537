// The solution tables of the stand-alone run: the per-equation arrays of the
// iterations, the per-member correction and section tables the iterations
// keep beside the state tables, and the work arrays that MAIN allocates once
// after the equations are numbered (triplets, compressed-row pointers, KR,
// RHS) with the sparse solver's handle.
//
// Per-equation arrays (FEXT, FINT, DISPOLD, FMEMEQ) hold kN, mm and kN-mm;
// DISP, SUPREAC, the face strains and
// ITER are state tables (STATE()).
#pragma once
#include <vector>

#include "tables/model.h"
#include "tables/tables.h"
#include "mkl/mkl.h"

namespace kx {

// Marks an inactive tension-only or compression-only member in MEMAEFF.
constexpr double INACTIVE_AREA = 1e-42;

struct Solution {
  // --- per equation / per degree of freedom ---
  Tab1<double, MAXEQ> FEXT;     // external loads, equation order
  Tab1<double, MAXEQ> FINT;     // KR x prescribed displacements
  Tab1<double, MAXEQ> DISPOLD;  // displacements of the previous iteration, nodal order
  Tab1<double, MAXEQ> FMEMEQ;   // equivalent nodal loads of the member end loads
  Tab1<double, MAXNODE> NODEXC, NODEYC;  // current (deformed) node coordinates

  // --- per member ---
  Tab2<double, 6, MAXMEMB> MEMCLOAD;  // correction end loads N1 V1 M1 N2 V2 M2, member axes
  Tab1<int, MAXMEMB> MEMINACT;        // 1: tension- or compression-only member switched off
  Tab1<double, MAXMEMB> MEMGAMMA;     // member shear strain (shear modes 2 to 4)
  Tab1<double, MAXMEMB> MEMDOWEL;     // dowel end moment of the bars (kN-mm)
  Tab1<int, MAXMEMB> MEMSFAIL;        // failure flag of the last section analysis
  Tab1<double, MAXMEMB> MEMGMAX;      // largest |shear strain| of earlier stages

  // --- stage-start values and stage tables of the iterations ---
  // (the stage loads NODELOAD, PRESDISP, MEMFEF, MEMPRESTR, the stage
  // counter, TIME and DTIME are the stage loop's, STG())
  Tab1<double, MAXMEMB> MEMEPSF, MEMKAPF;  // free mid-depth strain and curvature (stage start)
  Tab1<double, MAXEQ> LINKSHEAR;      // link-chain shear forces of the section analysis, per DOF
  Tab1<int, MAXMEMB> MEMSHCNT;        // late-iteration shear counter, cleared per stage
  double AVGW = 0.5;                  // blending weight of the stage
  int ITMARK = 101;                   // iteration marker handed to the section analysis
  int DYNRESTART = 0;                 // 1: dynamic analysis restarted from a seed file

  // --- run values the iterations leave for the end of the stage ---
  double CONVF = 0;                   // factor of the last iteration
  int CONVERGED = 0;                  // 1: the stage met the limit; 0: it ended at MAXITER

  // --- work arrays of the sparse solve (allocated by ALLOCWORK at start-up) ---
  int NTRIPCAP = 0;          // capacity of the triplet arrays
  int NTRIP = 0;             // entries written
  std::vector<double> TRIPV;  // values (one-based; later the compressed-row values)
  std::vector<int> TRIPC;     // columns
  std::vector<int> TRIPR;     // rows; overwritten by the NDOF + 1 row pointers
  std::vector<int> IWORK;     // row work list of the conversion (NDOF + 1)
  std::vector<int> IDIAG;     // diagonal positions of the clean-up (NDOF + 1)
  int LDKR = 0;               // rows of KR (NDOFT)
  std::vector<double> KR;     // NDOFT x NSUPR, column-major: column s is equation NDOF + s
  std::vector<double> PRESW;  // restrained displacements copied before the product with KR
  std::vector<double> RHS;    // right-hand side of the sparse solve
  std::vector<double> REACW;  // KR^T x DISP, max(NSUPR, 1)
  std::vector<double> DYNW;   // dynamic work array (analysis modes 3 and 4)
  // Where the row grouping of the triplets puts each of them (see TOCSR),
  // kept with the row sequence it was found for.
  struct RowPlaces {
    int n = -1, nnz = -1;
    std::vector<int> rows;  // the triplets' rows it holds for (1..nnz)
    std::vector<int> from;  // entry k of the grouped arrays is triplet from[k]
    std::vector<int> ptr;   // the row pointers (1..n+1)
    std::vector<double> v;  // scratch of the grouping, as long as TRIPV
    std::vector<int> c;     // and as TRIPC
  } ROWPLACES;
  void* PT[64] = {};          // solver handle
  MKL_INT IPARM[64] = {};

  double& kr(int i, int s) { return KR[static_cast<size_t>(s - 1) * LDKR + (i - 1)]; }

};

Solution& SOL();
// Clears every table and releases the work arrays (start of a run).
void reset_solution();

// Start-up of a stand-alone run, after the equation numbering: allocates
// the work arrays sized by
// NMEMB, NDOF, NDOFT and NSUPR. The triplet arrays hold 24 entries per member
// (48 per member plus NDOFT in dynamic analyses) and one diagonal entry per
// free equation besides, and at least NDOF + 1 entries for the row pointers.
void ALLOCWORK();

// Clears the triplet count and KR (before each stiffness pass).
void clear_stiffness();

// Clears the per-DOF link shear table and the members' late-iteration shear
// counters (start of a stage).
void clear_stage_shear_tables();

// Releases the work arrays (end of the run).
void release_work_arrays();

}  // namespace kx
