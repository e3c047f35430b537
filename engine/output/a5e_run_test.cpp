// Whole runs of the example cantilever: one text results file per output
// stage, holding the stage's results, and the results option that leaves
// them out.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "common/fortfmt.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

namespace {

using kxtest::JobFolder;
using namespace kx;


std::string stage_file(int s) {
  char b[32];
  std::snprintf(b, sizeof b, "CANT_%02d.A5E", s);
  return b;
}

// The row of a table that follows the line holding `title`, whose first
// word is `key`.
std::string row_after(const std::string& text, const std::string& title, const std::string& key) {
  std::istringstream in(text.substr(text.find(title)));
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream w(l);
    std::string first;
    if (w >> first && first == key) return l;
  }
  return std::string();
}

TEST(A5ERun, ElasticCantileverWritesEveryStageWithItsResults) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KX5.AUX", "Analysis Type", "4");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  const Model& M = MDL();
  const State& S = STATE();
  ASSERT_GT(M.NSTAGE, 1);
  for (int s = 1; s <= M.NSTAGE; ++s) {
    ASSERT_TRUE(d.exists(stage_file(s))) << s;
    EXPECT_NE(std::string::npos, r.out.find("\n\n  STORING RESULTS IN ASCII FILE  : " + stage_file(s) + "    \n")) << s;
    std::string t = d.read(stage_file(s));
    EXPECT_NE(std::string::npos, t.find("Load Stage No.          : " + fI(6, s) + "\n")) << s;
  }

  // The last stage's file holds the last stage's tables: the tip
  // deflection PL^3/3EI and the fixed-end reactions.
  std::string t = d.read(stage_file(M.NSTAGE));
  const double P = 5.0 * M.LCTAB(1).LFCUR, L = 3000.0;
  const double EI = M.MEMEC(1) * M.MTPROP(1).Ic * 0.001;
  const double tip = P * L * L * L / (3 * EI);
  std::string node4 = row_after(t, "JOINT DISPLACEMENTS", "4");
  EXPECT_EQ(FLine().X(18).I(3, 4).X(5).F(9, 3, tip).X(5).F(9, 3, S.DISP(11)).X(5).F(9, 5, S.DISP(12)).str(), node4);
  std::string sup = row_after(t, " SUPPORT REACTIONS ", "1");
  EXPECT_EQ(FLine().X(18).I(3, 1).X(5).F(9, 2, -P).X(5).F(9, 2, S.SUPREAC(2)).X(5).F(9, 2, P * L * 0.001).str(), sup);
  EXPECT_NE(std::string::npos, t.find(FLine().X(21).A("Load Series I.D.        : ").A(M.LSID).str() + "\n"));

  // Another analysis type: no compatibility forces, no member deformations
  // and no section blocks, the shear mode is not considered.
  EXPECT_EQ(std::string::npos, t.find("COMPATIBILITY FORCES\n"));
  EXPECT_EQ(std::string::npos, t.find("MEMBER DEFORMATIONS"));
  EXPECT_EQ(std::string::npos, t.find("MEMBER SECTION"));
  EXPECT_NE(std::string::npos, t.find("Shear Analysis Mode    : Shear Not Considered\n"));
}

TEST(A5ERun, ResultsOptionThreeWritesNoTextResults) {
  JobFolder d;
  d.copy_example("cantilever");
  set_value(d, "KX5.AUX", "Analysis Type", "4");
  set_value(d, "KOLVEX.JOB", "Results Files", "3");
  auto r = kxtest::run(d);
  ASSERT_EQ(0, r.status) << r.out;
  EXPECT_FALSE(d.exists("CANT_01.A5E"));
  EXPECT_EQ(std::string::npos, r.out.find("STORING RESULTS IN ASCII FILE"));
  EXPECT_NE(std::string::npos, r.out.find("STORING RESULTS IN BINARY FILE : CANT_01.A5R"));
}

}  // namespace
