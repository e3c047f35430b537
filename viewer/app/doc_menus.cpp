// The job window's Results and Structure menus and the document's binding
// of their commands, their update rules and the display buttons of the main
// toolbar. Each job window builds its own two menus once its job is loaded,
// leaving out what the job's structure type has no use for; no menu is
// changed afterwards.
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <map>
#include <string>

#include "doc.h"
#include "doc_menus.h"
#include "frame_services.h"
#include "platform/winui/ids.h"
#include "platform/winui/strings.h"
#include "result_commands.h"
#include "viewer/scene/mesh.h"

using namespace pelix;

namespace {

// The label toggles of the View Options panel; their menu items are never
// shown.
constexpr int kShowNodes = 33068, kShowNodeNumbers = 33071, kShowMemberNumbers = 33075, kShowMemberTypes = 33081,
              kShowMemberLengths = 33083;

bool IsCheckItem(const MenuCommand& c) {
  switch (c.action) {
    case Action::kDeformations:
    case Action::kCrackPattern:
    case Action::kMaterials:
    case Action::kGaussPoints:
    case Action::kRestraint:
    case Action::kWireframe: return true;
    default: return false;
  }
}

RuleInputs InputsOf(const CMesh3d& m) {
  RuleInputs in;
  in.structureType = m.GetStructureType();
  in.freeView = !m.member_view;
  in.nodeDataOnly = m.node_data_only != 0;
  for (int i = 0; i < m.output_members.GetSize(); ++i)
    if (const CIntCell* c = m.output_members.GetAt(i))
      if (c->value != -1) ++in.outputMembers;
  in.memberRecords = m.members.GetSize();
  in.pointElements = m.PointElementListCount();
  in.bondElements = m.BondElementListCount();
  in.bondElements2 = m.BondElementList2Count();
  in.temperatureRecords = m.TemperatureListCount();
  in.gaussPointRecords = 0;  // no reader fills a Gauss-point list
  if (const CModelSummary* s = m.Summary()) in.supportNodes = s->GetSupportNodeCount();
  for (int k = 0; k < 5; ++k) {
    in.loadRecords[k] = m.LoadListCount(k);
    in.loadRecords2[k] = m.second_load_cases[k].GetSize();
  }
  return in;
}

bool Checked(const CMirvakDoc& d, const MenuCommand& c) {
  switch (c.action) {
    case Action::kDeformations: return d.m_bDeformed;
    case Action::kCrackPattern: return d.m_bCrackPattern;
    case Action::kMaterials: return d.m_bMaterials;
    case Action::kGaussPoints: return d.m_bGaussPoints;
    case Action::kRestraint:
      return c.component == 1   ? d.m_bRestraintSmall
             : c.component == 2 ? d.m_bRestraintMedium
             : c.component == 3 ? d.m_bRestraintLarge
                                : d.m_bRestraintNone;
    case Action::kWireframe:
      return c.component == 2 ? d.m_bWireThin : c.component == 4 ? d.m_bWireMedium : d.m_bWireThick;
    default: return false;
  }
}

void Run(CMirvakDoc& d, const MenuCommand& c) {
  switch (c.action) {
    case Action::kFamily: d.RunResultCommand(c.number); break;
    case Action::kDeformations: d.ToggleDeformations(); break;
    case Action::kCrackPattern: d.OnCrackPattern(); break;
    case Action::kMaterials: d.ShowMaterials(); break;
    case Action::kGaussPoints: d.OnGaussPoints(); break;
    case Action::kTemperatures: d.OnElementTemperatures(); break;
    case Action::kLoadCase: d.OnLoadCase(c.component); break;
    case Action::kCustomColorFaces: d.OnCustomColor(0); break;
    case Action::kCustomColorWireframe: d.OnCustomColor(1); break;
    case Action::kCustomColorNodes: d.OnCustomColor(2); break;
    case Action::kRestraint: d.OnRestraint(c.component); break;
    case Action::kWireframe: d.OnWireframe(c.component); break;
    case Action::kViewCommand: break;
  }
}

}  // namespace

bool JobMenuEnabled(const CMesh3d& mesh, int number) {
  const MenuCommand* c = FindMenuCommand(number);
  return c && RuleEnables(c->rule, InputsOf(mesh), c->component);
}

void AppendJobMenus(wxMenuBar* bar, int structureType) {
  if (!bar || bar->FindMenu("&Results") != wxNOT_FOUND) return;
  std::map<std::string, wxMenu*> popups;
  std::vector<std::pair<std::string, wxMenu*>> tops;
  for (const MenuCommand& c : JobMenuCommands()) {
    if (RuleRemoves(c.rule, structureType)) continue;
    std::string key;
    wxMenu* parent = nullptr;
    for (size_t i = 0; i + 1 < c.path.size(); ++i) {
      key += "/" + c.path[i];
      auto it = popups.find(key);
      if (it == popups.end()) {
        auto* menu = new wxMenu;
        if (parent)
          parent->AppendSubMenu(menu, wxString::FromUTF8(c.path[i]));
        else
          tops.emplace_back(c.path[i], menu);
        it = popups.emplace(key, menu).first;
      }
      parent = it->second;
    }
    const int id = winui::CommandId(c.number);
    const wxString label = wxString::FromUTF8(c.path.back());
    const wxString help = wxString::FromUTF8(winui::CommandStatusText(id));
    if (IsCheckItem(c))
      parent->AppendCheckItem(id, label, help);
    else
      parent->Append(id, label, help);
  }
  int at = bar->FindMenu("&Help");
  if (at == wxNOT_FOUND) at = static_cast<int>(bar->GetMenuCount());
  for (const auto& [title, menu] : tops) bar->Insert(static_cast<size_t>(at++), menu, wxString::FromUTF8(title));
}

void AppendViewCommands(wxMenuBar* bar, int structureType) {
  const int v = bar ? bar->FindMenu("&View") : wxNOT_FOUND;
  if (v == wxNOT_FOUND || bar->FindMenu("&Window") != wxNOT_FOUND) return;
  auto item = [](wxMenu* menu, int number, const char* label) {
    const int id = winui::CommandId(number);
    menu->Append(id, label, wxString::FromUTF8(winui::CommandStatusText(id)));
  };
  // The plane views and the crack view are left out for the frame edition.
  const bool frame = structureType == 5;
  wxMenu* view = bar->GetMenu(static_cast<size_t>(v));
  view->AppendSeparator();
  item(view, 32849, "Default View");
  if (!frame) {
    item(view, 32914, "XY Plane");
    item(view, 32915, "XZ Plane");
    item(view, 32916, "YZ Plane");
  }
  item(view, 32917, "Set Camera View");
  auto* scale = new wxMenu;
  item(scale, 32919, "Select Scale Factor");
  item(scale, 32920, "Default Scale Factor");
  view->AppendSubMenu(scale, "Set Deform. Scale");
  if (!frame) item(view, 32924, "Set Crack View");
  auto* window = new wxMenu;
  item(window, 32811, "Background Color");
  int at = bar->FindMenu("&Help");
  if (at == wxNOT_FOUND) at = static_cast<int>(bar->GetMenuCount());
  bar->Insert(static_cast<size_t>(at), window, "&Window");
}

void CMirvakDoc::BindJobCommands() {
  for (const MenuCommand& c : JobMenuCommands()) {
    if (c.action == Action::kViewCommand) continue;
    const int id = winui::CommandId(c.number);
    const MenuCommand* cmd = &c;
    Bind(
        wxEVT_MENU,
        [this, cmd](wxCommandEvent&) {
          // A command its rule disables is not run, from wherever it came.
          CMesh3d* m = GetMesh();
          if (m && RuleEnables(cmd->rule, InputsOf(*m), cmd->component)) Run(*this, *cmd);
        },
        id);
    Bind(
        wxEVT_UPDATE_UI,
        [this, cmd](wxUpdateUIEvent& e) {
          CMesh3d* m = GetMesh();
          e.Enable(m && RuleEnables(cmd->rule, InputsOf(*m), cmd->component));
          if (IsCheckItem(*cmd)) e.Check(Checked(*this, *cmd));
        },
        id);
  }
  using winui::CommandId;
  const std::pair<int, void (*)(CMirvakDoc&)> buttons[] = {
      {winui::ID_NODE_SPACING_UP, [](CMirvakDoc& d) { d.StepNodeNumberSpacing(1); }},
      {winui::ID_NODE_SPACING_DOWN, [](CMirvakDoc& d) { d.StepNodeNumberSpacing(-1); }},
      {winui::ID_MEMBER_SPACING_UP, [](CMirvakDoc& d) { d.StepMemberNumberSpacing(1); }},
      {winui::ID_MEMBER_SPACING_DOWN, [](CMirvakDoc& d) { d.StepMemberNumberSpacing(-1); }},
      {winui::ID_FOOTER_WIDE, [](CMirvakDoc& d) { d.StepFooterWidth(1); }},
      {winui::ID_FOOTER_NARROW, [](CMirvakDoc& d) { d.StepFooterWidth(-1); }},
      {winui::ID_TOGGLE_LEGEND, [](CMirvakDoc& d) { d.OnToggleLegend(); }},
      {CommandId(kShowNodes), [](CMirvakDoc& d) { d.OnShowNodes(); }},
      {CommandId(kShowNodeNumbers), [](CMirvakDoc& d) { d.OnShowNodeNumbers(); }},
      {CommandId(kShowMemberNumbers), [](CMirvakDoc& d) { d.OnShowMemberNumbers(); }},
      {CommandId(kShowMemberTypes), [](CMirvakDoc& d) { d.OnShowMemberTypes(); }},
      {CommandId(kShowMemberLengths), [](CMirvakDoc& d) { d.OnShowMemberLengths(); }},
  };
  for (const auto& [id, action] : buttons) {
    auto* run = action;
    Bind(wxEVT_MENU, [this, run](wxCommandEvent&) { run(*this); }, id);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, id);
  }
  // View Options with the job's plotter view active: the job's panel, opened
  // or brought back. The document sees a command before its views, so the
  // main view and the detail view, which answer it themselves, get it on.
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent& e) {
        wxView* v = GetDocumentManager() ? GetDocumentManager()->GetCurrentView() : nullptr;
        if (!v || v->GetDocument() != this || FrameServices().AnswersViewOptions(*v)) {
          e.Skip();
          return;
        }
        FrameServices().OpenViewOptions(*this);
      },
      winui::ID_VIEW_OPTIONS);
  // The 2-D deformed frame is drawn from the members' sectional results: in
  // the job's main view it is offered only while they are read ("Detailed
  // Reading"); with another view of the job active it stays enabled.
  auto frameView2D = [this] {
    const wxView* v = FrameServices().ActiveMainView();
    const CMesh3d* m = GetMesh();
    return !(v && v->GetDocument() == this && m && !m->detailed_reading);
  };
  Bind(
      wxEVT_MENU,
      [this, frameView2D](wxCommandEvent&) {
        if (!frameView2D()) return;
        // The 2-D frame replaces the picture, and a member view draws
        // nothing under it: switched on from a member view, the frame view
        // comes back first, so the 2-D frame is what is shown.
        CMesh3d* m = GetMesh();
        if (m && m->member_view && !m_bFrameView2D) FrameServices().LeaveMemberView(*this);
        ToggleFrameView2D();
      },
      winui::ID_FRAME_VIEW_2D);
  Bind(wxEVT_UPDATE_UI, [frameView2D](wxUpdateUIEvent& e) { e.Enable(frameView2D()); }, winui::ID_FRAME_VIEW_2D);
}

void DumpDisplayState(std::ostream& out, const CMirvakDoc& d) {
  const CMesh3d* m = d.GetMesh();
  if (!m) return;
  const CStageControl* sc = m->StageControl();
  out << "doc.stage_index = " << m->current_stage_index << "\n";
  out << "doc.stage_control = " << (sc ? sc->GetCurrentStage() : -1) << "\n";
  out << "doc.stage_files = " << m->stage_file_count << "\n";
  out << "doc.structure_type = " << m->GetStructureType() << "\n";
  out << "doc.deformed = " << int(d.m_bDeformed) << "\n";
  out << "doc.materials = " << int(d.m_bMaterials) << "\n";
  out << "doc.supports = " << int(d.m_bSupports) << "\n";
  out << "doc.load_kind = " << d.m_nLoadKind << "\n";
  out << "doc.load_case = " << d.m_nLoadCase << "\n";
  out << "doc.frame_view_2d = " << d.m_bFrameView2D << "\n";
  out << "doc.labels = " << int(d.m_bNodes) << int(d.m_bNodeNumbers) << int(d.m_bMemberNumbers)
      << int(d.m_bMemberTypes) << int(d.m_bMemberLengths) << "\n";
  out << "mesh.family = " << m->result_family << "\n";
  out << "mesh.deformed = " << int(m->show_deformed) << "\n";
  out << "mesh.frame_2d = " << int(m->show_frame_2d) << "\n";
  out << "mesh.supports = " << int(m->show_supports) << "\n";
  out << "mesh.glyph_scale = " << m->glyph_scale << "\n";
  out << "mesh.load_kind = " << m->load_kind << "\n";
  out << "mesh.line_width = " << m->wireframe_thickness << "\n";
  out << "mesh.labels = " << int(m->show_joints) << int(m->show_node_numbers) << int(m->show_member_numbers)
      << int(m->show_member_types) << int(m->show_member_lengths) << "\n";
  out << "mesh.node_label_offset = " << m->node_label_offset << "\n";
  out << "mesh.member_label_offset = " << m->member_label_offset << "\n";
  out << "mesh.status_width_factor = " << m->status_width_factor << "\n";
  out << "mesh.legend_range = " << m->legend_min << " " << m->legend_max << "\n";
  out << "mesh.element_visible = ";
  for (unsigned char v : m->element_visible) out << int(v);
  out << "\n";
  out << "mesh.solid_wireframe = " << int(m->elements_toggled) << "\n";
  // The model's size and its last node and member as read: the node's drawn
  // place; the member's number, end node numbers and end forces at the
  // stage held.
  const int nodes = m->GetNodeCount(), members = m->GetMemberCount();
  out << "mesh.nodes = " << nodes << "\n";
  out << "mesh.members = " << members << "\n";
  if (nodes > 0)
    if (const CNodeRecord* n = m->nodes[nodes - 1]) out << "mesh.last_node = " << n->GetX() << " " << n->GetY() << "\n";
  if (members > 0)
    if (const CMemberRecord* r = m->members[members - 1]) {
      out << "mesh.last_member = " << r->GetMemberNumber() << " " << r->GetStartNode() + 1 << " " << r->GetEndNode() + 1
          << "\n";
      const int at = (members + 2) * (m->GetStructureType() == 5 ? 0 : m->current_stage_index) + members - 1;
      if (at < m->end_forces.GetSize())
        if (const CMemberEndForces* f = m->end_forces[at])
          out << "mesh.last_member.end_forces = " << f->GetN1() << " " << f->GetV1() << " " << f->GetM1() << " "
              << f->GetN2() << " " << f->GetV2() << " " << f->GetM2() << "\n";
    }
}
