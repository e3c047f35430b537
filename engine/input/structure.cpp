// READSTRUCT: the structure file (".S5R").
//
// Messages are the reader's exact texts in its three forms (missing file,
// message as the text of the wait prompt, formatted "(MEMBER TYPE NO.=" line
// then the standard wait). Checks beyond the file's own rules -- a number that
// would become an index or a count outside its range or the capacity, a
// restraint flag other than 0 or 1, a generation count above the capacity --
// are input errors in the engine's "I/O ERROR: " form with a "(LINE:" context
// line, raised before anything is stored. Records that cannot be read give the reading error
// of the input library: "I/O ERROR: BAD VALUE IN <file>: <token>" or
// "I/O ERROR: END OF FILE READING <file>", with the line.
#include "input/structure.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/fixedcol.h"
#include "common/fortfmt.h"
#include "common/freefmt.h"
#include "common/textfile.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"
#include "tables/model.h"

namespace kx {

namespace {

const double PI = 3.14159265358979323846;

// A formatted error line: the message right-aligned in its
// field, one blank, "(MEMBER TYPE NO.=" in 19 columns, the type in 2, ")";
// then the standard wait and the stop.
[[noreturn]] void type_error(const std::string& msg, int field, int type) {
  con_line(fA(msg, field) + " " + fA("(MEMBER TYPE NO.=", 19) + fI(2, type) + ")");
  WAIT();
  STOP(1);
}

// A value outside its range: "I/O ERROR: <what> <v> OUT OF RANGE <lo> TO <hi>".
[[noreturn]] void range_error(const std::string& what, long long v, long long lo, long long hi,
                              size_t line) {
  io_error(what + " " + std::to_string(v) + " OUT OF RANGE " + std::to_string(lo) + " TO " +
               std::to_string(hi),
           line_context(static_cast<int>(line)));
}

void check_range(const std::string& what, long long v, long long lo, long long hi, size_t line) {
  if (v < lo || v > hi) range_error(what, v, lo, hi, line);
}

// The free-format blocks of the file with the input library's reading error.
class Blocks {
 public:
  Blocks(std::string_view text, std::string label, size_t first)
      : text_(text), fr_(text, first), label_(std::move(label)) {}

  template <class... T>
  void read(T&... v) {
    check(fr_(v...));
  }
  template <class... T>
  ReadStatus try_read(T&... v) {
    return fr_(v...);
  }
  void check(ReadStatus st) {
    if (st == ReadStatus::bad_value)
      io_error("BAD VALUE IN " + label_ + ": " + fr_.bad_token(), line_context(static_cast<int>(fr_.line_no())));
    if (st == ReadStatus::end_of_file) end_of_file();
  }
  void skip(size_t n) {
    if (!fr_.skip(n)) end_of_file();
  }
  size_t line() const { return fr_.line_no(); }

  // True, with the line consumed, when the next set starts with the value 0:
  // the line that ends a node, member, support or output-list block. Only
  // that first value is looked at, so a bare "0" ends the block just as
  // "0 /" does, instead of the set running on into the heading records
  // that follow.
  bool zero_line() {
    FreeReader peek = fr_;
    int first = 1;
    if (peek(first) != ReadStatus::ok || first != 0) return false;
    fr_ = peek;
    return true;
  }

 private:
  [[noreturn]] void end_of_file() const {
    io_error("END OF FILE READING " + label_, line_context(static_cast<int>(count_lines(text_) + 1)));
  }
  std::string_view text_;
  FreeReader fr_;
  std::string label_;
};

// Reads a terminator line (its first value); false when it cannot be read.
bool read_terminator(Blocks& b, double& first) {
  first = 0;
  return b.try_read(first) == ReadStatus::ok;
}

void read_nodes(Blocks& b, Model& M) {
  long long last = 0;
  for (int v = 1; v <= M.NNODE + 1; ++v) {
    int N = 0, N1 = 1, D1 = 0, N2 = 1, D2 = 0;
    double X = 0, Y = 0, DX1 = 0, DY1 = 0, DX2 = 0, DY2 = 0;
    if (b.zero_line()) break;
    b.read(N, X, Y, N1, D1, DX1, DY1, N2, D2, DX2, DY2);
    const size_t line = b.line();
    if (N == 0) break;
    if (N1 <= 0 || N2 <= 0) continue;
    check_range("NODE GENERATION COUNT", N1, 1, MAXNODE, line);
    check_range("NODE GENERATION COUNT", N2, 1, MAXNODE, line);
    for (int i = 0; i < N1; ++i)
      for (int j = 0; j < N2; ++j) {
        long long n = static_cast<long long>(N) + static_cast<long long>(i) * D1 + static_cast<long long>(j) * D2;
        check_range("NODE NUMBER", n, 1, M.NNODE, line);
        M.NODEX(static_cast<int>(n)) = X + i * DX1 + j * DX2;
        M.NODEY(static_cast<int>(n)) = Y + i * DY1 + j * DY2;
      }
    last = static_cast<long long>(N) + static_cast<long long>(N1 - 1) * D1 + static_cast<long long>(N2 - 1) * D2;
  }
  if (last != M.NNODE) prompt_stop("I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES");
}

void read_members(Blocks& b, Model& M) {
  long long last = 0;
  for (int v = 1; v <= M.NMEMB + 1; ++v) {
    int Mn = 0, NI = 0, NJ = 0, T = 0, N1 = 1, DM1 = 0, DN1 = 0, N2 = 1, DM2 = 0, DN2 = 0;
    if (b.zero_line()) break;
    b.read(Mn, NI, NJ, T, N1, DM1, DN1, N2, DM2, DN2);
    const size_t line = b.line();
    if (Mn == 0) break;
    if (N1 <= 0 || N2 <= 0) continue;
    check_range("MEMBER GENERATION COUNT", N1, 1, MAXMEMB, line);
    check_range("MEMBER GENERATION COUNT", N2, 1, MAXMEMB, line);
    check_range("MEMBER TYPE", T, 1, M.NMTYPE, line);
    for (int i = 0; i < N1; ++i)
      for (int j = 0; j < N2; ++j) {
        long long m = static_cast<long long>(Mn) + static_cast<long long>(i) * DM1 + static_cast<long long>(j) * DM2;
        long long off = static_cast<long long>(i) * DN1 + static_cast<long long>(j) * DN2;
        check_range("MEMBER NUMBER", m, 1, M.NMEMB, line);
        check_range("NODE NUMBER", NI + off, 1, M.NNODE, line);
        check_range("NODE NUMBER", NJ + off, 1, M.NNODE, line);
        M.INC1(static_cast<int>(m)) = static_cast<int>(NI + off);
        M.INC2(static_cast<int>(m)) = static_cast<int>(NJ + off);
        M.MEMTYPE(static_cast<int>(m)) = T;
      }
    last = static_cast<long long>(Mn) + static_cast<long long>(N1 - 1) * DM1 + static_cast<long long>(N2 - 1) * DM2;
  }
  if (last != M.NMEMB) prompt_stop("I/O ERROR: READING TOTAL NO. OF MEMBERS OR NODES");
  // Every member must have been given its end nodes and type (a
  // table invariant): a gap in the numbering would leave a member without type.
  for (int m = 1; m <= M.NMEMB; ++m)
    if (M.MEMTYPE(m) == 0)
      io_error("MEMBER " + std::to_string(m) + " IS NOT DEFINED", line_context(static_cast<int>(b.line())));
}

void read_supports(Blocks& b, Model& M) {
  int count = 0, flags = 0;
  bool ended = false;
  for (int v = 1; v <= M.NSUPN + 1; ++v) {
    int N = 0, R[3] = {0, 0, 0}, N1 = 1, D1 = 0, N2 = 1, D2 = 0;
    if (b.zero_line()) {
      ended = true;
      break;
    }
    b.read(N, R[0], R[1], R[2], N1, D1, N2, D2);
    const size_t line = b.line();
    if (N > M.NNODE) prompt_stop("I/O ERROR: READING SUPPORT NODES");
    if (N == 0) {
      ended = true;
      break;
    }
    for (int d = 0; d < 3; ++d)
      if (R[d] != 0 && R[d] != 1)
        io_error("RESTRAINT FLAG " + std::to_string(R[d]) + " MUST BE 0 OR 1", line_context(static_cast<int>(line)));
    if (N1 <= 0 || N2 <= 0) continue;
    check_range("SUPPORT GENERATION COUNT", N1, 1, MAXNODE, line);
    check_range("SUPPORT GENERATION COUNT", N2, 1, MAXNODE, line);
    for (int i = 0; i < N1; ++i)
      for (int j = 0; j < N2; ++j) {
        long long n = static_cast<long long>(N) + static_cast<long long>(i) * D1 + static_cast<long long>(j) * D2;
        check_range("SUPPORT NODE", n, 1, M.NNODE, line);
        // More support nodes than NSUPN fail the count check after the block
        // anyway; stopping here keeps SUPNODE within its count.
        if (count >= M.NSUPN) prompt_stop("I/O ERROR: READING SUPPORT NODES");
        ++count;
        for (int d = 0; d < 3; ++d) {
          M.RESTR(d + 1, static_cast<int>(n)) = R[d];
          flags += R[d];
        }
        M.SUPNODE(count) = static_cast<int>(n);
      }
  }
  if (!ended || count != M.NSUPN) prompt_stop("I/O ERROR: READING SUPPORT NODES");
  if (flags != M.NSUPR) prompt_stop("I/O ERROR: READING SUPPORT RESTRAINTS");
}

// Line of each type's concrete specification, for the checks that can only
// be made once the member types are known.
using SpecLines = Tab1<size_t, MAXMTYPE>;

void read_concrete_specs(Blocks& b, Model& M, SpecLines& spec_line) {
  M.IMIXTYPE = 0;
  for (int k = 1; k <= M.NMTYPE; ++k) {
    int T = 0;
    double fc = 0, ft = 0, Ec = 0, e0 = 0, MU = 0, Cc = 0, Kc = 0, Agg = 0, Dens = 0, Smx = 0, Smy = 0;
    b.read(T, fc, ft, Ec, e0, MU, Cc, Kc, Agg, Dens, Smx, Smy);
    check_range("MEMBER TYPE", T, 1, M.NMTYPE, b.line());
    spec_line(T) = b.line();
    ConcreteProps& c = M.MTCONC(T);
    c = ConcreteProps{fc, ft, Ec, e0 / 1000.0, MU, Cc, Kc, Agg, Dens};
    M.MTSMX(T) = Smx;
    M.MTSMY(T) = Smy;
    const double tiny = 1e-9;
    if (c.ft <= tiny) c.ft = 0.33 * std::sqrt(c.fc);
    if (c.Ec <= tiny) c.Ec = 3300.0 * std::sqrt(c.fc) + 6900.0;
    if (c.e0 <= tiny) c.e0 = 0.0018 + 7.5e-6 * c.fc;
    if (c.MU <= tiny) c.MU = 0.15;
    if (std::fabs(c.Cc) <= tiny) c.Cc = 1e-5;
    if (c.Kc <= tiny) c.Kc = 4320.0;
    if (c.Agg <= tiny) c.Agg = 10.0;
    if (c.Dens <= tiny) c.Dens = 2400.0;
    if (M.MODELOPT(OPT_COMP_BASE) == 1) {
      c.Ec = 2.0 * c.fc / c.e0;
    } else if (M.MODELOPT(OPT_COMP_BASE) == 3) {
      double n = 0.8 + c.fc / 17.0;
      c.Ec = c.fc * n / (c.e0 * (n - 1.0));
    }
  }
  double t;
  if (!read_terminator(b, t)) type_error("I/O ERROR: READING MEMBER SPECIFICATIONS", 43, M.NMTYPE);
  if (t != 0) prompt_stop("I/O ERROR: EXCESSIVE NO. OF CONCRETE SPECIFICATIONS");
}

void read_member_types(Blocks& b, Model& M) {
  for (int k = 1; k <= M.NMTYPE; ++k) {
    int T = 0, ncl = 0, nsl = 0, et = 0;
    double Fyz = 0, St = 0, Dbt = 0, Fyt = 0, Fut = 0, Est = 0, esht = 0, eut = 0, Cs = 0;
    b.read(T, ncl, nsl, Fyz, St, Dbt, Fyt, Fut, Est, esht, eut, Cs, et);
    const size_t line = b.line();
    check_range("MEMBER TYPE", T, 1, M.NMTYPE, line);
    if (ncl > MAXCLAY) type_error("I/O ERROR: MAX. NO. OF CONCRETE LAYERS EXCEEDED", 47, T);
    if (nsl > MAXSLAY) type_error("I/O ERROR: MAX. NO. OF STEEL LAYERS EXCEEDED", 47, T);
    check_range("NUMBER OF CONCRETE LAYERS", ncl, 0, MAXCLAY, line);
    check_range("NUMBER OF STEEL LAYERS", nsl, 0, MAXSLAY, line);
    M.NCLAY(T) = ncl;
    M.NSLAY(T) = nsl;
    if (Cs <= 0) Cs = 1.15e-5;
    if (et == 8) M.IDEEP = 1;
    if (et == 9) {
      M.MTCONC(T).fc = 100.0;
      M.MTCONC(T).ft = 100.0;
      M.MTCONC(T).Ec = 1000000.0;
    }
    if (et >= 2 && et <= 7) M.IMIXTYPE = 1;
    if (et < 2 || et > 9) et = 1;
    M.ELTYPE(T) = et;
    double eyt = Est != 0 ? 1000.0 * Fyt / Est : 0.0;
    if (St > 0 && Fut - Fyt < 0.1) Fut = Fyt + 0.1;
    if (eyt >= esht) esht = 1.001 * eyt;
    if (St > 0 && esht >= eut) eut = 1.001 * esht;
    if (St > 0 && eut == 0) eut = 0.1;
    double Esht = St > 0 ? 1000.0 * (Fut - Fyt) / (eut - esht) : 0.0;
    SmearedReinf& r = M.MTREINF(T);
    r.Fyt = Fyt;
    r.Fyz = Fyz;
    r.Fut = Fut;
    r.St = St;
    r.Dbt = Dbt;
    r.Est = Est;
    r.esht = esht;
    r.eut = eut;
    r.Esht = Esht;
    r.eyt = eyt;
    r.Cs = Cs;
  }
  double t;
  if (!read_terminator(b, t)) type_error("I/O ERROR: READING MEMBER SPECIFICATIONS", 43, M.NMTYPE);
  if (t != 0) prompt_stop("I/O ERROR: EXCESSIVE NO. OF SMEARED REINF. SPECIFICATIONS");
}

// Every concrete law divides by the strength, and the defaults of the
// tensile strength, modulus and peak strain derive from it: a strength of 0
// or below cannot be analysed. Rigid types take fixed properties instead.
void check_concrete_strengths(const Model& M, const SpecLines& spec_line) {
  for (int T = 1; T <= M.NMTYPE; ++T)
    if (M.ELTYPE(T) != 9 && !(M.MTCONC(T).fc > 0))
      io_error("CONCRETE STRENGTH FC MUST BE POSITIVE", line_context(static_cast<int>(spec_line(T))));
}

void read_concrete_layers(Blocks& b, Model& M) {
  int lastT = 0;
  for (int T = 1; T <= M.NMTYPE; ++T) {
    int have = 0;
    bool anyT = false, anyZ = false;
    double depth = 0;
    do {
      int t = 0, n = 0;
      double Dc = 0, Wc = 0, rt = 0, rz = 0;
      b.read(t, Dc, Wc, rt, rz, n);
      lastT = t;
      if (t != T) prompt_stop("I/O ERROR: READING CONCRETE LAYERS");
      if (rt > 0) anyT = true;
      if (rz > 0) anyZ = true;
      if (n <= 0) continue;
      // The shear stress of a layer with transverse steel is its share of
      // the shear over the layer's width.
      if (rt > 0 && !(Wc > 0))
        io_error("CONCRETE LAYER WITH RHO-T MUST HAVE A POSITIVE WIDTH", line_context(static_cast<int>(b.line())));
      // The layer capacity is checked before anything is stored.
      if (n > M.NCLAY(T) - have) type_error("I/O ERROR: EXCESSIVE NO. OF CONCRETE LAYERS", 43, t);
      for (int i = 0; i < n; ++i) {
        ConcLayer& L = M.LAYERTAB(++have, T);
        L.Dc = Dc;
        L.Wc = Wc;
        L.yL = depth + Dc / 2.0;
        L.RhoT = rt / 100.0;
        L.RhoZ = rz / 100.0;
        depth += Dc;
      }
    } while (have < M.NCLAY(T));
    M.MTPROP(T).H = depth;
    const SmearedReinf& r = M.MTREINF(T);
    if (anyT && !(r.Dbt > 0 && r.St > 0 && r.Fyt > 0 && r.Fut > 0 && r.Est > 0)) {
      con_line(fA("I/O ERROR: SMEARED TRANSVERSE REINFORCEMENT", 43) + " PROPERTIES" + " " +
               "(MEMBER TYPE NO.=" + fI(2, T) + ")");
      WAIT();
      STOP(1);
    }
    if (anyZ && !(r.Fyz > 0 && r.Est > 0)) prompt_stop("I/O ERROR: FYZ AND EST MUST BE INPUT FOR NONZERO RHO-Z");
  }
  double t = 0;
  b.read(t);
  if (t != 0) type_error("I/O ERROR: EXCESSIVE NO. OF CONCRETE LAYERS", 43, lastT);
}

void read_rebar_layers(Blocks& b, Model& M) {
  for (int T = 1; T <= M.NMTYPE; ++T) {
    for (int L = 1; L <= M.NSLAY(T); ++L) {
      int t = 0, l = 0;
      double Ys = 0, As = 0, Db = 0, Fy = 0, Fu = 0, Es = 0, esh = 0, eu = 0, Dep = 0, LDb = 0;
      b.read(t, l, Ys, As, Db, Fy, Fu, Es, esh, eu, Dep, LDb);
      if (!(As > 0 && Db > 0 && Fy > 0 && Es > 0) || t != T || l != L)
        prompt_stop("I/O ERROR: READING REBAR LAYERS");
      // A bar lies within the concrete of its section (the cracked-section
      // search looks for the neutral axis between the faces).
      if (M.NCLAY(T) > 0 && !(Ys >= 0 && Ys <= M.MTPROP(T).H))
        io_error("REBAR LAYER DEPTH IS OUTSIDE THE SECTION", line_context(static_cast<int>(b.line())));
      if (LDb <= 0) {
        double St = M.MTREINF(T).St;
        LDb = (St > 0 ? St : M.MTPROP(T).H) / Db;
      }
      if (Fu - Fy < 0.1) Fu = Fy + 0.1;
      if (1000.0 * Fy / Es >= esh) esh = 1.001 * 1000.0 * Fy / Es;
      if (esh >= eu) eu = 1.001 * esh;
      RebarLayer& R = M.REBARTAB(L, T);
      R.Ys = Ys;
      R.As = As;
      R.Db = Db;
      R.Fy = Fy;
      R.Fu = Fu;
      R.Es = Es;
      R.Esh = 1000.0 * (Fu - Fy) / (eu - esh);
      R.esh = esh;
      R.eu = eu;
      R.Dep = Dep;  // as read: the bar's prestrain in milli-strain
      R.LDb = LDb;
    }
  }
  double t = 0;
  b.read(t);
  if (t != 0) prompt_stop("I/O ERROR: EXCESSIVE NO. OF REINF LAYER SPECIFICATIONS");
}

void read_output_list(Blocks& b, Model& M) {
  for (int k = 1; k <= MAXMOUT; ++k) M.MOUTLIST(k) = 0;
  if (M.NMEMB <= MAXMOUT) {
    for (int m = 1; m <= M.NMEMB; ++m) M.MOUTLIST(m) = m;
    M.NMOUT = M.NMEMB;
    return;
  }
  b.skip(5);
  int count = 0;
  for (int v = 1; v <= M.NMEMB + 1; ++v) {
    int Mn = 0, N1 = 1, D1 = 0, N2 = 1, D2 = 0;
    if (b.zero_line()) break;
    b.read(Mn, N1, D1, N2, D2);
    const size_t line = b.line();
    if (Mn > M.NMEMB) prompt_stop("I/O ERROR: READING MEMBER OUTPUT LIST");
    if (Mn == 0) break;
    if (N1 <= 0 || N2 <= 0) continue;
    check_range("OUTPUT LIST COUNT", N1, 1, MAXMEMB, line);
    check_range("OUTPUT LIST COUNT", N2, 1, MAXMEMB, line);
    for (int i = 0; i < N1; ++i)
      for (int j = 0; j < N2; ++j) {
        long long m = static_cast<long long>(Mn) + static_cast<long long>(i) * D1 + static_cast<long long>(j) * D2;
        if (m > M.NMEMB) prompt_stop("I/O ERROR: READING MEMBER OUTPUT LIST");
        check_range("OUTPUT MEMBER", m, 1, M.NMEMB, line);
        if (count >= MAXMOUT) prompt_stop("I/O ERROR: EXCESSIVE NO. OF MEMBERS FOR OUTPUT");
        if (count >= M.NMEMB) prompt_stop("I/O ERROR: READING MEMBER OUTPUT LIST");
        M.MOUTLIST(++count) = static_cast<int>(m);
      }
  }
  M.NMOUT = count;
}

// Section values of member type t: concrete and transformed sections,
// cracking moments, smeared bond-zone steel, layer averages, the concrete
// layer of each rebar layer and dowel action.
void section_of_type(Model& M, int t) {
  ConcreteProps& c = M.MTCONC(t);
  SectionProps& P = M.MTPROP(t);
  SmearedReinf& R = M.MTREINF(t);
  const int ncl = M.NCLAY(t), nsl = M.NSLAY(t);

  // Concrete section.
  double Ac = 0, Ay = 0;
  for (int i = 1; i <= ncl; ++i) {
    const ConcLayer& L = M.LAYERTAB(i, t);
    Ac += L.Wc * L.Dc;
    Ay += L.Wc * L.Dc * L.yL;
  }
  double yc = Ac != 0 ? Ay / Ac : 0.0;  // undefined without layers: 0
  double Ic = 0;
  for (int i = 1; i <= ncl; ++i) {
    const ConcLayer& L = M.LAYERTAB(i, t);
    double a = L.Wc * L.Dc;
    Ic += L.Wc * L.Dc * L.Dc * L.Dc / 12.0 + a * (L.yL - yc) * (L.yL - yc);
  }
  P.Ac = Ac;
  P.Ic = Ic;
  P.yc = yc;

  // Transformed section.
  double Atr = Ac, Itr = Ic;
  for (int k = 1; k <= nsl; ++k) {
    const RebarLayer& B = M.REBARTAB(k, t);
    double n = B.Es / c.Ec;
    Atr += B.As * n;
    Itr += B.As * n * (B.Ys - yc) * (B.Ys - yc);
  }
  if (M.ELTYPE(t) >= 2 && M.ELTYPE(t) <= 7) {
    P.Ic = 0;
    Itr = 0;
  }
  P.Atr = Atr;
  P.Itr = Itr;

  // Cracking moments (nothing divides by a zero depth).
  P.Mcr_bot = P.H - yc != 0 ? c.ft * Itr * 0.001 / (P.H - yc) : 0.0;
  P.Mcr_top = yc != 0 ? -c.ft * Itr * 0.001 / yc : 0.0;

  // Smeared longitudinal steel of the bond zones.
  std::vector<double> sAs(static_cast<size_t>(ncl) + 1, 0.0), sFy(sAs), sEs(sAs), sFu(sAs), sEsh(sAs),
      sesh(sAs), sLDb(sAs);
  R.RhoLtot = 0;
  for (int i = 1; i <= ncl; ++i) {
    ConcLayer& L = M.LAYERTAB(i, t);
    L.RhoL = 0;
    L.bond = 0;
    L.nearest = 0;
  }
  if (ncl > 0) {
    for (int k = 1; k <= nsl; ++k) {
      RebarLayer& B = M.REBARTAB(k, t);
      double h = 0;
      for (int i = 1; i <= ncl; ++i) {
        const ConcLayer& L = M.LAYERTAB(i, t);
        if (std::fabs(L.yL - B.Ys) <= 7.5 * B.Db) h += L.Wc * L.Dc;
      }
      B.bondArea = h;
      double r = h != 0 ? B.As / h : 0.0;
      for (int i = 1; i <= ncl; ++i) {
        ConcLayer& L = M.LAYERTAB(i, t);
        if (std::fabs(L.yL - B.Ys) > 7.5 * B.Db) continue;
        size_t u = static_cast<size_t>(i);
        L.RhoL += r;
        sFy[u] += B.Fy * B.As;
        sEs[u] += B.Es * B.As;
        sFu[u] += B.Fu * B.As;
        sEsh[u] += B.Esh * B.As;
        sesh[u] += B.esh * B.As;
        sLDb[u] += B.LDb * B.As;
        sAs[u] += B.As;
        L.bond += 4.0 * r / B.Db;
        if (L.nearest == 0 ||
            std::fabs(L.yL - B.Ys) < std::fabs(L.yL - M.REBARTAB(L.nearest, t).Ys))
          L.nearest = k;
      }
      if (Ac != 0) R.RhoLtot += B.As / Ac;
    }
  }

  // Layer averages, transverse bond term, flag for no transverse steel.
  bool anyT = false;
  for (int i = 1; i <= ncl; ++i) {
    ConcLayer& L = M.LAYERTAB(i, t);
    size_t u = static_cast<size_t>(i);
    double as = sAs[u] == 0 ? 0.001 : sAs[u];
    L.Fy = sFy[u] / as;
    L.Es = sEs[u] / as;
    L.Fu = sFu[u] / as;
    L.Esh = sEsh[u] / as;
    L.esh = sesh[u] / as;
    L.LDb = sLDb[u] / as;
    L.tbond = (L.RhoT != 0 && R.Dbt != 0) ? 4.0 * L.RhoT / R.Dbt : 0.0;
    if (L.RhoT != 0) anyT = true;
  }
  R.noTrans = anyT ? 0 : 1;

  // Concrete layer of each rebar layer.
  for (int k = 1; k <= nsl; ++k) {
    RebarLayer& B = M.REBARTAB(k, t);
    B.conc = ncl;
    for (int i = 1; i <= ncl; ++i)
      if (M.LAYERTAB(i, t).yL >= B.Ys) {
        B.conc = i;
        break;
      }
  }

  // Dowel action.
  if (M.MODELOPT(OPT_DOWEL) > 0) {
    for (int k = 1; k <= nsl; ++k) {
      RebarLayer& B = M.REBARTAB(k, t);
      double n = B.As / (PI * B.Db * B.Db / 4.0);
      double Ib = PI * std::pow(B.Db, 4) / 64.0;
      double kc = 101.6 * std::sqrt(c.fc) * std::pow(B.Db, -0.667);
      double beta = std::pow(kc * B.Db / (4.0 * B.Es * Ib), 0.25);
      B.dowelK = n * PI * B.Es * Ib * beta * beta * beta / beta;
      B.dowelF = 1.27 * B.Db * B.Db * std::sqrt(c.fc) * n;
    }
  }
}

// Bars, cover and crack spacings (Smx, Smy) of member type t.
void bars_and_spacings(Model& M, int t) {
  const ConcreteProps& c = M.MTCONC(t);
  const SectionProps& P = M.MTPROP(t);
  const SmearedReinf& R = M.MTREINF(t);
  const int ncl = M.NCLAY(t), nsl = M.NSLAY(t);
  const double H = P.H;

  // Number of bars of each rebar layer.
  for (int k = 1; k <= nsl; ++k) {
    RebarLayer& B = M.REBARTAB(k, t);
    B.nbars = B.Db != 0 ? B.As / (PI * B.Db * B.Db / 4.0) : 0.0;
    double frac = B.nbars - std::trunc(B.nbars);
    if (frac > 0.2 && frac < 0.8) {
      con_line(fA("*WARNING* NON-INTEGER NUMBER OF REBARS DEFINED", 46) + " (MEMBER TYPE=" + fI(2, t) +
               ", REBAR LAYER=" + fI(2, k) + ")");
      WAIT(" Either fix the input or press Enter to continue...");
    }
  }

  // Cover.
  double cover = 0;
  if (nsl > 0) {
    const RebarLayer& B1 = M.REBARTAB(1, t);
    cover = std::min(B1.Ys, std::fabs(H - B1.Ys));
    if (nsl >= 2) {
      const RebarLayer& Bn = M.REBARTAB(nsl, t);
      cover = std::min(cover, std::min(Bn.Ys, std::fabs(H - Bn.Ys)));
    }
    if (cover < 1.5 * c.Agg) {
      con_line(fA("*WARNING* CLEAR COVER IS LESS THAN AGGREGATE SIZE!", 50) + " " + fA("(MEMBER TYPE NO.=", 19) +
               fI(2, t) + ")");
      WAIT(" Press Enter to Continue...");
    }
  }

  for (int i = 1; i <= ncl; ++i) {
    ConcLayer& L = M.LAYERTAB(i, t);
    // Nearest rebar layer for the crack spacings (first one on ties).
    int k = 1;
    for (int q = 2; q <= nsl; ++q)
      if (std::fabs(L.yL - M.REBARTAB(q, t).Ys) < std::fabs(L.yL - M.REBARTAB(k, t).Ys)) k = q;
    const RebarLayer& B = M.REBARTAB(k, t);  // all zero for a type without bars

    // Smx.
    if (M.MTSMX(t) > 5) {
      L.Smx = M.MTSMX(t);
    } else if (L.RhoL == 0) {
      L.Smx = H;
    } else {
      double s = B.nbars < 1.4 ? (L.Wc - 2.0 * cover) / 2.0 : (L.Wc - 2.0 * cover) / (B.nbars - 1.0);
      double ct = std::max(0.0, std::fabs(L.yL - B.Ys) - B.Db / 2.0);
      double sm = 2.0 * (ct + 0.1 * s) + 0.1 / std::max(1e-4, L.RhoL / B.Db);
      L.Smx = sm > H ? H : sm;
    }

    // Smy.
    if (M.MTSMY(t) > 5) {
      L.Smy = M.MTSMY(t);
    } else if (R.Dbt == 0) {
      L.Smy = H;
    } else {
      double nt = L.RhoT * L.Wc * R.St * (4.0 / PI) / (R.Dbt * R.Dbt);
      if (nt == 0) {
        L.Smy = H;
      } else {
        double w = L.Wc - 2.0 * cover + B.Db;
        double s = nt < 1.5 ? w / 2.0 : w / (2.0 * nt - 2.0);
        double sm = 2.0 * (s + 0.1 * R.St) + 0.1 / std::max(1e-4, L.RhoT / R.Dbt);
        L.Smy = sm > H ? H : sm;
      }
    }
  }
}

}  // namespace

int READSTRUCT() {
  Model& M = MDL();

  // Clear the node and member tables.
  M.NODEX.fill(0);
  M.NODEY.fill(0);
  M.SUPNODE.fill(0);
  M.INC1.fill(0);
  M.INC2.fill(0);
  M.RESTR.fill(0);
  M.MEMTYPE.fill(0);
  M.METYPE.fill(0);

  // The file.
  const std::string name = FNAME(M.STRNAME, ".S5R");
  const std::string path = job_file(name);
  std::string bytes;
  if (path.empty() || !read_file(path, bytes)) input_missing("STRUCTURE FILE IS MISSING.");
  const std::string label = rtrim(name);
  const RecordFile f(label, std::move(bytes));

  // Title and counts.
  {
    M.STRTITLE = f.text(12, 51, 80);
    M.NMEMB = f.ival(14, 51, 55);
    M.NMTYPE = f.ival(15, 51, 55);
    M.NNODE = f.ival(16, 51, 55);
    M.NSUPN = f.ival(17, 51, 55);
    M.NSUPR = f.ival(18, 51, 55);
    check_range("NUMBER OF MEMBERS", M.NMEMB, 0, MAXMEMB, 14);
    check_range("NUMBER OF MEMBER TYPES", M.NMTYPE, 0, MAXMTYPE, 15);
    check_range("NUMBER OF NODES", M.NNODE, 0, MAXNODE, 16);
    check_range("NUMBER OF SUPPORT NODES", M.NSUPN, 0, M.NNODE, 17);
    check_range("NUMBER OF SUPPORT RESTRAINTS", M.NSUPR, 0, 3LL * M.NSUPN, 18);
  }

  Blocks b(f.bytes(), label, 18);
  b.skip(10);
  read_nodes(b, M);  // 4
  b.skip(5);
  read_members(b, M);  // 5
  b.skip(5);
  read_supports(b, M);  // 6
  b.skip(5);
  SpecLines spec_line;
  read_concrete_specs(b, M, spec_line);  // 7
  b.skip(3);
  read_member_types(b, M);  // 8
  check_concrete_strengths(M, spec_line);
  b.skip(5);
  read_concrete_layers(b, M);  // 9
  b.skip(5);
  read_rebar_layers(b, M);  // 10
  read_output_list(b, M);   // 11
  // The file is read whole; nothing to close.

  // Link elements.
  BUILDLINKS();

  // 14, 15, 17 to 21 per member type.
  for (int t = 1; t <= M.NMTYPE; ++t) section_of_type(M, t);

  // Member section values.
  for (int m = 1; m <= M.NMEMB; ++m) {
    int t = M.MEMTYPE(m);
    M.MEMAREA0(m) = M.MEMAEFF(m) = M.MTPROP(t).Atr;
    M.MEMINER0(m) = M.MEMIEFF(m) = M.MTPROP(t).Itr;
    M.MEMEC(m) = M.MTCONC(t).Ec;
    M.METYPE(m) = M.ELTYPE(t) == 9 ? 1 : M.ELTYPE(t);
  }

  // Bars, cover and crack spacings, type by type.
  for (int t = 1; t <= M.NMTYPE; ++t) bars_and_spacings(M, t);

  return M.IDEEP;
}

}  // namespace kx
