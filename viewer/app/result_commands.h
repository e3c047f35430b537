// The job window's Results and Structure menus as data: every item with its
// command number, its place in the menu, what it does and the rule that
// enables, checks or removes it. The document binds its handlers from this
// table and the job window builds its two menus from it, so the menus, the
// update rules and the handlers cannot drift apart. No wx here.
#pragma once
#include <string>
#include <vector>

#include "viewer/scene/result_family.h"

namespace pelix {

// What a menu item does when chosen.
enum class Action {
  kFamily,         // a result command: caption, component, family routine
  kDeformations,   // the deformed-shape toggle
  kCrackPattern,
  kMaterials,
  kGaussPoints,
  kTemperatures,
  kLoadCase,       // component = load case 1 to 5
  kCustomColorFaces,
  kCustomColorWireframe,
  kCustomColorNodes,
  kRestraint,      // component: 1 small, 2 medium, 3 large, 0 none
  kWireframe,      // component: line width 2, 4 or 6
  kViewCommand,    // handled by the main view; the document supplies the rule
};

// Enable/remove rules. The letters are the result rules; the others belong
// to the deformation, material, load-case and structure items.
enum class Rule {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, P2,
  kAlways,          // enabled
  kCrackPattern,    // disabled for type 4, removed for type 5
  kTemperatures,    // an element temperature and node data not only
  kGaussPoints,     // type 4, free view, Gauss points; removed for type 5
  kLoadCase,        // the load case has a load record
  kRemovedForFrame,  // enabled; removed for type 5
  kSupports,        // at least one support node
  kNever,           // always disabled
};

// What the update rules read of the active job.
struct RuleInputs {
  int structureType = 5;
  bool freeView = true;  // no member layer or crack view
  bool nodeDataOnly = false;
  int outputMembers = 0;
  int memberRecords = 0;
  int pointElements = 0;
  int bondElements = 0, bondElements2 = 0;
  int temperatureRecords = 0;
  int gaussPointRecords = 0;
  int supportNodes = 0;
  int loadRecords[5] = {0, 0, 0, 0, 0};
  int loadRecords2[5] = {0, 0, 0, 0, 0};
};

struct MenuCommand {
  int number;                      // command number (the wx id via winui::CommandId)
  std::vector<std::string> path;   // top menu, popups, item label
  Action action;
  int family;                      // ResultFamily of kFamily
  int component;                   // component, load case, size or width
  const char* caption;             // stored caption; null: the routine's own
  Rule rule;
  bool frameViewOffFirst;          // a shown 2-D frame view is switched off first
};

// Every item of the two menus, in menu order.
const std::vector<MenuCommand>& JobMenuCommands();
// The item of a command number, or null.
const MenuCommand* FindMenuCommand(int number);

// Whether the rule enables the item for the job.
bool RuleEnables(Rule rule, const RuleInputs& in, int loadCase = 0);
// Whether the item is left out of the menu of a job of that structure type.
bool RuleRemoves(Rule rule, int structureType);

// Stage jumps of the frame edition: the stages loaded are the first stage
// number F to F + count - 1 (count = the stage files counted). A number
// outside falls back to F; false when nothing is loaded.
bool FrameStageInRange(int number, int firstStage, int stageFiles);

// The status-bar width factor after a Footer step (kept to 0.05 .. 1.0, so
// the panes never get a negative width), and a label offset after a spacing
// step (kept within -1 .. 1).
float StepFooterFactor(float factor, int direction);
float StepLabelOffset(float offset, int direction);

}  // namespace pelix
