// The colour legend's vocabulary: for every (result family, component) pair
// the legend's title with its unit, and the result list and record field
// whose minimum and maximum the legend shows.
//
// Components are 1-based within their family, as the document's result
// commands set them. Reinforcement components (family 10) encode quantity
// and direction: component = 4 x quantity + direction + 1 (quantities:
// average strain, strain at crack, average stress, stress at crack;
// directions 0 and 1 longitudinal bars, 2 transverse bars, 3 none in the
// frame model). Units: mm, deg, kN, kNm, MPa, me (milli-strain), me/m.
#pragma once
#include <string>

class CMesh3dData;

namespace overlays {

// The mesh list a legend range is read from.
enum class LegendList {
  kNone,
  kNodeResults,
  kEndForces,
  kDeformations,
  kNetStrains,
  kConcreteStresses,
  kLongRebars,
  kTransRebars,
};

// How a list is indexed. Node and member lists hold one record per node or
// member a stage, then the stage's minimum and maximum records; the layered
// lists hold per member one record a layer, then the member's minimum and
// maximum records (concrete and transverse lists: the largest concrete layer
// count a member; reinforcement lists: the largest bar layer count).
enum class LegendKind { kNone, kNode, kMember, kConcreteLayer, kRebarLayer, kTransverse };

struct LegendSource {
  LegendList list = LegendList::kNone;
  LegendKind kind = LegendKind::kNone;
  const char* field = nullptr;  // the record accessor, e.g. "GetDisplacementX"
  // Reads the field of record i; false when the list holds no such record.
  bool (*read)(const CMesh3dData& mesh, int i, float& v) = nullptr;
  bool IsSet() const { return read != nullptr; }
};

// The legend title; empty for families without rows (0, 4, 11, 12, 13,
// above 15) and for unlisted components of families 1 and 2.
std::string LegendTitle(int family, int component);

// The range source; unset (a range of 0 to 0) where the pair names no field.
LegendSource LegendRangeSource(int family, int component);

// Number of records in the list of a source (0 for none).
int LegendListSize(const CMesh3dData& mesh, LegendList list);

// Reinforcement direction (0 to 3) of a family-10 component; 3 for a
// component outside 1 to 16.
int RebarDirection(int component);

}  // namespace overlays
