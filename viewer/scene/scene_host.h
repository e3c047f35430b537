// What the mesh scene asks of the application: the main frame's status-bar
// refresh after every display-list build. The application installs its own
// host at start-up; until then (and in tests that install doubles) nothing
// happens. Message boxes go through the data layer's message sink.
#pragma once

class CMesh3d;

class CSceneHost {
 public:
  virtual ~CSceneHost() = default;
  // Rewrites the main frame's status panes from the mesh just built.
  virtual void UpdateStatusPanes(CMesh3d& mesh) {}
};

// Installs the application's host (null restores the default).
void SetSceneHost(CSceneHost* host);
CSceneHost& SceneHost();
