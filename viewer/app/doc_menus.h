// The Results, Structure and Window menus of a job window, and the main
// view's commands in its View menu.
#pragma once

#include <ostream>

class CMesh3d;
class CMirvakDoc;
class wxMenuBar;

// Inserts the two menus before Help, without the items a job of the
// structure type has no use for; nothing when the bar has them already.
void AppendJobMenus(wxMenuBar* bar, int structureType);
// The main view's camera, scale and crack-view commands at the end of the
// View menu, and the Window menu with Background Color before Help (the
// main view's window only); nothing when the bar has them already.
void AppendViewCommands(wxMenuBar* bar, int structureType);
// Whether the update rule of a job-menu command enables it for the mesh.
bool JobMenuEnabled(const CMesh3d& mesh, int number);
// The display state of a job for the test probe's dump: stage, flags of the
// document and of its scene.
void DumpDisplayState(std::ostream& out, const CMirvakDoc& doc);
