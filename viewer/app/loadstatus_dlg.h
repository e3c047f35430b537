// The modeless load status window (dialog 260) the job loader drives.
#pragma once
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <string>

#include "load_status_lines.h"

class CResultReader;
class CMesh3dData;

class CLoadStatusDlg : public wxDialog {
 public:
  CLoadStatusDlg(CResultReader* loader, CMesh3dData* mesh, wxWindow* parent);
  ~CLoadStatusDlg() override;
  // Creates the window (hidden) and runs its initialisation.
  bool Create();

  void SetJobFileStatus(int result);
  void SetStatusEdition(int edition);
  void UpdateStatusLines();
  void SetStructureFileStatus(int result);
  void SetLoadFileStatus(int result);
  void SetResultFileStatus(int result);
  // Stops timer 292 and destroys the window.
  void DestroyWindow();

  const pelix::LoadStatusLines& Lines() const { return m_lines; }

  // The lines of the last load status window, as it showed them last (kept
  // for the test probe after the window is gone).
  static const pelix::LoadStatusLines& LastLines();
  static bool LastWindowOpen();

 private:
  void OnInitDialog();
  void OnTimer(wxTimerEvent& event);
  void UpdateControls();

  CResultReader* m_pLoader;
  CMesh3dData* m_pMesh;
  pelix::LoadStatusLines m_lines;
  wxStaticText* m_pText[pelix::LoadStatusLines::kLineCount] = {};
  wxTimer m_timer;
  bool m_bCounted = false;
};
