/*
 * Sizes, clears and empties the solver's work arrays in the single Solution. ALLOCWORK reads the
 * member and equation counts, so both must be final first; clear_stiffness then restarts a pass
 * within the same storage.
 */
#include "tables/solution.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "tables/tables.h"

#include "tables/geometry.h"

namespace kx {

namespace {
TableSet<Solution> g_sol;
}

Solution& SOL() { return *g_sol; }

void reset_solution() { g_sol.renew(); }

void ALLOCWORK() {
  const Model& M = MDL();
  const Geometry& G = GEO();
  Solution& W = SOL();
  const int ndof = G.NDOF, ndoft = G.NDOFT, nsupr = ndoft - ndof;
  const bool dyn = dynamic_mode(M.IANMODE);
  int nz = dyn ? 48 * M.NMEMB + ndoft : 24 * M.NMEMB;
  // Static example: 10 members and 20 free equations give 24 x 10 + 20 = 260 entries.
  nz += ndof;                   // one diagonal entry per free equation
  // Without members, nz would equal ndof, one short of the row pointers that later overwrite
  // TRIPR.
  nz = std::max(nz, ndof + 1);  // room for the row pointers
  W.NTRIPCAP = nz;
  W.NTRIP = 0;
  // The extra element leaves index 0 unused for one-based access.
  W.TRIPV.assign(static_cast<size_t>(nz) + 1, 0.0);
  W.TRIPC.assign(static_cast<size_t>(nz) + 1, 0);
  W.TRIPR.assign(static_cast<size_t>(nz) + 1, 0);
  W.IWORK.assign(static_cast<size_t>(ndof) + 2, 0);
  W.IDIAG.assign(static_cast<size_t>(ndof) + 2, 0);
  W.LDKR = std::max(ndoft, 1);
  W.KR.assign(static_cast<size_t>(ndoft) * static_cast<size_t>(nsupr), 0.0);
  W.PRESW.assign(static_cast<size_t>(std::max(nsupr, 0)), 0.0);
  W.RHS.assign(static_cast<size_t>(std::max(ndoft, 1)), 0.0);
  W.REACW.assign(static_cast<size_t>(std::max(nsupr, 1)), 0.0);
  W.DYNW.assign(dyn ? static_cast<size_t>(ndoft) : 0, 0.0);
}

void clear_stiffness() {
  Solution& W = SOL();
  W.NTRIP = 0;
  // KR is empty when nothing is restrained, and memset must not receive a null pointer.
  if (!W.KR.empty()) std::memset(W.KR.data(), 0, W.KR.size() * sizeof(double));
}

void clear_stage_shear_tables() {
  Solution& W = SOL();
  W.LINKSHEAR.fill(0.0);
  W.MEMSHCNT.fill(0);
}

void release_work_arrays() {
  Solution& W = SOL();
  W.TRIPV = {};
  W.TRIPC = {};
  W.TRIPR = {};
  W.IWORK = {};
  W.IDIAG = {};
  W.KR = {};
  W.PRESW = {};
  W.RHS = {};
  W.REACW = {};
  W.DYNW = {};
  W.NTRIPCAP = W.NTRIP = 0;
  // Puts n and nnz back to -1, which no real matrix matches.
  W.ROWPLACES = Solution::RowPlaces();
}

}  // namespace kx
