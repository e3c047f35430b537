// The choice of a load-stage range before a large job's stage files are
// read, without windows: the warning, the job's stage bounds, and the typed
// range made valid and stored in the stage control.
#pragma once
#include <string>

class CStageControl;

namespace overlays {

// The job's stages from the stage control: first F, count, last
// L = F + count - 1 (at least F, computed without overflow).
struct StageBounds {
  int first = 0, count = 0, last = 0;
};
StageBounds JobStageBounds(const CStageControl& sc);

std::string StageRangeWarning(int stageCount, int elementCount);

// A typed range made valid: reversed ends swapped, both clamped into the
// job's stages.
struct StageRange {
  int first = 0, last = 0;
};
StageRange ValidStageRange(int first, int last, const StageBounds& job);

// Stores a range: first stage and last - first + 1 stages.
void StoreStageRange(CStageControl& sc, const StageRange& r);
// Cancel: the given first stage and one stage.
void StoreSingleStage(CStageControl& sc, int first);

}  // namespace overlays
