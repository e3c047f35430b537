#include "diagram_commands.h"

#include <wx/event.h>

#include "doc.h"
#include "platform/winui/ids.h"
#include "view.h"
#include "view_options_dlg.h"
#include "viewer/plots/force_diagrams.h"
#include "viewer/scene/mesh.h"

namespace {

// The commands' host over one document, its panel and the view the command
// came from.
class CPanelDiagramHost : public CDiagramHost {
 public:
  CPanelDiagramHost(CMirvakDoc& doc, CMirvakView* view) : doc_(doc), view_(view) {}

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
    if (!ViewOptionsOf(doc_)) OpenViewOptions(doc_, view_);
  }
  bool GetCheck(int id) override { return Panel() ? Panel()->IsChecked(id) : false; }
  void SetCheck(int id, bool checked) override {
    if (CViewOptions* p = Panel()) p->SetChecked(id, checked);
  }
  void EnableControl(int id, bool enabled) override {
    if (CViewOptions* p = Panel()) p->EnableItem(id, enabled);
  }
  std::string GetStageText() override { return Panel() ? Panel()->GetStageText() : std::string(); }
  void SetStageText(const std::string& text) override {
    if (CViewOptions* p = Panel()) p->SetStageText(text);
  }
  void ApplyViewOptions() override {
    if (CViewOptions* p = Panel()) p->ApplyViewOptions();
  }
  void RefreshViewOptions() override {
    if (CViewOptions* p = Panel()) p->RefreshViewOptions();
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

 private:
  CViewOptions* Panel() { return ViewOptionsOf(doc_); }
  CMirvakDoc& doc_;
  CMirvakView* view_;
};

// The document's first main view: the one whose counter the commands keep.
CMirvakView* MainViewOf(CMirvakDoc& doc) {
  for (wxObject* v : doc.GetViews())
    if (auto* mv = wxDynamicCast(v, CMirvakView)) return mv;
  return nullptr;
}

void RunDiagram(CMirvakDoc& doc, CMirvakView* view, DiagramKind kind) {
  if (!doc.GetMesh() || !view) return;
  CPanelDiagramHost host(doc, view);
  CForceDiagramCommands commands(host);
  commands.m_nDiagramCounter = view->m_nDiagramCounter;
  commands.Run(kind);
  view->m_nDiagramCounter = commands.m_nDiagramCounter;
  doc.GetMesh()->SetDirty(1);
  doc.UpdateAllViews();
}

void OnDiagram(CMirvakView* view, DiagramKind kind) {
  if (CMirvakDoc* doc = GetActiveMirvakDoc()) RunDiagram(*doc, view, kind);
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
  if (CViewOptions* p = ViewOptionsOf(doc)) p->RefreshViewOptions();
}

void FollowStageWithDiagram(CMirvakDoc& doc) {
  CMesh3d* m = doc.GetMesh();
  if (!DiagramShown(doc)) return;
  CViewOptions* p = ViewOptionsOf(doc);
  CMirvakView* view = MainViewOf(doc);
  if (!p || !view) return;
  p->UpdateStageDisplay();
  DiagramKind kind = DiagramKind::Moment;
  unsigned char* flag = &m->show_moment_diagram;
  if (m->show_shear_diagram) kind = DiagramKind::Shear, flag = &m->show_shear_diagram;
  else if (m->show_axial_diagram) kind = DiagramKind::Axial, flag = &m->show_axial_diagram;
  // Cleared first, the command switches the diagram on again for the stage
  // now loaded.
  *flag = 0;
  RunDiagram(doc, view, kind);
}
