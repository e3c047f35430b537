/*
 * Turns a stage control's first stage and count into inclusive bounds, fits a typed range into
 * them and writes the result back as first stage and count.
 */
#include "viewer/overlays/stage_range_model.h"

#include <climits>

#include "viewer/data/records.h"

namespace overlays {

StageBounds JobStageBounds(const CStageControl& sc) {
  StageBounds b;
  b.first = sc.GetFirstStage();
  b.count = sc.GetStageCount();
  const long long last = (long long)b.first + b.count - 1;
  // First 1 with count 0 would give last 0; raising it to 1 keeps the clamp interval in
  // ValidStageRange from being reversed.
  b.last = last < b.first ? b.first : last > INT_MAX ? INT_MAX : int(last);
  return b;
}

std::string StageRangeWarning(int stageCount, int elementCount) {
  return "Warning: Significant number of load stages (" + std::to_string(stageCount) +
         ") and/or number of elements (" + std::to_string(elementCount) + ") detected. Attempt to load all?";
}

StageRange ValidStageRange(int first, int last, const StageBounds& job) {
  // Typed 9 to 3 in a job of stages 1 to 5 becomes 3 to 9, then 3 to 5.
  if (last < first) {
    const int t = last;
    last = first;
    first = t;
  }
  auto clamp = [&](int v) { return v < job.first ? job.first : v > job.last ? job.last : v; };
  return {clamp(first), clamp(last)};
}

void StoreStageRange(CStageControl& sc, const StageRange& r) {
  sc.SetFirstStage(r.first);
  sc.SetStageCount(r.last - r.first + 1);
}

void StoreSingleStage(CStageControl& sc, int first) {
  sc.SetFirstStage(first);
  sc.SetStageCount(1);
}

}  // namespace overlays
