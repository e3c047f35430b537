/*
 * Checks the option names, the criterion names and the printed block against a second,
 * hand-written copy of the table. The first test asks for names one code at a time, the second
 * does the same for the criteria, and the third prints whole blocks and compares them line by
 * line. Because the expected table is separate from the one being tested, a change to a name,
 * label or position has to be made in both places. The order of kOptions matters only to the block
 * test, which pairs its entries with printed lines by index.
 */
#include "output/writeparam.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using namespace kx;

// One expected line. The word is given as a plain number instead of an OPT_ constant, so a changed
// constant value shows up as a failing lookup.
struct Option {
  int word;
  const char* label;
  std::vector<const char*> names;  // by code from 0; nullptr: no line
};

// The option lines in the order of the block, with the names of codes 0 up.
const std::vector<Option> kOptions = {
    {1, "Compression Base Curve : ",
     {"Linear", "Hognestad (Parabola)", "Popovics (NSC)", "Popovics (HSC)", "Hoshikuma et al", "Smith-Young",
      "Lee et al 2011 (FRC)", "Attard & Setunge 1996", "Samani & Attard 2012", "Elastic-Plastic"}},
    {2, "Compression Post-Peak  : ",
     {"Base Curve", "Modified Park-Kent", "Montoya 2003", "Popovics / Mander", "Hoshikuma et al", "Saenz / Spacone",
      "Lee et al 2011 (FRC)", "Attard & Setunge 1996", "Samani & Attard 2012", "Elastic-Plastic", nullptr,
      "Masonry - Park-Kent", "Masonry - Facconi 2012"}},
    {3, "Compression Softening  : ",
     {"Not Considered", "Drasken 1992-A", "Drasken 1992-B", "Drasken-Collins 1982", "Drasken-Collins 1986",
      "Drasken 1992-C", "Mehlhorn Et Al", "Maekawa Et Al", "Noguchi Et Al", "Masonry (Laurenco)"}},
    {4, "Tension Stiffening     : ",
     {"Not Considered", "Modified Bentz 2003", "Drasken 1982", "Collins-Mitchell 1987", "Bentz 1999",
      "Izumo-Maekawa 1992", "Tension Chord Model", "Lee 2010 (w/ Post-Yield)", "Fields-Bischoff 2004",
      "Kharal-Sheikh (Steel)", "Kharal-Sheikh (GFRP-A)", "Kharal-Sheikh (GFRP-V)", "Kharal-Sheikh (GFRP-C)"}},
    {14, "Tension Softening      : ",
     {"Not Considered", "Linear", "Bilinear", "Nonlinear (Yamamoto)", "Nonlinear (Hordijk)", "Exponential",
      "Custom (Strain Based)", "Custom (Crack Based)", "FRC (fib MC 2010)"}},
    {7, "Tension Splitting      : ", {"Not Considered", "Not Considered", "DeRoo 1995"}},
    {5, "Confinement Strength   : ",
     {"Not Considered", "Kupfer / Richart", "Montoya / Ottosen ", "Selby ", "Cui & Sheikh 2010"}},
    {6, "Concrete Dilatation    : ",
     {"Fixed Poisson Ratio", "Variable - Isotropic", "Variable - Orthotropic", "Montoya - Isotropic",
      "Montoya - Orthotropic", "Montoya w/ Limit - Iso", "Montoya w/ Limit - Ortho"}},
    {13, "Cracking Criterion     : ",
     {"Constant", "Mohr-Coulomb (Stress)", "Mohr-Coulomb (Strain)", "CEB-FIP Model", "Gupta Model",
      "M-C (w/ Strain History)", "M-C (Current Stress)"}},
    {8, "Crack Shear Check      : ", {"Not Considered", "Drasken-Collins 1986", "Gupta 1998"}},
    {11, "Crack Width Check      : ",
     {"Not Considered", "Crack Limit (Agg/5)", "Crack Limit (Agg/10)", "Crack Limit (10 mm)", "Crack Limit (5 mm)",
      "Crack Limit (2 mm)", "Crack Limit (1 mm)"}},
    {17, "Concrete Bond          : ",
     {"Perfect Bond", "Eligehausen Model", "Gan-Drasken Model", "Harjli Model", "Fujii Model",
      "Eligehausen (w/o Damage)", "Gan (w/o Damage)"}},
    {22, "Concrete Creep / Relax : ", {"Not Considered", "Not Considered", "Considered (Aux Input)"}},
    {12, "Concrete Hysteresis    : ",
     {"Linear - No Offsets", "Linear w/ Offsets", "Nonlinear w/ Offsets", "NL w/ Decay (Palermo)"}},
    {9, "Steel Hysteresis       : ",
     {"Linear", "Seckin (w/ Bauschinger)", "Elastic-Hardening (NL)", "Elastic-Hardening (3L)", "Elastic-Plastic (2L)",
      "Seckin (w/ Local Accum)", "Giuffre-Megegotto-Pinto", "Akkaya (Modified Pinto)", "Akkaya (Modified Seckin)"}},
    {18, "Rebar Dowel Action     : ", {"Not Considered", "Tassios (Crack Slip)", "Tassios (Strength)"}},
    {19, "Rebar Buckling         : ",
     {"Not Considered", "Refined D-M (Akkaya)", "Dhakal-Maekawa (2002)", "Asatsu Model"}},
    {10, "Previous Load History  : ", {"Not Considered", "Considered"}},
    {15, "Slip Distortion        : ",
     {"Not Considered", "Drasken-Lai", "Walraven", "Maekawa", "Ferche (Cyclic)", "Lee (FRC Cyclic)", "Hybrid-I Model",
      "Hybrid-II Model", "Hybrid-III Model", "Rotation Lag (5 deg)", "Rotation Lag (10 deg)",
      "Rotation Lag (15 deg)", "Masonry I"}},
    {23, "Strain Rate Effects    : ",
     {"Not Considered", "fib2010 - MalvarCrawford", "fib2010 - CEB (1988)", "fib2010 - CEB (1988)",
      "fib2010 - MalvarCrawford", "fib2010 - CEB (1988)", "fib1990 - n/c", "fib1990 - MalvarCrawford",
      "fib1990 - CEB (1988)"}},
    {24, "Structural Damping     : ", {"Not Considered", "Rayleigh Damping", "Alternative Damping"}},
    {16, "Geometric Nonlinearity : ", {"Not Considered", "Considered"}},
    {21, "Crack Spacing          : ",
     {"User Input Values", "CEB-FIP 1978 - Deformed", "CEB-FIP 1978 - Plain;P/S", "Eurocode 1991- Deformed",
      "Eurocode 1991- Plain;P/S", "Eurocode 2003- Deformed", "Eurocode 2003- Plain;P/S", "Beyer et al  - Deformed",
      "Kharal/Skeikh - GFRP-A", "Kharal/Skeikh - GFRP-V", "Kharal/Skeikh - GFRP-C", "CEB-FIB Variable (Sato)",
      "FE Deformation Based", "CEB-FIP 1978 - No Blend"}},
};

// Prints one block into a fresh buffer and splits it into lines. The line ends are dropped, and a
// blank line becomes an empty string, so the size of the result is the number of printed lines.
std::vector<std::string> block(int iconv, const Tab1<int, NMODELOPT>& opt) {
  TextBuf o;
  WRITEPARAM(o, iconv, opt);
  std::vector<std::string> v;
  // The stream gets its own std::string copy of the text, so reading does not depend on the
  // buffer's view.
  std::istringstream in(std::string(o.view()));
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

TEST(WriteParam, EveryCodeOfEveryOptionHasItsName) {
  for (const Option& o : kOptions) {
    // Guards the labels of this table; the block test then compares them with the printed ones,
    // which carries the width rule over to the real labels.
    ASSERT_EQ(25u, std::string(o.label).size()) << o.label;
    // Also the first code past the list: post-peak has 13 entries, counting the nullptr for code
    // 10, so 13 is the code expected to have no name.
    int n = static_cast<int>(o.names.size());
    // A nullptr entry is turned into an empty string before comparing, so a gap inside a list is
    // checked just like a code beyond its end.
    for (int code = 0; code < n; ++code)
      EXPECT_EQ(o.names[static_cast<size_t>(code)] ? o.names[static_cast<size_t>(code)] : "", model_name(o.word, code))
          << o.label << code;
    // Codes past the table, and -1, have no line.
    EXPECT_EQ("", model_name(o.word, n)) << o.label;
    EXPECT_EQ("", model_name(o.word, -1)) << o.label;
  }
  // Tension splitting: every code below 2 except -1 means no splitting.
  EXPECT_EQ("Not Considered", model_name(7, -2));
  EXPECT_EQ("", model_name(7, 3));
  // Words 20 and 25 have no row, so even code 0, which is named for each listed option, gives an
  // empty string.
  EXPECT_EQ("", model_name(20, 0));
  EXPECT_EQ("", model_name(25, 0));
}

TEST(WriteParam, CriterionNames) {
  // Indexed by code. The empty strings at 0 and 6 check the codes on either side of the named
  // range 1 to 5.
  const char* const names[] = {"", "Unbalanced Forces - Wgtd", "Displacements - Weighted", "Displacements - Maximum",
                               "Reactions - Weighted", "Reactions - Maximum", ""};
  for (int c = 0; c <= 6; ++c) EXPECT_EQ(names[c], criterion_name(c)) << c;
}

TEST(WriteParam, BlockLinesInOrder) {
  Tab1<int, NMODELOPT> opt;
  // Code 1 has a name in every option, so no line drops out. Words 20 and 25 are set as well but
  // add nothing.
  opt.fill(1);
  std::vector<std::string> l = block(3, opt);
  // Six heading lines, one criterion line and 23 option lines. This is an ASSERT because the
  // checks below index into l and must not run on a shorter vector.
  ASSERT_EQ(6u + 1u + 23u, l.size());
  EXPECT_EQ("", l[0]);
  EXPECT_EQ("", l[1]);
  EXPECT_EQ("", l[2]);
  EXPECT_EQ(std::string(30, ' ') + "ANALYSIS PARAMETERS", l[3]);
  EXPECT_EQ(std::string(30, ' ') + std::string(19, '*'), l[4]);
  EXPECT_EQ("", l[5]);
  EXPECT_EQ(std::string(15, ' ') + "Convergence Criteria   : Displacements - Maximum", l[6]);
  // The heading and criterion take l[0] to l[6], so option i is at l[7 + i], and the last one, i =
  // 22, at l[29]. Any swap of two rows fails here.
  for (size_t i = 0; i < kOptions.size(); ++i)
    EXPECT_EQ(std::string(15, ' ') + kOptions[i].label + kOptions[i].names[1], l[7 + i]);

  // The job reader's -1 in words 17, 21 and 22, no criterion, and an
  // unnamed code leave their lines out.
  opt(17) = opt(21) = opt(22) = -1;
  // 10 lies in the gap between codes 9 and 11 of the post-peak list.
  opt(2) = 10;
  opt(3) = 3;  // a trailing name blank is kept
  // Selects "Montoya / Ottosen ", whose stored name ends in a blank; the comparison with l[11]
  // below includes that blank.
  opt(5) = 2;
  // Criterion 6 has no name, so the option lines now start right after the heading, at l[6]
  // instead of l[7].
  l = block(6, opt);
  // Four of the 23 options are silent (words 2, 17, 21 and 22), which leaves 19, and there is no
  // criterion line to add.
  ASSERT_EQ(6u + 19u, l.size());
  EXPECT_EQ(std::string(15, ' ') + "Compression Base Curve : Hognestad (Parabola)", l[6]);
  // Softening follows the base curve directly because the post-peak line between them is gone.
  EXPECT_EQ(std::string(15, ' ') + "Compression Softening  : Drasken-Collins 1982", l[7]);
  // Tension stiffening, softening and splitting take l[8] to l[10], which puts confinement at
  // l[11].
  EXPECT_EQ(std::string(15, ' ') + "Confinement Strength   : Montoya / Ottosen ", l[11]);
  // The count alone would not show which options were dropped, so each line is searched for a part
  // of the four missing labels.
  for (const std::string& s : l) {
    EXPECT_EQ(std::string::npos, s.find("Concrete Bond"));
    EXPECT_EQ(std::string::npos, s.find("Crack Spacing"));
    EXPECT_EQ(std::string::npos, s.find("Creep"));
    EXPECT_EQ(std::string::npos, s.find("Post-Peak"));
  }
}

}  // namespace
