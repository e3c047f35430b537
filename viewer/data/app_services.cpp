/*
 * Picks the message sink and viewer host for the calling thread: its own override first, then the
 * process-wide one, then a built-in default, so the getters always have an object to return.
 * Installed objects are held by plain pointer and not deleted here, so they must outlive their
 * use.
 */
#include "viewer/data/app_services.h"

#include <cstdio>

namespace {

class StderrSink : public CMessageSink {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

class HeadlessHost : public CViewerHost {
 public:
  bool HasActiveDocument() override { return false; }
  void StopPlayback() override {}
  CLoadStatus* CreateLoadStatus(CResultReader&, CMesh3dData&) override { return nullptr; }
  bool LoadStatusExists(CLoadStatus*) override { return false; }
  void DestroyLoadStatus(CLoadStatus*) override {}
  void Pause(int) override {}
};

StderrSink g_default_sink;
HeadlessHost g_default_host;
CMessageSink* g_sink = nullptr;
CViewerHost* g_host = nullptr;
// Starts null in each thread, so a worker without its own override uses the process-wide one.
thread_local CMessageSink* t_sink = nullptr;
thread_local CViewerHost* t_host = nullptr;

}  // namespace

void SetMessageSink(CMessageSink* sink) { g_sink = sink; }
void SetViewerHost(CViewerHost* host) { g_host = host; }
void SetThreadMessageSink(CMessageSink* sink) { t_sink = sink; }
CMessageSink& MessageSink() {
  if (t_sink) return *t_sink;
  return g_sink ? *g_sink : g_default_sink;
}
void SetThreadViewerHost(CViewerHost* host) { t_host = host; }
CViewerHost& ViewerHost() {
  if (t_host) return *t_host;
  return g_host ? *g_host : g_default_host;
}
