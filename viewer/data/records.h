// Model and per-stage result records of a loaded job.
//
// Every record is a small plain object held by pointer in the mesh's record
// lists (record_list.h). Units are those of the engine's echo and results
// files: mm, kN, kN-m, MPa, milli-strain (me), me/m, degrees. Node coordinates
// are normalised display coordinates, (v - centre) / (largest extent / 3);
// joint displacements are stored multiplied by the deformation scale.
//
// Per-stage lists hold, for every stage slot s, the count records of the
// stage followed by a minimum and a maximum record: record i of slot s is at
// (count + 2) * s + i. Layer lists hold (L + 2) records per member and stage,
// L being the largest layer count of any member type:
// ((s * members) + m) * (L + 2) + l. The frame edition keeps slot 0 only.
#pragma once
#include <string>
#include <utility>

#include "viewer/data/colour.h"

// Running extremes of the per-stage lists start at these single-precision
// values (3.4e38, not the largest float); a field no row supplies keeps them.
constexpr float kMinStart = 3.4e38f;
constexpr float kMaxStart = -3.4e38f;

inline float AbsF(float x) { return x >= 0 ? x : -x; }
float CeilF(float x);

// ---- model records -------------------------------------------------------

class CNodeRecord {
 public:
  CNodeRecord(float x, float y, float z) : x_(x), y_(y), z_(z) {}
  // X, Y, an ignored third value, rotation: restraint indices 0, 1 and 5.
  void SetRestraints(int rx, int ry, int /*unused*/, int rrot) {
    restraint_[0] = rx;
    restraint_[1] = ry;
    restraint_[5] = rrot;
  }
  void SetRestraint(int i, int flag) {
    if (i >= 0 && i < 6) restraint_[i] = flag;
  }
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  float GetZ() const { return z_; }
  int GetRestraint(int i) const { return i >= 0 && i < 6 ? restraint_[i] : 0; }
  CRgba& GetColor() { return colour_; }
  const CRgba& GetColor() const { return colour_; }
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { colour_.Set(r, g, b); }

 private:
  CRgba colour_;
  float x_, y_, z_;
  int restraint_[6] = {};
};

class CMemberRecord {
 public:
  CMemberRecord(int start, int end) : start_(start), end_(end) {}
  int GetStartNode() const { return start_; }
  int GetEndNode() const { return end_; }
  int GetMemberNumber() const { return number_; }
  void SetMemberNumber(int n) { number_ = n; }
  CRgba& GetColor() { return colour_; }
  const CRgba& GetColor() const { return colour_; }
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { colour_.Set(r, g, b); }

 private:
  int start_, end_;
  CRgba colour_;
  int number_ = 0;
};

// Drawing record of a member. Orientation 'h' (equal y at both ends), 'v'
// (equal x), 'd' (diagonal) or 0 (ends coincide), decided on the node
// coordinates truncated to whole mm. Diagram values M1, M2, N1, N2, V1, V2.
class Member {
 public:
  Member() = default;
  void SetStartNode(int n) { start_ = n; }
  void SetEndNode(int n) { end_ = n; }
  void SetMemberNumber(int n) { number_ = n; }
  void SetOrientation(char c) { orientation_ = c; }
  void SetDirectionFlag(unsigned char f) { direction_ = f; }
  void SetDiagramValue(int i, double v) {
    if (i >= 1 && i <= 6) diagram_[i - 1] = v;
  }
  void SetDiagramValue1(double v) { diagram_[0] = v; }
  void SetDiagramValue2(double v) { diagram_[1] = v; }
  void SetDiagramValue3(double v) { diagram_[2] = v; }
  void SetDiagramValue4(double v) { diagram_[3] = v; }
  void SetDiagramValue5(double v) { diagram_[4] = v; }
  void SetDiagramValue6(double v) { diagram_[5] = v; }
  int GetStartNode() const { return start_; }
  int GetEndNode() const { return end_; }
  int GetMemberNumber() const { return number_; }
  char GetOrientation() const { return orientation_; }
  unsigned char GetDirectionFlag() const { return direction_; }
  double GetDiagramValue(int i) const { return i >= 1 && i <= 6 ? diagram_[i - 1] : 0.0; }
  double GetDiagramValue1() const { return diagram_[0]; }
  double GetDiagramValue2() const { return diagram_[1]; }
  double GetDiagramValue3() const { return diagram_[2]; }
  double GetDiagramValue4() const { return diagram_[3]; }
  double GetDiagramValue5() const { return diagram_[4]; }
  double GetDiagramValue6() const { return diagram_[5]; }

 private:
  int start_ = 0, end_ = 0, number_ = 0;
  char orientation_ = 0;
  unsigned char direction_ = 0;
  double diagram_[6] = {};
};

// A member type: concrete properties, layer counts and the reinforcement
// component properties of the echo.
class CMemberTypeRecord {
 public:
  CMemberTypeRecord(float fc, float ft, float e0, float ec, float mu, float cc, float kc, float dens, float agg,
                    int nc)
      : fc_(fc), ft_(ft), e0_(e0), ec_(ec), mu_(mu), cc_(cc), kc_(kc), dens_(dens), agg_(agg), nc_(nc) {}
  void SetComponentProperties(float fyz, float st, float dbt, float fyt, float fut, float est, float esht,
                              float esht_strain, float cs, int ns, int ref) {
    fyz_ = fyz;
    st_ = st;
    dbt_ = dbt;
    fyt_ = fyt;
    fut_ = fut;
    est_ = est;
    esht_ = esht;
    esht_strain_ = esht_strain;
    cs_ = cs;
    ns_ = ns;
    ref_ = ref;
  }
  void SetTransverseLayerCount(int n) { nt_ = n; }
  int GetConcreteLayerCount() const { return nc_; }
  int GetRebarLayerCount() const { return ns_; }
  int GetTransverseLayerCount() const { return nt_; }
  int GetReferenceFlag() const { return ref_; }
  float GetFc() const { return fc_; }
  float GetFt() const { return ft_; }
  float GetE0() const { return e0_; }
  float GetEc() const { return ec_; }
  float GetMu() const { return mu_; }
  float GetCc() const { return cc_; }
  float GetKc() const { return kc_; }
  float GetDensity() const { return dens_; }
  float GetAggregate() const { return agg_; }
  float GetFyz() const { return fyz_; }
  float GetSt() const { return st_; }
  float GetDbt() const { return dbt_; }
  float GetFyt() const { return fyt_; }
  float GetFut() const { return fut_; }
  float GetEst() const { return est_; }
  float GetEsht() const { return esht_; }
  float GetEshtStrain() const { return esht_strain_; }
  float GetCs() const { return cs_; }

 private:
  float fc_, ft_, e0_, ec_, mu_, cc_, kc_, dens_, agg_;
  int nc_;
  int nt_ = 0;
  float fyz_ = 0, st_ = 0, dbt_ = 0, fyt_ = 0, fut_ = 0, est_ = 0, esht_ = 0, esht_strain_ = 0, cs_ = 0;
  int ns_ = 0;
  int ref_ = 0;
};

// Concrete layer: Dc, Wc (mm), RhoT, RhoZ, RhoL (%), Smx, Smy (mm).
class CConcreteLayerRecord {
 public:
  CConcreteLayerRecord(float dc = 0, float wc = 0, float rhot = 0, float rhoz = 0, float rhol = 0, float smx = 0,
                       float smy = 0)
      : v_{dc, wc, rhot, rhoz, rhol, smx, smy} {}
  float GetThickness() const { return v_[0]; }
  float GetWidth() const { return v_[1]; }
  float GetRhoT() const { return v_[2]; }
  float GetRhoZ() const { return v_[3]; }
  float GetRhoL() const { return v_[4]; }
  float GetSmx() const { return v_[5]; }
  float GetSmy() const { return v_[6]; }
  float GetValue(int i) const { return i >= 0 && i < 7 ? v_[i] : 0.0f; }

 private:
  float v_[7];
};

// Rebar layer: Ys, Db (mm), As (mm2), Fy, Fu, Es, Esh (MPa), esh, Dep, eu (me).
class CRebarLayerRecord {
 public:
  CRebarLayerRecord(float ys = 0, float db = 0, float as = 0, float fy = 0, float fu = 0, float es = 0, float esh = 0,
                    float esh_strain = 0, float dep = 0, float eu = 0)
      : v_{ys, db, as, fy, fu, es, esh, esh_strain, dep, eu} {}
  float GetDepth() const { return v_[0]; }
  float GetBarDiameter() const { return v_[1]; }
  float GetArea() const { return v_[2]; }
  float GetFy() const { return v_[3]; }
  float GetFu() const { return v_[4]; }
  float GetEs() const { return v_[5]; }
  float GetEshModulus() const { return v_[6]; }
  // Strain at the start of hardening (me).
  float GetEsh() const { return v_[7]; }
  float GetDep() const { return v_[8]; }
  float GetEu() const { return v_[9]; }
  float GetValue(int i) const { return i >= 0 && i < 10 ? v_[i] : 0.0f; }

 private:
  float v_[10];
};

class CModelSummary {
 public:
  explicit CModelSummary(std::string title = "") : title_(std::move(title)) {}
  const std::string& GetTitle() const { return title_; }
  void SetMemberTypeCount(int n) { types_ = n; }
  void SetMemberCount(int n) { members_ = n; }
  void SetNodeCount(int n) { nodes_ = n; }
  void SetSupportNodeCount(int n) { supports_ = n; }
  void SetMaxConcreteLayers(int n) { max_conc_ = n; }
  void SetMaxRebarLayers(int n) { max_rebar_ = n; }
  int GetMemberTypeCount() const { return types_; }
  // The element editions keep a second type count; the frame edition's
  // readers leave it 0.
  void SetMemberTypeCount2(int n) { types2_ = n; }
  int GetMemberTypeCount2() const { return types2_; }
  int GetMemberCount() const { return members_; }
  int GetNodeCount() const { return nodes_; }
  int GetSupportNodeCount() const { return supports_; }
  int GetMaxConcreteLayers() const { return max_conc_; }
  int GetMaxRebarLayers() const { return max_rebar_; }

 private:
  std::string title_;
  int types_ = 0, types2_ = 0, members_ = 0, nodes_ = 0, supports_ = 0, max_conc_ = 0, max_rebar_ = 0;
};

// Stage control of a job. The current stage is the 0-based index of the
// stage shown (index = stage number - first stage).
class CStageControl {
 public:
  explicit CStageControl(std::string job_title = "") : title_(std::move(job_title)) {}
  const std::string& GetJobTitle() const { return title_; }
  void SetStructureFileName(const std::string& s) { structure_file_ = s; }
  const std::string& GetStructureFileName() const { return structure_file_; }
  void SetStagesRead(int n) { stages_read_ = n; }
  void SetStageCount(int n) { stage_count_ = n; }
  void SetFirstStage(int n) { first_stage_ = n; }
  void SetCurrentStage(int n) { current_stage_ = n; }
  void SetAnalysisMode(int n) { analysis_mode_ = n; }
  void SetLoadCase(int i, float initial, float final_factor, float increment) {
    if (i < 0 || i > 4) return;
    initial_[i] = initial;
    final_[i] = final_factor;
    increment_[i] = increment;
  }
  void SetModelScale(float s) { model_scale_ = s; }
  void SetDeformationScale(float s) { deformation_scale_ = s; }
  int GetStagesRead() const { return stages_read_; }
  int GetStageCount() const { return stage_count_; }
  int GetFirstStage() const { return first_stage_; }
  int GetCurrentStage() const { return current_stage_; }
  int GetAnalysisMode() const { return analysis_mode_; }
  float GetInitialFactor(int i) const { return i >= 0 && i < 5 ? initial_[i] : 0.0f; }
  float GetFinalFactor(int i) const { return i >= 0 && i < 5 ? final_[i] : 0.0f; }
  float GetLoadIncrement(int i) const { return i >= 0 && i < 5 ? increment_[i] : 0.0f; }
  float GetModelScale() const { return model_scale_; }
  float GetDeformationScale() const { return deformation_scale_; }

 private:
  std::string title_;
  std::string structure_file_;
  int stages_read_ = 0, stage_count_ = 0, first_stage_ = 0, current_stage_ = 0, analysis_mode_ = 0;
  float initial_[5] = {}, final_[5] = {}, increment_[5] = {};
  float model_scale_ = 0, deformation_scale_ = 0;
};

// One applied load line of a load case: kind 1 joint forces (Fx, Fy, Mz),
// kind 2 imposed displacements (dx, dy, rz).
class CNodeLoad {
 public:
  CNodeLoad(int node, int kind, float x, float y, float /*unused*/, float rot) : node_(node), kind_(kind) {
    if (kind == 1) {
      f_[0] = x;
      f_[1] = y;
      f_[5] = rot;
    } else if (kind == 2) {
      d_[0] = x;
      d_[1] = y;
      d_[5] = rot;
    }
  }
  int GetNodeNumber() const { return node_; }
  int GetLoadKind() const { return kind_; }
  float GetForceX() const { return f_[0]; }
  float GetForceY() const { return f_[1]; }
  float GetForceZ() const { return f_[2]; }
  float GetMomentX() const { return f_[3]; }
  float GetMomentY() const { return f_[4]; }
  float GetMomentZ() const { return f_[5]; }
  float GetDisplacementX() const { return d_[0]; }
  float GetDisplacementY() const { return d_[1]; }
  float GetDisplacementZ() const { return d_[2]; }
  float GetRotationX() const { return d_[3]; }
  float GetRotationY() const { return d_[4]; }
  float GetRotationZ() const { return d_[5]; }

 private:
  int node_, kind_;
  float f_[6] = {};
  float d_[6] = {};
};

// ---- per-stage result records ----------------------------------------------

class CNodeResult {
 public:
  CNodeResult(float fx = 0, float fy = 0, float fz = 0) : fx_(fx), fy_(fy), fz_(fz) {}
  void SetReactions(float fx, float fy, float /*unused*/, float mz) {
    fx_ = fx;
    fy_ = fy;
    fz_ = 0;
    mz_ = mz;
  }
  void SetDisplacements(float dx, float dy, float /*unused*/, float rz) {
    dx_ = dx;
    dy_ = dy;
    dz_ = 0;
    rz_ = rz;
  }
  float GetReactionX() const { return fx_; }
  float GetReactionY() const { return fy_; }
  float GetReactionZ() const { return fz_; }
  float GetMomentX() const { return mx_; }
  float GetMomentY() const { return my_; }
  float GetMomentZ() const { return mz_; }
  float GetDisplacementX() const { return dx_; }
  float GetDisplacementY() const { return dy_; }
  float GetDisplacementZ() const { return dz_; }
  float GetRotationX() const { return rx_; }
  float GetRotationY() const { return ry_; }
  float GetRotationZ() const { return rz_; }

 private:
  float fx_, fy_, fz_;
  float mx_ = 0, my_ = 0, mz_ = 0;
  float dx_ = 0, dy_ = 0, dz_ = 0;
  float rx_ = 0, ry_ = 0, rz_ = 0;
};

// End forces N1, V1, M1, N2, V2, M2 (kN, kN-m) and the largest
// |unbalanced / end force| of the six components.
class CMemberEndForces {
 public:
  CMemberEndForces(float n1, float v1, float m1, float n2, float v2, float m2) : v_{n1, v1, m1, n2, v2, m2} {}
  void SetUnbalancedRatio(float r) { ratio_ = r; }
  float GetN1() const { return v_[0]; }
  float GetV1() const { return v_[1]; }
  float GetM1() const { return v_[2]; }
  float GetN2() const { return v_[3]; }
  float GetV2() const { return v_[4]; }
  float GetM2() const { return v_[5]; }
  float GetUnbalancedRatio() const { return ratio_; }

 private:
  float v_[6];
  float ratio_ = 0;
};

// ECL, GXY (me), PHI (me/m), ESL-MAX, ESL-MIN, EST-MAX (me), WCR-MAX (mm).
class CMemberDeformation {
 public:
  CMemberDeformation(float ecl, float gxy, float phi, float eslmax, float eslmin, float estmax, float wcrmax)
      : v_{ecl, gxy, phi, eslmax, eslmin, estmax, wcrmax} {}
  float GetECL() const { return v_[0]; }
  float GetGXY() const { return v_[1]; }
  float GetPHI() const { return v_[2]; }
  float GetESLMax() const { return v_[3]; }
  float GetESLMin() const { return v_[4]; }
  float GetESTMax() const { return v_[5]; }
  float GetWCRMax() const { return v_[6]; }

 private:
  float v_[7];
};

// Net strains of a concrete layer: EX, EY, GXY, EO1, EO2, SPC1, SPC2, TEMP,
// ECT, then the pairs (E1T, angle), (E2T, angle), (E1, THETA1), (E2, angle).
class CNetStrainRecord {
 public:
  CNetStrainRecord(float ex = 0, float ey = 0, float gxy = 0, float eo1 = 0, float eo2 = 0, float spc1 = 0,
                   float spc2 = 0, float temp = 0, float ect = 0)
      : v_{ex, ey, gxy, eo1, eo2, spc1, spc2, temp, ect} {}
  void SetE1T(float e, float a) { pair_[0][0] = e, pair_[0][1] = a; }
  void SetE2T(float e, float a) { pair_[1][0] = e, pair_[1][1] = a; }
  void SetE1(float e, float a) { pair_[2][0] = e, pair_[2][1] = a; }
  void SetE2(float e, float a) { pair_[3][0] = e, pair_[3][1] = a; }
  float GetEX() const { return v_[0]; }
  float GetEY() const { return v_[1]; }
  float GetGXY() const { return v_[2]; }
  float GetEO1() const { return v_[3]; }
  float GetEO2() const { return v_[4]; }
  float GetSPC1() const { return v_[5]; }
  float GetSPC2() const { return v_[6]; }
  float GetTemperature() const { return v_[7]; }
  float GetECT() const { return v_[8]; }
  float GetE1T() const { return pair_[0][0]; }
  float GetE2T() const { return pair_[1][0]; }
  float GetE1() const { return pair_[2][0]; }
  float GetE2() const { return pair_[3][0]; }
  // THETA1, the crack direction (degrees).
  float GetCrackAngle() const { return pair_[2][1]; }
  float GetE2Angle() const { return pair_[3][1]; }

 private:
  float v_[9];
  float pair_[4][2] = {};
};

// Concrete stresses of a layer: FCX, FCY, VC, FC2/FP, BETA, M12, EX, FSL,
// EXCR, FSLCR, then the pairs (FC1, 0) and (FC2, 0).
class CConcreteStressRecord {
 public:
  CConcreteStressRecord(float fcx = 0, float fcy = 0, float vc = 0, float fc2fp = 0, float beta = 0, float m12 = 0,
                        float ex = 0, float fsl = 0, float excr = 0, float fslcr = 0)
      : v_{fcx, fcy, vc, fc2fp, beta, m12, ex, fsl, excr, fslcr} {}
  void SetFC1(float s, float c) { fc1_[0] = s, fc1_[1] = c; }
  void SetFC2(float s, float c) { fc2_[0] = s, fc2_[1] = c; }
  float GetFCX() const { return v_[0]; }
  float GetFCY() const { return v_[1]; }
  float GetVC() const { return v_[2]; }
  float GetFC2FP() const { return v_[3]; }
  float GetBETA() const { return v_[4]; }
  float GetM12() const { return v_[5]; }
  float GetEX() const { return v_[6]; }
  float GetFSL() const { return v_[7]; }
  float GetEXCR() const { return v_[8]; }
  float GetFSLCR() const { return v_[9]; }
  float GetFC1() const { return fc1_[0]; }
  float GetFC2() const { return fc2_[0]; }

 private:
  float v_[10];
  float fc1_[2] = {}, fc2_[2] = {};
};

// Crack condition of a layer: three crack slots of eight values each (value k
// of slot i at position 3k + i), three present flags. Slot 0 holds WCR, SCR,
// VCI, 0, SLIP, STATE, 0, 0.
class CCrackConditionRecord {
 public:
  CCrackConditionRecord(int p0 = 0, int p1 = 0, int p2 = 0) : present_{p0, p1, p2} {}
  void SetSlotValues(int slot, float v0, float v1, float v2, float v3, float v4, float v5, float v6, float v7) {
    if (slot < 0 || slot > 2) return;
    const float v[8] = {v0, v1, v2, v3, v4, v5, v6, v7};
    for (int k = 0; k < 8; ++k) values_[3 * k + slot] = v[k];
  }
  void SetSlotPresent(int slot) {
    if (slot >= 0 && slot <= 2) present_[slot] = 1;
  }
  int IsSlotPresent(int slot) const { return slot >= 0 && slot <= 2 ? present_[slot] : 0; }
  // Value k of slot 0 (0 crack width, 1 spacing, 2 VCI, 4 slip, 5 state).
  float GetValue(int k) const { return k >= 0 && k < 8 ? values_[3 * k] : 0.0f; }
  float GetSlotValue(int slot, int k) const {
    return slot >= 0 && slot <= 2 && k >= 0 && k < 8 ? values_[3 * k + slot] : 0.0f;
  }

 private:
  float values_[24] = {};
  int present_[3];
  float unused_[15] = {};
};

// Longitudinal bar layer: average stress, stress at crack (MPa), average
// strain, strain at crack (me), depth (mm), temperature (C), force (kN).
class CLongRebarResult {
 public:
  CLongRebarResult(float avg_stress = 0, float crack_stress = 0, float avg_strain = 0, float crack_strain = 0,
                   float depth = 0, float temp = 0, float force = 0)
      : v_{avg_stress, crack_stress, avg_strain, crack_strain, depth, temp, force} {}
  float GetAverageStress() const { return v_[0]; }
  float GetCrackStress() const { return v_[1]; }
  float GetAverageStrain() const { return v_[2]; }
  float GetStrainAtCrack() const { return v_[3]; }
  float GetDepth() const { return v_[4]; }
  float GetTemperature() const { return v_[5]; }
  float GetForce() const { return v_[6]; }

 private:
  float v_[7];
};

// Transverse reinforcement of a concrete layer: average stress, stress at
// crack (MPa), average strain, strain at crack (me), three further values.
class CTransRebarResult {
 public:
  CTransRebarResult(float avg_stress = 0, float crack_stress = 0, float avg_strain = 0, float crack_strain = 0,
                    float a = 0, float b = 0, float c = 0)
      : v_{avg_stress, crack_stress, avg_strain, crack_strain, a, b, c} {}
  float GetAverageStress() const { return v_[0]; }
  float GetCrackStress() const { return v_[1]; }
  float GetAverageStrain() const { return v_[2]; }
  float GetCrackStrain() const { return v_[3]; }

 private:
  float v_[7];
  float unused_ = 0;
};

// Load factors of the five load cases at one stage.
class CLoadingCondition {
 public:
  CLoadingCondition(float f0 = 0, float f1 = 0, float f2 = 0, float f3 = 0, float f4 = 0) : f_{f0, f1, f2, f3, f4} {}
  float GetLoadFactor(int i) const { return i >= 0 && i < 5 ? f_[i] : 0.0f; }

 private:
  float f_[5];
};

// A float or int value held in a record list (convergence values, output
// member numbers, member types).
template <class T>
struct CValueCell {
  explicit CValueCell(T v = T()) : value(v) {}
  T value;
};
using CIntCell = CValueCell<int>;
using CFloatCell = CValueCell<float>;
