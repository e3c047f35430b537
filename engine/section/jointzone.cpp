#include "section/jointzone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tables/geometry.h"
#include "tables/loads.h"

namespace kx {

namespace {

// The members at every node, in member order. A node may have any number of
// members (the lists grow as needed).
struct NodeMembers {
  std::vector<std::vector<int>> at;
  explicit NodeMembers(const Model& M) : at(static_cast<size_t>(M.NNODE) + 1) {
    for (int m = 1; m <= M.NMEMB; ++m) {
      const int i = M.INC1(m), j = M.INC2(m);
      if (i >= 1 && i <= M.NNODE) at[static_cast<size_t>(i)].push_back(m);
      if (j >= 1 && j <= M.NNODE && j != i) at[static_cast<size_t>(j)].push_back(m);
    }
  }
  const std::vector<int>& operator()(int n) const { return at[static_cast<size_t>(n)]; }
};

double depth(const Model& M, int m) { return M.MTPROP(M.MEMTYPE(m)).H; }

bool is_short(const Model& M, const Geometry& G, int m) { return G.MEMLEN(m) <= 0.7 * depth(M, m); }

// Walks the chain of members from m away from node w, adding the length of
// every member reached to the running length s and marking it, until no
// further member meets the chain or s exceeds the limit: the fixed limit g
// when g > 0, otherwise 0.7 x the depth of the member just reached. The
// running length grows by a positive member length at every step, so the
// walk ends.
void walk(const Model& M, const Geometry& G, const NodeMembers& at, int m, int w, double s, double g,
          std::vector<char>& mark) {
  for (;;) {
    const int o = M.INC1(m) == w ? M.INC2(m) : M.INC1(m);
    int t = 0;
    for (int c : at(o))
      if (c != m) {
        t = c;
        break;
      }
    if (t == 0) return;
    s += G.MEMLEN(t);
    const double limit = g > 0.0 ? g : 0.7 * depth(M, t);
    if (s > limit) return;
    mark[static_cast<size_t>(t)] = 1;
    m = t;
    w = o;
  }
}

// One loaded-node or support entry: its node and its short members (0 for none).
struct Entry {
  int node, m1, m2;
};

void walk_entries(const Model& M, const Geometry& G, const NodeMembers& at, const std::vector<Entry>& entries,
                  std::vector<char>& mark) {
  for (const Entry& e : entries)
    for (int m : {e.m1, e.m2})
      if (m != 0) {
        mark[static_cast<size_t>(m)] = 1;
        walk(M, G, at, m, e.node, G.MEMLEN(m), 0.0, mark);
      }
}

}  // namespace

void JOINTZONE(const Tab2<double, MAXEQ, MAXLCASE>& LCGRAV) {
  Model& M = MDL();
  const Geometry& G = GEO();
  const Loads& L = LDS();
  const NodeMembers at(M);
  std::vector<char> mark(static_cast<size_t>(M.NMEMB) + 1, 0);

  // Joints: two or more members, not all of the same direction cosine
  // (compared exactly; two members of equal cosine and opposite sines, a V,
  // do not make a joint).
  std::vector<char> joint(static_cast<size_t>(M.NNODE) + 1, 0);
  for (int n = 1; n <= M.NNODE; ++n) {
    const std::vector<int>& ms = at(n);
    if (ms.size() < 2) continue;
    for (int m : ms)
      if (G.MEMCOS(m) != G.MEMCOS(ms.front())) joint[static_cast<size_t>(n)] = 1;
  }

  // Joint zones: each member of a joint is protected over 0.7 x its own
  // depth plus half the depth of the deepest member of another direction.
  for (int n = 1; n <= M.NNODE; ++n) {
    if (!joint[static_cast<size_t>(n)]) continue;
    for (int f : at(n)) {
      double b = 0.0;
      for (int t : at(n))
        if (std::fabs(std::fabs(G.MEMCOS(t)) - std::fabs(G.MEMCOS(f))) > 1e-4) b = std::max(b, depth(M, t));
      const double g = 0.7 * depth(M, f) + 0.5 * b + 1e-5;
      if (G.MEMLEN(f) <= g) mark[static_cast<size_t>(f)] = 1;
      if (G.MEMLEN(f) < g) walk(M, G, at, f, n, G.MEMLEN(f), g, mark);
    }
  }

  // Nodes loaded in X and in Y by nodal loads other than gravity or by
  // prescribed displacements, in the cases with a load factor.
  std::vector<int> loadedX, loadedY;
  for (int c = 1; c <= M.NLCASE; ++c) {
    if (M.LCTAB(c).LCINIT == 0.0 && M.LCTAB(c).LCFINAL == 0.0) continue;
    for (int d = 1; d <= G.NDOFT; ++d) {
      if (L.LCNODAL(d, c) == LCGRAV(d, c) && L.LCDISP(d, c) == 0.0) continue;
      const int node = (d - 1) / 3 + 1, dir = (d - 1) % 3 + 1;
      if (dir == 1) loadedX.push_back(node);
      if (dir == 2) loadedY.push_back(node);
    }
  }

  // Loaded-node entries: a node with one short member, or two members of
  // one direction with a short one, unless the members run along the load.
  std::vector<Entry> entries;
  auto loaded_entries = [&](const std::vector<int>& nodes, const Tab1<double, MAXMEMB>& k) {
    for (int n : nodes) {
      const std::vector<int>& ms = at(n);
      if (ms.size() == 1) {
        const int m = ms[0];
        if (is_short(M, G, m) && k(m) != 1.0) entries.push_back({n, m, 0});
      } else if (ms.size() == 2) {
        const int m1 = ms[0], m2 = ms[1];
        const bool s1 = is_short(M, G, m1), s2 = is_short(M, G, m2);
        if ((!s1 && !s2) || k(m1) != k(m2) || k(m1) == 1.0) continue;
        entries.push_back({n, s1 ? m1 : 0, s2 ? m2 : 0});
      }
    }
  };
  loaded_entries(loadedX, G.MEMCOS);
  loaded_entries(loadedY, G.MEMSIN);
  walk_entries(M, G, at, entries, mark);

  // Support entries, by the same rule, unless the support lets the short
  // member move freely along its own axis (and does not fix the rotation).
  entries.clear();
  for (int n = 1; n <= M.NNODE; ++n) {
    const int rx = M.RESTR(1, n), ry = M.RESTR(2, n), rz = M.RESTR(3, n);
    if (rx == 0 && ry == 0 && rz == 0) continue;
    if (joint[static_cast<size_t>(n)]) continue;
    const std::vector<int>& ms = at(n);
    if (ms.size() == 1) {
      const int m = ms[0];
      if (!is_short(M, G, m)) continue;
      if (rz != 1 && ((ry == 0 && G.MEMCOS(m) == 1.0) || (rx == 0 && G.MEMSIN(m) == 1.0))) continue;
      entries.push_back({n, m, 0});
    } else if (ms.size() == 2) {
      const int m1 = ms[0], m2 = ms[1];
      const bool s1 = is_short(M, G, m1), s2 = is_short(M, G, m2);
      if (!s1 && !s2) continue;
      if (G.MEMCOS(m1) != G.MEMCOS(m2)) continue;
      if (!(rz == 1 || ((ry != 0 || G.MEMCOS(m1) != 1.0) && (rx != 0 || G.MEMSIN(m1) != 1.0)))) continue;
      entries.push_back({n, s1 ? m1 : 0, s2 ? m2 : 0});
    }
  }
  // Support chains.
  walk_entries(M, G, at, entries, mark);

  // The flags.
  for (int m = 1; m <= M.NMEMB; ++m)
    if (mark[static_cast<size_t>(m)]) M.MEMSP(m) = 1;
}

}  // namespace kx
