// The value of one result variable of one item (node, member or load case) at
// one stage slot of the loaded results.
//
// A caller sets m_bValueValid to 1 before a run of extractions, calls
// ExtractVariableValue once per variable and stage, reads m_fValue (and the
// "%12.5f" text m_szValue) after each call, and ends the run as soon as
// m_bValueValid reads 0: a refused request shows one message box and clears
// the flag, leaving value and text as they were. A code that names no
// source (a quantity frame results do not carry) formats the value of the
// previous extraction again.
//
// Two owners carry these fields: the main view, whose load-stage history
// plots extract on worker threads, and the data platform. Their forms differ
// in a few codes (ExtractionForm). Neither locks anything: a caller keeps
// stage loads away from the lists while it extracts.
//
// Stage slot s: node results at (N + 2) s + node - 1, member records at
// (M + 2) s + member - 1, concrete layer records (net strains, concrete
// stresses, crack conditions, transverse reinforcement) at
// (L + 2) (M s + member - 1) + layer - 1, longitudinal bar records at
// (R + 2) (M s + member - 1) + bar layer - 1. The frame edition keeps one
// stage, in slot 0.
#pragma once
#include <string>

class CSceneGraph3d;
class CMesh3dData;

enum class ExtractionForm { View, DataPlatform };

// Result variable codes the extraction and the plots name.
namespace ResultVariableCode {
constexpr int kDisplacementX = 0, kDisplacementY = 1, kReactionX = 3;
constexpr int kFc1 = 26, kFc2 = 27, kEc1 = 46, kEc2 = 47;
constexpr int kFs1 = 60, kEs1 = 61, kFs2 = 70, kEs2 = 71;
constexpr int kCrackWidth1 = 90;
constexpr int kLoadFactor = 120, kForceX = 121, kForceY = 122, kForceZ = 123;
constexpr int kN1 = 124, kV1 = 125, kM1 = 126;
constexpr int kConvergence = 155, kUnbalance = 156;
}  // namespace ResultVariableCode

// The unit of a result variable's values ("mm", "kN", "MPa", "me", ...);
// empty for a ratio, a factor or a code without values.
std::string VariableUnit(int code);
// A column or axis title: the variable's name and, when it names none, its
// unit in parentheses ("Top dx" becomes "Top dx (mm)").
std::string TitleWithUnit(const std::string& name, int code);

class CValueExtraction {
 public:
  explicit CValueExtraction(ExtractionForm form) : m_form(form) {}
  virtual ~CValueExtraction() = default;

  // item: node number (codes 0-5), member number, or load case (code 120);
  // stage: the stage slot from 0.
  void ExtractVariableValue(int item, int code, int stage);

  CSceneGraph3d* m_pSceneGraph = nullptr;
  // When set, the model read in place of the scene's object 0.
  const CMesh3dData* m_pModel = nullptr;
  int m_nLayer = 0;
  int m_nRebarLayer = 0;
  int m_bValueValid = 1;
  float m_fValue = 0.0f;
  std::string m_szValue;

 protected:
  // A refused request: shows the message box (through the data layer's
  // message sink of the calling thread).
  virtual void ReportExtractionMessage(const std::string& text);

 private:
  void Fail(const std::string& text);
  void Store(float value);
  void Reformat();
  bool OnDetailedList(const CMesh3dData& m, int item) const;
  ExtractionForm m_form;
};
