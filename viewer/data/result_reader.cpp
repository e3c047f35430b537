#include "viewer/data/result_reader.h"

#include "viewer/data/app_services.h"
#include "viewer/data/names.h"
#include "viewer/data/object3d.h"
#include "viewer/data/stage_parser.h"

namespace {

constexpr int kStageCap = 1000000;
const char* const kConfirm = "Please confirm job settings and/or model file directory.";

}  // namespace

CResultReader::CResultReader() : factory_([] { return new CMesh3dData; }) {}

CResultReader::~CResultReader() { CloseStatus(); }

void CResultReader::CloseStatus() {
  if (status && ViewerHost().LoadStatusExists(status)) ViewerHost().DestroyLoadStatus(status);
  status = nullptr;
}

int CResultReader::LoadJobResults(const std::string& job_path, CSceneGraph3d& scene) {
  mesh = factory_ ? factory_() : new CMesh3dData;
  scene.AddObject(mesh);
  CMesh3dData& m = *mesh;
  ResetCameraView(m);
  status = ViewerHost().CreateLoadStatus(*this, m);
  auto fail = [&]() {
    CloseStatus();
    return 0;
  };

  // Job file. Without a structure name there is nothing to look for: the job
  // reader has said why.
  const int job = ReadJobFile(job_path, m);
  if (status) {
    status->SetJobFileStatus(job);
    status->SetStatusEdition(m.GetStructureType());
    status->UpdateStatusLines();
  }
  if (!job_reached_structure_) return fail();

  // Structure echo. The binary structure files of a negative results option
  // have no known layout.
  if (results_option == -1) {
    if (status) status->SetStructureFileStatus(0);
    ShowMessage("Error: unsupported structure file format (.s3b): \n\n" + structure_path);
    return fail();
  }
  if (!LoadFileImage(structure_path)) {
    ShowMessage("Error: no structure file found at expected location: \n\n" + structure_path);
    return fail();
  }
  const int structure = ReadStructureFile(m);
  if (status) status->SetStructureFileStatus(structure);
  if (!structure) {
    ShowMessage("Error: invalid S5E file. Load failed.");
    return fail();
  }

  // Load echoes: a missing or invalid one only warns.
  const int loads = ReadLoadFile(m);
  if (status) status->SetLoadFileStatus(loads);
  if (loads == 0) ShowMessage(std::string("Warning: expected L5E file is invalid.\n\n") + kConfirm);
  if (loads == -1) ShowMessage(std::string("Warning: expected L5E file is missing.\n\n") + kConfirm);

  // Node colours from the packed 0x00BBGGRR custom colour.
  const unsigned c = m.custom_node_colour;
  for (int i = 0; i < m.nodes.GetSize(); ++i)
    if (CNodeRecord* n = m.nodes[i]) n->SetColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);

  CStageControl* sc = m.StageControl();
  first_stage = sc ? sc->GetFirstStage() : 0;
  int count = sc ? sc->GetStageCount() : 0;
  if (count >= kStageCap) count = kStageCap;
  stages_read = 0;

  // The stage parser expects the tables of the job's analysis.
  m.analysis_mode = analysis_mode;

  bool results_ok = true;
  if (structure_type == kFrameEdition || structure_type == 9) {
    // One stage at a time: count the files, read the first; later stages are
    // read when the user steps to them.
    stage_file_count = m.CountStageFiles();
    m.current_stage_index = 0;
    m.ReadNextStageFile(0);
    results_ok = m.last_stage_status == 1;
    // A first stage file that is missing or cut short has been reported
    // once; the job opens at the first stage that reads whole.
    if (m.last_stage_status != 1) {
      std::lock_guard<std::recursive_mutex> lock(StageLoadMutex());
      for (int i = 1; i < stage_file_count; ++i)
        if (m.LoadStageRecords(i) == 1) {
          m.loaded_stage_index = m.current_stage_index = i;
          if (sc) sc->SetCurrentStage(i);
          break;
        }
    }
  } else {
    // Every stage at once; the lists grow with the stages actually read.
    for (int j = 1; j <= count; ++j) {
      const long long n = static_cast<long long>(first_stage) + j - 1;
      bool found = false;
      std::string refused;
      for (const std::string& name : vdata::stage_candidates(result_base, n)) {
        const long long size = FileSizeNoCase(name);
        if (size < 0) continue;
        if (size > StageFileSizeLimit(m)) {
          refused = StageFileSizeMessage(n, size, StageFileSizeLimit(m));
          break;
        }
        if (LoadFileImage(name)) {
          found = true;
          break;
        }
      }
      if (!refused.empty()) {
        results_ok = false;
        ShowMessage(refused);
        break;
      }
      if (!found) break;
      const CStageParseResult r = ParseStageImage(scanner, m, j - 1, false);
      if (r.has_convergence) convergence_value = r.convergence;
      if (!r.ok) {
        results_ok = false;
        ShowMessage("Incomplete load file found!\nOutput file reading stopped at Load Stage " + std::to_string(n));
        break;
      }
      const std::string damage = StageDamageMessage(n, r.unknown_values, r.short_rows);
      if (!damage.empty()) ShowMessage(damage);
      ++stages_read;
      if (status) status->UpdateStatusLines();
    }
    // The layer tables grew a stage at a time: the room beyond their records
    // is given back.
    m.cracks.Compact();
    m.net_strains.Compact();
    m.concrete_stresses.Compact();
    m.long_rebars.Compact();
    m.trans_rebars.Compact();
  }
  if (status) status->SetResultFileStatus(results_ok ? 1 : 0);

  if (sc) {
    sc->SetStagesRead(stages_read);
    sc->SetAnalysisMode(analysis_mode);
  }
  m.stages_read = stages_read;
  m.analysis_mode = analysis_mode;
  m.stage_file_count = stage_file_count;

  // Plot rows: one per stage file found, or per stage read on the all-stage path.
  const bool frame = structure_type == kFrameEdition || structure_type == 9;
  SetupPlotDefinitions(m, frame ? stage_file_count : stages_read);

  ViewerHost().Pause(2000);
  CloseStatus();
  return 1;
}

int CResultReader::ReadStageResults(int j, CMesh3dData& m) {
  if (j < 1) return 0;
  const CStageParseResult r = ParseStageImage(scanner, m, j - 1, false);
  if (r.has_convergence) convergence_value = r.convergence;
  return r.ok ? 1 : 0;
}

int CResultReader::ResetCameraView(CMesh3dData& m) {
  m.camera.SetSize(1);
  auto* cam = new CCameraView(0);
  cam->SetRotationX(-30);
  cam->SetRotationY(0);
  cam->SetRotationZ(-30);
  cam->SetTranslationX(0);
  cam->SetTranslationY(0);
  cam->SetTranslationZ(-5);
  cam->SetScaleX(1);
  cam->SetScaleY(1);
  cam->SetScaleZ(1);
  cam->SetFactorA(0.5f);
  cam->SetFactorB(1.0f / 35.0f);
  cam->SetProjection(0);
  m.camera.SetAt(0, cam);
  return 1;
}

void CResultReader::SetupPlotDefinitions(CMesh3dData& m, int row_count) {
  if (row_count < 0) row_count = 0;
  for (int p = 0; p < 3; ++p) {
    m.plot_data[p].SetSize(1);
    auto* d = new CPlotData("Data Plotted by Pelix");
    for (int i = 1; i <= 5; ++i) d->SetVariableName(i, "");
    for (int i = 0; i < 5; ++i) {
      d->SetVariableCode(i, 1);
      d->SetItemNumber(i, 1);
    }
    for (int i = 0; i < 6; ++i) d->SetIncludeFlag(i, 0);
    d->SetFirstRow(1);
    d->SetRowCount(row_count);
    d->SetPlotFlag(0);
    d->SetXAxisVariable(0);
    m.plot_data[p].SetAt(0, d);
    m.plot_rows[p].RemoveAll();
    m.plot_rows[p].SetSize(row_count);
    for (int r = 0; r < row_count; ++r) m.plot_rows[p].SetAt(r, new CPlotRow);
  }
}
