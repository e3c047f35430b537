// The result variables the Select Variable dialog offers, in the order of
// its radio buttons (the selection index), with each button's id, the
// variable's code and name, and the label beside the button.
#pragma once
#include <string>
#include <vector>

namespace pelix {

struct ResultVariable {
  int button;
  int code;
  const char* name;
  const char* label;
  const char* group;
};

// The 110 buttons in selection order.
const std::vector<ResultVariable>& ResultVariables();
// The buttons the edition of a structure type does not produce.
std::vector<int> DisabledVariableButtons(int structureType);

}  // namespace pelix
