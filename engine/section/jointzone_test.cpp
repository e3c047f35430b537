// Joint zones on small frames filled into the tables: corners, tees,
// collinear pieces below a joint, loaded nodes and supports.
#include "section/jointzone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tables/geometry.h"
#include "input/loads.h"
#include "tables/model.h"
#include "tables/state.h"

using namespace kx;

namespace {

struct Node {
  double x, y;
  int rx = 0, ry = 0, rz = 0;
};
struct Memb {
  int i, j;
  double H;  // depth of the member's own type (mm)
};
// A nodal load of case 1: direction 1 X, 2 Y; gravity loads are also
// entered as gravity, prescribed displacements go to LCDISP.
struct Load {
  int node, dir;
  double value;
  enum Kind { nodal, gravity, displacement } kind = nodal;
};

struct Case {
  std::string name;
  std::vector<Node> nodes;
  std::vector<Memb> membs;
  std::vector<Load> loads;
  std::vector<int> expect;  // MEMSP per member
  double init = 0.0, final = 1.0;
};

std::vector<int> flags(const Case& c) {
  reset_model();
  reset_geometry();
  reset_state();
  reset_loads();
  Model& M = MDL();
  M.NNODE = static_cast<int>(c.nodes.size());
  for (int n = 1; n <= M.NNODE; ++n) {
    const Node& d = c.nodes[static_cast<size_t>(n - 1)];
    M.NODEX(n) = d.x;
    M.NODEY(n) = d.y;
    M.RESTR(1, n) = d.rx;
    M.RESTR(2, n) = d.ry;
    M.RESTR(3, n) = d.rz;
  }
  M.NMEMB = M.NMTYPE = static_cast<int>(c.membs.size());
  for (int m = 1; m <= M.NMEMB; ++m) {
    const Memb& b = c.membs[static_cast<size_t>(m - 1)];
    M.INC1(m) = b.i;
    M.INC2(m) = b.j;
    M.MEMTYPE(m) = m;
    M.ELTYPE(m) = M.METYPE(m) = 1;
    M.MTPROP(m).H = b.H;
  }
  M.NLCASE = 1;
  M.LCTAB(1).LCINIT = c.init;
  M.LCTAB(1).LCFINAL = c.final;
  GEOMASS();
  Loads& L = LDS();
  for (const Load& l : c.loads) {
    const int d = dof(l.node, l.dir);
    if (l.kind == Load::displacement) {
      L.LCDISP(d, 1) = l.value;
    } else {
      L.LCNODAL(d, 1) += l.value;
      if (l.kind == Load::gravity) L.LCGRAV(d, 1) += l.value;
    }
  }
  JOINTZONE(L.LCGRAV);
  std::vector<int> f;
  for (int m = 1; m <= M.NMEMB; ++m) f.push_back(M.MEMSP(m));
  return f;
}

// A column of depth 400 standing on a long column fixed at its foot, so that
// neither the support nor the joint rules touch the short piece on top.
std::vector<Node> stub_nodes() { return {{0, -3000, 1, 1, 1}, {0, 0}, {0, 200}}; }
std::vector<Memb> stub_membs() { return {{1, 2, 400}, {2, 3, 400}}; }

// A short vertical member (150 mm, depth 400) on a support (node 1),
// continued by a 100 mm piece of depth H and a long column.
Case support_case(const std::string& name, int rx, int ry, int rz, std::vector<int> expect, double H = 400) {
  return {name, {{0, 0, rx, ry, rz}, {0, 150}, {0, 250}, {0, 3250}},
          {{1, 2, 400}, {2, 3, H}, {3, 4, 400}}, {}, expect};
}

}  // namespace

TEST(JointZone, FlagsOfTheTypicalRegions) {
  const std::vector<Case> cases = {
      // Corner: zone length of the column 0.7 x 400 + 0.5 x 500 = 530 mm.
      {"corner, 300 mm column", {{0, 0, 1, 1, 1}, {0, 300}, {3000, 300}}, {{1, 2, 400}, {2, 3, 500}}, {}, {1, 0}},
      {"corner, 600 mm column", {{0, 0, 1, 1, 1}, {0, 600}, {3000, 600}}, {{1, 2, 400}, {2, 3, 500}}, {}, {0, 0}},
      // Tee: two collinear 100 mm pieces below the beam joint; the lower
      // piece is reached by the walk (200 <= 530), the long column is not.
      {"tee, collinear pieces",
       {{-3000, 300}, {0, 300}, {3000, 300}, {0, 200}, {0, 100}, {0, -2900, 1, 1, 1}},
       {{1, 2, 500}, {2, 3, 500}, {4, 2, 400}, {5, 4, 400}, {6, 5, 400}},
       {},
       {0, 0, 1, 1, 0}},
      // A V of equal cosines is not a joint; the same members meeting as a
      // roof (cosines of opposite sign) are.
      {"V of equal cosines", {{0, 0}, {300, 300}, {0, 600}}, {{1, 2, 700}, {3, 2, 700}}, {}, {0, 0}},
      {"roof of opposite cosines", {{0, 0}, {300, 300}, {600, 0}}, {{1, 2, 700}, {3, 2, 700}}, {}, {1, 1}},
      // Loaded nodes: a 200 mm stub under the loaded node.
      {"stub, X load", stub_nodes(), stub_membs(), {{3, 1, 5.0}}, {0, 1}},
      {"stub, Y load (vertical member along it)", stub_nodes(), stub_membs(), {{3, 2, 5.0}}, {0, 0}},
      {"stub, gravity only", stub_nodes(), stub_membs(), {{3, 2, -5.0, Load::gravity}}, {0, 0}},
      {"stub, X displacement", stub_nodes(), stub_membs(), {{3, 1, 1.0, Load::displacement}}, {0, 1}},
      {"stub, X load, both factors 0", stub_nodes(), stub_membs(), {{3, 1, 5.0}}, {0, 0}, 0.0, 0.0},
      // Supports.
      support_case("pinned", 1, 1, 0, {1, 1, 0}),
      support_case("roller, Y only", 0, 1, 0, {0, 0, 0}),
      support_case("Y and rotation", 0, 1, 1, {1, 1, 0}),
      support_case("X only", 1, 0, 0, {1, 1, 0}),
      // The walk from the support (running length 150 + 100) stops at a
      // piece of depth 200 (limit 140) but not at one of depth 400 (280).
      support_case("pinned, shallow piece above", 1, 1, 0, {1, 0, 0}, 200),
      // Nodes with two members of one direction, one of them short.
      {"continuous beam on a roller", {{-3000, 0, 1, 1, 1}, {0, 0, 0, 1, 0}, {200, 0}, {3200, 0}},
       {{1, 2, 400}, {2, 3, 400}, {3, 4, 400}}, {}, {0, 1, 0}},
      {"continuous column, X load", {{0, -3000, 1, 1, 1}, {0, 0}, {0, 200}, {0, 3200}},
       {{1, 2, 400}, {2, 3, 400}, {3, 4, 400}}, {{2, 1, 5.0}}, {0, 1, 0}},
      {"continuous column, Y load", {{0, -3000, 1, 1, 1}, {0, 0}, {0, 200}, {0, 3200}},
       {{1, 2, 400}, {2, 3, 400}, {3, 4, 400}}, {{2, 2, 5.0}}, {0, 0, 0}},
      // A horizontal stub on a support free in Y slides along its axis.
      {"horizontal stub, X only", {{0, 0, 1, 0, 0}, {200, 0}, {3200, 0, 1, 1, 1}}, {{1, 2, 400}, {2, 3, 400}}, {},
       {0, 0}},
      {"horizontal stub, Y only", {{0, 0, 0, 1, 0}, {200, 0}, {3200, 0, 1, 1, 1}}, {{1, 2, 400}, {2, 3, 400}}, {},
       {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(flags(c), c.expect) << c.name;
}

TEST(JointZone, FlagsAreNeverClearedAndManyMembersMayMeet) {
  // Twelve members meeting at one node (more than a fixed list of ten would
  // hold): every short one is in the joint zone of the deep beam.
  Case c{"star", {{0, 0}}, {}, {}, {}};
  for (int k = 0; k < 12; ++k) {
    const double a = k * 3.14159265358979323846 / 6.0;
    c.nodes.push_back({250 * std::cos(a), 250 * std::sin(a)});
    c.membs.push_back({1, k + 2, k == 0 ? 800.0 : 400.0});
    c.expect.push_back(1);
  }
  EXPECT_EQ(flags(c), c.expect);

  // A flag set before the call stays.
  Case corner{"corner", {{0, 0, 1, 1, 1}, {0, 600}, {3000, 600}}, {{1, 2, 400}, {2, 3, 500}}, {}, {0, 0}};
  flags(corner);
  MDL().MEMSP(2) = 1;
  JOINTZONE(LDS().LCGRAV);
  EXPECT_EQ(MDL().MEMSP(1), 0);
  EXPECT_EQ(MDL().MEMSP(2), 1);
}
