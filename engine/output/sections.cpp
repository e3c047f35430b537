// Member section blocks of the text results file: average values, crack
// conditions, net strains, concrete stresses, reinforcement strains and
// stresses layer by layer, and the deep-member results.
#include <cmath>
#include <string>
#include <vector>

#include "os/threads.h"
#include "output/a5e_parts.h"
#include "tables/state.h"

namespace kx {

namespace {

// The layer tables use the shorter constant and the deep-member angle the longer one. They differ
// by about 3e-9, far below the printed decimals, but the layer-table test divides THETA1 by this
// same 57.29577951 to get the radians back.
const double RAD2DEG_LAYER = 57.29577951;
const double RAD2DEG = 57.29577951308232;

// Forces and deformations are not numbered alike: the moment is row 3 of MEMFPAIR, while its
// partner, the curvature, is row 2 of MEMDEF. Forces come in kN and moments in kN-mm, hence the
// 0.001. Curvature comes in 1/mm, so 5e-6 prints as 5.000 me/m.
void average_values(TextBuf& out, int m) {
  const State& S = STATE();
  out.X(14).A("MOMENT: ", 8).F(8, 1, 0.001 * S.MEMFPAIR(3, m)).A(" kN-m", 5)
               .X(9).A("CURVATURE:", 10).F(9, 3, S.MEMDEF(2, m) * 1000000.0).A(" me/m", 5).end();
  out.X(10).A("AXIAL LOAD: ", 12).F(8, 1, S.MEMFPAIR(1, m)).A(" kN", 3)
               .X(8).A("AXIAL STRAIN: ", 14).F(8, 3, S.MEMDEF(1, m) * 1000.0).A(" me", 3).end();
  out.X(15).A("SHEAR: ", 7).F(8, 1, S.MEMFPAIR(2, m)).A(" kN", 3)
               .X(8).A("SHEAR STRAIN: ", 14).F(8, 3, S.MEMDEF(3, m) * 1000.0).A(" me", 3).end();
}

// Rows come from OUTREC, which is indexed by the position p in the output list, not by the member
// number. The test finds the rows by the title, the units line and the single empty line after it,
// so these must keep their order.
void crack_conditions(TextBuf& out, int p, int ncl, bool legend) {
  out.empty(2);
  out.X(32).A("CRACK CONDITIONS").end();
  out.X(32).A(std::string(16, '-')).end();
  out.empty();
  out.X(20).A("NC", 2).X(5).A("WCR", 3).X(5).A("SCR", 3).X(5).A("VCI", 3).X(4).A("SLIP", 4)
               .X(3).A("STATE", 5).end();
  out.X(26).A("(mm)    (mm)    (MPa)   (mm)").end();
  out.empty();
  for (int L = 1; L <= ncl; ++L) {
    const LayerOut& r = OUTREC(p, L);
    // The state is stored as a floating value in crack[5]; the cast turns it into the one-digit
    // code that the legend explains.
    out.X(20).I(2, L).X(3).F(6, 2, r.crack[1]).X(2).F(6, 1, r.crack[2]).X(1).F(6, 2, r.crack[3])
                 .X(2).F(6, 2, r.crack[4]).X(5).I(1, static_cast<long long>(r.crack[5])).end();
  }
  if (legend) {
    out.empty();
    static const char* const lines[] = {"STATE 0: Layer uncracked",
                                        "      1: Tension Stiffening governs",
                                        "      2: Tension Softening governs",
                                        "      3: Reinf Reserve Capacity limited FC1",
                                        "      4: Crack Width Check limited FC2",
                                        "      5: VCImax limited FC1 (MCFT)"};
    for (const char* l : lines) out.X(20).A(l).end();
  }
}

// Three indices are in play and must not be swapped: m reaches the member's state, p its output
// record and t the section table of its type.
void net_strains(TextBuf& out, int m, int p, int t, int ncl) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  out.X(32).A("NET STRAINS", 16).end();
  out.X(32).A(std::string(11, '-'), 16).end();
  out.empty();
  out.X(4).A("NC").X(5).A("TEMP").X(5).A("ECT").X(8).A("EX").X(8).A("EY").X(7).A("GXY").X(8).A("E1")
               .X(8).A("E2").X(5).A("THETA1").X(5).A("E1T").X(6).A("E2T").X(6).A("EO1").X(6).A("EO2").X(6).A("SPC1")
               .X(5).A("SPC2").end();
  out.X(11).A("(C)      (me)      (me)      (me)     (me)       (me)      (me)     (Deg)").end();
  out.empty();
  double s1 = S.FACESTRAIN(1, m), s2 = S.FACESTRAIN(2, m);
  double D = M.MTPROP(t).H;
  for (int L = 1; L <= ncl; ++L) {
    const LayerOut& r = OUTREC(p, L);
    double c = M.LAYERTAB(L, t).yL;
    // The total strain varies linearly between the two face strains. With s1 = -0.001, s2 = 0.003
    // and c at a quarter of the depth D, it is -0.001 + 0.004 * 0.25 = 0. A section of zero depth
    // takes the first face's strain, which avoids the division.
    double ect = D != 0 ? (s1 + (s2 - s1) * c / D) * 1000.0 : s1 * 1000.0;
    // Direction 1 sits at index 4 and direction 2 at index 3, so E1 is printed from strain[4]
    // before E2 from strain[3]. The stress table has the same swap.
    out.X(4).I(2, L).X(3).F(6, 2, layer_view(m, L).temp).X(1).F(8, 3, ect)
        .X(2).F(8, 3, r.strain[1] * 1000.0)
        .X(2).F(8, 3, r.strain[2] * 1000.0)
        .X(2).F(8, 3, r.strain[5] * 1000.0)
        .X(2).F(9, 3, r.strain[4] * 1000.0)
        .X(2).F(9, 3, r.strain[3] * 1000.0)
        .X(2).F(7, 3, r.strain[6] * RAD2DEG_LAYER);
    // Indices 8 to 11 are strains and are scaled to thousandths; the next two are lengths and must
    // be printed unscaled.
    for (int q = 8; q <= 11; ++q) out.X(2).F(7, 3, r.strain[q] * 1000.0);
    for (int q = 12; q <= 13; ++q) out.X(2).F(7, 3, r.strain[q]);  // crack spacings (mm)
    out.end();
  }
}

// Two sources feed each row: the output record at p, and the member's layer state for the last
// columns but one, EXCR and FSLCR. Those are the same csL and csLs from which the longitudinal bar
// table takes its values at the crack.
void concrete_stresses(TextBuf& out, int m, int p, int ncl) {
  out.empty(2);
  out.X(32).A("CONCRETE STRESSES").end();
  out.X(32).A(std::string(17, '-')).end();
  out.empty();
  out.X(4).A("NC").X(6).A("FCX").X(7).A("FCY").X(7).A("VC").X(8).A("FC1").X(7).A("FC2").X(5).A("FC2/FP")
               .X(4).A("BETA").X(5).A("M12").X(6).A("EX").X(8).A("FSL").X(9).A("EXCR").X(7).A("FSLCR").X(7).A("TRY").end();
  out.X(11).A("(MPa)     (MPa)     (MPa)     (MPa)     (MPa)                                         "
                           "(MPa)                   (MPa)").end();
  out.empty();
  for (int L = 1; L <= ncl; ++L) {
    const LayerOut& r = OUTREC(p, L);
    const LayerState& ls = layer_view(m, L);
    out
                 .X(4).I(2, L)
                 .X(1).F(9, 3, r.stress[1]).X(1).F(9, 3, r.stress[2]).X(1).F(9, 3, r.stress[5])
                 .X(1).F(9, 3, r.stress[4]).X(1).F(9, 3, r.stress[3]).X(1).F(9, 3, r.stress[7])
                 .X(4).F(4, 2, r.stress[6]).X(5).F(5, 2, r.stress[9])
                 .X(1).F(9, 3, r.strain[14] * 1000.0).X(1).F(9, 3, r.stress[8])
                 .X(1).F(10, 3, ls.csL * 1000.0).X(1).F(10, 2, ls.csLs).X(1).F(10, 3, r.stress[11]).end();
  }
}

// The exact comparison works because 100 is a marker that is stored, not computed; as a strain it
// would mean 10000 percent. A marker that has been averaged or scaled is no longer recognised
// here.
bool fracture_marker(double strain) { return strain == 100.0 || strain == -100.0; }

// The average strain is interpolated from the face strains as in the net strain table, while the
// stress comes from the bar's own state. The values at the crack belong to concrete layers and are
// looked up through the bar's layer number.
void longitudinal_reinforcement(TextBuf& out, int m, int t, int ncl, int nsl) {
  const Model& M = MDL();
  const State& S = STATE();
  out.empty(2);
  out.X(22).A("LONGITUDINAL REINFORCEMENT STRAINS & STRESSES").end();
  out.X(22).A(std::string(45, '-')).end();
  out.empty();
  out.X(39).A("AVERAGE", 7).X(18).A("AT CRACK", 8).end();
  out.X(3).A("NS").X(7).A("DEPTH").X(6).A("TEMP").X(7).A("STRAIN").X(5).A("STRESS").X(8).A("STRAIN")
               .X(6).A("STRESS").X(7).A("FORCE").end();
  out.X(13).A("(mm)      (C)         (me)       (MPa)         (me)        (MPa)        (kN)").end();
  out.empty();
  double s1 = S.FACESTRAIN(1, m), s2 = S.FACESTRAIN(2, m);
  double D = M.MTPROP(t).H;
  for (int k = 1; k <= nsl; ++k) {
    const RebarLayer& b = M.REBARTAB(k, t);
    const BarState& bs = BAR(m, k);
    double y = b.Ys;
    double strain = D != 0 ? (s1 + (s2 - s1) * y / D) * 1000.0 : s1 * 1000.0;
    double stress = bs.stress;
    // Area in mm2 times stress in MPa gives N, so 1500 mm2 at 400 MPa prints as 600.00 kN.
    double force = b.As * stress * 0.001;

    // At the crack: the concrete layer of the bars or the one above it.
    double ce = 0, cs = 0;
    if (ncl > 0) {
      // The layer number is clamped to the layers available: with ncl = 20, 0 becomes 1 and 25
      // becomes 20. The first layer has none above it and serves as its own neighbour. Without
      // concrete layers the crack values stay zero.
      int a = b.conc < 1 ? 1 : (b.conc > ncl ? ncl : b.conc);
      int u = a > 1 ? a - 1 : 1;
      const LayerState& la = layer_view(m, a);
      const LayerState& lu = layer_view(m, u);
      // Upper edge of layer a: a centre at 75 and a thickness of 50 put it at 50. A bar at 40 then
      // takes the layer above, a bar at 60 layer a, and a bar at exactly 50 lies on the boundary
      // and needs both.
      double edge = M.LAYERTAB(a, t).yL - M.LAYERTAB(a, t).Dc / 2.0;
      if (y < edge) {
        ce = lu.csL, cs = lu.csLs;
      } else if (y > edge) {
        ce = la.csL, cs = la.csLs;
      } else if (fracture_marker(la.csL)) {
        // On the boundary a marker in either layer wins over averaging, since the mean of 100 and
        // 0.002 would be 50.001, neither a marker nor a real strain. Layer a is asked first.
        ce = la.csL, cs = la.csLs;
      } else if (fracture_marker(lu.csL)) {
        ce = lu.csL, cs = lu.csLs;
      } else {
        ce = 0.5 * (la.csL + lu.csL), cs = 0.5 * (la.csLs + lu.csLs);
      }
    }
    out
                 .X(2).I(2, k).X(6).F(7, 1, y).X(3).F(7, 2, bs.temp)
                 .X(5).F(10, 3, strain).X(4).F(7, 2, stress)
                 .X(5).F(10, 3, ce * 1000.0).X(4).F(7, 2, cs).X(4).F(9, 2, force).end();
  }
}

// Average values come from the output record, values at the crack from the layer state, so both
// must describe the same layer L.
void transverse_reinforcement(TextBuf& out, int m, int p, int ncl) {
  out.empty(2);
  out.X(26).A("TRANSVERSE REINFORCEMENT STRAINS & STRESSES").end();
  out.X(26).A(std::string(43, '-')).end();
  out.empty();
  out.X(36).A("AVERAGE", 7).X(16).A("AT CRACK", 8).end();
  out.X(21).A("NC").X(8).A("STRAIN").X(5).A("STRESS").X(6).A("STRAIN").X(6).A("STRESS").end();
  out.X(32).A("(me)       (MPa)       (me)        (MPa)").end();
  out.empty();
  for (int L = 1; L <= ncl; ++L) {
    const LayerOut& r = OUTREC(p, L);
    const LayerState& ls = layer_view(m, L);
    double ce = ls.csT * 1000.0;
    // The marker 100 scales to exactly 100000.0, whose text 100000.000 needs ten characters where
    // the field has nine; 99999.990 just fits.
    if (ce == 100000.0) ce = 99999.99;  // the rupture marker, kept inside F9.3
    out
                 .X(20).I(2, L).X(6).F(9, 3, r.strain[7] * 1000.0).X(4).F(7, 2, r.stress[10])
                 .X(4).F(9, 3, ce).X(4).F(7, 2, ls.csTs).end();
  }
}

// Results in DEEPRES are in N and mm, so moments are scaled by 1e-6 and forces by 1e-3: 2.5e8 N-mm
// prints as 250.0 kN-m. The total shear comes from MEMFPAIR instead, already in kN, and is not
// scaled.
void deep_member(TextBuf& out, int m) {
  const State& S = STATE();
  const DeepRes& d = S.DEEPRES(m);
  out.empty(2);
  out.X(33).A("DEEP BEAM ELEMENT RESULTS").end();
  out.X(33).A(std::string(25, '*')).end();
  out.empty();
  out.X(20).A("MOMENT1: ", 8).F(8, 1, d.MOMENT1 * 0.000001).A(" kN-m", 5).X(9).A("THETA1", 6)
               .F(8, 2, d.THETA1 * 1000.0).A("milli-rad", 10).end();
  out.X(20).A("MOMENT2: ", 8).F(8, 1, d.MOMENT2 * 0.000001).A(" kN-m", 5).X(9).A("THETA2", 6)
               .F(8, 2, d.THETA2 * 1000.0).A("milli-rad", 10).end();
  out.X(22).A("SHEAR: ", 6).F(8, 1, S.MEMFPAIR(2, m)).A(" kN  ", 5).X(9).A("DELTAC", 6)
               .F(8, 2, d.DELTAC).X(1).A("mm   ", 2).end();

  out.empty(2);
  out.X(33).A("SHEAR RESISTANCE FORCES", 25).end();
  out.X(33).A(std::string(23, '-'), 25).end();
  out.empty();
  out.X(20).A("VCLZ", 8).X(6).A(" VS ", 8).X(6).A("VCI", 8).X(6).A(" VD ", 8).end();
  out.X(20).A("(KN)", 8).X(6).A("(KN)", 8).X(6).A("(KN)", 8).X(6).A("(KN)", 8).end();
  out.empty();
  out.X(20).F(8, 2, d.VCLZ * 0.001).X(6).F(8, 2, d.VS * 0.001).X(6).F(8, 2, d.VCI * 0.001)
               .X(6).F(8, 2, d.VD * 0.001).end();

  out.empty(2);
  out.X(33).A("   CRACK CONDITIONS    ", 25).end();
  out.X(33).A("   ----------------    ", 25).end();
  out.empty();
  out.X(23).A("  ANGLE   ", 10).A("   SLIP   ", 10).X(3).A("WCR AT H/2", 10).end();
  out.X(23).A("  (deg)   ", 10).A("   (mm)   ", 10).X(3).A("   (mm)   ", 10).end();
  out.empty();
  // For other types the headings stand without a row below them.
  if (d.type == 1 || d.type == 2) {
    double th = d.angle;
    // Type 2 is printed as the supplement: 0.6 rad gives 34.38 degrees for type 1 and 145.62 for
    // type 2. The slip and width below keep using the unmirrored th.
    double angle = d.type == 1 ? th * RAD2DEG : 180.0 - th * RAD2DEG;
    double P = d.type == 1 ? d.P1 : d.P2;
    double slip = d.DELTAC * std::sin(th);
    out.X(22).F(8, 2, angle).X(4).F(6, 2, slip).X(7);
    // A crack at angle 0 has no finite width at mid-height: the field
    // shows that the value does not fit.
    if (std::sin(th) != 0)
      out.F(6, 2, P * d.Q / (2.0 * std::sin(th)) + d.DELTAC * std::cos(th));
    else
      out.A(std::string(6, '*'));
    out.end();
  }
  out.empty(2);
}

// The block of listed member p (member m of type t); the first block
// carries the crack-state legend.
void member_block(TextBuf& out, int p, int m, int t, bool first) {
  const Model& M = MDL();
  const State& S = STATE();
  // The loops read both the output record and the layer state, so they stop at the smaller count:
  // 20 recorded layers and 18 state layers print 18 rows.
  int ncl = S.outN(p) < S.layN(m) ? S.outN(p) : S.layN(m);
  int nsl = S.barN(m);

  out.empty(2);
  out.X(23).A("MEMBER SECTION STRESSES AND STRAINS").end();
  out.X(23).A(std::string(35, '*')).end();
  out.X(33).A("AVERAGE VALUES").end();
  out.empty();
  out.X(34).A("MEMBER : ", 9).I(3, m).end();
  out.empty();
  average_values(out, m);
  crack_conditions(out, p, ncl, first);
  net_strains(out, m, p, t, ncl);
  concrete_stresses(out, m, p, ncl);
  if (M.NSLAY(t) != 0) longitudinal_reinforcement(out, m, t, ncl, nsl);
  // The section type decides whether the stirrup table appears: one layer with a transverse ratio
  // above zero is enough, and all its layers are searched, not just the ncl printed.
  bool trans = false;
  for (int L = 1; L <= M.NCLAY(t); ++L)
    if (M.LAYERTAB(L, t).RhoT > 0) trans = true;
  if (trans) transverse_reinforcement(out, m, p, ncl);
  if (M.METYPE(m) == 8) deep_member(out, m);
}

}  // namespace

// The blocks only read the tables, so they are formatted on the engine's
// threads, each into its own text, and written in list order.
void a5e_member_blocks(TextBuf& out) {
  const Model& M = MDL();
  // The list keeps positions, not member numbers, because OUTREC is indexed by position. With the
  // entries 3, 0, 5 it holds 1 and 3. The range checks come before the type is used as a table
  // index.
  std::vector<int> list;
  for (int p = 1; p <= M.NMOUT; ++p) {
    int m = M.MOUTLIST(p);
    if (m < 1 || m > M.NMEMB) continue;  // not a member of the model
    int t = M.MEMTYPE(m);
    if (t < 1 || t > MAXMTYPE) continue;
    list.push_back(p);
  }
  // One buffer a block, kept with its room from stage to stage.
  static std::vector<TextBuf> text;
  // Growing happens before the threads start, so no buffer moves while one is being written. The
  // vector never shrinks; buffers past the current list keep old text but are not read. Being
  // static, it is shared between calls, which must not overlap.
  if (text.size() < list.size()) text.resize(list.size());
  parallel_for(static_cast<int>(list.size()), [&](int k) {
    const int p = list[static_cast<size_t>(k)], m = M.MOUTLIST(p);
    TextBuf& o = text[static_cast<size_t>(k)];
    o.clear();
    // The legend goes with k == 0, the first block written, even when earlier list positions were
    // skipped.
    member_block(o, p, m, M.MEMTYPE(m), k == 0);
  });
  // Joining by k restores the list order, whichever thread finished first.
  for (size_t k = 0; k < list.size(); ++k) out.A(text[k].view());
}

}  // namespace kx
