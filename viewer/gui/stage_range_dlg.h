// The modal "Load Stage Range" dialog the job loader can ask before it reads
// a large job's stage files: it warns of the job's size and lets the user
// load a range of stages, the first stage of the job alone (Escape), or
// node data only. The answer goes into the mesh's stage control and the two
// node-data-only flags.
#pragma once
#include <wx/dialog.h>

class CMesh3d;
class CResultReader;

class CLoadStageRangeDlg : public wxDialog {
 public:
  enum : int {
    IDD = 247,
    IDC_WARNING = 1448,
    IDC_FIRST_OF_JOB = 1446,
    IDC_LAST_OF_JOB = 1447,
    IDC_FROM = 1444,
    IDC_TO = 1445,
    IDC_NODE_DATA_ONLY = 1503,
  };

  CLoadStageRangeDlg(CResultReader* reader, CMesh3d* mesh, const int* elementCount, wxWindow* parent = nullptr);

  void OnInitDialog();
  // "Load All Data" and Enter.
  void OnOK();
  // Escape: the range's first stage alone.
  void OnCancel();
  void OnLoadNodeDataOnly();

  CResultReader* m_pReader;
  CMesh3d* m_pMesh;
  int m_nStageCount = 0;
  int m_nElementCount = 0;
  int m_nLastStage = 0;
  int m_nFirstStage = 0;

 private:
  // Reads and stores the range; false (after the framework's message) when
  // an edit holds no integer.
  bool AcceptRange();
};
