/*
 * Builds the eigen results as text in memory and writes them to the job folder in a single step at
 * the end, so a failed write is detected in one place. The heading, damping data, ratios and
 * periods come first; the ratios and periods share a helper that folds a list into two columns.
 * Mode shapes follow only when the run is not coupled, and they are scaled in the caller's own
 * data before printing. Lists that are too short print as zeros.
 */
#include "output/writee5e.h"

#include <cmath>

#include "common/fortfmt.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"

namespace kx {

namespace {


std::string rep(const std::string& s, int k) {
  std::string r;
  for (int i = 0; i < k; ++i) r += s;
  return r;
}

// Divides a mode's shape (n values) by its largest component, the search
// starting from the magnitude of the first component (so the signs stay when
// the first component is the largest).
void normalise(std::vector<double>& c, int n, int r) {
  // A mode outside 1 to n or a shape that is too short is left as it is. Passing this test also
  // means n is at least 1, so c[0] exists.
  if (r < 1 || r > n || c.size() < static_cast<size_t>(n)) return;
  // Only the first component enters as a magnitude; a larger one found later keeps its sign. So
  // {-2, 1} becomes {-1, 0.5}, while {1, -4} is divided by -4 and becomes {-0.25, 1}. An all-zero
  // shape stays unchanged.
  double held = std::fabs(c[0]);
  for (int k = 1; k < n; ++k)
    if (std::fabs(c[k]) > std::fabs(held)) held = c[k];
  if (held != 0.0)
    for (int k = 0; k < n; ++k) c[k] /= held;
}

// Component k (1-based) of mode r's shape v; 0 outside the mode range or the shape.
double comp(const std::vector<double>& v, int n, int r, int k) {
  if (r < 1 || r > n || k < 1 || k > n) return 0.0;
  return static_cast<size_t>(k - 1) < v.size() ? v[static_cast<size_t>(k - 1)] : 0.0;
}

// Counts from 0, unlike comp, and gives 0 outside the list.
double at(const std::vector<double>& v, int i) { return i >= 0 && static_cast<size_t>(i) < v.size() ? v[i] : 0.0; }

// Rows of a list of n values in two columns: row r holds r and, when there
// is one, r + h.
template <class F>
void two_columns(TextBuf& f, int n, F pair) {
  // Half of n, rounded up: for n = 5, h is 3 and the rows are 1 and 4, 2 and 5, then 3 alone. The
  // row is ended here, so pair must not end it.
  const int h = (n % 2 == 0) ? n / 2 : (n + 1) / 2;
  for (int r = 1; r <= h; ++r) {
    pair(r, true);
    if (r + h <= n) pair(r + h, false);
    f.end();
  }
}

}  // namespace

void WRITEE5E(E5EInput& in) {
  const std::string name = FNAME(pad(in.lcname1, 20), ".E5E");
  if (in.modelfmt != 2) {
    con_line("");
    con_line("  STORING EIGEN RESULTS IN ASCII FILE  : " + name);
  }
  const std::string file = rtrim(name);
  if (file.empty()) fatal({"*ERROR* CANNOT WRITE FILE: " + file, "        EXECUTION IS TERMINATED.*"});
  TextBuf f;

  // 10 + 27 + 10 blanks between the stars match the title line, whose text is 27 wide. The right
  // star falls under the last one of the 25 "* " pairs.
  const std::string side = FLine().X(12).A("*").X(10).X(27).X(10).A("*").str();
  f.X(12).A(rep("* ", 25)).end();
  f.line(side);
  f.X(12).A("*").X(10).A("      K o l v e x 5 D      ").X(10).A("*").end();
  f.line(side);
  f.X(12).A("*  E I G E N   A N A L Y S I S   R E S U L T S  *").end();
  f.line(side);
  f.X(12).A(rep("* ", 25)).end();
  f.empty(2);

  f.X(13).A("Structure File Name                   :").X(1).A(pad(in.strname, 20)).end();
  f.X(13).A("Number of Modes Considered            :").X(1).I(4, in.n).end();
  f.X(13).A("Mode #1 for Rayleigh Damping          :").X(1).I(4, in.mode1).end();
  f.X(13).A("Mode #2 for Rayleigh Damping          :").X(1).I(4, in.mode2).end();
  // The target ratios are fractions and are scaled to percent here; the modal ratios further down
  // are in percent already.
  f.X(13).A("Damping Ratio (%) for Mode #1         :").X(1).F(7, 2, 100.0 * in.xi1).end();
  f.X(13).A("Damping Ratio (%) for Mode #2         :").X(1).F(7, 2, 100.0 * in.xi2).end();
  f.empty();
  if (in.dampopt == 1) {
    f.X(13).A("Rayleigh Damp. Coeff. for Mass  (1/s) :").X(1).E(10, 3, in.mass_coef).end();
    f.X(13).A("Rayleigh Damp. Coeff. for Stiff.  (s) :").X(1).E(10, 3, in.stiff_coef).end();
    f.empty();
  }
  f.empty(2);

  const int n = in.n > 0 ? in.n : 0;
  f.X(28).A("MODAL DAMPING RATIOS").end();
  f.X(28).A(std::string(20, '*')).end();
  f.empty();
  f.X(18).A("MODE").X(2).A("DAMPING (%)").X(5).A("MODE").X(2).A("DAMPING (%)").end();
  f.X(18).A("----").X(2).A("-----------").X(5).A("----").X(2).A("-----------").end();
  two_columns(f, n, [&](int r, bool left) {
    f.X(left ? 17 : 7).I(4, r).X(3).F(8, 2, at(in.ratio, r - 1));
  });
  f.empty(2);

  f.X(31).A("MODAL PERIODS").end();
  f.X(31).A(std::string(13, '*')).end();
  f.empty();
  f.X(18).A("MODE").X(2).A("PERIOD (s)", 11).X(5).A("MODE").X(2).A("PERIOD (s)", 11).end();
  f.X(18).A("----").X(2).A("----------", 11).X(5).A("----").X(2).A("----------", 11).end();
  two_columns(f, n, [&](int r, bool left) {
    // The gap is 5 here and 7 in the damping table because this value is 10 wide instead of 8: 34
    // + 5 and 32 + 7 both put the right-hand column at 39.
    f.X(left ? 17 : 5).I(4, r).X(3).E(10, 3, at(in.period, r - 1));
  });

  if (in.modelfmt != 2) {
    normalise(in.shape1, n, in.mode1);
    if (in.mode2 != 0) normalise(in.shape2, n, in.mode2);
    f.empty(2);
    f.X(32).A("MODE SHAPES").end();
    f.X(32).A(std::string(11, '*')).end();
    f.empty();
    f.X(20).A("Mode").I(4, in.mode1).X(18).A("Mode").I(4, in.mode2).end();
    f.X(13).A(std::string(21, '-')).X(6).A(std::string(21, '-')).end();
    f.X(13).A("Node").X(2).A("Disp-x").X(3).A("Disp-y").X(5).A("Node").X(2).A("Disp-x").X(4).A("Disp-y").end();
    f.X(13).A("----").X(2).A("------").X(3).A("------").X(5).A("----").X(2).A("------").X(4).A("------").end();
    // Position in the shapes, which hold only directions with mass. It advances before a node can
    // be skipped, so later nodes keep their own values. If node 1 has no mass, node 2 both
    // directions and node 3 only Y, they use none, 1 and 2, and 3.
    int k = 1;
    for (int node = 1; node <= in.nnode; ++node) {
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (at(in.dofmass, 3 * (node - 1)) > 0) {
        x1 = comp(in.shape1, n, in.mode1, k);
        x2 = comp(in.shape2, n, in.mode2, k);
        ++k;
      }
      if (at(in.dofmass, 3 * (node - 1) + 1) > 0) {
        y1 = comp(in.shape1, n, in.mode1, k);
        y2 = comp(in.shape2, n, in.mode2, k);
        ++k;
      }
      const bool both = in.mode2 != 0;
      // With a mass factor of zero, nodes whose printed components are all zero are left out;
      // otherwise every node gets a row.
      if (in.massfac == 0.0 && x1 == 0.0 && y1 == 0.0 && (!both || (x2 == 0.0 && y2 == 0.0))) continue;
      f.X(11).I(4, node).X(2).F(7, 3, x1).X(2).F(7, 3, y1);
      if (both) f.X(5).I(4, node).X(2).F(7, 3, x2).X(2).F(7, 3, y2);
      f.end();
    }
  }
  if (f.write(job_out(file)) != TextBuf::Written::ok) fatal({"*ERROR* CANNOT WRITE FILE: " + file, "        EXECUTION IS TERMINATED.*"});
}

}  // namespace kx
