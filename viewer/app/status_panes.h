// The texts and widths of the main frame's seven status panes, computed from
// plain values of the active job's scene, so that the rules are tested
// without a window.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace pelix {

constexpr int kStatusPaneCount = 7;

// Widths when the bar is created, from the frame's client width.
std::array<int, kStatusPaneCount> InitialPaneWidths(int clientWidth);
// Widths at every refresh, from the client width and the scene's status-bar
// width factor (a negative product is clamped to 0: wx reads a negative
// width as "stretch").
std::array<int, kStatusPaneCount> RefreshPaneWidths(int clientWidth, float widthFactor);

// The refresh widths made wide enough for each pane's text: need[i] is the
// width pane i's text takes with its margins (pane 0 needs nothing). A pane
// narrower than its text is widened; the room comes first from panes wider
// than their texts, right to left, so that the bar stays within the client
// width. fits is false when the texts together are wider than the bar.
struct FittedPanes {
  std::array<int, kStatusPaneCount> widths{};
  bool fits = true;
};
FittedPanes FitPaneWidths(const std::array<int, kStatusPaneCount>& widths,
                          const std::array<int, kStatusPaneCount>& need, int clientWidth);

struct StatusLoadCase {
  int loadCount = 0;      // records in the case's load list
  int firstLoadKind = 0;  // kind of its first record (1 forces, 2 displacements)
  float increment = 0.0f;  // the case's load-factor increment
};

struct StatusInputs {
  int structureType = 0;
  int currentStageIndex = 0;  // frame edition
  int resultStageIndex = 0;   // other editions
  int firstStage = 1;         // the job's first stage number
  bool diagramShown = false;
  std::string viewOptionsStageText;  // the View Options stage field (empty: no panel)
  int analysisMode = 0;
  std::string elapsedTime;
  std::string diagramElapsedTime;
  bool hasConvergence = false;
  float lastConvergence = 0.0f;
  StatusLoadCase loadCases[5];
  std::vector<int> supportRestraints;  // joint numbers
  std::vector<int> reactionNodes;
  std::vector<float> reactionX, reactionY, reactionM;
  std::vector<float> diagramReactionX, diagramReactionY, diagramReactionM;
  std::vector<int> displacementNodes;
  std::vector<float> displacementX, displacementY, displacementRot;
};

// Pane texts after a refresh. Panes 3 to 5 are written only when there is an
// active load case of kind 1 or 2 (loadPanesWritten); pane 4 and 5 only when
// the displacement table has rows (nodePanesWritten).
struct StatusTexts {
  std::string stage, mode, convergence, loads, deformations, node;
  bool loadPanesWritten = false;
  bool nodePanesWritten = false;
};

StatusTexts ComputeStatusTexts(const StatusInputs& in);

// The stage number a stage pane shows.
int StatusStageNumber(const StatusInputs& in);

}  // namespace pelix
