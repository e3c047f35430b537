// Scene objects and the document's scene graph. No drawing happens here: a
// scene object draws itself in BuildList, which the scene layer overrides.
#pragma once
#include <memory>
#include <vector>

class CObject3d {
 public:
  CObject3d() = default;
  virtual ~CObject3d() = default;
  CObject3d(const CObject3d&) = delete;
  CObject3d& operator=(const CObject3d&) = delete;
  // Draws the object. The base version reports that it was not overridden
  // and returns 1.
  virtual int BuildList();
};

// Ordered scene objects of a document. Object 0 is the loaded job's mesh. The
// scene graph owns its objects: its destruction releases the mesh's records
// and then deletes every object.
class CSceneGraph3d {
 public:
  CSceneGraph3d() = default;
  virtual ~CSceneGraph3d();
  CSceneGraph3d(const CSceneGraph3d&) = delete;
  CSceneGraph3d& operator=(const CSceneGraph3d&) = delete;

  // Appends (and takes ownership of) an object; returns its index.
  int AddObject(CObject3d* object);
  // The object at index, or null outside the array.
  CObject3d* GetSceneObject(int index) const;
  int GetObjectCount() const { return static_cast<int>(objects_.size()); }
  // Sets the built flag; returns 1.
  virtual int BuildList();
  // Builds the scene once, then asks every object to draw itself.
  void Draw();
  // The wire-frame overlay pass: the same steps; the type does not matter.
  void DrawOverlay(int object_type);
  int IsBuilt() const { return built_; }

 private:
  std::vector<std::unique_ptr<CObject3d>> objects_;
  int built_ = 0;
};
