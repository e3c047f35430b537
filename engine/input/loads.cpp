#include "input/loads.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/freefmt.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"
#include "tables/geometry.h"

namespace kx {

// ---------------------------------------------------------------------------
// Fixed-end forces

void fef_concentrated(double L, double Fx, double Fy, double Mz, double aL, double fef[6]) {
  const double a = aL * L, b = L - a, Mp = 1000.0 * Mz;
  const double L2 = L * L, L3 = L2 * L;
  fef[0] += -Fx * b / L;
  fef[3] += -Fx * a / L;
  fef[1] += -Fy * b * b * (3 * a + b) / L3 + 6 * Mp * a * b / L3;
  fef[2] += -Fy * a * b * b / L2 + Mp * b * (2 * a - b) / L2;
  fef[4] += -Fy * a * a * (3 * b + a) / L3 - 6 * Mp * a * b / L3;
  fef[5] += Fy * a * a * b / L2 + Mp * a * (2 * b - a) / L2;
}

void fef_distributed(double L, double W, double AL, double BL, double fef[6]) {
  const double w = 0.001 * W;  // kN/m -> kN/mm
  const double L2 = L * L, L3 = L2 * L;
  // End reactions of a uniform load laid from one member end over a length x:
  // shear and moment at the loaded end (V1, M1) and at the far end (V2, M2).
  auto V1 = [&](double x) { return w * x * (2 * L3 - 2 * L * x * x + x * x * x) / (2 * L3); };
  auto M1 = [&](double x) { return w * x * x * (6 * L2 - 8 * L * x + 3 * x * x) / (12 * L2); };
  auto V2 = [&](double x) { return w * x * x * x * (2 * L - x) / (2 * L3); };
  auto M2 = [&](double x) { return w * x * x * x * (4 * L - 3 * x) / (12 * L2); };
  // The load from A to B is the load over 0..B plus the load over A..L less
  // the load over the whole span.
  const double c = BL * L, d = (1.0 - AL) * L;
  fef[1] += V1(c) + V2(d) - w * L / 2;
  fef[2] += M1(c) + M2(d) - w * L2 / 12;
  fef[4] += V2(c) + V1(d) - w * L / 2;
  fef[5] += w * L2 / 12 - M2(c) - M1(d);
}

// ---------------------------------------------------------------------------
// Load-file reader

namespace {

const char* const BLOCK_TEXT[12] = {
    "",
    "I/O ERROR: READING NODAL LOADS",
    "I/O ERROR: READING MEMBER END ACTIONS",
    "I/O ERROR: READING CONCENTRATED LOADS",
    "I/O ERROR: READING UNIFORMLY DISTRIBUTED LOADS",
    "I/O ERROR: READING GRAVITY LOADS",
    "I/O ERROR: READING TEMPERATURE LOADS",
    "I/O ERROR: READING CONCRETE PRESTRAINS",
    "I/O ERROR: READING PRESCRIBED NODAL DISPLACEMENTS",
    "I/O ERROR: READING ADDITIONAL LUMPED MASSES",
    "I/O ERROR: READING IMPULSE LOADS",
    "I/O ERROR: READING GROUND ACCELERATION",
};

const std::string BL11(11, ' ');

std::string case_context() { return BL11 + "(CHECK LOAD CASE:" + LDS().CASETITLE.substr(0, 10) + ")"; }

[[noreturn]] void stop_after_wait() {
  WAIT();
  STOP(1);
}

// The reading error of a block, with the case's context line.
[[noreturn]] void block_error(int block) {
  con_line(BLOCK_TEXT[block]);
  con_line(case_context());
  stop_after_wait();
}

// The same with the number of the block's data line that failed.
[[noreturn]] void block_error_line(int block, int line) {
  con_line(BLOCK_TEXT[block]);
  con_line(case_context());
  con_line(BL11 + "(LINE:" + fI(5, line) + ")");
  stop_after_wait();
}

// A line that cannot be read as its values, or the end of the file inside a
// block: the block's message with the line of the file where reading stopped.
[[noreturn]] void library_error(int block, size_t file_line) {
  con_line(BLOCK_TEXT[block]);
  con_line(case_context());
  con_line(BL11 + "(FILE LINE:" + fI(5, static_cast<long long>(file_line)) + ")");
  stop_after_wait();
}

[[noreturn]] void time_increment_error(const std::string& what) {
  con_item("I/O ERROR: TIME INCREMENT CANNOT BE GREATER THAN");
  con_item("           " + what + " TIME INCREMENT");
  con_line(case_context());
  stop_after_wait();
}

// Base values of the block lines. Where a block does not reset them, a value
// that a line leaves out keeps the previous line's, also from the file of an
// earlier case; they start at 0 for each run.
struct Carry {
  double nodal[3] = {};   // Fx Fy M
  double endact[6] = {};  // AF1 SF1 BM1 AF2 SF2 BM2
  double conc[4] = {};    // Fx Fy Mz a/L
  double udl[3] = {};     // W A/L B/L
  int grav[2] = {};       // gx gy
  double prestr = 0;      // e
  double gacc_ay = 0;     // ground acceleration in Y
};

class CaseReader {
 public:
  CaseReader(int c, std::string_view text, Carry& carry, int lmass_count)
      : c_(c), fr_(text, 31), carry_(carry), hdr_lmass_(lmass_count) {}
  void run();

 private:
  void read(int block, std::initializer_list<FreeReader::Target> t) {
    if (fr_.read(t) != ReadStatus::ok) library_error(block, fr_.line_no());
  }
  void heading(int block) {
    if (!fr_.skip(6)) library_error(block, fr_.line_no() + 1);
  }
  // Adds n entries to the block's total; false when the total has passed the
  // count. The block can then only end in its count error, so the entries
  // are not generated (a huge repeat count with a zero step would take for
  // ever), but the block's lines are still read, so that an error of a later
  // line shows first, as it would after generating.
  bool add(long long n, int count) {
    total_ += n;
    return total_ <= count;
  }
  void check_count(int block, int count) const {
    if (total_ != count) block_error(block);
  }
  // Numbers base + i I1 + j I2, i = 0..N1-1 (outer), j = 0..N2-1; each must
  // lie in 1..limit before f(number, i, j) stores it.
  template <class F>
  void generate(int block, int count, int base, int N1, int I1, int N2, int I2, int limit, F f) {
    if (N1 < 1 || N2 < 1) return;
    if (!add(static_cast<long long>(N1) * N2, count)) return;
    for (int i = 0; i < N1; ++i)
      for (int j = 0; j < N2; ++j) {
        long long n = base + static_cast<long long>(i) * I1 + static_cast<long long>(j) * I2;
        if (n < 1 || n > limit) block_error(block);
        f(static_cast<int>(n), i, j);
      }
  }

  void nodal();
  void end_actions();
  void concentrated();
  void distributed();
  void gravity();
  void temperature();
  void prestrain();
  void prescribed();
  void lumped_masses();
  void impulses();
  void ground_acceleration();

  int c_;
  FreeReader fr_;
  Carry& carry_;
  long long total_ = 0;
  int hdr_lmass_ = 0;
  double tlim_ = 0;
};

void CaseReader::nodal() {
  Model& M = MDL();
  Loads& L = LDS();
  double* v = carry_.nodal;
  total_ = 0;
  const int count = L.LOADCNT(CNT_NODAL, c_);
  for (int line = 1; line <= M.NNODE + 1; ++line) {
    int node = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    double d1[3] = {}, d2[3] = {};
    read(1, {node, v[0], v[1], v[2], N1, I1, d1[0], d1[1], d1[2], N2, I2, d2[0], d2[1], d2[2]});
    if (node == 0) break;
    generate(1, count, node, N1, I1, N2, I2, M.NNODE, [&](int n, int i, int j) {
      for (int k = 0; k < 3; ++k) {
        double x = v[k] + i * d1[k] + j * d2[k];
        L.LCNODAL(3 * n - 2 + k, c_) = k == 2 ? 1000.0 * x : x;
      }
    });
  }
  check_count(1, count);
}

void CaseReader::end_actions() {
  Model& M = MDL();
  Loads& L = LDS();
  double* v = carry_.endact;
  total_ = 0;
  const int count = L.LOADCNT(CNT_ENDACT, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    read(2, {memb, v[0], v[1], v[2], v[3], v[4], v[5], N1, I1, N2, I2});
    if (memb == 0) break;
    generate(2, count, memb, N1, I1, N2, I2, M.NMEMB, [&](int m, int, int) {
      for (int k = 1; k <= 6; ++k) {
        L.LCENDACT(c_)(k, m) = v[k - 1];
        L.LCFEF(c_)(k, m) = (k == 3 || k == 6) ? 1000.0 * v[k - 1] : v[k - 1];
      }
    });
  }
  check_count(2, count);
}

void CaseReader::concentrated() {
  Model& M = MDL();
  Loads& L = LDS();
  const Geometry& G = GEO();
  double* v = carry_.conc;
  total_ = 0;
  const int count = L.LOADCNT(CNT_CONC, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    double d1[3] = {}, d2[3] = {};
    read(3, {memb, v[0], v[1], v[2], v[3], N1, I1, d1[0], d1[1], d1[2], N2, I2, d2[0], d2[1], d2[2]});
    if (memb == 0) break;
    generate(3, count, memb, N1, I1, N2, I2, M.NMEMB, [&](int m, int i, int j) {
      double f[3];
      for (int k = 0; k < 3; ++k) f[k] = v[k] + i * d1[k] + j * d2[k];
      L.LCCONC(c_)(1, m) = f[0];
      L.LCCONC(c_)(2, m) = f[1];
      L.LCCONC(c_)(3, m) = f[2];
      L.LCCONC(c_)(4, m) = v[3];
      double fef[6] = {};
      fef_concentrated(G.MEMLEN(m), f[0], f[1], f[2], v[3], fef);
      for (int k = 1; k <= 6; ++k) L.LCFEF(c_)(k, m) += fef[k - 1];
    });
  }
  check_count(3, count);
}

void CaseReader::distributed() {
  Model& M = MDL();
  Loads& L = LDS();
  const Geometry& G = GEO();
  double* v = carry_.udl;  // W A/L B/L
  total_ = 0;
  const int count = L.LOADCNT(CNT_UDL, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    double dW1 = 0, dW2 = 0;
    read(4, {memb, v[0], v[1], v[2], N1, I1, dW1, N2, I2, dW2});
    if (memb == 0) break;
    if (N1 >= 1 && N2 >= 1 && v[1] == v[2]) block_error(4);  // a load over no length
    generate(4, count, memb, N1, I1, N2, I2, M.NMEMB, [&](int m, int i, int j) {
      double W = v[0] + i * dW1 + j * dW2;
      L.LCUDL(c_)(1, m) = W;
      L.LCUDL(c_)(2, m) = v[2];
      L.LCUDL(c_)(3, m) = v[1];
      double fef[6] = {};
      fef_distributed(G.MEMLEN(m), W, v[1], v[2], fef);
      for (int k = 1; k <= 6; ++k) L.LCFEF(c_)(k, m) += fef[k - 1];
    });
  }
  check_count(4, count);
}

void CaseReader::gravity() {
  Model& M = MDL();
  Loads& L = LDS();
  const Geometry& G = GEO();
  int* g = carry_.grav;
  total_ = 0;
  const int count = L.LOADCNT(CNT_GRAV, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    read(5, {memb, g[0], g[1], N1, I1, N2, I2});
    if (memb == 0) break;
    generate(5, count, memb, N1, I1, N2, I2, M.NMEMB, [&](int m, int, int) {
      const int t = M.MEMTYPE(m);
      // Half the member's weight (kN) on each end node: density kg/m3, area
      // mm2, length mm.
      const double P = M.MTCONC(t).Dens * M.MTPROP(t).Ac * G.MEMLEN(m) * 4.905e-12;
      for (int node : {M.INC1(m), M.INC2(m)}) {
        L.LCNODAL(3 * node - 2, c_) += g[0] * P;
        L.LCNODAL(3 * node - 1, c_) += g[1] * P;
        L.LCGRAV(3 * node - 2, c_) += g[0] * P;
        L.LCGRAV(3 * node - 1, c_) += g[1] * P;
      }
    });
  }
  check_count(5, count);
}

void CaseReader::temperature() {
  Model& M = MDL();
  Loads& L = LDS();
  total_ = 0;
  const int count = L.LOADCNT(CNT_TEMP, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    double v[5] = {};
    read(6, {memb, v[0], v[1], v[2], v[3], v[4], N1, I1, N2, I2});
    if (memb == 0) break;
    generate(6, count, memb, N1, I1, N2, I2, M.NMEMB, [&](int m, int, int) {
      for (int k = 1; k <= 5; ++k) L.LCTEMP(c_)(k, m) = v[k - 1];
      L.ITEMP = 1;
    });
  }
  check_count(6, count);
}

void CaseReader::prestrain() {
  Model& M = MDL();
  Loads& L = LDS();
  double& e = carry_.prestr;
  total_ = 0;
  const int count = L.LOADCNT(CNT_PRESTR, c_);
  for (int line = 1; line <= M.NMEMB + 1; ++line) {
    int memb = 0, N1 = 1, I1 = 0, N2 = 1, I2 = 0;
    double de1 = 0, de2 = 0;
    read(7, {memb, e, N1, I1, de1, N2, I2, de2});
    if (memb == 0) break;
    generate(7, count, memb, N1, I1, N2, I2, M.NMEMB,
             [&](int m, int i, int j) { L.LCPRESTR(m, c_) = e + i * de1 + j * de2; });
  }
  check_count(7, count);
}

void CaseReader::prescribed() {
  Model& M = MDL();
  Loads& L = LDS();
  total_ = 0;
  const int count = L.LOADCNT(CNT_DISP, c_);
  const int ndoft = 3 * M.NNODE;
  for (int line = 1; line <= 2 * M.NNODE + 1; ++line) {
    int node = 0, k = 1, N = 1, I = 0;
    double value = 0;
    read(8, {node, k, value, N, I});
    if (node == 0) break;
    if (N < 1 || !add(N, count)) continue;
    for (int i = 0; i < N; ++i) {
      long long n = node + static_cast<long long>(i) * I;
      long long d = 3 * n + k - 3;
      if (k < 1 || k > 3 || d < 1 || d > ndoft) block_error(8);
      L.LCDISP(static_cast<int>(d), c_) = value;
      M.RESTR(k, static_cast<int>(n)) = 1;  // the DOF becomes a restrained one
    }
  }
  check_count(8, count);
}

void CaseReader::lumped_masses() {
  Model& M = MDL();
  Loads& L = LDS();
  total_ = 0;
  const int count = hdr_lmass_;
  bool any_mass = false;
  for (int line = 1; line <= M.NNODE + 1; ++line) {
    int node = 0, fx = 0, fy = 0, N = 1, I = 0;
    double m = 0, vx = 0, vy = 0, ax = 0, ay = 0;
    read(9, {node, fx, fy, m, vx, vy, ax, ay, N, I});
    if (node == 0) break;
    // A negative mass would count as massless in the dynamic analysis and
    // still enter its mass matrix.
    if (m < 0) library_error(9, fr_.line_no());
    if (fx < 0 || fx > 2 || fy < 0 || fy > 2) block_error(9);
    if (N < 1) continue;
    auto node_of = [&](int i) {
      long long n = node + static_cast<long long>(i) * I;
      if (n < 1 || n > M.NNODE) block_error(9);
      return static_cast<int>(n);
    };
    if (c_ != 1) {
      for (int i = 0; i < N; ++i) node_of(i);
      con_item("I/O ERROR: LUMPED MASSES TO BE DEFINED");
      con_item("           ONLY FOR LOAD CASE 1");
      con_line(case_context());
      stop_after_wait();
    }
    if (!add(N, count)) continue;
    for (int i = 0; i < N; ++i) {
      int n = node_of(i);
      if (fx != 0 || fy != 0) {
        L.LMASS(n) = m;
        if (fx != 0) L.MFLAGX(n) = 1;
        if (fy != 0) L.MFLAGY(n) = 1;
      } else {
        L.LMASS(n) = 0;
      }
      L.VINIX(n) = vx;
      L.VINIY(n) = vy;
      L.ACONX(n) = ax;
      L.ACONY(n) = ay;
      if (std::fabs(ax) > 1e-6 || std::fabs(ay) > 1e-6) L.ACONFLAG = 1;
      if (m > 0) any_mass = true;
    }
    if (std::fabs(vx) > 1e-6 || std::fabs(vy) > 1e-6) L.VINIFLAG = 1;
  }
  check_count(9, count);
  if (dynamic_mode(M.IANMODE) && M.MODELFMT == 1 && c_ == 1 && M.MASSFAC == 0 && !any_mass) {
    con_line("I/O ERROR: NO MASSES DEFINED FOR DYNAMIC ANALYSIS");
    stop_after_wait();
  }
}

void CaseReader::impulses() {
  Model& M = MDL();
  Loads& L = LDS();
  total_ = 0;
  const int count = L.LOADCNT(CNT_IMPULSE, c_);
  if (count < 0) block_error(10);
  for (int line = 1; line <= count + 1; ++line) {
    int node = 0, dir = 1, N = 1, I = 0;
    double t[4] = {}, F[4] = {};
    read(10, {node, dir, t[0], F[0], t[1], F[1], t[2], F[2], t[3], F[3], N, I});
    if (node == 0) break;
    if (dir != 1 && dir != 2) block_error(10);
    for (int p = 1; p < 4; ++p)  // time points made non-decreasing
      if (t[p] < t[p - 1]) {
        t[p] = t[p - 1];
        F[p] = F[p - 1];
      }
    if (N < 1) continue;
    for (int p = 1; p < 4; ++p) {
      double dt = t[p] - t[p - 1];
      if (dt != 0 && dt < tlim_) time_increment_error("IMPULSE LOAD");
    }
    if (!add(N, count)) continue;
    for (int i = 0; i < N; ++i) {
      long long n = node + static_cast<long long>(i) * I;
      if (n < 1 || n > M.NNODE) block_error(10);
      int nn = static_cast<int>(n);
      for (int p = 1; p <= 4; ++p) {
        L.IMPTIME(c_)(p, nn) = t[p - 1];
        L.IMPFORCE(c_)(p, nn) = F[p - 1];
      }
      L.IMPDOF(nn, c_) = dir;
    }
    L.IMPFLAG = 1;
  }
  check_count(10, count);
}

void CaseReader::ground_acceleration() {
  Model& M = MDL();
  Loads& L = LDS();
  const int n = L.LOADCNT(CNT_GACC, c_);
  if (n > MAXGACC) block_error(11);
  int points = 0;
  if (n >= 0) {
    double& ay = carry_.gacc_ay;
    double time = -1.0, ax = 999.0;
    read(11, {time, ax, ay});
    if (ax != 999.0) {
      if (!(time > -1.0)) block_error_line(11, 1);
      L.GACCT(1, c_) = time;
      L.GACCX(1, c_) = ax;
      L.GACCY(1, c_) = ay;
      points = 1;
      L.GACCFLAG = 1;
      for (int k = 2; k <= n + 1; ++k) {
        const double prev = time;
        ax = 999.0;
        read(11, {time, ax, ay});
        if (ax == 999.0) break;
        if (!(time > prev)) block_error_line(11, k);
        if (k > MAXGACC) block_error(11);
        L.GACCT(k, c_) = time;
        L.GACCX(k, c_) = ax;
        L.GACCY(k, c_) = ay;
        points = k;
        if (time - prev < tlim_) time_increment_error("GROUND ACC.");
        L.GACCFLAG = 1;
      }
    }
  }
  if (points != n) block_error(11);
  if (M.IANMODE == 4 && L.GACCFLAG == 1) {
    con_item("I/O ERROR: GROUND ACC. CANNOT BE DEFINED IN BOTH");
    con_item("           KOLVEX.EQR AND LOAD FILE");
    con_line(case_context());
    stop_after_wait();
  }
}

void CaseReader::run() {
  const Model& M = MDL();
  // Shortest interval of the impulse and ground-acceleration data: the
  // analysis time step of a dynamic run.
  tlim_ = M.LCTAB(1).LCINC / std::max(M.LCTAB(1).LCREP, 1) - 1e-12;
  nodal();
  heading(2);
  end_actions();
  heading(3);
  concentrated();
  heading(4);
  distributed();
  heading(5);
  gravity();
  heading(6);
  temperature();
  heading(7);
  prestrain();
  heading(8);
  prescribed();
  heading(9);
  lumped_masses();
  heading(10);
  impulses();
  heading(11);
  ground_acceleration();
}

void clear_case(int c) {
  const Model& M = MDL();
  Loads& L = LDS();
  for (int d = 1; d <= 3 * M.NNODE; ++d) L.LCNODAL(d, c) = L.LCGRAV(d, c) = L.LCDISP(d, c) = 0;
  for (int n = 1; n <= M.NNODE; ++n) {
    for (int p = 1; p <= 4; ++p) L.IMPTIME(c)(p, n) = L.IMPFORCE(c)(p, n) = 0;
    L.IMPDOF(n, c) = 0;
    if (c == 1) {
      L.LMASS(n) = L.VINIX(n) = L.VINIY(n) = L.ACONX(n) = L.ACONY(n) = 0;
      L.MFLAGX(n) = L.MFLAGY(n) = 0;
    }
  }
  for (int k = 1; k <= MAXGACC; ++k) L.GACCT(k, c) = L.GACCX(k, c) = L.GACCY(k, c) = 0;
  for (int m = 1; m <= M.NMEMB; ++m) {
    for (int k = 1; k <= 6; ++k) L.LCFEF(c)(k, m) = 0;
    for (int k = 1; k <= 5; ++k) L.LCTEMP(c)(k, m) = 0;
    L.LCPRESTR(m, c) = 0;
  }
}

}  // namespace

int READLOAD() {
  const Model& M = MDL();
  Loads& L = LDS();
  L.IMPFLAG = L.GACCFLAG = L.VINIFLAG = L.ACONFLAG = 0;
  L.ITEMP = 0;
  if (M.NLCASE < 1) return 0;
  Carry carry;
  for (int c = 1; c <= M.NLCASE; ++c) {
    clear_case(c);
    const std::string name = FNAME(M.LCNAME(c), ".L5R");
    const std::string path = job_file(name);
    std::string bytes;
    if (path.empty() || !read_file(path, bytes)) input_missing("LOAD FILE IS MISSING.");
    const RecordFile f(rtrim(name), std::move(bytes));

    L.LCID(c) = f.text(9, 49, 63);
    L.CASETITLE = pad(f.text(10, 49, 68), 30);
    L.LFFLAG(c) = f.ival(11, 49, 53);
    L.TFFLAG(c) = f.ival(12, 49, 53);
    // Header records 14 to 24 and the count each one gives.
    static const int count_of_record[11] = {CNT_NODAL, CNT_ENDACT, CNT_CONC,    CNT_UDL,
                                            CNT_GRAV,  CNT_TEMP,   CNT_PRESTR,  CNT_DISP,
                                            CNT_LMASS, CNT_IMPULSE, CNT_GACC};
    int lmass = 0;
    for (int r = 0; r < 11; ++r) {
      int v = f.ival(14 + r, 49, 53);
      if (count_of_record[r] == CNT_LMASS) {
        lmass = v;
        if (c == 1) L.LOADCNT(CNT_LMASS, 1) = v;
      } else {
        L.LOADCNT(count_of_record[r], c) = v;
      }
    }
    CaseReader(c, f.bytes(), carry, lmass).run();
  }
  return L.ITEMP;
}

}  // namespace kx
