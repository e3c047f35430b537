// Stage files of the frame edition: counted once when the job opens, and read
// again, one at a time, whenever another stage is shown.
//
// A stage index counts from the job's first load stage (index 0 is stage
// number first stage); the candidates of a stage number are its zero-padded
// spellings (names.h).
#include <string>

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"
#include "viewer/data/names.h"
#include "viewer/data/stage_parser.h"

namespace {

int first_stage_of(const CMesh3dData& m) {
  const CStageControl* sc = m.StageControl();
  return sc ? sc->GetFirstStage() : 1;
}

}  // namespace

void CMesh3dData::ReadNextStageFile(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  bool found = false;
  for (const std::string& name : vdata::stage_candidates(result_base, n))
    if (LoadFileImage(name)) {
      found = true;
      break;
    }

  auto step_back = [&](const std::string& message) {
    --current_stage_index;
    if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
    SetDirty(1);
    if (ViewerHost().HasActiveDocument()) ViewerHost().StopPlayback();
    ShowMessage(message);
  };

  // Nothing found: the records stay those of the stage shown before, which
  // is where the current stage steps back to.
  if (!found) {
    last_stage_status = -1;
    step_back("Output file reading stopped at Load Stage " + std::to_string(n));
    return;
  }
  if (!ReadStageResults()) {
    last_stage_status = 0;
    step_back("Incomplete load file found!\nOutput file reading stopped at Load Stage " + std::to_string(n));
    return;
  }
  last_stage_status = 1;
}

int CMesh3dData::CountStageFiles() {
  const int first = first_stage_of(*this);
  int count = 0;
  for (long long n = first;; ++n) {
    bool found = false;
    for (const std::string& name : vdata::stage_candidates(result_base, n))
      if (FileExistsNoCase(name)) {
        found = true;
        break;
      }
    if (!found) break;
    ++count;
  }
  return count;
}

bool CMesh3dData::ReadStageResults() { return ParseStageImage(scanner, *this, 0, true).ok; }
