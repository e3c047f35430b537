// The data platform without its window: up to five result variables (code,
// title, item) and the load-stage column turned into a table over a range of
// load stages, the coloured text block of Generate Data, the tab-separated
// ".xls" export and the checks of the Plot request.
//
// The table lives in the model: its first plot definition and that
// definition's rows (row i = stage index i, column 0 the stage number,
// columns 1-5 the variables). The frame edition holds one stage at a time,
// so a build loads each stage of the range in turn and extracts from slot 0;
// afterwards the stage that was loaded before is read back, so the picture
// and the model's records agree again.
//
// Messages go through the data layer's message sink. Stage loads hold
// StageLoadMutex() and writes of the plot definition PlotTableMutex(), so a
// history-plot pass and the platform never load stages or write the table at
// the same time.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "viewer/plots/plot_canvas.h"
#include "viewer/plots/value_extract.h"

class CMesh3dData;

// One piece of text appended in one colour.
struct CColouredText {
  std::string text;
  CRgb colour;
};

class CDataPlatformModel : public CValueExtraction {
 public:
  CDataPlatformModel();

  CMesh3dData* GetModel() const;
  // The job's first stage number and its last (first + count - 1; the frame
  // edition counts its stage files).
  int FirstStage() const;
  int LastStage() const;

  // The last stage is checked first, then the first; each bad bound is
  // reported with "Incorrect Load Stage No." and corrected.
  void CheckStageRange();
  // Builds the table into the model's first plot definition and rows.
  void FillStageTable();
  // Generate Data: the table, then the checks, then the block of text to
  // append (empty when a check failed).
  std::vector<CColouredText> GenerateData();
  // Create Excel File: the table and the checks, then the file. chosen is
  // the name the save dialog returned, null when it was not confirmed;
  // ".xls" is appended to it. Returns true when a file was written.
  bool CreateExcelFile(const std::string* chosen);
  // The two halves, for the window's save dialog between them: the table
  // and the checks (false: reported, no dialog), then the file.
  bool PrepareExport();
  bool WriteExcelFile(const std::string* chosen);
  // Plot: plot flag, the table, then the checks of a plot.
  void Plot();

  // The X-axis check of column k (1-5) ticked or cleared, and the "Include
  // Load Stages" check clicked: the x-axis column and which checks are
  // enabled.
  void SetXAxis(int k, bool ticked);
  void IncludeLoadStagesClicked();

  // Column k (1-5) from the Select Variable dialog: a confirmed choice sets
  // title and code; a cancel empties the title and keeps the code.
  void SelectVariable(int k, bool confirmed, const std::string& name, int code);

  int m_nVarCode[5] = {};
  std::string m_strVarName[5];
  int m_nItem[5] = {1, 1, 1, 1, 1};
  int m_bIncludeLoadStages = 0;
  int m_nFromStage = 1;
  int m_nToStage = 1;
  int m_bInclude[5] = {};
  // The column the plots use as x (0 the load-stage column). One per
  // platform, so the choice of one job never moves into another's plots.
  int m_nXAxis = 0;
  // Enable states of the "Include Load Stages" check and the five X-axis
  // checks, and the X-axis checks' ticks.
  bool m_bLoadStagesEnabled = true;
  bool m_bXAxisEnabled[5] = {true, true, true, true, true};
  bool m_bXAxisTicked[5] = {};

 private:
  bool AnyIncluded() const;
  // The first included column whose title is empty: one message.
  bool IncludedColumnsNamed() const;
  int IncludedCount() const;
  // The cells of row i of the range (stage number and value texts), or
  // false when an extraction failed.
  bool RowCells(int i, std::vector<std::string>& cells);
  // The cells of each row of the range in turn, under the stage lock, up to
  // the first failed extraction; the shown stage is restored afterwards
  // where rows were loaded for it.
  void EachRangeRow(const std::function<void(const std::vector<std::string>&)>& row);
  void LoadStageIndex(int i);
  void RestoreStage(int index);
};

// The save dialog's filter, the messages and the banner texts.
extern const char kExcelFilter[];
