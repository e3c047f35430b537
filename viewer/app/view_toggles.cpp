/*
 * Runs three toolbar toggles on one pattern: record in the view's flags what is on now, then act
 * on those flags. When nothing is on, the flags left by an earlier press decide, which is how a
 * display comes back. Recording therefore comes before ResetResultOverlays and the steps that
 * switch things off. The result family is held in both document and mesh, and the two are written
 * together.
 */
#include "view_toggles.h"

#include "doc.h"
#include "view.h"
#include "view_commands.h"
#include "viewer/scene/mesh.h"

namespace {

bool HasLegendFamily(int family) {
  switch (family) {
    case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 13: case 14: case 15: return true;
    default: return false;
  }
}

// The lowest byte is passed first, so 0x0000FF gives 1, 0, 0 and 0x008000 gives 0, about 0.5, 0.
void NodesInCustomColour(CMesh3d& m) {
  const unsigned c = m.custom_node_colour;
  m.ColorNodesUniform((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f);
}

// The remembered family shown again: materials through their command,
// the others coloured for the current stage.
void RestoreFamily(CMirvakDoc& d, CMesh3d& m, int family) {
  // Both copies are set before the branch because ReapplyResultFamily is given no family and must
  // work from stored state.
  d.m_nResultFamily = family;
  m.result_family = family;
  d.m_bMaterials = 0;
  if (family == kFamilyMaterials)
    d.ShowMaterials();
  else
    d.ReapplyResultFamily();
}

void SwitchFamilyOff(CMirvakDoc& d, CMesh3d& m) {
  d.m_bMaterials = 0;
  d.m_nResultFamily = kFamilyNone;
  m.result_family = kFamilyNone;
  NodesInCustomColour(m);
}

bool Parts(CMirvakView& v, CMirvakDoc*& d, CMesh3d*& m) {
  d = v.GetDocument();
  m = d && d->IsLoaded() ? d->GetMesh() : nullptr;
  return m != nullptr;
}

}  // namespace

void OnToggleFaceFill(CMirvakView& v) {
  CMirvakDoc* d;
  CMesh3d* m;
  if (!Parts(v, d, m)) return;
  // Leaves a single flag set. The checks below run in turn and the last match wins: with family 5
  // and Gauss points both on, m_bFillFamily is cleared again, though m_nFillFamily keeps 5.
  auto only = [&v](unsigned char& keep) {
    v.m_bFillFamily = v.m_bFillHotspot = v.m_bFillGauss = v.m_bFillDrawMode = 0;
    keep = 1;
  };
  if (d->m_nResultFamily != kFamilyNone) {
    only(v.m_bFillFamily);
    v.m_nFillFamily = d->m_nResultFamily;
  }
  if (m->hotspot_mode) only(v.m_bFillHotspot);
  if (d->m_bGaussPoints) only(v.m_bFillGauss);
  if (m->draw_mode == 1) only(v.m_bFillDrawMode);

  d->ResetResultOverlays();
  if (v.m_bFillFamily) {
    if (d->m_nResultFamily == kFamilyNone) {
      RestoreFamily(*d, *m, v.m_nFillFamily);
      const int f = v.m_nFillFamily;
      if (!d->m_pLegendDlg.IsOpen() && (((f == 1 || f == 2) && !m->member_view) || HasLegendFamily(f)))
        d->ShowLegend();
    } else {
      SwitchFamilyOff(*d, *m);
      m->SetDrawMode(0);
      d->m_pLegendDlg.Destroy();
    }
  }
  if (v.m_bFillHotspot) {
    m->hotspot_mode = m->hotspot_mode == 0 ? 1 : 0;
    if (!m->hotspot_mode) d->RestoreSupportsAndLoads(*m);
  }
  if (v.m_bFillDrawMode) m->SetDrawMode(m->draw_mode == 1 ? 0 : 1);
  if (v.m_bFillGauss) {
    if (d->m_bGaussPoints == 1) {
      d->m_bGaussPoints = 0;
      // The deformed shape is hidden while Gauss points are on and returns with them off if
      // m_bDeformed is set.
      if (d->m_bDeformed) m->show_deformed = 1;
    } else {
      d->m_bGaussPoints = 1;
      if (d->m_bDeformed) m->show_deformed = 0;
    }
    m->gauss_points = d->m_bGaussPoints;
  }
  d->RestoreSupportsAndLoads(*m);
  m->SetDirty(1);
  d->UpdateAllViews();
}

void OnToggle3DView(CMirvakView& v) {
  CMirvakDoc* d;
  CMesh3d* m;
  if (!Parts(v, d, m)) return;
  if (d->m_nResultFamily != kFamilyNone) {
    v.m_bFillFamily = 1;
    v.m_bFillHotspot = 0;
    v.m_nFillFamily = d->m_nResultFamily;
  }
  if (m->hotspot_mode) {
    v.m_bFillFamily = 0;
    v.m_bFillHotspot = 1;
    v.m_nFillFamily = 0;
    d->m_nResultFamily = kFamilyNone;
    m->result_family = kFamilyNone;
  }
  // Nothing in this toggle clears the flag, so later presses alternate between member view and
  // frame view until LeaveMemberView resets it.
  if (m->member_view) v.m_bCutMember = 1;

  d->ResetResultOverlays();
  if (d->m_bGaussPoints) m->gauss_points = d->m_bGaussPoints;

  // Re-applies a family that is still on, otherwise clears it. False is passed on entering the
  // member view: 14 and 15 then open no legend, and 1, 2, 14 and 15 close an open one, while 7 may
  // open its legend either way.
  auto familyStep = [&](bool legendFor14And15) {
    if (!v.m_bFillFamily) return;
    if (d->m_nResultFamily != kFamilyNone) {
      RestoreFamily(*d, *m, v.m_nFillFamily);
      const int f = v.m_nFillFamily;
      const bool legend = HasLegendFamily(f) && (legendFor14And15 || (f != 14 && f != 15));
      if (!d->m_pLegendDlg.IsOpen() && legend) d->ShowLegend();
      if (!legendFor14And15 && (f == 1 || f == 2 || f == 14 || f == 15)) d->m_pLegendDlg.Destroy();
    } else {
      if (legendFor14And15) d->ResetResultOverlays();
      SwitchFamilyOff(*d, *m);
    }
  };

  if (v.m_bCutMember) {
    m->member_view = m->member_view ? 0 : 1;
    if (d->m_bGaussPoints) m->gauss_points = 0;
    if (d->m_bDeformed) m->show_deformed = 0;
    if (m->member_view) {
      v.m_fRotX = v.m_fRotY = v.m_fRotZ = 0;
      v.m_fScaleX = v.m_fScaleY = v.m_fScaleZ = 1;
      familyStep(false);
      if (CMirvakCanvas* c = v.GetCanvas()) c->Refresh(false);
    }
  }
  if (!m->member_view) {
    familyStep(true);
    if (d->m_bGaussPoints) m->gauss_points = 1;
    d->RestoreSupportsAndLoads(*m);
    // The flag set with member_view now 0 means this press left the member view, which had the
    // deformed shape hidden.
    if (v.m_bCutMember && d->m_bDeformed) m->ShowDeformedShape(d->m_bDeformed);
    DefaultView(v);
  }
  m->SetDirty(1);
  d->UpdateAllViews();
}

bool LeaveMemberView(CMirvakView& v) {
  CMirvakDoc* d;
  CMesh3d* m;
  if (!Parts(v, d, m) || !m->member_view) return false;
  OnToggle3DView(v);
  // Cleared after the toggle, because the toggle sets it again whenever it starts in the member
  // view.
  v.m_bCutMember = 0;
  return true;
}

void OnToggleNodeFeature(CMirvakView& v) {
  CMirvakDoc* d;
  CMesh3d* m;
  if (!Parts(v, d, m)) return;
  if (d->m_bSupports) {
    v.m_bNodeSupports = 1;
    v.m_bNodeLoads = 0;
  }
  // Loads win over supports when both are on. With supports off and kind 2 shown, one press stores
  // 2 and sets 0; the next finds 0 and restores 2.
  if (d->m_nLoadKind != 0) {
    v.m_nNodeLoadKind = d->m_nLoadKind;
    v.m_bNodeSupports = 0;
    v.m_bNodeLoads = 1;
  }
  if (!m->hotspot_mode) {
    if (v.m_bNodeSupports) {
      d->m_bSupports = d->m_bSupports ? 0 : 1;
      m->ShowSupportSymbols(d->m_bSupports);
    }
    if (v.m_bNodeLoads) {
      if (d->m_nLoadKind == 0) {
        d->m_nLoadKind = v.m_nNodeLoadKind;
        m->SetLoadDisplay(d->m_nLoadKind, d->m_nLoadCase);
      } else {
        d->m_nLoadKind = 0;
        m->SetLoadDisplay(0, d->m_nLoadCase);
        d->m_pLoadcaseDlg.Destroy();
      }
    }
    m->SetDirty(1);
  }
  d->UpdateAllViews();
}
