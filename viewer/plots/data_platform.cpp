/*
 * Builds a table of chosen result variables over a range of load stages and delivers it as plot
 * rows, coloured text or a tab-separated file. FillStageTable writes numbers into the model's
 * rows, while the text and the file extract their cells again through EachRangeRow. Both loops
 * hold the stage lock, share the extraction state m_bValueValid, and put back the stage shown
 * before when they have loaded others. The bounds must be checked before either loop, because row
 * indices are computed from them.
 */
#include "viewer/plots/data_platform.h"

#include <cstdio>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"
#include "viewer/plots/history_plots.h"

const char kExcelFilter[] = "Excel Files (*.xls)|*.xls";

namespace {

const char kNothingSelected[] = "No Variable has been selected";
const char kNotSelected[] = "Some of the included variables are not selected";
const char kTwoForPlot[] = "Include two variables for plot";
const char kNoFile[] = "No File Selected!";
const char kHyphens[] = "  ----------------------------------------";

const CRgb kBlack{0, 0, 0};
const CRgb kBlue{0, 0, 250};
const CRgb kRed{250, 0, 0};

std::string format_int(const char* f, int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

std::string format_title(const std::string& s) {
  // Right-aligned in 12 characters; a longer title is kept whole.
  return s.size() >= 12 ? s : std::string(12 - s.size(), ' ') + s;
}

std::string structure_file_name(const CMesh3dData& m) {
  const CStageControl* c = m.StageControl();
  return c ? c->GetStructureFileName() : std::string();
}

}  // namespace

CDataPlatformModel::CDataPlatformModel() : CValueExtraction(ExtractionForm::DataPlatform) {}

// Gives null when there is no scene graph or its object 0 is not a CMesh3dData, so callers test
// the result before using it.
CMesh3dData* CDataPlatformModel::GetModel() const {
  return m_pSceneGraph ? dynamic_cast<CMesh3dData*>(m_pSceneGraph->GetSceneObject(0)) : nullptr;
}

int CDataPlatformModel::FirstStage() const {
  const CMesh3dData* m = GetModel();
  return m ? ModelFirstStage(*m) : 1;
}

// A job with first stage 3 and 4 stages ends at 6. Without a model the last stage is 0 and the
// first 1, which is an empty range.
int CDataPlatformModel::LastStage() const {
  const CMesh3dData* m = GetModel();
  return m ? ModelFirstStage(*m) + ModelStageCount(*m) - 1 : 0;
}

void CDataPlatformModel::CheckStageRange() {
  FitStageRange(m_nFromStage, m_nToStage, FirstStage(), LastStage(),
                [](const std::string& text) { ShowMessage(text); });
}

bool CDataPlatformModel::AnyIncluded() const {
  if (m_bIncludeLoadStages) return true;
  for (int k = 0; k < 5; ++k)
    if (m_bInclude[k]) return true;
  return false;
}

int CDataPlatformModel::IncludedCount() const {
  int n = m_bIncludeLoadStages ? 1 : 0;
  for (int k = 0; k < 5; ++k) n += m_bInclude[k] ? 1 : 0;
  return n;
}

// Stops at the first untitled column so that one call shows at most one message. The load-stage
// column has a fixed title and needs no test.
bool CDataPlatformModel::IncludedColumnsNamed() const {
  for (int k = 0; k < 5; ++k)
    if (m_bInclude[k] && m_strVarName[k].empty()) {
      ShowMessage(kNotSelected);
      return false;
    }
  return true;
}

// Does nothing outside the frame edition, where the extraction is given the stage index instead.
void CDataPlatformModel::LoadStageIndex(int i) {
  CMesh3dData* m = GetModel();
  if (m && m->GetStructureType() == kFrameEdition) m->ReadNextStageFile(i);
}

void CDataPlatformModel::RestoreStage(int index) {
  CMesh3dData* m = GetModel();
  if (!m || m->GetStructureType() != kFrameEdition) return;
  // A stage of the range that failed to load steps the current stage back;
  // the stage shown before the build is the one to return to.
  m->current_stage_index = index;
  if (CStageControl* sc = m->StageControl()) sc->SetCurrentStage(index);
  m->ReadNextStageFile(index);
}

void CDataPlatformModel::FillStageTable() {
  CMesh3dData* m = GetModel();
  if (!m) return;
  const bool k5 = m->GetStructureType() == kFrameEdition;
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    if (CPlotData* d = m->plot_data[0].GetAt(0)) {
      d->SetIncludeFlag(0, m_bIncludeLoadStages);
      for (int k = 1; k <= 5; ++k) {
        // Flags and names are indexed 0 to 5 with the load stage at 0, while items and codes have
        // no load-stage entry and are indexed 0 to 4.
        d->SetIncludeFlag(k, m_bInclude[k - 1]);
        d->SetVariableName(k, m_strVarName[k - 1]);
        d->SetItemNumber(k - 1, m_nItem[k - 1]);
        d->SetVariableCode(k - 1, m_nVarCode[k - 1]);
      }
      d->SetXAxisVariable(m_nXAxis);
    }
  }
  // This can change both bounds, so the first row and row count are stored only afterwards. The
  // table lock is released meanwhile and is not held while a message is shown.
  CheckStageRange();
  const int first = FirstStage();
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    if (CPlotData* d = m->plot_data[0].GetAt(0)) {
      d->SetFirstRow(m_nFromStage - first);
      // The count runs from row 0, not from the first row: stages 3 to 5 of a job starting at 1
      // give first row 2 and count 5.
      d->SetRowCount(m_nToStage - first + 1);
    }
  }

  // The stage lock is taken before the table lock, which is held only briefly inside the loop.
  // Keep that order, since taking them the other way round elsewhere could deadlock.
  std::lock_guard<std::recursive_mutex> stages(StageLoadMutex());
  // Must be read before the loop, because loading stages can move the current index.
  const int shown = m->current_stage_index;
  bool loaded = false;
  // A failure left over from an earlier build would otherwise end this one after its first row.
  m_bValueValid = 1;
  for (int i = m_nFromStage - first; i <= m_nToStage - first; ++i) {
    if (!AnyIncluded()) {
      ShowMessage(kNothingSelected);
      break;
    }
    if (k5) {
      LoadStageIndex(i);
      loaded = true;
    }
    float values[6] = {static_cast<float>(i + first)};
    // Column 0 always gets the stage number, even when the load-stage column is not included; a
    // variable column left out keeps what its row held.
    bool have[6] = {true};
    for (int k = 1; k <= 5; ++k) {
      if (!m_bInclude[k - 1]) continue;
      ExtractVariableValue(m_nItem[k - 1], m_nVarCode[k - 1], k5 ? 0 : i);
      values[k] = m_fValue;
      have[k] = true;
      // The frame edition skips the remaining columns after a failure. The row is still written
      // with the columns reached so far, and the test after the write then ends the build.
      if (k5 && !m_bValueValid) break;
    }
    {
      // Rows beyond the model's table are never written.
      std::lock_guard<std::mutex> lock(PlotTableMutex());
      if (CPlotRow* row = m->plot_rows[0].GetAt(i))
        for (int c = 0; c < 6; ++c)
          if (have[c]) row->SetValue(c, values[c]);
    }
    if (!m_bValueValid) break;
  }
  if (loaded) RestoreStage(shown);
}

// Expects the stage lock to be held and m_bValueValid to be set to 1 beforehand, as EachRangeRow
// does. The cells come in the same order as the titles: load stage first, then the included
// variables.
bool CDataPlatformModel::RowCells(int i, std::vector<std::string>& cells) {
  CMesh3dData* m = GetModel();
  const bool k5 = m && m->GetStructureType() == kFrameEdition;
  cells.clear();
  if (k5) LoadStageIndex(i);
  if (m_bIncludeLoadStages) cells.push_back(format_int("%12d", i + FirstStage()));
  // Every included column is extracted, also after one has failed.
  for (int k = 1; k <= 5; ++k) {
    if (!m_bInclude[k - 1]) continue;
    ExtractVariableValue(m_nItem[k - 1], m_nVarCode[k - 1], k5 ? 0 : i);
    cells.push_back(m_szValue);
  }
  return m_bValueValid != 0;
}

std::vector<CColouredText> CDataPlatformModel::GenerateData() {
  std::vector<CColouredText> out;
  CMesh3dData* m = GetModel();
  if (!m) return out;
  FillStageTable();
  if (!AnyIncluded()) {
    ShowMessage(kNothingSelected);
    return out;
  }
  if (!IncludedColumnsNamed()) return out;
  CheckStageRange();

  out.push_back({"\n", kBlack});
  out.push_back({std::string(kHyphens) + "\n", kBlue});
  out.push_back({"     Data Generated by Pelix\n", kBlue});
  out.push_back({"     Structure File Name: " + structure_file_name(*m) + "\n", kBlue});
  out.push_back({std::string(kHyphens) + "\n", kBlue});
  out.push_back({"\n", kBlack});
  std::string header;
  if (m_bIncludeLoadStages) header = "Load Stage";
  // The tab goes in only between titles, so the line neither starts nor ends with one, whichever
  // column comes first.
  for (int k = 0; k < 5; ++k)
    if (m_bInclude[k]) header += (header.empty() ? "" : "\t") + TitleWithUnit(m_strVarName[k], m_nVarCode[k]);
  out.push_back({header + "\n", kRed});
  out.push_back({"\n", kBlack});

  EachRangeRow([&](const std::vector<std::string>& cells) {
    std::string line;
    for (size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
    out.push_back({line + "\n", kBlack});
  });
  return out;
}

// Callers have already made sure that there is a model and that the bounds are checked. A row
// whose extraction failed is not passed on, and no later row is tried.
void CDataPlatformModel::EachRangeRow(const std::function<void(const std::vector<std::string>&)>& row) {
  CMesh3dData* m = GetModel();
  const int first = FirstStage();
  std::lock_guard<std::recursive_mutex> stages(StageLoadMutex());
  const int shown = m->current_stage_index;
  bool loaded = false;
  m_bValueValid = 1;
  std::vector<std::string> cells;
  for (int i = m_nFromStage - first; i <= m_nToStage - first; ++i) {
    // Set before the row is loaded, so the shown stage is restored even if the very first row
    // fails.
    loaded = loaded || m->GetStructureType() == kFrameEdition;
    if (!RowCells(i, cells)) break;
    row(cells);
  }
  if (loaded) RestoreStage(shown);
}

bool CDataPlatformModel::PrepareExport() {
  if (!GetModel()) return false;
  FillStageTable();
  if (!AnyIncluded()) {
    ShowMessage(kNothingSelected);
    return false;
  }
  return IncludedColumnsNamed();
}

bool CDataPlatformModel::CreateExcelFile(const std::string* chosen) {
  // A failed check stops here, before any file is touched.
  return PrepareExport() && WriteExcelFile(chosen);
}

bool CDataPlatformModel::WriteExcelFile(const std::string* chosen) {
  CMesh3dData* m = GetModel();
  if (!m) return false;
  if (!chosen) {
    ShowMessage(kNoFile);
    return false;
  }
  const std::string path = *chosen + ".xls";

  std::string text = "Structure File Name: " + structure_file_name(*m) + "\n";
  // Here every title and every cell is followed by a tab, the last one too, unlike the text block
  // of GenerateData.
  if (m_bIncludeLoadStages) text += format_title("Load Stage") + "\t";
  for (int k = 0; k < 5; ++k)
    if (m_bInclude[k]) text += format_title(TitleWithUnit(m_strVarName[k], m_nVarCode[k])) + "\t";
  text += "\n\n";
  CheckStageRange();
  EachRangeRow([&](const std::vector<std::string>& cells) {
    for (const std::string& c : cells) text += c + "\t";
    text += "\n";
  });

  // The text goes to a scratch file beside the target, which replaces the
  // target only once it is complete: a failed write leaves no partial file
  // and an existing file as it was.
  const std::string scratch = path + ".part";
  bool ok = false;
  {
    std::ofstream f(scratch, std::ios::binary | std::ios::trunc);
    if (f) {
      f << text;
      // Flushing pushes buffered text out now, so that a write error shows in the stream state
      // read on the next line. The enclosing block then closes the file before it is renamed.
      f.flush();
      ok = static_cast<bool>(f);
    }
  }
  // On POSIX a rename replaces an existing target in one step, provided both names are on the same
  // file system; the scratch name in the same folder serves that.
  if (ok) ok = std::rename(scratch.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(scratch.c_str());
    ShowMessage(path + " could not be written.");
    return false;
  }
  return true;
}

// The plot flag is set before the table is built. The checks at the end only report: they neither
// undo the table nor clear the flag.
void CDataPlatformModel::Plot() {
  CMesh3dData* m = GetModel();
  if (!m) return;
  {
    std::lock_guard<std::mutex> lock(PlotTableMutex());
    if (CPlotData* d = m->plot_data[0].GetAt(0)) d->SetPlotFlag(1);
  }
  FillStageTable();
  if (IncludedCount() < 2) ShowMessage(kTwoForPlot);
  IncludedColumnsNamed();
}

// Ticking column 2 disables the load-stage check and the other four X-axis checks, includes column
// 2 and makes it the x axis. Clearing it enables them again and returns x to column 0, but column
// 2 stays included.
void CDataPlatformModel::SetXAxis(int k, bool ticked) {
  if (k < 1 || k > 5) return;
  m_bXAxisTicked[k - 1] = ticked;
  m_bLoadStagesEnabled = !ticked;
  for (int j = 0; j < 5; ++j)
    if (j != k - 1) m_bXAxisEnabled[j] = !ticked;
  if (ticked) m_bInclude[k - 1] = 1;
  m_nXAxis = ticked ? k : 0;
}

// Reads m_bIncludeLoadStages as the state after the click, so the caller updates it first. Either
// way x goes back to the load-stage column.
void CDataPlatformModel::IncludeLoadStagesClicked() {
  for (bool& e : m_bXAxisEnabled) e = !m_bIncludeLoadStages;
  m_nXAxis = 0;
}

void CDataPlatformModel::SelectVariable(int k, bool confirmed, const std::string& name, int code) {
  if (k < 1 || k > 5) return;
  if (!confirmed) {
    // With its title empty, a column that is still included makes IncludedColumnsNamed fail until
    // a variable is chosen again.
    m_strVarName[k - 1].clear();
    return;
  }
  m_strVarName[k - 1] = name;
  m_nVarCode[k - 1] = code;
}
