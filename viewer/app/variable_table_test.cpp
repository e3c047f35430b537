/*
 * Checks the variable table and the switch-off lists against fixed numbers. The first test pins
 * the order, ids and codes of the table, and the second looks names up in that table to see
 * whether structure type 5 disables them. Reordering or renumbering entries is meant to fail here.
 */
#include "variable_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using pelix::DisabledVariableButtons;
using pelix::ResultVariables;

TEST(VariablePicker, SelectionOrderButtonsAndCodes) {
  const auto& t = ResultVariables();
  // An ASSERT and not an EXPECT, because the indexed reads further down would run past the end of
  // a shorter table.
  ASSERT_EQ(t.size(), 110u);
  EXPECT_EQ(t.front().button, 1084);
  EXPECT_EQ(t.front().code, 0);
  EXPECT_STREQ(t.front().name, "dx");
  EXPECT_EQ(t.back().button, 1203);
  EXPECT_EQ(t.back().code, 156);
  EXPECT_STREQ(t.back().name, "UnF");
  // The resource order of the buttons, by selection index.
  const std::pair<int, int> marks[] = {{14, 1098}, {15, 1108}, {57, 1150}, {58, 1192}, {61, 1195},
                                       {62, 1151}, {102, 1191}, {103, 1196}, {106, 1199}, {107, 1200},
                                       {108, 1201}};
  for (const auto& [index, button] : marks) EXPECT_EQ(t[index].button, button) << index;
  std::set<int> codes, buttons;
  for (const auto& v : t) {
    codes.insert(v.code);
    buttons.insert(v.button);
  }
  // A set drops duplicates, so a size of 110 shows that no code, and below it no button id, is
  // used twice.
  EXPECT_EQ(codes.size(), 110u);
  EXPECT_EQ(buttons.size(), 110u);
  // Code 157 belongs to the code set but no button selects it.
  EXPECT_EQ(codes.count(157), 0u);
  EXPECT_EQ(t[57].code, 83);
  EXPECT_STREQ(t[62].name, "CrWidth1");
  EXPECT_STREQ(t[88].name, "Gxy");
}

TEST(VariablePicker, FrameEditionOffersItsOwnVariables) {
  const auto off = DisabledVariableButtons(5);
  // Turns a name into its button id through the table and then searches the list. An unknown name
  // is reported as a failure, so a misspelt name cannot pass as enabled.
  auto disabled = [&off](const char* name) {
    for (const auto& v : ResultVariables())
      if (std::string(v.name) == name) return std::find(off.begin(), off.end(), v.button) != off.end();
    ADD_FAILURE() << name;
    return false;
  };
  for (const char* n : {"fx", "ex", "e3", "fs", "fs3", "CrWidth2", "fs4", "Rup1", "Temp"}) EXPECT_TRUE(disabled(n)) << n;
  for (const char* n : {"dx", "fcx", "e1", "e2", "ecx", "fs1", "fs2", "CrWidth1", "Load Factor", "Force X", "Conv",
                        "N1", "Force(Reinf)", "UnF"})
    EXPECT_FALSE(disabled(n)) << n;
  // Type 7 has no case of its own, and type 3 switches off just the range 1170 to 1191, which is
  // 22 ids.
  EXPECT_TRUE(DisabledVariableButtons(7).empty());
  EXPECT_EQ(DisabledVariableButtons(3).size(), 22u);
}

}  // namespace
