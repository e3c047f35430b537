// View-state commands of the mesh: each stores one piece of what the picture
// shows and marks the display list for a rebuild at the next render.
#include <algorithm>

#include "viewer/scene/mesh.h"

// The list is marked before the data is checked, so a refused request also causes a rebuild, now
// with the flag cleared. Without results even a request to switch off brings the message and
// returns 0.
int CMesh3d::ShowDeformedShape(unsigned char show) {
  SetDirty(1);
  // Only the list selected by alternate_results counts; results in the other one do not help.
  const CRecordList<CNodeResult>& list = alternate_results ? alternate_node_results : node_results;
  if (list.GetSize() >= 1) {
    show_deformed = show;
    return 1;
  }
  Message("No Deformation Data! Check Input Files");
  show_deformed = 0;
  return 0;
}

// In contrast to ShowDeformedShape, the display list is marked only when there are crack lines.
int CMesh3d::ShowCrackPattern(unsigned char show) {
  if (quad_crack_lines.GetSize() >= 1) {
    show_crack_pattern = show;
    SetDirty(1);
    return 1;
  }
  Message("No Crack Data! Check Input Files");
  show_crack_pattern = 0;
  return 0;
}

GLenum CMesh3d::SetPolygonMode(GLenum mode) {
  polygon_mode = mode;
  SetDirty(1);
  return mode;
}

int CMesh3d::SetViewCode(int code) {
  view_code = code;
  SetDirty(1);
  return 1;
}

int CMesh3d::SetDrawMode(int mode) {
  draw_mode = mode;
  SetDirty(1);
  return mode;
}

unsigned char CMesh3d::ShowSupportSymbols(unsigned char show) {
  SetDirty(1);
  show_supports = show;
  return show;
}

// Sets an absolute scale, discarding whatever StepGlyphScale had reached.
unsigned char CMesh3d::SetSupportDisplay(unsigned char show, int sizeType) {
  SetDirty(1);
  switch (sizeType) {
    case 1:
      glyph_scale = 2.0f;
      break;
    case 3:
      glyph_scale = 4.0f;
      break;
    default:  // 2 (medium) and anything else
      glyph_scale = 3.0f;
      break;
  }
  show_supports = show;
  return show;
}

unsigned char CMesh3d::StepGlyphScale(unsigned char show, int direction) {
  SetDirty(1);
  float s = glyph_scale;
  // Steps down shrink from 0.5 to 0.1 once the scale is at or below 0.5: 1.0 gives 0.5, then 0.4.
  // Steps up are always 0.5, so 0.4 goes to 0.9 and not back to 0.5.
  if (direction < 0) s = s <= 0.5f ? s - 0.1f : s - 0.5f;
  if (direction > 0) s = s + 0.5f;
  // Keeps a stepped scale above zero, so glyphs neither vanish nor flip. Direction 0 leaves the
  // scale alone.
  if (direction != 0 && s <= 0.0f) s = 0.1f;
  glyph_scale = s;
  show_supports = show;
  return show;
}

int CMesh3d::SetLoadDisplay(int kind, int loadCase) {
  load_kind = kind;
  load_case = loadCase;
  SetDirty(1);
  return kind;
}

void CMesh3d::FollowCurrentStage() {
  // The frame edition holds one stage, in slot 0; the others hold every
  // stage read, and the drawing reads the current one.
  if (structure_type == kFrameEdition) {
    result_stage_index = 0;
    return;
  }
  const CStageControl* sc = StageControl();
  // At least one stage is assumed, so last is never below 0 and the bounds given to clamp stay in
  // order. With five stages read and current_stage_index 7, the result index becomes 4 while
  // current_stage_index keeps its 7.
  const int last = std::max(1, sc ? sc->GetStagesRead() : 1) - 1;
  result_stage_index = std::clamp(current_stage_index, 0, last);
}

int CMesh3d::SetCurrentStage() {
  // Here the stage control leads and the mesh follows, the reverse of PreviousStage and NextStage.
  // Without a control the mesh keeps its own index.
  if (const CStageControl* sc = StageControl()) current_stage_index = sc->GetCurrentStage();
  FollowCurrentStage();
  SetDirty(1);
  return 1;
}

int CMesh3d::PreviousStage() {
  current_stage_index -= 1;
  if (current_stage_index < 0) current_stage_index = 0;
  if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
  FollowCurrentStage();
  SetDirty(1);
  return 1;
}

int CMesh3d::NextStage() {
  // There is no upper limit here; only the result index is clamped. With five stages, stepping on
  // from 4 stores 5 but still shows index 4, so the next step back does not change the stage
  // shown.
  current_stage_index += 1;
  if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
  FollowCurrentStage();
  SetDirty(1);
  return 1;
}

int CMesh3d::SetWireframeThickness(int width) {
  wireframe_thickness = width;
  SetDirty(1);
  return 1;
}

void CMesh3d::SetColorMode(int mode) {
  colour_mode = mode;
  SetDirty(1);
}

int CMesh3d::ApplyColorMode(int mode) {
  SetDirty(1);
  colour_mode = mode;
  return mode;
}

// Does not mark the display list; a caller that needs a rebuild must call SetDirty itself.
void CMesh3d::SetPlotMode(int flag) { plot_mode = flag; }
