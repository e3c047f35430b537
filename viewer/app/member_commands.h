// The main view's member commands: the layer and crack views of one output
// member with their member pickers, the section step buttons (and the three
// cut-plane buttons, which stay disabled), and the hotspot search with its
// dialog.
#pragma once
#include <ostream>

class CMirvakView;

// Binds the commands and their update rules to the view.
void InstallMemberCommands(CMirvakView* view);

// The member-view and hotspot state of the active job, as "key = value"
// lines for the test probe's dump.
void DumpMemberViewState(std::ostream& out);
