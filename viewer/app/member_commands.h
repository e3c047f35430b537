// The main view's member commands: the layer and crack views of one output
// member with their member pickers, the section step buttons (and the three
// cut-plane buttons, which stay disabled), and the hotspot search with its
// dialog.
#pragma once
#include <ostream>
#include <string>

class CMirvakDoc;
class CMirvakView;

// Binds the commands and their update rules to the view.
void InstallMemberCommands(CMirvakView* view);

// The member-view and hotspot state of a job (nothing without one) and the
// camera and member-command rules of its main view (null: none), as
// "key = value" lines for the test probe's dump.
void DumpMemberViewState(std::ostream& out, CMirvakDoc* doc, CMirvakView* view);
// What a member layer or crack view on screen names: the view, its member
// and the load stage ("Layer view   Member 3   Load stage 7"), and the
// length of its scale bar in mm; false when no member view is drawn.
bool MemberViewCaption(CMirvakDoc& doc, std::string& caption, double& barMm);
// Draws the caption at the window's top left (window pixels w x h) and the
// scale bar under the member's drawing, in the scene's plane with the
// camera of the picture.
void DrawMemberViewCaption(CMirvakDoc& doc, int w, int h);
