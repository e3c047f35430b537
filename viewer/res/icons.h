// The viewer's icons: SVG sources compiled in (viewer/res/icons), looked up
// by name and rendered by wx at the size asked for.
#pragma once
#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>

#include <string>

namespace pelix_res {

struct IconSource {
  const char* name;
  const char* svg;
};
extern const IconSource kIconSources[];
extern const int kIconSourceCount;

// The SVG text of an icon, or null for a name without one.
const char* IconSvg(const std::string& name);
// The icon as a bundle whose default size is `size`; an empty bundle for a
// name without one.
wxBitmapBundle IconBundle(const std::string& name, const wxSize& size);
// The application's icon (the main window, the data platform).
wxIconBundle ApplicationIcons();

}  // namespace pelix_res
