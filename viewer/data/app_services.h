// What the data layer asks of the application: message boxes, the
// load-status window of a load, the active document's playback state and a
// pause. The application installs its own implementations at start-up; until
// then (and in tests that install doubles) the defaults below apply: messages
// go to standard error, there is no active document and no status window, and
// pauses return at once.
#pragma once
#include <string>

class CResultReader;
class CMesh3dData;

// Modal message box with one OK button.
class CMessageSink {
 public:
  virtual ~CMessageSink() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

// The modeless load-status window: one line per file kind. Results: 1
// complete, 0 error (-1 on the load line leaves its text).
class CLoadStatus {
 public:
  virtual ~CLoadStatus() = default;
  virtual void SetJobFileStatus(int result) = 0;
  virtual void SetStatusEdition(int structure_type) = 0;
  virtual void SetStructureFileStatus(int result) = 0;
  virtual void SetLoadFileStatus(int result) = 0;
  virtual void SetResultFileStatus(int result) = 0;
  virtual void UpdateStatusLines() = 0;
};

class CViewerHost {
 public:
  virtual ~CViewerHost() = default;
  // True when the active window's document is a viewer document.
  virtual bool HasActiveDocument() = 0;
  // Stops automatic stage playback of the active document when its View
  // Options panel exists; nothing otherwise.
  virtual void StopPlayback() = 0;
  // Creates and shows the load-status window of a load (null: none).
  virtual CLoadStatus* CreateLoadStatus(CResultReader& loader, CMesh3dData& mesh) = 0;
  // The framework's check that the window still exists, and its destruction.
  virtual bool LoadStatusExists(CLoadStatus* window) = 0;
  virtual void DestroyLoadStatus(CLoadStatus* window) = 0;
  // The loader's pause at the end of a load (2,000 ms), so the user can read
  // the status lines.
  virtual void Pause(int ms) = 0;
};

// Installs the application's implementations (null restores the defaults).
void SetMessageSink(CMessageSink* sink);
void SetViewerHost(CViewerHost* host);
// A sink for the calling thread only (null removes it). A worker thread that
// reads stage files installs one, so that its messages reach the user through
// the user-interface thread instead of a window call from the worker.
void SetThreadMessageSink(CMessageSink* sink);
// The same for the host: a worker answers the host's questions itself.
void SetThreadViewerHost(CViewerHost* host);
CMessageSink& MessageSink();
CViewerHost& ViewerHost();
inline void ShowMessage(const std::string& text) { MessageSink().ShowMessage(text); }
