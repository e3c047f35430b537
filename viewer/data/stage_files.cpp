// Stage files of the frame edition: counted once when the job opens, and read
// again, one at a time, whenever another stage is shown.
//
// A stage index counts from the job's first load stage (index 0 is stage
// number first stage); the candidates of a stage number are its zero-padded
// spellings (names.h).
#include <algorithm>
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
  // four tables, a row per bar layer, their headings); every line is allowed
  // a kilobyte, several times the widest the engine writes.
  const long long lines = 400 + 16 * (M + N) + M * (2 * lc + 2 * ls) + out * (64 + 6 * lc + 2 * ls);
  return 65536 + lines * 1024;
}

std::string StageFileSizeMessage(long long n, long long size, long long limit) {
  auto mb = [](long long b) { return std::to_string((b + (1 << 20) - 1) >> 20); };
  return "Load Stage " + std::to_string(n) + ": the results file holds " + mb(size) +
         " MB, far more than the job's model can produce (at most " + mb(limit) +
         " MB); it is not read.\nOutput file reading stopped at Load Stage " + std::to_string(n);
}

std::recursive_mutex& StageLoadMutex() {
  static std::recursive_mutex m;
  return m;
}

int CMesh3dData::LoadStageRecords(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  bool found = false;
  for (const std::string& name : vdata::stage_candidates(result_base, n)) {
    const long long size = FileSizeNoCase(name);
    if (size < 0) continue;
    // A file far beyond what the model can produce is not read at all.
    if (size > StageFileSizeLimit(*this)) {
      refused_size = size;
      return last_stage_status = -2;
    }
    if (LoadFileImage(name)) {
      found = true;
      break;
    }
  }
  if (!found) return last_stage_status = -1;
  return last_stage_status = ReadStageResults() ? 1 : 0;
}

void CMesh3dData::ReadNextStageFile(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  int status = 0;
  std::string damage;
  {
    std::lock_guard<std::recursive_mutex> lock(StageLoadMutex());
    status = LoadStageRecords(stageIndex);
    if (status == 1) {
      loaded_stage_index = stageIndex;
      // Unknown values and skipped rows are said once for each stage.
      const auto& d = last_parse_damage;
      if ((d.unknown_values > 0 || d.short_rows > 0) && reported_stages.insert(n).second)
        damage = StageDamageMessage(n, d.unknown_values, d.short_rows);
    } else {
      // An incomplete file has replaced part of the records: the stage held
      // before is read again, so that the lists hold one stage whole. A
      // missing or refused file has changed nothing.
      if (status == 0 && loaded_stage_index >= 0) {
        if (loaded_stage_index == stageIndex || LoadStageRecords(loaded_stage_index) != 1) loaded_stage_index = -1;
        last_stage_status = status;
      }
      // The stage whose records are held is the current one again; with none
      // held, the index steps back by one and never below the first stage.
      current_stage_index = loaded_stage_index >= 0 ? loaded_stage_index : std::max(0, current_stage_index - 1);
      if (CStageControl* sc = StageControl()) sc->SetCurrentStage(current_stage_index);
      SetDirty(1);
    }
  }
  if (status == 1) {
    if (!damage.empty()) ShowMessage(damage);
    return;
  }
  if (ViewerHost().HasActiveDocument()) ViewerHost().StopPlayback();
  if (status == -2)
    ShowMessage(StageFileSizeMessage(n, refused_size, StageFileSizeLimit(*this)));
  else if (status < 0)
    ShowMessage("Output file reading stopped at Load Stage " + std::to_string(n));
  else
    ShowMessage("Incomplete load file found!\nOutput file reading stopped at Load Stage " + std::to_string(n));
}

void CMesh3dData::CopyModelFrom(const CMesh3dData& o) {
  nodes.CopyFrom(o.nodes);
  members.CopyFrom(o.members);
  member_type_of_member.CopyFrom(o.member_type_of_member);
  member_types.CopyFrom(o.member_types);
  concrete_layers.CopyFrom(o.concrete_layers);
  rebar_layers.CopyFrom(o.rebar_layers);
  model_summary.CopyFrom(o.model_summary);
  stage_control.CopyFrom(o.stage_control);
  output_members.CopyFrom(o.output_members);
  support_nodes = o.support_nodes;
  element_id = o.element_id;
  member_array = o.member_array;
  for (int k = 0; k < 5; ++k) {
    load_cases[k].CopyFrom(o.load_cases[k]);
    load_case_keys[k] = o.load_case_keys[k];
  }
  structure_type = o.structure_type;
  current_stage_index = o.current_stage_index;
  stages_read = o.stages_read;
  analysis_mode = o.analysis_mode;
  result_base = o.result_base;
  stage_file_count = o.stage_file_count;
  detailed_reading = o.detailed_reading;
  echo_output_count = o.echo_output_count;
  loaded_stage_index = -1;
}

int CMesh3dData::CountStageFiles() {
  const int first = first_stage_of(*this);
  auto exists = [&](long long n) {
    for (const std::string& name : vdata::stage_candidates(result_base, n))
      if (FileExistsNoCase(name)) return true;
    return false;
  };
  // A first stage file that is missing does not hide the stages after it:
  // the run of files is looked for within the job's stages (the stages
  // before it stay in the range, and a step to one reports its file).
  const CStageControl* sc = StageControl();
  const int job_stages = sc ? sc->GetStageCount() : 0;
  int start = 0;
  while (start < job_stages && !exists(static_cast<long long>(first) + start)) ++start;
  if (start >= job_stages) start = 0;
  int count = start;
  for (long long n = static_cast<long long>(first) + start;; ++n) {
    if (!exists(n)) break;
    ++count;
  }
  return count == start ? 0 : count;
}

bool CMesh3dData::ReadStageResults() {
  const CStageParseResult r = ParseStageImage(scanner, *this, 0, true);
  last_parse_damage.unknown_values = r.unknown_values;
  last_parse_damage.short_rows = r.short_rows;
  return r.ok;
}
