// The ground-acceleration record "KOLVEX.EQR" of analysis mode 4 and the
// ground acceleration GACC of a time step.
//
// The record is one acceleration history sampled at a constant interval DT:
// value j is the acceleration at time j DT, the record starts from rest at
// time 0, and the acceleration varies linearly between points. The file is
// read lazily: its heading and first data row at the first time step, each
// further row when the time passes the points already held.
#pragma once
#include <string>
#include <vector>

#include "common/freefmt.h"
#include "tables/tables.h"

namespace kx {

constexpr int EQRMAXROW = 20;  // values per data row, at most

// What EQRACC keeps between calls.
struct EqrState {
  std::string bytes;               // the file, read at the first call
  FreeReader::Mark next;           // where the next row starts
  double EQRUNIT = 1.0;            // factor to mm/s2
  double EQRDT = 0.0;              // interval between points, s
  int EQRNPTS = 0;                 // number of points
  int NDROW = 0;                   // values per data row
  Tab1<double, EQRMAXROW> EQRBUF;  // the current data row
  int pos = 0;                     // position in EQRBUF of a_hi
  int i = 0;                       // current interval: i DT to (i + 1) DT
  double alo = 0.0, ahi = 0.0;     // accelerations at the ends of the interval
};

EqrState& EQR();
// Back to the start state (no record open).
void eqr_reset();

// Ground acceleration a (mm/s2) of the record at time t (s). first = 1 opens
// the file and reads its heading and first row (the caller passes the stage
// counter). The record only moves forward: a time before the current
// interval is evaluated on that interval's line; after the last point plus
// 1e-12 s the result is 0. Stops the run on a missing file, a row size
// outside 1..20, an interval DT that is not positive, and a reading error.
void EQRACC(double t, double& a, int first);

// Ground-acceleration record of one load case (points 1..p, one-based
// arrays: times T in s, values ax, ay in g) and its factor (the case's load
// factor when it is load-factored, else 1).
struct GaccCase {
  int p = 0;
  const double* T = nullptr;
  const double* ax = nullptr;
  const double* ay = nullptr;
  double f = 1.0;
};

// A load case's record at time t: a ramp from 0 at time 0 to the first
// point, linear between points, 0 after the last point (and 0 for a single
// point at or before t).
void GACCREC(const GaccCase& c, double t, double& ax, double& ay);

// The ground acceleration GACC(1..2) (X, Y; mm/s2) of the time step at TIME.
// ianmode 4: from the record file, scaled by GACCFAC; ianmode 3: the sum of
// the load cases' records (in g) times their factors, GACCFAC and 9810.
// The caller decides whether the run needs ground motion at all. Stops with
// the ground-factor error when both factors are 0.
void GACCSTEP(int ianmode, double TIME, int stage, const Tab1<double, 2>& GACCFAC,
              const std::vector<GaccCase>& cases, Tab1<double, 2>& GACC);

}  // namespace kx
