// The main frame: menus of the no-job state, the main toolbar, the seven
// status panes and the job windows (tabs on GTK).
#pragma once
#include <wx/docmdi.h>
#include <wx/timer.h>

#include <string>
#include <vector>

#include "frame_services.h"

class CSceneGraph3d;
class CMirvakView;

class CMainFrame : public wxDocMDIParentFrame, public CFrameServices {
 public:
  CMainFrame(wxDocManager* manager, const wxString& title);
  ~CMainFrame() override;

  // Rewrites the pane widths and panes 1 to 6 from the active job's scene;
  // nothing without an active job.
  void UpdateStatusPanes() override;
  // What the documents and tool windows ask of the frame.
  CMirvakDoc* ActiveDocument() override;
  void JobLoaded(CMirvakDoc& doc) override;
  wxView* ActiveMainView() override;
  bool AnswersViewOptions(const wxView& view) override;
  bool LeaveMemberView(CMirvakDoc& doc) override;
  wxWindow* MainWindow() override { return this; }
  void CreatePlotWindows(CMirvakDoc& doc) override;
  void DestroyPlotWindows(CMirvakDoc& doc) override;
  void OpenViewOptions(CMirvakDoc& doc) override;
  void ViewOptionsFollow(CMirvakDoc& doc, PanelCue cue) override;
  // Extra windows on the active document, made by the plot code.
  void OpenPlotterView(bool closeActive);
  void OpenDetailedView(bool closeActive, CMirvakView* view);

  // The toolbar's command ids in button order (separators left out).
  static const std::vector<int>& ToolbarCommands();
  CSceneGraph3d* GetStatusSceneGraph() const { return m_pSceneGraph; }
  // The font of the status bar.
  const wxFont& StatusFont() const { return m_statusFont; }

  // Builds a menu bar: the no-job menu (128), or a job window's menu (129).
  static wxMenuBar* BuildMenuBar(bool jobWindow, wxDocManager* manager, std::vector<wxMenu*>& historyMenus);

 private:
  void CreateMainToolBar();
  void CreateStatusPanes();
  void OnToggleStatusBar(wxCommandEvent& event);
  void OnUpdateToggleStatusBar(wxUpdateUIEvent& event);
  void OnToggleToolBar(wxCommandEvent& event);
  void OnUpdateToggleToolBar(wxUpdateUIEvent& event);
  void OnIdleTimer(wxTimerEvent& event);
  void OnClose(wxCloseEvent& event);

  CSceneGraph3d* m_pSceneGraph = nullptr;
  wxFont m_statusFont;
  wxTimer m_idleTimer;
  std::vector<wxMenu*> m_historyMenus;
  wxDECLARE_EVENT_TABLE();
};

CMainFrame* GetMainFrame();
