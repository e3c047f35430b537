#include "tables/geometry.h"

#include <cmath>
#include <memory>

#include "tables/tables.h"
#include <string>

#include "common/fortfmt.h"
#include "runtime/runtime.h"
#include "tables/state.h"

namespace kx {

namespace {
TableSet<Geometry>& holder() {
  static TableSet<Geometry> g;
  return g;
}

bool frame_or_deep(int metype) { return metype == 1 || metype == 8; }

// Node n is "held" when a member other than m of METYPE 1 or 8 ends there.
bool held(const Model& M, int m, int n) {
  for (int s = 1; s <= M.NMEMB; ++s)
    if (s != m && frame_or_deep(M.METYPE(s)) && (M.INC1(s) == n || M.INC2(s) == n)) return true;
  return false;
}

// The axis-parallel test of the link check: a tolerance, not exact equality
// (49 x (1/49) is 0.9999999999999999 in double precision).
bool is_one(double c) { return std::fabs(c - 1.0) <= 1e-9; }
}  // namespace

Geometry& GEO() { return *holder(); }
void reset_geometry() { holder().renew(); }

void GEOMASS() {
  Model& M = MDL();
  Geometry& G = GEO();

  // 1.
  G.NDOFT = 3 * M.NNODE;

  // Rotation restraints at nodes that only pin-ended element types reach.
  if (M.IMIXTYPE == 1) {
    for (int m = 1; m <= M.NMEMB; ++m) {
      if (frame_or_deep(M.METYPE(m))) continue;
      int i = M.INC1(m), j = M.INC2(m);
      bool hi = held(M, m, i), hj = held(M, m, j);
      if (!hi) M.RESTR(3, i) = 1;
      if (!hj) M.RESTR(3, j) = 1;
    }
  }

  // 3.
  G.NODEMASS.fill(0.0);

  // Lengths, directions and the half self-weight masses.
  for (int m = 1; m <= M.NMEMB; ++m) {
    int i = M.INC1(m), j = M.INC2(m), t = M.MEMTYPE(m);
    double dx = M.NODEX(j) - M.NODEX(i), dy = M.NODEY(j) - M.NODEY(i);
    double L = std::sqrt(dx * dx + dy * dy);
    if (L == 0)
      fatal({"*ERROR* MEMBER" + fI(5, m) + " HAS ZERO LENGTH.", "        EXECUTION IS TERMINATED.*"});
    double rl = 1.0 / L;
    G.MEMLEN(m) = L;
    STATE().MEMLEN(m) = L;
    G.MEMCOS(m) = dx * rl;
    G.MEMSIN(m) = dy * rl;
    double w = M.MTPROP(t).Ac * M.MTCONC(t).Dens * L * 5e-10;
    G.NODEMASS(i) += w;
    G.NODEMASS(j) += w;
  }

  // Direction codes of the members next to link chains.
  G.LINKDIR.fill(0);
  for (int q = 1; q <= M.NLINKADJ; ++q) {
    int m = M.LINKADJ(q);
    if (is_one(G.MEMCOS(m)))
      G.LINKDIR(q) = 1;
    else if (is_one(G.MEMSIN(m)))
      G.LINKDIR(q) = 2;
    else
      fatal({"*ERROR* LINK ELEMENT IS NOT IN THE POSITIVE", "        DIRECTION.*"});
  }
}

void EQNUMBER() {
  Model& M = MDL();
  Geometry& G = GEO();
  auto flag = [&](int k) { return M.RESTR((k - 1) % 3 + 1, (k - 1) / 3 + 1); };

  M.NSUPR = 0;
  G.EQCUM.fill(0);
  G.EQNUM.fill(0);
  for (int k = 1; k <= G.NDOFT; ++k) {
    int f = flag(k);
    G.EQCUM(k) = (k > 1 ? G.EQCUM(k - 1) : 0) + f;
    if (f != 0) ++M.NSUPR;
  }
  G.NDOF = G.NDOFT - M.NSUPR;
  for (int k = 1; k <= G.NDOFT; ++k)
    G.EQNUM(k) = flag(k) == 0 ? k - G.EQCUM(k) : G.NDOF + G.EQCUM(k);
}

}  // namespace kx
