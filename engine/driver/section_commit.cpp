/*
 * Walks every concrete layer and bar of each member: with the history option on the whole state is
 * committed, otherwise a fracture flag is copied only while its committed value is zero.
 */
#include "driver/section_commit.h"

#include "input/model.h"
#include "input/state.h"

namespace kx {

void COMMIT_SECTION_STATE() {
  const Model& M = MDL();
  State& S = STATE();
  const bool history = M.MODELOPT(OPT_PREV_HISTORY) != 0;
  for (int m = 1; m <= M.NMEMB; ++m) {
    for (int j = 1; j <= S.layN(m); ++j) {
      LayerState& L = LAY(m, j);
      if (history)
        commit_layer(L);
      else if (L.smlFracC == 0)
        L.smlFracC = L.smlFracT;
    }
    for (int k = 1; k <= S.barN(m); ++k) {
      BarState& B = BAR(m, k);
      if (history)
        commit_bar(B);
      else if (B.fracC == 0)
        B.fracC = B.fracT;
    }
  }
}

}  // namespace kx
