// The data half of the scene object of one loaded job.
//
// CMesh3dData holds everything the readers fill: the model lists, the
// per-stage result lists (record layout in records.h), the load-case lists,
// the model boxes and grid lists, the stage state and the mesh's own text
// scanner, which reads further load stages on demand long after the loader is
// gone. The scene layer derives the drawing object CMesh3d from it.
//
// Boxes (world_box in mm, display_box normalised): indices kXMin..kZMax, then
// the overall min and max (the axis with the largest extent).
#pragma once
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "viewer/data/element_id.h"
#include "viewer/data/object3d.h"
#include "viewer/data/plot_records.h"
#include "viewer/data/record_list.h"
#include "viewer/data/records.h"
#include "viewer/data/scanner.h"
#include "viewer/data/struct_lists.h"

enum BoxIndex { kXMin = 0, kXMax, kYMin, kYMax, kZMin, kZMax, kOverallMin, kOverallMax };

// Structure type of a job: 5 is the frame edition, read one stage at a time.
constexpr int kFrameEdition = 5;

// The one stage-load lock. Every load of a stage file into a model holds it
// (ReadNextStageFile takes it), and so does whatever must see the records of
// one stage throughout (the data platform's build over a stage range). It is
// recursive: the user-interface thread may load a stage from inside an event
// handler that already holds it.
std::recursive_mutex& StageLoadMutex();

class CMesh3dData : public CObject3d {
 public:
  CMesh3dData();
  ~CMesh3dData() override;

  // ---- stage-file reading (frame edition) ----
  // Reads the file of stage index stageIndex (stage number first stage +
  // stageIndex) into the one-stage records, under the stage-load lock. A
  // missing or incomplete file leaves the records of the stage read before
  // whole (an incomplete file is followed by a fresh read of that stage), makes
  // that stage current again and reports the file (the message is shown after
  // the lock is released).
  virtual void ReadNextStageFile(int stageIndex);
  // The stage read without the report and without touching the current stage:
  // 1 read, 0 incomplete, -1 no file, -2 a file far larger than the model
  // can produce, refused unread. The caller holds the stage-load lock.
  int LoadStageRecords(int stageIndex);
  // A model of its own for a reader on another thread: the structure, the
  // stage state and the output-member list of this one, none of its results
  // or plot tables. The caller keeps stage loads of this model away meanwhile.
  void CopyModelFrom(const CMesh3dData& o);
  // Number of consecutive stage files from the job's first stage number on.
  virtual int CountStageFiles();
  virtual int LoadFileImage(const std::string& path);
  virtual int ReadLine();
  virtual int ReadToken();
  virtual int SeekKeyword(const std::string& keyword);
  // Parses the image into stage slot 0; false when a required table is missing.
  virtual bool ReadStageResults();

  // ---- data operations ----
  void SetMemberArray(const std::vector<Member>& members);
  void SetDirty(int flag) { dirty_flag = flag; }
  int GetDirty() const { return dirty_flag; }
  // Deletes every record of every record list and empties the lists; safe to
  // call more than once.
  void ReleaseResults();
  static void DeleteIntList(CRecordList<CIntCell>& list) { list.RemoveAll(); }
  void DeleteLoadRecords(int load_case) {
    if (load_case < 0 || load_case >= 5) return;
    load_cases[load_case].RemoveAll();
    second_load_cases[load_case].RemoveAll();
  }
  // The load kind Load Case k (0 to 4) shows: that of the first record of the
  // second load list when it has one, else of the load list, else `previous`.
  int LoadCaseKind(int k, int previous) const {
    if (k < 0 || k >= 5) return previous;
    if (const CNodeLoad* first = second_load_cases[k].GetAt(0)) return first->GetLoadKind();
    if (const CNodeLoad* first = load_cases[k].GetAt(0)) return first->GetLoadKind();
    return previous;
  }
  // The list of load case k (0 to 4) whose first record has the load kind:
  // the load list or the second load list; null when neither has.
  const CRecordList<CNodeLoad>* LoadList(int k, int kind) const {
    if (k < 0 || k >= 5) return nullptr;
    for (const CRecordList<CNodeLoad>* l : {&load_cases[k], &second_load_cases[k]})
      if (const CNodeLoad* first = l->GetAt(0))
        if (first->GetLoadKind() == kind) return l;
    return nullptr;
  }
  void SetStructureType(int t) { structure_type = t; }
  int GetStructureType() const { return structure_type; }
  int GetResultStageIndex() const { return result_stage_index; }
  const std::string& GetElapsedTime() const { return elapsed_time; }
  void SetElapsedTime(const std::string& s) { elapsed_time = s; }

  CStageControl* StageControl() const { return stage_control.GetAt(0); }
  CModelSummary* Summary() const { return model_summary.GetAt(0); }
  int GetNodeCount() const { return nodes.GetSize(); }
  int GetMemberCount() const { return members.GetSize(); }
  // Member position of a member number from a results file (-1 unknown).
  int MemberPosition(int number) const { return element_id.Find5(number); }
  // Member type number of the member at a position (0 when unknown).
  int MemberTypeAt(int position) const {
    const CIntCell* c = member_type_of_member.GetAt(position);
    return c ? c->value : 0;
  }
  const CMemberTypeRecord* MemberType(int type_number) const { return member_types.GetAt(type_number - 1); }

  // ---- model ----
  CRecordList<CNodeRecord> nodes;
  CRecordList<CMemberRecord> members;
  CRecordList<CIntCell> member_type_of_member;  // type number per member
  CRecordList<CMemberTypeRecord> member_types;  // type t at t - 1
  CRecordList<CConcreteLayerRecord> concrete_layers;  // (t - 1) * max Nc + layer
  CRecordList<CRebarLayerRecord> rebar_layers;        // (t - 1) * max Ns + layer
  CRecordList<CModelSummary> model_summary;
  CRecordList<CStageControl> stage_control;
  CRecordList<CCameraView> camera;
  CRecordList<CPlotData> plot_data[3];
  CRecordList<CPlotRow> plot_rows[3];
  // Member numbers of the detailed output; a single -1 when the echo names none.
  CRecordList<CIntCell> output_members;
  std::vector<int> support_nodes;
  CElementID element_id;
  std::vector<Member> member_array;     // from the structure echo
  std::vector<Member> diagram_members;  // rebuilt by the force-diagram commands
  // Per load case: its load list, and the second load list that holds the
  // imposed displacements of a case that has nodal loads as well.
  CRecordList<CNodeLoad> load_cases[5];
  CRecordList<CNodeLoad> second_load_cases[5];
  float world_box[8] = {};
  float display_box[8] = {};
  std::vector<float> grid_x, grid_y, grid_z;  // ascending, distinct, normalised
  CK5StructList k5_scratch;
  std::vector<CK5StructList> k5_list;
  CK2StructList k2_scratch;
  std::vector<CK2StructList> k2_list;
  CK3StructList k3_scratch;
  std::vector<CK3StructList> k3_list;
  CK4StructList k4_scratch;
  std::vector<CK4StructList> k4_list;
  CK6StructList k6_scratch;
  std::vector<CK6StructList> k6_list;
  CVitalSignsKX2 kx2_scratch;
  std::vector<CVitalSignsKX2> kx2_list;
  CVitalSignsKX3 kx3_scratch;
  std::vector<CVitalSignsKX3> kx3_list;
  CVitalSignsKX4 kx4_scratch;
  std::vector<CVitalSignsKX4> kx4_list;
  CVitalSignsKX6 kx6_scratch;
  std::vector<CVitalSignsKX6> kx6_list;
  CLayerVitalSignsKX4 layer_kx4_scratch;
  std::vector<CLayerVitalSignsKX4> layer_kx4_list;

  // ---- per-stage results ----
  CRecordList<CLoadingCondition> loading_conditions;
  CRecordList<CFloatCell> convergence;
  CRecordList<CMemberEndForces> end_forces;
  CRecordList<CNodeResult> node_results;
  CRecordList<CMemberDeformation> deformations;
  CRecordList<CCrackConditionRecord> cracks;
  CRecordList<CNetStrainRecord> net_strains;
  CRecordList<CConcreteStressRecord> concrete_stresses;
  CRecordList<CLongRebarResult> long_rebars;
  CRecordList<CTransRebarResult> trans_rebars;
  float last_convergence = 0.0f;
  std::string elapsed_time;
  // Rows of the last stage file parsed, as read.
  std::vector<int> reaction_nodes;
  std::vector<float> reaction_x, reaction_y, reaction_m;  // kN, kN, kN-m
  std::vector<float> disp_x, disp_y, disp_rot;            // mm, mm, rad
  std::vector<int> disp_nodes;

  // ---- stage state ----
  int structure_type = 0;
  int result_stage_index = 0;
  int current_stage_index = 0;  // 0-based: stage number - first stage
  int stages_read = 0;
  int analysis_mode = 0;
  std::string result_base;  // job folder / load series identifier
  std::string load_case_keys[5];
  int stage_file_count = 0;
  unsigned custom_node_colour = 0x00E1E1E1;  // 0x00BBGGRR
  unsigned char detailed_reading = 1;
  // Output members the structure echo named: -1 when it named none (the stage
  // files' section blocks then say which members have them), else the count.
  int echo_output_count = -1;
  // How the last stage read went: 1 read, 0 incomplete, -1 no file found,
  // -2 refused unread (far too large).
  int last_stage_status = 0;
  // Values of the last stage parsed that were no number, and section rows
  // that were too short; the stage numbers whose damage has been reported.
  struct {
    int unknown_values = 0;
    int short_rows = 0;
  } last_parse_damage;
  std::set<long long> reported_stages;
  long long refused_size = 0;  // bytes of the last stage file refused unread
  // The stage index whose records the lists hold whole (-1: none yet).
  int loaded_stage_index = -1;
  int dirty_flag = 1;

  CTextScanner scanner;
};
