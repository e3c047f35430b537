// The job loader: reads a job's file, structure echo, load echoes and stage
// results into a new mesh that becomes object 0 of the document's scene graph.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "viewer/data/mesh_data.h"
#include "viewer/data/scanner.h"

class CLoadStatus;
class CSceneGraph3d;

struct CLoadCaseRow {
  int load_type = 0;
  int repetitions = 0;
  float initial_factor = 0, final_factor = 0, increment = 0, cycle_increment = 0;
};

class CResultReader {
 public:
  using MeshFactory = std::function<CMesh3dData*()>;

  CResultReader();
  ~CResultReader();
  CResultReader(const CResultReader&) = delete;
  CResultReader& operator=(const CResultReader&) = delete;

  // The mesh the loader creates; the application makes it a drawing CMesh3d.
  void SetMeshFactory(MeshFactory f) { factory_ = std::move(f); }

  // Loads the job; 1 opened, 0 failed.
  int LoadJobResults(const std::string& job_path, CSceneGraph3d& scene);

  int ReadJobFile(const std::string& job_path, CMesh3dData& mesh);
  int ReadStructureFile(CMesh3dData& mesh);
  int ComputeModelExtents(int member_count, CMesh3dData& mesh);
  // 1 every used case read, 0 a file invalid, -1 none invalid but one missing.
  int ReadLoadFile(CMesh3dData& mesh);
  int ParseLoadFile(CMesh3dData& mesh, int load_case);
  // Parses the image as stage j (1-based) of the all-stage lists.
  int ReadStageResults(int j, CMesh3dData& mesh);
  int ResetCameraView(CMesh3dData& mesh);
  void SetupPlotDefinitions(CMesh3dData& mesh, int row_count);
  static float AbsF(float x) { return x >= 0 ? x : -x; }

  int LoadFileImage(const std::string& path) { return scanner.LoadFileImage(path); }
  int ReadLine() { return scanner.ReadLine(); }
  int ReadToken() { return scanner.ReadToken(); }
  int SeekKeyword(const std::string& k) { return scanner.SeekKeyword(k); }

  // ---- values the readers share ----
  int first_stage = 0;
  int stages_read = 0;
  int stage_file_count = 0;
  int stage_count = 0;  // the job's number of load stages
  CLoadCaseRow load_case_table[5];
  std::string load_case_names[5];
  std::string structure_name;
  std::string job_folder, result_base, structure_path;
  std::string job_title;
  std::string series_id;
  int structure_type = 0;
  int analysis_mode = 0;
  int results_option = 0;
  // Set by the load-stage range dialog's "node data only": parse stage files
  // for their node data alone.
  unsigned char brief_stage_results = 0;
  unsigned char table_layout_flag = 0;
  std::vector<Member> member_array;
  int member_count = 0, member_type_count = 0, node_count = 0, support_node_count = 0;
  float convergence_value = 1.0f;
  float displacement_factor = 10.0f;
  CTextScanner scanner;
  std::string message;
  CLoadStatus* status = nullptr;
  CMesh3dData* mesh = nullptr;

 private:
  void CloseStatus();
  void ReadLoadCaseRows();
  MeshFactory factory_;
  bool job_reached_structure_ = false;
};
