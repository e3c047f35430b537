// The job menus' command table and update rules, and the bounded steps.
#include "result_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pelix;

namespace {

RuleInputs Frame(int outputMembers) {
  RuleInputs in;
  in.structureType = 5;
  in.outputMembers = outputMembers;
  in.memberRecords = 7;
  in.supportNodes = 2;
  in.loadRecords[0] = 3;
  return in;
}

std::string Label(const MenuCommand& c) { return c.path.back(); }

}  // namespace

TEST(ResultCommands, EveryCommandOnceWithItsFamilyComponentAndCaption) {
  std::set<int> numbers;
  for (const MenuCommand& c : JobMenuCommands()) EXPECT_TRUE(numbers.insert(c.number).second) << c.number;
  struct Case {
    int number, family, component;
    const char* caption;
  } cases[] = {
      {32837, 5, 7, "Concrete Stress fcx (MPa)"},   {32803, 1, 1, " Displacement dx  mm"},
      {33016, 2, 6, " Reaction Mz  kNm"},           {32824, 6, 7, "Concrete Strain ecx   (me)"},
      {32872, 8, 5, "   Concrete Strain ec2   (me)"}, {32836, 5, 6, "  Total Stress vxz   (MPa)"},
      {32878, 7, 5, "   Concrete Stress fc2   (MPa)"}, {32884, 9, 4, "   Stress at Crack fsc   (MPa)"},
      {32891, 10, 2, "Dir.2 Reinf. Ave. Strain es (me)"}, {32893, 10, 13, "Dir.1 Reinf. At Crack Stress fsc (MPa)"},
      {32982, 10, 8, "Dir.4 Reinf. At Crack Strain es (me)"}, {32984, 10, 16, "Dir.4 Reinf. At Crack Stress fsc (MPa)"},
      {33043, 14, 7, nullptr}, {33034, 14, 4, nullptr}, {33042, 15, 7, nullptr}, {33048, 13, 3, nullptr},
  };
  for (const Case& k : cases) {
    const MenuCommand* c = FindMenuCommand(k.number);
    ASSERT_NE(c, nullptr) << k.number;
    EXPECT_EQ(c->action, Action::kFamily);
    EXPECT_EQ(c->family, k.family) << k.number;
    EXPECT_EQ(c->component, k.component) << k.number;
    if (k.caption)
      EXPECT_STREQ(c->caption, k.caption) << k.number;
    else
      EXPECT_EQ(c->caption, nullptr) << k.number;
  }
  EXPECT_EQ(FindMenuCommand(12345), nullptr);
  // Displacement, reaction, reinforcement and member-variable commands
  // switch the 2-D frame view off first; strains and stresses do not.
  EXPECT_TRUE(FindMenuCommand(32803)->frameViewOffFirst);
  EXPECT_TRUE(FindMenuCommand(32889)->frameViewOffFirst);
  EXPECT_TRUE(FindMenuCommand(33039)->frameViewOffFirst);
  EXPECT_FALSE(FindMenuCommand(32837)->frameViewOffFirst);
  EXPECT_FALSE(FindMenuCommand(32881)->frameViewOffFirst);
  // Menu places that the labels carry exactly.
  EXPECT_EQ(FindMenuCommand(32891)->path[2], "Direction 2 ");
  EXPECT_EQ(Label(*FindMenuCommand(33039)), "Concrete Axial Strain  ecl");
}

TEST(ResultCommands, FrameEditionLeavesOutAndEnablesAsItsRulesSay) {
  std::set<std::string> removed;
  for (const MenuCommand& c : JobMenuCommands())
    if (RuleRemoves(c.rule, 5)) removed.insert(Label(c));
  const std::set<std::string> expected = {
      "Crack Pattern", "Guass Points (K4)", "Z Disp. dz", "1 Rot. r1 (K4)", "2 Rot. r2 (K4)", "Z Reaction Rz",
      "1 Moment M1 (K4)", "2 Moment M2 (K4)", "Strain ex", "Strain ey", "Strain ez", "Strain exy", "Strain eyz",
      "Strain exz", "Strain e3", "Strain ecz", "Strain ecyz", "Strain ecxz", "Strain ec3", "Stress fcz", "Stress vcyz",
      "Stress vcxz", "Stress fc3", "Custom Color Faces", "Custom Color Wireframe", "Custom Color Nodes",
      "Toggle Elements"};
  EXPECT_EQ(removed, expected);
  // Another structure type keeps every item.
  for (int type : {2, 3, 4, 6})
    for (const MenuCommand& c : JobMenuCommands()) EXPECT_FALSE(RuleRemoves(c.rule, type)) << c.number << " " << type;

  // Of the strain and stress items left, which are enabled with and without
  // output members.
  auto enabledStrainStress = [](const RuleInputs& in) {
    std::set<std::string> on;
    for (const MenuCommand& c : JobMenuCommands())
      if (c.action == Action::kFamily && c.family >= 5 && c.family <= 8 && !RuleRemoves(c.rule, 5) &&
          RuleEnables(c.rule, in))
        on.insert(Label(c));
    return on;
  };
  EXPECT_EQ(enabledStrainStress(Frame(3)),
            (std::set<std::string>{"Strain e1", "Strain e2", "Strain ecx", "Strain ecy", "Strain ecxy", "Strain ec1",
                                   "Strain ec2", "Stress fcx", "Stress fcy", "Stress vcxy", "Stress fc1",
                                   "Stress fc2"}));
  EXPECT_EQ(enabledStrainStress(Frame(0)),
            (std::set<std::string>{"Strain ecx", "Strain ecy", "Strain ecxy", "Strain ec1", "Strain ec2"}));
}

TEST(ResultCommands, RulesByStructureTypeViewAndData) {
  struct Case {
    int number;
    int type;
    bool freeView;
    bool enabled;
  } cases[] = {
      {32803, 5, true, true},  {32803, 5, false, false},  // dx: free view only
      {33012, 5, true, true},  {33012, 4, true, false},   // rz: frame only
      {33010, 4, true, true},  {33010, 2, true, false},   // r1: shell only
      {32804, 6, true, false}, {32804, 2, true, true},    // dy: not type 6
      {32889, 5, true, true},  {32897, 5, true, false},   // reinforcement directions 1 and 3
      {33033, 5, true, true},  {33033, 2, true, false},   // member forces: frame only
      {33046, 5, true, false}, {33046, 2, true, true},    // bond slip: types 2 and 3 with bond elements
      {33061, 5, true, false},                            // Large restraint: never
      {33059, 5, true, true},  {32880, 5, true, true},  {32783, 5, false, true},
      {32843, 4, true, false}, {32843, 2, true, true},    // crack pattern
      {32998, 5, true, false},                            // no temperatures in any job read
      {32992, 4, true, false},                            // no Gauss points in any job read
  };
  for (const Case& k : cases) {
    RuleInputs in = Frame(2);
    in.structureType = k.type;
    in.freeView = k.freeView;
    in.bondElements = 1;
    const MenuCommand* c = FindMenuCommand(k.number);
    ASSERT_NE(c, nullptr) << k.number;
    EXPECT_EQ(RuleEnables(c->rule, in, c->component), k.enabled) << k.number << " type " << k.type;
  }
  // Node data only: the element results go, the displacements stay.
  RuleInputs nodes = Frame(2);
  nodes.nodeDataOnly = true;
  EXPECT_FALSE(RuleEnables(FindMenuCommand(32824)->rule, nodes));
  EXPECT_TRUE(RuleEnables(FindMenuCommand(32803)->rule, nodes));
  // Load cases: enabled by their own load list; no support node disables
  // the restraint sizes.
  RuleInputs in = Frame(2);
  EXPECT_TRUE(RuleEnables(Rule::kLoadCase, in, 1));
  EXPECT_FALSE(RuleEnables(Rule::kLoadCase, in, 2));
  EXPECT_FALSE(RuleEnables(Rule::kLoadCase, in, 6));
  in.supportNodes = 0;
  EXPECT_FALSE(RuleEnables(FindMenuCommand(33060)->rule, in));
}

TEST(ResultCommands, StageJumpRangeAndBoundedSteps) {
  // First stage 1, 13 stage files: 1..13.
  EXPECT_TRUE(FrameStageInRange(1, 1, 13));
  EXPECT_TRUE(FrameStageInRange(13, 1, 13));
  EXPECT_FALSE(FrameStageInRange(14, 1, 13));
  EXPECT_FALSE(FrameStageInRange(0, 1, 13));
  // A job starting at stage 4: 4..6; nothing loaded: nothing in range.
  EXPECT_FALSE(FrameStageInRange(1, 4, 3));
  EXPECT_TRUE(FrameStageInRange(6, 4, 3));
  EXPECT_FALSE(FrameStageInRange(1, 1, 0));

  // Footer Narrow 14 times from 0.7 stops at 0.05; Wide stops at 1.0.
  float f = 0.7f;
  for (int i = 0; i < 14; ++i) f = StepFooterFactor(f, -1);
  EXPECT_FLOAT_EQ(f, 0.05f);
  f = StepFooterFactor(f, 1);
  EXPECT_NEAR(f, 0.10f, 1e-6);
  for (int i = 0; i < 40; ++i) f = StepFooterFactor(f, 1);
  EXPECT_FLOAT_EQ(f, 1.0f);
  // Ten decreases of a label offset from 0: -0.05; never past -1.
  float o = 0.0f;
  for (int i = 0; i < 10; ++i) o = StepLabelOffset(o, -1);
  EXPECT_NEAR(o, -0.05f, 1e-6);
  for (int i = 0; i < 1000; ++i) o = StepLabelOffset(o, -1);
  EXPECT_FLOAT_EQ(o, -1.0f);
}
