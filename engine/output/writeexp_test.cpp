// The expanded echoes against files written by hand from their layouts: a
// two-type frame set up directly in the tables (both member-table variants,
// every load table, cut texts and overflowing fields), and the example
// cantilever as a whole run writes it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "input/loads.h"
#include "tables/model.h"
#include "output/writeexp.h"
#include "testkit/engine.h"

namespace {

using namespace kx;
using kxtest::B;
using kxtest::join;



// Finds the folder of this source file from the path the compiler was given. If that path has no
// slash, rfind returns npos, adding 1 wraps to 0, and the result is a path relative to the working
// directory.
std::string testdata(const std::string& name) {
  std::string f = __FILE__;
  return f.substr(0, f.rfind('/') + 1) + "testdata/" + name;
}

// Binary mode keeps line ends as they are, so they take part in the comparison. A file that cannot
// be opened gives an empty string, which shows up as a mismatch.
std::string read_path(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// First differing line, for a readable failure.
std::string first_diff(const std::string& a, const std::string& b) {
  // Only describes a mismatch; the tests compare the whole strings themselves. Two texts that
  // differ just in a final line end are reported as "same lines" here, because getline treats them
  // alike.
  std::istringstream x(a), y(b);
  std::string l1, l2;
  for (int k = 1;; ++k) {
    bool g1 = static_cast<bool>(std::getline(x, l1)), g2 = static_cast<bool>(std::getline(y, l2));
    if (!g1 && !g2) return "same lines";
    if (!g1 || !g2 || l1 != l2)
      return "line " + std::to_string(k) + ":\n got [" + (g1 ? l1 : "<none>") + "]\nwant [" + (g2 ? l2 : "<none>") + "]";
  }
}

// The two-type frame: 4 nodes, 3 members of 2 types, 2 supports, member 3
// listed twice for output, joint zones on (SP column), two load cases.
void two_type_frame(int ijoint) {
  // The three tables are shared by all tests in the process, and this setup also runs twice within
  // one test. Without the resets, values from an earlier pass could appear in the next echo.
  reset_model();
  reset_loads();
  reset_geometry();
  Model& M = MDL();
  M.STRNAME = "FRAME2" + B(14);
  M.STRTITLE = "PORTAL FRAME TWO TYPES" + B(8);
  M.JOBDATE = "12/27/2026" + B(20);
  M.NNODE = 4;
  M.NMEMB = 3;
  M.NMTYPE = 2;
  M.NSUPN = 2;
  // Three restraints at node 1 and one at node 4. The echo prints this figure without counting, so
  // it must be kept in step with RESTR by hand.
  M.NSUPR = 4;
  // Counts list entries, not different members: both entries name member 3, so the file says 2
  // while only one row shows OUT = 1.
  M.NMOUT = 2;
  M.IJOINT = ijoint;
  // Any mode other than 1 lets the lumped mass table through.
  M.IANMODE = 3;
  // A factor of 1 makes the self masses in the file equal to the NODEMASS values set further down.
  M.MASSFAC = 1.0;
  M.TREF = 20.0;
  // Node 4 has an X that does not fit in seven columns, which covers the case where a field widens
  // and shifts the rest of its row.
  const double xy[4][2] = {{0, 0}, {0, 3000}, {6000, 3000}, {-12345, 0}};
  for (int n = 1; n <= 4; ++n) {
    M.NODEX(n) = xy[n - 1][0];
    M.NODEY(n) = xy[n - 1][1];
  }
  const int mem[3][3] = {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}};
  for (int m = 1; m <= 3; ++m) {
    M.INC1(m) = mem[m - 1][0];
    M.INC2(m) = mem[m - 1][1];
    M.MEMTYPE(m) = mem[m - 1][2];
  }
  M.MOUTLIST(1) = 3;
  M.MOUTLIST(2) = 3;
  // Visible only in the layout with joint zones; the other variant has no SP column and must not
  // show it.
  M.MEMSP(2) = 1;
  M.SUPNODE(1) = 1;
  M.SUPNODE(2) = 4;
  M.RESTR(1, 1) = M.RESTR(2, 1) = M.RESTR(3, 1) = 1;
  M.RESTR(2, 4) = 1;

  // The initialiser order is fc, ft, Ec, e0, MU, Cc, Kc, Agg, Dens. The table prints e0 before Ec
  // and Dens before Agg, so the expected rows are not in this order.
  M.MTCONC(1) = ConcreteProps{35, 2.25, 30000, 0.002, 0.15, 0.00001, 3600, 20, 2400};
  M.MTCONC(2) = ConcreteProps{30.5, 1.8, 27500.3, 0.00215, 0.2, 0.000012, 3000, 10, 2350};
  M.NCLAY(1) = 2;
  M.NCLAY(2) = 1;
  M.NSLAY(1) = 2;
  // No bar layers for type 2, so the reinforcement layer table has rows for type 1 alone, while Ns
  // still shows 0 in the component table.
  M.NSLAY(2) = 0;
  M.ELTYPE(1) = 1;
  M.ELTYPE(2) = 2;
  // Type 2 is left as the reset made it, which gives the expected row of zeros.
  SmearedReinf& r = M.MTREINF(1);
  r.Fyz = 400;
  r.St = 150;
  r.Dbt = 10;
  r.Fyt = 420;
  r.Fut = 600;
  r.Est = 200000;
  r.Esht = 2000;
  r.esht = 10;
  r.eut = 100;
  r.Cs = 0.0000115;
  for (int j = 1; j <= 2; ++j) {
    ConcLayer& L = M.LAYERTAB(j, 1);
    L.Dc = 250;
    L.Wc = 300;
    L.RhoT = 0.0125;
    // The only difference between the two layers, so that a swapped layer would show: 0.000 for
    // the first and 0.100 percent for the second.
    L.RhoZ = j == 2 ? 0.001 : 0;
    L.RhoL = 0.0125;
    L.Smx = 150.5;
    L.Smy = 300;
  }
  ConcLayer& L2 = M.LAYERTAB(1, 2);
  L2.Dc = 200;
  L2.Wc = 1000;
  L2.Smx = 500;
  L2.Smy = 500;
  for (int s = 1; s <= 2; ++s) {
    RebarLayer& R = M.REBARTAB(s, 1);
    R.Ys = s == 1 ? 50 : 450;
    R.Db = 20;
    R.As = 942.5;
    R.Fy = 440;
    R.Fu = 600;
    R.Es = 200000;
    R.Esh = 1778;
    R.esh = 10;
    R.eu = 100;
    R.Dep = 0.5;
    R.LDb = 7.5;
  }

  // Load case 1: nodal loads with gravity, end actions, loads, prestrains,
  // a support rotation, lumped masses.
  Loads& D = LDS();
  M.NLCASE = 2;
  M.LCNAME(1) = "LOADS1" + B(14);
  // Inner blanks make the two uses of the name differ: up to eight characters without blanks in
  // the text, but only the part before the first blank in the file name.
  M.LCNAME(2) = "LOADS 2 LONG NAME" + B(3);
  D.LCID(1) = "GRAVITY+LATERAL";
  D.LCID(2) = "FIRE" + B(11);
  D.LFFLAG(1) = 1;
  D.TFFLAG(1) = 1;
  // Any flag value other than 1 means not factored, so 2 and 1 must read "Time".
  D.LFFLAG(2) = 2;
  D.TFFLAG(2) = 1;
  // Entry 0 is a filler, because the count kinds start at 1. The counts are set by hand to suit
  // the loads below, since the echo prints them and does not derive them.
  const int cnt1[12] = {0, 2, 1, 1, 1, 1, 0, 3, 1, 0, 0, 1};
  for (int k = 1; k <= 11; ++k) D.LOADCNT(k, 1) = cnt1[k];
  D.LCNODAL(dof(2, 1), 1) = 10;
  D.LCNODAL(dof(2, 2), 1) = -5;
  D.LCNODAL(dof(2, 3), 1) = 2500;
  D.LCNODAL(dof(3, 2), 1) = -7.5;
  // The same -5 and -7.5 as in the nodal loads, so the net Y load is zero at both nodes. Node 2
  // keeps its row through Fx and Mz, and node 3 drops out of the nodal table although the count
  // says 2.
  D.LCGRAV(dof(2, 2), 1) = -5;
  D.LCGRAV(dof(3, 2), 1) = -7.5;
  auto& E = D.LCENDACT(1);
  // Component 4 is left at zero on purpose of the row: once a member has any non-zero action all
  // six are printed, with 0.00 in that place.
  E(1, 2) = 1.5;
  E(2, 2) = -20;
  E(3, 2) = 12.5;
  E(5, 2) = 20;
  E(6, 2) = -12.5;
  D.LCCONC(1)(4, 1) = 0.5;  // a position alone: no row
  D.LCCONC(1)(2, 3) = -15;
  D.LCCONC(1)(4, 3) = 0.25;
  D.LCUDL(1)(1, 2) = -20;  // W, then B/L, then A/L
  D.LCUDL(1)(2, 2) = 1.0;
  D.LCUDL(1)(3, 2) = 0.0;
  // Three members, an odd number, so that both a full row of two and a last row of one are
  // written.
  D.LCPRESTR(1, 1) = -0.1;
  D.LCPRESTR(2, 1) = -0.2;
  D.LCPRESTR(3, 1) = -0.3;
  // A rotation of 0.01, expected in the file as 0.573 after the conversion to degrees.
  D.LCDISP(dof(4, 3), 1) = 0.01;
  // Node 1 is restrained in X and Y, so its 100 must not appear anywhere in the lumped mass table.
  GEO().NODEMASS(1) = 100;
  GEO().NODEMASS(2) = 200;
  GEO().NODEMASS(3) = 300;
  GEO().NODEMASS(4) = 50;
  D.LMASS(2) = 1000;
  // The flag is set for X alone, so the 1000 is expected under Mass-x and 0.0 under Mass-y.
  D.MFLAGX(2) = 1;
  D.LMASS(4) = 70;  // acts in Y only, which is restrained
  D.MFLAGY(4) = 1;
  D.VINIX(2) = 0.5;
  // Node 3 has no added mass; its row comes from its self mass and then carries this acceleration
  // along.
  D.ACONY(3) = -9.81;

  // Load case 2: temperature, impulse and ground acceleration.
  D.LOADCNT(CNT_TEMP, 2) = 1;
  // These counts are what opens the impulse and ground acceleration tables; the values alone would
  // not. The temperature table goes by its values.
  D.LOADCNT(CNT_IMPULSE, 2) = 1;
  D.LOADCNT(CNT_GACC, 2) = 2;
  const double T[5] = {500, 20, 480.5, 19.5, 1.25};
  for (int k = 1; k <= 5; ++k) D.LCTEMP(2)(k, 1) = T[k - 1];
  D.IMPDOF(3, 2) = 1;
  const double it[4] = {0, 0.1, 0.2, 0.3}, fo[4] = {0, 100, -100, 0};
  for (int k = 1; k <= 4; ++k) {
    D.IMPTIME(2)(k, 3) = it[k - 1];
    D.IMPFORCE(2)(k, 3) = fo[k - 1];
  }
  // The first record stays at zero and is still expected as a row, since the two rows follow from
  // the count and not from the values.
  D.GACCT(2, 2) = 0.01;
  D.GACCX(2, 2) = 0.123456789;
  D.GACCY(2, 2) = -0.05;
}

// Nineteen blanks stand for text placed at column 20. The same shift by one applies to every B(n)
// at the start of an expected line.
const std::string STARS = B(19) + "* * * * * * * * * * * * * * * * * * * * * *";
const std::string SIDE = B(19) + "*                                         *";
const std::string KOLVEX = B(19) + "*             K o l v e x 5 D             *";

// Expected structure echo, put together from a common start, one of two member tables and a common
// rest. Only the member table depends on the joint flag, so any other difference between the two
// files makes the test fail.
std::string frame2_s5e(bool joint) {
  std::vector<std::string> l = {
      STARS, SIDE, KOLVEX, SIDE,
      B(19) + "*             E X P A N D E D             *",
      B(19) + "*      S T R U C T U R E     D A T A      *",
      SIDE, STARS, "", "",
      B(22) + "Structure File Name        : FRAME2" + B(14),
      B(22) + "Structure Title            :PORTAL FRA",
      B(22) + "Date                       : 12/27/2026" + B(5),
      B(22) + "No. of Members             :   3",
      B(22) + "No. of Member Types        :   2",
      B(22) + "No. of Nodes               :   4",
      B(22) + "No. of Support Nodes       :   2",
      B(22) + "No. of Support Restraints  :   4",
      B(22) + "No. of Members for Output  :   2",
      "", "",
      // NODAL COORDINATES: node 27-29, X 36-42, Y 48-54
      B(31) + "NODAL COORDINATES",
      B(31) + "*****************",
      B(31) + "      (mm)       ",
      "",
      B(26) + "Node     X-Coord     Y-Coord",
      B(26) + "----     -------     -------",
      B(26) + "  1" + B(6) + "    0.0" + B(5) + "    0.0",
      B(26) + "  2" + B(6) + "    0.0" + B(5) + " 3000.0",
      B(26) + "  3" + B(6) + " 6000.0" + B(5) + " 3000.0",
      B(26) + "  4" + B(6) + " -12345.0" + B(5) + "    0.0",
      "", "",
      B(31) + "  MEMBER INDICES ",
      B(31) + "  ************** ",
      ""};
  // The branch follows the writer's choice on IJOINT, with its own column positions in each form.
  // Member 3 has OUT = 1 in both, and SP = 1 for member 2 exists only in the first.
  if (joint) {
    // member 16-18, Inc1 26-28, Inc2 35-37, type 48-49, OUT 57-59, SP 66
    l.push_back(B(14) + "Member" + B(5) + "Inc1" + B(5) + "Inc2" + B(5) + "Member Type" + B(3) + "OUT" + B(4) + "SP");
    l.push_back(B(14) + "------" + B(5) + "----" + B(5) + "----" + B(5) + "-----------" + B(3) + "---" + B(4) + "--");
    l.push_back(B(15) + "  1" + B(7) + "  1" + B(6) + "  2" + B(10) + " 1" + B(7) + "  0" + B(6) + "0");
    l.push_back(B(15) + "  2" + B(7) + "  2" + B(6) + "  3" + B(10) + " 2" + B(7) + "  0" + B(6) + "1");
    l.push_back(B(15) + "  3" + B(7) + "  3" + B(6) + "  4" + B(10) + " 1" + B(7) + "  1" + B(6) + "0");
    l.push_back("");
    l.push_back(B(20) + "OUT=1: Detailed Member Output is Active");
    l.push_back(B(20) + "SP =1: Shear Protection is Active");
  } else {
    // member 14-16, Inc1 24-26, Inc2 33-35, type 47-48, OUT 56-58
    l.push_back(B(12) + "Member" + B(5) + "Inc1" + B(5) + "Inc2" + B(5) + "Member Type" + B(4) + "OUT");
    l.push_back(B(12) + "------" + B(5) + "----" + B(5) + "----" + B(5) + "-----------" + B(4) + "---");
    l.push_back(B(13) + "  1" + B(7) + "  1" + B(6) + "  2" + B(11) + " 1" + B(7) + "  0");
    l.push_back(B(13) + "  2" + B(7) + "  2" + B(6) + "  3" + B(11) + " 2" + B(7) + "  0");
    l.push_back(B(13) + "  3" + B(7) + "  3" + B(6) + "  4" + B(11) + " 1" + B(7) + "  1");
    l.push_back("");
    l.push_back(B(20) + "OUT=1: Detailed Member Output is Active");
  }
  // From here both variants agree again. The two empty strings at the start close the member table
  // and belong to it, so they must not be added to the branches above as well.
  std::vector<std::string> rest = {
      "", "",
      B(29) + "SUPPORT RESTRAINT LIST",
      B(29) + "**********************",
      B(29) + "(0 = Free ; 1 = Fixed)",
      "",
      B(21) + "Node      X-Rst      Y-Rst      Z-Rst",
      B(21) + "----      -----      -----      -----",
      B(21) + "  1" + B(9) + "1" + B(10) + "1" + B(10) + "1",
      B(21) + "  4" + B(9) + "0" + B(10) + "1" + B(10) + "0",
      "", "",
      B(24) + "CONCRETE MATERIAL SPECIFICATIONS",
      B(24) + "********************************",
      "",
      " Mem    fc     ft      e0       Ec      MU       Cc      Kc    Dens   Agg   Nc",
      " Typ  (MPa)   (MPa)   (me)     (MPa)            (/C)  (mm2/hr)(kg/m3) (mm)",
      // t 1-3, fc 6-11, ft 14-19, e0 22-26, Ec 29-37, MU 39-43, Cc 46-54,
      // Kc 56-61, Dens 64-68, Agg 70-74, Nc 77-78
      "  1" + B(2) + "  35.0" + B(2) + "  2.25" + B(2) + " 2.00" + B(2) + "  30000.0" + B(1) + " 0.15" + B(2) +
          "0.0000100" + B(1) + " 3600." + B(2) + "2400." + B(1) + " 20.0" + B(2) + " 2",
      "  2" + B(2) + "  30.5" + B(2) + "  1.80" + B(2) + " 2.15" + B(2) + "  27500.3" + B(1) + " 0.20" + B(2) +
          "0.0000120" + B(1) + " 3000." + B(2) + "2350." + B(1) + " 10.0" + B(2) + " 1",
      "", "",
      B(23) + "REINFORCEMENT COMPONENT PROPERTIES",
      B(23) + "**********************************",
      "",
      " Mem  Fyz   St   Dbt   Fyt   Fut    Est     Esht   esht   eu      Cs      Ns Ref",
      " Typ (MPa) (mm)  (mm) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)    (/C)        Typ",
      // t 2-3, Fyz 5-10, St 12-16, Dbt 18-21, Fyt 23-27, Fut 29-33, Est 35-42,
      // Esht 44-49, esht 51-55, eu 58-62, Cs 65-73, Ns 75-76, type 79
      " " + std::string(" 1") + B(1) + "  400." + B(1) + " 150." + B(1) + "10.0" + B(1) + " 420." + B(1) + " 600." + B(1) +
          " 200000." + B(1) + " 2000." + B(1) + " 10.0" + B(2) + "100.0" + B(2) + "0.0000115" + B(1) + " 2" + B(2) + "1",
      " " + std::string(" 2") + B(1) + "    0." + B(1) + "   0." + B(1) + " 0.0" + B(1) + "   0." + B(1) + "   0." + B(1) +
          "      0." + B(1) + "    0." + B(1) + "  0.0" + B(2) + "  0.0" + B(2) + "0.0000000" + B(1) + " 0" + B(2) + "2",
      "", "",
      B(30) + "CONCRETE LAYER DATA",
      B(30) + "*******************",
      "",
      "     Mem   Layer      Dc        Wc       RhoT    RhoZ     RhoL     Smx     Smy",
      "     Typ             (mm)      (mm)      (%)      (%)      (%)     (mm)    (mm)",
      // t 6-7, j 13-14, Dc 19-25, Wc 30-36, RhoT 39-45, RhoZ 48-54, RhoL 57-63,
      // Smx 66-71, Smy 74-79
      B(5) + " 1" + B(5) + " 1" + B(4) + " 250.00" + B(4) + "  300.0" + B(2) + "  1.250" + B(2) + "  0.000" + B(2) +
          "  1.250" + B(2) + " 150.5" + B(2) + " 300.0",
      B(5) + " 1" + B(5) + " 2" + B(4) + " 250.00" + B(4) + "  300.0" + B(2) + "  1.250" + B(2) + "  0.100" + B(2) +
          "  1.250" + B(2) + " 150.5" + B(2) + " 300.0",
      B(5) + " 2" + B(5) + " 1" + B(4) + " 200.00" + B(4) + " 1000.0" + B(2) + "  0.000" + B(2) + "  0.000" + B(2) +
          "  0.000" + B(2) + " 500.0" + B(2) + " 500.0",
      "", "",
      B(28) + "REINFORCEMENT LAYER DATA",
      B(28) + "************************",
      "",
      "Mem N    Ys     Db     As    Fy    Fu     Es      Esh     esh   eu   Dep    L/Db",
      "Typ     (mm)   (mm)   (mm2) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)  (me)",
      // t 1-2, j 4-5, Ys 7-13, Db 15-19, As 21-27, Fy 29-33, Fu 35-39, Es 42-48,
      // Esh 51-55, esh 57-61, eu 63-67, Dep 70-74, L/Db 77-80
      " 1" + B(1) + " 1" + B(1) + "   50.0" + B(1) + " 20.0" + B(1) + "  942.5" + B(1) + " 440." + B(1) + " 600." +
          B(2) + "200000." + B(2) + "1778." + B(1) + " 10.0" + B(1) + "100.0" + B(2) + "0.500" + B(2) + " 7.5",
      " 1" + B(1) + " 2" + B(1) + "  450.0" + B(1) + " 20.0" + B(1) + "  942.5" + B(1) + " 440." + B(1) + " 600." +
          B(2) + "200000." + B(2) + "1778." + B(1) + " 10.0" + B(1) + "100.0" + B(2) + "0.500" + B(2) + " 7.5",
      ""};
  l.insert(l.end(), rest.begin(), rest.end());
  return join(l);
}

// Common head of the two load echoes. The arguments have to be given at full width, 8, 15 and 14
// characters, because trailing blanks are compared too. The name follows a blank, whereas the
// other two join the colon directly and bring any leading blank themselves.
std::vector<std::string> l5e_head(const std::string& name8, const std::string& id15, const std::string& fac14) {
  return {STARS, SIDE, KOLVEX, SIDE,
          B(19) + "*  E X P A N D E D    L O A D    D A T A  *",
          SIDE, STARS, "", "",
          B(20) + "Load Case File Name        : " + name8,
          B(20) + "Load Case I.D.             :" + id15,
          B(20) + "Load / Time Factored       :" + fac14,
          ""};
}

// Expected echo of the first case. Temperature, impulse and ground acceleration tables are absent,
// as nothing is set for them in this case; their count lines are still there with 0.
std::string frame2_l5e_1() {
  std::vector<std::string> l = l5e_head("LOADS1  ", "GRAVITY+LATERAL", " Load And Time");
  std::vector<std::string> rest = {
      B(20) + "No. of Loaded Nodes                  :  2",
      B(20) + "No. of Members w/ End-Action Loads   :  1",
      B(20) + "No. of Members w/ Concentrated Loads :  1",
      B(20) + "No. of Members w/ Distributed Loads  :  1",
      B(20) + "No. of Members w/ Gravity Loads      :  1",
      B(20) + "No. of Members w/ Temperature Loads  :  0",
      B(20) + "No. of Members w/ Concrete Prestrain :  3",
      B(20) + "No. of Nodes   w/ Displaced Supports :  1",
      B(20) + "No. of Nodes   w/ Lumped Mass Assign :  1",
      B(20) + "No. of Nodes   w/ Impulse Forces     :  0",
      B(20) + "No. of Ground Acceleration Data      :  0",
      "",
      B(20) + "Reference Temperature                : 20.0",
      // NODAL LOADS: node 22-24, X 27-36, Y 38-47, M 49-58 (net of gravity)
      "", "",
      B(34) + "NODAL LOADS",
      B(34) + "***********",
      B(35) + "(kN, kN-m)",
      "",
      B(21) + "Node        Fx         Fy         Mz",
      B(21) + "----        --         --         --",
      B(21) + "  2" + B(2) + "     10.00" + B(1) + "      0.00" + B(1) + "   2500.00",
      // MEMBER END-ACTIONS: member 9-11, values 14-23 ... 64-73
      "", "",
      B(31) + "MEMBER END-ACTIONS",
      B(31) + "******************",
      B(31) + "    (kN, kN-m)    ",
      "",
      B(7) + "Member      AF1       SF1       BM1       AF2       SF2       BM2",
      B(7) + "------      ---       ---       ---       ---       ---       ---",
      B(8) + "  2" + B(2) + "      1.50" + "    -20.00" + "     12.50" + "      0.00" + "     20.00" + "    -12.50",
      // CONCENTRATED LOADS: member 19-21, Fx 24-33, Fy 34-43, Mz 44-53, A/L 56-64
      "", "",
      B(31) + "CONCENTRATED LOADS",
      B(31) + "******************",
      B(31) + "  (kN, kN-m, m)   ",
      "",
      B(17) + "Member       Fx        Fy        Mz       A / L",
      B(17) + "------       --        --        --       -----",
      B(18) + "  3" + B(2) + "      0.00" + "    -15.00" + "      0.00" + B(2) + "    0.250",
      // UNIFORMLY DISTRIBUTED LOADS: member 23-25, W 31-38, A/L 42-48, B/L 53-59
      "", "",
      B(26) + "UNIFORMLY DISTRIBUTED LOADS",
      B(26) + "***************************",
      B(26) + "        (kN/m, m)          ",
      "",
      B(21) + "Member        W        A/L        B/L",
      B(21) + "------        -        ---        ---",
      B(22) + "  2" + B(5) + "  -20.00" + B(3) + "  0.000" + B(4) + "  1.000",
      // GRAVITY LOADS: node 28-30, Gx 33-42, Gy 44-53
      "", "",
      B(34) + "GRAVITY LOADS",
      B(34) + "*************",
      B(34) + "    (kN)     ",
      "",
      B(27) + "Node        Gx         Gy",
      B(27) + "----        --         --",
      B(27) + "  2" + B(2) + "      0.00" + B(1) + "     -5.00",
      B(27) + "  3" + B(2) + "      0.00" + B(1) + "     -7.50",
      // CONCRETE PRESTRAINS: I4 20-23, F10.3 26-35, I4 43-46, F10.3 49-58
      "", "",
      B(29) + "CONCRETE PRESTRAINS",
      B(29) + "*******************",
      B(29) + "       (me)        ",
      "",
      B(19) + "Member   Prestrain     Member   Prestrain",
      B(19) + "------   ---------     ------   ---------",
      B(19) + "   1" + B(2) + "    -0.100" + B(7) + "   2" + B(2) + "    -0.200",
      B(19) + "   3" + B(2) + "    -0.300",
      // SUPPORT DISPLACEMENTS: node 28-30, DOF 37-39, value 45-51
      "", "",
      B(29) + "SUPPORT DISPLACEMENTS",
      B(29) + "*********************",
      B(29) + "        (mm)         ",
      "",
      B(27) + "Node      DOF       Disp",
      B(27) + "----      ---       ----",
      B(27) + "  4" + B(6) + "  3" + B(5) + "  0.573",
      // LUMPED MASSES: I4 2-5, F9.1 7-15, F10.1 17-26, F6.2 28-33, F6.2 36-41,
      // F9.1 44-52, F10.1 54-63, F6.2 65-70, F6.2 73-78
      "", "",
      B(34) + "LUMPED MASSES",
      B(34) + "*************",
      "",
      "  Node    Mass-x    Mass-x  Vel-x   Acc-x     Mass-y     Mass-y  Vel-y  Acc-y",
      "           self      add.   init.   const.     self       add.   init.  const.",
      "           (kg)      (kg)   (m/s)   (m/s2)     (kg)       (kg)   (m/s)  (m/s2)",
      "   ---    ------    ------  -----   ------    ------     ------  -----  ------",
      B(1) + "   2" + B(1) + "    200.0" + B(1) + "    1000.0" + B(1) + "  0.50" + B(2) + "  0.00" + B(2) + "    200.0" +
          B(1) + "       0.0" + B(1) + "  0.00" + B(2) + "  0.00",
      B(1) + "   3" + B(1) + "    300.0" + B(1) + "       0.0" + B(1) + "  0.00" + B(2) + "  0.00" + B(2) + "    300.0" +
          B(1) + "       0.0" + B(1) + "  0.00" + B(2) + " -9.81",
      B(1) + "   4" + B(1) + "     50.0" + B(1) + "       0.0" + B(1) + "  0.00" + B(2) + "  0.00" + B(2) + "      0.0" +
          B(1) + "       0.0" + B(1) + "  0.00" + B(2) + "  0.00"};
  l.insert(l.end(), rest.begin(), rest.end());
  return join(l);
}

std::string frame2_l5e_2() {
  // The short name drops inner blanks; the file itself is named LOADS.L5E.
  std::vector<std::string> l = l5e_head("LOADS2LO", "FIRE" + B(11), " Time" + B(9));
  // One count line fewer than in the first case, as lumped masses are reported there only. For the
  // same reason no mass table follows here, although the shared mass tables are filled.
  std::vector<std::string> rest = {
      B(20) + "No. of Loaded Nodes                  :  0",
      B(20) + "No. of Members w/ End-Action Loads   :  0",
      B(20) + "No. of Members w/ Concentrated Loads :  0",
      B(20) + "No. of Members w/ Distributed Loads  :  0",
      B(20) + "No. of Members w/ Gravity Loads      :  0",
      B(20) + "No. of Members w/ Temperature Loads  :  1",
      B(20) + "No. of Members w/ Concrete Prestrain :  0",
      B(20) + "No. of Nodes   w/ Displaced Supports :  0",
      B(20) + "No. of Nodes   w/ Impulse Forces     :  1",
      B(20) + "No. of Ground Acceleration Data      :  2",
      "",
      B(20) + "Reference Temperature                : 20.0",
      // TEMPERATURE LOADS: member 14-16, F5.1 24-28, 34-38, 44-48, 54-58, F6.2 63-68
      "", "",
      B(31) + "TEMPERATURE LOADS",
      B(31) + "*****************",
      B(31) + "  (Deg.C, Hrs)   ",
      "",
      B(12) + "Member       T1\"       T2\"       T1       T2       Time",
      B(12) + "------       --        --        --       --       ----",
      B(13) + "  1" + B(7) + "500.0" + B(5) + " 20.0" + B(5) + "480.5" + B(5) + " 19.5" + B(4) + "  1.25",
      // IMPULSE FORCES: I4 2-5, I1 9, then F10.6 / F10.2 pairs from column 11
      "", "",
      B(34) + "IMPULSE FORCES",
      B(34) + "**************",
      B(34) + "   (sec, kN)  ",
      "",
      " Node  DOF   Time1       Force1     Time2      Force2     Time3      Force3     Time4      Force4",
      "  ---  ---   -----       ------     -----      ------     -----      ------     -----      ------",
      "    3" + B(3) + "1" + B(1) + "  0.000000" + B(1) + "      0.00" + B(1) + "  0.100000" + B(1) + "    100.00" + B(1) +
          "  0.200000" + B(1) + "   -100.00" + B(1) + "  0.300000" + B(1) + "      0.00",
      // GROUND ACCELERATION RECORD: F9.5 23-31, F13.9 33-45, F13.9 47-59
      "", "",
      B(29) + "GROUND ACCELERATION RECORD",
      B(29) + "**************************",
      B(29) + "          (G)             ",
      "",
      B(25) + "Time        Acc-x         Acc-y",
      B(25) + "----        -----         -----",
      B(22) + "  0.00000" + B(1) + "  0.000000000" + B(1) + "  0.000000000",
      B(22) + "  0.01000" + B(1) + "  0.123456789" + B(1) + " -0.050000000"};
  l.insert(l.end(), rest.begin(), rest.end());
  return join(l);
}

using kxtest::InDir;

// Runs the whole writer for both member layouts. The load echoes are compared in both passes with
// the same texts, which shows that the joint setting does not reach them.
TEST(ExpandedEchoes, TwoTypeFrameMatchesTheHandWrittenFiles) {
  for (int joint : {1, 0}) {
    SCOPED_TRACE("IJOINT " + std::to_string(joint));
    // Created inside the loop, so each pass has its own folder and console text, and a file from
    // the first pass cannot stand in for one missing in the second.
    InDir in;
    two_type_frame(joint);
    WRITEEXP();
    const std::string s5e = in.dir.read("FRAME2.S5E");
    // Compares whole strings but reports only the first differing line, since printing two
    // complete files on failure would be hard to read.
    EXPECT_TRUE(s5e == frame2_s5e(joint != 0)) << first_diff(s5e, frame2_s5e(joint != 0));
    const std::string l1 = in.dir.read("LOADS1.L5E");
    EXPECT_TRUE(l1 == frame2_l5e_1()) << first_diff(l1, frame2_l5e_1());
    // The second file is looked up under the name cut at the first blank, not under the LOADS2LO
    // shown in its text.
    const std::string l2 = in.dir.read("LOADS.L5E");
    EXPECT_TRUE(l2 == frame2_l5e_2()) << first_diff(l2, frame2_l5e_2());
    EXPECT_EQ(in.con.str(), "");  // the echoes print nothing
  }
}

TEST(ExpandedEchoes, NoActiveCaseWritesNoLoadEcho) {
  InDir in;
  two_type_frame(1);
  // Only the count is cleared; the case names and loads stay in the tables, so a missing load file
  // is due to the loop limit and not to missing data.
  MDL().NLCASE = 0;
  WRITEEXP();
  EXPECT_TRUE(in.dir.exists("FRAME2.S5E"));
  EXPECT_FALSE(in.dir.exists("LOADS1.L5E"));
}

TEST(ExpandedEchoes, LumpedMassesOnlyInDynamicRuns) {
  InDir in;
  two_type_frame(1);
  // Set after the frame is built, because the setup itself chooses mode 3. The masses and their
  // count are left in place, so the mode alone has to suppress the table.
  MDL().IANMODE = 1;
  WRITEL5E(1);
  const std::string l1 = in.dir.read("LOADS1.L5E");
  EXPECT_EQ(l1.find("LUMPED MASSES"), std::string::npos);
  // The count line depends only on the case being the first, so it stays even when the table is
  // left out.
  EXPECT_NE(l1.find("No. of Nodes   w/ Lumped Mass Assign :  1"), std::string::npos);
}

// Takes the tables from a real run of the example job instead of setting them directly, which also
// checks that the echoes are written when the engine is run as a whole.
TEST(ExpandedEchoes, ExampleCantileverRun) {
  kxtest::JobFolder d;
  d.copy_example("cantilever");
  kxtest::run(d);
  // ASSERT stops the test here if a file is missing, so the comparisons below are not made against
  // a file that was never written.
  ASSERT_TRUE(d.exists("CANT.S5E"));
  ASSERT_TRUE(d.exists("CANTL.L5E"));
  // The reference files are compared character for character, so any intended change to the layout
  // or to the example job needs matching files in testdata.
  const std::string s = d.read("CANT.S5E"), want = read_path(testdata("CANT.S5E"));
  EXPECT_TRUE(s == want) << first_diff(s, want);
  const std::string l = d.read("CANTL.L5E"), wantl = read_path(testdata("CANTL.L5E"));
  EXPECT_TRUE(l == wantl) << first_diff(l, wantl);
}

}  // namespace
