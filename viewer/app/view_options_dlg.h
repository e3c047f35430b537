// The View Options panel of a job: load stage stepping and playback, restraint
// size, wire-frame thickness, labels, the deformation and diagram scale, the
// options of the 2-D deformed frame view and the Show Next Yielding search.
// Each panel belongs to the document and view that opened it (weak
// references) and acts on that job only; its check boxes mirror flags of the
// document, so a new panel shows what the last one left.
#pragma once
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <string>

#include "platform/winui/timer.h"
#include "viewer/scene/view_options.h"

class CMirvakDoc;
class CMirvakView;
class CMesh3d;

class CViewOptions : public wxDialog, public CViewOptionsPanel {
 public:
  static constexpr int kPlayPeriodMs = 50;
  CViewOptions(CMirvakDoc* doc, CMirvakView* view);
  ~CViewOptions() override;
  // Makes the window, fills it from the document and the scene and
  // registers the panel with both.
  bool Create();

  void ApplyViewOptions();
  void RefreshViewOptions();
  void StepForward();
  void StepBack();
  void SetPlayingBack(bool on);
  void UpdateStageDisplay();
  void EnableDeformedViewOptions();
  // Sets the mirrored boxes from the document's flags: all of them when the
  // panel opens; only the labels and materials, which the document's own
  // commands change behind the panel, otherwise.
  void SyncFromDocument(bool all = true);
  bool IsPlayingForward() const { return m_bPlaying; }
  bool IsPlayingBack() const { return m_bPlayingBack; }

  // What the scene reads and changes.
  int GetLayerLines() const override { return m_bLayerLines; }
  bool IsNextYieldingArmed() const override { return m_bYieldSearch; }
  void SetNextYieldingArmed(bool armed) override { m_bYieldSearch = armed; }
  void SetNextYieldingText(const std::string& text) override;
  void SetPlaying(int playing) override;
  int GetDiagramValues() const override { return m_bDiagramValues; }
  float GetDiagramScale() const override { return m_fDiagramScale; }

  // What the force-diagram commands touch: a check box's state (the one the
  // next apply reads), a control's enabling and the stage box's text.
  bool IsChecked(int id) { return Check(id) != 0; }
  void SetChecked(int id, bool checked) { SetCheck(id, checked ? 1 : 0); }
  void EnableItem(int id, bool enabled) { EnableControl(id, enabled); }
  std::string GetStageText() const;
  void SetStageText(const std::string& text);

 private:
  CMesh3d* Mesh() const;
  // Data exchange of every control in the panel's order; false when an
  // entry was refused (with the framework's message). A refused entry stops
  // the exchange there: the controls before it are taken, the fields after
  // it keep their values. Within one user action the message is shown once:
  // a later read in the same action leaves the fields as the first read set
  // them (the handlers' own changes go to the fields as well).
  bool Exchange(bool save);
  // One user action (a click, a key, a timer tick) of the panel.
  struct Action {
    explicit Action(CViewOptions& p) : panel(p) {
      if (panel.m_nActionDepth++ == 0) panel.m_bActionRefused = false;
    }
    ~Action() { --panel.m_nActionDepth; }
    CViewOptions& panel;
  };
  int m_nActionDepth = 0;
  bool m_bActionRefused = false;
  int& Check(int id);
  void SetCheck(int id, int v);
  void EnableControl(int id, bool on);
  void SetEditText(int id, const std::string& text);
  void SetButtonText(int id, const std::string& text);
  bool ApplyPercent(float remembered);

  void OnApply(wxCommandEvent&);
  void OnCancel(wxCommandEvent&);
  void OnClose(wxCloseEvent&);
  void OnShow(wxShowEvent&);
  void OnCheck(wxCommandEvent&);
  void OnButton(wxCommandEvent&);
  void OnTimer(wxTimerEvent&);
  void OnCharHook(wxKeyEvent&);
  void OnRestraintStep(bool larger);
  void OnSetScale();
  void OnShowNextYielding();
  void StopTimers();

  wxWeakRef<CMirvakDoc> m_doc;
  wxWeakRef<CMirvakView> m_view;
  winui::WindowTimer m_forward, m_backward;
  // Check states by position in the exchange order.
  int m_checks[28] = {};
  int m_bLayerLines = 0;
  int m_bDiagramValues = 0;
  float m_fDiagramScale = 0.0f;
  float m_fYieldPercent = 80.0f;
  int m_nStage = 1;
  bool m_bPlaying = false, m_bPlayingBack = false;
  bool m_bYieldSearch = false;
  // Set while a step (and any message box it shows) runs: timer ticks that
  // arrive meanwhile are dropped, so boxes never stack.
  bool m_bStepping = false;
};

// The job's panel, when it has a live one.
CViewOptions* ViewOptionsOf(CMirvakDoc& doc);
// Opens a panel for the document and its view; the view's View Options
// command closes an open one instead.
CViewOptions* OpenViewOptions(CMirvakDoc& doc, CMirvakView* view);
// The document's View Options command: the job's panel, over its main view,
// opened when it has none and shown and raised when it has one.
CViewOptions* OpenViewOptionsOfDocument(CMirvakDoc& doc);
void ToggleViewOptions(CMirvakDoc& doc, CMirvakView* view);

// What the document's stage steps and its 2-D frame view switch tell the
// job's panel (nothing without one): the stage now shown; before the
// switch, with a force diagram on, the panel's stage and options applied;
// after the view flag has changed, the deformed-view options matched and,
// until the document's first Info legend has closed itself, the legend
// opened; at the end, the panel's boxes matched to the document and applied.
void ViewOptionsStageChanged(CMirvakDoc& doc);
void ViewOptionsBeforeFrameSwitch(CMirvakDoc& doc);
void ViewOptionsFrameSwitched(CMirvakDoc& doc);
void ViewOptionsAfterFrameSwitch(CMirvakDoc& doc);
