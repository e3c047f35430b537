/*
 * Builds one fixed table that ties every radio button of a picker to a variable code, name, label
 * and group, and lists which of those buttons to switch off for a structure type. The table's
 * order is the selection index, so it follows the sequence of the add calls and not the button
 * ids, which jump back and forth between blocks. The switch-off lists repeat the same ids as plain
 * numbers, so a change of ids in the table has to be carried into them by hand.
 */
#include "variable_table.h"

namespace pelix {

namespace {

// Appends both ends of the range, so 1161 to 1165 gives five ids. If from is greater than to,
// nothing is added.
void Range(std::vector<int>& out, int from, int to) {
  for (int id = from; id <= to; ++id) out.push_back(id);
}

}  // namespace

// The lambda runs once, on the first call, and later calls return the same vector. Callers may
// therefore keep the reference and the char pointers in it.
const std::vector<ResultVariable>& ResultVariables() {
  static const std::vector<ResultVariable> table = [] {
    std::vector<ResultVariable> t;
    auto add = [&t](int button, int code, const char* name, const char* label, const char* group) {
      t.push_back({button, code, name, label, group});
    };
    const char* node[][2] = {{"dx", "dx - Displacement x"}, {"dy", "dy - Displacement y"},
                             {"dz", "dz - Displacement z"}, {"Rx", "Rx - Reaction x"},
                             {"Ry", "Ry - Reaction y"},     {"Rz", "Rz - Reaction z"}};
    for (int i = 0; i < 6; ++i) add(1084 + i, i, node[i][0], node[i][1], "Node");
    const char* total[] = {"fx", "fy", "fz", "vxy", "vyz", "vxz", "f1", "f2", "f3"};
    // These strings are static because the table stores only their c_str() pointers, which must
    // outlive the lambda. The loop fills all of them before the first pointer is taken, as a later
    // assignment could move the text. The other names and labels are string literals and need no
    // such storage.
    static std::string totalLabels[9], concLabels[9], strainLabels[9], concStrainLabels[9];
    const char* conc[] = {"fcx", "fcy", "fcz", "vcxy", "vcyz", "vcxz", "fc1", "fc2", "fc3"};
    const char* strain[] = {"ex", "ey", "ez", "exy", "eyz", "exz", "e1", "e2", "e3"};
    const char* concStrain[] = {"ecx", "ecy", "ecz", "ecxy", "ecyz", "ecxz", "ec1", "ec2", "ec3"};
    for (int i = 0; i < 9; ++i) {
      totalLabels[i] = std::string(total[i]) + " - Stress";
      concLabels[i] = std::string(conc[i]) + " - Stress";
      strainLabels[i] = std::string(strain[i]) + " - Strain";
      concStrainLabels[i] = std::string(concStrain[i]) + " - Strain";
    }
    for (int i = 0; i < 9; ++i) add(1090 + i, 10 + i, total[i], totalLabels[i].c_str(), "Total Stress");
    for (int i = 0; i < 9; ++i) add(1108 + i, 20 + i, conc[i], concLabels[i].c_str(), "Concrete Stress");
    for (int i = 0; i < 9; ++i) add(1117 + i, 30 + i, strain[i], strainLabels[i].c_str(), "Total Strain");
    for (int i = 0; i < 9; ++i) add(1126 + i, 40 + i, concStrain[i], concStrainLabels[i].c_str(), "Concrete Strain");
    const char* truss[][2] = {{"fs", "fs - Ave. Stress"},
                              {"es", "es - Ave. Strain"},
                              {"fcs", "fcs - Stress (Crack)"},
                              {"ecs", "ecs - Strain (Crack)"}};
    for (int i = 0; i < 4; ++i) add(1135 + i, 50 + i, truss[i][0], truss[i][1], "Truss");
    const char* reinf[4][4] = {{"fs1", "es1", "fcs1", "ecs1"},
                               {"fs2", "es2", "fcs2", "ecs2"},
                               {"fs3", "es3", "fcs3", "ecs3"},
                               {"fs4", "es4", "fcs4", "ecs4"}};
    // Each direction takes four ids in a row but starts a new ten in the codes. For d = 2 and i =
    // 3 the button is 1139 + 8 + 3 = 1150 and the code 60 + 20 + 3 = 83.
    for (int d = 0; d < 3; ++d)
      for (int i = 0; i < 4; ++i) add(1139 + 4 * d + i, 60 + 10 * d + i, reinf[d][i], reinf[d][i], "Reinf. Direction 1");
    // The fourth row has ids and codes away from the first three, yet it is added here so that it
    // gets the selection indexes 58 to 61, directly after them.
    for (int i = 0; i < 4; ++i) add(1192 + i, 150 + i, reinf[3][i], reinf[3][i], "Reinf. Direction 1");
    const char* crack[3][5][2] = {
        {{"CrWidth1", "Crack Width 1"}, {"CrSpace1", "Crack Spacing 1"}, {"ShearCr1", "Shear on Crack 1"},
         {"CrLag1", "Crack Angle Lag 1"}, {"CrSlip1", "Crack Slip 1"}},
        {{"CrWidth2", "Crack Width 2"}, {"CrSpace2", "Crack Spacing 2"}, {"ShearCr2", "Shear on Crack 2"},
         {"CrLag2", "Crack Angle Lag 2"}, {"CrSlip2", "Crack Slip 2"}},
        {{"CrWidth3", "Crack Width 3"}, {"CrSpace3", "Crack Spacing 3"}, {"ShearCr3", "Shear on Crack 3"},
         {"CrLag3", "Crack Angle Lag 3"}, {"CrSlip3", "Crack Slip 3"}}};
    // Five ids and ten codes per crack set, so "CrSlip3" (d = 2, i = 4) gets button 1165 and code
    // 114.
    for (int d = 0; d < 3; ++d)
      for (int i = 0; i < 5; ++i)
        add(1151 + 5 * d + i, 90 + 10 * d + i, crack[d][i][0], crack[d][i][1], "Cracking Information ");
    const char* other[][2] = {{"Load Factor", "Load/Disp Factor"},
                              {"Force X", "Total X Resitrant Force "},
                              {"Force Y", "Total Y Resitrant Force "},
                              {"Force Z", "Total Z Resitrant Force "}};
    for (int i = 0; i < 4; ++i) add(1166 + i, 120 + i, other[i][0], other[i][1], "Other");
    const char* k5[][2] = {{"N1", "N1"},
                           {"V1", "V1"},
                           {"M1", "M1"},
                           {"N2", "N2"},
                           {"V2", "V2"},
                           {"M2", "M2"},
                           {"ECL", "ECL"},
                           {"Gxy", "Gxy(Member Deform.)"},
                           {"Phi", "Phi"},
                           {"ESLmax", "ESLmax"},
                           {"ESLmin", "ESL-min"},
                           {"ESTmax", "ESTmax"},
                           {"WCRmax", "WCR,max (Mem. Deform.)"},
                           {"Temp(Con)", "Temp. (Concrete)"},
                           {"SPC1", "SPC1"},
                           {"SPC2", "SPC2"},
                           {"EX", "EX"},
                           {"FSL", "FSL"},
                           {"EXCR", "EX,CR"},
                           {"FSLCR", "FSL,CR"},
                           {"Temp(Reinf)", "Temp(Reinf.)"},
                           {"Force(Reinf)", "Force(Reinf.)"}};
    // The literal 22 must match the rows of k5. The ids end at 1191 and the codes at 145, directly
    // below the blocks that start at 1192 and 146, so another row here would collide with both.
    for (int i = 0; i < 22; ++i) add(1170 + i, 124 + i, k5[i][0], k5[i][1], "Kolvex5 Variables");
    const char* rup[] = {"Rup1", "Rup2", "Rup3", "Rup4"};
    for (int i = 0; i < 4; ++i) add(1196 + i, 146 + i, rup[i], rup[i], "Reinf. Direction 1");
    add(1200, 154, "Temp", "Element Temp.", "Other");
    add(1201, 155, "Conv", "Convergence Factor", "Other");
    add(1203, 156, "UnF", "Unbalance Force Factor", "Kolvex5 Variables");
    return t;
  }();
  return table;
}

// Unlisted structure types fall to the default and get an empty list, which leaves every button
// enabled.
std::vector<int> DisabledVariableButtons(int structureType) {
  std::vector<int> off;
  switch (structureType) {
    case 2:
    case 6:
      // These ids are the z, yz, xz and third principal entries of the node, stress and strain
      // blocks. For example, 1092 is "fz" and 1098 is "f3".
      off = {1086, 1089, 1092, 1094, 1095, 1098, 1110, 1112, 1113, 1116, 1119, 1121, 1122, 1125, 1128, 1130, 1131, 1134};
      Range(off, 1161, 1165);
      Range(off, 1196, 1199);
      off.push_back(1203);
      Range(off, 1170, 1191);
      break;
    case 3: Range(off, 1170, 1191); break;
    case 4:
      Range(off, 1147, 1150);
      off.push_back(1166);
      Range(off, 1192, 1195);
      Range(off, 1196, 1199);
      off.push_back(1203);
      Range(off, 1170, 1191);
      break;
    case 5:
      // Total stress goes completely, but the two strain ranges leave out 1123 and 1124, so "e1"
      // and "e2" stay on offer. Unlike the other listed types, this one keeps 1170 to 1191 and
      // 1203.
      Range(off, 1090, 1098);
      Range(off, 1117, 1122);
      off.push_back(1125);
      Range(off, 1135, 1138);
      Range(off, 1147, 1150);
      Range(off, 1156, 1165);
      Range(off, 1192, 1195);
      Range(off, 1196, 1199);
      off.push_back(1200);
      break;
    default: break;
  }
  return off;
}

}  // namespace pelix
