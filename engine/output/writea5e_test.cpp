// The text results file of a fixed model state, against a stage file written
// by hand (testdata/FRAME_03.A5E), and the order of its sections for the
// analysis modes and types.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/textfile.h"
#include "runtime/runtime.h"
#include "tables/model.h"
#include "tables/state.h"
#include "output/writea5e.h"
#include "testkit/engine.h"

namespace {

using namespace kx;
using kxtest::B;

// Opened in binary so that line ends come back unchanged. A file that cannot be opened gives an
// empty string, not an error, so a caller has to check for that itself.
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A final line end adds no extra entry: "a\n\n" gives "a" and one empty string. Whether the last
// line was closed by a line end is therefore lost here, and tests that care about it compare the
// raw text as well.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

// The test data folder beside this source.
std::string testdata(const std::string& name) {
  // The cut keeps the slash. When the path has no slash, rfind gives npos and npos + 1 wraps to 0,
  // so the result is the plain relative path "testdata/" + name.
  std::string f = __FILE__;
  return f.substr(0, f.rfind('/') + 1) + "testdata/" + name;
}



// Three nodes, two members of one type (3 concrete layers, 2 bar layers),
// member 2 a deep member; both members in the detailed-output list. Node 1
// fixed, node 3 restrained in Y.
A5EInput small_model() {
  // Model and state are globals shared by all the tests, so both are reset before anything is set.
  // A test that wants a variant calls this first and then changes MDL(), STATE() or the returned
  // input; a change made before the call would be lost.
  reset_model();
  reset_state();
  Model& M = MDL();
  M.JOBTITLE = pad("SMALL FRAME TEST", 30);
  M.JOBNAME = pad("KOLVEX.JOB", 20);
  M.JOBDATE = pad("JAN 2027", 30);
  M.STRNAME = pad("FRAME", 20);
  M.LSID = pad("FRAME", 20);
  M.NLCASE = 1;
  M.LCNAME(1) = pad("CANTL", 20);
  M.LCTAB(1).LFCUR = 2.5;
  M.IANMODE = 1;
  M.ICONV = 1;
  // Entry 0 is a filler so that option k sits at index k. The table reaches k = 25, which
  // NMODELOPT must not exceed.
  const int opts[26] = {0, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0, -1, 0, 0, 0, -1, -1, 0, 0, 0};
  for (int k = 1; k <= NMODELOPT; ++k) M.MODELOPT(k) = opts[k];
  M.IANTYPE = 1;
  M.ISHEAR = 1;

  M.NNODE = 3;
  for (int d = 1; d <= 3; ++d) M.RESTR(d, 1) = 1;
  M.RESTR(2, 3) = 1;
  M.NMEMB = 2;
  M.NMTYPE = 1;
  // Member m joins nodes m and m + 1, so the two members form the chain 1-2-3.
  for (int m = 1; m <= 2; ++m) {
    M.INC1(m) = m;
    M.INC2(m) = m + 1;
    M.MEMTYPE(m) = 1;
  }
  M.METYPE(2) = 8;
  M.NCLAY(1) = 3;
  M.NSLAY(1) = 2;
  M.MTPROP(1).H = 300;
  for (int L = 1; L <= 3; ++L) {
    M.LAYERTAB(L, 1).Dc = 100;
    // Mid-depths of the layers: 50, 150 and 250, which with a thickness of 100 each fill the
    // section depth of 300.
    M.LAYERTAB(L, 1).yL = 50 + 100 * (L - 1);
  }
  M.LAYERTAB(2, 1).RhoT = 0.002;
  M.REBARTAB(1, 1).Ys = 50;
  M.REBARTAB(1, 1).As = 600;
  M.REBARTAB(1, 1).conc = 1;
  M.REBARTAB(2, 1).Ys = 180;
  M.REBARTAB(2, 1).As = 400;
  M.REBARTAB(2, 1).conc = 3;
  M.NMOUT = 2;
  M.MOUTLIST(1) = 1;
  M.MOUTLIST(2) = 2;
  M.MEMINER0(1) = 1.2e9;
  M.MEMINER0(2) = 4e5;
  // Called once the model is filled in. The state values set by hand come after it, so nothing it
  // initialises can replace them.
  INITSTATE();

  State& S = STATE();
  S.ITER = 4;
  S.CONVCNT(1) = 7;
  // Restoring forces and effective stiffnesses, current and previous.
  S.MEMCORN(1) = 50.0, S.MEMCORNP(1) = 50.05;
  S.MEMCORV(1) = 10.0, S.MEMCORVP(1) = 8.0;
  S.MEMCORM(1) = 20000, S.MEMCORMP(1) = 25000;
  M.MEMAEFF(1) = 90000, S.MEMAPREV(1) = 90000;
  M.MEMIEFF(1) = 0.9e9, S.MEMIPREV(1) = 1.0e9;
  // Member 2 takes the awkward pairs for a comparison of current with previous: a change of sign
  // (-30 against 30), two values close to zero, a previous value of exactly zero, and a stiffness
  // that has halved. Its last pair is equal.
  S.MEMCORN(2) = -30, S.MEMCORNP(2) = 30;
  S.MEMCORV(2) = 0.0005, S.MEMCORVP(2) = 0.0002;
  S.MEMCORM(2) = 1e5, S.MEMCORMP(2) = 0;
  M.MEMAEFF(2) = 1000, S.MEMAPREV(2) = 2000;
  M.MEMIEFF(2) = 5e8, S.MEMIPREV(2) = 5e8;
  // Section forces and unbalances.
  S.MEMFPAIR(1, 1) = -48.5, S.MEMFPAIR(2, 1) = 9.76, S.MEMFPAIR(3, 1) = -2000;
  S.MEMFPAIR(4, 1) = 0.26, S.MEMFPAIR(5, 1) = -1.04, S.MEMFPAIR(6, 1) = -2540;
  S.MEMFPAIR(2, 2) = -150.04;
  // Failures: member 2 flexural; member 1 layer 3 smeared compression
  // fracture, bar 1 tension and bar 2 compression fracture.
  S.MEMFAIL(2) = 1;
  LAY(1, 3).smlFracC = -1;
  BAR(1, 1).fracC = 1;
  BAR(1, 2).fracC = -1;
  // End forces (kN, kN-mm).
  const double ef[7] = {0, -50.0, 10.0, -3000, 50.0, -10.0, 1000};
  for (int k = 1; k <= 6; ++k) S.MEMEND(k, 1) = ef[k];
  S.MEMEND(1, 2) = 1234567.0;
  S.SUPREAC(1) = 50.0, S.SUPREAC(2) = -10.0, S.SUPREAC(3) = 3000;
  // Three values per node: 8 = 3 * (3 - 1) + 2 is the Y direction of node 3, the one restraint
  // that node has. The displacements below use the same numbering, so 4 to 6 belong to node 2 and
  // 7 to 9 to node 3.
  S.SUPREAC(8) = 10.0;
  S.DISP(4) = 1.2346, S.DISP(5) = -12.5678, S.DISP(6) = -0.0012345;
  S.DISP(7) = 2.0, S.DISP(8) = -0.0001, S.DISP(9) = 0.00456;
  // Deformations (ECL, PHI, GXY) and section extremes.
  S.MEMDEF(1, 1) = 0.00125, S.MEMDEF(2, 1) = 2.5e-6, S.MEMDEF(3, 1) = -0.0002;
  S.MEMSECT(SECT_ESLMAX, 1) = 2.1, S.MEMSECT(SECT_ESLMIN, 1) = -0.5, S.MEMSECT(SECT_ESTMAX, 1) = 0.3;
  S.MEMSECT(SECT_WCRMAX, 1) = 0.35;
  S.CRACKFLAG(1) = 1;

  // Section of member 1 (output position 1).
  S.FACESTRAIN(1, 1) = -0.0005, S.FACESTRAIN(2, 1) = 0.0025;
  // Row 0 and column 0 are fillers for counting from 1. Row 3 is all zeros, so layer 3 is the
  // layer without crack data.
  const double cr[4][6] = {{}, {0, 0.12, 150.0, 0.45, 0.01, 1}, {0, 0.05, 140.0, -0.2, 0.0, 2.0}, {}};
  for (int L = 1; L <= 3; ++L)
    for (int k = 1; k <= 5; ++k) OUTREC(1, L).crack[k] = cr[L][k];
  LAY(1, 1).temp = 20.5;
  double* e = OUTREC(1, 1).strain;
  e[1] = 0.0001, e[2] = -0.0003, e[3] = -0.00035, e[4] = 0.00015, e[5] = 0.0002, e[6] = 0.5;
  e[7] = 0.0005, e[8] = 0.00012, e[9] = -0.0004, e[11] = 0.001, e[14] = 0.00011;
  double* f = OUTREC(1, 1).stress;
  f[1] = -1.5, f[2] = 0.25, f[3] = -1.6, f[4] = 0.3, f[5] = 0.8, f[6] = 0.85, f[7] = 0.05, f[8] = 22.0, f[9] = 1.0;
  f[10] = 100.0;
  OUTREC(1, 2).stress[6] = -0.5;
  OUTREC(1, 3).stress[6] = 12.0;
  LAY(1, 1).csL = 0.0012, LAY(1, 1).csLs = 240.0;
  LAY(1, 2).csL = 100.0, LAY(1, 2).csLs = 0.4;
  LAY(1, 3).csL = 0.002, LAY(1, 3).csLs = 300.0;
  LAY(1, 1).csT = 0.0008, LAY(1, 1).csTs = 160.0;
  LAY(1, 2).csT = 100.0, LAY(1, 2).csTs = 0.5;
  BAR(1, 1).stress = 100.0, BAR(1, 1).temp = 21.0;
  BAR(1, 2).stress = -50.0;

  // Deep-member results of member 2.
  DeepRes& d = S.DEEPRES(2);
  d.MOMENT1 = 1.5e8, d.THETA1 = 0.00234, d.MOMENT2 = -2.25e7, d.THETA2 = -0.0011, d.DELTAC = 0.75;
  d.VCLZ = 50000, d.VS = 60000, d.VCI = 25000, d.VD = 15000;
  d.type = 1, d.angle = 0.7, d.P1 = 0.002, d.Q = 300;

  A5EInput in;
  in.strname = M.STRNAME;
  in.date = M.JOBDATE;
  in.title = M.JOBTITLE;
  in.stage = 3;
  in.outno = 3;
  in.lctitle(1) = pad("POINT LOAD", 15);
  in.lcname(1) = M.LCNAME(1);
  in.conv = 0.000123;
  in.longfrac = -1;
  in.barfrac = 1;
  in.runtime = 12;
  return in;
}

// Gives the text without a file or a console notice. The writer also reads the global model and
// state, so the result reflects whatever they hold at the moment of this call.
std::string text_of(const A5EInput& in) {
  std::ostringstream o;
  write_a5e(o, in);
  return o.str();
}

TEST(WriteA5E, WholeFileMatchesTheHandWrittenStageFile) {
  kxtest::JobFolder dir;
  A5EInput in = small_model();
  std::ostringstream con;
  std::istringstream none;
  EngineIO saved = IO();
  // The engine's streams and job folder are global too. They point to locals of this test, so the
  // saved set goes back straight after the call; otherwise later code would use streams and a
  // folder that no longer exist.
  IO() = EngineIO{&con, &none, dir.path()};
  WRITEA5E(in);
  IO() = saved;

  ASSERT_TRUE(dir.exists("FRAME_03.A5E"));
  std::string got = dir.read("FRAME_03.A5E");
  std::string want = read_file(testdata("FRAME_03.A5E"));
  // An unreadable expected file would give an empty text; this stops the test there with a clear
  // cause.
  ASSERT_FALSE(want.empty());
  std::vector<std::string> g = lines_of(got), w = lines_of(want);
  // Stops at the first differing line and names it, counted from 1. The loop ends with the shorter
  // text, so a missing or surplus tail is left to the size check that follows.
  for (size_t i = 0; i < std::min(g.size(), w.size()); ++i) ASSERT_EQ(w[i], g[i]) << "line " << i + 1;
  EXPECT_EQ(w.size(), g.size());
  EXPECT_EQ(want, got);  // line ends and the final empty records too

  EXPECT_EQ("\n  STORING RESULTS IN ASCII FILE  : FRAME_03.A5E   \n", con.str());
}

TEST(WriteA5E, UnnamedStageFileStopsTheRun) {
  kxtest::JobFolder dir;
  A5EInput in = small_model();
  // The file name is built from this field, so blanks leave the stage file without a name.
  MDL().LSID = std::string(20, ' ');
  // With 2 the writer prints no storing notice, so the error message must be the first thing on
  // the console, which the check for position 0 relies on.
  in.modelfmt = 2;
  auto [con, status] = kxtest::captured(dir, [&] { WRITEA5E(in); });
  EXPECT_EQ(1, status);
  EXPECT_EQ(0u, con.find(" I/O ERROR: CANNOT OPEN THE RESULTS FILE ")) << con;
}

TEST(WriteA5E, CoupledRunWritesTheSameFileWithoutTheNotice) {
  kxtest::JobFolder dir;
  A5EInput in = small_model();
  // Taken while modelfmt still has its default, so the comparison at the end shows that the
  // coupled setting changes the console output but not the file.
  std::string want = text_of(in);
  in.modelfmt = 2;
  std::ostringstream con;
  std::istringstream none;
  EngineIO saved = IO();
  IO() = EngineIO{&con, &none, dir.path()};
  // A file of the same name is already there. Text kept from it, or new text appended to it, would
  // break the comparison.
  dir.write("FRAME_03.A5E", "an older file of the same name, longer than nothing\n");
  WRITEA5E(in);
  IO() = saved;
  EXPECT_EQ("", con.str());
  EXPECT_EQ(want, dir.read("FRAME_03.A5E"));
}

// Titles and labels of the sections in the order they appear: the lines
// that, without their leading blanks, start with one of the keys.
std::vector<std::string> section_titles(const std::string& text) {
  static const char* const keys[] = {
      "*   A N A L Y S I S",    "Load Stage No.",        "Output Time Step",   "Input Ground Acc-X",
      "LOADING CONDITION",      "ANALYSIS PARAMETERS",   "Shear Analysis Mode", "Time Integration",
      "CONVERGENCE FACTORS",    "*** ULTIMATE CAPACITY", "COMPATIBILITY FORCES\0", "MEMBER END FORCES",
      "SUPPORT REACTIONS",      "JOINT DISPLACEMENTS",   "JOINT ACCELERATIONS", "MEMBER DEFORMATIONS",
      "PEAK MEMBER END",        "PEAK SUPPORT",          "PEAK JOINT DISPL",   "PEAK MEMBER DEF",
      "PEAK JOINT ACC",         "Max Input Ground Acc-X", "MEMBER SECTION",    "STATE 0:",
      "DEEP BEAM"};
  std::vector<std::string> out;
  for (const std::string& l : lines_of(text)) {
    // Headings are indented by different amounts, so leading blanks are dropped before the keys
    // are compared; blank lines are passed over.
    size_t b = l.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    std::string t = l.substr(b);
    for (const char* k : keys) {
      std::string key = k;
      // A key needs to match only the start of a line, so values after a label do not matter.
      // COMPATIBILITY FORCES is the exception: it counts only when the line holds nothing else,
      // and a longer line that begins with these words is ignored.
      if (t.compare(0, key.size(), key) == 0 && !(key == "COMPATIBILITY FORCES" && t != key)) out.push_back(key);
    }
  }
  return out;
}

TEST(WriteA5E, SectionOrderForTheAnalysisModesAndTypes) {
  struct Case {
    const char* what;
    int mode, type, gacc;
    std::vector<std::string> want;
  };
  const std::vector<std::string> head = {"*   A N A L Y S I S", "Load Stage No.", "LOADING CONDITION", "ANALYSIS PARAMETERS",
                                         "Shear Analysis Mode"};
  // The first list is taken by value and extended, so the shared lists below can be used again in
  // several cases.
  auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Two headings for each of the two output members: the layered member 1 brings its STATE 0
  // table, the deep member 2 its DEEP BEAM table.
  const std::vector<std::string> blocks = {"MEMBER SECTION", "STATE 0:", "MEMBER SECTION", "DEEP BEAM"};
  const std::vector<std::string> peaks_1 = {"PEAK MEMBER END", "PEAK SUPPORT", "PEAK JOINT DISPL", "PEAK MEMBER DEF",
                                            "PEAK JOINT ACC"};
  // The cases differ in three ways. Modes 3 and 4 add the time, acceleration and peak sections.
  // Ground acceleration lines need the flag in mode 3 but appear in mode 4 with the flag at 0.
  // Type 2 leaves out the ultimate capacity, the compatibility forces, the member deformations
  // with their peaks, and the section blocks.
  const Case cases[] = {
      {"static, type 1", 1, 1, 0,
       cat(cat(head, {"CONVERGENCE FACTORS", "*** ULTIMATE CAPACITY", "COMPATIBILITY FORCES", "MEMBER END FORCES",
                      "SUPPORT REACTIONS", "JOINT DISPLACEMENTS", "MEMBER DEFORMATIONS"}),
           blocks)},
      {"dynamic (mode 3 with ground motion), type 1", 3, 1, 1,
       cat(cat({"*   A N A L Y S I S", "Load Stage No.", "Output Time Step", "Input Ground Acc-X", "LOADING CONDITION",
                "ANALYSIS PARAMETERS", "Shear Analysis Mode", "Time Integration", "CONVERGENCE FACTORS",
                "*** ULTIMATE CAPACITY", "COMPATIBILITY FORCES", "MEMBER END FORCES", "SUPPORT REACTIONS",
                "JOINT DISPLACEMENTS", "JOINT ACCELERATIONS", "MEMBER DEFORMATIONS"},
               cat(peaks_1, {"Max Input Ground Acc-X"})),
           blocks)},
      {"dynamic mode 3 without ground motion", 3, 1, 0,
       cat(cat({"*   A N A L Y S I S", "Load Stage No.", "Output Time Step", "LOADING CONDITION", "ANALYSIS PARAMETERS",
                "Shear Analysis Mode", "Time Integration", "CONVERGENCE FACTORS", "*** ULTIMATE CAPACITY",
                "COMPATIBILITY FORCES", "MEMBER END FORCES", "SUPPORT REACTIONS", "JOINT DISPLACEMENTS",
                "JOINT ACCELERATIONS", "MEMBER DEFORMATIONS"},
               peaks_1),
           blocks)},
      {"static, type 2", 1, 2, 0,
       cat(head, {"CONVERGENCE FACTORS", "MEMBER END FORCES", "SUPPORT REACTIONS", "JOINT DISPLACEMENTS"})},
      {"dynamic mode 4, type 2", 4, 2, 0,
       {"*   A N A L Y S I S", "Load Stage No.", "Output Time Step", "Input Ground Acc-X", "LOADING CONDITION",
        "ANALYSIS PARAMETERS", "Shear Analysis Mode", "Time Integration", "CONVERGENCE FACTORS", "MEMBER END FORCES",
        "SUPPORT REACTIONS", "JOINT DISPLACEMENTS", "JOINT ACCELERATIONS", "PEAK MEMBER END", "PEAK SUPPORT",
        "PEAK JOINT DISPL", "PEAK JOINT ACC", "Max Input Ground Acc-X"}},
  };
  for (const Case& c : cases) {
    A5EInput in = small_model();
    MDL().IANMODE = c.mode;
    MDL().IANTYPE = c.type;
    // For the types other than 1 shear is switched off, which the check on the shear mode line
    // below depends on.
    if (c.type != 1) MDL().ISHEAR = 0;
    in.gaccflag = c.gacc;
    in.longfrac = in.barfrac = 0;
    // A peak line is printed only for a direction that has a peak, so one is set for X wherever
    // the case expects that line. 981 is 0.1 g, at 9810 per g.
    if (c.gacc || c.mode == 4) STATE().PEAKVAL.gaccMax(1) = 981.0;
    std::string text = text_of(in);
    EXPECT_EQ(c.want, section_titles(text)) << c.what;
    if (c.type != 1) {
      // The two empty records before the place of the member deformations
      // stay; the file ends with the last table.
      EXPECT_NE(std::string::npos, text.find("\n\n\n\n")) << c.what;
      EXPECT_NE(std::string::npos, text.find("Shear Analysis Mode    : Shear Not Considered")) << c.what;
    }
  }
}

TEST(WriteA5E, StaticFileWithoutDeformationsEndsWithTheTwoEmptyRecords) {
  A5EInput in = small_model();
  MDL().IANTYPE = 2;
  std::string text = text_of(in);
  // Last node row of the displacements, then the two empty records.
  EXPECT_EQ("    0.00456\n\n\n", text.substr(text.size() - 14));
}

TEST(WriteA5E, DynamicLinesAndPeakTables) {
  A5EInput in = small_model();
  Model& M = MDL();
  State& S = STATE();
  M.IANMODE = 4;
  M.TIMEINT = 2;
  // The increment of the load case gives the output time step, and dtime below the actual one; the
  // two differ so that a mix-up would show.
  M.LCTAB(1).LCINC = 0.01;
  in.dtime = 0.005;
  in.time = 1.25;
  // Accelerations are divided by 9810 for printing: 981 becomes 0.1 g and -490.5 becomes -0.05 g.
  S.GACC(1) = 981.0;
  S.GACC(2) = -490.5;
  S.DYNSTATE(2, 2) = 9810.0 * 1.234;
  // With two decimals -123456789.00 needs 13 characters, more than the 11 of the field, so the
  // value is expected in exponent form, -0.123E+09. The value set just above prints as 1.23 in the
  // same row.
  S.DYNSTATE(4, 2) = -9810.0 * 123456789.0;  // does not fit F11.2
  // Moments are held in kN-mm and printed in kN-m, so 4000 and -3000 appear as 4.00 and -3.00.
  S.PEAKVAL.endMax(3, 1) = 4000, S.PEAKVAL.endMin(3, 1) = -3000;
  S.PEAKVAL.gaccMax(2) = 2 * 9810.0, S.PEAKVAL.gaccMin(2) = -9810.0;
  // A curvature is printed times 1000000, so 2.5e-6 appears as 2.500.
  S.PEAKVAL.defMax(3, 1) = 2.5e-6;
  std::string text = text_of(in);
  std::vector<std::string> l = lines_of(text);
  // Compares whole lines, including trailing blanks, so the expected texts must keep the blanks
  // after "g" and the exact spacing between columns.
  auto has = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  EXPECT_TRUE(has("                     Output Time Step        :   0.0100000 sec"));
  EXPECT_TRUE(has("                     Actual Time Step        :   0.0050000 sec"));
  EXPECT_TRUE(has("                     Elapsed Time            :   1.2500000 sec"));
  EXPECT_TRUE(has("                     Input Ground Acc-X      :   0.1000000 g  "));
  EXPECT_TRUE(has("                     Input Ground Acc-Y      :  -0.0500000 g  "));
  EXPECT_TRUE(has("               Time Integration       : Newmark's Linear Acc."));
  EXPECT_TRUE(has(B(21) + "  2" + B(6) + "       1.23" + B(6) + " -0.123E+09"));
  // Peak end forces of member 1: moments in kN-m.
  EXPECT_TRUE(has(B(2) + "  1" + "     0.00" + B(1) + "     0.00" + B(3) + "     0.00" + B(5) + "     0.00" + B(3) +
                  "     4.00" + B(3) + "    -3.00"));
  // Peak ground accelerations: only Y has peaks.
  EXPECT_FALSE(has("                     Max Input Ground Acc-X  :   0.0000000 g  "));
  // 2 * 9810 gives 2 g. The minimum is set with the opposite sign, so that swapped extremes would
  // be noticed.
  EXPECT_TRUE(has("                     Max Input Ground Acc-Y  :   2.0000000 g  "));
  EXPECT_TRUE(has("                     Min Input Ground Acc-Y  :  -1.0000000 g  "));
  // Peak deformations: PHI x 1000000 in the fifth and sixth value.
  const std::string z = "      0.000";
  EXPECT_TRUE(has("  1" + B(1) + z + B(1) + z + B(1) + z + B(2) + z + B(1) + "      2.500" + B(1) + z + B(1) + z + B(1) + z +
                  B(1) + z + B(1) + z));
  // The file ends with the two empty records after the peak accelerations.
  EXPECT_EQ("\n\n\n", text.substr(text.size() - 3));
}

TEST(WriteA5E, HeaderFieldsThatDoNotFitAreWidened) {
  struct Case {
    int stage, iter;
    double conv, factor;
    const char *stage_t, *iter_t, *conv_t, *factor_t;
  };
  // The first case holds values that just fit their fields, the second values just beyond them.
  // 999999 fills six places, while 1000000 is printed in full after an extra blank. A factor of
  // 9999.9994 rounds down to 9999.999 and still fits; 10000.0 needs one more character.
  const Case cases[] = {
      {999999, 999, 9.999999, 9999.9994, "999999", "999", "9.999999", "9999.999"},
      {1000000, 1000, 99.99999, 10000.0, " 1000000", " 1000", " 99.999990", "10000.000"},
  };
  for (const Case& c : cases) {
    A5EInput in = small_model();
    in.stage = c.stage;
    STATE().ITER = c.iter;
    in.conv = c.conv;
    MDL().LCTAB(1).LFCUR = c.factor;
    std::vector<std::string> l = lines_of(text_of(in));
    // Header lines are picked by position counted from 0, so l[14] is the fifteenth record. A
    // record added or removed above them shifts these numbers.
    EXPECT_EQ(std::string(21, ' ') + "Load Stage No.          : " + c.stage_t, l[14]);
    EXPECT_EQ(std::string(21, ' ') + "Iteration No.           : " + c.iter_t, l[15]);
    EXPECT_EQ(std::string(21, ' ') + "Convergence             : " + c.conv_t, l[16]);
    const std::string factor = c.factor_t;
    // The factor is the last thing on its line, so comparing the tail covers the widened number
    // without depending on where it starts.
    EXPECT_EQ(factor, l[26].substr(l[26].size() - factor.size()));
  }
}

TEST(WriteA5E, FailureNotesListEveryFlaggedMember) {
  A5EInput in = small_model();
  Model& M = MDL();
  State& S = STATE();
  // The value selects the wording: 2 gives SHEAR FAILURE, and the 1 that member 2 already has
  // gives FLEXURAL FAILURE. The separate shear and rupture lists below use their own flags for
  // each member.
  S.MEMFAIL(1) = 2;
  S.MSHEARFAIL(1) = 1;
  S.MSHEARFAIL(2) = 1;
  S.TRANSRUPT(2) = 1;
  in.shearfail = 1;
  in.transrupt = 1;
  in.barfrac = 0;
  in.longfrac = 0;
  std::string t = text_of(in);
  EXPECT_NE(std::string::npos, t.find("\n  MEMBER   1     SHEAR FAILURE   \n  MEMBER   2     FLEXURAL FAILURE\n"));
  // Only the first member listed has the label in front. The second is indented to line up with
  // it: 37 blanks plus the 12 characters of "MEMBER:    1" and 45 blanks plus the 4 of "   2" both
  // end in column 49.
  EXPECT_NE(std::string::npos, t.find("\n" + std::string(30, ' ') + "*** SHEAR FAILURE ***  \n\n" + std::string(37, ' ') +
                                      "MEMBER:    1\n" + std::string(45, ' ') + "   2\n"));
  EXPECT_NE(std::string::npos, t.find("\n" + std::string(23, ' ') + "  *** SMEARED TRANS. REINF. RUPTURE ***\n\n" +
                                      std::string(37, ' ') + "MEMBER:    2\n\n"));
  // The model still has a fractured layer and two fractured bars, yet no note appears: with the
  // indicators in the input at 0, the flags alone do not print one.
  EXPECT_EQ(std::string::npos, t.find("REBAR FRACTURE"));
  EXPECT_EQ(std::string::npos, t.find("LONG. REINF."));

  // A failed member above 99 keeps its number.
  (void)M;
  in = small_model();
  // Raising the member count is enough for the list to reach member 105. Its number makes the row
  // one character wider, 11 for "MEMBER  105" against 10 for "MEMBER   1", and the text behind it
  // moves right.
  MDL().NMEMB = 120;
  STATE().MEMFAIL(2) = 0;
  STATE().MEMFAIL(105) = 1;
  in.longfrac = in.barfrac = 0;
  t = text_of(in);
  EXPECT_NE(std::string::npos, t.find("\n  MEMBER  105     FLEXURAL FAILURE\n"));
}

TEST(WriteA5E, TransverseRuptureNoteNeedsTheIndicatorExactlyOne) {
  A5EInput in = small_model();
  STATE().TRANSRUPT(1) = 1;
  // The member's own flag is set, so only the indicator can hold the note back. With the indicator
  // at 1 a flagged member is listed, as the test before this one shows.
  in.transrupt = 2;
  EXPECT_EQ(std::string::npos, text_of(in).find("TRANS. REINF. RUPTURE"));
}

TEST(WriteA5E, TimeIntegrationLineNamesTheMethodThatRuns) {
  const std::pair<int, const char*> cases[] = {{1, "Newmark's Constant Acc."},
                                               {2, "Newmark's Linear Acc."},
                                               {3, "Wilson's Theta"},
                                               {0, "Newmark's Linear Acc."},
                                               {4, "Newmark's Linear Acc."}};
  for (const auto& c : cases) {
    A5EInput in = small_model();
    // The line belongs to dynamic runs, so a dynamic mode is needed for it to appear. Values
    // outside 1 to 3 are expected to name the linear acceleration method, the same as 2.
    MDL().IANMODE = 3;
    MDL().TIMEINT = c.first;
    EXPECT_NE(std::string::npos, text_of(in).find("\n               Time Integration       : " + std::string(c.second) + "\n"))
        << c.first;
  }
}

TEST(WriteA5E, ShearModeLines) {
  const char* const names[] = {"Shear Not Considered", "Uniform Shear Flow", "Uniform Shear Strain",
                               "Parabolic Shear Strain", "Modified Single Layer"};
  // Runs one step past each end of the names. For -1 and 5 the whole line must be absent, not just
  // the name; for 0 to 4 the line must be followed by two empty records.
  for (int s = -1; s <= 5; ++s) {
    A5EInput in = small_model();
    MDL().ISHEAR = s;
    std::string t = text_of(in);
    if (s >= 0 && s <= 4)
      EXPECT_NE(std::string::npos, t.find("\n               Shear Analysis Mode    : " + std::string(names[s]) + "\n\n\n"));
    else
      EXPECT_EQ(std::string::npos, t.find("Shear Analysis Mode")) << s;
  }
}

TEST(WriteA5E, LoadingConditionWithoutCasesAndWithFive) {
  A5EInput in = small_model();
  MDL().NLCASE = 0;
  std::string t = text_of(in);
  // With no load case the rule under the headings is followed directly by the three empty records
  // that close the table.
  EXPECT_NE(std::string::npos, t.find("---------------     ---------        -----------\n\n\n\n"));
  MDL().NLCASE = 5;
  // Starts at 2 because case 1 is already filled in. Case 5 has neither title nor name, so its row
  // is 54 blanks and then its factor.
  for (int j = 2; j <= 5; ++j) MDL().LCTAB(j).LFCUR = -j;
  t = text_of(in);
  EXPECT_NE(std::string::npos, t.find("\n" + B(54) + "-5.000\n\n\n\n"));
}

TEST(WriteA5E, WcrMaxColumnAndNumbersThatDoNotFit) {
  A5EInput in = small_model();
  State& S = STATE();
  S.CRACKFLAG(2) = 1;
  // 10.00 still fits the five-character column, while 100.00 does not and is widened with a blank
  // in front.
  S.MEMSECT(SECT_WCRMAX, 1) = 10.0;
  S.MEMSECT(SECT_WCRMAX, 2) = 100.0;
  std::vector<std::string> l = lines_of(text_of(in));
  // Several tables have rows that start with a member number, so the search begins below the units
  // line of the deformation table and skips one line after it. It gives an empty string when no
  // row is found.
  auto row = [&](const std::string& start) {
    for (size_t i = 0; i + 1 < l.size(); ++i)
      if (l[i].find("(me)        (me)       (me/m)") != std::string::npos) {
        for (size_t j = i + 2; j < l.size(); ++j)
          if (l[j].compare(0, start.size(), start) == 0) return l[j];
      }
    return std::string();
  };
  EXPECT_EQ("10.00", row("  1").substr(row("  1").size() - 5));
  EXPECT_EQ(" 100.00", row("  2").substr(row("  2").size() - 7));

  // A crack flag given by the caller decides the column.
  Tab1<int, MAXMEMB> none;
  // The list passed in replaces the one in the state. It is handed over by address, so it must
  // live until the text has been written. With all flags at 0 the crack width column disappears,
  // although both members are still flagged in the state.
  none.fill(0);
  in.crackflag = &none;
  l = lines_of(text_of(in));
  // Width of a row without the crack column: 3 for the number, three values of 12, one of 13 and
  // two of 12, 76 in all.
  EXPECT_EQ(3 + 12 * 3 + 13 + 12 * 2, static_cast<int>(row("  1").size()));
}

TEST(WriteA5E, DeepMemberCrackRows) {
  struct Case {
    int type;
    double angle;
    std::string row;  // empty: no row
  };
  // Type 2 prints the supplement of the angle: 0.7 rad is 40.11 degrees, and 180 - 40.11 gives
  // 139.89. Type 0 has no row. An angle of 0 still gets a row, but its last value does not fit and
  // is filled with asterisks.
  const Case cases[] = {
      {2, 0.7, "  139.89" + B(4) + "  0.48" + B(7) + "  1.04"},
      {0, 0.7, ""},
      {1, 0.0, "    0.00" + B(4) + "  0.00" + B(7) + "******"},
  };
  for (const Case& c : cases) {
    A5EInput in = small_model();
    STATE().DEEPRES(2).type = c.type;
    STATE().DEEPRES(2).angle = c.angle;
    STATE().DEEPRES(2).P2 = 0.002;
    std::string t = text_of(in);
    std::string head = B(23) + "  (deg)   " + "   (mm)   " + B(3) + "   (mm)   \n\n";
    // The last match is wanted because the crack table closes the file. What follows its headings
    // is then compared up to the very end, so surplus text fails as well.
    size_t at = t.rfind(head);
    ASSERT_NE(std::string::npos, at);
    std::string rest = t.substr(at + head.size());
    if (!c.row.empty())
      EXPECT_EQ(B(22) + c.row + "\n\n\n", rest) << c.type;
    else
      EXPECT_EQ("\n\n", rest) << c.type;
  }
}

TEST(WriteA5E, NoSectionBlocksWithoutOutputMembers) {
  A5EInput in = small_model();
  MDL().NMOUT = 0;
  std::string t = text_of(in);
  EXPECT_EQ(std::string::npos, t.find("MEMBER SECTION"));
  std::vector<std::string> l = lines_of(t);
  // The file now ends with the deformation row of member 2, which has no crack flag and so keeps
  // the width of 76. That the last entry is not empty also shows that no empty records follow it.
  EXPECT_EQ("  2", l.back().substr(0, 3));
  EXPECT_EQ(76u, l.back().size());
  EXPECT_EQ('\n', t.back());
}

}  // namespace

// A stand-alone run writes a stage's large text results while the next
// stage runs. One that cannot be written (a full disk) stops the run with
// the write error at the next output stage, or at the end of the run for
// the last stage, and the run never says it has completed; the files that
// were written hold what a run that writes at once gives.
TEST(WriteA5E, TextResultsThatCannotBeWrittenStopTheRun) {
  // An undisturbed run provides the files that the earlier stages of each failing run are compared
  // with.
  kxtest::JobFolder whole;
  whole.copy_example("cantilever");
  ASSERT_EQ(kxtest::run(whole).status, 0);
  // One stage in the middle of the run and the last one, since the failure is noticed at a
  // different point for each.
  for (int stage : {4, 10}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    kxtest::JobFolder d;
    d.copy_example("cantilever");
    const std::string n = stage < 10 ? "CANT_0" + std::to_string(stage) : "CANT_10";
    // The link takes the place of the stage's results file before the run starts. /dev/full can be
    // opened, but every write to it fails as on a full disk, so the error arises in writing and
    // not in opening.
    ASSERT_EQ(::symlink("/dev/full", d.path(n + ".A5E").c_str()), 0);
    kxtest::RunResult r = kxtest::run(d);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" I/O ERROR: CANNOT WRITE THE RESULTS FILE " + n + ".A5E"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EXECUTION IS TERMINATED.*"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("*PROGRAM EXECUTION IS COMPLETED*"), std::string::npos);
    // Stages before the failing one must be complete. k stays below 10, so a single leading zero
    // always gives the right name.
    for (int k = 1; k < stage; ++k) {
      const std::string e = "CANT_0" + std::to_string(k) + ".A5E";
      ASSERT_TRUE(d.exists(e)) << e;
      // All but the run-time line, which holds the elapsed seconds.
      auto masked = [](std::string s) {
        // Removes the text from the label up to, but not including, the line end, so the number of
        // lines stays the same and only the time is left out of the comparison.
        const size_t at = s.find("Analysis Run-Time");
        if (at != std::string::npos) s.erase(at, s.find('\n', at) - at);
        return s;
      };
      EXPECT_EQ(masked(d.read(e)), masked(whole.read(e))) << e;
    }
  }
}
