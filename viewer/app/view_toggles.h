// The main toolbar's display toggles: face fill, 3-D view and node feature.
// Each switches off what is on and remembers it in the view's toggle
// memory; the next press switches the remembered display back on.
#pragma once

class CMirvakView;

void OnToggleFaceFill(CMirvakView& view);
void OnToggle3DView(CMirvakView& view);
void OnToggleNodeFeature(CMirvakView& view);
