// What a job's document and its tool windows ask of the main frame: the
// active job, the status bar, the job's own windows and views, the tool
// windows above the document, and the window the tool windows stand over.
// The main frame implements it; without a main frame (before it is made,
// once it is going) the answers are "none" and the requests do nothing.
#pragma once

class CMirvakDoc;
class wxView;
class wxWindow;

class CFrameServices {
 public:
  virtual ~CFrameServices() = default;
  // The document of the active job window when it is a loaded viewer
  // document, else null.
  virtual CMirvakDoc* ActiveDocument() = 0;
  // Rewrites the status panes from the active job's scene (nothing without
  // an active job).
  virtual void UpdateStatusPanes() = 0;
  // The job has loaded: the first update of its main views, and the job
  // menus in their windows.
  virtual void JobLoaded(CMirvakDoc& doc) = 0;
  // The main view of the active job window, or null.
  virtual wxView* ActiveMainView() = 0;
  // Whether the view answers View Options itself (the main view and the
  // detail view do; the plotter view leaves it to its document).
  virtual bool AnswersViewOptions(const wxView& view) = 0;
  // Back from a member layer or crack view to the frame view, in the job's
  // main view; false when no member view was shown.
  virtual bool LeaveMemberView(CMirvakDoc& doc) = 0;
  // The window the tool windows belong to and are placed over, or null.
  virtual wxWindow* MainWindow() = 0;

  // The job's data platform and Axis Change dialog: made (hidden) when its
  // plot settings are set up, destroyed with the document.
  virtual void CreatePlotWindows(CMirvakDoc& doc) = 0;
  virtual void DestroyPlotWindows(CMirvakDoc& doc) = 0;
  // The document's View Options command: the job's panel, over its main
  // view, opened when it has none and shown and raised when it has one.
  virtual void OpenViewOptions(CMirvakDoc& doc) = 0;
  // What the job's View Options panel follows (nothing without one): a
  // stage change, and the three steps of a switch of the 2-D frame view
  // (before it with a force diagram on, once the view flag has changed, at
  // the end).
  enum class PanelCue { kStageChanged, kBeforeFrameSwitch, kFrameSwitched, kAfterFrameSwitch };
  virtual void ViewOptionsFollow(CMirvakDoc& doc, PanelCue cue) = 0;
};

// The main frame's services, or the inert ones while there is no main frame.
CFrameServices& FrameServices();
