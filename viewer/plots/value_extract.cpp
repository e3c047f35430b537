/*
 * Looks up one result value of a loaded model by item, variable code and load stage, and formats
 * it as text; it also supplies the units for axis titles. ExtractVariableValue turns the code into
 * a Source through frame_source or other_source, and the matching case checks its ranges, works
 * out an index into a flat list and hands the value to Store or a message to Fail. The layered
 * codes also read m_nLayer or m_nRebarLayer, which must be set before the call. Nothing here sets
 * m_bValueValid back after a failure, so a caller that tests it has to set it before each call.
 */
#include "viewer/plots/value_extract.h"

#include <cstdio>

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"
#include "viewer/data/number_text.h"

namespace {

const char kBadInput[] = "Incorrect Input";
const char kBadNode[] = "Incorrect Node No.";
const char kBadElement[] = "Incorrect Element No.";
const char kBadTruss[] = "Incorrect Truss Element No.";
const char kBadLoadCase[] = "Incorrect Load Case No.";
const char kNotDetailed[] = "This member is not on the detailed output list.";

bool in(int code, int lo, int hi) { return code >= lo && code <= hi; }

// Model sizes read at the start of every call.
struct Sizes {
  // N is the node count, T the structure type, M the member count, L and R the largest numbers of
  // concrete and rebar layers. M, L and R stay 0 without a model summary, and checks such as
  // member <= z.M then refuse every item.
  int N = 0, T = 0, M = 0, L = 0, R = 0;
  float S = 1.0f;
};

Sizes sizes_of(const CMesh3dData& m) {
  Sizes z;
  z.N = m.nodes.GetSize();
  z.T = m.GetStructureType();
  if (const CModelSummary* s = m.Summary()) {
    z.M = s->GetMemberCount();
    z.L = s->GetMaxConcreteLayers();
    z.R = s->GetMaxRebarLayers();
  }
  // Without stage control the scale stays 1, which leaves displacements as stored.
  if (const CStageControl* c = m.StageControl()) z.S = c->GetDeformationScale();
  return z;
}

// What a code reads on the frame edition.
enum class Source {
  None,          // no block: nothing shown, nothing written
  NoSource,      // member check, then the previous value again
  Node,          // 0-5
  ConcStress,    // concrete stresses of a layer
  NetStrain,     // net strains of a layer
  ElementStrain, // the element editions' strain list (never filled here)
  LongRebar,
  TransRebar,
  Crack,
  EndForce,
  Deformation,
  LoadFactor,
  ReactionSum,
  Convergence,
  Unbalance,
  Truss,         // the element editions' truss list (never filled here)
  Refused,       // refused under every structure type
};

Source frame_source(int code) {
  // The codes listed here and the ranges after the switch do not overlap. A code in neither, such
  // as 19 or 39, ends as None.
  switch (code) {
    case 0: case 1: case 2: case 3: case 4: case 5: return Source::Node;
    case 20: case 21: case 23: case 26: case 27: return Source::ConcStress;
    case 36: case 37: case 40: case 41: case 43: case 46: case 47: return Source::NetStrain;
    case 44: return Source::ElementStrain;
    case 22: case 24: case 25: case 28: case 42: case 45: case 48: return Source::NoSource;
    case 60: case 61: case 62: case 63: return Source::LongRebar;
    case 70: case 71: case 72: case 73: return Source::TransRebar;
    case 90: case 91: case 92: case 93: case 94: return Source::Crack;
    case 120: return Source::LoadFactor;
    case 121: case 122: case 123: return Source::ReactionSum;
    case 155: return Source::Convergence;
    case 156: return Source::Unbalance;
    case 144: case 145: return Source::LongRebar;
    case 154: return Source::Refused;
    default: break;
  }
  if (in(code, 10, 18) || in(code, 30, 35) || code == 38) return Source::NoSource;
  if (in(code, 124, 129)) return Source::EndForce;
  if (in(code, 130, 136)) return Source::Deformation;
  if (in(code, 137, 139)) return Source::NetStrain;
  if (in(code, 140, 143)) return Source::ConcStress;
  if (in(code, 80, 83) || in(code, 150, 153) || in(code, 100, 104) || in(code, 110, 114)) return Source::Refused;
  return Source::None;  // 50-53 on the frame edition, 146-149, 157 and any other value
}

// The other structure types: the data platform's and the view's tables.
Source other_source(int code, int T, ExtractionForm form) {
  const bool view = form == ExtractionForm::View;
  // These codes read the same lists under every structure type.
  if (in(code, 0, 5) || code == 40 || code == 41 || in(code, 120, 123) || code == 155) return frame_source(code);
  switch (code) {
    case 20: case 21: case 23: case 26: case 27:
      return view ? Source::NoSource : Source::ConcStress;
    case 36: case 37:
      return view ? Source::NetStrain : Source::NoSource;
    case 43: case 46: case 47:
      return view ? Source::NetStrain : Source::ElementStrain;
    // The choice shows in the outcome: NoSource repeats the previous value, ElementStrain ends in
    // an error. Code 42 under type 2 repeats in both forms; under the other types handled here it
    // fails on the data platform.
    case 42: case 45: case 48:
      return view || T == 2 ? Source::NoSource : Source::ElementStrain;
    case 44:
      return !view && T == 2 ? Source::NoSource : Source::ElementStrain;
    default: break;
  }
  if (in(code, 50, 53)) return view ? Source::None : Source::Truss;
  // The range 60 to 73 is taken whole, so 64 to 69, which the frame table leaves as None, are
  // refused here.
  if (in(code, 60, 73) || in(code, 90, 94) || in(code, 124, 145)) return Source::Refused;
  return frame_source(code);
}

}  // namespace

std::string VariableUnit(int code) {
  // Hides the file-level function of the same name; the code is captured, so just the two
  // inclusive bounds are passed.
  auto in = [code](int a, int b) { return code >= a && code <= b; };
  if (in(0, 2)) return "mm";
  if (in(3, 5)) return "kN";
  if (in(10, 28)) return "MPa";
  if (in(30, 48)) return "me";
  // Truss and reinforcement quadruples: stress, strain, stress and strain at
  // the crack.
  if (in(50, 53) || in(60, 63) || in(70, 73) || in(80, 83) || in(150, 153)) return code % 2 == 0 ? "MPa" : "me";
  if (in(90, 94) || in(100, 104) || in(110, 114)) {
    static const char* const crack[5] = {"mm", "mm", "MPa", "deg", "mm"};
    // The three ranges start at multiples of ten, so the last digit is the index: 92 gives MPa and
    // 113 gives deg.
    return crack[code % 10];
  }
  if (in(121, 123)) return "kN";
  // Codes without a case, such as 120, 140 or 156, get an empty unit, and TitleWithUnit then
  // leaves the name bare.
  switch (code) {
    case 124: case 125: case 127: case 128: case 145: return "kN";
    case 126: case 129: return "kNm";
    case 130: case 131: case 133: case 134: case 135: return "me";
    case 132: return "me/m";
    case 136: case 138: case 139: return "mm";
    case 137: case 144: case 154: return "C";
    case 141: case 143: return "MPa";
    default: return "";
  }
}

std::string TitleWithUnit(const std::string& name, int code) {
  const std::string unit = VariableUnit(code);
  // A parenthesis in the name is taken as a unit already present, so none is added twice. An empty
  // name stays empty instead of becoming a lone unit.
  if (unit.empty() || name.empty() || name.find('(') != std::string::npos) return name;
  return name + " (" + unit + ")";
}

void CValueExtraction::ReportExtractionMessage(const std::string& text) { ShowMessage(text); }

// Leaves m_fValue and m_szValue at their previous contents, so after a call it is m_bValueValid
// that tells a fresh value from an old one. Callers write return Fail(...), which is legal in a
// void function and ends the extraction there.
void CValueExtraction::Fail(const std::string& text) {
  ReportExtractionMessage(text);
  m_bValueValid = 0;
}

void CValueExtraction::Reformat() {
  char text[64];
  // The digits of the file, not those of the float nearest to them.
  std::snprintf(text, sizeof text, "%12.5f", vdata::FileDecimal(m_fValue));
  m_szValue = vdata::WithoutNegativeZero(text);
}

// Number and text are set together so that they agree; the valid flag is not touched.
void CValueExtraction::Store(float value) {
  m_fValue = value;
  Reformat();
}

bool CValueExtraction::OnDetailedList(const CMesh3dData& m, int item) const {
  const int n = m.output_members.GetSize();
  // No list means no restriction: every member counts as detailed.
  if (n == 0) return true;
  const CIntCell* first = m.output_members.GetAt(0);
  // A job file that names no output members leaves a single -1 until a stage
  // file has been read; member 1 stands for the list then.
  if (first && first->value == -1) return item == 1;
  // Empty cells are passed over. With 3 and 7 listed, item 7 is accepted and item 4 is not.
  for (int i = 0; i < n; ++i)
    if (const CIntCell* c = m.output_members.GetAt(i); c && c->value == item) return true;
  return false;
}

// The item counts from 1 and the stage from 0. The item is a node number for codes 0 to 5 and a
// load case for 120; the reaction sums 121 to 123 and the convergence value 155 just need it to be
// at least 1.
void CValueExtraction::ExtractVariableValue(int item, int code, int stage) {
  // A model set directly takes precedence over the scene. The cast yields null when object 0 is of
  // another type, and the call then clears the valid flag without showing a message.
  const CMesh3dData* mesh = m_pModel ? m_pModel
                                     : m_pSceneGraph ? dynamic_cast<const CMesh3dData*>(m_pSceneGraph->GetSceneObject(0))
                                                     : nullptr;
  if (!mesh) {
    m_bValueValid = 0;
    return;
  }
  const CMesh3dData& m = *mesh;
  const Sizes z = sizes_of(m);
  const bool frame = z.T == kFrameEdition;
  const bool view = m_form == ExtractionForm::View;

  // This runs before the range checks, so with a list present an item of 0 is reported as not
  // detailed instead of as incorrect input. The end forces and deformations, 124 to 136, are not
  // bound to the list.
  if ((in(code, 20, 114) || in(code, 137, 145)) && !OnDetailedList(m, item)) return Fail(kNotDetailed);
  // A negative code is an error just for the data platform's form outside the frame edition;
  // elsewhere it ends as None and returns silently.
  if (stage < 0 || item < 1 || (!view && !frame && code < 0)) return Fail(kBadInput);

  Source src = frame ? frame_source(code) : other_source(code, z.T, m_form);
  // The view's form has no block for the truss codes and for the rupture
  // codes; the data platform refuses the rupture codes.
  if (in(code, 146, 149)) src = view ? Source::None : Source::Refused;

  const int member = item;
  const bool member_ok = member >= 1 && member <= z.M;
  // Concrete layer records of the member; layers L + 1 and L + 2 address the
  // member's minimum and maximum records. A layer below 1 would read the
  // previous member's records and is refused.
  auto layer_index = [&](int layer) { return (z.L + 2) * (z.M * stage + member - 1) + layer - 1; };
  // Records run stage by stage and member by member, R + 2 to a member. With R = 4, M = 10, stage
  // 1, member 3 and layer 2 the index is 6 * 12 + 1 = 73. layer_index works the same way with L +
  // 2.
  auto bar_index = [&](int layer) { return (z.R + 2) * (z.M * stage + member - 1) + layer - 1; };

  switch (src) {
    case Source::None:
      // Value, text and valid flag all stay as the previous call left them.
      return;
    case Source::Refused:
      return Fail(kBadElement);
    case Source::NoSource:
      if (!member_ok) return Fail(kBadElement);
      // Rebuilds the text from the m_fValue already held; no list is read.
      return Reformat();
    case Source::Node: {
      // Each stage takes N + 2 places in the list, so without this test item N + 1 would reach a
      // place that belongs to no node. With N = 10, stage 2 and item 4 the index is 12 * 2 + 3 =
      // 27.
      if (item > z.N) return Fail(kBadNode);
      const CNodeResult* r = m.node_results.GetAt((z.N + 2) * stage + item - 1);
      if (!r) return Fail(kBadNode);
      // Displacements are stored multiplied by the deformation scale.
      const float S = z.S != 0.0f ? z.S : 1.0f;
      switch (code) {
        // With a scale of 50 a stored 125 gives 2.5. A scale of 0 was replaced by 1 above to avoid
        // dividing by zero; reactions are passed on undivided.
        case 0: return Store(r->GetDisplacementX() / S);
        case 1: return Store(r->GetDisplacementY() / S);
        case 2: return Store(r->GetDisplacementZ() / S);
        case 3: return Store(r->GetReactionX());
        case 4: return Store(r->GetReactionY());
        default: return Store(r->GetReactionZ());
      }
    }
    case Source::ConcStress: {
      if (!member_ok || m_nLayer < 1) return Fail(kBadElement);
      // Codes 140 to 143 stop at layer L, while 20 to 27 may also address the minimum and maximum
      // records behind it.
      if (code >= 140 && m_nLayer > z.L) return Fail(kBadElement);
      const CConcreteStressRecord* r = m.concrete_stresses.GetAt(layer_index(m_nLayer));
      if (!r) return Fail(kBadElement);
      switch (code) {
        case 20: return Store(r->GetFCX());
        case 21: return Store(r->GetFCY());
        case 23: return Store(r->GetVC());
        case 26: return Store(r->GetFC1());
        case 27: return Store(r->GetFC2());
        case 140: return Store(r->GetEX());
        case 141: return Store(r->GetFSL());
        case 142: return Store(r->GetEXCR());
        // Stands for 143, the one code left that the tables send here. A code added to the tables
        // needs its own case, or it would silently return this value; the defaults of the other
        // cases work the same way.
        default: return Store(r->GetFSLCR());
      }
    }
    case Source::NetStrain: {
      if (!member_ok || m_nLayer < 1) return Fail(kBadElement);
      // The same split as for the stresses: 137 to 139 are limited to real layers, the strains 36
      // to 47 are not.
      if (code >= 137 && m_nLayer > z.L) return Fail(kBadElement);
      const CNetStrainRecord* r = m.net_strains.GetAt(layer_index(m_nLayer));
      if (!r) return Fail(kBadElement);
      switch (code) {
        case 36: return Store(r->GetE1T());
        case 37: return Store(r->GetE2T());
        case 40: return Store(r->GetEX());
        case 41: return Store(r->GetEY());
        case 43: return Store(r->GetGXY());
        case 46: return Store(r->GetE1());
        case 47: return Store(r->GetE2());
        case 137: return Store(r->GetTemperature());
        case 138: return Store(r->GetSPC1());
        default: return Store(r->GetSPC2());
      }
    }
    case Source::ElementStrain:
      // This viewer never fills the element editions' strain list, so every
      // read of it lies outside the list.
      return Fail(kBadElement);
    case Source::Truss: {
      const bool ok = z.T == 2 ? member >= 1 && member <= 2 * z.M : member > z.M && member <= 2 * z.M;
      (void)ok;  // in range or not, the truss list holds no records
      return Fail(kBadTruss);
    }
    case Source::LongRebar: {
      // Uses the rebar layer, not m_nLayer, and stops at R, so the two extra places per member are
      // out of reach here.
      if (member < 1 || m_nRebarLayer < 1 || m_nRebarLayer > z.R) return Fail(kBadElement);
      const CLongRebarResult* r = m.long_rebars.GetAt(bar_index(m_nRebarLayer));
      if (!r) return Fail(kBadElement);
      switch (code) {
        case 60: return Store(r->GetAverageStress());
        case 61: return Store(r->GetAverageStrain());
        case 62: return Store(r->GetCrackStress());
        case 63: return Store(r->GetStrainAtCrack());
        case 144: return Store(r->GetTemperature());
        default: return Store(r->GetForce());
      }
    }
    case Source::TransRebar: {
      // Transverse reinforcement is held per concrete layer.
      if (member < 1 || m_nLayer < 1 || m_nLayer > z.L) return Fail(kBadElement);
      const CTransRebarResult* r = m.trans_rebars.GetAt(layer_index(m_nLayer));
      if (!r) return Fail(kBadElement);
      switch (code) {
        case 70: return Store(r->GetAverageStress());
        case 71: return Store(r->GetAverageStrain());
        case 72: return Store(r->GetCrackStress());
        default: return Store(r->GetCrackStrain());
      }
    }
    case Source::Crack: {
      if (member < 1 || m_nLayer < 1 || m_nLayer > z.L) return Fail(kBadElement);
      // Codes 90 to 94 pick slots 0 to 4 of this record, so 93 reads slot 3.
      const CCrackConditionRecord* r = m.cracks.GetAt(layer_index(m_nLayer));
      if (!r) return Fail(kBadElement);
      // Width, spacing, shear on the crack, angle lag and slip of direction 1.
      return Store(r->GetSlotValue(0, code - 90));
    }
    case Source::EndForce: {
      if (!member_ok) return Fail(kBadElement);
      const CMemberEndForces* r = m.end_forces.GetAt((z.M + 2) * stage + member - 1);
      if (!r) return Fail(kBadElement);
      // The order must follow codes 124 to 129, as the code is the index: 126 reads v[2], the
      // moment M1, which matches its unit kNm in VariableUnit.
      const float v[6] = {r->GetN1(), r->GetV1(), r->GetM1(), r->GetN2(), r->GetV2(), r->GetM2()};
      return Store(v[code - 124]);
    }
    case Source::Deformation: {
      if (!member_ok) return Fail(kBadElement);
      const CMemberDeformation* r = m.deformations.GetAt((z.M + 2) * stage + member - 1);
      if (!r) return Fail(kBadElement);
      // Ordered by codes 130 to 136: 132 reads GetPHI and 136 reads GetWCRMax. Reordering the
      // entries would shift values under the wrong titles.
      const float v[7] = {r->GetECL(),    r->GetGXY(),    r->GetPHI(),   r->GetESLMax(),
                          r->GetESLMin(), r->GetESTMax(), r->GetWCRMax()};
      return Store(v[code - 130]);
    }
    case Source::LoadFactor: {
      // Here the item is a load case from 1 to 5; the lower bound was checked at the top, so item
      // - 1 lies in 0 to 4.
      if (item > 5) return Fail(kBadLoadCase);
      const CLoadingCondition* r = m.loading_conditions.GetAt(stage);
      if (!r) return Fail(kBadLoadCase);
      return Store(r->GetLoadFactor(item - 1));
    }
    case Source::ReactionSum: {
      // 0, 1 or 2 for codes 121 to 123; it picks both the restraint that is tested and the
      // reaction component that is added.
      const int flag = code - 121;
      float sum = 0.0f;
      for (int i = 0; i < z.N; ++i) {
        const CNodeRecord* node = m.nodes.GetAt(i);
        // Nodes free in this direction are left out. If no node is restrained, the sum 0 is stored
        // as an ordinary value.
        if (!node || node->GetRestraint(flag) != 1) continue;
        const CNodeResult* r = m.node_results.GetAt((z.N + 2) * stage + i);
        // One missing result fails the whole sum, so a partial total is never stored.
        if (!r) return Fail(kBadNode);
        sum += flag == 0 ? r->GetReactionX() : flag == 1 ? r->GetReactionY() : r->GetReactionZ();
      }
      return Store(sum);
    }
    case Source::Convergence: {
      // One value per stage, whatever the item.
      const CFloatCell* c = m.convergence.GetAt(stage);
      if (!c) return Fail(kBadElement);
      return Store(c->value);
    }
    case Source::Unbalance: {
      if (!view && m.end_forces.IsEmpty() && !frame) return Fail(kBadElement);
      const CMemberEndForces* r = m.end_forces.GetAt((z.M + 2) * stage + member - 1);
      if (!r) return Fail(kBadElement);
      // Store has to come before the scaling: a ratio of 0.85 leaves the text at 0.85000 while the
      // view's m_fValue becomes 85.
      Store(r->GetUnbalancedRatio());
      // The history plot shows the ratio in per cent; the text keeps it.
      if (view) m_fValue *= 100.0f;
      return;
    }
  }
}
