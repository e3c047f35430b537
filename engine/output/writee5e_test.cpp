// The eigen results file on given modes, against files written by hand from
// its layout: a stand-alone run with Rayleigh damping and both mode shapes,
// and a coupled run without mode shapes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "output/writee5e.h"
#include "testkit/engine.h"

namespace {

using namespace kx;
using kxtest::B;
using kxtest::join;



using kxtest::InDir;

// Returns the lines that all three cases share, from the star box to the blank line after the
// damping ratios. Each test appends its own lines and joins the result. The structure name is
// fixed here as FRAME2, so each case has to set strname to that. x1 and x2 arrive as finished
// seven-character texts, for example "   5.00" for a ratio of 0.05.
std::vector<std::string> head(int n, int m1, int m2, const std::string& x1, const std::string& x2) {
  const std::string stars = B(12) + "* * * * * * * * * * * * * * * * * * * * * * * * * ";
  const std::string side = B(12) + "*" + B(47) + "*";
  // Right-justifies a number in four columns, so 5 becomes three blanks and "5". The padding count
  // is only meaningful for numbers of at most four characters.
  auto I4 = [](int v) {
    std::string s = std::to_string(v);
    return B(4 - static_cast<int>(s.size())) + s;
  };
  return {stars,
          side,
          B(12) + "*" + B(10) + "      K o l v e x 5 D      " + B(10) + "*",
          side,
          B(12) + "*  E I G E N   A N A L Y S I S   R E S U L T S  *",
          side,
          stars,
          "",
          "",
          B(13) + "Structure File Name                   : FRAME2" + B(14),
          B(13) + "Number of Modes Considered            : " + I4(n),
          B(13) + "Mode #1 for Rayleigh Damping          : " + I4(m1),
          B(13) + "Mode #2 for Rayleigh Damping          : " + I4(m2),
          B(13) + "Damping Ratio (%) for Mode #1         : " + x1,
          B(13) + "Damping Ratio (%) for Mode #2         : " + x2,
          ""};
}

TEST(EigenResults, StandAloneWithRayleighDampingAndModeShapes) {
  InDir in;
  // Five mass degrees of freedom: node 2 X and Y, node 3 Y only, node 4 X
  // and Y; node 1 is restrained.
  E5EInput e;
  // The largest magnitude is at a later component, so the vector is divided by that signed value,
  // -2.0, and the component itself becomes +1. The others turn into -0.25, -0.5, -0.125 and 0.75,
  // which are the numbers in the left half of the expected shape table.
  e.shape1 = {0.5, 1.0, -2.0, 0.25, -1.5};  // mode 2: largest -2.0 at component 3
  // Here the first component is the largest, and the divisor is its magnitude, +2, so the sign
  // stays: the vector becomes -1, 0.5, 0.25, -0.75 and 0.05.
  e.shape2 = {-2.0, 1.0, 0.5, -1.5, 0.1};   // mode 4: the first component is the largest
  e.n = 5;
  e.mass_coef = 0.3456;
  e.stiff_coef = 0.00123;
  e.mode1 = 2;
  e.mode2 = 4;
  e.xi1 = 0.05;
  e.xi2 = 0.02;
  e.massfac = 0;
  e.nnode = 4;
  e.dampopt = 1;
  e.period = {0.5, 0.25, 0.125, 0.0625, 1.5};
  e.ratio = {5.0, 3.21, 4.5, 2.0, 6.789};
  // Three entries per node, in the order X, Y, rotation. The non-zero ones, read in sequence, take
  // the components of the shape vectors one by one; node 3 has no X mass, so its third component
  // lands under Disp-y and Disp-x shows 0.000.
  e.dofmass = {0, 0, 0, 10, 10, 0, 0, 20, 0, 30, 30, 0};
  e.strname = "FRAME2";
  // Only the part before the blank goes into the file name, which gives LOADS1.E5E both on the
  // console and in the folder.
  e.lcname1 = "LOADS1 EXTRA";
  e.modelfmt = 1;
  WRITEE5E(e);

  EXPECT_EQ(in.con.str(), "\n  STORING EIGEN RESULTS IN ASCII FILE  : LOADS1.E5E     \n");
  std::vector<std::string> l = head(5, 2, 4, "   5.00", "   2.00");
  // Modes run down the left half first and then down the right. Five modes give three rows, with 1
  // to 3 on the left and 4 and 5 on the right, and the last row has no right half.
  std::vector<std::string> rest = {
      B(13) + "Rayleigh Damp. Coeff. for Mass  (1/s) :  0.346E+00",
      B(13) + "Rayleigh Damp. Coeff. for Stiff.  (s) :  0.123E-02",
      "", "", "",
      B(28) + "MODAL DAMPING RATIOS",
      B(28) + "********************",
      "",
      B(18) + "MODE  DAMPING (%)     MODE  DAMPING (%)",
      B(18) + "----  -----------     ----  -----------",
      B(17) + "   1" + B(3) + "    5.00" + B(7) + "   4" + B(3) + "    2.00",
      B(17) + "   2" + B(3) + "    3.21" + B(7) + "   5" + B(3) + "    6.79",
      B(17) + "   3" + B(3) + "    4.50",
      "", "",
      B(31) + "MODAL PERIODS",
      B(31) + "*************",
      "",
      B(18) + "MODE   PERIOD (s)     MODE   PERIOD (s)",
      B(18) + "----   ----------     ----   ----------",
      B(17) + "   1" + B(3) + " 0.500E+00" + B(5) + "   4" + B(3) + " 0.625E-01",
      B(17) + "   2" + B(3) + " 0.250E+00" + B(5) + "   5" + B(3) + " 0.150E+01",
      B(17) + "   3" + B(3) + " 0.125E+00",
      "", "",
      B(32) + "MODE SHAPES",
      B(32) + "***********",
      "",
      B(20) + "Mode   2" + B(18) + "Mode   4",
      B(13) + "---------------------      ---------------------",
      B(13) + "Node  Disp-x   Disp-y     Node  Disp-x    Disp-y",
      B(13) + "----  ------   ------     ----  ------    ------",
      // node 1 has no mass and no row (self-weight mass factor 0)
      B(11) + "   2" + B(2) + " -0.250" + B(2) + " -0.500" + B(5) + "   2" + B(2) + " -1.000" + B(2) + "  0.500",
      B(11) + "   3" + B(2) + "  0.000" + B(2) + "  1.000" + B(5) + "   3" + B(2) + "  0.000" + B(2) + "  0.250",
      B(11) + "   4" + B(2) + " -0.125" + B(2) + "  0.750" + B(5) + "   4" + B(2) + " -0.750" + B(2) + "  0.050"};
  l.insert(l.end(), rest.begin(), rest.end());
  EXPECT_EQ(in.dir.read("LOADS1.E5E"), join(l));
  // The two damping modes are normalised in place.
  EXPECT_EQ(e.shape1[2], 1.0);
  // The first component keeps its minus sign, which tells the two divisor rules apart: dividing by
  // the signed value would give +1 here.
  EXPECT_EQ(e.shape2[0], -1.0);
}

// An even number of modes fills both halves of every row: four modes give 1 and 2 on the left, 3
// and 4 on the right. The shapes and dofmass stay unset, since none of the expected lines draws on
// them.
TEST(EigenResults, CoupledRunWithoutModeShapes) {
  InDir in;
  E5EInput e;
  e.n = 4;
  e.mass_coef = 0;
  e.stiff_coef = 0.0318;
  e.mode1 = 1;
  e.mode2 = 0;
  e.xi1 = 0.05;
  e.xi2 = 0;
  e.nnode = 4;
  e.dampopt = 1;
  e.period = {2.0, 1.0, 0.5, 0.25};
  e.ratio = {5.0, 7.5, 12.0, 99.5};
  e.strname = "FRAME2";
  e.lcname1 = "LOADS1";
  // With format 2 the expected file ends after the periods, and the console line seen with format
  // 1 is absent too.
  e.modelfmt = 2;
  WRITEE5E(e);
  EXPECT_EQ(in.con.str(), "");
  std::vector<std::string> l = head(4, 1, 0, "   5.00", "   0.00");
  std::vector<std::string> rest = {
      B(13) + "Rayleigh Damp. Coeff. for Mass  (1/s) :  0.000E+00",
      B(13) + "Rayleigh Damp. Coeff. for Stiff.  (s) :  0.318E-01",
      "", "", "",
      B(28) + "MODAL DAMPING RATIOS",
      B(28) + "********************",
      "",
      B(18) + "MODE  DAMPING (%)     MODE  DAMPING (%)",
      B(18) + "----  -----------     ----  -----------",
      B(17) + "   1" + B(3) + "    5.00" + B(7) + "   3" + B(3) + "   12.00",
      B(17) + "   2" + B(3) + "    7.50" + B(7) + "   4" + B(3) + "   99.50",
      "", "",
      B(31) + "MODAL PERIODS",
      B(31) + "*************",
      "",
      B(18) + "MODE   PERIOD (s)     MODE   PERIOD (s)",
      B(18) + "----   ----------     ----   ----------",
      B(17) + "   1" + B(3) + " 0.200E+01" + B(5) + "   3" + B(3) + " 0.500E+00",
      B(17) + "   2" + B(3) + " 0.100E+01" + B(5) + "   4" + B(3) + " 0.250E+00"};
  l.insert(l.end(), rest.begin(), rest.end());
  EXPECT_EQ(in.dir.read("LOADS1.E5E"), join(l));
}

TEST(EigenResults, NoRayleighLinesWithoutRayleighDampingAndOneModeRows) {
  InDir in;
  E5EInput e;
  e.shape1 = {-3.0};
  e.n = 1;
  e.mode1 = 1;
  e.mode2 = 0;
  e.nnode = 2;
  // With this damping option the two coefficient lines disappear, while the mode numbers and
  // ratios in the head stay. Three blank lines still precede the first title: one from head() and
  // two from the list below.
  e.dampopt = 2;
  e.massfac = 1.0;  // every node gets a row
  e.period = {0.4};
  e.ratio = {5.0};
  // Only node 2 in Y carries mass, so the single component belongs there. Node 1 has none and
  // still gets a row of zeros, because massfac is not zero.
  e.dofmass = {0, 0, 0, 0, 5, 0};
  e.strname = "FRAME2";
  e.lcname1 = "LOADS1";
  WRITEE5E(e);
  std::vector<std::string> l = head(1, 1, 0, "   0.00", "   0.00");
  // With mode2 at 0 the heading still names a second mode, "Mode   0", but the rows below it stop
  // after the left half.
  std::vector<std::string> rest = {
      "", "",
      B(28) + "MODAL DAMPING RATIOS",
      B(28) + "********************",
      "",
      B(18) + "MODE  DAMPING (%)     MODE  DAMPING (%)",
      B(18) + "----  -----------     ----  -----------",
      B(17) + "   1" + B(3) + "    5.00",
      "", "",
      B(31) + "MODAL PERIODS",
      B(31) + "*************",
      "",
      B(18) + "MODE   PERIOD (s)     MODE   PERIOD (s)",
      B(18) + "----   ----------     ----   ----------",
      B(17) + "   1" + B(3) + " 0.400E+00",
      "", "",
      B(32) + "MODE SHAPES",
      B(32) + "***********",
      "",
      B(20) + "Mode   1" + B(18) + "Mode   0",
      B(13) + "---------------------      ---------------------",
      B(13) + "Node  Disp-x   Disp-y     Node  Disp-x    Disp-y",
      B(13) + "----  ------   ------     ----  ------    ------",
      // the only component is its own largest: divided by +3
      B(11) + "   1" + B(2) + "  0.000" + B(2) + "  0.000",
      B(11) + "   2" + B(2) + "  0.000" + B(2) + " -1.000"};
  l.insert(l.end(), rest.begin(), rest.end());
  EXPECT_EQ(in.dir.read("LOADS1.E5E"), join(l));
}

}  // namespace
