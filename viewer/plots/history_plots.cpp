/*
 * Collects result values stage by stage for three history plots and stores them in the model's
 * plot tables, on worker threads or on the calling thread. Settings flow one way: presets fill the
 * plot slots, TakePassInput copies slots, range and model, RunPass reads the stage files into that
 * copy, and FinishPlot checks one plot and raises its ready flag. A pass works on local table
 * copies and writes them back under PlotTableMutex() only at its end, so a stopped pass leaves the
 * tables as they were. PrepareHistoryPlot must come before StartHistoryWorkers, since it stops
 * earlier workers and settles the stage range that the new ones copy.
 */
#include "viewer/plots/history_plots.h"

#include <algorithm>
#include <vector>

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"

namespace {

struct Preset {
  int code1, code2;
  const char* name1;
  const char* name2;
  // Columns 0 to 2: the load stage, then the two variables. {0, 1, 1} plots one variable against
  // the other; {1, 1, 0} plots the first against the load stage, and code2 is then not extracted.
  int include[3];
  const char* text;
};

// Entries are found by position, so a new one shifts the numbers of those after it, and "None" has
// to stay at index kPresetNone. Of that last entry only the text is used, because ApplyPlotPresets
// skips it.
const Preset kPresets[kPresetCount] = {
    {61, 60, "es1 (me)", "fs1 (MPa)", {0, 1, 1}, "fs1 - es1"},
    {71, 70, "es2 (me)", "fs2 (MPa)", {0, 1, 1}, "fs2 - es2"},
    {46, 26, "ec1 (me)", "fc1 (MPa)", {0, 1, 1}, "fc1 - ec1"},
    {47, 27, "ec2 (me)", "fc2 (MPa)", {0, 1, 1}, "fc2 - ec2"},
    {124, 1, "N (kN)", "", {1, 1, 0}, "N - LS"},
    {125, 1, "V (kN)", "", {1, 1, 0}, "V - LS"},
    {126, 1, "M (kN-m)", "", {1, 1, 0}, "M - LS"},
    {156, 1, "Unbalanced Forces %", "", {1, 1, 0}, "Unb Forces % - LS"},
    {155, 1, "Convergence", "", {1, 1, 0}, "Convergence - LS"},
    {0, 0, "", "", {0, 0, 0}, "None"},
};

const char kBadStage[] = "Incorrect Load Stage No.";

// Routes the data layer's messages of the calling thread to the plots' host
// while it lives, and keeps the worker from asking the host about windows.
class ThreadServices : public CMessageSink, public CViewerHost {
 public:
  // Registration is per thread, so the object must be created and destroyed on the thread that
  // runs the pass. Without a host nothing is registered, which is why ShowMessage can use host_
  // unchecked.
  explicit ThreadServices(CHistoryPlotHost* host) : host_(host) {
    if (!host_) return;
    SetThreadMessageSink(this);
    SetThreadViewerHost(this);
  }
  ~ThreadServices() override {
    if (!host_) return;
    SetThreadMessageSink(nullptr);
    SetThreadViewerHost(nullptr);
  }
  void ShowMessage(const std::string& text) override { host_->PostMessageBox(text); }
  // A pass is no playback: there is nothing to stop.
  bool HasActiveDocument() override { return false; }
  void StopPlayback() override {}
  CLoadStatus* CreateLoadStatus(CResultReader&, CMesh3dData&) override { return nullptr; }
  bool LoadStatusExists(CLoadStatus*) override { return false; }
  void DestroyLoadStatus(CLoadStatus*) override {}
  void Pause(int) override {}

 private:
  CHistoryPlotHost* host_;
};

// A template because PlotSlot and PassInput::Slot share field names but no base. Variable names
// are set by column number 1 to 5, while codes and items are set by index 0 to 4: the name of
// column 1 belongs to code 0.
template <class Slot>
void copy_slot(const Slot& s, CPlotData& d, int x_axis) {
  for (int i = 0; i < 6; ++i) d.SetIncludeFlag(i, s.nInclude[i]);
  for (int v = 1; v <= 5; ++v) d.SetVariableName(v, s.strVarName[v - 1]);
  for (int i = 0; i < 5; ++i) {
    d.SetVariableCode(i, s.nVarCode[i]);
    d.SetItemNumber(i, s.nItem[i]);
  }
  d.SetXAxisVariable(x_axis);
}

}  // namespace

const char* PresetText(int preset) { return preset >= 0 && preset < kPresetCount ? kPresets[preset].text : ""; }

std::mutex& PlotTableMutex() {
  static std::mutex m;
  return m;
}

int ModelFirstStage(const CMesh3dData& m) {
  const CStageControl* c = m.StageControl();
  return c ? c->GetFirstStage() : 1;
}

// Without stage control the count is 0, which together with a first stage of 1 gives the empty
// range 1 to 0.
int ModelStageCount(const CMesh3dData& m) {
  if (m.GetStructureType() == kFrameEdition) return m.stage_file_count;
  const CStageControl* c = m.StageControl();
  return c ? c->GetStageCount() : 0;
}

// The end is settled first because the start is then compared with the corrected end. In a job of
// stages 1 to 80, 30 to 20 becomes 30 to 80 with one message, while 0 to 120 becomes 1 to 80 with
// two.
void FitStageRange(int& from, int& to, int first, int last, const std::function<void(const std::string&)>& report) {
  if (to > last || to < first || to < from) {
    report(kBadStage);
    to = last;
  }
  if (from < first || from > to || from > last) {
    report(kBadStage);
    from = first;
  }
}

CHistoryPlots::CHistoryPlots() : CValueExtraction(ExtractionForm::View) {}

// The workers capture this, so they must be joined before any member goes.
CHistoryPlots::~CHistoryPlots() { StopWorkers(); }

CMesh3dData* CHistoryPlots::GetModel() const {
  return m_pSceneGraph ? dynamic_cast<CMesh3dData*>(m_pSceneGraph->GetSceneObject(0)) : nullptr;
}

void CHistoryPlots::Post(const std::string& text) {
  if (m_pHost)
    m_pHost->PostMessageBox(text);
  else
    ShowMessage(text);
}

void CHistoryPlots::ReportExtractionMessage(const std::string& text) { Post(text); }

void CHistoryPlots::InitPlotRecords() {
  struct Initial {
    int codes[5];
    const char* names[2];
    int include[6];
  };
  const Initial init[3] = {
      {{71, 70, 1, 1, 1}, {"es2 [me]", "fs2 [MPa]"}, {0, 1, 1, 0, 0, 0}},
      {{124, 1, 1, 1, 1}, {"N1", ""}, {1, 1, 0, 0, 0, 0}},
      {{155, 1, 1, 1, 1}, {"Convergence", ""}, {1, 1, 0, 0, 0, 0}},
  };
  for (int k = 0; k < 3; ++k) {
    PlotSlot& s = m_PlotSlot[k];
    // With no preset chosen, ApplyPlotPresets leaves the codes, names and flags set here, or later
    // by hand, alone.
    s.nPreset = kPresetNone;
    for (int i = 0; i < 5; ++i) {
      s.nVarCode[i] = init[k].codes[i];
      s.strVarName[i] = i < 2 ? init[k].names[i] : "";
      s.nItem[i] = 1;
      s.nVarFailed[i] = 0;
    }
    for (int i = 0; i < 6; ++i) s.nInclude[i] = init[k].include[i];
  }
  // The whole range of the model's stages, counted from its first stage.
  const CMesh3dData* m = GetModel();
  const int first = m ? ModelFirstStage(*m) : 1;
  const int count = m ? ModelStageCount(*m) : 0;
  m_nPlotFirstStage = first;
  m_nPlotLastStage = first + count - 1;
  m_nDetailFirstStage = m_nDetailStage = first;
  m_nLayer = m_nRebarLayer = 1;
  m_nPlotXAxis = 0;
}

// Only the first two variables and columns 0 to 2 are overwritten; item numbers and the flags of
// columns 3 to 5 keep their values.
void CHistoryPlots::ApplyPlotPresets() {
  for (PlotSlot& s : m_PlotSlot) {
    if (s.nPreset < 0 || s.nPreset >= kPresetNone) continue;
    const Preset& p = kPresets[s.nPreset];
    s.nVarCode[0] = p.code1;
    s.nVarCode[1] = p.code2;
    s.strVarName[0] = p.name1;
    s.strVarName[1] = p.name2;
    for (int i = 0; i < 3; ++i) s.nInclude[i] = p.include[i];
  }
}

void CHistoryPlots::ValidateStageRange() {
  const CMesh3dData* m = GetModel();
  if (!m) return;
  const int first = ModelFirstStage(*m);
  const int last = first + ModelStageCount(*m) - 1;
  FitStageRange(m_nPlotFirstStage, m_nPlotLastStage, first, last, [this](const std::string& text) { Post(text); });
}

// The structure is copied from the job's model on the first call only; later calls just read
// another stage into the same detail model. Stage numbers count from the model's first stage,
// indices from 0: with first stage 1, stage 7 is index 6.
void CHistoryPlots::LoadStage(int n) {
  CMesh3dData* m = GetModel();
  if (!m) return;
  if (!m_pDetailModel) {
    m_pDetailModel = std::make_unique<CMesh3dData>();
    std::lock_guard<std::recursive_mutex> lock(StageLoadMutex());
    m_pDetailModel->CopyModelFrom(*m);
  }
  CMesh3dData& d = *m_pDetailModel;
  const int index = n - ModelFirstStage(d);
  d.current_stage_index = index;
  d.ReadNextStageFile(index);
}

// Goes by the stage actually loaded, not the one last asked for, and gives 0 while no stage has
// been loaded.
int CHistoryPlots::DetailModelStage() const {
  return m_pDetailModel && m_pDetailModel->loaded_stage_index >= 0
             ? ModelFirstStage(*m_pDetailModel) + m_pDetailModel->loaded_stage_index
             : 0;
}

void CHistoryPlots::PrepareHistoryPlot() {
  ApplyPlotPresets();
  // Workers write the tables and failure flags, so they are ended before the definitions and the
  // range are changed.
  StopWorkers();
  CMesh3dData* m = GetModel();
  if (!m) return;
  const int first = ModelFirstStage(*m);
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    for (auto& list : m->plot_data)
      if (CPlotData* d = list.GetAt(0)) d->SetPlotFlag(1);
    if (CPlotData* d = m->plot_data[0].GetAt(0)) copy_slot(m_PlotSlot[0], *d, m_nPlotXAxis);
  }
  // Called after the table lock is released, so that no message is posted while it is held.
  ValidateStageRange();

  // A large model is collected in windows of a few stages.
  if (m_bLimitStageRange) {
    const int n = m->Summary() ? m->Summary()->GetNodeCount() : m->GetNodeCount();
    // The tests run upwards and the last one that holds wins: 250 nodes sets 50, then 25. With
    // stages 1 to 80 and a start of 1, that gives the range 1 to 25. At 100 nodes or fewer the
    // window stays 0 and the range is kept.
    int window = 0;
    if (n > 100) window = 50;
    if (n > 200) window = 25;
    if (n > 300) window = 10;
    if (n > 400) window = 3;
    if (window > 0) {
      const int last = first + ModelStageCount(*m) - 1;
      m_nStageWindow = window;
      m_nPlotLastStage = std::min(m_nPlotFirstStage + window - 1, last);
      m_nDetailStage = m_nPlotFirstStage;
    }
  }
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    if (CPlotData* d = m->plot_data[0].GetAt(0)) {
      d->SetFirstRow(m_nPlotFirstStage - first);
      // The count runs from the job's first stage, not from the first plotted row: stages 20 to 30
      // of a job starting at 1 give first row 19 and row count 30.
      d->SetRowCount(m_nPlotLastStage - first + 1);
    }
  }
  // The job's model stays at the stage the main view shows: the passes read
  // the range into models of their own, and the detail view its stage.
  LoadStage(m_nDetailStage);
}

// Each worker's pass collects all three plots, but marks only its own plot ready. The flag is
// cleared before the start so that a quick worker's result is not wiped out.
void CHistoryPlots::StartHistoryWorkers() {
  for (int k = 1; k <= 3; ++k) {
    PlotSlot& s = m_PlotSlot[k - 1];
    if (s.nPreset == kPresetNone) {
      s.bDataReady = 1;
    } else {
      s.bDataReady = 0;
      StartWorker(k);
    }
  }
}

void CHistoryPlots::RestartHistoryPlot(int k) {
  if (k < 1 || k > 3) return;
  ApplyPlotPresets();
  StartWorker(k);
}

void CHistoryPlots::StartWorker(int k) {
  std::thread& t = m_pPlotThread[k - 1];
  // Assigning to a std::thread that is still joinable terminates the program, so the plot's
  // earlier worker is waited for first.
  if (t.joinable()) t.join();
  std::shared_ptr<PassInput> in = TakePassInput();
  // Counted before the thread exists, so IsCollecting() is true as soon as this call returns, even
  // if the worker has yet to run.
  ++m_nRunning;
  t = std::thread([this, k, in] {
    if (RunPass(*in) == 0) FinishPlot(k, *in);
    --m_nRunning;
  });
}

void CHistoryPlots::StopWorkers() {
  m_bStop = true;
  for (std::thread& t : m_pPlotThread)
    if (t.joinable()) t.join();
  // Lowered only after every join: a worker still waiting for its turn must find the flag up when
  // it gets the pass lock. Left up, it would end all later passes at once.
  m_bStop = false;
}

bool CHistoryPlots::AllPlotsReady() const {
  for (const PlotSlot& s : m_PlotSlot)
    if (!s.bDataReady.load()) return false;
  return true;
}

// Plain fields stand in for PlotSlot here, which holds an atomic and cannot be copied. The failure
// flags start at 0 and are not taken from the view's slots.
struct CHistoryPlots::PassInput {
  struct Slot {
    int nPreset = kPresetNone;
    int nVarCode[5] = {};
    std::string strVarName[5];
    int nItem[5] = {1, 1, 1, 1, 1};
    int nInclude[6] = {};
    int nVarFailed[5] = {};
  };
  Slot slot[3];
  int nPlotFirstStage = 1, nPlotLastStage = 0;
  int nLayer = 1, nRebarLayer = 1, nPlotXAxis = 0;
  unsigned long generation = 0;
  CMesh3dData model;
};

namespace {

// The extraction of one pass, on the pass's own model.
class PassExtraction : public CValueExtraction {
 public:
  explicit PassExtraction(std::function<void(const std::string&)> post)
      : CValueExtraction(ExtractionForm::View), post_(std::move(post)) {}

 protected:
  void ReportExtractionMessage(const std::string& text) override { post_(text); }

 private:
  std::function<void(const std::string&)> post_;
};

}  // namespace

std::unique_ptr<CHistoryPlots::PassInput> CHistoryPlots::TakePassInput() {
  auto in = std::make_unique<PassInput>();
  for (int k = 0; k < 3; ++k) {
    const PlotSlot& s = m_PlotSlot[k];
    PassInput::Slot& d = in->slot[k];
    d.nPreset = s.nPreset;
    for (int i = 0; i < 5; ++i) {
      d.nVarCode[i] = s.nVarCode[i];
      d.strVarName[i] = s.strVarName[i];
      d.nItem[i] = s.nItem[i];
    }
    for (int i = 0; i < 6; ++i) d.nInclude[i] = s.nInclude[i];
  }
  in->nPlotFirstStage = m_nPlotFirstStage;
  in->nPlotLastStage = m_nPlotLastStage;
  in->nLayer = m_nLayer;
  in->nRebarLayer = m_nRebarLayer;
  in->nPlotXAxis = m_nPlotXAxis;
  // Numbers start at 1, above the initial m_nSettingsWritten of 0, so the first pass can write its
  // results.
  in->generation = ++m_nSettingsTaken;
  if (const CMesh3dData* m = GetModel()) {
    // Keeps stage loads that take the same lock from changing the model during the copy.
    std::lock_guard<std::recursive_mutex> lock(StageLoadMutex());
    in->model.CopyModelFrom(*m);
  }
  return in;
}

int CHistoryPlots::CollectStageSeries() {
  std::unique_ptr<PassInput> in = TakePassInput();
  return RunPass(*in);
}

// Copies the tables, fills the copies from the stage files, and writes them back. Returns 1 when
// stopped and 0 otherwise, also when there is no model or a series ended early.
int CHistoryPlots::RunPass(PassInput& in) {
  std::lock_guard<std::mutex> pass(m_passMutex);
  if (m_bStop) return 1;
  CMesh3dData* live = GetModel();
  if (!live) return 0;
  ThreadServices services(m_pHost);
  CMesh3dData& m = in.model;
  const int first = ModelFirstStage(m);
  const int last_of_job = first + ModelStageCount(m) - 1;
  PassExtraction ex([this](const std::string& text) { Post(text); });
  ex.m_pModel = &m;
  ex.m_nLayer = in.nLayer;
  ex.m_nRebarLayer = in.nRebarLayer;

  // Copies of the model's tables; they go back into the model at the end.
  CPlotData defs[3];
  // Starting from the present rows keeps the values of stages outside the range when whole rows
  // are written back.
  std::vector<CPlotRow> rows[3];
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    for (int k = 0; k < 3; ++k) {
      if (const CPlotData* d = live->plot_data[k].GetAt(0)) defs[k] = *d;
      const int n = live->plot_rows[k].GetSize();
      rows[k].resize(static_cast<size_t>(n));
      for (int r = 0; r < n; ++r)
        if (const CPlotRow* row = live->plot_rows[k].GetAt(r)) rows[k][static_cast<size_t>(r)] = *row;
    }
  }

  for (int k = 0; k < 3; ++k) {
    PassInput::Slot& s = in.slot[k];
    copy_slot(s, defs[k], in.nPlotXAxis);
    // Corrects the pass's own range, not the view's; the corrected bounds stay in the input for
    // the plots that follow.
    FitStageRange(in.nPlotFirstStage, in.nPlotLastStage, first, last_of_job, [this](const std::string& text) { Post(text); });
    defs[k].SetFirstRow(in.nPlotFirstStage - first);
    defs[k].SetRowCount(in.nPlotLastStage - first + 1);
    ex.m_bValueValid = 1;
    bool any_included = false;
    for (int i = 0; i < 6; ++i) any_included = any_included || s.nInclude[i] != 0;
    for (int i = in.nPlotFirstStage - first; i <= in.nPlotLastStage - first; ++i) {
      // Leaving here drops the local copies, so nothing half collected reaches the tables.
      if (m_bStop) return 1;
      if (!any_included) {
        Post("No Variable has been selected");
        break;
      }
      // A stage file that cannot be read whole ends the series: its reader
      // has said so, and no value of another stage stands in for it.
      m.ReadNextStageFile(i);
      if (m.last_stage_status != 1) break;
      // Rows beyond the model's table are never written.
      CPlotRow* row = i >= 0 && i < static_cast<int>(rows[k].size()) ? &rows[k][static_cast<size_t>(i)] : nullptr;
      if (row) row->SetValue(0, static_cast<float>(i + first));
      // Cleared at every stage, so after the loop the flags describe the last stage tried.
      for (int v = 0; v < 5; ++v) s.nVarFailed[v] = 0;
      bool failed = false;
      for (int v = 1; v <= 5 && !failed; ++v) {
        // Column v takes its code and item from index v - 1. The first failure ends this plot's
        // series, and the next plot still runs.
        if (s.nInclude[v] != 1) continue;
        ex.ExtractVariableValue(s.nItem[v - 1], s.nVarCode[v - 1], 0);
        if (row) row->SetValue(v, ex.m_fValue);
        if (!ex.m_bValueValid) {
          s.nVarFailed[v - 1] = 1;
          failed = true;
        }
      }
      if (failed) break;
    }
  }

  // A pass taken from older settings than the tables already hold leaves
  // them alone.
  std::lock_guard<std::mutex> lock(PlotTableMutex());
  // If passes 5 and 6 are taken and 6 writes first, 5 finds 5 < 6 and leaves. It still returns 0,
  // so its plot is marked ready with the newer data.
  if (in.generation < m_nSettingsWritten) return 0;
  m_nSettingsWritten = in.generation;
  for (int k = 0; k < 3; ++k) {
    if (CPlotData* d = live->plot_data[k].GetAt(0)) *d = defs[k];
    // The tables were unlocked during the pass and may have changed size, so only rows present on
    // both sides are written.
    const int n = std::min(live->plot_rows[k].GetSize(), static_cast<int>(rows[k].size()));
    for (int r = 0; r < n; ++r)
      if (CPlotRow* row = live->plot_rows[k].GetAt(r)) *row = rows[k][static_cast<size_t>(r)];
    for (int v = 0; v < 5; ++v) m_PlotSlot[k].nVarFailed[v] = in.slot[k].nVarFailed[v];
  }
  return 0;
}

int CHistoryPlots::FinishPlot(int k, PassInput& in) {
  const PassInput::Slot& s = in.slot[k - 1];
  int included = 0;
  // Column 0 counts too, so one variable against the load stage is enough. It has no name, hence
  // the name check below starts at column 1.
  for (int i = 0; i < 6; ++i) included += s.nInclude[i] == 1;
  if (included < 2) Post("Include two variables for plot");
  for (int v = 1; v <= 5; ++v)
    if (s.nInclude[v] == 1 && s.strVarName[v - 1].empty()) {
      Post("Some of the included variables are not selected");
      break;
    }
  // Set after RunPass has written the tables, so a reader who sees the flag finds the series
  // there. The messages above do not hold it back.
  m_PlotSlot[k - 1].bDataReady = 1;
  if (m_pHost) m_pHost->PostDetailRepaint();
  return 0;
}

int CHistoryPlots::GenerateHistoryPlotData(int k) {
  if (k == 0) return 1;
  if (k < 1 || k > 3) return 0;
  std::unique_ptr<PassInput> in = TakePassInput();
  if (RunPass(*in) != 0) return 0;  // stopped: no checks, not ready
  return FinishPlot(k, *in);
}
