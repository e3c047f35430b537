// A hand-made two-member frame whose every field differs, so that a swapped
// column or an off-by-one shows; and the readers' failure cases.
#include <gtest/gtest.h>

#include <regex>

#include "viewer/data/result_reader.h"
#include "viewer/data/testfiles.h"

namespace {

// Cases 1 and 3 name load files and the rest are NULL, so a used case stands behind an unused one.
// Number and name run together in the case rows (1TWL), which only fixed columns can part.
const char* const kJob = R"(KOLVEX5 JOB CONTROL FILE

Job Title                                TWOBAR FRAME
Structure Type                                 5
File Name                                TWOB
No. of Load Stages                            12
Starting Load Stage No.                        3
Load Series ID                           TB
Case File Name           Initial   Final     Incr.     Type  Reps  C-Inc
-----------------------------------------------------------------------------
    1TWL                        0.5       2.5      0.25     1     2       0.1
    2NULL                       0.0       0.0       0.0     1     1       0.0
    3TWD                       0.25      1.75       0.5     1     3       0.2
    4NULL                       0.0       0.0       0.0     1     1       0.0
    5NULL                       0.0       0.0       0.0     1     1       0.0

Analysis Mode                                      0
Results Files                                      1
)";

// Member numbers 11 and 12 cannot pass for list indices, member 11 is of type 2 and member 12 of
// type 1, and node 3 is restrained before node 1, so taking row order for a number fails. Type 1
// has more concrete layers and type 2 more rebar layers, so both layer tables have slots left
// over.
const char* const kS5E = R"(
                      Structure File Name        : TWOB
                      Structure Title            :TWOBAR
                      No. of Members             :   2
                      No. of Member Types        :   2
                      No. of Nodes               :   3
                      No. of Support Nodes       :   2
                      No. of Support Restraints  :   4
                      No. of Members for Output  :   1


                               NODAL COORDINATES
                               *****************

                          Node     X-Coord     Y-Coord
                          ----     -------     -------
                            1        100.0       200.0
                            2       6100.0      1200.0
                            3       3100.0     -1800.0


            Member     Inc1     Inc2     Member Type   OUT    SP
            ------     ----     ----     -----------   ---    --
              11         1        2            2         0     1
              12         2        3            1         1     0


                             SUPPORT RESTRAINT LIST
                     Node      X-Rst      Y-Rst      Z-Rst
                     ----      -----      -----      -----
                       3         1          0          1
                       1         0          1          0


 Mem    fc     ft      e0       Ec      MU       Cc      Kc    Dens   Agg   Nc
 Typ  (MPa)   (MPa)   (me)     (MPa)            (/C)  (mm2/hr)(kg/m3) (mm)
  1    31.0    1.11   2.12    25001.1  0.13  0.0000107  4001.  2301.  19.0   3
  2    42.0    2.22   2.23    30002.2  0.14  0.0000108  4002.  2402.  18.0   2


 Mem  Fyz   St   Dbt   Fyt   Fut    Est     Esht   esht   eu      Cs      Ns Ref
 Typ (MPa) (mm)  (mm) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)    (/C)        Typ
  1   401.  151. 11.0  402.  603.  200004.  2225.  16.0  107.0  0.0000118  1  9
  2   411.  161. 12.0  412.  613.  200014.  2235.  17.0  108.0  0.0000119  3  1


     Mem   Layer      Dc        Wc       RhoT    RhoZ     RhoL     Smx     Smy
     Typ             (mm)      (mm)      (%)      (%)      (%)     (mm)    (mm)
      1      1      21.00      301.0    0.000    0.010    1.501   201.1   501.0
      1      2      22.00      302.0    0.310    0.020    1.502   202.2   502.0
      1      3      23.00      303.0    0.320    0.030    1.503   203.3   503.0
      2      1      24.00      404.0    0.330    0.040    1.504   204.4   504.0
      2      2      25.00      405.0    0.000    0.050    1.505   205.5   505.0


Mem N    Ys     Db     As    Fy    Fu     Es      Esh     esh   eu   Dep    L/Db
Typ     (mm)   (mm)   (mm2) (MPa) (MPa)  (MPa)   (MPa)   (me)  (me)  (me)
 1  1    51.0  21.0   346.4  441.  601.  200001.  1771.  11.0 101.0  0.001   7.1
 2  1    52.0  22.0   380.1  442.  602.  200002.  1772.  12.0 102.0  0.002   7.2
 2  2    53.0  23.0   415.5  443.  603.  200003.  1773.  13.0 103.0  0.003   7.3
 2  3    54.0  24.0   452.4  444.  604.  200004.  1774.  14.0 104.0  0.004   7.4
)";

// Both tables are filled, and node 3 has a row in each. The displacement rows use directions 1 and
// 3; kL5ED has the remaining direction 2.
const char* const kL5E = R"(
                    No. of Loaded Nodes                  :  2
                    No. of Nodes   w/ Displaced Supports :  2

                                  NODAL LOADS
                                   (kN, kN-m)

                     Node        Fx         Fy         Mz
                     ----        --         --         --
                       2        3.50      -4.50       6.50
                       3       -7.25       8.75       0.00


                             SUPPORT DISPLACEMENTS
                           Node      DOF       Disp
                           ----      ---       ----
                             3         1      1.250
                             1         3      0.500
)";

const char* const kL5ED = R"(
                    No. of Loaded Nodes                  :  0
                    No. of Nodes   w/ Displaced Supports :  1

                             SUPPORT DISPLACEMENTS
                           Node      DOF       Disp
                           ----      ---       ----
                             1         2     -2.000
)";

// Changes the first occurrence only. When `from` is not found the text comes back unchanged and a
// failure is recorded, since a case built on an unaltered file would test nothing.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// A job in its own folder with its own reader and mesh, so nothing read in one case reaches the
// next. Call job() before structure(): it fills the structure path that structure() loads.
// ReadLoadFile comes after both.
struct Frame {
  vdtest::Folder f;
  CResultReader reader;
  CMesh3dData mesh;
  vdtest::MessageLog log;
  Frame(const std::string& job = kJob, const std::string& s5e = kS5E, const std::string& l5e = kL5E,
        const std::string& l5ed = kL5ED) {
    f.put("KOLVEX.JOB", job);
    f.put("TWOB.S5E", s5e);
    // A load echo given as empty text is not written, which is how a missing file is set up. The
    // structure echo is written even when empty.
    if (!l5e.empty()) f.put("TWL.L5E", l5e);
    if (!l5ed.empty()) f.put("TWD.L5E", l5ed);
  }
  int job() { return reader.ReadJobFile(f.path("KOLVEX.JOB"), mesh); }
  int structure() {
    // No test expects -9, so a file that could not be loaded is not mistaken for one that
    // ReadStructureFile refused with 0.
    if (!reader.LoadFileImage(reader.structure_path)) return -9;
    return reader.ReadStructureFile(mesh);
  }
};

TEST(HandMadeFrame, EveryFieldInItsPlace) {
  Frame fr;
  ASSERT_EQ(fr.job(), 1);
  ASSERT_EQ(fr.structure(), 1);
  ASSERT_EQ(fr.reader.ReadLoadFile(fr.mesh), 1);
  const CMesh3dData& m = fr.mesh;

  // Job: 12 stages from stage 3; case 1 needs (2.5 - 0.5) / 0.25 + 1 = 9, case 3
  // (1.75 - 0.25) / 0.5 + 1 = 4; all monotonic, mode 0: 9 stages.
  const CStageControl& sc = *m.StageControl();
  EXPECT_EQ(sc.GetFirstStage(), 3);
  EXPECT_EQ(sc.GetStageCount(), 9);
  // The mesh gets 9, the larger of the two case counts, while the reader keeps the 12 of the job
  // file.
  EXPECT_EQ(fr.reader.stage_count, 12);
  EXPECT_EQ(sc.GetJobTitle(), "TWOBAR");
  EXPECT_EQ(m.result_base, fr.f.dir() + "/TB");
  // The index is the case number less one, and NULL cases keep their place, so case 3 is at 2 and
  // not at 1.
  EXPECT_EQ(m.load_case_keys[2], "TWD");
  EXPECT_FLOAT_EQ(sc.GetInitialFactor(2), 0.25f);
  EXPECT_FLOAT_EQ(sc.GetFinalFactor(2), 1.75f);
  EXPECT_FLOAT_EQ(sc.GetLoadIncrement(2), 0.5f);
  EXPECT_EQ(fr.reader.load_case_table[0].repetitions, 2);
  EXPECT_FLOAT_EQ(fr.reader.load_case_table[0].cycle_increment, 0.1f);
  EXPECT_EQ(fr.reader.load_case_table[2].repetitions, 3);

  // x 100..6,100, y -1,800..1,200: R = 6,000, R / 3 = 2,000, centre (3,100, -300).
  const float x[3] = {-1.5f, 1.5f, 0.0f}, y[3] = {0.25f, 0.75f, -0.75f};
  // Node 1 gives (100 - 3100) / 2000 = -1.5 and (200 + 300) / 2000 = 0.25. Both axes use the
  // larger extent, 6000 in x against 3000 in y, so the frame keeps its proportions.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(m.nodes[i]->GetX(), x[i]);
    EXPECT_FLOAT_EQ(m.nodes[i]->GetY(), y[i]);
  }
  EXPECT_FLOAT_EQ(m.world_box[kYMin], -1800.0f);
  EXPECT_FLOAT_EQ(m.display_box[kYMax], 0.75f);

  // Members 11 (1 -> 2, type 2, OUT 0, SP 1) and 12 (2 -> 3, type 1, OUT 1, SP 0):
  // OUT is read before SP, so the output member is 12.
  EXPECT_EQ(m.element_id.Find5(12), 1);
  EXPECT_EQ(m.element_id.Get0(0), 11);
  EXPECT_EQ(m.MemberTypeAt(0), 2);
  EXPECT_EQ(m.MemberTypeAt(1), 1);
  ASSERT_EQ(m.output_members.GetSize(), 1);
  EXPECT_EQ(m.output_members[0]->value, 12);
  EXPECT_EQ(m.member_array[0].GetOrientation(), 'd');
  // Member 11 climbs from (100, 200) to (6100, 1200) and gives 1; member 12 runs from there down
  // to (3100, -1800) and gives 0.
  EXPECT_EQ(m.member_array[0].GetDirectionFlag(), 1);
  EXPECT_EQ(m.member_array[1].GetDirectionFlag(), 0);  // to smaller x and smaller y
  EXPECT_EQ(m.members[1]->GetStartNode(), 1);
  EXPECT_EQ(m.members[1]->GetEndNode(), 2);

  // Restraint rows name nodes 3 and 1 in that order.
  EXPECT_EQ(m.support_nodes, (std::vector<int>{3, 1}));
  // support_nodes holds node numbers, while the flags sit on the node at number less one. The
  // three columns go to slots 0, 1 and 5, so the row 3, 1, 0, 1 sets slots 0 and 5 of nodes[2].
  EXPECT_EQ(m.nodes[2]->GetRestraint(0), 1);
  EXPECT_EQ(m.nodes[2]->GetRestraint(1), 0);
  EXPECT_EQ(m.nodes[2]->GetRestraint(5), 1);
  EXPECT_EQ(m.nodes[0]->GetRestraint(1), 1);
  EXPECT_EQ(m.nodes[0]->GetRestraint(5), 0);

  // Member types: every column of both tables.
  const CMemberTypeRecord& t1 = *m.MemberType(1);
  const CMemberTypeRecord& t2 = *m.MemberType(2);
  const float c2[9] = {42.0f, 2.22f, 2.23f, 30002.2f, 0.14f, 0.0000108f, 4002.0f, 2402.0f, 18.0f};
  const float g2[9] = {t2.GetFc(), t2.GetFt(), t2.GetE0(), t2.GetEc(), t2.GetMu(),
                       t2.GetCc(), t2.GetKc(), t2.GetDensity(), t2.GetAggregate()};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(g2[i], c2[i]) << i;
  const float r1[9] = {401, 151, 11, 402, 603, 200004, 2225, 16, 0.0000118f};
  const float h1[9] = {t1.GetFyz(), t1.GetSt(), t1.GetDbt(), t1.GetFyt(), t1.GetFut(),
                       t1.GetEst(), t1.GetEsht(), t1.GetEshtStrain(), t1.GetCs()};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(h1[i], r1[i]) << i;
  EXPECT_EQ(t1.GetConcreteLayerCount(), 3);
  EXPECT_EQ(t1.GetRebarLayerCount(), 1);
  EXPECT_EQ(t1.GetReferenceFlag(), 9);
  // The count matches the concrete layers with RhoT above zero: 0.000, 0.310 and 0.320 give 2 for
  // type 1, 0.330 and 0.000 give 1 for type 2.
  EXPECT_EQ(t1.GetTransverseLayerCount(), 2);
  EXPECT_EQ(t2.GetTransverseLayerCount(), 1);
  // The maxima come from different types, concrete from type 1 and rebar from type 2. They set the
  // row length of the layer lists: 2 types by 3 slots make 6.
  EXPECT_EQ(m.Summary()->GetMaxConcreteLayers(), 3);
  EXPECT_EQ(m.Summary()->GetMaxRebarLayers(), 3);

  // Concrete layers at (type - 1) * 3 + layer; type 2's third slot is zero.
  ASSERT_EQ(m.concrete_layers.GetSize(), 6);
  // Layer 2 of type 2: counted from zero, (2 - 1) * 3 + 2 - 1 = 4. Its RhoT of 0.000 is read from
  // the file.
  const CConcreteLayerRecord& l = *m.concrete_layers[4];
  const float c5[7] = {25.0f, 405.0f, 0.0f, 0.05f, 1.505f, 205.5f, 505.0f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(l.GetValue(i), c5[i]) << i;
  EXPECT_FLOAT_EQ(m.concrete_layers[5]->GetWidth(), 0.0f);
  EXPECT_FLOAT_EQ(m.concrete_layers[1]->GetRhoT(), 0.31f);

  // Rebar layers at (type - 1) * 3 + layer; Dep kept before eu.
  ASSERT_EQ(m.rebar_layers.GetSize(), 6);
  // Slot 1 would be layer 2 of type 1, which has a single rebar layer, so it stays zero and type 2
  // still starts at slot 3.
  EXPECT_FLOAT_EQ(m.rebar_layers[1]->GetArea(), 0.0f);
  const CRebarLayerRecord& b = *m.rebar_layers[4];
  // The row prints eu 103.0 before Dep 0.003, and values 8 and 9 hold them the other way round.
  // L/Db is not among the ten.
  const float r5[10] = {53, 23, 415.5f, 443, 603, 200003, 1773, 13, 0.003f, 103};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(b.GetValue(i), r5[i]) << i;

  // z: widths up to 405 mm, +-202.5 mm; display +-0.10125.
  EXPECT_FLOAT_EQ(m.world_box[kZMax], 202.5f);
  EXPECT_FLOAT_EQ(m.display_box[kZMin], -0.10125f);
  // Layer geometry: member 11 (type 2, 2 layers) then member 12 (type 1, 3).
  ASSERT_EQ(m.k5_list.size(), 10u);
  // Ten entries are five layers with two ends each. Member 11 takes the first 2 * 2 = 4, so member
  // 12 begins at 4, and entry 9 belongs to its third layer.
  EXPECT_EQ(m.k5_list[0].member_number, 11);
  EXPECT_EQ(m.k5_list[1].node_index, 1);
  EXPECT_FLOAT_EQ(m.k5_list[3].width, 405.0f);
  EXPECT_EQ(m.k5_list[4].member_number, 12);
  EXPECT_FLOAT_EQ(m.k5_list[9].thickness, 23.0f);
  EXPECT_EQ(m.k5_list[9].layer_number, 3);

  // Case 1 keeps both kinds: the two nodal loads in its load list, the two
  // support displacements in its second load list.
  ASSERT_EQ(m.load_cases[0].GetSize(), 2);
  ASSERT_EQ(m.second_load_cases[0].GetSize(), 2);
  const CNodeLoad& a = *m.load_cases[0][0];
  EXPECT_EQ(a.GetNodeNumber(), 2);
  EXPECT_FLOAT_EQ(a.GetForceX(), 3.5f);
  EXPECT_FLOAT_EQ(a.GetForceY(), -4.5f);
  EXPECT_FLOAT_EQ(a.GetMomentZ(), 6.5f);
  EXPECT_FLOAT_EQ(m.load_cases[0][1]->GetForceX(), -7.25f);
  EXPECT_EQ(m.load_cases[0][1]->GetLoadKind(), 1);
  const CNodeLoad& d = *m.second_load_cases[0][0];
  EXPECT_EQ(d.GetLoadKind(), 2);
  EXPECT_EQ(d.GetNodeNumber(), 3);
  // The DOF column picks the component: 1 is the x displacement, 2 is y and 3 the rotation about
  // z. The other components stay zero.
  EXPECT_FLOAT_EQ(d.GetDisplacementX(), 1.25f);
  EXPECT_FLOAT_EQ(m.second_load_cases[0][1]->GetRotationZ(), 0.5f);
  EXPECT_FLOAT_EQ(m.second_load_cases[0][1]->GetDisplacementX(), 0.0f);
  EXPECT_EQ(m.LoadList(0, 1), &m.load_cases[0]);
  EXPECT_EQ(m.LoadList(0, 2), &m.second_load_cases[0]);
  // A case of displacements only has them in its load list.
  ASSERT_EQ(m.load_cases[2].GetSize(), 1);
  EXPECT_EQ(m.second_load_cases[2].GetSize(), 0);
  // LoadList looks for a load kind, not a position: the one list of case 3 holds kind 2, so asking
  // for kind 1 gives null.
  EXPECT_EQ(m.LoadList(2, 1), nullptr);
  EXPECT_FLOAT_EQ(m.load_cases[2][0]->GetDisplacementY(), -2.0f);
  EXPECT_TRUE(fr.log.messages.empty());
}

// Each case alters the valid echo and must give 0. Headings are matched with their blanks: one
// blank fewer in the member heading or the units line loses the table. With OUT set on member 11
// too, two members are flagged against a count of 1. With all nodes at one point both extents are
// zero, which leaves no length to scale by; the replacement coordinates are as wide as the old
// ones, so the columns stay in place. The truncated text ends after node number 2, before its
// coordinates.
TEST(HandMadeFrame, StructureEchoFailures) {
  struct Case {
    const char* what;
    std::string s5e;
    int result;
  } cases[] = {
      {"no coordinate table", replaced(kS5E, "NODAL COORDINATES", "NODAL COORDINATEZ"), 0},
      {"no restraint table", replaced(kS5E, "SUPPORT RESTRAINT LIST", "SUPPORTS"), 0},
      {"no member table", replaced(kS5E, "Member     Inc1", "Member    Inc1"), 0},
      {"no concrete units line", replaced(kS5E, " Typ  (MPa)   (MPa)", " Typ (MPa)   (MPa)"), 0},
      {"no title", replaced(kS5E, "Structure Title", "Structure Name"), 0},
      {"member node outside the model", replaced(kS5E, "12         2        3", "12         2        4"), 0},
      {"member type outside the model", replaced(kS5E, "3            1         1", "3            3         1"), 0},
      {"restraint of an unknown node", replaced(kS5E, "3         1          0          1", "9         1          0          1"), 0},
      {"more output rows than the count",
       replaced(kS5E, "11         1        2            2         0", "11         1        2            2         1"),
       0},
      {"all nodes at one point",
       replaced(replaced(replaced(kS5E, "6100.0      1200.0", " 100.0       200.0"), "3100.0     -1800.0",
                         " 100.0       200.0"),
                "No. of Members             :   2", "No. of Members             :   0"),
       0},
      {"truncated in the node table", std::string(kS5E).substr(0, std::string(kS5E).find("6100.0")), 0},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame fr(kJob, c.s5e);
    ASSERT_EQ(fr.job(), 1);
    EXPECT_EQ(fr.structure(), c.result);
  }
}

TEST(HandMadeFrame, CountsAndOutputListRules) {
  {
    // No output count: the list holds the single marker -1 and OUT is not used.
    Frame fr(kJob, replaced(kS5E, "No. of Members for Output", "No. of Members fr Output"));
    ASSERT_EQ(fr.job(), 1);
    ASSERT_EQ(fr.structure(), 1);
    // kS5E still sets OUT for member 12, yet 12 is not in the list. A loop over the list must not
    // take the marker for a member number.
    ASSERT_EQ(fr.mesh.output_members.GetSize(), 1);
    EXPECT_EQ(fr.mesh.output_members[0]->value, -1);
  }
  {
    // "No. of Joints" wins over "No. of Nodes".
    Frame fr(kJob, replaced(kS5E, "No. of Nodes               :   3",
                            "No. of Nodes               :   9\n                      No. of Joints :   3"));
    ASSERT_EQ(fr.job(), 1);
    ASSERT_EQ(fr.structure(), 1);
    // The file has both lines but just three coordinate rows, so reading by the 9 would run out of
    // rows.
    EXPECT_EQ(fr.mesh.Summary()->GetNodeCount(), 3);
  }
  {
    // "No. of Support Joints" is read when "No. of Support Nodes" is absent.
    Frame fr(kJob, replaced(kS5E, "No. of Support Nodes       :   2", "No. of Support Joints      :   2"));
    ASSERT_EQ(fr.job(), 1);
    ASSERT_EQ(fr.structure(), 1);
    EXPECT_EQ(fr.mesh.Summary()->GetSupportNodeCount(), 2);
  }
}

// ReadLoadFile gives one result for all cases: 1 when the echoes were read, -1 when a file is
// missing, 0 when one is invalid, and 0 wins over -1. A failed case has empty lists; the other
// cases keep theirs.
TEST(HandMadeFrame, LoadEchoFailures) {
  {
    // Case 3's echo missing: -1, its list empty, case 1 read.
    Frame fr(kJob, kS5E, kL5E, "");
    fr.job();
    fr.structure();
    EXPECT_EQ(fr.reader.ReadLoadFile(fr.mesh), -1);
    EXPECT_EQ(fr.mesh.load_cases[2].GetSize(), 0);
    EXPECT_EQ(fr.mesh.load_cases[0].GetSize(), 2);
    EXPECT_EQ(fr.mesh.second_load_cases[0].GetSize(), 2);
  }
  {
    // A count with no table: invalid (0) and the list emptied, even with
    // another file missing.
    Frame fr(kJob, kS5E, replaced(kL5E, "NODAL LOADS", "NODAL LOADZ"), "");
    fr.job();
    fr.structure();
    EXPECT_EQ(fr.reader.ReadLoadFile(fr.mesh), 0);
    EXPECT_EQ(fr.mesh.load_cases[0].GetSize(), 0);
    // The displacement table is intact, but the case is dropped whole, so no half-read case stays
    // behind.
    EXPECT_EQ(fr.mesh.second_load_cases[0].GetSize(), 0);
  }
  {
    // Counts larger than the rows printed: the rows present are read, and
    // reading stops at the end of the table.
    Frame fr(kJob, kS5E, replaced(kL5E, "Loaded Nodes                  :  2", "Loaded Nodes                  :  5"));
    fr.job();
    fr.structure();
    // Five rows are announced and two printed. The displacement table after them must still be
    // found, hence the 2 in the second list.
    EXPECT_EQ(fr.reader.ReadLoadFile(fr.mesh), 1);
    EXPECT_EQ(fr.mesh.load_cases[0].GetSize(), 2);
    EXPECT_EQ(fr.mesh.second_load_cases[0].GetSize(), 2);
  }
  {
    // Counts all 0: read, empty list.
    Frame fr(kJob, kS5E, "No. of Loaded Nodes : 0\n", kL5ED);
    fr.job();
    fr.structure();
    EXPECT_EQ(fr.reader.ReadLoadFile(fr.mesh), 1);
    EXPECT_EQ(fr.mesh.load_cases[0].GetSize(), 0);
  }
}

// Refused jobs give 0, with one exact message or none. In the second case the structure type moves
// behind the file name, and the table heading loses \"Case File Name\" because those words contain
// \"File Name\" and would still offer one after the structure type. The new heading is as wide as
// the old, so the columns do not move.
TEST(HandMadeFrame, JobFileFailuresAndVariants) {
  struct Case {
    const char* what;
    std::string job;
    int result;
    std::string message;
  } cases[] = {
      {"no job title", replaced(kJob, "Job Title", "Job Name"), 0, "Error: invalid job file: no \"Job Title\" line."},
      {"file name before the structure type",
       replaced(replaced(replaced(kJob, "Structure Type                                 5\n", ""),
                         "File Name                                TWOB\n",
                         "File Name                                TWOB\nStructure Type                                 5\n"),
                "Case File Name", "Case Name     "),
       0, "invalid structure file"},
      {"no load series", replaced(kJob, "Load Series ID", "Load Serial"), 0, ""},
      {"no load-case header", replaced(kJob, "C-Inc", "C-Ink"), 0, ""},
      {"a path in the structure name", replaced(kJob, "TWOB\n", "../TWOB\n"), 0,
       "Error: the structure file name must not hold a path: ../TWOB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame fr(c.job);
    EXPECT_EQ(fr.job(), c.result);
    if (c.message.empty())
      EXPECT_TRUE(fr.log.messages.empty());
    else
      EXPECT_EQ(fr.log.messages, std::vector<std::string>{c.message});
  }
  {
    // A negative results option names the structure file of the other kind.
    Frame fr(replaced(kJob, "Results Files                                      1",
                      "Results Files                                     -5"));
    EXPECT_EQ(fr.job(), 1);
    // -5 is reduced to -1, and the structure path ends in .s3b. Frame writes no such file, yet
    // job() gives 1: the job reader names the structure file without needing it to exist.
    EXPECT_EQ(fr.reader.results_option, -1);
    EXPECT_EQ(fr.reader.structure_path, fr.f.dir() + "/TWOB.s3b");
  }
  {
    // A dynamic analysis mode keeps the job's stage count.
    Frame fr(replaced(kJob, "Analysis Mode                                      0",
                      "Analysis Mode                                      3"));
    EXPECT_EQ(fr.job(), 1);
    // Mode 0 cut these 12 stages to the 9 that the load factors need; in mode 3 the same factors
    // do not shorten the run.
    EXPECT_EQ(fr.mesh.StageControl()->GetStageCount(), 12);
  }
  {
    // A table in free layout with a load-stage column: words, not columns.
    std::string job = replaced(kJob, "C-Inc\n", "C-Inc  Load Stage\n");
    // Here a blank parts the case number from the name and the words stand off the fixed columns,
    // so cutting by position would give wrong fields. The added last word is the load stage.
    job = replaced(job, "    1TWL                        0.5       2.5      0.25     1     2       0.1",
                   "1 TWL 0.5 2.5 0.25 1 2 0.1 4");
    job = replaced(job, "    2NULL                       0.0       0.0       0.0     1     1       0.0",
                   "2 NULL 0 0 0 1 1 0 1");
    job = replaced(job, "    3TWD                       0.25      1.75       0.5     1     3       0.2",
                   "3 TWD 0.25 1.75 0.5 1 3 0.2 1");
    Frame fr(job);
    EXPECT_EQ(fr.job(), 1);
    EXPECT_EQ(fr.reader.table_layout_flag, 1);
    EXPECT_EQ(fr.mesh.load_case_keys[0], "TWL");
    EXPECT_EQ(fr.mesh.load_case_keys[2], "TWD");
    EXPECT_FLOAT_EQ(fr.reader.load_case_table[2].final_factor, 1.75f);
    EXPECT_EQ(fr.reader.load_case_table[2].repetitions, 3);
  }
}

}  // namespace
