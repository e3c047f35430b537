/*
 * Connects the data layer and the scene to the application through a message sink, a viewer host
 * and a scene host, each a single static object. InstallDataServices registers their addresses and
 * RemoveDataServices replaces them with null. For a load, the viewer host opens a status window
 * and hands the loader a handle that refers to the dialog weakly, so status calls made after the
 * window has gone do nothing. The host owns the handles and recognises them by address until
 * DestroyLoadStatus drops them.
 */
#include "services.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "doc.h"
#include "loadstatus_dlg.h"
#include "platform/winui/message.h"
#include "platform/winui/probe.h"
#include "viewer/data/app_services.h"
#include "viewer/scene/scene_host.h"
#include "frame_services.h"
#include "view_options_dlg.h"

namespace {

class AppMessageSink : public CMessageSink {
 public:
  void ShowMessage(const std::string& text) override { winui::ShowMessage(text); }
};

// The loader's handle on its status window; the window itself may be gone
// (closed by the user or destroyed), which the handle notices.
class LoadStatusHandle : public CLoadStatus {
 public:
  explicit LoadStatusHandle(CLoadStatusDlg* dlg) : dlg_(dlg) {}
  CLoadStatusDlg* Window() const { return dlg_.get(); }
  void SetJobFileStatus(int r) override {
    if (dlg_) dlg_->SetJobFileStatus(r);
  }
  void SetStatusEdition(int t) override {
    if (dlg_) dlg_->SetStatusEdition(t);
  }
  void SetStructureFileStatus(int r) override {
    if (dlg_) dlg_->SetStructureFileStatus(r);
  }
  void SetLoadFileStatus(int r) override {
    if (dlg_) dlg_->SetLoadFileStatus(r);
  }
  void SetResultFileStatus(int r) override {
    if (dlg_) dlg_->SetResultFileStatus(r);
  }
  void UpdateStatusLines() override {
    if (dlg_) dlg_->UpdateStatusLines();
  }

 private:
  wxWeakRef<CLoadStatusDlg> dlg_;
};

class AppViewerHost : public CViewerHost {
 public:
  bool HasActiveDocument() override { return GetActiveMirvakDoc() != nullptr; }
  void StopPlayback() override {
    if (CMirvakDoc* doc = GetActiveMirvakDoc())
      if (CViewOptions* panel = ViewOptionsOf(*doc)) panel->SetPlaying(0);
  }
  CLoadStatus* CreateLoadStatus(CResultReader& loader, CMesh3dData& mesh) override {
    auto* dlg = new CLoadStatusDlg(&loader, &mesh, nullptr);
    if (!dlg->Create()) {
      delete dlg;
      return nullptr;
    }
    dlg->Show();
    // Paints the window now instead of at the next turn of the event loop.
    dlg->Update();
    auto handle = std::make_unique<LoadStatusHandle>(dlg);
    // Taken before the move, which leaves handle empty; the object itself stays at the same
    // address inside the set.
    CLoadStatus* p = handle.get();
    handles_.insert(std::move(handle));
    return p;
  }
  bool LoadStatusExists(CLoadStatus* window) override {
    LoadStatusHandle* h = Find(window);
    // False for a pointer the host does not know and also for a known handle whose window has
    // gone.
    return h && h->Window();
  }
  void DestroyLoadStatus(CLoadStatus* window) override {
    LoadStatusHandle* h = Find(window);
    if (!h) return;
    // The window may have gone already; the handle is erased in either case.
    if (CLoadStatusDlg* dlg = h->Window()) dlg->DestroyWindow();
    for (auto it = handles_.begin(); it != handles_.end(); ++it)
      if (it->get() == h) {
        handles_.erase(it);
        break;
      }
  }
  void Pause(int ms) override {
    const int pause = LoadPauseMs(ms);
    // A negative value must not reach the cast, which would turn it into a huge unsigned wait.
    if (pause > 0) wxMilliSleep(static_cast<unsigned long>(pause));
  }

 private:
  // Compares addresses without dereferencing window, so an unknown or null pointer gives null.
  LoadStatusHandle* Find(CLoadStatus* window) const {
    for (const auto& h : handles_)
      if (h.get() == window) return h.get();
    return nullptr;
  }
  std::set<std::unique_ptr<LoadStatusHandle>> handles_;
};

// Every display-list build ends with the status panes rewritten.
class AppSceneHost : public CSceneHost {
 public:
  void UpdateStatusPanes(CMesh3d&) override {
    FrameServices().UpdateStatusPanes();
  }
};

AppMessageSink g_sink;
AppViewerHost g_host;
AppSceneHost g_sceneHost;

}  // namespace

int LoadPauseMs(int requested) {
  if (winui::TestProbe::Get())
    if (const char* s = std::getenv("PELIX_LOAD_PAUSE_MS")) {
      char* end = nullptr;
      const long v = std::strtol(s, &end, 10);
      // The whole string must be a number, and it can only shorten the pause. With 1000 requested,
      // "200" gives 200 and "0" gives 0, while "50ms", "-5" and "2000" leave 1000.
      if (end != s && *end == '\0' && v >= 0 && v < requested) return static_cast<int>(v);
    }
  return requested;
}

void InstallDataServices() {
  SetMessageSink(&g_sink);
  SetViewerHost(&g_host);
  SetSceneHost(&g_sceneHost);
}

void RemoveDataServices() {
  SetMessageSink(nullptr);
  SetViewerHost(nullptr);
  SetSceneHost(nullptr);
}
