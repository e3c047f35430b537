// The Results and Structure menus of a job window.
#pragma once

#include <ostream>

class CMesh3d;
class CMirvakDoc;
class wxMenuBar;

// Inserts the two menus before Help, without the items a job of the
// structure type has no use for; nothing when the bar has them already.
void AppendJobMenus(wxMenuBar* bar, int structureType);
// Whether the update rule of a job-menu command enables it for the mesh.
bool JobMenuEnabled(const CMesh3d& mesh, int number);
// The display state of a job for the test probe's dump: stage, flags of the
// document and of its scene.
void DumpDisplayState(std::ostream& out, const CMirvakDoc& doc);
