// The document operations the View Options panel and the display toggles
// drive: stage steps that re-read the stage and colour the displayed family
// again, restraint sizes, wire-frame widths, labels, the 2-D frame view.
#pragma once

class CMirvakDoc;
class CMesh3d;

namespace panel_doc {

// One stage forward (+1) or back (-1), the stage file read on the frame
// edition, the displayed family coloured again, the job's panel's stage
// field refreshed and all views redrawn.
void StepStage(CMirvakDoc& doc, int direction);
// Makes the stage of 0-based index current (its file read on the frame
// edition); a stage whose file is missing or incomplete leaves the stage
// shown before. Re-applies the family and redraws.
void GoToStageIndex(CMirvakDoc& doc, int index);
// The displayed family coloured for the current stage (no legend, no
// message of its own); materials do not depend on the stage.
void ReapplyFamily(CMirvakDoc& doc);
// The first stage number of the job (1 when it has no stage control).
int FirstStage(const CMesh3d& mesh);
// Stages the job shows: the stage files counted on the frame edition, the
// stages read elsewhere.
int StagesLoaded(const CMesh3d& mesh);

void Restraint(CMirvakDoc& doc, int sizeType);  // 1 small, 2 medium, 3 large, 0 none
void StepRestraintSize(CMirvakDoc& doc, int direction);
void Wireframe(CMirvakDoc& doc, int width);     // 2 thin, 4 medium, 6 thick
void ToggleNodes(CMirvakDoc& doc);
void ToggleNodeNumbers(CMirvakDoc& doc);
void ToggleMemberNumbers(CMirvakDoc& doc);
void ToggleMemberTypes(CMirvakDoc& doc);
void ToggleMemberLengths(CMirvakDoc& doc);
void ToggleMaterials(CMirvakDoc& doc);
// Switches the 2-D deformed frame view on or off.
void ToggleFrameView2D(CMirvakDoc& doc);

}  // namespace panel_doc
