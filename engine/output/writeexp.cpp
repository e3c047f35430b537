/*
 * Echoes the model tables and the load tables of each active case as fixed-column text files in
 * the job folder. WRITEEXP writes the structure first and then one file per load case. Each writer
 * fills the buffer of an OutFile section by section, and only close() puts it on disk, stopping
 * the run if that fails. The tables reached through MDL(), LDS() and GEO() are shared with the
 * rest of the engine and are only read here, so they must be complete before the call. Column
 * numbers count from 1 and are part of the format.
 */
#include "output/writeexp.h"

#include <algorithm>
#include <vector>
#include <string>

#include "common/fortfmt.h"
#include "common/textfile.h"
#include "output/textrec.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "input/jobfile.h"
#include "input/loads.h"
#include "tables/model.h"

namespace kx {

namespace {


// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string stars(int n) { return std::string(static_cast<size_t>(n), '*'); }
std::string dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }

// Shared by the blank-name check and the failed write, so both end with the same message. The
// attribute depends on fatal() ending the run; callers have no path for carrying on afterwards.
[[noreturn]] void write_failed(const std::string& name) {
  fatal({"*ERROR* CANNOT WRITE FILE: " + rtrim(name), TERMINATED});
}

// A file of the job folder, built in memory and written whole by close();
// the run stops when it cannot be written.
struct OutFile {
  std::string name;
  TextBuf f;
  explicit OutFile(const std::string& n) : name(n) {
    // A blank name is refused here, before any text is built, rather than at the write.
    if (rtrim(n).empty()) write_failed(n);
  }
  // Has to be called explicitly. There is no destructor that writes, so an OutFile that goes out
  // of scope without close() leaves no file behind.
  void close() {
    if (f.write(job_out(rtrim(name))) != TextBuf::Written::ok) write_failed(name);
  }
};

const char* const BOX_STARS = "* * * * * * * * * * * * * * * * * * * * * *";
const char* const BOX_SIDE = "*                                         *";

// ---------------------------------------------------------------- S5E ---

void s5e_count(TextBuf& f, const char* label, int v) { f.at(23, label).Iat(52, 3, v).end(); }

// Box, names and counts at the top of the structure echo. The labels end at column 50, so a text
// placed at 52 has a blank after the colon and one placed at 51 has none.
void s5e_header(TextBuf& f) {
  const Model& M = MDL();
  f.at(20, BOX_STARS).end();
  f.at(20, BOX_SIDE).end();
  f.at(20, "*             K o l v e x 5 D             *").end();
  f.at(20, BOX_SIDE).end();
  f.at(20, "*             E X P A N D E D             *").end();
  f.at(20, "*      S T R U C T U R E     D A T A      *").end();
  f.at(20, BOX_SIDE).end();
  f.at(20, BOX_STARS).end();
  f.empty(2);
  f.at(23, "Structure File Name        :").at(52, pad(M.STRNAME, 20)).end();
  // Padding comes before the cut, so that substr always finds enough characters and a short title
  // keeps its trailing blanks. Only ten characters survive: "PORTAL FRAME TWO TYPES" is shown as
  // "PORTAL FRA".
  f.at(23, "Structure Title            :").at(51, pad(M.STRTITLE, 30).substr(0, 10)).end();
  f.at(23, "Date                       :").at(52, pad(M.JOBDATE, 30).substr(0, 15)).end();
  s5e_count(f, "No. of Members             :", M.NMEMB);
  s5e_count(f, "No. of Member Types        :", M.NMTYPE);
  s5e_count(f, "No. of Nodes               :", M.NNODE);
  s5e_count(f, "No. of Support Nodes       :", M.NSUPN);
  s5e_count(f, "No. of Support Restraints  :", M.NSUPR);
  s5e_count(f, "No. of Members for Output  :", M.NMOUT);
  f.empty(2);
}

void s5e_nodes(TextBuf& f) {
  const Model& M = MDL();
  f.at(32, "NODAL COORDINATES").end();
  f.at(32, stars(17)).end();
  // The unit is centred by hand: it starts at column 38 inside a field of columns 32 to 48. The
  // blanks behind it are part of the record.
  f.at(32, field_text(32, 17, 38, "(mm)")).end();
  f.empty();
  f.at(27, "Node").at(36, "X-Coord").at(48, "Y-Coord").end();
  f.at(27, "----").at(36, dashes(7)).at(48, dashes(7)).end();
  // A value too wide for its field is written in full and pushes the rest of the row to the right.
  // X = -12345 takes nine characters instead of seven, so Y then starts at column 50 rather than
  // 48.
  for (int i = 1; i <= M.NNODE; ++i)
    f.Iat(27, 3, i).Fat(36, 7, 1, M.NODEX(i)).Fat(48, 7, 1, M.NODEY(i)).end();
  f.empty(2);
}

// 1 for every member of the output list, 0 for the others (entry m for
// member m, 1..NMEMB), from one pass over the list.
std::vector<int> out_marks() {
  const Model& M = MDL();
  // One extra entry lets member numbers serve directly as indexes, and the max keeps a negative
  // NMEMB from becoming a huge size.
  std::vector<int> mark(static_cast<size_t>(std::max(M.NMEMB, 0)) + 1, 0);
  // The whole list is scanned, not just NMOUT entries. Zeros and numbers beyond NMEMB are passed
  // over, and a member listed twice is simply marked twice, so it still shows 1.
  for (int p = 1; p <= MAXMOUT; ++p) {
    const int m = M.MOUTLIST(p);
    if (m >= 1 && m <= M.NMEMB) mark[static_cast<size_t>(m)] = 1;
  }
  return mark;
}

void s5e_members(TextBuf& f) {
  const Model& M = MDL();
  // Built once before the rows, so that the list is not searched again for each member.
  const std::vector<int> marks = out_marks();
  auto out_mark = [&](int m) { return marks[static_cast<size_t>(m)]; };
  f.at(32, "  MEMBER INDICES ").end();
  f.at(32, "  ************** ").end();
  f.empty();
  // Joint zones decide between two layouts, not just one extra column: with them the member number
  // sits in columns 16 to 18 and OUT in 57 to 59, without them in 14 to 16 and 56 to 58. A change
  // to one branch usually needs its counterpart in the other.
  if (M.IJOINT != 0) {
    f.at(15, "Member").at(26, "Inc1").at(35, "Inc2").at(44, "Member Type").at(58, "OUT").at(65, "SP").end();
    f.at(15, dashes(6)).at(26, dashes(4)).at(35, dashes(4)).at(44, dashes(11)).at(58, dashes(3))
              .at(65, dashes(2)).end();
    for (int m = 1; m <= M.NMEMB; ++m)
      f.Iat(16, 3, m).Iat(26, 3, M.INC1(m)).Iat(35, 3, M.INC2(m)).Iat(48, 2, M.MEMTYPE(m))
                .Iat(57, 3, out_mark(m)).Iat(66, 1, M.MEMSP(m)).end();
    f.empty();
    // fA right-justifies: the text has 39 characters in a field of 40, so it starts at column 21,
    // not 20.
    f.at(20, fA("OUT=1: Detailed Member Output is Active", 40)).end();
    f.at(20, fA("SP =1: Shear Protection is Active", 34)).end();
  } else {
    f.at(13, "Member").at(24, "Inc1").at(33, "Inc2").at(42, "Member Type").at(57, "OUT").end();
    f.at(13, dashes(6)).at(24, dashes(4)).at(33, dashes(4)).at(42, dashes(11)).at(57, dashes(3)).end();
    for (int m = 1; m <= M.NMEMB; ++m)
      f.Iat(14, 3, m).Iat(24, 3, M.INC1(m)).Iat(33, 3, M.INC2(m)).Iat(47, 2, M.MEMTYPE(m))
                .Iat(56, 3, out_mark(m)).end();
    f.empty();
    f.at(20, fA("OUT=1: Detailed Member Output is Active", 40)).end();
  }
  f.empty(2);
}

void s5e_supports(TextBuf& f) {
  const Model& M = MDL();
  f.at(30, "SUPPORT RESTRAINT LIST").end();
  f.at(30, stars(22)).end();
  f.at(30, "(0 = Free ; 1 = Fixed)").end();
  f.empty();
  f.at(22, "Node").at(32, "X-Rst").at(43, "Y-Rst").at(54, "Z-Rst").end();
  f.at(22, "----").at(32, dashes(5)).at(43, dashes(5)).at(54, dashes(5)).end();
  for (int i = 1; i <= M.NSUPN; ++i) {
    // The number is printed exactly as the list holds it. Only the lookup uses n1, which falls
    // back to entry 0 when the number lies outside 0..MAXNODE, so RESTR is not indexed out of
    // range.
    int n = M.SUPNODE(i);
    int n1 = (n >= 0 && n <= MAXNODE) ? n : 0;  // a table index, checked by the reader
    f.Iat(22, 3, n).Iat(34, 1, M.RESTR(1, n1)).Iat(45, 1, M.RESTR(2, n1))
              .Iat(56, 1, M.RESTR(3, n1)).end();
  }
  f.empty(2);
}

void s5e_concrete(TextBuf& f) {
  const Model& M = MDL();
  f.at(25, "CONCRETE MATERIAL SPECIFICATIONS").end();
  f.at(25, stars(32)).end();
  f.empty();
  f.at(2, "Mem").at(9, "fc").at(16, "ft").at(24, "e0").at(33, "Ec").at(41, "MU").at(50, "Cc").at(58, "Kc")
            .at(64, "Dens").at(71, "Agg").at(77, "Nc").end();
  f.at(2, "Typ").at(7, "(MPa)").at(15, "(MPa)").at(23, "(me)").at(32, "(MPa)").at(49, "(/C)")
            .at(55, "(mm2/hr)").at(63, "(kg/m3)").at(71, "(mm)").end();
  for (int t = 1; t <= M.NMTYPE; ++t) {
    const ConcreteProps& c = M.MTCONC(t);
    // The strain e0 is held as a plain ratio and shown in thousandths, so 0.002 prints as 2.00. A
    // field with no decimals keeps its point: Kc = 3600 prints as "3600.".
    f.Iat(1, 3, t).Fat(6, 6, 1, c.fc).Fat(14, 6, 2, c.ft).Fat(22, 5, 2, c.e0 * 1000.0)
              .Fat(29, 9, 1, c.Ec).Fat(39, 5, 2, c.MU).Fat(46, 9, 7, c.Cc).Fat(56, 6, 0, c.Kc)
              .Fat(64, 5, 0, c.Dens).Fat(70, 5, 1, c.Agg).Iat(77, 2, M.NCLAY(t)).end();
  }
  f.empty(2);
}

void s5e_reinf(TextBuf& f) {
  const Model& M = MDL();
  f.at(24, "REINFORCEMENT COMPONENT PROPERTIES").end();
  f.at(24, stars(34)).end();
  f.empty();
  f.at(2, "Mem").at(7, "Fyz").at(13, "St").at(18, "Dbt").at(24, "Fyt").at(30, "Fut").at(37, "Est")
            .at(45, "Esht").at(52, "esht").at(59, "eu").at(67, "Cs").at(75, "Ns").at(78, "Ref").end();
  f.at(2, "Typ").at(6, "(MPa)").at(12, "(mm)").at(18, "(mm)").at(23, "(MPa)").at(29, "(MPa)")
            .at(36, "(MPa)").at(44, "(MPa)").at(52, "(me)").at(58, "(me)").at(66, "(/C)").at(78, "Typ").end();
  for (int t = 1; t <= M.NMTYPE; ++t) {
    const SmearedReinf& r = M.MTREINF(t);
    // esht and eut are printed without a factor, unlike e0 in the concrete table: a stored 10
    // shows as 10.0 under (me). Every type gets a row, even one whose values are all zero.
    f.Iat(2, 2, t).Fat(5, 6, 0, r.Fyz).Fat(12, 5, 0, r.St).Fat(18, 4, 1, r.Dbt)
              .Fat(23, 5, 0, r.Fyt).Fat(29, 5, 0, r.Fut).Fat(35, 8, 0, r.Est).Fat(44, 6, 0, r.Esht)
              .Fat(51, 5, 1, r.esht).Fat(58, 5, 1, r.eut).Fat(65, 9, 7, r.Cs).Iat(75, 2, M.NSLAY(t))
              .Iat(79, 1, M.ELTYPE(t)).end();
  }
  f.empty(2);
}

void s5e_layers(TextBuf& f) {
  const Model& M = MDL();
  f.at(31, "CONCRETE LAYER DATA").end();
  f.at(31, stars(19)).end();
  f.empty();
  f.at(6, "Mem").at(12, "Layer").at(23, "Dc").at(33, "Wc").at(42, "RhoT").at(50, "RhoZ").at(59, "RhoL")
            .at(68, "Smx").at(76, "Smy").end();
  f.at(6, "Typ").at(22, "(mm)").at(32, "(mm)").at(42, "(%)").at(51, "(%)").at(60, "(%)").at(68, "(mm)")
            .at(76, "(mm)").end();
  for (int t = 1; t <= M.NMTYPE; ++t)
    for (int j = 1; j <= M.NCLAY(t); ++j) {
      const ConcLayer& L = M.LAYERTAB(j, t);
      // The three reinforcement ratios are stored as fractions and shown in percent: 0.0125
      // becomes 1.250.
      f.Iat(6, 2, t).Iat(13, 2, j).Fat(19, 7, 2, L.Dc).Fat(30, 7, 1, L.Wc)
                .Fat(39, 7, 3, L.RhoT * 100.0).Fat(48, 7, 3, L.RhoZ * 100.0).Fat(57, 7, 3, L.RhoL * 100.0)
                .Fat(66, 6, 1, L.Smx).Fat(74, 6, 1, L.Smy).end();
    }
  f.empty(2);
}

void s5e_rebars(TextBuf& f) {
  const Model& M = MDL();
  f.at(29, "REINFORCEMENT LAYER DATA").end();
  f.at(29, stars(24)).end();
  f.empty();
  f.at(1, "Mem").at(5, "N").at(10, "Ys").at(17, "Db").at(24, "As").at(30, "Fy").at(36, "Fu").at(43, "Es")
            .at(51, "Esh").at(59, "esh").at(65, "eu").at(70, "Dep").at(77, "L/Db").end();
  f.at(1, "Typ").at(9, "(mm)").at(16, "(mm)").at(23, "(mm2)").at(29, "(MPa)").at(35, "(MPa)")
            .at(42, "(MPa)").at(50, "(MPa)").at(58, "(me)").at(64, "(me)").at(70, "(me)").end();
  for (int t = 1; t <= M.NMTYPE; ++t)
    for (int j = 1; j <= M.NSLAY(t); ++j) {
      const RebarLayer& R = M.REBARTAB(j, t);
      f.Iat(1, 2, t).Iat(4, 2, j).Fat(7, 7, 1, R.Ys).Fat(15, 5, 1, R.Db)
                .Fat(21, 7, 1, R.As).Fat(29, 5, 0, R.Fy).Fat(35, 5, 0, R.Fu).Fat(42, 7, 0, R.Es)
                .Fat(51, 5, 0, R.Esh).Fat(57, 5, 1, R.esh).Fat(63, 5, 1, R.eu).Fat(70, 5, 3, R.Dep)
                .Fat(77, 4, 1, R.LDb).end();
    }
  // One empty record, not the two that close the other sections, because this table is the last in
  // the file.
  f.empty();
}

// ---------------------------------------------------------------- L5E ---

bool nz(double v) { return !(v == 0.0); }  // a NaN counts as non-zero

void l5e_count(TextBuf& f, const char* label, int v) { f.at(21, label).Iat(59, 3, v).end(); }

// Opens a load table: two empty records, title, stars, optional units, empty.
void l5e_title(TextBuf& f, int col, const std::string& title, const std::string& units) {
  // Puts the same frame around most of the load tables. The row of stars is sized from the title,
  // so it follows a changed title, but the callers pass the units as a ready-made field whose
  // width has to be changed by hand.
  f.empty(2);
  f.at(col, title).end();
  f.at(col, stars(static_cast<int>(title.size()))).end();
  if (!units.empty()) f.at(col, units).end();
  f.empty();
}

// Drops every blank and keeps the first eight other characters, so "LOADS 2 LONG NAME" reads
// "LOADS2LO". This is for display only; the file name is made by FNAME from the full name and can
// differ. An empty name gives eight blanks.
std::string short_case_name(const std::string& name) {
  std::string s;
  for (char ch : pad(name, 20))
    if (ch != ' ' && s.size() < 8) s.push_back(ch);
  return pad(s, 8);
}

// Only the value 1 counts as factored; any other flag value is treated as off. Each text is 14
// characters long with a leading blank, since it is placed directly after the colon.
std::string factoring(int L, int T) {
  if (L == 1 && T == 1) return " Load And Time";
  if (L == 1) return " Load         ";
  if (T == 1) return " Time         ";
  return " None         ";
}

}  // namespace

void WRITES5E() {
  // FNAME builds the file name from the structure name; a blank result stops the run here, before
  // the tables are read. The calls below fix the order of the sections.
  OutFile o(FNAME(MDL().STRNAME, ".S5E"));
  TextBuf& f = o.f;
  s5e_header(f);
  s5e_nodes(f);
  s5e_members(f);
  s5e_supports(f);
  s5e_concrete(f);
  s5e_reinf(f);
  s5e_layers(f);
  s5e_rebars(f);
  o.close();
}

// c counts load cases from 1. The tables follow in a fixed order, and one with nothing to show
// leaves out its title as well, so a reader has to find tables by title and not by position.
void WRITEL5E(int c) {
  const Model& M = MDL();
  const Loads& L = LDS();
  OutFile o(FNAME(M.LCNAME(c), ".L5E"));
  TextBuf& f = o.f;

  f.at(20, BOX_STARS).end();
  f.at(20, BOX_SIDE).end();
  f.at(20, "*             K o l v e x 5 D             *").end();
  f.at(20, BOX_SIDE).end();
  f.at(20, "*  E X P A N D E D    L O A D    D A T A  *").end();
  f.at(20, BOX_SIDE).end();
  f.at(20, BOX_STARS).end();
  f.empty(2);
  f.at(21, "Load Case File Name        :").at(50, short_case_name(M.LCNAME(c))).end();
  f.at(21, "Load Case I.D.             :").at(49, pad(L.LCID(c), 15)).end();
  f.at(21, "Load / Time Factored       :").at(49, factoring(L.LFFLAG(c), L.TFFLAG(c))).end();
  f.empty();

  // Counts are printed as the load tables hold them, not recounted from the rows. They can differ
  // from the number of rows below, for instance when gravity accounts for a node's whole load.
  auto cnt = [&](int k) { return L.LOADCNT(k, c); };
  l5e_count(f, "No. of Loaded Nodes                  :", cnt(CNT_NODAL));
  l5e_count(f, "No. of Members w/ End-Action Loads   :", cnt(CNT_ENDACT));
  l5e_count(f, "No. of Members w/ Concentrated Loads :", cnt(CNT_CONC));
  l5e_count(f, "No. of Members w/ Distributed Loads  :", cnt(CNT_UDL));
  l5e_count(f, "No. of Members w/ Gravity Loads      :", cnt(CNT_GRAV));
  l5e_count(f, "No. of Members w/ Temperature Loads  :", cnt(CNT_TEMP));
  l5e_count(f, "No. of Members w/ Concrete Prestrain :", cnt(CNT_PRESTR));
  l5e_count(f, "No. of Nodes   w/ Displaced Supports :", cnt(CNT_DISP));
  // The lumped mass count belongs to the first case alone, so the other cases have one line fewer
  // in this block.
  if (c == 1) l5e_count(f, "No. of Nodes   w/ Lumped Mass Assign :", L.LOADCNT(CNT_LMASS, 1));
  l5e_count(f, "No. of Nodes   w/ Impulse Forces     :", cnt(CNT_IMPULSE));
  l5e_count(f, "No. of Ground Acceleration Data      :", cnt(CNT_GACC));
  f.empty();
  f.at(21, "Reference Temperature                :").Fat(59, 5, 1, M.TREF).end();

  const int NN = M.NNODE, NM = M.NMEMB;
  auto nod = [&](int n, int d) { return L.LCNODAL(dof(n, d), c); };
  auto grv = [&](int n, int d) { return L.LCGRAV(dof(n, d), c); };

  // NODAL LOADS: the gravity part taken out of the nodal loads.
  {
    bool any = false;
    for (int n = 1; n <= NN && !any; ++n)
      any = nz(nod(n, 1) - grv(n, 1)) || nz(nod(n, 2) - grv(n, 2)) || nz(nod(n, 3));
    if (any) {
      l5e_title(f, 35, "NODAL LOADS", field_text(35, 11, 36, "(kN, kN-m)"));
      f.at(22, "Node").at(34, "Fx").at(45, "Fy").at(56, "Mz").end();
      f.at(22, "----").at(34, "--").at(45, "--").at(56, "--").end();
      // Whether a node gets a row is always judged on the net load; this flag only selects what is
      // printed. With a gravity count the difference is shown: -5 in Y with -5 from gravity prints
      // 0.00. Without one, LCNODAL is shown directly. The moment has no gravity part in either
      // case.
      const bool net = cnt(CNT_GRAV) != 0;
      for (int n = 1; n <= NN; ++n) {
        double fx = nod(n, 1) - grv(n, 1), fy = nod(n, 2) - grv(n, 2), mz = nod(n, 3);
        if (!(nz(fx) || nz(fy) || nz(mz))) continue;
        if (!net) {
          fx = nod(n, 1);
          fy = nod(n, 2);
        }
        f.Iat(22, 3, n).Fat(27, 10, 2, fx).Fat(38, 10, 2, fy).Fat(49, 10, 2, mz).end();
      }
    }
  }

  // MEMBER END-ACTIONS, as the load file gives them.
  {
    const auto& E = L.LCENDACT(c);
    // The scan for any data and the row loop use the same test, so the title never appears without
    // at least one row. The other tables built on a has() test follow the same pattern.
    auto has = [&](int m) {
      for (int k = 1; k <= 6; ++k)
        if (nz(E(k, m))) return true;
      return false;
    };
    bool any = false;
    for (int m = 1; m <= NM && !any; ++m) any = has(m);
    if (any) {
      l5e_title(f, 32, "MEMBER END-ACTIONS", field_text(32, 18, 36, "(kN, kN-m)"));
      f.at(8, "Member").at(20, "AF1").at(30, "SF1").at(40, "BM1").at(50, "AF2").at(60, "SF2").at(70, "BM2").end();
      f.at(8, dashes(6));
      for (int k = 0; k < 6; ++k) f.at(20 + 10 * k, "---");
      f.end();
      for (int m = 1; m <= NM; ++m) {
        if (!has(m)) continue;
        f.Iat(9, 3, m);
        // Six adjoining fields of ten columns, from 14 to 23 for the first up to 64 to 73 for the
        // last.
        for (int k = 1; k <= 6; ++k) f.Fat(14 + 10 * (k - 1), 10, 2, E(k, m));
        f.end();
      }
    }
  }

  // CONCENTRATED LOADS: a position alone gives no row.
  {
    const auto& C = L.LCCONC(c);
    auto has = [&](int m) { return nz(C(1, m)) || nz(C(2, m)) || nz(C(3, m)); };
    bool any = false;
    for (int m = 1; m <= NM && !any; ++m) any = has(m);
    if (any) {
      l5e_title(f, 32, "CONCENTRATED LOADS", field_text(32, 18, 34, "(kN, kN-m, m)"));
      f.at(18, "Member").at(31, "Fx").at(41, "Fy").at(51, "Mz").at(60, "A / L").end();
      f.at(18, dashes(6)).at(31, "--").at(41, "--").at(51, "--").at(60, dashes(5)).end();
      for (int m = 1; m <= NM; ++m) {
        if (!has(m)) continue;
        f.Iat(19, 3, m).Fat(24, 10, 2, C(1, m)).Fat(34, 10, 2, C(2, m))
                  .Fat(44, 10, 2, C(3, m)).Fat(56, 9, 3, C(4, m)).end();
      }
    }
  }

  // UNIFORMLY DISTRIBUTED LOADS: W, A/L, B/L in the load file's order (the
  // table keeps B/L before A/L).
  {
    const auto& U = L.LCUDL(c);
    // All three values count here, so a member with only a position and no W still gets a row,
    // unlike in the concentrated loads.
    auto has = [&](int m) { return nz(U(1, m)) || nz(U(2, m)) || nz(U(3, m)); };
    bool any = false;
    for (int m = 1; m <= NM && !any; ++m) any = has(m);
    if (any) {
      l5e_title(f, 27, "UNIFORMLY DISTRIBUTED LOADS", field_text(27, 27, 35, "(kN/m, m)"));
      f.at(22, "Member").at(36, "W").at(45, "A/L").at(56, "B/L").end();
      f.at(22, dashes(6)).at(36, "-").at(45, "---").at(56, "---").end();
      for (int m = 1; m <= NM; ++m) {
        if (!has(m)) continue;
        f.Iat(23, 3, m).Fat(31, 8, 2, U(1, m)).Fat(42, 7, 3, U(3, m)).Fat(53, 7, 3, U(2, m)).end();
      }
    }
  }

  // GRAVITY LOADS as nodal loads.
  {
    auto has = [&](int n) { return nz(grv(n, 1)) || nz(grv(n, 2)); };
    bool any = false;
    for (int n = 1; n <= NN && !any; ++n) any = has(n);
    if (any) {
      l5e_title(f, 35, "GRAVITY LOADS", field_text(35, 13, 39, "(kN)"));
      f.at(28, "Node").at(40, "Gx").at(51, "Gy").end();
      f.at(28, "----").at(40, "--").at(51, "--").end();
      for (int n = 1; n <= NN; ++n) {
        if (!has(n)) continue;
        f.Iat(28, 3, n).Fat(33, 10, 2, grv(n, 1)).Fat(44, 10, 2, grv(n, 2)).end();
      }
    }
  }

  // TEMPERATURE LOADS.
  {
    const auto& T = L.LCTEMP(c);
    // The fifth value, the time, is tested along with the four temperatures, so a time alone is
    // enough for a row.
    auto has = [&](int m) {
      for (int k = 1; k <= 5; ++k)
        if (nz(T(k, m))) return true;
      return false;
    };
    bool any = false;
    for (int m = 1; m <= NM && !any; ++m) any = has(m);
    if (any) {
      l5e_title(f, 32, "TEMPERATURE LOADS", field_text(32, 17, 34, "(Deg.C, Hrs)"));
      f.at(13, "Member").at(26, "T1\"").at(36, "T2\"").at(46, "T1").at(55, "T2").at(64, "Time").end();
      f.at(13, dashes(6)).at(26, "--").at(36, "--").at(46, "--").at(55, "--").at(64, "----").end();
      for (int m = 1; m <= NM; ++m) {
        if (!has(m)) continue;
        f.Iat(14, 3, m).Fat(24, 5, 1, T(1, m)).Fat(34, 5, 1, T(2, m)).Fat(44, 5, 1, T(3, m))
                  .Fat(54, 5, 1, T(4, m)).Fat(63, 6, 2, T(5, m)).end();
      }
    }
  }

  // CONCRETE PRESTRAINS, two members to a row.
  if (cnt(CNT_PRESTR) != 0) {
    l5e_title(f, 30, "CONCRETE PRESTRAINS", field_text(30, 19, 37, "(me)"));
    f.at(20, "Member").at(29, "Prestrain").at(43, "Member").at(52, "Prestrain").end();
    f.at(20, dashes(6)).at(29, dashes(9)).at(43, dashes(6)).at(52, dashes(9)).end();
    // Holds the member waiting for a partner; 0 means that none is waiting, which works because
    // members count from 1. Prestrains on members 1, 2 and 3 give one row with 1 and 2, and then 3
    // is left over.
    int first = 0;
    for (int m = 1; m <= NM; ++m) {
      if (!nz(L.LCPRESTR(m, c))) continue;
      if (first == 0) {
        first = m;
        continue;
      }
      f.Iat(20, 4, first).Fat(26, 10, 3, L.LCPRESTR(first, c)).Iat(43, 4, m)
                .Fat(49, 10, 3, L.LCPRESTR(m, c)).end();
      first = 0;
    }
    // Writes the member left without a partner when the number of prestrained members is odd;
    // without this line it would be lost.
    if (first != 0) f.Iat(20, 4, first).Fat(26, 10, 3, L.LCPRESTR(first, c)).end();
  }

  // SUPPORT DISPLACEMENTS, one row per displaced degree of freedom.
  {
    bool any = false;
    for (int k = 1; k <= 3 * NN && !any; ++k) any = nz(L.LCDISP(k, c));
    if (any) {
      l5e_title(f, 30, "SUPPORT DISPLACEMENTS", field_text(30, 21, 38, "(mm)"));
      f.at(28, "Node").at(38, "DOF").at(48, "Disp").end();
      f.at(28, "----").at(38, "---").at(48, "----").end();
      for (int n = 1; n <= NN; ++n)
        for (int d = 1; d <= 3; ++d) {
          double v = L.LCDISP(dof(n, d), c);
          if (!nz(v)) continue;
          // The third direction is a rotation, turned from radians to degrees by the factor
          // 180/pi: 0.01 prints as 0.573. v is a local copy, so the table keeps radians.
          if (d == 3) v *= 57.2957795131;
          f.Iat(28, 3, n).Iat(37, 3, d).Fat(45, 7, 3, v).end();
        }
    }
  }

  // LUMPED MASSES (first case of a dynamic run only).
  if (c == 1 && M.IANMODE != 1 && (L.LOADCNT(CNT_LMASS, 1) != 0 || nz(M.MASSFAC))) {
    f.empty(2);
    f.at(35, "LUMPED MASSES").end();
    f.at(35, stars(13)).end();
    f.empty();
    f.at(3, "Node").at(11, "Mass-x").at(21, "Mass-x").at(29, "Vel-x").at(37, "Acc-x").at(47, "Mass-y")
              .at(58, "Mass-y").at(66, "Vel-y").at(73, "Acc-y").end();
    f.at(12, "self").at(22, "add.").at(29, "init.").at(37, "const.").at(48, "self").at(59, "add.")
              .at(66, "init.").at(73, "const.").end();
    f.at(12, "(kg)").at(22, "(kg)").at(29, "(m/s)").at(37, "(m/s2)").at(48, "(kg)").at(59, "(kg)")
              .at(66, "(m/s)").at(73, "(m/s2)").end();
    f.at(4, "---").at(11, dashes(6)).at(21, dashes(6)).at(29, dashes(5)).at(37, dashes(6))
              .at(47, dashes(6)).at(58, dashes(6)).at(66, dashes(5)).at(73, dashes(6)).end();
    for (int n = 1; n <= NN; ++n) {
      // Masses stay zero in a restrained direction. A node with 50 of its own, held in Y and with
      // 70 added in Y only, shows 50 in X and zeros in Y when MASSFAC is 1.
      double sx = 0, ax = 0, sy = 0, ay = 0;
      if (M.RESTR(1, n) != 1) {
        sx = GEO().NODEMASS(n) * M.MASSFAC;
        ax = L.MFLAGX(n) * L.LMASS(n);
      }
      if (M.RESTR(2, n) != 1) {
        sy = GEO().NODEMASS(n) * M.MASSFAC;
        ay = L.MFLAGY(n) * L.LMASS(n);
      }
      // Only masses decide about the row, so an initial velocity or a constant acceleration on a
      // node without any mass here is not shown.
      if (!(nz(sx) || nz(ax) || nz(sy) || nz(ay))) continue;
      f.Iat(2, 4, n).Fat(7, 9, 1, sx).Fat(17, 10, 1, ax).Fat(28, 6, 2, L.VINIX(n))
                .Fat(36, 6, 2, L.ACONX(n)).Fat(44, 9, 1, sy).Fat(54, 10, 1, ay).Fat(65, 6, 2, L.VINIY(n))
                .Fat(73, 6, 2, L.ACONY(n)).end();
    }
  }

  // IMPULSE FORCES.
  if (cnt(CNT_IMPULSE) != 0) {
    l5e_title(f, 35, "IMPULSE FORCES", field_text(35, 14, 38, "(sec, kN)"));
    f.at(2, "Node").at(8, "DOF");
    // Four time and force pairs, 22 columns apart. The Time headings after the first sit one
    // column further right, at 37, 59 and 81 after 14, and the dashes below repeat that shift.
    for (int k = 0; k < 4; ++k)
      f.at(14 + 22 * k + (k > 0 ? 1 : 0), "Time" + std::to_string(k + 1)).at(26 + 22 * k, "Force" + std::to_string(k + 1));
    f.end();
    f.at(3, "---").at(8, "---");
    for (int k = 0; k < 4; ++k) f.at(14 + 22 * k + (k > 0 ? 1 : 0), dashes(5)).at(26 + 22 * k, dashes(6));
    f.end();
    for (int n = 1; n <= NN; ++n) {
      // IMPDOF holds one direction per node and case, so a node has at most one row; 0 means no
      // impulse.
      int df = L.IMPDOF(n, c);
      if (df == 0) continue;
      f.Iat(2, 4, n).Iat(9, 1, df);
      for (int k = 1; k <= 4; ++k)
        f.Fat(11 + 22 * (k - 1), 10, 6, L.IMPTIME(c)(k, n)).Fat(22 + 22 * (k - 1), 10, 2, L.IMPFORCE(c)(k, n));
      f.end();
    }
  }

  // GROUND ACCELERATION RECORD.
  if (cnt(CNT_GACC) != 0) {
    l5e_title(f, 30, "GROUND ACCELERATION RECORD", field_text(30, 26, 40, "(G)"));
    f.at(26, "Time").at(38, "Acc-x").at(52, "Acc-y").end();
    f.at(26, "----").at(38, dashes(5)).at(52, dashes(5)).end();
    int np = cnt(CNT_GACC);
    // Keeps the loop inside the record table. The count in the head of the file is printed before
    // this limit and is not reduced by it.
    if (np > MAXGACC) np = MAXGACC;
    for (int i = 1; i <= np; ++i)
      f.Fat(23, 9, 5, L.GACCT(i, c)).Fat(33, 13, 9, L.GACCX(i, c)).Fat(47, 13, 9, L.GACCY(i, c)).end();
  }

  o.close();
}

// With NLCASE at 0 only the structure echo is written. A write failure ends the run at once, so
// files already closed remain and later cases are not reached.
void WRITEEXP() {
  WRITES5E();
  for (int c = 1; c <= MDL().NLCASE; ++c) WRITEL5E(c);
}

}  // namespace kx
