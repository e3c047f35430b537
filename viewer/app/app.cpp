#include "app.h"
#include "childfrm.h"

#include <GL/freeglut.h>
#include <wx/filefn.h>
#include <wx/config.h>
#include <wx/dnd.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <cmath>
#include <cstdlib>

#include "about_dlg.h"
#include "doc.h"
#include "mainfrm.h"
#include "platform/winui/ids.h"
#include "platform/winui/probe.h"
#include "platform/winui/strings.h"
#include "probe_host.h"
#include "services.h"
#include "splash.h"
#include "view.h"

const float PI_F = static_cast<float>(std::acos(-1.0));
const float DEG_TO_RAD = PI_F / 180.0f;
const float RAD_TO_DEG = 180.0f / PI_F;

wxIMPLEMENT_APP(CMirvakApp);

wxBEGIN_EVENT_TABLE(CMirvakApp, wxApp)
  EVT_MENU(wxID_ABOUT, CMirvakApp::OnAppAbout)
wxEND_EVENT_TABLE()

namespace {

constexpr int kRecentFiles = 5;
const char* const kRegistryKey = "Local AppWizard-Generated Applications";
const char* const kRecentFileSection = "/Recent File List";

// The recent-file list holds five jobs, each shown with its folder (every
// job file is called KOLVEX.JOB). The history is made in Initialize(), which
// must run after construction for the override to be called.
class CDocManager : public wxDocManager {
 public:
  CDocManager() : wxDocManager(0, false) {}
  void ActivateView(wxView* view, bool activate) override {
    wxDocManager::ActivateView(view, activate);
    if (activate && view)
      if (auto* doc = dynamic_cast<CMirvakDoc*>(view->GetDocument())) ShowToolWindowsOf(doc);
  }
  wxFileHistory* OnCreateFileHistory() override {
    auto* h = new wxFileHistory(kRecentFiles, wxID_FILE1);
    h->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    return h;
  }
};

class JobDropTarget : public wxFileDropTarget {
 public:
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    for (const wxString& f : files) wxGetApp().OpenJob(f.ToStdString());
    return true;
  }
};

}  // namespace

bool CMirvakApp::OnInit() {
  // The command line is not parsed for a file to open: a job named alone on
  // it is not opened (the Windows shell's switches have no meaning here).
  SetVendorName(kRegistryKey);
  SetAppName(wxString::FromUTF8(winui::LoadRcString(128)));
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  const wxString configDir = wxStandardPaths::Get().GetUserConfigDir();
  if (!wxFileName::DirExists(configDir)) wxFileName::Mkdir(configDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  wxConfigBase::Set(new wxConfig(GetAppName(), GetVendorName()));

  m_docManager = new CDocManager;
  m_docManager->Initialize();
  // File Open starts in the folder Pelix was started in, as the Windows file
  // dialog does, so a job that framecore has just run there is the first
  // thing the dialog lists (GTK's own default is the recent-files page).
  m_docManager->SetLastDirectory(wxGetCwd());
  wxConfigBase* config = wxConfigBase::Get();
  config->SetPath(kRecentFileSection);
  m_docManager->FileHistoryLoad(*config);
  config->SetPath("/");

  new wxDocTemplate(m_docManager, "Pelix Files (*.job)", "*.job;*.JOB", "", "job", "Pelix Document", "Pelix View",
                    wxCLASSINFO(CMirvakDoc), wxCLASSINFO(CMirvakView));

  wxImage::AddHandler(new wxPNGHandler);
  InstallDataServices();
  winui::TestProbe* probe = winui::TestProbe::Start(&PelixProbeHost());

  m_pMainFrame = new CMainFrame(m_docManager, wxString::FromUTF8(winui::LoadRcString(128)));
  SetTopWindow(m_pMainFrame);
  m_pMainFrame->SetDropTarget(new JobDropTarget);
  m_pMainFrame->Maximize(true);
  m_pMainFrame->Show(true);
  m_pMainFrame->Update();
  // The splash stays above the frame that was shown after it.
  if (CFirstDialog* splash = FirstDialog()) splash->Raise();

  static char name[] = "fake";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  glutInit(&argc, argv);

  if (probe) probe->Run();
  return true;
}

int CMirvakApp::OnExit() {
  if (m_docManager) {
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(kRecentFileSection);
    m_docManager->FileHistorySave(*config);
    config->SetPath("/");
    config->Flush();
    delete m_docManager;
    m_docManager = nullptr;
  }
  RemoveDataServices();
  ReleaseSharedGL();
  winui::TestProbe::Stop();
  delete wxConfigBase::Set(nullptr);
  return wxApp::OnExit();
}

int CMirvakApp::FilterEvent(wxEvent& event) {
  if (HideFirstDialogOnInput(event)) return Event_Processed;
  return Event_Skip;
}

bool CMirvakApp::OpenJob(const std::string& path) {
  if (!m_docManager) return false;
  m_docManager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
  return true;
}

void CMirvakApp::OnAppAbout(wxCommandEvent&) {
  CAboutDlg dlg(m_pMainFrame);
  dlg.ShowModal();
}
