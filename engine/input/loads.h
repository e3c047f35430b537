// Reading the load files of the job into the load tables (tables/loads.h),
// and the fixed-end forces of member span loads.
#pragma once

#include "tables/loads.h"

namespace kx {

// Reads the load files of the active cases 1..NLCASE into the load tables,
// turning member span loads into fixed-end forces and making the degrees of
// freedom with prescribed displacements restrained ones (RESTR). Needs the
// structure tables and the member lengths. Returns the temperature flag (1
// when some member carries a temperature load). Stops the run on a missing
// file or any input error.
int READLOAD();

// Fixed-end forces of member loads, added to fef (AF1 SF1 BM1 AF2 SF2 BM2).
// Concentrated load Fx, Fy (kN) and Mz (kN-m) at a = aL x L from end 1.
void fef_concentrated(double L, double Fx, double Fy, double Mz, double aL, double fef[6]);
// Uniform transverse load W (kN/m) from A/L to B/L of the span.
void fef_distributed(double L, double W, double AL, double BL, double fef[6]);

}  // namespace kx
