// Link-element lists and chains.
#include <string>

#include "common/fortfmt.h"
#include "runtime/runtime.h"
#include "tables/model.h"
#include "input/structure.h"

namespace kx {

namespace {

bool is_link_member(const Model& M, int m) { return M.ELTYPE(M.MEMTYPE(m)) == 9; }

// True when node n is an end node of any link member.
bool on_link(const Model& M, int n) {
  for (int q = 1; q <= M.NLINKM; ++q) {
    int L = M.LINKMEM(q);
    if (M.INC1(L) == n || M.INC2(L) == n) return true;
  }
  return false;
}

[[noreturn]] void chain_capacity(const std::string& what, int W) {
  io_error(what, "(MEMBER NO.=" + fI(5, W) + ")");
}

}  // namespace

void BUILDLINKS() {
  Model& M = MDL();
  M.NLINKM = 0;
  M.NLINKADJ = 0;
  M.NLINKN = 0;
  M.LINKMEM.fill(0);
  M.LINKADJ.fill(0);
  M.LINKEND.fill(0);
  M.LINKNODES.fill(0);
  M.LINKTAG.fill(0);

  // Link members in member order (at most NMEMB <= 2000 of them).
  for (int m = 1; m <= M.NMEMB; ++m)
    if (is_link_member(M, m)) M.LINKMEM(++M.NLINKM) = m;

  // Ordinary members touching a link member, with the touching end.
  for (int m = 1; m <= M.NMEMB; ++m) {
    if (is_link_member(M, m)) continue;
    for (int q = 1; q <= M.NLINKM; ++q) {
      int L = M.LINKMEM(q);
      bool i1 = M.INC1(m) == M.INC1(L) || M.INC1(m) == M.INC2(L);
      bool i2 = M.INC2(m) == M.INC1(L) || M.INC2(m) == M.INC2(L);
      if (!i1 && !i2) continue;
      ++M.NLINKADJ;
      M.LINKADJ(M.NLINKADJ) = m;
      M.LINKEND(M.NLINKADJ) = i1 ? 1 : 2;
      break;
    }
  }

  // The chains from every touching end; one chain may be stored several
  // times, once per touching end.
  for (int q = 1; q <= M.NLINKADJ; ++q) {
    int m = M.LINKADJ(q);
    if (on_link(M, M.INC1(m))) LINKCHAIN(M.INC1(m), m);
    if (on_link(M, M.INC2(m))) LINKCHAIN(M.INC2(m), m);
  }
}

void LINKCHAIN(int S, int W) {
  Model& M = MDL();
  // Work list.
  int list[MAXCHAIN + 1] = {0};
  int n = 1;
  list[1] = S;
  auto listed = [&](int node) {
    for (int k = 1; k <= n; ++k)
      if (list[k] == node) return true;
    return false;
  };
  auto append = [&](int node) {
    if (n >= MAXCHAIN) chain_capacity("LINK CHAIN HAS MORE THAN " + std::to_string(MAXCHAIN) + " NODES", W);
    list[++n] = node;
  };

  // Walk forward from S, then backward from S again.
  for (int pass = 0; pass < 2; ++pass) {
    int current = S;
    bool grew = true;
    while (grew) {
      grew = false;
      for (int q = 1; q <= M.NLINKM; ++q) {
        int L = M.LINKMEM(q);
        int a = M.INC1(L), b = M.INC2(L);
        if (a == current && !listed(b)) {
          append(b);
          current = b;
          grew = true;
          break;
        }
        if (b == current && a != current && !listed(a)) {
          append(a);
          current = a;
          grew = true;
          break;
        }
      }
    }
  }

  // Order: vertical chains top node first, horizontal chains left node
  // first; coordinates compared exactly.
  for (int i = 1; i <= n - 1; ++i)
    for (int j = i + 1; j <= n; ++j) {
      double Xi = M.NODEX(list[i]), Yi = M.NODEY(list[i]);
      double Xj = M.NODEX(list[j]), Yj = M.NODEY(list[j]);
      if ((Xi == Xj && Yi < Yj) || (Yi == Yj && Xj < Xi)) {
        int t = list[i];
        list[i] = list[j];
        list[j] = t;
      } else if (Xi != Xj && Yi != Yj) {
        prompt_stop("ERROR: LINK ELEMENTS ARE NOT IN A LINE");
      }
    }

  // Append the chain (capacity checked before storing).
  if (M.NLINKN + n > MAXLINK)
    chain_capacity("MORE THAN " + std::to_string(MAXLINK) + " LINK CHAIN ENTRIES", W);
  for (int k = 1; k <= n; ++k) {
    M.LINKNODES(M.NLINKN + k) = list[k];
    M.LINKTAG(M.NLINKN + k) = W;
  }
  M.NLINKN += n;
}

}  // namespace kx
