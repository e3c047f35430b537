/*
 * Looks up the viewer's fixed texts in two constant tables, each searched front to back by number.
 * One table holds plain strings, returned whole; the other holds command prompts, which are cut at
 * their first line break into status text and tooltip. Prompt lookups first turn the wx command id
 * back into the number the table uses, while plain strings are looked up by the number as given.
 * An unknown number gives an empty string in both cases, so callers need no null check.
 */
#include "strings.h"

#include "ids.h"

namespace winui {

namespace {

// The text points to a string literal, so an entry owns nothing and the pointer stays valid for
// the whole run.
struct Entry {
  int id;
  const char* text;
};

// A line break has no special meaning in this table: entry 129 is handed out with all its breaks
// in place.
constexpr Entry kStrings[] = {
    {101, "Pause"},
    {105, "Play"},
    {106, "Back"},
    {108, "Show Next Yielding"},
    {114, "Load Stage"},
    {115, "Convergence Factor"},
    {116, "Applied Loads"},
    {117, "X and Y Deformations"},
    {118, "Active Node"},
    {128, "Pelix"},
    {129, "\nPelix\nPelix\nPelix Files (*.job)\n.job\nPelix.Document\nPelix Document"},
    {33089, "Analysis Mode and Elapsed Time"},
};

// Prompts by the framework's or the viewer's command number.
constexpr Entry kPrompts[] = {
    {57601, "Open an existing document\nOpen"},
    {57602, "Close the active document\nClose"},
    {57606, "Change the printing options\nPage Setup"},
    {57607, "Print the active document\nPrint"},
    {57609, "Display full pages\nPrint Preview"},
    {57616, "Open this document"},
    {57617, "Open this document"},
    {57618, "Open this document"},
    {57619, "Open this document"},
    {57620, "Open this document"},
    {57634, "Copy the selection and put it on the Clipboard"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
    {32811, "View background as custom color"},
    {32849, "Resume default view"},
    {32914, "XY plane view"},
    {32915, "XZ plane view"},
    {32916, "YZ plane view"},
    {32917, "Set custom camera view"},
    {32919, "Set deformation scale factor"},
    {32920, "Resume default scale factor (30.0)"},
    {32924, "Set crack view"},
    {32960, "XY section view at chosen Z coordinate\nSet XY section view"},
    {32961, "YZ section view at chosen X coordinate\nSet YZ section view"},
    {32962, "XZ section view at chosen Y coordinate\nSet XZ section view"},
    {32963, "Increase the section view increment\nIncrease view"},
    {32964, "Decrease the section view increment\nDecrease view"},
    {32965, "Start Hotspot dialog\nHotspot mode"},
    {32973, "Start data platform dialog\nData platform dialog"},
    {32977, "Toggle face fill\nToggle face fill"},
    {32978, "Toggle to/from 3D view\nToggle 3D view"},
    {32986, "Toggle navigation dialog\nNavigation dialog"},
    {32987, "Toggle legend dialog\nLegend dialog"},
    {32989, "Toggle Navigation Dialog\nNavigation Dialog"},
    {32991, "Toggle node feature\nToggle node feature"},
    {32996, "Layer view of selected output member/shell element\nLayer view"},
    {33050, "Enable or disable element visibility"},
    {33076, "Increase member number spacing\nIncrease member number spacing"},
    {33077, "Decrease member number spacing\nDecrease member number spacing"},
    {33078, "Increase node number spacing\nIncrease node number spacing"},
    {33079, "Decrease node number spacing\nDecrease node number spacing"},
    {33084, "Crack view of selected member"},
    {33086, "ViewOptions\nView Options"},
    {33087, "Deformed Frame View\n2D View"},
    {33088, "Footer Wide\nFooter Wide"},
    {33090, "Footer Narrow\nFooter Narrow"},
    {33091, "Plots\nPlots"},
    {33092, "Shear Diagram\nShear Diagram"},
    {33093, "Axial Diagram\nAxial Diagram"},
    {33095, "Moment Diagram\nMoment Diagram"},
};

// Linear search over the half-open range [begin, end). The order of the entries does not matter,
// but if a number occurred twice only the first entry would be found.
const char* Find(const Entry* begin, const Entry* end, int id) {
  for (const Entry* e = begin; e != end; ++e)
    if (e->id == id) return e->text;
  return nullptr;
}

// Returns the whole prompt, line break included; CommandStatusText and CommandToolTip each take
// their half from it.
std::string Prompt(int command) {
  // Menu ids differ from the numbers in kPrompts, so the id must be mapped back first: wxID_OPEN
  // becomes 57601, which finds "Open an existing document\nOpen".
  const int number = FrameworkNumber(command);
  const char* p = Find(std::begin(kPrompts), std::end(kPrompts), number);
  // A std::string must not be built from a null pointer, so a failed search is turned into an
  // empty text here.
  return p ? p : "";
}

}  // namespace

std::string LoadRcString(int id) {
  const char* s = Find(std::begin(kStrings), std::end(kStrings), id);
  return s ? s : "";
}

std::string CommandStatusText(int command) {
  const std::string p = Prompt(command);
  // Without a line break find gives npos, and substr(0, npos) is the whole prompt, as for 33084.
  return p.substr(0, p.find('\n'));
}

std::string CommandToolTip(int command) {
  const std::string p = Prompt(command);
  const size_t at = p.find('\n');
  // The npos test is needed because npos + 1 wraps to 0, which would return the whole prompt as
  // the tooltip. For 32965 the text after the break is "Hotspot mode".
  return at == std::string::npos ? std::string() : p.substr(at + 1);
}

}  // namespace winui
