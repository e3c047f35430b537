// Failure reports and envelopes at the end of a stage: the report columns
// and heading rules, the shear counter's warning stage, the commit of
// fracture flags whatever the load-history option says, and the running
// maxima and minima of a dynamic run over a load reversal. Whole jobs show
// a bar fracture under a growing prescribed displacement and a member whose
// shear counter trips.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "driver/dynamic.h"
#include "tables/geometry.h"
#include "runtime/runtime.h"
#include "tables/solution.h"
#include "driver/stage_hooks.h"
#include "tables/model.h"
#include "tables/state.h"
#include "testkit/engine.h"

using namespace kx;
using kxtest::JobFolder;

namespace {

using kxtest::count;

using kxtest::Console;

// nm members of one type with 6 concrete layers and 2 bar layers.
void make_members(int nm, int history = 1) {
  reset_model();
  reset_state();
  reset_solution();
  Model& M = MDL();
  M.NMEMB = nm;
  M.NNODE = nm + 1;
  M.NMTYPE = 1;
  M.NCLAY(1) = 6;
  M.NSLAY(1) = 2;
  M.MTCONC(1).Ec = 30000;
  M.MODELOPT(OPT_PREV_HISTORY) = history;
  M.IANMODE = 1;
  for (int m = 1; m <= nm; ++m) {
    M.MEMTYPE(m) = 1;
    M.MEMEC(m) = 30000;
    M.INC1(m) = m;
    M.INC2(m) = m + 1;
  }
  INITSTATE();
}

const std::string kTrans = "  TRANS REINF FRACTURE:   Member:";
std::string full_trans(int m, int k) {
  char b[80];
  std::snprintf(b, sizeof b, "  TRANS REINF FRACTURE:   Member: %4d, Layer: %3d", m, k);
  return b;
}
std::string short_trans(int m, int k) {
  char b[80];
  std::snprintf(b, sizeof b, "  TRANS REINF FRACTURE:%11s%4d%9s%3d", "", m, "", k);
  return b;
}
std::string full_bar(const char* kind, int m, int k) {
  char b[80];
  std::snprintf(b, sizeof b, "  BAR FRACTURE-%s:   Member: %4d, Rebar: %3d", kind, m, k);
  return b;
}
std::string short_bar(const char* kind, int m, int k) {
  char b[80];
  std::snprintf(b, sizeof b, "  BAR FRACTURE-%s:%11s%4d%9s%3d", kind, "", m, "", k);
  return b;
}
std::string full_sml(const char* kind, int m, int k) {
  char b[90];
  std::snprintf(b, sizeof b, "  SMR LONG REINF FRACTURE-%s:   Member: %4d, Layer: %3d", kind, m, k);
  return b;
}
std::string short_sml(const char* kind, int m, int k) {
  char b[90];
  std::snprintf(b, sizeof b, "  SMR LONG REINF FRACTURE-%s:%11s%4d%9s%3d", kind, "", m, "", k);
  return b;
}

}  // namespace

// The report lines stand in their columns: a kind's first line of the stage
// (bars, shear) or of the member (transverse, smeared) is full and follows an
// empty line, later ones are short and aligned under the numbers.
TEST(FailureReports, ColumnsAndHeadingRules) {
  Console con;
  make_members(13);
  LAY(12, 3).transMark = 100;
  LAY(12, 5).transMark = 100;
  LAY(13, 2).transMark = 100;
  // Smeared steel of member 2: two tension fractures and one in compression.
  LAY(2, 1).smlStrain = 100, LAY(2, 1).smlFracT = 1;
  LAY(2, 4).smlStrain = 100, LAY(2, 4).smlFracT = 1;
  LAY(2, 6).smlStrain = -100, LAY(2, 6).smlFracT = -1;
  // Bars: new tension fractures in members 3 and 7, a compression one in 7.
  BAR(3, 2).fracT = 1;
  BAR(7, 1).fracT = -1;
  BAR(7, 2).fracT = 1;
  STAGE_FAILURE_REPORTS(1);
  const std::string want1 = "\n" + full_sml("Tens", 2, 1) + "\n" + short_sml("Tens", 2, 4) + "\n\n" +
                            full_sml("Comp", 2, 6) + "\n\n" + full_bar("Tens", 3, 2) + "\n\n" +
                            full_bar("Comp", 7, 1) + "\n" + short_bar("Tens", 7, 2) + "\n\n" +
                            full_trans(12, 3) + "\n" + short_trans(12, 5) + "\n" +
                            // a fractured transverse steel fails the member in shear at once
                            " SHEAR FAILURE 12\n\n  SHEAR FAILURE:   Member:  12\n\n" + full_trans(13, 2) + "\n" +
                            " SHEAR FAILURE 13\n  SHEAR FAILURE:            13\n";
  EXPECT_EQ(con.take(), want1);
  // Transverse fractures take the members out of shear; indicators are set.
  EXPECT_EQ(STATE().MSHEARFAIL(12), 1);
  EXPECT_EQ(STATE().MSHEARFAIL(13), 1);
  EXPECT_EQ(STATE().TRANSRUPT(12) + STATE().TRANSRUPT(13) + STATE().TRANSRUPT(11), 2);
  EXPECT_EQ(STATE().FAILIND(FAIL_TRANSRUPT), 1);
  EXPECT_EQ(STATE().FAILIND(FAIL_LONGFRAC), -1);  // the last one reported
  EXPECT_EQ(STATE().FAILIND(FAIL_BARFRAC), 1);
  EXPECT_EQ(BAR(3, 2).fracC, 1);
  EXPECT_EQ(LAY(2, 6).smlFracC, -1);
  EXPECT_EQ(STATE().MEMFAIL(12), MEMFAIL_SHEAR);
  EXPECT_DOUBLE_EQ(MDL().MEMEC(12), 300.0);
  EXPECT_EQ(STATE().FAILIND(FAIL_SHEAR), 1);
  // Next stage: the fractures persist and are reported again (full at the
  // first line of their kind); a shear failure is reported once only.
  std::string s2 = (STAGE_FAILURE_REPORTS(2), con.take());
  EXPECT_EQ(s2.find("SHEAR FAILURE"), std::string::npos) << s2;
  EXPECT_EQ(s2, want1.substr(0, want1.find(" SHEAR FAILURE 12")) + "\n" + full_trans(13, 2) + "\n");
}

// The late-iteration shear counter: the first stage that ends with it at 6
// or more is only a warning; the next one fails the member, which loses its
// stiffness (1 % of Ec) and its accumulated corrections.
TEST(FailureReports, ShearCounterWarnsOnceThenFails) {
  Console con;
  make_members(2);
  State& S = STATE();
  Solution& W = SOL();
  S.MEMCORN(1) = 5, S.MEMCORM(1) = 6, S.MEMCORV(1) = 7;
  struct Row {
    int count;
    bool reported;
    int memfail;
  } rows[] = {{5, false, 0}, {6, false, 0}, {3, false, 0}, {7, true, 2}, {9, false, 2}};
  int stage = 0;
  for (const Row& r : rows) {
    W.MEMSHCNT(1) = r.count;
    STAGE_FAILURE_REPORTS(++stage);
    const std::string out = con.take();
    EXPECT_EQ(out.find("SHEAR FAILURE") != std::string::npos, r.reported) << stage << out;
    EXPECT_EQ(S.MEMFAIL(1), r.memfail) << stage;
    if (r.reported) {
      EXPECT_EQ(out, " SHEAR FAILURE 1\n\n  SHEAR FAILURE:   Member:   1\n");
      EXPECT_DOUBLE_EQ(MDL().MEMEC(1), 300.0);
      EXPECT_EQ(S.MEMCORN(1) + S.MEMCORM(1) + S.MEMCORV(1), 0.0);
      EXPECT_EQ(S.FAILIND(FAIL_SHEAR), 1);
    }
  }
  EXPECT_EQ(S.MEMSHWARN(1), 1);
  EXPECT_EQ(S.MEMFAIL(2), 0);
  EXPECT_DOUBLE_EQ(MDL().MEMEC(2), 30000.0);
}

// Fracture flags are committed whatever the load-history option says; the
// option decides only whether the rest of the trial history is committed;
// the strain-rate reference strains move on to the step just ended either way.
TEST(FailureReports, FracturesCommitWithoutLoadHistory) {
  for (int history : {0, 1}) {
    Console con;
    make_members(1, history);
    BarState& B = BAR(1, 1);
    B.fracT = 1;
    B.t.ep = 0.004;
    B.strain = 0.003;
    LayerState& L = LAY(1, 2);
    L.smlFracT = -1;
    L.smlStrain = -100;
    L.t.em.x = -0.003;
    STAGE_FAILURE_REPORTS(1);
    EXPECT_EQ(B.fracC, 1) << history;
    EXPECT_EQ(L.smlFracC, -1) << history;
    EXPECT_EQ(B.c.ep, history ? 0.004 : 0.0) << history;
    EXPECT_EQ(B.prev, 0.003) << history;  // strain-rate reference of the next step
    EXPECT_EQ(L.c.em.x, history ? -0.003 : 0.0) << history;
    const std::string out = con.take();
    EXPECT_NE(out.find(full_bar("Tens", 1, 1)), std::string::npos) << out;
    EXPECT_NE(out.find(full_sml("Comp", 1, 2)), std::string::npos) << out;
  }
}

// Dynamic runs keep the running maxima and minima of displacements,
// reactions, accelerations, end forces and member deformations; a maximum
// moves only to a strictly greater value. Static runs keep none here.
TEST(Envelopes, DynamicRunKeepsExtremesOverAReversal) {
  make_members(1);
  Model& M = MDL();
  State& S = STATE();
  const PeakVal& P = S.PEAKVAL;
  auto stage = [&](double sgn) {
    S.DISP(dof(2, 1)) = 3.0 * sgn;
    S.SUPREAC(dof(1, 1)) = -10.0 * sgn;
    S.DYNSTATE(dsrow(DQ_ACC, 1, true), 2) = 500.0 * sgn;
    S.DYNSTATE(dsrow(DQ_ACC, 1, false), 2) = 9e9;  // the previous step is not the current one
    S.MEMEND(3, 1) = 4000.0 * sgn;
    S.MEMDEF(3, 1) = 2e-4 * sgn;
    S.MEMSECT(SECT_ESLMAX, 1) = sgn > 0 ? 2.5 : 0.5;
    S.MEMSECT(SECT_ESLMIN, 1) = sgn > 0 ? -0.4 : -1.5;
    S.GACC(1) = 100.0 * sgn;
  };
  M.IANMODE = 1;
  stage(1.0);
  STAGE_ENVELOPES(1);
  EXPECT_EQ(P.dispMax(dof(2, 1)), 0.0);
  M.IANMODE = 3;
  stage(1.0);
  STAGE_ENVELOPES(1);
  stage(-0.5);
  STAGE_ENVELOPES(2);
  EXPECT_EQ(P.dispMax(dof(2, 1)), 3.0);
  EXPECT_EQ(P.dispMin(dof(2, 1)), -1.5);
  EXPECT_EQ(P.reacMax(dof(1, 1)), 5.0);
  EXPECT_EQ(P.reacMin(dof(1, 1)), -10.0);
  EXPECT_EQ(P.accMax(1, 2), 500.0);
  EXPECT_EQ(P.accMin(1, 2), -250.0);
  EXPECT_EQ(P.endMax(3, 1), 4000.0);
  EXPECT_EQ(P.endMin(3, 1), -2000.0);
  EXPECT_EQ(P.defMax(2, 1), 2e-4);   // GXY
  EXPECT_EQ(P.defMin(2, 1), -1e-4);
  EXPECT_EQ(P.defMax(4, 1), 2.5);    // ESL
  EXPECT_EQ(P.defMin(4, 1), -1.5);
  EXPECT_EQ(P.gaccMax(1), 100.0);
  EXPECT_EQ(P.gaccMin(1), -50.0);
  // Every value starts from 0: a quantity that stays positive has minimum 0.
  EXPECT_EQ(P.defMin(1, 1), 0.0);
}

// ---------------------------------------------------------------------------
// Whole jobs built from the example cantilever.

namespace {



// A one-member cantilever of length len (mm) with the example's section,
// loaded at its top node 2.
void one_member(const JobFolder& d, int len) {
  d.copy_example("cantilever");
  set_value(d, "CANT.S5R", "No. of Members", "1");
  set_value(d, "CANT.S5R", "No. of Nodes", "2");
  replace_text(d, "CANT.S5R", "    1      0      0     4   1      0   1000 /",
          "    1      0      0     2   1      0   " + std::to_string(len) + " /");
  replace_text(d, "CANT.S5R", "    1    1    2     1    3    1    1 /", "    1    1    2     1    1    1    1 /");
  // Poisson ratio practically 0: the layer's shear modulus is Ec / 2.
  replace_text(d, "CANT.S5R", "    1  35.0  0.0   0.0  0.0   0.0", "    1  35.0  0.0   0.0  0.0   0.000001");
  replace_text(d, "CANTL.L5R", "    4    5.0", "    2    1.0");
}


}  // namespace

// A short cantilever pushed at its top by a growing prescribed displacement:
// its tension bars (ultimate strain 0.5 %) fracture; the fracture is reported
// at the end of that stage and of every later one, and the text results say
// so as well.
TEST(FailureJob, BarFractureUnderGrowingTopDisplacement) {
  JobFolder d;
  one_member(d, 1000);
  for (const char* lay : {"    1    1   50.0", "    1    2  450.0"})
    replace_text(d, "CANT.S5R", std::string(lay) + "  942.5  20.0  440.0  600.0 200000.0 10.0 100.0",
            std::string(lay) + "  942.5  20.0  440.0  460.0 200000.0  2.5   5.0");
  replace_text(d, "CANTL.L5R", "    2    1.0", "    2    0.0");
  set_value(d, "CANTL.L5R", "No. of Support Displacements", "1");
  replace_text(d, "CANTL.L5R", "  (#)  (#)   (mm)  (#)  (#)\n\n0 /", "  (#)  (#)   (mm)  (#)  (#)\n\n    2    1    1.0    1    1 /\n0 /");
  set_value(d, "KX5.AUX", "Shear Analysis Mode", "0");
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "6");
  set_value(d, "KOLVEX.JOB", "Maximum No. of Iterations", "30");
  set_case(d, "CANTL", 4.0, 24.0, 4.0);
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  const State& S = STATE();
  // Which bar layer is in tension depends on the sense of the push.
  const int bar = BAR(1, 1).fracC != 0 ? 1 : 2;
  EXPECT_EQ(BAR(1, bar).fracC, 1) << r.out;
  EXPECT_EQ(BAR(1, 3 - bar).fracC, 0);
  EXPECT_EQ(S.MEMSECT(SECT_ESLMAX, 1), 100000.0);
  const std::string line = "\n\n" + full_bar("Tens", 1, bar) + "\n";
  const int reports = count(r.out, line);
  EXPECT_GE(reports, 2) << r.out;
  // The first report comes in some stage s and then in every stage to the end.
  const size_t first = r.out.find(line);
  const int stage_of_first = count(r.out.substr(0, first), "LOAD STAGE NO.:");
  EXPECT_EQ(reports, 6 - stage_of_first + 1) << r.out;
  EXPECT_GE(stage_of_first, 2) << r.out;  // not at the first push
  EXPECT_EQ(S.FAILIND(FAIL_BARFRAC), 1);
  // The stage-6 text results note the fractured bar.
  EXPECT_NE(d.read("CANT_06.A5E").find("*** REBAR FRACTURE ***"), std::string::npos);
  EXPECT_EQ(d.read("CANT_01.A5E").find("*** REBAR FRACTURE ***"), std::string::npos);
}

// A short member whose transverse reinforcement covers only the middle
// layers: the section carries less than 0.75 of the member's shear, so the
// late-iteration shear counter trips at every stage. The first stage is a
// warning; at the second the member fails in shear, and from then on it
// carries no section forces and has 1 % of its modulus.
TEST(FailureJob, ShearCounterTripsAndMemberLosesStiffness) {
  JobFolder d;
  one_member(d, 600);
  replace_text(d, "CANT.S5R",
          "    1  25.0  300.0  0.0   0.0   2\n    1  25.0  300.0  0.35  0.0  16\n    1  25.0  300.0  0.0   0.0   2",
          "    1  25.0  300.0  0.0   0.0   7\n    1  25.0  300.0  0.35  0.0   6\n    1  25.0  300.0  0.0   0.0   7");
  set_value(d, "KOLVEX.JOB", "No. of Load Stages", "3");
  set_value(d, "KOLVEX.JOB", "Maximum No. of Iterations", "12");
  // A limit the unbalances never meet: every stage runs to the iteration
  // limit, where the counter looks.
  set_value(d, "KOLVEX.JOB", "Convergence Criteria", "1");
  set_value(d, "KOLVEX.JOB", "Convergence Limit", "1.00001");
  set_case(d, "CANTL", 20.0, 40.0, 10.0);  // 20, 30 and 40 kN at the top
  auto r = kxtest::run(d);
  ASSERT_EQ(r.status, 0) << r.out;
  const Model& M = MDL();
  const State& S = STATE();
  EXPECT_EQ(count(r.out, "SHEAR FAILURE:"), 1) << r.out;
  const size_t fail = r.out.find(" SHEAR FAILURE 1\n\n  SHEAR FAILURE:   Member:   1\n");
  ASSERT_NE(fail, std::string::npos) << r.out;
  EXPECT_EQ(count(r.out.substr(0, fail), "LOAD STAGE NO.:"), 2);
  EXPECT_EQ(S.MEMFAIL(1), MEMFAIL_SHEAR);
  EXPECT_EQ(S.MEMSHWARN(1), 1);
  // The text results of the last stage name it a shear failure.
  EXPECT_NE(d.read("CANT_03.A5E").find("  MEMBER   1     SHEAR FAILURE   \n"), std::string::npos);
  EXPECT_DOUBLE_EQ(M.MEMEC(1), 0.01 * M.MTCONC(1).Ec);
  EXPECT_EQ(S.MEMFPAIR(1, 1), 0.0);
  EXPECT_EQ(S.MEMFPAIR(3, 1), 0.0);
  EXPECT_EQ(S.MEMDEF(3, 1), 100.0);
  EXPECT_EQ(S.FAILIND(FAIL_SHEAR), 1);
  {
    const double P = 40.0, L = 600.0, EI = M.MEMEC(1) * M.MEMINER0(1) * 0.001;
    // At most the stiffness of the elastic member at 1 % of Ec.
    EXPECT_GT(std::fabs(S.DISP(dof(2, 1))), P * L * L * L / (3 * EI));
  }
}

// Shear mode 2 on a short uncracked cantilever under a load reversal: the
// converged member shear strain is V / (G A) (G = Ec / 2 with the Poisson
// ratio practically 0, A the concrete area), the shear correction adds the
// shear drift g L to the flexural tip displacement of shear mode 0, and the
// largest shear strain of the stages so far is kept for the shear counter.
TEST(ShearStrainJob, ConvergedShearStrainAndDrift) {
  auto run = [](int mode, double& tip, double& g, double& gmax) {
    JobFolder d;
    one_member(d, 1000);
    set_value(d, "KX5.AUX", "Shear Analysis Mode", std::to_string(mode));
    set_value(d, "KOLVEX.JOB", "Compression Base Curve", "0");
    set_value(d, "KOLVEX.JOB", "Averaging Factor", "1.0");
    set_value(d, "KOLVEX.JOB", "Convergence Criteria", "2");
    set_value(d, "KOLVEX.JOB", "Convergence Limit", "1.0000001");
    set_value(d, "KOLVEX.JOB", "No. of Load Stages", "2");
    set_case(d, "CANTL", 10.0, -5.0, -15.0);  // 10 kN, then 5 kN the other way
    auto r = kxtest::run(d);
    ASSERT_EQ(r.status, 0) << r.out;
    tip = STATE().DISP(dof(2, 1));
    g = STATE().MEMDEF(3, 1);
    gmax = SOL().MEMGMAX(1);
  };
  double tip0 = 0, g0 = 0, gmax0 = 0, tip2 = 0, g2 = 0, gmax2 = 0;
  run(0, tip0, g0, gmax0);
  run(2, tip2, g2, gmax2);
  const Model& M = MDL();
  const double G = M.MTCONC(1).Ec / 2, A = 300.0 * 500.0;
  const double gexp = 5.0 / (G * A * 0.001);
  EXPECT_NEAR(std::fabs(g2), gexp, 0.005 * gexp);
  EXPECT_NEAR(std::fabs(STATE().MEMFPAIR(2, 1)), 5.0, 0.01);
  EXPECT_NEAR(gmax2, 2 * gexp, 0.01 * gexp);  // stage 1 had twice the shear
  EXPECT_LT(tip0, 0.0);
  EXPECT_NEAR(std::fabs(tip2) - std::fabs(tip0), gexp * 1000.0, 0.01 * gexp * 1000.0)
      << tip0 << " " << tip2;
}
