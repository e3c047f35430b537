// The document's structure display commands: custom colours, restraint
// symbol sizes, wire-frame widths, labels and their spacing, the status-bar
// width and the 2-D deformed frame view.
#include <wx/colordlg.h>

#include <GL/gl.h>

#include <cmath>

#include "doc.h"
#include "frame_services.h"
#include "result_commands.h"
#include "viewer/scene/mesh.h"

namespace {

// The colour dialog over the document's custom colour: the colour chosen,
// or the one offered when the dialog is cancelled.
unsigned ChooseCustomColor(CMirvakDoc& d) {
  // The cast drops the fraction and the mask keeps the low eight bits, so a component of 0.5
  // becomes 127.5 and then 127.
  auto byte = [](float c) { return static_cast<unsigned>(static_cast<long>(c * 255.0f)) & 0xFFu; };
  unsigned ref = RgbRef(byte(d.m_CustomColor[0]), byte(d.m_CustomColor[1]), byte(d.m_CustomColor[2]));
  wxColourData data;
  data.SetColour(wxColour(RefRed(ref), RefGreen(ref), RefBlue(ref)));
  wxColourDialog dlg(nullptr, &data);
  // Only OK writes the document's colour. A cancel leaves m_CustomColor alone and returns the
  // packed form of it, so the caller can colour the nodes either way.
  if (dlg.ShowModal() == wxID_OK) {
    const wxColour c = dlg.GetColourData().GetColour();
    ref = RgbRef(c.Red(), c.Green(), c.Blue());
    d.m_CustomColor[0] = RefRed(ref) / 255.0f;
    d.m_CustomColor[1] = RefGreen(ref) / 255.0f;
    d.m_CustomColor[2] = RefBlue(ref) / 255.0f;
  }
  return ref;
}

// Steps shared by the restraint commands; false in a member view, where
// they do nothing.
bool PrepareRestraint(CMirvakDoc& d, CMesh3d& m) {
  // Tested before anything is changed, so a refused command leaves both document and scene as they
  // were. The callers must return on false.
  if (m.member_view) return false;
  m.hotspot_mode = 0;
  // Load symbols still on display are switched off in document and scene together, while the
  // current load case is kept.
  if (d.m_nLoadKind != 0) {
    d.m_nLoadKind = 0;
    m.SetLoadDisplay(0, d.m_nLoadCase);
  }
  d.m_pLoadcaseDlg.Destroy();
  return true;
}

// Exactly one of the four flags is set for a sizeType from 0 to 3; another value clears them all.
void SetRestraintFlags(CMirvakDoc& d, int sizeType) {
  d.m_bRestraintSmall = sizeType == 1;
  d.m_bRestraintMedium = sizeType == 2;
  d.m_bRestraintLarge = sizeType == 3;
  d.m_bRestraintNone = sizeType == 0;
}

// The label flags in the document and the scene alike.
void SetLabels(CMirvakDoc& d, CMesh3d& m, int nodes, int nodeNumbers, int memberNumbers, int types, int lengths) {
  // Each line assigns right to left: the document's flag takes the narrowed value first and the
  // scene copies it, so the two cannot differ.
  m.show_joints = d.m_bNodes = static_cast<unsigned char>(nodes);
  m.show_node_numbers = d.m_bNodeNumbers = static_cast<unsigned char>(nodeNumbers);
  m.show_member_numbers = d.m_bMemberNumbers = static_cast<unsigned char>(memberNumbers);
  m.show_member_types = d.m_bMemberTypes = static_cast<unsigned char>(types);
  m.show_member_lengths = d.m_bMemberLengths = static_cast<unsigned char>(lengths);
}

}  // namespace

// With which at 0 the nodes are coloured in draw mode 0; 2 selects points and other values from 1
// up select lines, both in draw mode 1. For those the mode changes before the dialog opens, so
// cancelling still leaves the new mode, with the nodes in the existing custom colour.
void CMirvakDoc::OnCustomColor(int which) {
  CMesh3d* m = GetMesh();
  if (!m) return;
  ResetResultOverlays();
  m_nResultFamily = 0;
  if (which >= 1) {
    if (which == 2) {
      m->ComputeGlyphSize();
      // glPointSize acts on the current GL context, so it is skipped when there is none. A glyph
      // size of 0.05 gives points of 4 pixels.
      if (CurrentGlContextKey()) glPointSize(m->glyph_size * 80.0f);
    }
    m_nDrawMode = 1;
    m->SetDrawMode(1);
    m_nPolygonMode = which == 2 ? GL_POINT : GL_LINE;
    m->SetPolygonMode(static_cast<GLenum>(m_nPolygonMode));
  }
  const unsigned ref = ChooseCustomColor(*this);
  // Here the draw mode waits until the dialog has closed, unlike the line and point cases above.
  if (which == 0) {
    m_nDrawMode = 0;
    m->SetDrawMode(0);
    m_nPolygonMode = GL_LINE;
  }
  // The scene takes the colour twice, as three floats for the nodes and as the packed value, and
  // both describe the same choice.
  m->ColorNodesUniform(m_CustomColor[0], m_CustomColor[1], m_CustomColor[2]);
  m->custom_node_colour = ref;
  m->SetDirty(1);
  UpdateAllViews();
}

// Takes 0 for no symbols or 1 to 3 for small to large.
void CMirvakDoc::OnRestraint(int sizeType) {
  CMesh3d* m = GetMesh();
  if (!m || !PrepareRestraint(*this, *m)) return;
  SetRestraintFlags(*this, sizeType);
  m_bSupports = sizeType != 0;
  // With sizeType 0 the display is turned off, yet size 1 is still passed, so the scene is not
  // handed a size of 0.
  m->SetSupportDisplay(m_bSupports, sizeType == 0 ? 1 : sizeType);
  UpdateAllViews();
}

// Turns the supports on and steps the symbol scale by -1 from whatever it is. The small flag is
// set whatever scale results.
void CMirvakDoc::StepRestraintSizeDown() {
  CMesh3d* m = GetMesh();
  if (!m || !PrepareRestraint(*this, *m)) return;
  SetRestraintFlags(*this, 1);
  m_bSupports = 1;
  m->StepGlyphScale(1, -1);
  UpdateAllViews();
}

// The mirror of StepRestraintSizeDown: a step of +1, with the large flag set.
void CMirvakDoc::StepRestraintSizeUp() {
  CMesh3d* m = GetMesh();
  if (!m || !PrepareRestraint(*this, *m)) return;
  SetRestraintFlags(*this, 3);
  m_bSupports = 1;
  m->StepGlyphScale(1, 1);
  UpdateAllViews();
}

// Widths 2, 4 and 6 match a flag each. Another width clears all three flags but is still passed to
// the scene.
void CMirvakDoc::OnWireframe(int width) {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bWireThin = width == 2;
  m_bWireMedium = width == 4;
  m_bWireThick = width == 6;
  m->SetWireframeThickness(width);
  UpdateAllViews();
}

// Joints are independent of the other labels, so nothing else is cleared here.
void CMirvakDoc::OnShowNodes() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bNodes = !m_bNodes;
  m->show_joints = m_bNodes;
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::OnShowNodeNumbers() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bNodeNumbers = !m_bNodeNumbers;
  // Numbers and the type or length labels exclude each other. Member numbers are left alone, so
  // both kinds of number can be on together. Switching node numbers off brings no other label
  // back.
  if (m_bNodeNumbers) m->show_member_types = m_bMemberTypes = m->show_member_lengths = m_bMemberLengths = 0;
  m->show_node_numbers = m_bNodeNumbers;
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::OnShowMemberNumbers() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bMemberNumbers = !m_bMemberNumbers;
  // Same rule as for node numbers: types and lengths give way, node numbers stay.
  if (m_bMemberNumbers) m->show_member_types = m_bMemberTypes = m->show_member_lengths = m_bMemberLengths = 0;
  m->show_member_numbers = m_bMemberNumbers;
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::OnShowMemberTypes() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bMemberTypes = !m_bMemberTypes;
  // Types tolerate neither kind of number nor lengths, so turning them on clears three labels in
  // document and scene.
  if (m_bMemberTypes)
    m->show_node_numbers = m_bNodeNumbers = m->show_member_numbers = m_bMemberNumbers = m->show_member_lengths =
        m_bMemberLengths = 0;
  m->show_member_types = m_bMemberTypes;
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::OnShowMemberLengths() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m_bMemberLengths = !m_bMemberLengths;
  // Lengths likewise stand alone among the text labels; only the joints are unaffected.
  if (m_bMemberLengths)
    m->show_node_numbers = m_bNodeNumbers = m->show_member_numbers = m_bMemberNumbers = m->show_member_types =
        m_bMemberTypes = 0;
  m->show_member_lengths = m_bMemberLengths;
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::StepNodeNumberSpacing(int direction) {
  CMesh3d* m = GetMesh();
  if (!m) return;
  // The step works on the scene's own value; the document holds no copy to keep in step.
  m->node_label_offset = pelix::StepLabelOffset(m->node_label_offset, direction);
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::StepMemberNumberSpacing(int direction) {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m->member_label_offset = pelix::StepLabelOffset(m->member_label_offset, direction);
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::StepFooterWidth(int direction) {
  CMesh3d* m = GetMesh();
  if (!m) return;
  m->status_width_factor = pelix::StepFooterFactor(m->status_width_factor, direction);
  m->SetDirty(1);
  UpdateAllViews();
}

void CMirvakDoc::ToggleFrameView2D() {
  CMesh3d* m = GetMesh();
  if (!m) return;
  // Force diagrams go off first, and the panel is told while m_bFrameView2D still has its old
  // value. With no diagram on, this cue is not sent.
  if (m->show_shear_diagram || m->show_axial_diagram || m->show_moment_diagram) {
    m->show_shear_diagram = m->show_axial_diagram = m->show_moment_diagram = 0;
    FrameServices().ViewOptionsFollow(*this, CFrameServices::PanelCue::kBeforeFrameSwitch);
  }
  m_bFrameView2D = m_bFrameView2D ? 0 : 1;
  // Sent right after the flag flips, before the scene and label flags below are changed.
  FrameServices().ViewOptionsFollow(*this, CFrameServices::PanelCue::kFrameSwitched);
  if (m_bFrameView2D) {
    m->show_frame_2d = 1;
    m_bCrackLines = 0;
    m->show_member_sections = 0;
    m_bDeformed = 1;
    m->show_deformed = 1;
    // ShowMaterials is called only when the materials flag is on here, and only when it is off on
    // the way back.
    if (m_bMaterials) ShowMaterials();
    // The 2-D view starts with joints alone and no text labels.
    SetLabels(*this, *m, 1, 0, 0, 0, 0);
  } else {
    m->show_frame_2d = 0;
    if (!m_bMaterials) ShowMaterials();
    // A fixed set is applied on leaving: joints, node numbers and member numbers. The labels shown
    // before the 2-D view are not remembered.
    SetLabels(*this, *m, 1, 1, 1, 0, 0);
  }
  m->SetDirty(1);
  // The last cue comes after all flags are settled, so the panel can read the final state.
  FrameServices().ViewOptionsFollow(*this, CFrameServices::PanelCue::kAfterFrameSwitch);
  UpdateAllViews();
}
