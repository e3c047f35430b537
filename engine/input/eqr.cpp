/*
 * Gives the ground acceleration of a time step from one of two sources. GACCSTEP chooses: mode 4
 * asks EQRACC, which walks forward through the record file, and mode 3 sums GACCREC over the load
 * cases, which keeps nothing between calls. EQRACC holds its place in the single state behind
 * EQR(), so a call with first = 1 must come before the later times of a run. open_record fills
 * that state and read_row then refills its row buffer as time advances.
 */
#include "input/eqr.h"

#include <algorithm>

#include "common/freefmt.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"

namespace kx {

namespace {

const char* const EQRFILE = "KOLVEX.EQR";

// Reading errors of the record file.
[[noreturn]] void eqr_read_error(ReadStatus st, const FreeReader& r) {
  int line = static_cast<int>(r.line_no());
  if (st == ReadStatus::end_of_file)
    io_error("END OF FILE READING KOLVEX.EQR", line_context(line));
  io_error("BAD VALUE IN KOLVEX.EQR: " + r.bad_token(), line_context(line));
}

// Reads the next data row of n values into EQRBUF (one read: a row takes
// at least one line, and the rest of its last line is ignored).
void read_row(EqrState& s, int n) {
  // A new reader resumes at the mark the last read left. The + 1 skips slot 0, as EQRBUF is used
  // from 1, and the max turns a negative point count into an empty read.
  FreeReader r(s.bytes, s.next);
  ReadStatus st = r.read_reals(s.EQRBUF.data() + 1, static_cast<size_t>(std::max(n, 0)));
  if (st != ReadStatus::ok) eqr_read_error(st, r);
  s.next = r.mark();
}

void open_record(EqrState& s) {
  std::string path = job_file(EQRFILE);
  s = EqrState();
  if (path.empty() || !read_file(path, s.bytes)) input_missing("KOLVEX.EQR FILE IS MISSING.");

  FreeReader r(s.bytes);
  int nskip = 0;
  ReadStatus st = r(nskip);
  if (st != ReadStatus::ok) eqr_read_error(st, r);
  if (nskip > 0 && !r.skip(static_cast<size_t>(nskip))) eqr_read_error(ReadStatus::end_of_file, r);

  int npts = 0, ndrow = 0;
  double dt = 0.0;
  std::string units;
  st = r(npts, dt, ndrow, units);
  if (st != ReadStatus::ok) eqr_read_error(st, r);
  // read_row stores up to NDROW values in EQRBUF, which has room for EQRMAXROW, so this check must
  // precede the first row.
  if (ndrow < 1 || ndrow > EQRMAXROW) input_missing("NDROW IN KOLVEX.EQR MUST BE 1 TO 20.");
  // Every interpolation divides by the interval.
  if (!(dt > 0.0)) input_missing("DT IN KOLVEX.EQR MUST BE POSITIVE.");

  s.EQRNPTS = npts;
  s.EQRDT = dt;
  s.NDROW = ndrow;
  std::string u = pad(units, 15);
  // The match is exact and in capitals: "cm" or an unknown word keeps the factor 1, as for MM.
  s.EQRUNIT = 1.0;
  if (u == pad("MM", 15))
    s.EQRUNIT = 1.0;
  else if (u == pad("CM", 15))
    s.EQRUNIT = 10.0;
  else if (u == pad("M", 15))
    s.EQRUNIT = 1000.0;
  else if (u == pad("G", 15))
    s.EQRUNIT = 9810.0;

  if (!r.skip(3)) eqr_read_error(ReadStatus::end_of_file, r);
  s.next = r.mark();
  read_row(s, std::min(ndrow, npts));
  s.alo = 0.0;
  s.ahi = s.EQRBUF(1);
  s.i = 0;
  s.pos = 1;
}

}  // namespace

EqrState& EQR() {
  static EqrState s;
  return s;
}

void eqr_reset() { EQR() = EqrState(); }

void EQRACC(double t, double& a, int first) {
  EqrState& s = EQR();
  if (first == 1) open_record(s);

  const double dt = s.EQRDT;
  // One call may cross several intervals when the time step exceeds DT. The second condition stops
  // at the last point, so i stays below EQRNPTS.
  while (t >= (s.i + 1) * dt && s.i + 1 < s.EQRNPTS) {
    ++s.pos;
    if (s.pos > s.NDROW) {
      // Points 1 to i + 1 are already used. With 7 points in rows of 3, the third row is read at i
      // = 5 and asks for min(3, 1) = 1 value.
      read_row(s, std::min(s.NDROW, s.EQRNPTS - s.i - 1));
      s.pos = 1;
    }
    s.alo = s.ahi;
    s.ahi = s.EQRBUF(s.pos);
    ++s.i;
  }
  // With no points i < EQRNPTS fails at once and the result is 0.
  if (s.i < s.EQRNPTS && t <= s.EQRNPTS * dt + 1e-12)
    a = ((t - s.i * dt) * (s.ahi - s.alo) / dt + s.alo) * s.EQRUNIT;
  else
    a = 0.0;
}

void GACCREC(const GaccCase& c, double t, double& ax, double& ay) {
  const double* T = c.T;
  ax = ay = 0.0;
  if (c.p < 1) return;
  if (T[1] > t + 1e-12 && T[1] >= 1e-9) {
    ax = c.ax[1] * t / T[1];
    ay = c.ay[1] * t / T[1];
    return;
  }
  if (c.p < 2) return;
  for (int j = 2; j <= c.p; ++j) {
    // The first point at or after t closes the interval, so at a jump the value before it is
    // taken.
    if (T[j] >= t - 1e-12) {
      double span = T[j] - T[j - 1];
      // Reached, for example, when the first two points share one time and t equals it; dividing
      // by the span would fail.
      if (span < 1e-9) {
        ax = c.ax[j - 1];
        ay = c.ay[j - 1];
      } else {
        double x = (t - T[j - 1]) / span;
        ax = c.ax[j - 1] + (c.ax[j] - c.ax[j - 1]) * x;
        ay = c.ay[j - 1] + (c.ay[j] - c.ay[j - 1]) * x;
      }
      return;
    }
  }
}

void GACCSTEP(int ianmode, double TIME, int stage, const Tab1<double, 2>& GACCFAC,
              const std::vector<GaccCase>& cases, Tab1<double, 2>& GACC) {
  if (GACCFAC(1) == 0.0 && GACCFAC(2) == 0.0) {
    con_item("ERROR: AT LEAST ONE GROUND ACCEL. FACTOR IN KX5.AUX");
    prompt_stop("        MUST BE NONZERO FOR TIME-HISTORY ANALYSIS!");
  }
  GACC(1) = 0.0;
  GACC(2) = 0.0;
  if (ianmode == 3) {
    for (const GaccCase& c : cases) {
      // A case without points has null arrays by default.
      if (c.p == 0) continue;
      double ax, ay;
      GACCREC(c, TIME, ax, ay);
      GACC(1) += c.f * ax * GACCFAC(1) * 9810.0;
      GACC(2) += c.f * ay * GACCFAC(2) * 9810.0;
    }
  } else if (ianmode == 4) {
    double a = 0.0;
    EQRACC(TIME, a, stage);
    GACC(1) = a * GACCFAC(1);
    GACC(2) = a * GACCFAC(2);
  }
}

}  // namespace kx
