// The main toolbar's display toggles: face fill, 3-D view and node feature.
// Each switches off what is on and remembers it in the view's toggle
// memory; the next press switches the remembered display back on.
#pragma once

class CMirvakView;

void OnToggleFaceFill(CMirvakView& view);
void OnToggle3DView(CMirvakView& view);
void OnToggleNodeFeature(CMirvakView& view);
// Back from a member layer or crack view to the frame view, as the 3-D
// toggle leaves it, without the toggle's memory of the member view (so the
// next 3-D press does not bring the member view back). False when no
// member view was shown.
bool LeaveMemberView(CMirvakView& view);
