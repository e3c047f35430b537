// What the load-case legend shows, without windows: the distinct load points
// of the shown load case (grouped by the rule the scene's load drawing uses),
// the page of twenty of them that the scene colours, each row's three
// components times the load case's factor at the stage shown, and the texts.
//
// Load kinds: 1 joint forces, 2 imposed joint displacements. The third
// component is the moment (rotation) about z in the frame edition and the
// z component otherwise.
#pragma once
#include <array>
#include <string>
#include <vector>

class CMesh3d;

namespace overlays {

constexpr int kLoadPageRows = 20;

// The legend's number format (the same size rule as the colour legend's).
std::string FormatLoadValue(float v);

// The three shown components of every record of load case c (0 to 4) when
// its list starts with a record of kind k; empty otherwise.
std::vector<std::array<float, 3>> LoadCaseComponents(const CMesh3d& mesh, int kind, int loadCase);

// The load factor of load case c at the stage shown (0 without a record).
float ShownLoadFactor(const CMesh3d& mesh, int loadCase);

// Description and column headings of a load kind; empty for another kind
// (the window then keeps its texts).
std::string LoadCaseDescription(int structureType, int kind, int loadCase);
std::array<std::string, 3> LoadCaseHeadings(int structureType, int kind);

// The first load point of a page kept inside a load case of `groups` load
// points: 1 up to 20 points, else 1 to groups - 19.
int ClampLoadPage(int firstGroup, int groups);
// A typed first load point made valid (at least 1; with 20 or more points at
// most groups - 19).
int ClampTypedLoadPage(int firstGroup, int groups);
// "+" and "-": one load point on or back while the page stays in the case;
// the same value when it cannot move.
int NextLoadPage(int firstGroup, int groups);
int PreviousLoadPage(int firstGroup);

// Contour-table entry of page row r on a page of m rows (the scene's rule).
int LoadSwatchEntry(int row, int rows);

// The message shown once per window when a case has more than 20 points.
std::string ManyLoadPointsMessage(int groups);

// One refresh of the legend.
struct LoadCaseFrame {
  int groups = 0;            // distinct load points G
  int firstGroup = 1;        // after keeping the page inside the case
  bool firstGroupChanged = false;
  bool paging = false;       // "-", "+" and the edit enabled
  bool askMessage = false;   // G > 20 and no message shown yet
  std::string rangeText;
  bool setTexts = false;     // a known load kind: description and headings
  std::string description;
  std::array<std::string, 3> headings;
  int rows = 0;              // min(G, 20)
  std::array<int, kLoadPageRows> swatchEntries{};  // for rows < rows
  std::array<std::array<float, 3>, kLoadPageRows> rowValues{};
  // X of rows 0-19, then Y of rows 0-19, then the third component.
  std::array<std::string, 3 * kLoadPageRows> valueTexts;
};

// rowValues: the values kept from the previous refresh (rows that no record
// writes keep them, as the window's table does).
LoadCaseFrame RefreshLoadCase(const CMesh3d& mesh, int kind, int loadCase, int firstGroup, bool messageShown,
                              const std::array<std::array<float, 3>, kLoadPageRows>& rowValues);

}  // namespace overlays
