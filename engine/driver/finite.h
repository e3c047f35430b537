// The guard against results that are no longer numbers: a displacement,
// member force, unbalance or stage result that is infinite or NaN stops the
// run with an "*ERROR* " line naming the load stage and the iteration, so
// that no results file is ever written from it.
#pragma once

namespace kx {

enum class ResultSet {
  displacements,  // DISP, after the solve (or the coupled exchange)
  end_forces,     // MEMEND, before the section analysis uses them
  section,        // unbalances, section forces and deformations, reactions
  stage,          // everything a results file takes, dynamic state included
};

// Stops the run when a value of the set is not finite.
void CHECKFINITE(ResultSet which);

}  // namespace kx
