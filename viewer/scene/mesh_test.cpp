// The mesh without GL: its defaults, the view-state commands, the stage
// clamp, the glyph size and the scene graph's calls.
#include "viewer/scene/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "viewer/scene/portal_fixture.h"

using scenetest::MessageLog;

TEST(Mesh, FreshMeshDefaults) {
  CMesh3d m;
  struct Row {
    const char* what;
    double got, want;
  };
  const Row rows[] = {
      {"nodes", double(m.GetNodeCount()), 0},
      {"dirty", double(m.GetDirty()), 1},
      {"built", double(m.built_flag), 0},
      {"list name", double(m.list_name), 0},
      {"plot mode", double(m.plot_mode), 0},
      {"visible", double(m.visible), 1},
      {"polygon mode", double(m.polygon_mode), GL_LINE},
      {"glyph size", m.glyph_size, 0.04f},
      {"glyph size computed", double(m.glyph_size_computed), 0},
      {"glyph scale", m.glyph_scale, 3.0},
      {"legend min", m.legend_min, 0.0},
      {"legend max", m.legend_max, 0.00001f},
      {"wire-frame thickness", double(m.wireframe_thickness), 4},
      {"deformed shape", double(m.show_deformed), 0},
      {"joints", double(m.show_joints), 1},
      {"node numbers", double(m.show_node_numbers), 1},
      {"member numbers", double(m.show_member_numbers), 1},
      {"member-type labels", double(m.show_member_types), 0},
      {"member-length labels", double(m.show_member_lengths), 0},
      {"member sections", double(m.show_member_sections), 0},
      {"2-D deformed frame", double(m.show_frame_2d), 0},
      {"crack pattern", double(m.show_crack_pattern), 0},
      {"shear diagram", double(m.show_shear_diagram), 0},
      {"axial diagram", double(m.show_axial_diagram), 0},
      {"moment diagram", double(m.show_moment_diagram), 0},
      {"draw mode", double(m.draw_mode), 0},
      {"supports", double(m.show_supports), 0},
      {"load kind", double(m.load_kind), 0},
      {"load case", double(m.load_case), 0},
      {"colour mode", double(m.colour_mode), 0},
      {"result family", double(m.result_family), 0},
      {"result component", double(m.result_component), 0},
      {"result stage", double(m.result_stage_index), 0},
      {"current stage", double(m.current_stage_index), 0},
      {"load groups", double(m.load_group_count), -1},
      {"first load group", double(m.first_load_group), 1},
      {"selected layer", double(m.selected_layer), 1},
      {"crack width scale", m.crack_width_scale, 1.0},
      {"crack line mode", double(m.crack_line_mode), 0},
      {"stress label percent", m.stress_label_percent, 80.0},
      {"status width factor", m.status_width_factor, 0.7f},
      {"hotspot mode", double(m.hotspot_mode), 0},
      {"hotspot layers", double(m.hotspot_lower_layer + 10 * m.hotspot_upper_layer), 11},
      {"material override", double(m.material_override), 0},
      {"plot x tick", m.plot_x_tick, 2.0},
      {"plot y tick", m.plot_y_tick, 0.5},
      {"plot label intervals", double(m.plot_x_label_every * 10 + m.plot_y_label_every), 21},
      {"plot digits", double(m.plot_x_digits * 10 + m.plot_y_digits), 1},
      {"object type", double(m.GetObjectType()), 5},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  EXPECT_EQ(m.caption, " No DATA");
  for (unsigned char v : m.element_visible) EXPECT_EQ(v, 1);
  // COLORREF colours unpack red from the low byte.
  struct Colour {
    const char* what;
    unsigned ref, r, g, b;
  };
  const Colour colours[] = {
      {"member", m.member_colour, 0, 255, 255},          {"output member", m.output_member_colour, 128, 0, 255},
      {"hotspot 1", m.hotspot_colour1, 128, 0, 0},        {"hotspot 2", m.hotspot_colour2, 255, 0, 0},
      {"bond 1", m.bond_colour1, 255, 128, 64},           {"bond 2", m.bond_colour2, 128, 0, 64},
      {"glyph outline", m.glyph_outline_colour, 255, 0, 255},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(RefRed(c.ref), c.r) << c.what;
    EXPECT_EQ(RefGreen(c.ref), c.g) << c.what;
    EXPECT_EQ(RefBlue(c.ref), c.b) << c.what;
  }
  // Every list the frame edition never fills is empty.
  EXPECT_EQ(m.PointElementListCount() + m.CrackLineListCount() + m.QuadElementListCount() +
                m.TriangleElementListCount() + m.BondElementListCount() + m.StripElementListCount() +
                m.FanElementListCount() + m.TrussResultListCount() + m.TemperatureListCount() +
                m.LocalAxisListCount(),
            0);
}

TEST(Mesh, StageSteppingKeepsTheStageControlInStepAndIsClampedWhenDrawn) {
  auto mesh = scenetest::MakePortal();
  CStageControl* sc = mesh->StageControl();
  // Previous at stage 0 stays at 0, still writes it and marks the list.
  mesh->SetDirty(0);
  mesh->PreviousStage();
  EXPECT_EQ(mesh->current_stage_index, 0);
  EXPECT_EQ(sc->GetCurrentStage(), 0);
  EXPECT_EQ(mesh->GetDirty(), 1);
  // Next has no upper bound of its own.
  for (int i = 0; i < 7; ++i) mesh->NextStage();
  EXPECT_EQ(mesh->current_stage_index, 7);
  EXPECT_EQ(sc->GetCurrentStage(), 7);
  // The drawers' clamp with five stages: 7 becomes 4, and the stage control follows.
  mesh->stage_count = 5;
  mesh->ClampCurrentStage();
  EXPECT_EQ(mesh->current_stage_index, 4);
  EXPECT_EQ(sc->GetCurrentStage(), 4);
  int index = 3;
  mesh->ClampStage(index);
  EXPECT_EQ(index, 3);
  // Before any build the count is unknown: one stage, never below index 0.
  CMesh3d fresh;
  index = 2;
  fresh.ClampStage(index);
  EXPECT_EQ(index, 0);
  fresh.result_stage_index = 0;
  fresh.ClampStage(fresh.result_stage_index);
  EXPECT_EQ(fresh.result_stage_index, 0);
  // The mesh takes the stage control's stage.
  sc->SetCurrentStage(2);
  mesh->SetCurrentStage();
  EXPECT_EQ(mesh->current_stage_index, 2);
}

TEST(Mesh, GlyphScaleSteps) {
  CMesh3d m;
  // Down from 3.0: steps of 0.5 until 0.5, then of 0.1.
  const float down[] = {2.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.4f};
  for (float want : down) {
    m.SetDirty(0);
    EXPECT_EQ(m.StepGlyphScale(1, -1), 1);
    EXPECT_FLOAT_EQ(m.glyph_scale, want);
    EXPECT_EQ(m.GetDirty(), 1);
  }
  m.StepGlyphScale(1, +1);
  EXPECT_FLOAT_EQ(m.glyph_scale, 0.9f);
  // Direction 0 changes only the flag.
  m.StepGlyphScale(0, 0);
  EXPECT_FLOAT_EQ(m.glyph_scale, 0.9f);
  EXPECT_EQ(m.show_supports, 0);
  // The floor applies only at or below 0: 0.15 gives 0.05, 0.05 gives 0.1.
  m.glyph_scale = 0.15f;
  m.StepGlyphScale(1, -1);
  EXPECT_NEAR(m.glyph_scale, 0.05f, 1e-6);
  m.StepGlyphScale(1, -1);
  EXPECT_FLOAT_EQ(m.glyph_scale, 0.1f);
  // Support display sizes: 1 small, 2 medium, 3 large, anything else medium.
  const std::pair<int, float> sizes[] = {{1, 2.0f}, {2, 3.0f}, {3, 4.0f}, {0, 3.0f}, {7, 3.0f}};
  for (auto [type, scale] : sizes) {
    m.glyph_scale = 9;
    EXPECT_EQ(m.SetSupportDisplay(1, type), 1);
    EXPECT_FLOAT_EQ(m.glyph_scale, scale) << type;
    EXPECT_EQ(m.show_supports, 1);
  }
}

TEST(Mesh, CommandsStoreTheirStateAndMarkTheList) {
  CMesh3d m;
  auto clean = [&] { m.SetDirty(0); };
  clean();
  EXPECT_EQ(m.SetPolygonMode(GL_POINT), GLenum(GL_POINT));
  EXPECT_EQ(m.polygon_mode, GLenum(GL_POINT));
  EXPECT_EQ(m.GetDirty(), 1);
  clean();
  EXPECT_EQ(m.SetViewCode(2), 1);
  EXPECT_EQ(m.view_code, 2);
  EXPECT_EQ(m.GetDirty(), 1);
  clean();
  EXPECT_EQ(m.SetDrawMode(1), 1);
  EXPECT_EQ(m.draw_mode, 1);
  EXPECT_EQ(m.GetDirty(), 1);
  clean();
  EXPECT_EQ(m.SetLoadDisplay(2, 3), 2);
  EXPECT_EQ(m.load_kind, 2);
  EXPECT_EQ(m.load_case, 3);
  EXPECT_EQ(m.GetDirty(), 1);
  clean();
  EXPECT_EQ(m.SetWireframeThickness(7), 1);
  EXPECT_EQ(m.wireframe_thickness, 7);
  EXPECT_EQ(m.GetDirty(), 1);
  // Colour mode marks the list but leaves the built flag.
  clean();
  m.built_flag = 1;
  m.SetColorMode(1);
  EXPECT_EQ(m.colour_mode, 1);
  EXPECT_EQ(m.GetDirty(), 1);
  EXPECT_EQ(m.built_flag, 1);
  clean();
  EXPECT_EQ(m.ApplyColorMode(0), 0);
  EXPECT_EQ(m.GetDirty(), 1);
  // Plot mode leaves the dirty flag to its caller.
  clean();
  m.SetPlotMode(1);
  EXPECT_EQ(m.plot_mode, 1);
  EXPECT_EQ(m.GetDirty(), 0);
}

TEST(Mesh, DeformedShapeAndCrackPatternNeedTheirData) {
  MessageLog log;
  auto mesh = scenetest::MakePortal();
  // No node results: the message, even when asked to switch off, and the flag off.
  mesh->SetDirty(0);
  EXPECT_EQ(mesh->ShowDeformedShape(0), 0);
  EXPECT_EQ(mesh->ShowDeformedShape(1), 0);
  EXPECT_EQ(mesh->show_deformed, 0);
  EXPECT_EQ(mesh->GetDirty(), 1);
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_EQ(log.texts[0], "No Deformation Data! Check Input Files");
  // With node results the flag is stored.
  scenetest::SetPortalDisplacements(*mesh, {{0, 0}, {0.1f, 0}, {0.1f, 0}, {0, 0}});
  EXPECT_EQ(mesh->ShowDeformedShape(1), 1);
  EXPECT_EQ(mesh->show_deformed, 1);
  // The alternate list is the one looked at when its flag is set.
  mesh->alternate_results = 1;
  EXPECT_EQ(mesh->ShowDeformedShape(1), 0);
  EXPECT_EQ(mesh->show_deformed, 0);
  mesh->alternate_results = 0;
  // The frame edition has no crack lines: always the message, list left clean.
  log.texts.clear();
  mesh->SetDirty(0);
  EXPECT_EQ(mesh->ShowCrackPattern(1), 0);
  EXPECT_EQ(mesh->show_crack_pattern, 0);
  EXPECT_EQ(mesh->GetDirty(), 0);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], "No Crack Data! Check Input Files");
  mesh->quad_crack_lines.Add(new CCrackLine());
  EXPECT_EQ(mesh->ShowCrackPattern(1), 1);
  EXPECT_EQ(mesh->show_crack_pattern, 1);
  EXPECT_EQ(mesh->GetDirty(), 1);
}

TEST(Mesh, GlyphSizeFromTheLargestGridSpacing) {
  struct Case {
    float spacing;
    float size;
  };
  // A tenth of the largest spacing, or 0.06 below 0.02: 0.2's single-precision
  // tenth lies just below 0.02.
  const Case cases[] = {{2.0f, 0.2f}, {0.1f, 0.06f}, {0.2f, 0.06f}, {0.21f, 0.021f}, {0.6f, 0.06f}};
  for (const Case& c : cases) {
    CMesh3d m;
    m.grid_x = {0.0f, c.spacing};
    m.display_box[0] = 0.0f;
    m.display_box[1] = c.spacing;
    EXPECT_EQ(m.ComputeGlyphSize(), 1);
    EXPECT_FLOAT_EQ(m.glyph_size, c.size) << c.spacing;
    EXPECT_EQ(m.ComputeGlyphSize(), 0);  // once per model
  }
  // A single grid line along an axis: the axis's message, nothing stored, and
  // the check repeats at the next call.
  MessageLog log;
  CMesh3d m;
  m.grid_x = {0.0f, 1.0f};
  m.display_box[1] = 1.0f;
  m.grid_y = {0.5f};
  EXPECT_EQ(m.ComputeGlyphSize(), 0);
  EXPECT_EQ(m.ComputeGlyphSize(), 0);
  EXPECT_FLOAT_EQ(m.glyph_size, 0.04f);
  EXPECT_EQ(m.glyph_size_computed, 0);
  EXPECT_EQ(log.texts, (std::vector<std::string>{"Invalid model Y min/max values!", "Invalid model Y min/max values!"}));
}

namespace {

struct Counting : CObject3d {
  int calls = 0;
  int BuildList() override { return ++calls; }
};

}  // namespace

TEST(SceneGraph, DrawsEveryObjectOncePerPass) {
  CSceneGraph3d graph;
  graph.Draw();
  EXPECT_EQ(graph.IsBuilt(), 1);
  auto* a = new Counting;
  EXPECT_EQ(graph.AddObject(a), 0);
  auto* mesh = new CMesh3d;
  mesh->visible = 0;  // no GL without a context
  EXPECT_EQ(graph.AddObject(mesh), 1);
  graph.Draw();
  graph.DrawOverlay(5);
  graph.DrawOverlay(42);
  EXPECT_EQ(a->calls, 3);
  EXPECT_EQ(graph.GetSceneObject(1), mesh);
  EXPECT_EQ(graph.GetSceneObject(2), nullptr);
  EXPECT_EQ(graph.GetSceneObject(-1), nullptr);
}

TEST(Mesh, ResultStageIndexThroughAPointer) {
  CMesh3d m;
  m.result_stage_index = 3;
  int out = 0;
  EXPECT_EQ(m.GetResultStageIndex(&out), &out);
  EXPECT_EQ(out, 3);
  EXPECT_EQ(m.GetResultStageIndex(nullptr), nullptr);
}
