// The main view's input: mouse panning and zooming, and the view commands
// (plane views, default view, camera dialog, background colour, the
// deformation rescale, the crack view and the element toggle). Bound to a
// view when it is made.
#pragma once

class CMirvakView;
class CMirvakCanvas;

void BindViewInput(CMirvakView* view, CMirvakCanvas* canvas);

// The rescale commands: the user factor comes from the scale dialog
// (select), the view's default factor, or the factor the View Options panel
// stored (its "Set" button).
void OnSelectScaleFactor(CMirvakView& view);
void OnDefaultScaleFactor(CMirvakView& view);
void OnSetDiagramScale(CMirvakView& view, float userFactor);
// Default View: the camera of a new view, perspective.
void DefaultView(CMirvakView& view);
