// What the application reads of the scene layer's mesh.
#pragma once
#include <GL/gl.h>

class CMesh3d;
class CMesh3dData;
class CSceneGraph3d;

// A new drawing mesh for the job loader.
CMesh3dData* NewSceneMesh();
// Object 0 of a scene graph as the job's mesh, or null.
CMesh3d* SceneMesh(const CSceneGraph3d& graph);
// The in-scene x-y plot is requested (the view then draws no axis triad).
bool ScenePlotRequested(const CMesh3d* mesh);
int SceneStageFileCount(const CMesh3d* mesh);
// The outline-font lists of the current context; 0 when they cannot be made.
GLuint BuildSceneFontLists();
// Hands the outline-font base of the current context to the mesh.
void SetSceneFontBase(CMesh3d* mesh, GLuint base);
