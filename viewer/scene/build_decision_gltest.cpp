// The display-list build's decision: which drawers a build calls, in which
// order, for each view state; and when it builds at all.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/glharness.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/portal_fixture.h"
#include "viewer/scene/scene_host.h"

namespace {

// The portal with every drawer replaced by a recorder of its name.
class Recording : public CMesh3d {
 public:
  // Names in call order. The tests compare the whole sequence, so a wrong order, an extra call and
  // a missing call all fail.
  std::vector<std::string> calls;
  // The replaced drawers end here and issue no GL commands, so a state change seen around a build
  // comes from the build itself.
  int Note(const char* name) {
    calls.push_back(name);
    return 1;
  }
  int DrawSupports(int) override { return Note("Supports"); }
  int DrawLoads(int) override { return Note("Loads"); }
  int DrawMembers(int) override { return Note("Members"); }
  int DrawMemberSections(int, int) override { return Note("MemberSections"); }
  int DrawDeformedFrame(int, int) override { return Note("DeformedFrame"); }
  int DrawJointsAndDiagrams(int) override { return Note("Joints"); }
  int DrawNumberLabels(int, int) override { return Note("NumberLabels"); }
  int DrawMemberTypeLabels(int) override { return Note("TypeLabels"); }
  int DrawMemberLengthLabels(int) override { return Note("LengthLabels"); }
  int DrawPointElements(int) override { return Note("PointElements"); }
  int DrawResponsePlot() override { return Note("Plot"); }
  int FindNodeHotspots(float, float) override { return Note("NodeHotspots"); }
  int FindElementHotspots(float, float) override { return Note("ElementHotspots"); }
  int FindMemberHotspots(float, float, int, int) override { return Note("MemberHotspots"); }
  int FindLayerHotspots(float, float) override { return Note("LayerHotspots"); }
  int DrawHotspotWireframe() override { return Note("HotspotWireframe"); }
  // The float reference is left as the caller passed it.
  int DrawSectionYZ(float&, int) override { return Note("SectionYZ"); }
  int DrawSectionXZ(float&, int) override { return Note("SectionXZ"); }
  int DrawSectionXY(float&, int) override { return Note("SectionXY"); }
  int DrawMemberCrackView(int) override { return Note("CrackView"); }
  int DrawMemberLayerView(int) override { return Note("LayerView"); }
};

// Counts status refreshes, which tells a build that drew something from one that was skipped.
struct CountingHost : CSceneHost {
  int updates = 0;
  void UpdateStatusPanes(CMesh3d&) override { ++updates; }
};

using Calls = std::vector<std::string>;

// googletest makes a separate fixture object for each test, so the context and the update count
// start afresh every time.
class BuildDecision : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test issues GL calls
    // without a context.
    ASSERT_TRUE(gl.ok()) << gl.error();
    gl.Ortho(-4, 4, -4, 4, -20, 20);
    SetSceneHost(&host);
  }
  // The registered host is a member of this fixture, so the pointer is cleared before the member
  // is destroyed.
  void TearDown() override { SetSceneHost(nullptr); }
  kxtest::GlContext gl;
  CountingHost host;
};

}  // namespace

// Each row fills the same portal, applies its own settings, builds once and compares the recorded
// calls. The checks after the build hold for every row, including those that expect no drawer at
// all.
TEST_F(BuildDecision, DrawersCalledForEachViewState) {
  struct Case {
    const char* what;
    // Runs after FillPortal, so the row's settings have the last word.
    std::function<void(Recording&)> set;
    Calls calls;
  };
  // What the portal draws with its settings untouched; rows whose setting must not change the
  // picture expect this same list.
  const Calls frame = {"Members", "Joints", "NumberLabels"};
  const Case cases[] = {
      {"default frame picture", [](Recording&) {}, frame},
      {"supports and joint loads",
       [](Recording& m) {
         m.show_supports = 1;
         m.load_kind = kLoadJointForces;
       },
       {"Supports", "Loads", "Members", "Joints", "NumberLabels"}},
      {"every label", [](Recording& m) {
         m.show_member_types = 1;
         m.show_member_lengths = 1;
       },
       {"Members", "Joints", "NumberLabels", "TypeLabels", "LengthLabels"}},
      {"joints off", [](Recording& m) { m.show_joints = 0; }, {"Members"}},
      {"member sections", [](Recording& m) { m.show_member_sections = 1; }, {"MemberSections", "Joints", "NumberLabels"}},
      {"2-D deformed frame", [](Recording& m) { m.show_frame_2d = 1; }, {"DeformedFrame", "Joints", "NumberLabels"}},
      {"both member views: no member drawing", [](Recording& m) {
         // Each switch alone replaces Members with its own drawer, as the two rows for a single
         // switch show. Together they leave out all three.
         m.show_member_sections = 1;
         m.show_frame_2d = 1;
       },
       {"Joints", "NumberLabels"}},
      {"face-filled, 2-D deformed frame", [](Recording& m) {
         m.draw_mode = kDrawFilled;
         m.show_frame_2d = 1;
       },
       {"DeformedFrame", "Joints", "NumberLabels"}},
      {"point elements", [](Recording& m) {
         m.draw_mode = kDrawPoints;
         // The element is needed as well as the mode: the next row sets the same draw mode without
         // one and expects the plain frame.
         m.point_elements.Add(new CPointElement(0, 1));
       },
       {"Members", "PointElements", "Joints", "NumberLabels"}},
      {"draw mode 3 without point elements", [](Recording& m) { m.draw_mode = kDrawPoints; }, frame},
      {"elements toggled", [](Recording& m) { m.elements_toggled = 1; },
       {"Members", "Joints", "NumberLabels", "HotspotWireframe"}},
      {"structure type 7: nothing drawn", [](Recording& m) { m.SetStructureType(7); }, {}},
      {"structure type 4 is drawn", [](Recording& m) { m.SetStructureType(4); }, frame},
      {"plot mode: the plot only", [](Recording& m) {
         m.SetPlotMode(1);
         // Supports are switched on to show that plot mode leaves them out too.
         m.show_supports = 1;
       },
       {"Plot"}},
      {"member layer view", [](Recording& m) { m.member_view = 1; }, {"LayerView"}},
      {"member crack view", [](Recording& m) {
         m.member_view = 1;
         m.crack_view = 1;
       },
       {"CrackView"}},
      {"member view with the member sections shown", [](Recording& m) {
         // No drawer fits this combination, yet the build still counts as done: it returns 1 and
         // refreshes the status bar.
         m.member_view = 1;
         m.show_member_sections = 1;
       },
       {}},
      {"three cuts", [](Recording& m) {
         // One picture per cut, in the order YZ, XZ, XY, and no frame beside them.
         m.cut_yz = m.cut_xz = m.cut_xy = 1;
       },
       {"SectionYZ", "SectionXZ", "SectionXY"}},
      {"hotspots over the frame", [](Recording& m) {
         m.hotspot_mode = 1;
         // Category 0 asks for the node finder and category 2 for the member finder. The wireframe
         // comes before both and takes the place of the frame drawers.
         m.hotspot_category[0] = 1;
         m.hotspot_category[2] = 1;
       },
       {"HotspotWireframe", "NodeHotspots", "MemberHotspots"}},
      {"hotspots of the member view", [](Recording& m) {
         m.hotspot_mode = 1;
         m.member_view = 1;
         // With every category on, the member finder and the wireframe are still absent in the
         // member view, and the finders run before the layer picture.
         for (auto& c : m.hotspot_category) c = 1;
       },
       {"NodeHotspots", "ElementHotspots", "LayerHotspots", "LayerView"}},
      {"hotspots of a cut, layer category only", [](Recording& m) {
         m.hotspot_mode = 1;
         m.cut_xz = 1;
         // Category 4 alone selects the layer finder, which again runs before the picture it
         // belongs to.
         m.hotspot_category[4] = 1;
       },
       {"LayerHotspots", "SectionXZ"}},
  };
  for (const Case& c : cases) {
    // A mesh of its own for each row, so no setting or recorded call carries over.
    Recording mesh;
    scenetest::FillPortal(mesh);
    c.set(mesh);
    // The host outlives the rows, so each one compares against the count it started with.
    const int updates = host.updates;
    // Taken on both sides of the build, so that a push without its matching pop shows up as a
    // stack difference.
    auto before = kxtest::GlState::Take();
    EXPECT_EQ(mesh.BuildDisplayList(), 1) << c.what;
    auto after = kxtest::GlState::Take();
    EXPECT_EQ(mesh.calls, c.calls) << c.what;
    EXPECT_TRUE(before.SameStacks(after)) << c.what << ": " << kxtest::Describe(after);
    EXPECT_EQ(after.error, GLenum(GL_NO_ERROR)) << c.what;
    EXPECT_EQ(host.updates, updates + 1) << c.what;
    EXPECT_EQ(mesh.GetDirty(), 0) << c.what;
    EXPECT_EQ(mesh.built_flag, 1) << c.what;
    // Also holds for the plot row, which set the mode to 1: the build uses the mode up.
    EXPECT_EQ(mesh.plot_mode, 0) << c.what;
  }
}

TEST_F(BuildDecision, CutsForceTrussAndBondSlipResultsOntoTheLinePicture) {
  for (int family : {int(kFamilyTruss), int(kFamilyBondSlip), int(kFamilyReinforcement)}) {
    Recording mesh;
    scenetest::FillPortal(mesh);
    mesh.cut_yz = 1;
    mesh.result_family = family;
    // Starts from the face-filled mode so that a switch to the line picture can be seen in
    // draw_mode itself.
    mesh.draw_mode = kDrawFilled;
    mesh.BuildDisplayList();
    // Reinforcement is the contrast case: it keeps the mode it was given.
    const bool forced = family != kFamilyReinforcement;
    EXPECT_EQ(mesh.draw_mode, forced ? kDrawFrame : kDrawFilled) << family;
    // Forced to the line picture, only the cut is drawn; the face-filled
    // picture is drawn beside the cut otherwise.
    const Calls want = forced ? Calls{"SectionYZ"} : Calls{"SectionYZ", "Members", "Joints", "NumberLabels"};
    EXPECT_EQ(mesh.calls, want) << family;
  }
}

// Walks one mesh through clean, dirty and invisible states, clearing the calls between steps, then
// tries a mesh without nodes. The host's count runs on through the whole test, so its expected
// values are totals.
TEST_F(BuildDecision, ACleanListIsOnlyCalledAndAnInvisibleOrEmptyMeshBuildsNothing) {
  Recording mesh;
  scenetest::FillPortal(mesh);
  // The first render has no list yet, so it builds one and then calls it.
  EXPECT_EQ(mesh.RenderDisplayList(), 1);
  const GLuint list = mesh.list_name;
  EXPECT_NE(list, 0u);
  mesh.calls.clear();
  // Clean and built: no rebuild, by render or by a direct build.
  EXPECT_EQ(mesh.BuildDisplayList(), 0);
  EXPECT_EQ(mesh.RenderDisplayList(), 1);
  EXPECT_TRUE(mesh.calls.empty());
  EXPECT_EQ(mesh.list_name, list);
  EXPECT_EQ(host.updates, 1);
  // The next change rebuilds once; plot mode lasts one build.
  mesh.SetPlotMode(1);
  mesh.SetDirty(1);
  mesh.RenderDisplayList();
  // The second render finds the list clean; a rebuild here would add frame drawers after the
  // single Plot expected below.
  mesh.RenderDisplayList();
  EXPECT_EQ(mesh.calls, Calls{"Plot"});
  mesh.calls.clear();
  mesh.SetDirty(1);
  mesh.RenderDisplayList();
  EXPECT_EQ(mesh.calls, (Calls{"Members", "Joints", "NumberLabels"}));
  // Three builds so far: the first render, the plot and the return to the frame.
  EXPECT_EQ(host.updates, 3);
  // Invisible: nothing, even when dirty.
  mesh.calls.clear();
  mesh.visible = 0;
  mesh.SetDirty(1);
  EXPECT_EQ(mesh.RenderDisplayList(), 0);
  EXPECT_TRUE(mesh.calls.empty());
  // The mark survives, so the change is not lost when the mesh is shown again.
  EXPECT_EQ(mesh.GetDirty(), 1);
  // No nodes: nothing is drawn and the status bar is left alone.
  Recording empty;
  EXPECT_EQ(empty.BuildDisplayList(), 0);
  EXPECT_EQ(empty.RenderDisplayList(), 1);  // the empty list is called
  EXPECT_TRUE(empty.calls.empty());
  EXPECT_EQ(host.updates, 3);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The copies on the mesh are refreshed by the build and not by the setters. A stages-read value of
// 0 arrives as 1, while the count of 3 passes through unchanged.
TEST_F(BuildDecision, BuildRefreshesTheStageAndNodeCounts) {
  Recording mesh;
  scenetest::FillPortal(mesh);
  mesh.StageControl()->SetStagesRead(0);
  mesh.StageControl()->SetStageCount(3);
  mesh.BuildDisplayList();
  EXPECT_EQ(mesh.stages_read_copy, 1);
  EXPECT_EQ(mesh.stage_count, 3);
  EXPECT_EQ(mesh.node_count, 4);
}

TEST_F(BuildDecision, FramePictureSetsItsLineAndPointSizeInsideItsOwnPush) {
  // Point polygon mode draws the frame with points of 3 pixels; after the
  // list the caller's sizes are back.
  struct Probe : CMesh3d {
    float point = 0, line = 0;
    int DrawMembers(int) override {
      // GL queries are executed at once and not compiled into a list, so this reads the sizes in
      // force while the members are being drawn.
      glGetFloatv(GL_POINT_SIZE, &point);
      glGetFloatv(GL_LINE_WIDTH, &line);
      return 1;
    }
  } probe;
  scenetest::FillPortal(probe);
  probe.SetPolygonMode(GL_POINT);
  // 5 differs from both sizes the build uses, so finding it again afterwards shows a restore and
  // not a coincidence.
  glPointSize(5.0f);
  probe.BuildDisplayList();
  EXPECT_FLOAT_EQ(probe.point, 3.0f);
  EXPECT_FLOAT_EQ(probe.line, 2.0f);
  GLfloat after = 0;
  glGetFloatv(GL_POINT_SIZE, &after);
  EXPECT_FLOAT_EQ(after, 5.0f);
  probe.SetPolygonMode(GL_LINE);
  probe.BuildDisplayList();
  // The probe still held 3 from the first build, so a 1 shows that the changed polygon mode led to
  // a second build without an explicit SetDirty.
  EXPECT_FLOAT_EQ(probe.point, 1.0f);
}

namespace {

// A message box that, as a modal box does, lets the view repaint while it is
// open.
struct RepaintingSink : CMessageSink {
  // Not owned; it must be set before the sink is installed, because ShowMessage uses it unchecked.
  CMesh3d* mesh = nullptr;
  std::vector<std::string> texts;
  // GL_LIST_INDEX is the name of the list being compiled, or 0 when none is open.
  std::vector<GLint> openList;
  void ShowMessage(const std::string& text) override {
    texts.push_back(text);
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    openList.push_back(list);
    // Marking the mesh first makes this the hardest case: a render that did not hold back would
    // start a build inside the message.
    mesh->SetDirty(1);
    mesh->RenderDisplayList();
  }
};

// Raises three messages from inside a build, two of them alike, to test both the delay and the
// removal of duplicates.
struct Complaining : CMesh3d {
  int builds = 0;
  int DrawMembers(int n) override {
    ++builds;
    Message("No Stress Data! Check Input Files");
    Message("No Stress Data! Check Input Files");
    Message("There are no Truss Elements!");
    return CMesh3d::DrawMembers(n);
  }
};

}  // namespace

TEST_F(BuildDecision, BoxesRaisedWhileCompilingAreShownOnceEachAfterTheList) {
  Complaining mesh;
  scenetest::FillPortal(mesh);
  RepaintingSink sink;
  sink.mesh = &mesh;
  SetMessageSink(&sink);
  auto before = kxtest::GlState::Take();
  EXPECT_EQ(mesh.RenderDisplayList(), 1);
  auto after = kxtest::GlState::Take();
  // The sink is a local object, so it is unregistered before it goes out of scope.
  SetMessageSink(nullptr);
  EXPECT_EQ(sink.texts, (Calls{"No Stress Data! Check Input Files", "There are no Truss Elements!"}));
  // Shown with no list open, and the repaints they caused started no build.
  EXPECT_EQ(sink.openList, (std::vector<GLint>{0, 0}));
  EXPECT_EQ(mesh.builds, 1);
  EXPECT_TRUE(before.SameStacks(after)) << kxtest::Describe(after);
  EXPECT_EQ(after.error, GLenum(GL_NO_ERROR));
  // The repaints marked the list; the next render builds once more.
  EXPECT_EQ(mesh.GetDirty(), 1);
}
