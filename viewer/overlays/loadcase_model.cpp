/*
 * Builds the contents of the load-case legend as plain data. RefreshLoadCase collects the load
 * components, groups equal load points, keeps the page inside the case, scales the values by the
 * load factor and formats the texts; the other functions are its steps or the page moves. Nothing
 * is remembered here: the caller passes in the previous row values and whether the message was
 * shown.
 */
#include "viewer/overlays/loadcase_model.h"

#include <cstdio>

#include "viewer/overlays/legend_model.h"
#include "viewer/scene/load_groups.h"
#include "viewer/scene/mesh.h"

namespace overlays {

std::string FormatLoadValue(float v) { return FormatLegendNumber(v); }

std::vector<std::array<float, 3>> LoadCaseComponents(const CMesh3d& mesh, int kind, int loadCase) {
  std::vector<std::array<float, 3>> out;
  const CRecordList<CNodeLoad>* shown = mesh.LoadList(loadCase, kind);
  if (!shown) return out;
  const CRecordList<CNodeLoad>& list = *shown;
  const bool frame = mesh.GetStructureType() == kFrameEdition;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CNodeLoad* r = list.GetAt(i);
    // Skipped records leave no gap, so positions in the result can differ from positions in the
    // list.
    if (!r) continue;
    if (kind == kLoadJointForces)
      out.push_back({r->GetForceX(), r->GetForceY(), frame ? r->GetMomentZ() : r->GetForceZ()});
    else if (kind == kLoadImposedDisplacements)
      out.push_back({r->GetDisplacementX(), r->GetDisplacementY(), frame ? r->GetRotationZ() : r->GetDisplacementZ()});
  }
  return out;
}

float ShownLoadFactor(const CMesh3d& mesh, int loadCase) {
  // The frame edition reads slot 0 whatever stage is shown.
  const int slot = mesh.GetStructureType() == kFrameEdition ? 0 : mesh.GetResultStageIndex();
  const CLoadingCondition* c = mesh.loading_conditions.GetAt(slot);
  return c ? c->GetLoadFactor(loadCase) : 0.0f;
}

std::string LoadCaseDescription(int structureType, int kind, int loadCase) {
  const bool frame = structureType == kFrameEdition;
  const char* what = nullptr;
  if (kind == kLoadJointForces) what = frame ? "Joint Forces/Moments (kN/kNm)" : "Joint Forces (kN)";
  if (kind == kLoadImposedDisplacements)
    what = frame ? "Joint Displacements/Rotations (mm/deg)" : "Joint Displacements (mm)";
  // An unknown kind gives an empty text, which RefreshLoadCase turns into setTexts = false.
  if (!what) return std::string();
  return "Load Case " + std::to_string(loadCase + 1) + " - " + what;
}

std::array<std::string, 3> LoadCaseHeadings(int structureType, int kind) {
  if (kind == kLoadJointForces) return {"Fx", "Fy", structureType == kFrameEdition ? "Mz" : "Fz"};
  if (kind == kLoadImposedDisplacements) return {"Dx", "Dy", "Rz"};
  return {};
}

// With 45 groups the last page starts at 45 - 19 = 26 and shows 26 to 45.
int ClampLoadPage(int firstGroup, int groups) {
  if (groups <= kLoadPageRows) return 1;
  if (firstGroup < 1) return 1;
  return firstGroup > groups - 19 ? groups - 19 : firstGroup;
}

// Below 20 groups no upper limit applies here; RefreshLoadCase then brings the page back to 1.
int ClampTypedLoadPage(int firstGroup, int groups) {
  if (firstGroup < 1) firstGroup = 1;
  if (groups >= kLoadPageRows && firstGroup > groups - 19) firstGroup = groups - 19;
  return firstGroup;
}

// Moves by one group, not a whole page: with 45 groups 25 becomes 26, and 26 stays.
int NextLoadPage(int firstGroup, int groups) {
  return groups >= kLoadPageRows && firstGroup + 1 <= groups - 19 ? firstGroup + 1 : firstGroup;
}

int PreviousLoadPage(int firstGroup) { return firstGroup - 1 >= 1 ? firstGroup - 1 : firstGroup; }

int LoadSwatchEntry(int row, int rows) { return kx::LoadGroupColorIndex(row, rows); }

std::string ManyLoadPointsMessage(int groups) {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "%d unique applied loads detected!\nPelix will only display data for 20 load points at a time.", groups);
  return buf;
}

LoadCaseFrame RefreshLoadCase(const CMesh3d& mesh, int kind, int loadCase, int firstGroup, bool messageShown,
                              const std::array<std::array<float, 3>, kLoadPageRows>& rowValues) {
  LoadCaseFrame f;
  // Start from the old values, since the loop below writes just the rows that a record falls on.
  f.rowValues = rowValues;
  const std::vector<std::array<float, 3>> comps = LoadCaseComponents(mesh, kind, loadCase);
  int groupCount = 0;
  const std::vector<int> group = kx::GroupLoads(comps, groupCount);
  const int G = groupCount;
  f.groups = G;
  f.firstGroup = ClampLoadPage(firstGroup, G);
  f.firstGroupChanged = f.firstGroup != firstGroup;
  f.paging = G > kLoadPageRows;
  f.askMessage = f.paging && !messageShown;
  f.rangeText = f.paging ? "(" + FormatLegendWhole(f.firstGroup) + " - " + FormatLegendWhole(f.firstGroup + 19) + ")"
                         : "(1 - " + FormatLegendWhole(G) + ")";

  const float factor = ShownLoadFactor(mesh, loadCase);
  for (size_t i = 0; i < comps.size(); ++i) {
    // Group numbers count from 0 and firstGroup from 1: with firstGroup 26, group 25 lands on row
    // 0. Records sharing a group write the same row, so the last one stays.
    const int row = group[i] - (f.firstGroup - 1);
    if (row >= 0 && row < kLoadPageRows)
      for (int c = 0; c < 3; ++c) f.rowValues[size_t(row)][size_t(c)] = comps[i][size_t(c)] * factor;
  }
  f.description = LoadCaseDescription(mesh.GetStructureType(), kind, loadCase);
  f.setTexts = !f.description.empty();
  f.headings = LoadCaseHeadings(mesh.GetStructureType(), kind);

  f.rows = G < kLoadPageRows ? G : kLoadPageRows;
  // The count of rows in use is passed on, so a short page gets its own colour spread.
  for (int r = 0; r < f.rows; ++r) f.swatchEntries[size_t(r)] = LoadSwatchEntry(r, f.rows);
  // Stored column by column: row 3 of the second component is at 1 x 20 + 3 = 23. Unused rows show
  // a dash even where an old value is kept.
  for (int r = 0; r < kLoadPageRows; ++r)
    for (int c = 0; c < 3; ++c)
      f.valueTexts[size_t(c * kLoadPageRows + r)] = r < f.rows ? FormatLoadValue(f.rowValues[size_t(r)][size_t(c)]) : "-";
  return f;
}

}  // namespace overlays
