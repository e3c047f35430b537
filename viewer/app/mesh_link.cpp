/*
 * Bridges application calls to the scene layer's mesh and font lists, with a null mesh answered by
 * false, zero or no action.
 */
#include "mesh_link.h"

#include "viewer/data/object3d.h"
#include "viewer/scene/mesh.h"
#include "viewer/scene/textfont.h"

CMesh3dData* NewSceneMesh() { return new CMesh3d; }

// The cast gives null when object 0 is missing or of another type.
CMesh3d* SceneMesh(const CSceneGraph3d& graph) { return dynamic_cast<CMesh3d*>(graph.GetSceneObject(0)); }

bool ScenePlotRequested(const CMesh3d* mesh) {
  if (!mesh) return false;
  const CPlotData* p = mesh->plot_data[0].GetAt(0);
  return p && p->GetPlotFlag() == 1;
}

int SceneStageFileCount(const CMesh3d* mesh) { return mesh ? mesh->stage_file_count : 0; }

GLuint BuildSceneFontLists() { return scene::BuildOutlineFontLists(); }

void SetSceneFontBase(CMesh3d* mesh, GLuint base) {
  if (mesh) mesh->SetOutlineFontBase(base);
}
