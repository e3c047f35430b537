// Member geometry, lumped masses, the link-direction check and
// the equation numbering, against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>

#include "tables/geometry.h"
#include "tables/state.h"
#include "input/structure_testkit.h"

using namespace kx;
using namespace kxtest;

namespace {

// Runs GEOMASS and EQNUMBER as MAIN does (steps 5 and 13) after a
// structure read r; returns the stop status (0 when both returned, 99 for a
// stop with status 0) and the console.
Res geometry_after(const Res& r) {
  if (r.status != 0) return r;
  reset_geometry();
  reset_state();
  auto [out, st] = kxtest::captured(std::string("."), [] {
    GEOMASS();
    EQNUMBER();
  });
  return {st == -1 ? 0 : st == 0 ? 99 : st, out, true};
}

Res geometry_of(const S5& s) { return geometry_after(read_s5(s)); }

Res geometry_of_file(const std::string& path) {
  std::vector<std::string> lines;
  read_lines(path, lines);
  std::string text;
  for (auto& l : lines) text += l + "\n";
  return geometry_after(read_struct(text));
}

std::vector<int> eqnum() {
  std::vector<int> v;
  for (int k = 1; k <= GEO().NDOFT; ++k) v.push_back(GEO().EQNUM(k));
  return v;
}
std::vector<int> eqcum() {
  std::vector<int> v;
  for (int k = 1; k <= GEO().NDOFT; ++k) v.push_back(GEO().EQCUM(k));
  return v;
}

// A column 1-2 (type 1) with a link chain 2-3-4 (type 2, element type 9)
// above it; node coordinates given.
S5 column_with_link(double y1, double y2, bool reversed) {
  S5 s;
  s.nmtype = 2;
  s.nmemb = 3;
  s.nnode = 4;
  s.nodes = {"1 0 " + std::to_string(y1) + " /", "2 0 " + std::to_string(y2) + " /",
             "3 0 " + std::to_string(y2 + 150) + " 2 1 0 150 /"};
  s.members = {reversed ? "1 2 1 1 /" : "1 1 2 1 /", "2 2 3 2 2 1 1 /"};
  s.specs = {"1 30 /", "2 30 /"};
  s.types = {"1 4 2 0 0 0 0 0 0 0 0 0 1", "2 1 0 0 0 0 0 0 0 0 0 0 9"};
  s.layers = {"1 100 300 0 0 4", "2 400 300 0 0 1"};
  return s;
}

}  // namespace

TEST(Geometry, CantileverExample) {
  Res r = geometry_of_file(std::string(KX_EXAMPLES_DIR) + "/cantilever/CANT.S5R");
  ASSERT_EQ(r.status, 0) << r.out;
  const Geometry& G = GEO();
  EXPECT_EQ(G.NDOFT, 12);
  EXPECT_EQ(MDL().NSUPR, 3);
  EXPECT_EQ(G.NDOF, 9);
  // Node 1 fixed: its DOFs 1-3 are the restrained equations 10-12.
  EXPECT_EQ(eqnum(), (std::vector<int>{10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(eqcum(), (std::vector<int>{1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  for (int m = 1; m <= 3; ++m) {
    EXPECT_DOUBLE_EQ(G.MEMLEN(m), 1000.0);
    EXPECT_DOUBLE_EQ(STATE().MEMLEN(m), 1000.0);
    EXPECT_DOUBLE_EQ(G.MEMCOS(m), 0.0);
    EXPECT_DOUBLE_EQ(G.MEMSIN(m), 1.0);
  }
  // Half mass of a member: 150000 mm2 x 2400 kg/m3 x 1000 mm x 5e-10 = 180 kg.
  const double w = 150000.0 * 2400 * 1000 * 5e-10;
  EXPECT_DOUBLE_EQ(w, 180.0);
  EXPECT_DOUBLE_EQ(G.NODEMASS(1), 180.0);
  EXPECT_DOUBLE_EQ(G.NODEMASS(2), 360.0);
  EXPECT_DOUBLE_EQ(G.NODEMASS(3), 360.0);
  EXPECT_DOUBLE_EQ(G.NODEMASS(4), 180.0);
}

TEST(Geometry, FrameWithLinksAndMixedTypes) {
  Res r = geometry_of(frame());
  ASSERT_EQ(r.status, 0) << r.out;
  const Model& M = MDL();
  const Geometry& G = GEO();
  // Lengths and directions: column 2700 up, links 150 up, beam 4000 right,
  // truss 3000 up, diagonal 5000 at 3-4-5.
  const double len[7] = {0, 2700, 150, 150, 4000, 3000, 5000};
  const double cs[7] = {0, 0, 0, 0, 1, 0, 0.8}, sn[7] = {0, 1, 1, 1, 0, 1, 0.6};
  for (int m = 1; m <= 6; ++m) {
    EXPECT_DOUBLE_EQ(G.MEMLEN(m), len[m]) << m;
    EXPECT_NEAR(G.MEMCOS(m), cs[m], 1e-15) << m;
    EXPECT_NEAR(G.MEMSIN(m), sn[m], 1e-15) << m;
  }
  // Masses (kg): column 518.4, each link 28.8, beam (2500 kg/m3) 900,
  // truss 144, diagonal 240 per end.
  const double mass[7] = {0, 518.4 + 240, 518.4 + 28.8, 28.8 + 28.8, 28.8 + 900, 900 + 144 + 240, 144};
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(G.NODEMASS(n), mass[n], 1e-9) << n;
  // Members next to the chain: the column (+Y) and the beam (+X).
  EXPECT_EQ(G.LINKDIR(1), 2);
  EXPECT_EQ(G.LINKDIR(2), 1);
  EXPECT_EQ(G.LINKDIR(3), 0);
  // Node 6 is reached only by the truss (element type 2): its rotation is
  // restrained; node 5 is held by the beam.
  EXPECT_EQ(M.RESTR(3, 6), 1);
  EXPECT_EQ(M.RESTR(3, 5), 0);
  EXPECT_EQ(G.NDOFT, 18);
  EXPECT_EQ(M.NSUPR, 6);  // 5 in the file, plus the rotation of node 6
  EXPECT_EQ(G.NDOF, 12);
  EXPECT_EQ(eqnum(), (std::vector<int>{13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18}));
  EXPECT_EQ(eqcum(), (std::vector<int>{1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 6}));
}

TEST(Geometry, EquationNumberingTable) {
  struct Case {
    const char* what;
    std::vector<std::string> supports;
    int nsupn, nsupr;
    std::vector<int> eq, cum;
  } cases[] = {
      // Node 1 fixed, node 2 on a roller in Y: DOF 5 is the last restrained.
      {"roller inside", {"1 1 1 1 /", "2 0 1 0 /"}, 2, 4,
       {6, 7, 8, 1, 9, 2, 3, 4, 5}, {1, 2, 3, 3, 4, 4, 4, 4, 4}},
      {"pins", {"1 1 1 0 2 2 /"}, 2, 4, {6, 7, 1, 2, 3, 4, 8, 9, 5}, {1, 2, 2, 2, 2, 2, 3, 4, 4}},
      {"no supports", {}, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    S5 s;
    s.supports = c.supports;
    s.nsupn = c.nsupn;
    s.nsupr = c.nsupr;
    Res r = geometry_of(s);
    ASSERT_EQ(r.status, 0) << c.what << r.out;
    EXPECT_EQ(GEO().NDOFT, 9) << c.what;
    EXPECT_EQ(MDL().NSUPR, c.nsupr) << c.what;
    EXPECT_EQ(GEO().NDOF, 9 - c.nsupr) << c.what;
    EXPECT_EQ(eqnum(), c.eq) << c.what;
    EXPECT_EQ(eqcum(), c.cum) << c.what;
  }
}

TEST(Geometry, MixedTypeRotationRule) {
  // Frame member 1-2; trusses 2-3, 2-4, 3-4 (element type 2).
  S5 s;
  s.nmtype = 2;
  s.nmemb = 4;
  s.nnode = 4;
  s.nodes = {"1 0 0 3 1 1000 0 /", "4 1000 1000 /"};
  s.members = {"1 1 2 1 /", "2 2 3 2 /", "3 2 4 2 /", "4 3 4 2 /"};
  s.specs = {"1 30 /", "2 30 /"};
  s.types = {"1 4 2 0 0 0 0 0 0 0 0 0 1", "2 1 0 0 0 0 0 0 0 0 0 0 2"};
  s.layers = {"1 100 300 0 0 4", "2 100 100 0 0 1"};
  Res r = geometry_of(s);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().RESTR(3, 2), 0);  // held by the frame member
  EXPECT_EQ(MDL().RESTR(3, 3), 1);
  EXPECT_EQ(MDL().RESTR(3, 4), 1);
  EXPECT_EQ(MDL().NSUPR, 5);
  EXPECT_EQ(GEO().NDOF, 7);
  EXPECT_NEAR(GEO().MEMCOS(4), -std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(GEO().MEMSIN(4), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(GEO().MEMLEN(4), 1000 * std::sqrt(2.0), 1e-9);

  // The same frame with a frame member 3-4 instead: node 3 and 4 held.
  s.members[3] = "4 3 4 1 /";
  r = geometry_of(s);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().RESTR(3, 3), 0);
  EXPECT_EQ(MDL().RESTR(3, 4), 0);
  EXPECT_EQ(GEO().NDOF, 9);
}

TEST(Geometry, LinkDirectionCheck) {
  // From (0, 0) to (0, 300): +Y, code 2.
  Res r = geometry_of(column_with_link(0, 300, false));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(MDL().NLINKADJ, 1);
  EXPECT_EQ(GEO().LINKDIR(1), 2);

  // 49 mm long: 49 x (1/49) is not exactly 1 in double precision; the
  // tolerance |c - 1| <= 1e-9 accepts it.
  volatile double L = 49.0;
  EXPECT_NE(49.0 * (1.0 / L), 1.0);
  r = geometry_of(column_with_link(0, 49, false));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(GEO().LINKDIR(1), 2);
  EXPECT_NE(GEO().MEMSIN(1), 1.0);

  // Entered from the upper node to the lower one: -Y stops the run.
  r = geometry_of(column_with_link(0, 300, true));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " *ERROR* LINK ELEMENT IS NOT IN THE POSITIVE\n         DIRECTION.*\nPress Enter to continue.\n");
}

TEST(Geometry, ZeroLengthMember) {
  S5 s;
  s.nodes = {"1 0 0 2 1 0 1000 /", "3 0 1000 /"};
  Res r = geometry_of(s);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " *ERROR* MEMBER    2 HAS ZERO LENGTH.\n         EXECUTION IS TERMINATED.*\nPress Enter to continue.\n");
}
