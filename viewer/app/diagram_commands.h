// The shear, axial and moment diagram buttons of the main view, run over the
// job's View Options panel, and the re-run that keeps a shown diagram on the
// stage the user steps to.
#pragma once

class CMirvakDoc;
class CMirvakView;

// Binds the three commands and their update rules to the view.
void InstallDiagramCommands(CMirvakView* view);

// True while one of the three diagrams is shown.
bool DiagramShown(CMirvakDoc& doc);
// Before a stage step with a diagram shown: the model, held at the first
// stage, goes back to the stage the diagram shows (the panel's stage box),
// so the step starts from there.
void LeaveDiagramStage(CMirvakDoc& doc);
// After a stage step: the diagram shown is drawn again for the stage now
// current, which the panel's stage box then names.
void FollowStageWithDiagram(CMirvakDoc& doc);
