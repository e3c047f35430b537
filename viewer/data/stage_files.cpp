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

long long StageFileSizeLimit(const CMesh3dData& m) {
  const long long M = m.members.GetSize(), N = m.nodes.GetSize();
  const CModelSummary* sum = m.Summary();
  const long long lc = sum ? sum->GetMaxConcreteLayers() : 0, ls = sum ? sum->GetMaxRebarLayers() : 0;
  long long out = m.echo_output_count;
  if (out < 0 || out > M) out = M;
  // Lines the engine can write for the model: the head and parameters, a
  // dozen tables of a row per member or node, the failure notes (a line per
  // member and layer at most), and the section blocks (a row per layer in
  // four tables, a row per bar layer, their headings). Every line is allowed
  // four times its width.
  const long long lines = 400 + 16 * (M + N) + M * (2 * lc + 2 * ls) + out * (64 + 6 * lc + 2 * ls);
  return 65536 + lines * 1024;
}

std::string StageFileSizeMessage(long long n, long long size, long long limit) {
  auto mb = [](long long b) { return std::to_string((b + (1 << 20) - 1) >> 20); };
  return "Load Stage " + std::to_string(n) + ": the results file holds " + mb(size) +
         " MB, far more than the job's model can produce (at most " + mb(limit) +
         " MB); it is not read.\nOutput file reading stopped at Load Stage " + std::to_string(n);
}

void CMesh3dData::ReadNextStageFile(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  bool found = false;
  std::string refused;
  for (const std::string& name : vdata::stage_candidates(result_base, n)) {
    const long long size = FileSizeNoCase(name);
    if (size < 0) continue;
    // A file far beyond what the model can produce is not read at all.
    const long long limit = StageFileSizeLimit(*this);
    if (size > limit) {
      refused = StageFileSizeMessage(n, size, limit);
      break;
    }
    if (LoadFileImage(name)) {
      found = true;
      break;
    }
  }

  auto step_back = [&](const std::string& message) {
    --current_stage_index;
    if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
    SetDirty(1);
    if (ViewerHost().HasActiveDocument()) ViewerHost().StopPlayback();
    ShowMessage(message);
  };

  if (!refused.empty()) {
    last_stage_status = 0;
    step_back(refused);
    return;
  }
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
  // Unknown values and skipped rows are said once for each stage.
  if (last_parse_damage.unknown_values > 0 || last_parse_damage.short_rows > 0) {
    if (reported_stages.insert(n).second) ShowMessage(StageDamageMessage(n, last_parse_damage.unknown_values, last_parse_damage.short_rows));
  }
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

bool CMesh3dData::ReadStageResults() {
  const CStageParseResult r = ParseStageImage(scanner, *this, 0, true);
  last_parse_damage.unknown_values = r.unknown_values;
  last_parse_damage.short_rows = r.short_rows;
  return r.ok;
}
