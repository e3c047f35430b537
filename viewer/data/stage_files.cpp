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

std::recursive_mutex& StageLoadMutex() {
  static std::recursive_mutex m;
  return m;
}

int CMesh3dData::LoadStageRecords(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  bool found = false;
  for (const std::string& name : vdata::stage_candidates(result_base, n))
    if (LoadFileImage(name)) {
      found = true;
      break;
    }
  if (!found) return last_stage_status = -1;
  return last_stage_status = ReadStageResults() ? 1 : 0;
}

void CMesh3dData::ReadNextStageFile(int stageIndex) {
  const long long n = static_cast<long long>(first_stage_of(*this)) + stageIndex;
  int status = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(StageLoadMutex());
    status = LoadStageRecords(stageIndex);
    if (status == 1) {
      loaded_stage_index = stageIndex;
      return;
    }
    // An incomplete file has replaced part of the records: the stage held
    // before is read again, so that the lists hold one stage whole. A missing
    // file has changed nothing.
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
  if (ViewerHost().HasActiveDocument()) ViewerHost().StopPlayback();
  if (status < 0)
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
