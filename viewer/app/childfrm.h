// A job window: a child frame of the main frame holding one view of a
// document, with its own menu bar.
#pragma once
#include <wx/docmdi.h>

#include <vector>

class CMirvakDoc;

// A job's tool windows stand over its own windows only: when a view of
// another job becomes the active one, those shown go away, and the new
// job's come back as they were. Called on every view activation.
void ShowToolWindowsOf(CMirvakDoc* job);

class CChildFrame : public wxDocMDIChildFrame {
 public:
  CChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent);
  ~CChildFrame() override;
  // The caption: the document's full path, or its title when it has none;
  // the main frame's title names the document.
  void OnUpdateFrameTitle();
  // The job window's own menu bar, made once the job is loaded (a window
  // whose load fails never gets one).
  void BuildJobMenuBar();

 private:
  void OnCloseWindow(wxCloseEvent& event);
  void OnActivate(wxActivateEvent& event);
  std::vector<wxMenu*> m_historyMenus;
  wxDocManager* m_pHistoryManager = nullptr;
  wxDECLARE_EVENT_TABLE();
};
