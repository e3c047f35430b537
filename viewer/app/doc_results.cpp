// The document's result families and the commands of the Results and
// Structure menus that colour or overlay the picture.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "doc.h"
#include "platform/winui/message.h"
#include "result_commands.h"
#include "viewer/scene/mesh.h"

using namespace pelix;

namespace {

// A list holds data when it holds a record: the frame edition sizes its
// stage lists for every member and leaves a table it did not find as empty
// slots.
template <class T>
bool HasRecord(const CRecordList<T>& list) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list.GetAt(i)) return true;
  return false;
}

// The data check of a family; the message text when its data are missing
// (empty: no message).
bool HasFamilyData(const CMesh3d& m, int family, std::string& message) {
  switch (family) {
    case kFamilyDisplacements:
    case kFamilyReactions:
      message.clear();
      return m.member_view || HasRecord(m.node_results);
    case kFamilyTotalStress:
    case kFamilyPrincipalStress:
      message = "No Stress Data! Check Input Files";
      return m.ElementStressListCount() > 0 || HasRecord(m.concrete_stresses);
    case kFamilyTotalStrain:
    case kFamilyPrincipalStrain:
      message = "No Strain Data! Check Input Files";
      return m.ElementStrainListCount() > 0 || HasRecord(m.net_strains);
    case kFamilyTruss:
      message = m.GetStructureType() == 6 ? "No Trusses, Ringbars and/or Stress/Strain Data! Check Input Files"
                                          : "No Trusses and/or Truss Stress/Strain Data! Check Input Files";
      return (m.TrussResultListCount() > 0 && m.members.GetSize() > 0) ||
             (m.TrussResultList2Count() > 0 && m.PointElementListCount() > 0);
    case kFamilyReinforcement:
      message = "No Reinf. Stress/Strain Data! Check Input Files";
      return HasRecord(m.trans_rebars) || HasRecord(m.long_rebars);
    case kFamilyBondSlip:
      message = "No Bond Slip Stress Data! Check Input Files";
      return m.BondSlipListCount() > 0;
    case kFamilyEndForces:
      message = "No Member End Force Data! Check Input Files";
      return HasRecord(m.end_forces);
    case kFamilyDeformations:
      message = "No Member Deformation Data! Check Input Files";
      return HasRecord(m.deformations);
    default:
      message.clear();
      return false;
  }
}

// The scene's contour routine of the mesh's family with the document's
// stored component, modes and caption.
void RunContour(CMirvakDoc& d, CMesh3d& m) {
  m.ApplyResultFamily(m.view_code, d.m_nComponent, d.m_nDrawMode, d.m_nColorMode, d.m_strVariable);
}

void SmoothShading() {
  if (CurrentGlContextKey()) glShadeModel(GL_SMOOTH);
}

// The family routine: false (after its message, if any) when the scene has
// no data for the family, and then nothing changes.
bool ShowFamily(CMirvakDoc& d, int family) {
  CMesh3d* m = d.GetMesh();
  if (!m) return false;
  std::string message;
  if (!HasFamilyData(*m, family, message)) {
    if (!message.empty()) winui::ShowMessage(message);
    return false;
  }
  m->hotspot_mode = 0;
  if (family != kFamilyBondSlip && family != kFamilyEndForces && family != kFamilyDeformations) d.m_bGaussPoints = 0;
  d.ResetResultOverlays();
  d.m_nResultFamily = family;
  m->result_family = family;
  const bool byNode = family == kFamilyDisplacements || family == kFamilyReactions;
  d.m_nColorMode = byNode ? kColorByNode : kColorByElement;
  d.m_nDrawMode = family == kFamilyTruss || family == kFamilyBondSlip ? 1 : 0;
  SmoothShading();
  d.m_nPolygonMode = GL_LINE;
  RunContour(d, *m);
  d.ShowLegend();
  d.RestoreSupportsAndLoads(*m);
  d.UpdateAllViews();
  return true;
}

// The sorted distinct X, Y and Z coordinates of the nodes as now drawn
// (the glyph sizes follow them), the extremes at the ends. The result lists
// hold the stage read, at slot 0 on the frame edition; every read stays
// inside the list.
void RebuildCoordinateLists(CMesh3d& m) {
  const int n = m.GetNodeCount();
  if (n < 1) return;
  const int slot = std::max(0, m.GetResultStageIndex());
  std::vector<std::array<float, 3>> points;
  auto take = [&](const CRecordList<CNodeRecord>& nodes, const CRecordList<CNodeResult>& results) {
    const int count = nodes.GetSize();
    for (int i = 0; i < count; ++i) {
      const CNodeRecord* node = nodes.GetAt(i);
      if (!node) continue;
      std::array<float, 3> p = {node->GetX(), node->GetY(), node->GetZ()};
      if (m.show_deformed)
        if (const CNodeResult* r = results.GetAt((count + 2) * slot + i)) {
          p[0] += r->GetDisplacementX();
          p[1] += r->GetDisplacementY();
          p[2] += r->GetDisplacementZ();
        }
      points.push_back(p);
    }
  };
  take(m.nodes, m.node_results);
  if (m.GetStructureType() == 4) take(m.second_nodes, m.third_node_results);
  if (points.empty()) return;

  // The Z list of a plane model (type 2) is kept as it is.
  std::vector<float>* lists[3] = {&m.grid_x, &m.grid_y, &m.grid_z};
  const size_t axes = m.GetStructureType() == 2 ? 2 : 3;
  for (size_t a = 0; a < axes; ++a) {
    float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
    for (const auto& p : points) {
      lo = std::min(lo, p[a]);
      hi = std::max(hi, p[a]);
    }
    std::vector<float>& l = *lists[a];
    l.assign({lo, hi});
    for (const auto& p : points)
      for (size_t k = 0; k + 1 < l.size(); ++k)
        if (l[k] < p[a] && p[a] < l[k + 1]) {
          l.insert(l.begin() + static_cast<long>(k) + 1, p[a]);
          break;
        }
  }
}

}  // namespace

void CMirvakDoc::ShowDisplacements() { ShowFamily(*this, kFamilyDisplacements); }
void CMirvakDoc::ShowReactions() { ShowFamily(*this, kFamilyReactions); }
void CMirvakDoc::ShowTotalStresses() { ShowFamily(*this, kFamilyTotalStress); }
void CMirvakDoc::ShowTotalStrains() { ShowFamily(*this, kFamilyTotalStrain); }
void CMirvakDoc::ShowPrincipalStresses() { ShowFamily(*this, kFamilyPrincipalStress); }
void CMirvakDoc::ShowPrincipalStrains() { ShowFamily(*this, kFamilyPrincipalStrain); }
void CMirvakDoc::ShowTrussResults() { ShowFamily(*this, kFamilyTruss); }
void CMirvakDoc::ShowReinforcementResults() { ShowFamily(*this, kFamilyReinforcement); }
void CMirvakDoc::ShowBondSlip() { ShowFamily(*this, kFamilyBondSlip); }
void CMirvakDoc::ShowMemberForces() { ShowFamily(*this, kFamilyEndForces); }
void CMirvakDoc::ShowMemberDeformations() { ShowFamily(*this, kFamilyDeformations); }

void CMirvakDoc::ResetResultOverlays() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m->ShowSupportSymbols(0);
  m->SetLoadDisplay(0, 0);
  m->gauss_points = 0;
  if (!m->member_view) m->SetColorMode(kColorByNode);
  for (auto& list : m->plot_data)
    if (CPlotData* p = list.GetAt(0)) p->SetPlotFlag(0);
}

void CMirvakDoc::RestoreSupportsAndLoads(CMesh3d& m) {
  if (m_bSupports) m.ShowSupportSymbols(m_bSupports);
  if (m_nLoadKind != 0) m.SetLoadDisplay(m_nLoadKind, m_nLoadCase);
}

void CMirvakDoc::ReapplyContour() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  if (m_nResultFamily == kFamilyMaterials) {
    m_bMaterials = 0;
    ShowMaterials();
    return;
  }
  // The mesh holds the document's family whenever one is displayed; a
  // custom colour clears the document's alone, and then nothing is coloured.
  if (m_nResultFamily != kFamilyNone) RunContour(*this, *m);
}

void CMirvakDoc::ReapplyResultFamily() {
  ReapplyContour();
  UpdateAllViews();
}

void CMirvakDoc::RunResultCommand(int number) {
  const MenuCommand* c = FindMenuCommand(number);
  if (!c || c->action != Action::kFamily) return;
  if (c->frameViewOffFirst && m_bFrameView2D) ToggleFrameView2D();
  // A family whose data are missing leaves the caption and component of the
  // family on display, so that the next stage step colours that family
  // with its own component again.
  const std::string oldCaption = m_strVariable;
  const int oldComponent = m_nComponent;
  if (c->caption) m_strVariable = c->caption;
  m_nComponent = c->component;
  if (!ShowFamily(*this, c->family)) {
    m_strVariable = oldCaption;
    m_nComponent = oldComponent;
  }
}

void CMirvakDoc::ToggleDeformations() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  ResetResultOverlays();
  m_bDeformed = m_bDeformed ? 0 : 1;
  if (!m->ShowDeformedShape(m_bDeformed)) m_bDeformed = 0;

  RebuildCoordinateLists(*m);

  switch (m_nResultFamily) {
    case kFamilyDisplacements:
    case kFamilyReactions:
    case kFamilyTotalStress:
    case kFamilyTotalStrain:
    case kFamilyPrincipalStress:
    case kFamilyPrincipalStrain:
    case kFamilyTruss:
    case kFamilyReinforcement:
    case kFamilyEndForces:
    case kFamilyDeformations: ShowFamily(*this, m_nResultFamily); break;
    default: break;
  }
  if (m_nResultFamily != 0) {
    m->result_family = m_nResultFamily;
    m->SetColorMode(m_nResultFamily == kFamilyDisplacements || m_nResultFamily == kFamilyReactions ? kColorByNode
                                                                                       : kColorByElement);
  }
  RestoreSupportsAndLoads(*m);
  UpdateAllViews();
}

void CMirvakDoc::OnCrackPattern() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m->hotspot_mode = 0;
  m_bGaussPoints = 0;
  ResetResultOverlays();
  m_bCrackPattern = m_bCrackPattern ? 0 : 1;
  if (!m->ShowCrackPattern(m_bCrackPattern)) m_bCrackPattern = 0;
  if (m_nResultFamily != 0) {
    m->result_family = m_nResultFamily;
    m->SetColorMode(kColorByElement);
  }
  RestoreSupportsAndLoads(*m);
  UpdateAllViews();
}

void CMirvakDoc::ShowMaterials() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bMaterials = m_bMaterials ? 0 : 1;
  m->hotspot_mode = 0;
  ResetResultOverlays();
  if (m_bMaterials) {
    m_nResultFamily = kFamilyMaterials;
    m->result_family = kFamilyMaterials;
    m_strVariable = "          Material Type";
    m_nColorMode = kColorByElement;
    m_nDrawMode = 0;
    m->ColorByMaterial(2, 0, kColorByElement, m_strVariable);
    m->SetDirty(1);
    SmoothShading();
    m_nPolygonMode = GL_LINE;
    if (m->GetStructureType() != kFrameEdition) ShowLegend();
    if (m_bCrackPattern) {
      m_bCrackPattern = 0;
      m->ShowCrackPattern(0);
    }
  } else {
    m_nResultFamily = 0;
    m->result_family = 0;
    m->SetDrawMode(0);
    const unsigned c = m->custom_node_colour;
    if (m->GetStructureType() != 6) {
      for (int i = 0; i < m->nodes.GetSize(); ++i)
        if (CNodeRecord* node = m->nodes.GetAt(i)) node->SetColor(static_cast<uint8_t>(RefRed(c)), static_cast<uint8_t>(RefGreen(c)), static_cast<uint8_t>(RefBlue(c)));
      if (m->GetStructureType() == 4)
        for (int i = 0; i < m->second_nodes.GetSize(); ++i)
          if (CNodeRecord* node = m->second_nodes.GetAt(i)) node->SetColor(static_cast<uint8_t>(RefRed(c)), static_cast<uint8_t>(RefGreen(c)), static_cast<uint8_t>(RefBlue(c)));
    }
    m->SetDirty(1);
    m_pLegendDlg.Destroy();
  }
  RestoreSupportsAndLoads(*m);
  UpdateAllViews();
}

void CMirvakDoc::OnGaussPoints() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bGaussPoints = m_bGaussPoints ? 0 : 1;
  m->gauss_points = m_bGaussPoints;
  if (m_bGaussPoints) {
    m_bMaterials = 0;
    m_nResultFamily = 0;
    m->result_family = 0;
    if (m_bDeformed) m->show_deformed = 0;
    m->hotspot_mode = 0;
  }
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::OnElementTemperatures() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  if (m->TemperatureListCount() == 0) {
    // Caption and component stay those of the family on display.
    winui::ShowMessage("No Temperature Data! Check Input Files");
    return;
  }
  m_strVariable = "   Element Temperatures";
  m_nComponent = 1;
  m->hotspot_mode = 0;
  m_bGaussPoints = 0;
  ResetResultOverlays();
  m_nResultFamily = kFamilyTemperature;
  m->result_family = kFamilyTemperature;
  m_nColorMode = kColorByElement;
  m_nDrawMode = 0;
  SmoothShading();
  m_nPolygonMode = GL_LINE;
  m->ColorByTemperature(1, 1, 0, kColorByElement, m_strVariable);
  ShowLegend();
  if (m_bCrackPattern) {
    m_bCrackPattern = 0;
    m->ShowCrackPattern(0);
  }
  RestoreSupportsAndLoads(*m);
  UpdateAllViews();
}

void CMirvakDoc::OnLoadCase(int loadCase) {
  CMesh3d* m = GetMesh();
  if (!m || loadCase < 1 || loadCase > 5) return;
  m_nLoadCase = loadCase - 1;
  m_nLoadKind = m->LoadCaseKind(loadCase - 1, m_nLoadKind);
  ShowLoadCase();
}
