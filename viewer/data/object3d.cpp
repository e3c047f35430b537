/*
 * Keeps scene objects in order and draws them by calling the virtual BuildList of each. The
 * graph's own BuildList only marks the scene as built, and Draw calls it while that flag is unset.
 */
#include "viewer/data/object3d.h"

#include "viewer/data/app_services.h"
#include "viewer/data/mesh_data.h"

int CObject3d::BuildList() {
  ShowMessage("CObject3d::BuildList : virtual function");
  return 1;
}

CSceneGraph3d::~CSceneGraph3d() {
  // The mesh gives up its results before clear() deletes the objects.
  if (!objects_.empty())
    if (auto* mesh = dynamic_cast<CMesh3dData*>(objects_[0].get())) mesh->ReleaseResults();
  objects_.clear();
}

int CSceneGraph3d::AddObject(CObject3d* object) {
  objects_.emplace_back(object);
  return GetObjectCount() - 1;
}

CObject3d* CSceneGraph3d::GetSceneObject(int index) const {
  return index >= 0 && index < GetObjectCount() ? objects_[static_cast<size_t>(index)].get() : nullptr;
}

int CSceneGraph3d::BuildList() {
  built_ = 1;
  return 1;
}

void CSceneGraph3d::Draw() {
  if (!built_) BuildList();
  const int n = GetObjectCount();
  for (int i = 0; i < n; ++i) objects_[static_cast<size_t>(i)]->BuildList();
}

void CSceneGraph3d::DrawOverlay(int) { Draw(); }
