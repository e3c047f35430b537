// The viewer's application object.
#pragma once
#include <wx/app.h>
#include <wx/docview.h>

class CMainFrame;

class CMirvakApp : public wxApp {
 public:
  bool OnInit() override;
  int OnExit() override;
  // Swallows the first key or mouse-button press while the splash window
  // is up, and closes the splash.
  int FilterEvent(wxEvent& event) override;

  wxDocManager* GetDocManager() const { return m_docManager; }
  CMainFrame* GetMainFrame() const { return m_pMainFrame; }
  // Opens a job file as a new document (drag and drop, the probe).
  bool OpenJob(const std::string& path);

 private:
  void OnAppAbout(wxCommandEvent& event);

  wxDocManager* m_docManager = nullptr;
  CMainFrame* m_pMainFrame = nullptr;
  wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(CMirvakApp);

// Single-precision constants of the drawing code.
extern const float PI_F;
extern const float DEG_TO_RAD;
extern const float RAD_TO_DEG;
