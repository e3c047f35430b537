// Command, control and pane identifiers of the viewer. Commands are known by
// their numbers (the string table, the probe and the tests use them); the wx
// id of a command is its number when that is a valid wx menu id, the
// framework's commands map to wx's standard ids, and the viewer's commands
// from 32768 on (above wx's largest menu id, 32766) and the two bar toggles
// move to a block of their own.
#pragma once
#include <wx/defs.h>

namespace winui {

// First wx id of the moved command block; number n >= 32768 has id
// kMovedCommandBase + (n - 32768), the bar toggles 59392/59393 take
// kBarToggleBase and kBarToggleBase + 1.
constexpr int kMovedCommandBase = 20000;
constexpr int kBarToggleBase = 21500;
constexpr int CommandId(int number) {
  return number == 59392 || number == 59393 ? kBarToggleBase + (number - 59392)
         : number >= 32768 && number < 33792 ? kMovedCommandBase + (number - 32768)
                                              : number;
}

// Framework commands.
enum : int {
  ID_FILE_OPEN = wxID_OPEN,               // 57601
  ID_FILE_CLOSE = wxID_CLOSE,             // 57602
  ID_FILE_PRINT_SETUP = wxID_PRINT_SETUP,  // 57606
  ID_FILE_PRINT = wxID_PRINT,              // 57607
  ID_FILE_PRINT_PREVIEW = wxID_PREVIEW,    // 57609
  ID_FILE_MRU_FILE1 = wxID_FILE1,          // 57616 onward
  ID_EDIT_COPY = wxID_COPY,                // 57634
  ID_APP_ABOUT = wxID_ABOUT,               // 57664
  ID_APP_EXIT = wxID_EXIT,                 // 57665
  ID_VIEW_TOOLBAR = CommandId(59392),
  ID_VIEW_STATUS_BAR = CommandId(59393),
};

// The framework's numbers of the commands above, as the viewer's tables and
// the test probe name them.
int FrameworkNumber(int wxId);
// The wx id of a command number (a framework number or one of the viewer's).
int CommandFromNumber(int number);

// Viewer commands of the main toolbar and the menus.
enum : int {
  ID_SECTION_XY = CommandId(32960),
  ID_SECTION_YZ = CommandId(32961),
  ID_SECTION_XZ = CommandId(32962),
  ID_SECTION_INCREASE = CommandId(32963),
  ID_SECTION_DECREASE = CommandId(32964),
  ID_HOTSPOT = CommandId(32965),
  ID_DATA_PLATFORM = CommandId(32973),
  ID_TOGGLE_FACE_FILL = CommandId(32977),
  ID_TOGGLE_3D_VIEW = CommandId(32978),
  ID_NAVIGATION_DIALOG = CommandId(32986),
  ID_TOGGLE_LEGEND = CommandId(32987),
  ID_VIDEO_RECORDER = CommandId(32989),
  ID_TOGGLE_NODE_FEATURE = CommandId(32991),
  ID_LAYER_VIEW = CommandId(32996),
  ID_MEMBER_SPACING_UP = CommandId(33076),
  ID_MEMBER_SPACING_DOWN = CommandId(33077),
  ID_NODE_SPACING_UP = CommandId(33078),
  ID_NODE_SPACING_DOWN = CommandId(33079),
  ID_CRACK_VIEW = CommandId(33084),
  ID_VIEW_OPTIONS = CommandId(33086),
  ID_FRAME_VIEW_2D = CommandId(33087),
  ID_FOOTER_WIDE = CommandId(33088),
  ID_FOOTER_NARROW = CommandId(33090),
  ID_PLOTS = CommandId(33091),
  ID_SHEAR_DIAGRAM = CommandId(33092),
  ID_AXIAL_DIAGRAM = CommandId(33093),
  ID_MOMENT_DIAGRAM = CommandId(33095),
};

// Status-bar indicators (string ids of the panes' initial texts).
enum : int {
  ID_INDICATOR_STAGE = 114,
  ID_INDICATOR_CONVERGENCE = 115,
  ID_INDICATOR_LOADS = 116,
  ID_INDICATOR_DEFORMATIONS = 117,
  ID_INDICATOR_NODE = 118,
  ID_INDICATOR_MODE = 33089,
};

// Controls of the load status dialog.
enum : int {
  IDC_LOAD_JOB = 1505,
  IDC_LOAD_STRUCTURE = 1506,
  IDC_LOAD_LOADS = 1507,
  IDC_LOAD_RESULTS = 1508,
  IDC_LOAD_EDITION4 = 1509,
};

// Resource numbers.
enum : int {
  IDR_MAINFRAME = 128,
  IDR_JOBTYPE = 129,
  IDD_ABOUTBOX = 100,
  IDD_LOAD_STATUS = 260,
  IDB_SPLASH = 199,
};

// Window timers.
enum : int {
  TIMER_MAINFRAME_IDLE = 100,
  TIMER_SPLASH = 1,
  TIMER_LOAD_STATUS = 292,
};

}  // namespace winui
