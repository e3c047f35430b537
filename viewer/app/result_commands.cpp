/*
 * Defines the job's menu commands as one table and decides when each can be used. BuildTable
 * creates the rows, JobMenuCommands keeps them for the life of the program, and FindMenuCommand
 * looks a row up by its number. Each row names a Rule rather than holding a condition; RuleEnables
 * evaluates it against the job's structure type and record counts, while RuleRemoves says whether
 * the row is dropped altogether for structure type 5. The remaining functions are small
 * calculations without state: a stage range test and two clamped steps.
 */
#include "result_commands.h"

#include <algorithm>

namespace pelix {

namespace {

using P = std::vector<std::string>;

// Builds a row that selects a result: the family and the component within it. The caption may be
// nullptr, as in the bond and member rows. The initializer follows the field order of MenuCommand,
// so reordering those fields means changing this and Item together.
MenuCommand Family(int number, P path, int family, int component, const char* caption, Rule rule, bool offFirst) {
  return {number, std::move(path), Action::kFamily, family, component, caption, rule, offFirst};
}

// Builds a row for anything other than a result family. Family is 0 and there is no caption;
// component serves as the action's argument, such as the load case number or the restraint size.
MenuCommand Item(int number, P path, Action action, int component, Rule rule) {
  return {number, std::move(path), action, 0, component, nullptr, rule, false};
}

// Numbers have to be unique, because FindMenuCommand returns the first match and a later duplicate
// could not be reached.
std::vector<MenuCommand> BuildTable() {
  std::vector<MenuCommand> t;
  // A path lists the menu texts from the top menu down to the item. Shared parts are kept in
  // variables so that rows of one submenu spell it identically; the ampersand marks the access
  // key.
  const std::string R = "&Results", S = "&Structure";
  t.push_back(Item(32783, {R, "Deformations"}, Action::kDeformations, 0, Rule::kAlways));
  t.push_back(Item(32843, {R, "Crack Pattern"}, Action::kCrackPattern, 0, Rule::kCrackPattern));

  const std::string Di = "Displacements", Re = "Reactions";
  // Displacements and reactions use the same layout: components 1 to 3 are x, y and z, 4 and 5 are
  // the rotations or moments for structure type 4 (rule D), and 6 is the one for type 5 (rule E).
  t.push_back(Family(32803, {R, Di, "X Disp. dx"}, kFamilyDisplacements, 1, " Displacement dx  mm", Rule::A, true));
  t.push_back(Family(32804, {R, Di, "Y Disp. dy"}, kFamilyDisplacements, 2, " Displacement dy  mm", Rule::B, true));
  t.push_back(Family(32805, {R, Di, "Z Disp. dz"}, kFamilyDisplacements, 3, " Displacement dz  mm", Rule::C, true));
  t.push_back(Family(33010, {R, Di, "1 Rot. r1 (K4)"}, kFamilyDisplacements, 4, " Displacement r1  deg", Rule::D, true));
  t.push_back(Family(33011, {R, Di, "2 Rot. r2 (K4)"}, kFamilyDisplacements, 5, " Displacement r2  deg", Rule::D, true));
  t.push_back(Family(33012, {R, Di, "Z Rot. rz (K5)"}, kFamilyDisplacements, 6, " Displacement rz  rad", Rule::E, true));
  t.push_back(Family(32865, {R, Re, "X Reaction Rx"}, kFamilyReactions, 1, " Reaction Rx  kN", Rule::A, true));
  t.push_back(Family(32866, {R, Re, "Y Reaction Ry"}, kFamilyReactions, 2, " Reaction Ry  kN", Rule::B, true));
  t.push_back(Family(32867, {R, Re, "Z Reaction Rz"}, kFamilyReactions, 3, " Reaction Rz  kN", Rule::C, true));
  t.push_back(Family(33013, {R, Re, "1 Moment M1 (K4)"}, kFamilyReactions, 4, " Reaction M1  kNm", Rule::D, true));
  t.push_back(Family(33014, {R, Re, "2 Moment M2 (K4)"}, kFamilyReactions, 5, " Reaction M2  kNm", Rule::D, true));
  t.push_back(Family(33016, {R, Re, "Z Moment Mz (K5)"}, kFamilyReactions, 6, " Reaction Mz  kNm", Rule::E, true));

  const std::string TS = "Total Strains", CS = "Concrete Strains";
  // Both strain families hold total values first and concrete values after them. Among the six
  // directions the offset is 6, so ex is 1 and ecx is 7; among the three principal values it is 3,
  // so e1 is 1 and ec1 is 4.
  const int T6 = kFamilyTotalStrain, P8 = kFamilyPrincipalStrain;
  t.push_back(Family(32815, {R, TS, "Strain ex"}, T6, 1, "   Total Strain ex   (me)", Rule::F, false));
  t.push_back(Family(32816, {R, TS, "Strain ey"}, T6, 2, "   Total Strain ey   (me)", Rule::F, false));
  t.push_back(Family(32817, {R, TS, "Strain ez"}, T6, 3, "   Total Strain ez   (me)", Rule::G, false));
  t.push_back(Family(32818, {R, TS, "Strain exy"}, T6, 4, "   Total Strain exy   (me)", Rule::F, false));
  t.push_back(Family(32819, {R, TS, "Strain eyz"}, T6, 5, "   Total Strain eyz   (me)", Rule::G, false));
  t.push_back(Family(32820, {R, TS, "Strain exz"}, T6, 6, "   Total Strain exz   (me)", Rule::G, false));
  t.push_back(Family(32868, {R, TS, "Strain e1"}, P8, 1, "   Total Strain e1   (me)", Rule::H, false));
  t.push_back(Family(32869, {R, TS, "Strain e2"}, P8, 2, "   Total Strain e2   (me)", Rule::H, false));
  t.push_back(Family(32870, {R, TS, "Strain e3"}, P8, 3, "   Total Strain e3   (me)", Rule::G, false));
  t.push_back(Family(32824, {R, CS, "Strain ecx"}, T6, 7, "Concrete Strain ecx   (me)", Rule::I, false));
  t.push_back(Family(32825, {R, CS, "Strain ecy"}, T6, 8, "Concrete Strain ecy   (me)", Rule::I, false));
  t.push_back(Family(32826, {R, CS, "Strain ecz"}, T6, 9, "Concrete Strain ecz   (me)", Rule::G, false));
  t.push_back(Family(32827, {R, CS, "Strain ecxy"}, T6, 10, "Concrete Strain ecxy   (me)", Rule::I, false));
  t.push_back(Family(32828, {R, CS, "Strain ecyz"}, T6, 11, "Concrete Strain ecyz   (me)", Rule::G, false));
  t.push_back(Family(32829, {R, CS, "Strain ecxz"}, T6, 12, "Concrete Strain ecxz   (me)", Rule::G, false));
  t.push_back(Family(32871, {R, CS, "Strain ec1"}, P8, 4, "   Concrete Strain ec1   (me)", Rule::I, false));
  t.push_back(Family(32872, {R, CS, "Strain ec2"}, P8, 5, "   Concrete Strain ec2   (me)", Rule::I, false));
  t.push_back(Family(32873, {R, CS, "Strain ec3"}, P8, 6, "   Concrete Strain ec3   (me)", Rule::G, false));

  const std::string TT = "Total Stress", CT = "Concrete Stress";
  // Stress components are numbered like the strains, 1 to 12 and 1 to 6. The total stresses use J
  // and K, which enable under the same conditions as F and G but are not removed, so for structure
  // type 5 they stay listed and disabled.
  const int T5 = kFamilyTotalStress, P7 = kFamilyPrincipalStress;
  t.push_back(Family(32831, {R, TT, "Stress fx"}, T5, 1, "   Total Stress fx   (MPa)", Rule::J, false));
  t.push_back(Family(32832, {R, TT, "Stress fy"}, T5, 2, "   Total Stress fy   (MPa)", Rule::J, false));
  t.push_back(Family(32833, {R, TT, "Stress fz"}, T5, 3, "   Total Stress fz   (MPa)", Rule::K, false));
  t.push_back(Family(32834, {R, TT, "Stress vxy"}, T5, 4, "   Total Stress vxy   (MPa)", Rule::J, false));
  t.push_back(Family(32835, {R, TT, "Stress vyz"}, T5, 5, "   Total Stress vyz   (MPa)", Rule::K, false));
  t.push_back(Family(32836, {R, TT, "Stress vxz"}, T5, 6, "  Total Stress vxz   (MPa)", Rule::K, false));
  t.push_back(Family(32874, {R, TT, "Stress f1"}, P7, 1, "   Total Stress f1   (MPa)", Rule::J, false));
  t.push_back(Family(32875, {R, TT, "Stress f2"}, P7, 2, "   Total Stress f2   (MPa)", Rule::J, false));
  t.push_back(Family(32876, {R, TT, "Stress f3"}, P7, 3, "   Total Stress f3   (MPa)", Rule::K, false));
  // Rule H leaves these usable for structure type 5 as well, provided the job has output members.
  t.push_back(Family(32837, {R, CT, "Stress fcx"}, T5, 7, "Concrete Stress fcx (MPa)", Rule::H, false));
  t.push_back(Family(32838, {R, CT, "Stress fcy"}, T5, 8, "Concrete Stress fcy (MPa)", Rule::H, false));
  t.push_back(Family(32839, {R, CT, "Stress fcz"}, T5, 9, "Concrete Stress fcz (MPa)", Rule::G, false));
  t.push_back(Family(32840, {R, CT, "Stress vcxy"}, T5, 10, "Concrete Stress vcxy (MPa)", Rule::H, false));
  t.push_back(Family(32841, {R, CT, "Stress vcyz"}, T5, 11, "Concrete Stress vcyz (MPa)", Rule::G, false));
  t.push_back(Family(32842, {R, CT, "Stress vcxz"}, T5, 12, "Concrete Stress vcxz (MPa)", Rule::G, false));
  t.push_back(Family(32877, {R, CT, "Stress fc1"}, P7, 4, "   Concrete Stress fc1   (MPa)", Rule::H, false));
  t.push_back(Family(32878, {R, CT, "Stress fc2"}, P7, 5, "   Concrete Stress fc2   (MPa)", Rule::H, false));
  t.push_back(Family(32879, {R, CT, "Stress fc3"}, P7, 6, "   Concrete Stress fc3   (MPa)", Rule::G, false));

  const std::string Tr = "Truss Element";
  const int T9 = kFamilyTruss;
  t.push_back(Family(32881, {R, Tr, "Strain", "Average es"}, T9, 1, "   Average Strain es   (me)", Rule::L, false));
  t.push_back(Family(32882, {R, Tr, "Strain", "At Crack es"}, T9, 2, "   Strain at Crack esc  (me)", Rule::L, false));
  t.push_back(Family(32883, {R, Tr, "Stress", "Average fs"}, T9, 3, "   Average Stress fs    (MPa)", Rule::L, false));
  t.push_back(Family(32884, {R, Tr, "Stress", "At Crack fs"}, T9, 4, "   Stress at Crack fsc   (MPa)", Rule::L, false));

  const std::string Bo = "Bond Element (K2,K3)";
  t.push_back(Family(33046, {R, Bo, "S/Sm"}, kFamilyBondSlip, 1, nullptr, Rule::P, false));
  t.push_back(Family(33047, {R, Bo, "Slip 1"}, kFamilyBondSlip, 2, nullptr, Rule::P, false));
  // Slip 2 has the narrower rule P2: it needs records counted in bondElements2, whereas the other
  // bond rows accept either count.
  t.push_back(Family(33048, {R, Bo, "Slip 2"}, kFamilyBondSlip, 3, nullptr, Rule::P2, false));
  t.push_back(Family(33049, {R, Bo, "Fx Avg"}, kFamilyBondSlip, 4, nullptr, Rule::P, false));

  // Reinforcement: per direction, Strain > Average / At Crack, Stress >
  // Average / At Crack.
  const int ids[4][4] = {{32889, 32892, 32890, 32893}, {32891, 32894, 32895, 32896},
                         {32897, 32898, 32899, 32900}, {32981, 32982, 32983, 32984}};
  // Rows are directions and columns are average strain, strain at crack, average stress and stress
  // at crack. The ids and kinds tables use the same column order, so a column moved in one has to
  // move in all three. The ids follow no regular sequence and are therefore listed, not computed.
  const char* const captions[4][4] = {
      {"Dir.1 Reinf. Ave. Strain es (me)", "Dir.1 Reinf. At Crack Strain esc (me)", "Dir.1 Reinf. Ave. Stress fs (MPa)",
       "Dir.1 Reinf. At Crack Stress fsc (MPa)"},
      {"Dir.2 Reinf. Ave. Strain es (me)", "Dir.2 Reinf. At Crack Strain esc (me)", "Dir.2 Reinf. Ave. Stress fs (MPa)",
       "Dir.2 Reinf. At Crack Stress fsc (MPa)"},
      {"Dir.3 Reinf. Ave. Strain es (me)", "Dir.3 Reinf. At Crack Strain esc (me)", "Dir.3 Reinf. Ave. Stress fs (MPa)",
       "Dir.3 Reinf. At Crack Stress fsc (MPa)"},
      {"Dir.4 Reinf. Ave. Strain es (me)", "Dir.4 Reinf. At Crack Strain es (me)", "Dir.4 Reinf. Ave. Stress fs (MPa)",
       "Dir.4 Reinf. At Crack Stress fsc (MPa)"}};
  const char* const dirs[4] = {"Direction 1", "Direction 2 ", "Direction 3", "Direction 4"};
  const char* const kinds[4][2] = {
      {"Strain", "Average es"}, {"Strain", "At Crack esc"}, {"Stress", "Average fs"}, {"Stress", "At Crack fsc"}};
  // Components run through the directions first and the kinds second: direction 2 (d = 1) with
  // average stress (k = 2) is 4 * 2 + 1 + 1 = 10, number 32895, and the whole range is 1 to 16.
  // Directions 3 and 4 get rule N, which is false, so they are listed but stay disabled.
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 4; ++k)
      t.push_back(Family(ids[d][k], {R, "Reinforcement", dirs[d], kinds[k][0], kinds[k][1]}, kFamilyReinforcement,
                         4 * k + d + 1, captions[d][k], d < 2 ? Rule::M : Rule::N, true));

  t.push_back(Item(32998, {R, "Temperatures", "Elements"}, Action::kTemperatures, 1, Rule::kTemperatures));

  const std::string MV = "Member Variables (K5)", Fo = "Forces", De = "Deformations";
  const int F14 = kFamilyEndForces, D15 = kFamilyDeformations;
  // Menu order and component order differ here. The menu pairs N1 with N2, while the components
  // run N, V, M for end 1 (1 to 3) and then for end 2 (4 to 6), so N2 is 4. Do not renumber by
  // position.
  t.push_back(Family(33033, {R, MV, Fo, "N1 Axial Force"}, F14, 1, nullptr, Rule::O, true));
  t.push_back(Family(33034, {R, MV, Fo, "N2 Axial Force"}, F14, 4, nullptr, Rule::O, true));
  t.push_back(Family(33035, {R, MV, Fo, "V1 Shear Force"}, F14, 2, nullptr, Rule::O, true));
  t.push_back(Family(33036, {R, MV, Fo, "V2 Shear Force"}, F14, 5, nullptr, Rule::O, true));
  t.push_back(Family(33037, {R, MV, Fo, "M1 Moment"}, F14, 3, nullptr, Rule::O, true));
  t.push_back(Family(33038, {R, MV, Fo, "M2 Moment"}, F14, 6, nullptr, Rule::O, true));
  t.push_back(Family(33039, {R, MV, De, "Concrete Axial Strain  ecl"}, D15, 1, nullptr, Rule::O, true));
  t.push_back(Family(33032, {R, MV, De, "Concrete Shear Strain gxy"}, D15, 2, nullptr, Rule::O, true));
  t.push_back(Family(33045, {R, MV, De, "Phi"}, D15, 3, nullptr, Rule::O, true));
  t.push_back(Family(33040, {R, MV, De, "Long. Steel Max Strain eslmax"}, D15, 4, nullptr, Rule::O, true));
  t.push_back(Family(33044, {R, MV, De, "Long. Steel Min Strain eslmin"}, D15, 5, nullptr, Rule::O, true));
  t.push_back(Family(33041, {R, MV, De, "Trans. Steel Max Strain estmax"}, D15, 6, nullptr, Rule::O, true));
  t.push_back(Family(33042, {R, MV, De, "Max Crack Width wcr"}, D15, 7, nullptr, Rule::O, true));
  // Belongs to the end force family as component 7, although its menu path places it beside Forces
  // and not inside it.
  t.push_back(Family(33043, {R, MV, "Unbalanced Force Factor"}, F14, 7, nullptr, Rule::O, true));

  t.push_back(Item(33050, {S, "Toggle Elements"}, Action::kViewCommand, 0, Rule::kRemovedForFrame));
  t.push_back(Item(32793, {S, "Custom Color Faces"}, Action::kCustomColorFaces, 0, Rule::kRemovedForFrame));
  t.push_back(Item(32794, {S, "Custom Color Wireframe"}, Action::kCustomColorWireframe, 0, Rule::kRemovedForFrame));
  t.push_back(Item(32798, {S, "Custom Color Nodes"}, Action::kCustomColorNodes, 0, Rule::kRemovedForFrame));
  // Numbers 33005 to 33009 stand for load cases 1 to 5. The case number is stored as the
  // component, and RuleEnables needs it as its loadCase argument to judge these rows.
  for (int k = 1; k <= 5; ++k)
    t.push_back(Item(33004 + k, {S, "Load Cases", "Load Case " + std::to_string(k)}, Action::kLoadCase, k,
                     Rule::kLoadCase));
  t.push_back(Item(33059, {S, "Restraint", "Small"}, Action::kRestraint, 1, Rule::kSupports));
  t.push_back(Item(33060, {S, "Restraint", "Medium"}, Action::kRestraint, 2, Rule::kSupports));
  t.push_back(Item(33061, {S, "Restraint", "Large"}, Action::kRestraint, 3, Rule::kNever));
  // None is size 0 although it comes last in the menu. Large carries kNever and so stays disabled,
  // while the other sizes need at least one support node.
  t.push_back(Item(33066, {S, "Restraint", "None"}, Action::kRestraint, 0, Rule::kSupports));
  t.push_back(Item(32880, {S, "Material"}, Action::kMaterials, 0, Rule::kAlways));
  t.push_back(Item(32992, {S, "Guass Points (K4)"}, Action::kGaussPoints, 0, Rule::kGaussPoints));
  // The component is the thickness value handed to the action, 2, 4 or 6, not a running index.
  t.push_back(Item(33063, {S, "Wireframe Thickness (K5)", "Thin"}, Action::kWireframe, 2, Rule::kAlways));
  t.push_back(Item(33064, {S, "Wireframe Thickness (K5)", "Medium"}, Action::kWireframe, 4, Rule::kAlways));
  t.push_back(Item(33065, {S, "Wireframe Thickness (K5)", "Thick"}, Action::kWireframe, 6, Rule::kAlways));
  return t;
}

}  // namespace

// The table is built on the first call and not changed afterwards, so references and the pointers
// from FindMenuCommand stay valid until the program ends.
const std::vector<MenuCommand>& JobMenuCommands() {
  static const std::vector<MenuCommand> table = BuildTable();
  return table;
}

// A number outside the table gives nullptr, which callers have to test before using the result.
const MenuCommand* FindMenuCommand(int number) {
  for (const MenuCommand& c : JobMenuCommands())
    if (c.number == number) return &c;
  return nullptr;
}

// Depends on its arguments alone, so it can be called again whenever the inputs change. The
// loadCase argument matters to kLoadCase and is ignored by the other rules.
bool RuleEnables(Rule rule, const RuleInputs& in, int loadCase) {
  const int t = in.structureType;
  const bool data = !in.nodeDataOnly;
  switch (rule) {
    // Rules A to E, used by displacements and reactions, look at freeView and the structure type
    // but not at nodeDataOnly, so these rows remain available when there is only node data.
    case Rule::A: return in.freeView;
    case Rule::B: return in.freeView && t != 6;
    case Rule::C: return in.freeView && t != 2 && t != 5;
    case Rule::D: return in.freeView && t == 4;
    case Rule::E: return in.freeView && t == 5;
    case Rule::F: return data && t != 5;
    case Rule::G: return data && t != 2 && t != 5;
    // Type 5 has the extra condition: with no output members the result is false, while other
    // types need only the data.
    case Rule::H: return data && (t != 5 || in.outputMembers > 0);
    case Rule::I: return data;
    // Same condition as F, and K repeats G. They are kept apart because RuleRemoves treats them
    // differently, so merging them would change the menu for type 5.
    case Rule::J: return data && t != 5;
    case Rule::K: return data && t != 2 && t != 5;
    case Rule::L: return data && t != 5 && (in.memberRecords > 0 || in.pointElements > 0);
    case Rule::M: return data && t >= 2 && t <= 5 && in.outputMembers > 0;
    case Rule::N: return false;
    case Rule::O: return t == 5;
    case Rule::P: return (t == 2 || t == 3) && (in.bondElements > 0 || in.bondElements2 > 0);
    case Rule::P2: return (t == 2 || t == 3) && in.bondElements2 > 0;
    case Rule::kAlways: return true;
    case Rule::kCrackPattern: return t != 4;
    case Rule::kTemperatures: return in.temperatureRecords > 0 && data;
    case Rule::kGaussPoints: return t == 4 && in.freeView && in.gaussPointRecords > 0;
    case Rule::kLoadCase:
      // The range test comes first and protects the two array reads: case 3 reads index 2, and a 0
      // passed for a row without a load case gives false instead of index -1.
      return loadCase >= 1 && loadCase <= 5 && (in.loadRecords[loadCase - 1] > 0 || in.loadRecords2[loadCase - 1] > 0);
    case Rule::kRemovedForFrame: return true;
    case Rule::kSupports: return in.supportNodes > 0;
    case Rule::kNever: return false;
  }
  // Reached just for a value outside the enumeration. Leaving out a default case lets the compiler
  // warn when a new rule is not handled above.
  return false;
}

// Removal is separate from disabling and applies to structure type 5 alone. A rule missing from
// this list, such as J, K or N, leaves its row in the menu even when RuleEnables says false. A new
// rule is kept by default.
bool RuleRemoves(Rule rule, int structureType) {
  if (structureType != 5) return false;
  switch (rule) {
    case Rule::C:
    case Rule::D:
    case Rule::F:
    case Rule::G:
    case Rule::kCrackPattern:
    case Rule::kGaussPoints:
    case Rule::kRemovedForFrame: return true;
    default: return false;
  }
}

// Both ends are included: first stage 5 with 3 files accepts 5, 6 and 7. With no files nothing is
// in range.
bool FrameStageInRange(int number, int firstStage, int stageFiles) {
  return stageFiles > 0 && number >= firstStage && number <= firstStage + stageFiles - 1;
}

// A positive direction adds 0.05; zero or a negative one subtracts it. The sum is formed in double
// and clamped to 0.05 to 1.0, so 0.98 steps up to 1.0 and the factor cannot reach zero.
float StepFooterFactor(float factor, int direction) {
  const double f = static_cast<double>(factor) + (direction > 0 ? 0.05 : -0.05);
  return static_cast<float>(std::clamp(f, 0.05, 1.0));
}

float StepLabelOffset(float offset, int direction) {
  const double o = static_cast<double>(offset) + (direction > 0 ? 0.005 : -0.005);
  return static_cast<float>(std::clamp(o, -1.0, 1.0));
}

}  // namespace pelix
