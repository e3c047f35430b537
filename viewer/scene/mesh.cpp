#include "viewer/scene/mesh.h"

#include <GL/glx.h>

#include <algorithm>

#include "viewer/data/app_services.h"
#include "viewer/scene/bitmap_glyphs.h"
#include "viewer/scene/scene_host.h"

namespace {

CSceneHost g_default_host;
CSceneHost* g_host = nullptr;

bool IsDrawnStructureType(int t) { return t >= 2 && t <= 6; }

}  // namespace

void SetSceneHost(CSceneHost* host) { g_host = host; }
CSceneHost& SceneHost() { return g_host ? *g_host : g_default_host; }

const void* CurrentGlContextKey() { return glXGetCurrentContext(); }

CMesh3d::CMesh3d() { SetDirty(1); }

CMesh3d::~CMesh3d() = default;

int CMesh3d::BuildList() { return RenderDisplayList(); }

int CMesh3d::GetObjectType() { return kObjectType; }

void CMesh3d::Message(const std::string& text) {
  if (building_) {
    if (std::find(held_messages_.begin(), held_messages_.end(), text) == held_messages_.end())
      held_messages_.push_back(text);
    return;
  }
  ShowMessage(text);
}

void CMesh3d::AfterBuild(std::function<void()> action) {
  if (building_)
    held_actions_.push_back(std::move(action));
  else if (action)
    action();
}

void CMesh3d::FlushMessages() {
  std::vector<std::function<void()>> actions;
  actions.swap(held_actions_);
  for (auto& a : actions)
    if (a) a();
  std::vector<std::string> held;
  held.swap(held_messages_);
  for (const std::string& m : held) ShowMessage(m);
}

// The stage count is that of the last build; a drawer called before any build
// counts one stage, so an index is never lowered below 0.
void CMesh3d::ClampStage(int& index) const {
  const int last = std::max(1, stage_count) - 1;
  if (index > last) index = last;
}

void CMesh3d::ClampCurrentStage() {
  const int last = std::max(1, stage_count) - 1;
  if (current_stage_index <= last) return;
  current_stage_index = last;
  if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
}

void CMesh3d::SetColorRef(unsigned ref) {
  glColor3f(RefRed(ref) / 255.0f, RefGreen(ref) / 255.0f, RefBlue(ref) / 255.0f);
}

bool CMesh3d::IsOutputMember(int number) const {
  for (int i = 0; i < output_members.GetSize(); ++i) {
    const CIntCell* c = output_members.GetAt(i);
    if (c && c->value == number && number != -1) return true;
  }
  return false;
}

const CNodeResult* CMesh3d::NodeDisplacement(int node) const {
  const CRecordList<CNodeResult>& list = alternate_results ? alternate_node_results : node_results;
  return list.GetAt(node + (GetNodeCount() + 2) * result_stage_index);
}

int CMesh3d::LoadListCount(int loadCase) const {
  return loadCase >= 0 && loadCase < 5 ? load_cases[loadCase].GetSize() : 0;
}

// The member drawing of the frame picture: wire-frame, layered sections or
// the deformed frame, by the two member view flags.
static void DrawMemberPicture(CMesh3d& mesh, int n, int m) {
  if (m <= 0) return;
  if (!mesh.show_member_sections && !mesh.show_frame_2d)
    mesh.DrawMembers(m);
  else if (mesh.show_member_sections && !mesh.show_frame_2d)
    mesh.DrawMemberSections(n, m);
  else if (!mesh.show_member_sections && mesh.show_frame_2d)
    mesh.DrawDeformedFrame(n, m);
}

static void DrawLabels(CMesh3d& mesh, int n, int m) {
  if (n <= 0) return;
  if (mesh.show_joints == 1) {
    mesh.DrawJointsAndDiagrams(n);
    mesh.DrawNumberLabels(n, m);
  }
  if (mesh.show_member_types == 1) mesh.DrawMemberTypeLabels(m);
  if (mesh.show_member_lengths == 1) mesh.DrawMemberLengthLabels(m);
}

// Whether a build reaches the labels (the blocks of the build below that end
// with them), so that their runs are compiled ahead only when drawn.
static bool BuildDrawsLabels(const CMesh3d& mesh) {
  if (mesh.plot_mode) return false;
  const bool anyCut = mesh.cut_yz || mesh.cut_xz || mesh.cut_xy;
  int mode = mesh.draw_mode;
  if (anyCut && (mesh.result_family == kFamilyTruss || mesh.result_family == kFamilyBondSlip)) mode = kDrawFrame;
  const bool drawn = IsDrawnStructureType(mesh.GetStructureType());
  if (!mesh.hotspot_mode && !anyCut && !mesh.member_view && mode == kDrawFrame && drawn) return true;
  return (mode == kDrawFilled && drawn) || mode == kDrawPoints;
}

static void DrawSupportsAndLoads(CMesh3d& mesh, int n) {
  if (mesh.show_supports) mesh.DrawSupports(n);
  if (mesh.load_kind > 0) mesh.DrawLoads(n);
}

int CMesh3d::BuildDisplayList() {
  if (GetDirty() == 0 && built_flag == 1) return 0;

  if (list_name != 0) glDeleteLists(list_name, 1);
  list_name = glGenLists(1);
  list_context_ = CurrentGlContextKey();
  if (list_name == 0) return 0;

  const int n = GetNodeCount();
  const int m = GetMemberCount();
  const int p = point_elements.GetSize();
  if (n == 0) {
    // An empty list, so the render calls a list that draws nothing.
    glNewList(list_name, GL_COMPILE);
    glEndList();
    return 0;
  }

  node_count = n;
  const CStageControl* sc = StageControl();
  stages_read_copy = std::max(1, sc ? sc->GetStagesRead() : 1);
  stage_count = std::max(1, sc ? sc->GetStageCount() : 1);

  // Bitmap text of the list is drawn from the glyph atlas of this context.
  scene::PrepareBitmapGlyphs();
  scene::UpdateBitmapGlyphViewport();
  scene::BeginGlyphBuild();
  label_list_counts_.fill(-1);
  if (BuildDrawsLabels(*this)) PrepareLabelLists(n, m);
  building_ = true;
  glNewList(list_name, GL_COMPILE_AND_EXECUTE);
  glPushMatrix();

  bool framePushed = false;
  if (plot_mode) {
    DrawResponsePlot();
  } else {
    const bool anyCut = cut_yz || cut_xz || cut_xy;
    const bool memberCategory = hotspot_category[1] || hotspot_category[2];
    const bool layerCategory = hotspot_category[3] || hotspot_category[4];
    const bool forceFrameMode = result_family == kFamilyTruss || result_family == kFamilyBondSlip;

    // Hotspots of the cut views and of the member view.
    if (hotspot_mode == 1 && (anyCut || member_view)) {
      if (hotspot_category[0]) FindNodeHotspots(hotspot_lower, hotspot_upper);
      if (memberCategory) FindElementHotspots(hotspot_lower, hotspot_upper);
      if (layerCategory) FindLayerHotspots(hotspot_lower, hotspot_upper);
    }
    // Section cuts: truss and bond-slip results are shown on the line picture.
    if (cut_yz) {
      if (forceFrameMode) draw_mode = kDrawFrame;
      DrawSectionYZ(cut_yz_at, 0);
    }
    if (cut_xz) {
      if (forceFrameMode) draw_mode = kDrawFrame;
      DrawSectionXZ(cut_xz_at, 0);
    }
    if (cut_xy) {
      if (forceFrameMode) draw_mode = kDrawFrame;
      DrawSectionXY(cut_xy_at, 0);
    }
    // The member layer and crack views.
    if (member_view && crack_view && !show_member_sections && !show_frame_2d) DrawMemberCrackView(selected_member);
    if (member_view && !crack_view && !show_member_sections && !show_frame_2d) DrawMemberLayerView(selected_member);
    // Hotspots over the whole frame.
    if (hotspot_mode && !anyCut && !member_view) {
      DrawHotspotWireframe();
      if (hotspot_category[0]) FindNodeHotspots(hotspot_lower, hotspot_upper);
      if (memberCategory) FindMemberHotspots(hotspot_lower, hotspot_upper, hotspot_lower_layer, hotspot_upper_layer);
    }
    // The frame picture.
    if (!hotspot_mode && !anyCut && !member_view) {
      glPushAttrib(GL_ALL_ATTRIB_BITS);
      framePushed = true;
      glLineWidth(2.0f);
      glPointSize(polygon_mode == GL_POINT ? 3.0f : 1.0f);
      if (draw_mode == kDrawFrame && IsDrawnStructureType(structure_type)) {
        DrawSupportsAndLoads(*this, n);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        DrawMemberPicture(*this, n, m);
        DrawLabels(*this, n, m);
        if (elements_toggled) DrawHotspotWireframe();
        glPopAttrib();
      }
    }
    // The face-filled frame and the frame with point elements do not look at
    // the hotspot, cut or member view flags.
    if (draw_mode == kDrawFilled && IsDrawnStructureType(structure_type)) {
      DrawSupportsAndLoads(*this, n);
      DrawMemberPicture(*this, n, m);
      DrawLabels(*this, n, m);
    }
    if (draw_mode == kDrawPoints) {
      DrawSupportsAndLoads(*this, n);
      DrawMemberPicture(*this, n, m);
      if (p != 0) DrawPointElements(p);
      DrawLabels(*this, n, m);
    }
  }

  if (framePushed) glPopAttrib();
  glPopMatrix();
  glEndList();
  building_ = false;
  label_list_counts_.fill(-1);
  scene::EndGlyphBuild();

  SceneHost().UpdateStatusPanes(*this);

  built_flag = 1;
  SetDirty(0);
  plot_mode = 0;
  FlushMessages();
  return 1;
}

int CMesh3d::RenderDisplayList() {
  if (visible == 0) return 0;
  // A paint that arrives while the list is open (a box shown by a drawer)
  // must not start a second build.
  if (building_ || rendering_) return 0;
  rendering_ = true;
  // A list belongs to the context it was compiled in: another context gets
  // its own list (the old name is not touched there).
  if (list_name != 0 && list_context_ != CurrentGlContextKey()) {
    list_name = 0;
    SetDirty(1);
  }
  if (built_flag == 0 || GetDirty()) BuildDisplayList();
  rendering_ = false;
  if (list_name != 0 && glIsList(list_name) == GL_TRUE) {
    scene::UpdateBitmapGlyphViewport();
    glCallList(list_name);
    return 1;
  }
  return 0;
}
