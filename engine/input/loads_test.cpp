/*
 * Checks READLOAD and the two fixed-end force functions against expected table values and console
 * text. small_model resets the global tables and lays out a line of members, load_file composes
 * the text of a load file from header counts and block lines, and read_loads writes the files to a
 * scratch folder, runs READLOAD there and returns a status. Because the tables are global,
 * small_model has to run before a read, and the results must be looked at through LDS() and MDL()
 * before the next reset. Tests with many cases keep them in a table and loop over it, naming the
 * running case in the trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "common/textfile.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using namespace kx;
using kxtest::JobFolder;

namespace {

// A model of nnode nodes on a line and nmemb members i -> i + 1, each of
// type 1, 2000 mm long, 300 x 500 mm (150000 mm2) of 2400 kg/m3 concrete.
void small_model(int nnode = 20, int nmemb = 10) {
  // The tables outlive a test, so they are reset before being filled; otherwise loads, or
  // restraints set by a prescribed displacement, would leak from one case into the next.
  reset_model();
  reset_geometry();
  reset_state();
  reset_loads();
  Model& M = MDL();
  M.NNODE = nnode;
  M.NMEMB = nmemb;
  M.NMTYPE = 1;
  // Member m ends at node m + 1, so nnode must be at least nmemb + 1. With the defaults, nodes 12
  // to 20 belong to no member but can still take nodal loads.
  for (int m = 1; m <= nmemb; ++m) {
    M.INC1(m) = m;
    M.INC2(m) = m + 1;
    M.MEMTYPE(m) = 1;
    // The length is stored directly because READLOAD needs member lengths for weights and span
    // loads.
    GEO().MEMLEN(m) = 2000.0;
  }
  // Density, area and length give the member weight: 2400 kg/m3 x 0.15 m2 x 2 m = 720 kg, about
  // 7.06 kN, of which each end node gets half.
  M.MTCONC(1).Dens = 2400.0;
  M.MTPROP(1).Ac = 150000.0;
  M.NLCASE = 1;
  // The case name is also the stem of the load file name, so it has to match the CASEA.L5R that
  // read_one writes.
  M.LCNAME(1) = pad("CASEA", 20);
  // This time step is the lower limit for load intervals: the error cases with points 0.005 apart
  // are stopped, while a ground record with points 0.02 apart is read.
  M.LCTAB(1).LCINC = 0.01;
  M.LCTAB(1).LCREP = 1;
  M.IANMODE = 1;
  M.MODELFMT = 1;
}

// Header count records of the load file, in file order (records 14 to 24).
enum HdrCount { H_NODAL, H_ENDACT, H_CONC, H_UDL, H_GRAV, H_TEMP, H_PRESTR, H_DISP, H_LMASS, H_IMP, H_GACC };

// A load file: the header with the given counts and, for each of the eleven
// blocks (1-based), its data lines (a block without text gets only its
// terminating line).
std::string load_file(const std::map<int, int>& counts, const std::map<int, std::string>& blocks,
                      const std::string& title = "TITLE12345XYZ", int lfflag = 1, int tfflag = 0) {
  // The label is padded to 48 characters, so the value starts in column 49 of the header record.
  auto rec = [](const std::string& label, const std::string& v) { return pad(label, 48) + v + "\n"; };
  auto i5 = [](int v) {
    std::string s = std::to_string(v);
    // Right-justifies the number in five columns. The min keeps the unsigned subtraction from
    // wrapping when a number has more than five characters; such a number is written whole.
    return std::string(5 - std::min<size_t>(5, s.size()), ' ') + s;
  };
  std::string s;
  for (int r = 1; r <= 8; ++r) s += "free text " + std::to_string(r) + "\n";
  s += rec("Load Case ID", "ID-OF-CASE");
  s += rec("Load Case Title", title);
  s += rec("Load Factored", i5(lfflag));
  s += rec("Time Factored", i5(tfflag));
  s += "\n";
  for (int h = H_NODAL; h <= H_GACC; ++h) {
    auto it = counts.find(h);
    // A count not given is written as 0, so a case names just the blocks it is about.
    s += rec("count", i5(it == counts.end() ? 0 : it->second));
  }
  for (int r = 25; r <= 31; ++r) s += "heading\n";
  for (int b = 1; b <= 11; ++b) {
    if (b > 1)
      for (int r = 0; r < 6; ++r) s += "heading of block " + std::to_string(b) + "\n";
    auto it = blocks.find(b);
    if (it != blocks.end()) s += it->second;
    // Blocks 1 to 10 get their terminating line here even when they have text. Block 11 ends with
    // a different line, since a ground record may start at time 0, and text given for it must
    // bring its own "0 999 /".
    if (it == blocks.end() || b != 11) s += b == 11 ? "0 999 /\n" : "0 /\n";
  }
  return s;
}

// Runs READLOAD over the model as it stands with the given load files in a
// scratch folder; returns 0 when it returned, else the stop status.
int read_loads(const std::map<std::string, std::string>& files, std::string* console = nullptr) {
  JobFolder d;
  for (auto& f : files) d.write(f.first, f.second);
  // captured gives the console text and a status, where -1 means that READLOAD returned.
  auto [out, st] = kxtest::captured(d, [] { READLOAD(); });
  if (console) *console = out;
  // A stop with status 0 becomes 99, so that it cannot be mistaken for a normal return, which is
  // reported as 0.
  return st == -1 ? 0 : st == 0 ? 99 : st;
}

// Runs a single load file under the name that small_model gives to case 1.
int read_one(const std::string& text, std::string* console = nullptr) {
  return read_loads({{"CASEA.L5R", text}}, console);
}

// Load of case 1 at a node in direction d (1 X, 2 Y, 3 moment). Degrees of freedom run three to a
// node, so node 5 in direction 1 is 3 x 5 - 3 + 1 = 13.
double nodal(int node, int d) { return LDS().LCNODAL(3 * node - 3 + d, 1); }

}  // namespace

// Reads the cantilever example from the examples folder, which ties the layout used by load_file
// to a real input file. The case is renamed to CANTL because the file is looked up by case name.
TEST(LoadFile, ExampleCase) {
  small_model(4, 3);
  MDL().LCNAME(1) = pad("CANTL", 20);
  std::vector<std::string> lines;
  ASSERT_TRUE(read_lines(std::string(KX_EXAMPLES_DIR) + "/cantilever/CANTL.L5R", lines));
  std::string text;
  for (auto& l : lines) text += l + "\n";
  std::string con;
  ASSERT_EQ(read_loads({{"CANTL.L5R", text}}, &con), 0) << con;
  const Loads& L = LDS();
  EXPECT_EQ(L.LCID(1), "CANTL LATERAL  ");
  EXPECT_EQ(L.LFFLAG(1), 1);
  EXPECT_EQ(L.TFFLAG(1), 0);
  EXPECT_EQ(L.LOADCNT(CNT_NODAL, 1), 1);
  // Impulse and ground acceleration lie outside this range of counts; their absence is checked
  // through the flags at the end of the test.
  for (int k = CNT_ENDACT; k <= CNT_LMASS; ++k) EXPECT_EQ(L.LOADCNT(k, 1), 0) << k;
  // 5 kN in X at the free top, node 4 (DOF 10); nothing else.
  for (int d = 1; d <= 12; ++d) EXPECT_EQ(L.LCNODAL(d, 1), d == 10 ? 5.0 : 0.0) << d;
  for (int m = 1; m <= 3; ++m)
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(L.LCFEF(1)(k, m), 0.0);
  // The flags are 0 or 1, so a zero sum means that none of them is set.
  EXPECT_EQ(L.ITEMP + L.IMPFLAG + L.GACCFLAG + L.VINIFLAG + L.ACONFLAG, 0);
}

// Each case gives header counts, block lines and a check of the resulting tables. The header count
// is the number of loads generated, not of lines: one line that generates three loads needs a
// count of 3.
TEST(LoadFile, GenerationRules) {
  // Half the weight of one member: 2400 x 150000 x 2000 x 4.905e-12 kN.
  const double P = 2400.0 * 150000.0 * 2000.0 * 4.905e-12;
  struct Case {
    const char* name;
    std::map<int, int> counts;
    std::map<int, std::string> blocks;
    std::function<void()> check;
  } cases[] = {
      {"node step with a slash", {{H_NODAL, 3}}, {{1, "5 10 0 2 3 2 /\n"}},
       [] {
         // The line reads node 5, Fx 10, Fy 0, M 2, then 3 loads at a node step of 2, giving nodes
         // 5, 7 and 9.
         for (int n = 1; n <= 20; ++n) {
           bool on = n == 5 || n == 7 || n == 9;
           EXPECT_EQ(nodal(n, 1), on ? 10.0 : 0.0) << n;
           EXPECT_EQ(nodal(n, 3), on ? 2000.0 : 0.0) << n;  // kN-m to kN-mm
         }
       }},
      {"two groups, outer first, value increments", {{H_NODAL, 6}},
       {{1, "1 1 0 0 2 10 1 0 0 3 1 0.5 0 0\n"}},
       [] {
         // The outer group makes 2 copies 10 nodes apart, adding 1 to Fx; the inner makes 3 copies
         // 1 node apart, adding 0.5. Node 1 + 10i + j therefore gets 1 + i + 0.5j, so node 13 (i =
         // 1, j = 2) gets 3.
         const int nodes[6] = {1, 2, 3, 11, 12, 13};
         const double fx[6] = {1, 1.5, 2, 2, 2.5, 3};
         for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(nodal(nodes[k], 1), fx[k]) << nodes[k];
         EXPECT_EQ(nodal(4, 1), 0.0);
       }},
      {"repeated node keeps the last values", {{H_NODAL, 2}}, {{1, "3 1 2 0 /\n3 4 5 0 /\n"}},
       [] {
         // Nodal loads are assigned, not summed: adding would give 5 here. Both lines still count
         // towards the header's 2.
         EXPECT_EQ(nodal(3, 1), 4.0);
         EXPECT_EQ(nodal(3, 2), 5.0);
       }},
      {"values left out keep the previous line's", {{H_NODAL, 2}}, {{1, "3 1 2 3 /\n4 /\n"}},
       [] {
         EXPECT_EQ(nodal(4, 1), 1.0);
         EXPECT_EQ(nodal(4, 2), 2.0);
         // The moment carried over is the 3 kN-m as read, converted once. Carrying the converted
         // value would scale it again, to 3000000.
         EXPECT_EQ(nodal(4, 3), 3000.0);
       }},
      {"a line with a count of 0 generates nothing", {}, {{1, "5 10 0 0 0 /\n"}},
       [] { EXPECT_EQ(nodal(5, 1), 0.0); }},
      {"member step in end actions", {{H_ENDACT, 2}}, {{2, "1 10 20 30 40 50 60 2 2 /\n"}},
       [] {
         const Loads& L = LDS();
         // Two members at a step of 2 are 1 and 3. LCFEF holds moments in kN-mm, while LCENDACT
         // keeps the 30 kN-m as read.
         for (int m : {1, 3}) {
           EXPECT_EQ(L.LCFEF(1)(3, m), 30000.0);
           EXPECT_EQ(L.LCFEF(1)(6, m), 60000.0);
           EXPECT_EQ(L.LCFEF(1)(4, m), 40.0);
           EXPECT_EQ(L.LCENDACT(1)(3, m), 30.0);
         }
         EXPECT_EQ(L.LCFEF(1)(1, 2), 0.0);
       }},
      {"span loads add to the end actions", {{H_ENDACT, 1}, {H_CONC, 1}, {H_UDL, 1}},
       {{2, "1 1 2 3 4 5 6 /\n"}, {3, "1 0 10 0 0.5 /\n"}, {4, "1 12 0 1 /\n"}},
       [] {
         const Loads& L = LDS();
         // end action + point load (-P/2, -PL/8 ...) + full-span load (wL/2, wL2/12 ...)
         EXPECT_DOUBLE_EQ(L.LCFEF(1)(2, 1), 2 - 5 + 12);
         // With L = 2000 mm, PL/8 = 10 x 2000 / 8 = 2500 and wL2/12 = 0.012 x 2000 x 2000 / 12 =
         // 4000. The signs differ because a positive Fy acts along +Y, whereas a positive W acts
         // against it.
         EXPECT_DOUBLE_EQ(L.LCFEF(1)(3, 1), 3000 - 2500 + 4000);
         EXPECT_DOUBLE_EQ(L.LCFEF(1)(5, 1), 5 - 5 + 12);
         EXPECT_DOUBLE_EQ(L.LCFEF(1)(6, 1), 6000 + 2500 - 4000);
         EXPECT_EQ(L.LCCONC(1)(2, 1), 10.0);
         EXPECT_EQ(L.LCCONC(1)(4, 1), 0.5);
         EXPECT_EQ(L.LCUDL(1)(1, 1), 12.0);  // W, then B/L, then A/L
         EXPECT_EQ(L.LCUDL(1)(2, 1), 1.0);
         EXPECT_EQ(L.LCUDL(1)(3, 1), 0.0);
       }},
      {"repeated gravity member gets its weight twice", {{H_GRAV, 2}}, {{5, "2 0 -1 /\n2 0 -1 /\n"}},
       [P] {
         const Loads& L = LDS();
         // Member 2 joins nodes 2 and 3. Gravity accumulates, unlike nodal loads, so naming the
         // member twice puts two half weights, about 7.06 kN, on each node. LCGRAV keeps the
         // gravity part separately.
         for (int n : {2, 3}) {
           EXPECT_NEAR(nodal(n, 2), -2 * P, 1e-12) << n;
           EXPECT_NEAR(L.LCGRAV(3 * n - 1, 1), -2 * P, 1e-12) << n;
           EXPECT_EQ(nodal(n, 1), 0.0);
         }
         EXPECT_EQ(nodal(1, 2), 0.0);
       }},
      {"gravity is added to the nodal loads", {{H_NODAL, 1}, {H_GRAV, 2}}, {{1, "2 0 7 /\n"}, {5, "1 1 0 2 1 /\n"}},
       [P] {
         EXPECT_NEAR(nodal(2, 1), 2 * P, 1e-12);  // members 1 and 2 both end at node 2
         // The nodal block comes first and assigns; gravity adds to it afterwards. In the opposite
         // order the nodal line would overwrite the weight.
         EXPECT_EQ(nodal(2, 2), 7.0);
         EXPECT_EQ(LDS().LCGRAV(3 * 2 - 1, 1), 0.0);
       }},
      {"prestrain with increments", {{H_PRESTR, 3}}, {{7, "1 0.5 3 1 0.25 /\n"}},
       [] {
         // Starting at 0.5 and rising by 0.25 per member gives 0.5, 0.75 and 1.0.
         for (int m = 1; m <= 3; ++m) EXPECT_DOUBLE_EQ(LDS().LCPRESTR(m, 1), 0.25 + 0.25 * m);
       }},
      {"temperature values reset per line", {{H_TEMP, 2}}, {{6, "1 10 20 30 40 2 /\n2 /\n"}},
       [] {
         const Loads& L = LDS();
         EXPECT_EQ(L.LCTEMP(1)(5, 1), 2.0);
         // The second line names just member 2. Its values become 0 rather than carrying over from
         // member 1, the opposite of the nodal block.
         for (int k = 1; k <= 5; ++k) EXPECT_EQ(L.LCTEMP(1)(k, 2), 0.0);
         EXPECT_EQ(L.ITEMP, 1);
       }},
      {"prescribed displacements restrain their DOFs", {{H_DISP, 3}}, {{8, "4 3 0.5 /\n2 1 1.5 2 1 /\n"}},
       [] {
         const Loads& L = LDS();
         // Node 4 in direction 3 is degree of freedom 12. The second line generates nodes 2 and 3
         // in direction 1, which are degrees of freedom 4 and 7. RESTR is indexed by direction,
         // then node.
         EXPECT_EQ(L.LCDISP(12, 1), 0.5);
         EXPECT_EQ(MDL().RESTR(3, 4), 1);
         EXPECT_EQ(L.LCDISP(4, 1), 1.5);
         EXPECT_EQ(L.LCDISP(7, 1), 1.5);
         EXPECT_EQ(MDL().RESTR(1, 3), 1);
         EXPECT_EQ(MDL().RESTR(2, 3), 0);
       }},
      {"lumped masses, flags 0 still store velocities", {{H_LMASS, 3}},
       {{9, "3 1 0 500 0.2 0 0 0 2 1 /\n7 0 0 800 0 0.3 0 1.5 /\n"}},
       [] {
         const Loads& L = LDS();
         EXPECT_EQ(L.LMASS(3), 500.0);
         EXPECT_EQ(L.LMASS(4), 500.0);
         EXPECT_EQ(L.MFLAGX(4), 1);
         EXPECT_EQ(L.MFLAGY(4), 0);
         EXPECT_EQ(L.VINIX(4), 0.2);
         // With both direction flags 0 the mass of 800 is dropped, yet the other values of the
         // line are stored and still set their flags.
         EXPECT_EQ(L.LMASS(7), 0.0);
         EXPECT_EQ(L.VINIY(7), 0.3);
         EXPECT_EQ(L.ACONY(7), 1.5);
         EXPECT_EQ(L.VINIFLAG, 1);
         EXPECT_EQ(L.ACONFLAG, 1);
       }},
      {"impulse points made non-decreasing", {{H_IMP, 1}}, {{10, "6 2 0 5 2 7 1 9 3 0 /\n"}},
       [] {
         const Loads& L = LDS();
         // The line holds the time and force pairs (0, 5), (2, 7), (1, 9) and (3, 0). The third
         // goes back in time, so it takes both time and force of the second, and its 9 is lost.
         // The zero interval this leaves is accepted, though a positive one below the time step is
         // an error.
         const double t[4] = {0, 2, 2, 3}, f[4] = {5, 7, 7, 0};
         for (int p = 1; p <= 4; ++p) {
           EXPECT_EQ(L.IMPTIME(1)(p, 6), t[p - 1]);
           EXPECT_EQ(L.IMPFORCE(1)(p, 6), f[p - 1]);
         }
         EXPECT_EQ(L.IMPDOF(6, 1), 2);
         EXPECT_EQ(L.IMPFLAG, 1);
       }},
      {"ground acceleration record of two points", {{H_GACC, 2}}, {{11, "0 0.1 0.2\n0.02 0.3 /\n0 999 /\n"}},
       [] {
         const Loads& L = LDS();
         EXPECT_EQ(L.GACCT(2, 1), 0.02);
         EXPECT_EQ(L.GACCX(2, 1), 0.3);
         EXPECT_EQ(L.GACCY(2, 1), 0.2);  // Y keeps the previous line's value
         EXPECT_EQ(L.GACCFLAG, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    small_model();
    std::string con;
    // ASSERT ends the whole test at the first failed read, because the checks would otherwise look
    // at half-filled tables.
    ASSERT_EQ(read_one(load_file(c.counts, c.blocks), &con), 0) << con;
    c.check();
  }
}

// Covers both functions without a model or a load file. Point loads give forces opposite to the
// load: 8 kN axially at L/4 leaves -6 at end 1 and -2 at end 2, the nearer end taking the larger
// share.
TEST(LoadFile, FixedEndForcesAreTextbookValues) {
  const double L = 4000.0;
  struct Case {
    const char* name;
    std::function<void(double*)> load;
    double want[6];
  } cases[] = {
      // w = 12 kN/m = 0.012 kN/mm over the span: wL/2 = 24 kN, wL2/12 = 16000 kN-mm.
      {"full-span distributed load", [&](double* f) { fef_distributed(L, 12.0, 0.0, 1.0, f); },
       {0, 24.0, 16000.0, 0, 24.0, -16000.0}},
      // Over the first half: end 1 takes 13wL/32 and 11wL2/192, end 2 3wL/32 and 5wL2/192.
      {"distributed load over the first half", [&](double* f) { fef_distributed(L, 12.0, 0.0, 0.5, f); },
       {0, 13 * 48.0 / 32, 11 * 0.012 * L * L / 192, 0, 3 * 48.0 / 32, -5 * 0.012 * L * L / 192}},
      // P = 10 kN at mid-span: P/2 = 5 kN, PL/8 = 5000 kN-mm.
      {"mid-span point load", [&](double* f) { fef_concentrated(L, 0, 10.0, 0, 0.5, f); },
       {0, -5.0, -5000.0, 0, -5.0, 5000.0}},
      // P at a quarter of the span: 27P/32 and 5P/32, Pab2/L2 = 9PL/64, Pa2b/L2 = 3PL/64.
      {"quarter-point load", [&](double* f) { fef_concentrated(L, 0, 10.0, 0, 0.25, f); },
       {0, -270.0 / 32, -90.0 * L / 64, 0, -50.0 / 32, 30.0 * L / 64}},
      {"axial point load", [&](double* f) { fef_concentrated(L, 8.0, 0, 0, 0.25, f); },
       {-6.0, 0, 0, -2.0, 0, 0}},
      // A couple M = 4 kN-m at mid-span: end shears 6Mab/L3 = 1.5M/L, end
      // moments Mb(2a - b)/L2 = Ma(2b - a)/L2 = M/4.
      {"mid-span couple", [&](double* f) { fef_concentrated(L, 0, 0, 4.0, 0.5, f); },
       {0, 1.5 * 4000.0 / L, 1000.0, 0, -1.5 * 4000.0 / L, 1000.0}},
  };
  for (const Case& c : cases) {
    // The functions add to the array, so it has to start at zero.
    double f[6] = {};
    c.load(f);
    // The tolerance is relative with an absolute part of 1e-9, so that expected zeros can be
    // compared too.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(f[k], c.want[k], 1e-9 * (1 + std::fabs(c.want[k]))) << c.name << " " << k;
  }
}

// Each case feeds input that READLOAD must stop on, and gives the text that the console has to
// begin with.
TEST(LoadFile, Errors) {
  // The message shows the first ten characters of the case title, so the default TITLE12345XYZ
  // loses its last three.
  const std::string ctx = "           (CHECK LOAD CASE:TITLE12345)\n";
  auto err = [&](const std::string& msg) { return msg + "\n" + ctx; };
  const std::string time_inc = " I/O ERROR: TIME INCREMENT CANNOT BE GREATER THAN\n";
  struct Case {
    const char* name;
    // The number of loads generated must equal this count. A header of 2 with one plain nodal line
    // is an error, and so is an impulse count of -1. With repeat counts of 2000000000 in both
    // groups the product, 4e18, does not fit a 32-bit integer, so it must not be formed in one.
    std::map<int, int> counts;
    // Generated numbers are checked as well as those typed in: node 19 with two loads at step 2
    // reaches 21 of 20, and node 2 at step -3 reaches -1.
    std::map<int, std::string> blocks;
    // Where a block has two errors, the text fixes which one shows. An impulse line generating 2
    // loads against a count of 1 is reported only after the block's remaining lines, so the bad
    // interval on the next line comes first.
    std::string want;
    // Runs after small_model and before the read, since a change made earlier would be wiped by
    // the reset.
    std::function<void()> setup = nullptr;
  } cases[] = {
      {"nodal count", {{H_NODAL, 2}}, {{1, "3 1 /\n"}}, err("I/O ERROR: READING NODAL LOADS")},
      {"node above the count", {{H_NODAL, 2}}, {{1, "19 1 0 0 2 2 /\n"}}, err("I/O ERROR: READING NODAL LOADS")},
      {"generated node below 1", {{H_NODAL, 2}}, {{1, "2 1 0 0 2 -3 /\n"}}, err("I/O ERROR: READING NODAL LOADS")},
      {"huge repeat counts with zero steps", {{H_NODAL, 1}}, {{1, "1 1 0 0 2000000000 0 0 0 0 2000000000 0 /\n"}},
       err("I/O ERROR: READING NODAL LOADS")},
      {"unreadable value", {{H_NODAL, 1}}, {{1, "2 X /\n"}},
       err("I/O ERROR: READING NODAL LOADS") + "           (FILE LINE:   32)\n"},
      {"member above the count", {{H_ENDACT, 1}}, {{2, "11 1 /\n"}}, err("I/O ERROR: READING MEMBER END ACTIONS")},
      {"concentrated count", {{H_CONC, 1}}, {}, err("I/O ERROR: READING CONCENTRATED LOADS")},
      {"distributed load over no length", {{H_UDL, 1}}, {{4, "1 5 0.25 0.25 /\n"}},
       err("I/O ERROR: READING UNIFORMLY DISTRIBUTED LOADS")},
      {"gravity member below 1", {{H_GRAV, 2}}, {{5, "3 0 -1 2 -5 /\n"}}, err("I/O ERROR: READING GRAVITY LOADS")},
      {"temperature count", {{H_TEMP, 1}}, {{6, "1 1 1 1 1 1 2 1 /\n"}}, err("I/O ERROR: READING TEMPERATURE LOADS")},
      {"prestrain count", {{H_PRESTR, 3}}, {{7, "1 1 /\n"}}, err("I/O ERROR: READING CONCRETE PRESTRAINS")},
      {"prescribed direction 4", {{H_DISP, 1}}, {{8, "2 4 1.0 /\n"}},
       err("I/O ERROR: READING PRESCRIBED NODAL DISPLACEMENTS")},
      {"prescribed direction 0", {{H_DISP, 1}}, {{8, "2 0 1.0 /\n"}},
       err("I/O ERROR: READING PRESCRIBED NODAL DISPLACEMENTS")},
      {"prescribed direction negative", {{H_DISP, 1}}, {{8, "2 -1 1.0 /\n"}},
       err("I/O ERROR: READING PRESCRIBED NODAL DISPLACEMENTS")},
      {"prescribed node above the count", {{H_DISP, 2}}, {{8, "20 1 1.0 2 1 /\n"}},
       err("I/O ERROR: READING PRESCRIBED NODAL DISPLACEMENTS")},
      {"mass flag 3", {{H_LMASS, 1}}, {{9, "2 3 0 100 /\n"}}, err("I/O ERROR: READING ADDITIONAL LUMPED MASSES")},
      {"mass flag negative", {{H_LMASS, 1}}, {{9, "2 0 -1 100 /\n"}},
       err("I/O ERROR: READING ADDITIONAL LUMPED MASSES")},
      {"mass count", {{H_LMASS, 2}}, {{9, "2 1 1 100 /\n"}}, err("I/O ERROR: READING ADDITIONAL LUMPED MASSES")},
      {"no masses in a dynamic run", {}, {}, "I/O ERROR: NO MASSES DEFINED FOR DYNAMIC ANALYSIS\nPress",
       [] { MDL().IANMODE = 3; }},
      {"negative impulse count", {{H_IMP, -1}}, {}, err("I/O ERROR: READING IMPULSE LOADS")},
      {"impulse direction 3", {{H_IMP, 1}}, {{10, "2 3 0 1 1 1 /\n"}}, err("I/O ERROR: READING IMPULSE LOADS")},
      {"impulse node above the count", {{H_IMP, 2}}, {{10, "20 1 0 1 1 1 1 1 1 1 2 1 /\n"}},
       err("I/O ERROR: READING IMPULSE LOADS")},
      {"impulse interval below the time step", {{H_IMP, 1}}, {{10, "2 1 0 1 0.005 1 /\n"}},
       time_inc + "            IMPULSE LOAD TIME INCREMENT\n" + ctx},
      {"a later line's error shows before the count error", {{H_IMP, 1}},
       {{10, "2 1 0 1 1 1 1 1 1 1 2 0 /\n3 1 0 1 0.005 1 /\n"}},
       time_inc + "            IMPULSE LOAD TIME INCREMENT\n" + ctx},
      {"ground acceleration count above 9000", {{H_GACC, 9001}}, {}, err("I/O ERROR: READING GROUND ACCELERATION")},
      {"ground acceleration count", {{H_GACC, 2}}, {{11, "0 0.1 0\n0 999 /\n"}},
       err("I/O ERROR: READING GROUND ACCELERATION")},
      {"ground acceleration time not increasing", {{H_GACC, 2}}, {{11, "0.1 0.1 0\n0.1 0.2 /\n0 999 /\n"}},
       err("I/O ERROR: READING GROUND ACCELERATION") + "           (LINE:    2)\n"},
      {"ground acceleration first time", {{H_GACC, 1}}, {{11, "-1 0.1 0\n0 999 /\n"}},
       err("I/O ERROR: READING GROUND ACCELERATION") + "           (LINE:    1)\n"},
      {"ground acceleration interval below the time step", {{H_GACC, 2}}, {{11, "0 0.1 0\n0.005 0.2 /\n0 999 /\n"}},
       time_inc + "            GROUND ACC. TIME INCREMENT\n" + ctx},
      {"ground acceleration in both files", {{H_GACC, 1}}, {{11, "0 0.1 0\n0 999 /\n"}},
       " I/O ERROR: GROUND ACC. CANNOT BE DEFINED IN BOTH\n            KOLVEX.EQR AND LOAD FILE\n" + ctx,
       [] {
         // In this mode a ground record in the load file clashes with KOLVEX.EQR; in mode 1 such a
         // record is accepted. The test writes no KOLVEX.EQR, so the error does not depend on that
         // file being present.
         MDL().IANMODE = 4;
         MDL().MASSFAC = 1.0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    small_model();
    if (c.setup) c.setup();
    std::string con;
    EXPECT_EQ(read_one(load_file(c.counts, c.blocks), &con), 1);
    // Compares just the beginning, as more console text may follow the message. Output shorter
    // than expected still fails, because substr then returns the shorter text.
    EXPECT_EQ(con.substr(0, c.want.size()), c.want);
  }
}

// Case 1 reads a valid file without loads, so the stop has to come from case 2, and the message
// must carry the title of that case.
TEST(LoadFile, ErrorsOfTheSecondCaseAndTheMissingFile) {
  const std::string good = load_file({}, {});
  // SECOND is filled with blanks to the ten characters that the message shows.
  const std::string ctx = "           (CHECK LOAD CASE:SECOND    )\n";
  struct Case {
    const char* name;
    std::string second;  // text of the second case's file, empty for none
    // Node 21 gives the general mass error instead of the one about load case 1, which shows that
    // the node range is checked first.
    std::string want;
  } cases[] = {
      {"missing file", "", " *ERROR*  *LOAD FILE IS MISSING.\n            EXECUTION IS TERMINATED.*\n"},
      {"lumped mass outside case 1", load_file({{H_LMASS, 1}}, {{9, "2 1 1 100 /\n"}}, "SECOND"),
       " I/O ERROR: LUMPED MASSES TO BE DEFINED\n            ONLY FOR LOAD CASE 1\n" + ctx},
      {"lumped mass outside case 1 on a node above the count",
       load_file({{H_LMASS, 1}}, {{9, "21 1 1 100 /\n"}}, "SECOND"),
       "I/O ERROR: READING ADDITIONAL LUMPED MASSES\n" + ctx},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    small_model();
    MDL().NLCASE = 2;
    MDL().LCNAME(2) = pad("CASEB", 20);
    std::map<std::string, std::string> files = {{"CASEA.L5R", good}};
    if (!c.second.empty()) files["caseb.l5r"] = c.second;  // found whatever its case
    std::string con;
    EXPECT_EQ(read_loads(files, &con), 1);
    EXPECT_EQ(con.substr(0, c.want.size()), c.want);
  }
}

// Reads two cases in one run to separate what belongs to one case (the tables and factor flags)
// from what passes between them (values left out on a line, and the temperature flag).
TEST(LoadFile, TablesOfEachCaseAndValuesCarriedBetweenCases) {
  small_model();
  Model& M = MDL();
  M.NLCASE = 2;
  M.LCNAME(2) = pad("CASEB", 20);
  // Case B's nodal line leaves out Fy and M: they carry over from case A's
  // last line, as every unread value of such a block does.
  std::string a = load_file({{H_NODAL, 1}, {H_TEMP, 1}}, {{1, "3 1 2 3 /\n"}, {6, "4 1 2 3 4 5 /\n"}});
  std::string b = load_file({{H_NODAL, 1}}, {{1, "5 9 /\n"}}, "SECOND", 0, 1);
  std::string con;
  ASSERT_EQ(read_loads({{"CASEA.L5R", a}, {"CASEB.L5R", b}}, &con), 0) << con;
  const Loads& L = LDS();
  EXPECT_EQ(L.LCNODAL(3 * 3 - 2, 1), 1.0);
  // The load on node 3 belongs to case 1 and must not appear in the column of case 2.
  EXPECT_EQ(L.LCNODAL(3 * 3 - 2, 2), 0.0);
  EXPECT_EQ(L.LCNODAL(3 * 5 - 2, 2), 9.0);
  EXPECT_EQ(L.LCNODAL(3 * 5 - 1, 2), 2.0);
  // The carried 3 kN-m is converted once for case 2, as for a value typed on the line.
  EXPECT_EQ(L.LCNODAL(3 * 5, 2), 3000.0);
  EXPECT_EQ(L.LCTEMP(1)(5, 4), 5.0);
  EXPECT_EQ(L.LCTEMP(2)(5, 4), 0.0);
  EXPECT_EQ(L.LFFLAG(2), 0);
  EXPECT_EQ(L.TFFLAG(2), 1);
  // The temperature flag covers the whole run: it stays 1 although case 2 has no temperature load.
  EXPECT_EQ(L.ITEMP, 1);
}
