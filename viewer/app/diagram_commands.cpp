#include "diagram_commands.h"

#include <wx/event.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "doc.h"
#include "platform/winui/ids.h"
#include "view.h"
#include "view_options_doc.h"
#include "view_options_dlg.h"
#include "viewer/plots/force_diagrams.h"
#include "viewer/scene/mesh.h"

namespace {

using namespace DiagramControl;

// The commands' host over one document, its panel and the view the command
// came from. A command from the toolbar opens the panel when it is closed;
// the re-run that follows a stage step does not, and with the panel closed
// the label boxes are the document's label flags, and the stage box a
// field of the host's own that the document's record fills.
class CPanelDiagramHost : public CDiagramHost {
 public:
  CPanelDiagramHost(CMirvakDoc& doc, CMirvakView* view, bool openPanel)
      : doc_(doc), view_(view), openPanel_(openPanel) {
    CMesh3d* m = doc_.GetMesh();
    const int shown = m ? m->current_stage_index + panel_doc::FirstStage(*m) : 1;
    box_ = std::to_string(doc_.m_nDiagramStage > 0 ? doc_.m_nDiagramStage : shown);
  }

  CMesh3dData* Model() override { return doc_.GetMesh(); }
  CDiagramCopy Copies() override {
    CMesh3d* m = doc_.GetMesh();
    return {&m->diagram_members, &m->diagram_reaction_x, &m->diagram_reaction_y, &m->diagram_reaction_m};
  }
  unsigned char& DiagramFlag(DiagramKind kind) override {
    CMesh3d* m = doc_.GetMesh();
    switch (kind) {
      case DiagramKind::Shear: return m->show_shear_diagram;
      case DiagramKind::Axial: return m->show_axial_diagram;
      default: return m->show_moment_diagram;
    }
  }
  void EnsurePanel() override {
    if (!openPanel_ || Panel()) return;
    CViewOptions* p = OpenViewOptions(doc_, view_);
    // A panel opened while a diagram is shown names the diagram's stage,
    // not the stage the model is held at.
    if (p && DiagramShown(doc_) && doc_.m_nDiagramStage > 0) p->SetStageText(std::to_string(doc_.m_nDiagramStage));
  }
  bool GetCheck(int id) override {
    if (CViewOptions* p = Panel()) return p->IsChecked(id);
    const unsigned char* flag = LabelFlag(id);
    return flag && *flag;
  }
  void SetCheck(int id, bool checked) override {
    if (CViewOptions* p = Panel()) p->SetChecked(id, checked);
    else if (unsigned char* flag = LabelFlag(id)) *flag = checked ? 1 : 0;
  }
  void EnableControl(int id, bool enabled) override {
    if (CViewOptions* p = Panel()) p->EnableItem(id, enabled);
  }
  std::string GetStageText() override { return Panel() ? Panel()->GetStageText() : box_; }
  void SetStageText(const std::string& text) override {
    if (CViewOptions* p = Panel()) p->SetStageText(text);
    else box_ = text;
  }
  void ApplyViewOptions() override {
    if (CViewOptions* p = Panel()) p->ApplyViewOptions();
  }
  void RefreshViewOptions() override {
    if (CViewOptions* p = Panel()) {
      p->RefreshViewOptions();
      return;
    }
    // Without the panel: the stage the box names (a number below the
    // first stage is the first stage).
    CMesh3d* m = doc_.GetMesh();
    if (!m) return;
    const int number = std::atoi(box_.c_str());
    panel_doc::GoToStageIndex(doc_, std::max(0, number - panel_doc::FirstStage(*m)));
  }
  bool FrameView2D() override { return doc_.m_bFrameView2D != 0; }
  void ToggleFrameView2D() override { doc_.ToggleFrameView2D(); }
  bool DiagramValuesFlag() override { return doc_.m_bDiagramValues != 0; }
  void SetLabelFlags(bool nodes, bool members, bool lengths, bool types) override {
    doc_.m_bNodeNumbers = nodes;
    doc_.m_bMemberNumbers = members;
    doc_.m_bMemberLengths = lengths;
    doc_.m_bMemberTypes = types;
  }
  void SetDiagramValuesFlag(bool on) override { doc_.m_bDiagramValues = on; }
  void KeepDiagramStage(int stageIndex) override {
    if (CMesh3d* m = doc_.GetMesh()) doc_.m_nDiagramStage = stageIndex + panel_doc::FirstStage(*m);
  }

 private:
  CViewOptions* Panel() { return ViewOptionsOf(doc_); }
  // The document's flag that a label box of the panel mirrors.
  unsigned char* LabelFlag(int id) {
    switch (id) {
      case kNodeNumbers: return &doc_.m_bNodeNumbers;
      case kMemberNumbers: return &doc_.m_bMemberNumbers;
      case kMemberTypes: return &doc_.m_bMemberTypes;
      case kMemberLengths: return &doc_.m_bMemberLengths;
      case kDiagramValues: return &doc_.m_bDiagramValues;
      default: return nullptr;
    }
  }
  CMirvakDoc& doc_;
  CMirvakView* view_;
  bool openPanel_;
  std::string box_;
};

// The document's first main view: the one whose counter the commands keep.
CMirvakView* MainViewOf(CMirvakDoc& doc) {
  for (wxObject* v : doc.GetViews())
    if (auto* mv = dynamic_cast<CMirvakView*>(v)) return mv;
  return nullptr;
}

void RunDiagram(CMirvakDoc& doc, CMirvakView* view, DiagramKind kind, bool openPanel) {
  if (!doc.GetMesh() || !view) return;
  CPanelDiagramHost host(doc, view, openPanel);
  CForceDiagramCommands commands(host);
  commands.m_nDiagramCounter = view->m_nDiagramCounter;
  commands.Run(kind);
  view->m_nDiagramCounter = commands.m_nDiagramCounter;
  if (!DiagramShown(doc)) doc.m_nDiagramStage = 0;
  doc.GetMesh()->SetDirty(1);
  doc.UpdateAllViews();
}

void OnDiagram(CMirvakView* view, DiagramKind kind) {
  CMirvakDoc* doc = view->GetDocument();
  if (doc && doc->IsLoaded()) RunDiagram(*doc, view, kind, true);
}

}  // namespace

void InstallDiagramCommands(CMirvakView* view) {
  const struct {
    int number;
    DiagramKind kind;
  } commands[] = {{33092, DiagramKind::Shear}, {33093, DiagramKind::Axial}, {33095, DiagramKind::Moment}};
  for (const auto& c : commands) {
    const DiagramKind kind = c.kind;
    view->Bind(wxEVT_MENU, [view, kind](wxCommandEvent&) { OnDiagram(view, kind); }, winui::CommandId(c.number));
    // Always available, never shown pressed.
    view->Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
          e.Enable(true);
          e.Check(false);
        },
        winui::CommandId(c.number));
  }
}

bool DiagramShown(CMirvakDoc& doc) {
  const CMesh3d* m = doc.GetMesh();
  return m && (m->show_shear_diagram || m->show_axial_diagram || m->show_moment_diagram);
}

void LeaveDiagramStage(CMirvakDoc& doc) {
  if (!DiagramShown(doc)) return;
  if (CViewOptions* p = ViewOptionsOf(doc)) {
    p->RefreshViewOptions();
    return;
  }
  // The panel is closed: the document's record names the stage shown.
  CMesh3d* m = doc.GetMesh();
  if (m && doc.m_nDiagramStage > 0) panel_doc::GoToStageIndex(doc, doc.m_nDiagramStage - panel_doc::FirstStage(*m));
}

void FollowStageWithDiagram(CMirvakDoc& doc) {
  CMesh3d* m = doc.GetMesh();
  if (!DiagramShown(doc)) return;
  CMirvakView* view = MainViewOf(doc);
  if (!view) return;
  // The stage now current is the one the diagram is drawn for.
  doc.m_nDiagramStage = m->current_stage_index + panel_doc::FirstStage(*m);
  if (CViewOptions* p = ViewOptionsOf(doc)) p->UpdateStageDisplay();
  DiagramKind kind = DiagramKind::Moment;
  unsigned char* flag = &m->show_moment_diagram;
  if (m->show_shear_diagram) kind = DiagramKind::Shear, flag = &m->show_shear_diagram;
  else if (m->show_axial_diagram) kind = DiagramKind::Axial, flag = &m->show_axial_diagram;
  // Cleared first, the command switches the diagram on again for the stage
  // now loaded, without opening a panel the user has closed.
  *flag = 0;
  RunDiagram(doc, view, kind, false);
}
