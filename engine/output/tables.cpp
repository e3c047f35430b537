// Convergence factors, failure notes and the stage result tables of the text
// results file.

#include "tables/state.h"
#include "output/a5e_parts.h"
#include "output/convratio.h"

namespace kx {

namespace {

const double G = 9810.0;  // mm/s2 per g

// The underline repeats its character once per character of the heading, at the same indent, so it
// keeps fitting when a heading is reworded.
void title(TextBuf& out, int indent, const std::string& t, char under) {
  out.X(indent).A(t).end();
  out.X(indent).A(std::string(t.size(), under)).end();
}

// A node counts as restrained when at least one of its three RESTR entries is nonzero. The
// reaction tables use this to leave out free nodes.
bool restrained(int n) {
  const Model& M = MDL();
  return M.RESTR(1, n) != 0 || M.RESTR(2, n) != 0 || M.RESTR(3, n) != 0;
}

// Members or bar layers listed by number under a note: the first on a line
// with the label, the others alone in the number column.
void member_list(TextBuf& out, const Tab1<int, MAXMEMB>& flag, int nmemb) {
  // The blank line and the label wait for the first flagged member, so a list without one prints
  // nothing. Later numbers start after 45 blanks, which is 37 + 7 + 1, the columns before the
  // first number. With members 3 and 8 flagged, 8 stands right below 3.
  bool first = true;
  for (int m = 1; m <= nmemb; ++m) {
    // Only a flag of exactly 1 lists the member; other nonzero values are passed over.
    if (flag(m) != 1) continue;
    if (first) {
      out.empty();
      out.X(37).A("MEMBER:", 7).X(1).I(4, m).end();
      first = false;
    } else {
      out.X(45).I(4, m).end();
    }
  }
}

// Prints one layer or bar, with the member number only on the member's first line. The 53 blanks
// of a continuation line equal 31 + 7 + 1 + 4 + 2 + 6 + 2, the columns before k on the first line;
// a change to one of those widths must be carried over here.
void layer_line(TextBuf& out, bool first, int m, const char* label, int k, int flag) {
  // Both callers skip a flag of 0, so in practice a negative flag reads as compression and a
  // positive one as tension. Both words are 11 characters long to fill the field.
  const char* word = flag < 1 ? "Compression" : "Tension    ";
  if (first) {
    out.empty();
    out.X(31).A("MEMBER:", 7).X(1).I(4, m).X(2).A(label, 6).X(2).I(2, k).X(3).A(word, 11).end();
  } else {
    out.X(53).I(2, k).X(3).A(word, 11).end();
  }
}

}  // namespace

// The first five ratios are read from the state and IZ/IO from v, so write_a5e runs CONVRATIO and
// OUTVALS before this call.
void a5e_convergence_table(TextBuf& out, const OutVals& v) {
  const Model& M = MDL();
  const State& S = STATE();
  title(out, 30, "CONVERGENCE FACTORS", '*');
  out.empty();
  out.X(14).A("COMPATIBILITY FORCES", 20).X(15).A("EFFECTIVE STIFFNESSES", 21).end();
  out
               .X(4).A("M", 1).X(4).A("PU/PU\"", 6).X(5).A("SU/SU\"", 6).X(6).A("MU/MU\"", 6)
               .X(8).A("AX/AX\"", 6).X(6).A("IZ/IZ\"", 6).X(6).A("IZ/IO", 5).end();
  out.empty();
  for (int m = 1; m <= M.NMEMB; ++m)
    out
                 .X(2).I(3, m)
                 .X(3).F(7, 3, S.CONVFAC(CF_PU, m))
                 .X(3).F(7, 3, S.CONVFAC(CF_SU, m))
                 .X(5).F(7, 3, S.CONVFAC(CF_MU, m))
                 .X(7).F(7, 3, S.CONVFAC(CF_AX, m))
                 .X(5).F(7, 3, S.CONVFAC(CF_IZ, m))
                 .X(5).F(7, 3, v.IZIO(m)).end();
}

// Each note has its own condition, and several can appear in one file. The indicators in v and in
// only decide whether a heading is printed; the members, layers and bars below it are found by
// scanning the state.
void a5e_failure_notes(TextBuf& out, const A5EInput& in, const OutVals& v) {
  const Model& M = MDL();
  const State& S = STATE();

  if (M.IANTYPE == 1 && v.nfail != 0) {
    out.empty();
    out.X(23).A("*** ULTIMATE CAPACITY EXCEEDED ***").end();
    out.empty();
    for (int m = 1; m <= M.NMEMB; ++m) {
      // 2 means shear and 1 flexure; another value leaves the pointer null and the member is
      // skipped. Both texts are 19 characters, the width of the field they go to.
      const char* what = S.MEMFAIL(m) == 2 ? "   SHEAR FAILURE   " : S.MEMFAIL(m) == 1 ? "   FLEXURAL FAILURE" : nullptr;
      if (!what) continue;
      // Two columns for the number; a larger number keeps its digits.
      int w = m <= 99 ? 2 : static_cast<int>(std::to_string(m).size());
      out.X(2).A("MEMBER", 6).X(2).I(w, m).X(2).A(what, 19).end();
    }
  }

  if (in.shearfail != 0) {
    out.empty();
    out.X(30).A("*** SHEAR FAILURE ***  ").end();
    member_list(out, S.MSHEARFAIL, M.NMEMB);
  }

  if (in.longfrac != 0) {
    out.empty();
    out.X(23).A("*** SMEARED LONG. REINF. FRACTURE ***", 38).end();
    for (int m = 1; m <= M.NMEMB; ++m) {
      // Set again for each member, so that its first fractured layer carries the member number and
      // the following ones only the layer number.
      bool first = true;
      for (int L = 1; L <= S.layN(m); ++L) {
        // The sign of the flag is passed on, since layer_line chooses the word from it.
        int f = layer_view(m, L).smlFracC;
        if (f == 0) continue;
        layer_line(out, first, m, "LAYER:", L, f);
        first = false;
      }
    }
  }

  if (in.transrupt == 1) {
    out.empty();
    out.X(23).A("*** SMEARED TRANS. REINF. RUPTURE ***", 39).end();
    member_list(out, S.TRANSRUPT, M.NMEMB);
  }

  if (in.barfrac != 0) {
    out.empty();
    out.X(30).A("*** REBAR FRACTURE ***", 23).end();
    for (int m = 1; m <= M.NMEMB; ++m) {
      bool first = true;
      for (int k = 1; k <= S.barN(m); ++k) {
        int f = BAR(m, k).fracC;
        if (f == 0) continue;
        layer_line(out, first, m, "REBAR:", k, f);
        first = false;
      }
    }
  }
}

namespace {

// Restoring forces come from v and unbalanced ones from rows 4 to 6 of MEMFPAIR. Only the
// unbalanced moment is scaled by 0.001 to reach kN-m: a stored 12500 prints as 12.5, while v.MR is
// printed as it stands.
void compatibility_forces(TextBuf& out, const OutVals& v) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  title(out, 30, "COMPATIBILITY FORCES", '*');
  out.empty();
  out.X(15).A("RESTORING FORCES", 16).X(22).A("UNBALANCED FORCES", 17).end();
  out.X(4).A("M").X(9).A("NR").X(9).A("VR").X(10).A("MR").X(15).A("NU").X(10).A("VU").X(11).A("MU").end();
  out.X(13).A("(kN)").X(7).A("(kN)").X(7).A("(kN-m)").X(12).A("(kN)").X(8).A("(kN)").X(8).A("(kN-m)").end();
  out.empty();
  for (int m = 1; m <= M.NMEMB; ++m)
    out
                 .X(2).I(3, m)
                 .X(2).F(10, 1, v.NR(m)).X(2).F(10, 1, v.VR(m)).X(2).F(10, 1, v.MR(m))
                 .X(6).F(9, 1, S.MEMFPAIR(4, m)).X(4).F(9, 1, S.MEMFPAIR(5, m))
                 .X(4).F(9, 1, 0.001 * S.MEMFPAIR(6, m)).end();
}

// Rows 1 to 3 of MEMEND belong to the first end and 4 to 6 to the second, each as axial force,
// shear and moment. The moments are scaled by 0.001 for the kN-m column.
void member_end_forces(TextBuf& out) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  title(out, 31, "MEMBER END FORCES", '*');
  out.empty();
  out.X(4).A("M").X(6).A("N1").X(9).A("V1").X(9).A("M1").X(12).A("N2").X(10).A("V2").X(10).A("M2").end();
  out.X(10).A("(kN)").X(7).A("(kN)").X(6).A("(kN-m)").X(9).A("(kN)").X(8).A("(kN)").X(7).A("(kN-m)").end();
  out.empty();
  for (int m = 1; m <= M.NMEMB; ++m)
    out
                 .X(1).I(3, m)
                 .X(1).F(9, 2, S.MEMEND(1, m)).X(1).F(9, 2, S.MEMEND(2, m)).X(3).F(9, 2, 0.001 * S.MEMEND(3, m))
                 .X(5).F(9, 2, S.MEMEND(4, m)).X(3).F(9, 2, S.MEMEND(5, m)).X(3).F(9, 2, 0.001 * S.MEMEND(6, m)).end();
}

void support_reactions(TextBuf& out) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  out.X(30).A(" SUPPORT REACTIONS ").end();
  out.X(30).A(" " + std::string(17, '*') + " ").end();
  out.empty();
  out.X(18).A("NODE").X(7).A("X-REAC").X(8).A("Y-REAC").X(8).A("Z-REAC").end();
  out.X(30).A("(kN)", 4).X(10).A("(kN)", 4).X(9).A("(kN-m)", 6).end();
  out.empty();
  for (int n = 1; n <= M.NNODE; ++n) {
    if (!restrained(n)) continue;
    // Each node owns three consecutive entries, X, Y and Z, counted from 1. Node 4 gives k = 9 and
    // so entries 10, 11 and 12.
    int k = 3 * (n - 1);
    out
                 .X(18).I(3, n)
                 .X(5).F(9, 2, S.SUPREAC(k + 1)).X(5).F(9, 2, S.SUPREAC(k + 2)).X(5).F(9, 2, 0.001 * S.SUPREAC(k + 3)).end();
  }
}

void joint_displacements(TextBuf& out) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  title(out, 30, "JOINT DISPLACEMENTS", '*');
  out.empty();
  out.X(18).A("NODE").X(7).A("X-DSPL").X(8).A("Y-DSPL").X(8).A("Z-ROT", 6).end();
  out.X(30).A("(mm)", 4).X(10).A("(mm)", 4).X(9).A(" (Rad)", 6).end();
  out.empty();
  // Unlike the reactions, displacements are listed for restrained nodes too. The rotation gets
  // five decimals instead of three, as radians are small numbers.
  for (int n = 1; n <= M.NNODE; ++n) {
    int k = 3 * (n - 1);
    out.X(18).I(3, n).X(5).F(9, 3, S.DISP(k + 1)).X(5).F(9, 3, S.DISP(k + 2)).X(5).F(9, 5, S.DISP(k + 3)).end();
  }
}

// Nodal accelerations X and Y of the dynamic state (current values).
double acc_x(int n) { return STATE().DYNSTATE(2, n); }
double acc_y(int n) { return STATE().DYNSTATE(4, n); }

// The stored values are in mm/s2 and are divided by G for the g columns: 4905 prints as 0.50.
void joint_accelerations(TextBuf& out) {
  const Model& M = MDL();
  out.empty(2);
  title(out, 31, "JOINT ACCELERATIONS", '*');
  out.empty(2);
  out.X(22).A("NODE").X(8).A("X-ACC").X(12).A("Y-ACC").end();
  out.X(35).A("(g)").X(15).A("(g)").end();
  out.empty();
  for (int n = 1; n <= M.NNODE; ++n)
    out.X(21).I(3, n).X(6).F(11, 2, acc_x(n) / G).X(6).F(11, 2, acc_y(n) / G).end();
}

void member_deformations(TextBuf& out, const A5EInput& in) {
  const Model& M = MDL();
  const State& S = STATE();
  // A reference, so the caller's flags are read in place and must stay alive during the call.
  const Tab1<int, MAXMEMB>& crack = in.crackflag ? *in.crackflag : S.CRACKFLAG;
  title(out, 30, "MEMBER DEFORMATIONS", '*');
  out.empty();
  out.X(2).A("M").X(8).A("ECL").X(9).A("GXY").X(9).A("PHI").X(8).A("ESL-MAX").X(5).A("ESL-MIN")
               .X(5).A("EST-MAX").X(3).A("WCR-MAX").end();
  out.X(11).A("(me)        (me)       (me/m)       (me)        (me)        (me)       (mm)").end();
  out.empty();
  for (int m = 1; m <= M.NMEMB; ++m) {
    // The columns run ECL, GXY, PHI, but MEMDEF holds shear strain in row 3 and curvature in row
    // 2, hence the order 1, 3, 2. Strains times 1000 give me; curvature per mm needs 1000 for the
    // metre and 1000 for the milli, so 0.000002 prints as 2.000. The MEMSECT values are printed
    // unscaled.
    out.I(3, m)
        .X(1).F(11, 3, S.MEMDEF(1, m) * 1000.0)
        .X(1).F(11, 3, S.MEMDEF(3, m) * 1000.0)
        .X(1).F(11, 3, S.MEMDEF(2, m) * 1000000.0)
        .X(2).F(11, 3, S.MEMSECT(SECT_ESLMAX, m))
        .X(1).F(11, 3, S.MEMSECT(SECT_ESLMIN, m))
        .X(1).F(11, 3, S.MEMSECT(SECT_ESTMAX, m));
    // Without a crack flag the row ends after EST-MAX and the crack width column stays empty.
    if (crack(m) != 0) out.X(6).F(5, 2, S.MEMSECT(SECT_WCRMAX, m));
    out.end();
  }
}

// Prints the maxima and minima kept in PEAKVAL, with the same node indexing and unit factors as
// the tables of current values. Only the member deformations depend on IANTYPE; the other blocks
// appear on every call.
void peak_tables(TextBuf& out) {
  const Model& M = MDL();
  const PeakVal& P = STATE().PEAKVAL;

  out.empty(2);
  title(out, 28, "PEAK MEMBER END FORCES", '*');
  out.empty();
  out.X(4).A("M", 1).X(9).A("N1 (kN)", 7).X(16).A("V1 (kN)", 7).X(18).A("M1 (kN)", 7).end();
  out.X(11).A("MAX").X(7).A("MIN").X(8).A("MAX").X(10).A("MIN").X(10).A("MAX").X(9).A("MIN").end();
  out.empty();
  for (int m = 1; m <= M.NMEMB; ++m)
    out
                 .X(2).I(3, m)
                 .F(9, 2, P.endMax(1, m)).X(1).F(9, 2, P.endMin(1, m))
                 .X(3).F(9, 2, P.endMax(2, m)).X(5).F(9, 2, P.endMin(2, m))
                 .X(3).F(9, 2, 0.001 * P.endMax(3, m)).X(3).F(9, 2, 0.001 * P.endMin(3, m)).end();

  out.empty(2);
  out.X(26).A("PEAK SUPPORT REACTIONS", 24).end();
  // Text and underline are both 22 characters in a field of 24, so they are placed alike.
  out.X(26).A(std::string(22, '*'), 24).end();
  out.empty();
  out.X(4).A("NODE").X(9).A("X-REAC").X(15).A("Y-REAC").X(18).A("Z-REAC").end();
  out.X(18).A("(kN)").X(17).A("(kN)").X(19).A("(kN-m)").end();
  out.X(14).A("MAX").X(7).A("MIN").X(8).A("MAX").X(7).A("MIN").X(10).A("MAX").X(8).A("MIN").end();
  out.empty();
  for (int n = 1; n <= M.NNODE; ++n) {
    if (!restrained(n)) continue;
    int k = 3 * (n - 1);
    out
                 .X(3).I(3, n)
                 .X(3).F(9, 2, P.reacMax(k + 1)).X(1).F(9, 2, P.reacMin(k + 1))
                 .X(3).F(9, 2, P.reacMax(k + 2)).X(1).F(9, 2, P.reacMin(k + 2))
                 .X(3).F(9, 2, 0.001 * P.reacMax(k + 3)).X(1).F(9, 2, 0.001 * P.reacMin(k + 3)).end();
  }

  out.empty(2);
  title(out, 28, "PEAK JOINT DISPLACEMENTS", '*');
  out.empty();
  out.X(4).A("NODE").X(10).A("X-DSPL").X(16).A("Y-DSPL").X(15).A("Z-ROT", 6).end();
  out.X(19).A("(mm)").X(18).A("(mm)").X(16).A(" (Rad)").end();
  out.X(14).A("MAX").X(7).A("MIN").X(8).A("MAX").X(7).A("MIN").X(8).A("MAX").X(8).A("MIN").end();
  out.empty();
  for (int n = 1; n <= M.NNODE; ++n) {
    int k = 3 * (n - 1);
    out
                 .X(4).I(3, n)
                 .X(2).F(9, 3, P.dispMax(k + 1)).X(1).F(9, 3, P.dispMin(k + 1))
                 .X(3).F(9, 3, P.dispMax(k + 2)).X(1).F(9, 3, P.dispMin(k + 2))
                 .X(3).F(9, 5, P.dispMax(k + 3)).X(1).F(9, 5, P.dispMin(k + 3)).end();
  }

  out.empty(2);
  if (M.IANTYPE == 1) {
    title(out, 28, "PEAK MEMBER DEFORMATIONS", '*');
    out.empty();
    out.X(2).A("M").X(14).A("ECL").X(21).A("GXY").X(21).A("PHI").X(21).A("ESL").X(21).A("EST").end();
    out.X(16).A("(me)").X(20).A("(me)").X(19).A("(me/m)").X(19).A("(me)").X(20).A("(me)").end();
    // Blanks before each of the ten MAX and MIN headings, taken in pairs for the five quantities;
    // even positions are MAX.
    static const int gap[10] = {10, 8, 8, 8, 9, 8, 8, 8, 8, 8};
    for (int i = 0; i < 10; ++i) out.X(gap[i]).A(i % 2 == 0 ? "MAX" : "MIN", 4);
    out.end();
    out.empty();
    static const int sep[10] = {1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
    // One factor per quantity in heading order. Here shear strain is row 2 and curvature row 3,
    // unlike in MEMDEF, and the last two need no scaling.
    static const double scale[5] = {1000.0, 1000.0, 1000000.0, 1.0, 1.0};
    for (int m = 1; m <= M.NMEMB; ++m) {
      out.I(3, m);
      for (int q = 0; q < 5; ++q) {
        // Quantity q uses sep[2q] before its maximum and sep[2q + 1] before its minimum: for q = 1
        // these are 1 and 2 blanks, with factor 1000.
        out.X(sep[2 * q]).F(11, 3, P.defMax(q + 1, m) * scale[q]);
        out.X(sep[2 * q + 1]).F(11, 3, P.defMin(q + 1, m) * scale[q]);
      }
      out.end();
    }
  }

  out.empty(2);
  title(out, 28, "PEAK JOINT ACCELERATIONS", '*');
  out.empty();
  // Takes the acceleration in mm/s2 and divides it by G itself, so callers pass the stored peak:
  // 2943 prints as 0.3000000 g.
  auto gline = [&](const char* l, double v) { out.X(21).A(l).F(11, 7, v / G).X(1).A("g  ").end(); };
  // A direction whose maximum and minimum are both zero had no ground motion to report, and its
  // two lines are left out.
  if (P.gaccMax(1) != 0 || P.gaccMin(1) != 0) {
    gline("Max Input Ground Acc-X  : ", P.gaccMax(1));
    gline("Min Input Ground Acc-X  : ", P.gaccMin(1));
  }
  if (P.gaccMax(2) != 0 || P.gaccMin(2) != 0) {
    gline("Max Input Ground Acc-Y  : ", P.gaccMax(2));
    gline("Min Input Ground Acc-Y  : ", P.gaccMin(2));
  }
  out.empty();
  out.X(14).A("NODE").X(10).A("X-ACC").X(20).A("Y-ACC").end();
  out.X(29).A("(g)").X(22).A("(g)").end();
  out.X(24).A("MAX").X(8).A("MIN").X(11).A("MAX").X(9).A("MIN").end();
  out.empty();
  for (int n = 1; n <= M.NNODE; ++n)
    out
                 .X(13).I(3, n)
                 .X(2).F(11, 2, P.accMax(1, n) / G).X(1).F(11, 2, P.accMin(1, n) / G)
                 .X(3).F(11, 2, P.accMax(2, n) / G).X(1).F(11, 2, P.accMin(2, n) / G).end();
  out.empty(2);
}

}  // namespace

// Sets the order of the tables and which of them a run gets. Compatibility forces and member
// deformations need IANTYPE 1, joint accelerations a dynamic mode, and peaks a mode other than 1;
// the rest are always printed.
void a5e_result_tables(TextBuf& out, const A5EInput& in, const OutVals& v) {
  const Model& M = MDL();
  if (M.IANTYPE == 1) compatibility_forces(out, v);
  member_end_forces(out);
  support_reactions(out);
  joint_displacements(out);
  if (dynamic_mode(M.IANMODE)) joint_accelerations(out);
  // member_deformations starts with its title and no blank lines of its own, unlike the other
  // tables, so the gap is made here. It is printed even when that table is left out.
  out.empty(2);
  if (M.IANTYPE == 1) member_deformations(out, in);
  if (M.IANMODE != 1) peak_tables(out);
}

}  // namespace kx
