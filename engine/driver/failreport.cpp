// End-of-stage commit of the section state and the console reports of the
// failures the stage produced: fractured transverse, smeared and bar
// reinforcement, and members that fail in shear.
//
// Fracture flags are committed and every failure is reported at every stage,
// whatever the load-history option: otherwise a fractured bar would heal at
// the next stage and no failure would ever be seen. The option governs only
// the commit of the remaining (hysteretic) history; the strains that the
// strain rates of the next time step start from are kept either way.
#include <string>

#include "common/fortfmt.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "tables/model.h"
#include "tables/state.h"

namespace kx {

namespace {

// Heading switches: a kind's first line (of the stage or of the member)
// prints in the full form after an empty line, later lines in the short form.
struct Headings {
  bool trans = false, smlT = false, smlC = false;  // per member
  bool barT = false, barC = false, shear = false;  // per stage
};

// A fracture line of member m: its layer or bar layer k ("Layer:" or
// "Rebar:").
void line_item(bool& head, const char* text, int m, const char* what, int k) {
  if (!head) {
    con_line("");
    con_line(FLine().X(2).A(text).X(3).A("Member:").X(1).I(4, m).A(", ").A(what).X(1).I(3, k).str());
    head = true;
  } else {
    con_line(FLine().X(2).A(text).X(11).I(4, m).X(9).I(3, k).str());
  }
}

void line_shear(bool& head, int m) {
  const char* text = "SHEAR FAILURE:";
  if (!head) {
    con_line("");
    con_line(FLine().X(2).A(text).X(3).A("Member:").I(4, m).str());
    head = true;
  } else {
    con_line(FLine().X(2).A(text).X(10).I(4, m).str());
  }
}

}  // namespace

void STAGE_FAILURE_REPORTS(int) {
  Model& M = MDL();
  State& S = STATE();
  Solution& W = SOL();
  const bool history = M.MODELOPT(OPT_PREV_HISTORY) != 0;
  Headings h;
  for (int m = 1; m <= M.NMEMB; ++m) {
    const int t = M.MEMTYPE(m);
    h.trans = h.smlT = h.smlC = false;

    // A member without layer state of its own holds the start values in
    // every layer: its commit changes nothing and it reports no fracture.
    for (int L = 1; has_layers(m) && L <= S.layN(m); ++L) {
      LayerState& Ls = LAY(m, L);
      if (history) {
        commit_layer(Ls);
      } else {
        if (Ls.smlFracC == 0) Ls.smlFracC = Ls.smlFracT;
        // The strains of the step just ended are the strain-rate reference
        // of the next one, history or not.
        Ls.smlPrev = Ls.smlStrain;
        Ls.stPrev = Ls.estT;
      }
      if (Ls.transMark == 100.0) {
        S.MSHEARFAIL(m) = 1;
        S.TRANSRUPT(m) = 1;
        S.FAILIND(FAIL_TRANSRUPT) = 1;
        line_item(h.trans, "TRANS REINF FRACTURE:", m, "Layer:", L);
      }
      if (Ls.smlStrain == 100.0 || Ls.smlStrain == -100.0) {
        // The committed flag holds the sign of the reported fracture, which
        // the layer update reads.
        const int sg = Ls.smlStrain < 0 ? -1 : 1;
        Ls.smlFracC = sg;
        S.FAILIND(FAIL_LONGFRAC) = sg;
        if (sg < 0)
          line_item(h.smlC, "SMR LONG REINF FRACTURE-Comp:", m, "Layer:", L);
        else
          line_item(h.smlT, "SMR LONG REINF FRACTURE-Tens:", m, "Layer:", L);
      }
    }

    if (S.MEMFAIL(m) == 0) {
      const int c = W.MEMSHCNT(m);
      if (c >= 6 && S.MSHEARFAIL(m) == 0 && S.MEMSHWARN(m) == 0) {
        // First stage that ends with the counter tripped: a warning only.
        W.MEMSHCNT(m) = 0;
        S.MEMSHWARN(m) = 1;
      } else if (c > 5 || S.MSHEARFAIL(m) == 1) {
        con_item("SHEAR FAILURE " + std::to_string(m));
        S.FAILIND(FAIL_SHEAR) = 1;
        // The failure code of the result files: 2 is a shear failure.
        S.MEMFAIL(m) = MEMFAIL_SHEAR;
        M.MEMEC(m) = 0.01 * M.MTCONC(t).Ec;
        S.MEMCORN(m) = S.MEMCORM(m) = S.MEMCORV(m) = 0.0;
        line_shear(h.shear, m);
      }
    }

    for (int B = 1; B <= S.barN(m); ++B) {
      BarState& Bs = BAR(m, B);
      if (Bs.fracC == 0 && Bs.fracT != 0) Bs.fracC = Bs.fracT;
      const int f = Bs.fracC;
      if (f != 0) {
        S.FAILIND(FAIL_BARFRAC) = f;
        if (f < 1)
          line_item(h.barC, "BAR FRACTURE-Comp:", m, "Rebar:", B);
        else
          line_item(h.barT, "BAR FRACTURE-Tens:", m, "Rebar:", B);
      }
      if (history)
        commit_bar(Bs);
      else
        Bs.prev = Bs.strain;
    }
  }
}

}  // namespace kx
