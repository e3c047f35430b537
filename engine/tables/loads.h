// The load cases of the job: the load file (".L5R") of every active case read
// into per-case tables, and the dynamic load data (lumped masses with their
// initial velocities and constant accelerations, impulse forces, ground
// acceleration records).
//
// Units after reading: forces kN, moments kN-mm (the file gives kN-m), lengths
// mm, distributed loads as read in kN/m for the echo (the fixed-end forces use
// kN/mm), masses kg, times s, velocities m/s, accelerations m/s2 (the ground
// record in g). The echo tables LCENDACT, LCCONC and LCUDL keep the values as
// read.
#pragma once
#include <string>

#include "tables/model.h"
#include "tables/tables.h"

namespace kx {

constexpr int MAXGACC = 9000;  // ground-acceleration points per case

// LOADCNT entries (storage order; the header of the file lists them in
// another order).
enum LoadCount {
  CNT_NODAL = 1,     // loaded nodes
  CNT_ENDACT = 2,    // members with end actions
  CNT_UDL = 3,       // members with distributed loads
  CNT_CONC = 4,      // members with concentrated loads
  CNT_DISP = 5,      // DOFs with prescribed displacements
  CNT_TEMP = 6,      // members with temperature loads
  CNT_PRESTR = 7,    // members with concrete prestrain
  CNT_GRAV = 8,      // members with gravity loads
  CNT_GACC = 9,      // ground-acceleration points
  CNT_IMPULSE = 10,  // nodes with impulse forces
  CNT_LMASS = 11,    // lumped-mass nodes, kept for case 1 only
};

struct Loads {
  // --- per-case header values ---
  Tab1<std::string, MAXLCASE> LCID;  // 15 characters
  std::string CASETITLE = std::string(30, ' ');  // of the case being read (messages only)
  Tab1<int, MAXLCASE> LFFLAG;  // 1: loads scaled by the case's current load factor
  Tab1<int, MAXLCASE> TFFLAG;  // 1: the temperature loads' time value scaled by it
  Tab2<int, 11, MAXLCASE> LOADCNT;  // (LoadCount, case)

  // --- per-case load tables, (entry, case) ---
  Tab2<double, MAXEQ, MAXLCASE> LCNODAL;  // per DOF: X, Y force (kN), moment (kN-mm); gravity included
  Tab2<double, MAXEQ, MAXLCASE> LCGRAV;   // gravity loads alone, per DOF (X and Y)
  Tab2<double, MAXEQ, MAXLCASE> LCDISP;   // prescribed displacement per DOF
  Tab1<Tab2<double, 6, MAXMEMB>, MAXLCASE> LCFEF;     // (case)(AF1 SF1 BM1 AF2 SF2 BM2, member)
  Tab1<Tab2<double, 6, MAXMEMB>, MAXLCASE> LCENDACT;  // end actions as read (kN-m moments)
  Tab1<Tab2<double, 4, MAXMEMB>, MAXLCASE> LCCONC;    // Fx Fy Mz a/L as read
  Tab1<Tab2<double, 3, MAXMEMB>, MAXLCASE> LCUDL;     // W, B/L, A/L as read (note the order)
  Tab1<Tab2<double, 5, MAXMEMB>, MAXLCASE> LCTEMP;    // five temperature-load values
  Tab2<double, MAXMEMB, MAXLCASE> LCPRESTR;           // concrete prestrain (milli-strain)
  Tab1<Tab2<double, 4, MAXNODE>, MAXLCASE> IMPTIME;   // impulse time points (s)
  Tab1<Tab2<double, 4, MAXNODE>, MAXLCASE> IMPFORCE;  // impulse forces (kN)
  Tab2<int, MAXNODE, MAXLCASE> IMPDOF;                // impulse direction: 1 X, 2 Y
  Tab2<double, MAXGACC, MAXLCASE> GACCT, GACCX, GACCY;  // time (s), X and Y (g)

  // --- dynamic data of case 1, per node ---
  Tab1<double, MAXNODE> LMASS;          // added lumped mass (kg)
  Tab1<int, MAXNODE> MFLAGX, MFLAGY;    // 1 when the added mass acts in X (Y)
  Tab1<double, MAXNODE> VINIX, VINIY;   // initial velocities (m/s)
  Tab1<double, MAXNODE> ACONX, ACONY;   // constant accelerations (m/s2)

  // --- run flags ---
  int IMPFLAG = 0;   // some impulse load was read
  int GACCFLAG = 0;  // some ground-acceleration data was read
  int VINIFLAG = 0;  // some initial velocity was read
  int ACONFLAG = 0;  // some constant acceleration was read
  int ITEMP = 0;     // some member carries a temperature load
};

// The load tables of the current run; reset_loads() at the start of a run.
Loads& LDS();
void reset_loads();

}  // namespace kx
