// Load-stage history plots of the main view: three plot records (plots One,
// Two and Three), the collected stage range, and the collection of the series
// on worker threads.
//
// Each plot names up to five variables (result variable code, name, item)
// and which columns it plots; a preset sets the first two. A collection pass
// loads the stage files of the range one after another into the document's
// one model and stores each variable's value per stage in the model's three
// plot definitions and their rows (row of stage s = s - first stage). A
// ready flag per plot hands a complete series to the user-interface thread.
//
// Threads: a pass reads the stage files into a model of its own, copied
// from the document's model (structure and output members, no results) when
// its worker starts, so the document's model always holds the stage the
// views show and no window ever reads a list a worker is writing. Each load
// of the pass holds the one stage-load lock for that stage only (the user-
// interface thread may wait for one stage, never for a pass). A worker takes
// a copy of the plots' settings on the user-interface thread when it starts;
// passes run one at a time, and a pass whose settings are older than those
// of a pass already written leaves the tables alone. The model's plot
// definitions and rows are written under PlotTableMutex() when a pass ends;
// readers of the tables take that lock. Workers touch no window: their
// messages and repaint requests go to the host, which hands them to the
// user-interface thread. A stop request is seen between stages; a stopped
// worker leaves its plot not ready.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "viewer/plots/value_extract.h"

class CMesh3dData;

struct PlotSlot {
  PlotSlot() = default;
  PlotSlot(const PlotSlot&) = delete;
  PlotSlot& operator=(const PlotSlot&) = delete;

  int nPreset = 9;  // 0-8 a preset, 9 none
  int nVarCode[5] = {};
  std::string strVarName[5];
  int nItem[5] = {1, 1, 1, 1, 1};
  int nInclude[6] = {};  // 0 the load-stage column, 1-5 the variables
  int nVarFailed[5] = {};
  std::atomic<unsigned char> bDataReady{0};
};

// The presets of the plot lists; the list index is the preset number.
constexpr int kPresetNone = 9;
constexpr int kPresetCount = 10;
const char* PresetText(int preset);

// What the plots ask of the windows. Both may be called from any thread.
class CHistoryPlotHost {
 public:
  virtual ~CHistoryPlotHost() = default;
  // A modal message box; from a worker it is shown by the user-interface
  // thread and the worker goes on.
  virtual void PostMessageBox(const std::string& text) = 0;
  // Repaints the linked detail view, when there is one.
  virtual void PostDetailRepaint() = 0;
};

// Held while the model's plot definitions and rows are written or read.
std::mutex& PlotTableMutex();

// The model's first stage number and number of load stages (the frame
// edition counts its stage files).
int ModelFirstStage(const CMesh3dData& m);
int ModelStageCount(const CMesh3dData& m);

// Fits a stage range to the job's stages first .. last: an end outside them
// or before the start becomes the last stage, then a start outside them or
// after the end becomes the first; report gets the message of each change
// before it is made.
void FitStageRange(int& from, int& to, int first, int last, const std::function<void(const std::string&)>& report);

class CHistoryPlots : public CValueExtraction {
 public:
  CHistoryPlots();
  // Stops and joins the workers. An owner that is also the host must call
  // StopWorkers() in its own destructor, before the host goes.
  ~CHistoryPlots() override;
  CHistoryPlots(const CHistoryPlots&) = delete;
  CHistoryPlots& operator=(const CHistoryPlots&) = delete;

  void SetPlotHost(CHistoryPlotHost* host) { m_pHost = host; }
  CMesh3dData* GetModel() const;

  // The first update of the view: the initial plot records and the whole
  // stage range of the model.
  void InitPlotRecords();
  // Applies each plot's preset to its codes, names and include flags.
  void ApplyPlotPresets();
  // Resets a bound outside the model's stages, with a message.
  void ValidateStageRange();

  // The Plots command without its windows: presets, stopped workers, plot
  // definition 1, the validated (and for a large model limited) range, and
  // the last stage of the range loaded. StartHistoryWorkers then marks the
  // none plots ready and starts a worker for each other plot.
  void PrepareHistoryPlot();
  void StartHistoryWorkers();
  // A plot list's choice: presets applied, one worker for plot k (1-3).
  void RestartHistoryPlot(int k);
  // Asks every running worker to stop and waits for them.
  void StopWorkers();

  // One pass over the three plots on the calling thread, with the settings
  // as they are now: 0 done, 1 stopped.
  int CollectStageSeries();
  // The worker's work for plot k (1-3) on the calling thread: a pass, the
  // checks of plot k, its ready flag and a repaint. Returns 0; 1 when no plot
  // number is given (k = 0).
  int GenerateHistoryPlotData(int k);

  bool AllPlotsReady() const;
  bool PlotReady(int k) const { return k >= 1 && k <= 3 && m_PlotSlot[k - 1].bDataReady.load() != 0; }
  // A worker of this view is running or waiting to run.
  bool IsCollecting() const { return m_nRunning.load() > 0; }
  // The detail view's stage: loads stage number n into the detail view's own
  // model (the structure of the job's model and that stage's results), so
  // that every panel of the detail view shows the Details dialog's stage
  // and the job's model stays at the stage the main view shows. A file that
  // cannot be read whole is reported and the stage held before stays.
  void LoadStage(int n);
  // The detail view's model, null before the first LoadStage; its stage.
  const CMesh3dData* DetailModel() const { return m_pDetailModel.get(); }
  int DetailModelStage() const;

  // What a pass works from: the plots' settings and a model of its own.
  struct PassInput;

  PlotSlot m_PlotSlot[3];
  int m_nPlotFirstStage = 1;
  int m_nPlotLastStage = 0;
  int m_nDetailFirstStage = 1;
  int m_nDetailStage = 1;
  int m_nStageWindow = -1;
  unsigned char m_bLimitStageRange = 1;
  int m_nPlotXAxis = 0;
  unsigned char m_bShowPlotMemoryWarning = 1;

 protected:
  void ReportExtractionMessage(const std::string& text) override;
  void Post(const std::string& text);
  void StartWorker(int k);
  // Taken on the user-interface thread.
  std::unique_ptr<PassInput> TakePassInput();
  int RunPass(PassInput& in);
  int FinishPlot(int k, PassInput& in);

 private:
  CHistoryPlotHost* m_pHost = nullptr;
  std::thread m_pPlotThread[3];
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nRunning{0};
  std::unique_ptr<CMesh3dData> m_pDetailModel;
  // Passes run one at a time.
  std::mutex m_passMutex;
  // Settings generations: the last taken, and the last written to the tables
  // (under PlotTableMutex()).
  unsigned long m_nSettingsTaken = 0;
  unsigned long m_nSettingsWritten = 0;
};
