#include "viewer/res/icons.h"

#include <cstring>

namespace pelix_res {

const char* IconSvg(const std::string& name) {
  for (int i = 0; i < kIconSourceCount; ++i)
    if (name == kIconSources[i].name) return kIconSources[i].svg;
  return nullptr;
}

wxBitmapBundle IconBundle(const std::string& name, const wxSize& size) {
  const char* svg = IconSvg(name);
  if (!svg) return wxBitmapBundle();
  // FromSVG parses a copy of the text it is given (NanoSVG writes into it).
  return wxBitmapBundle::FromSVG(svg, size);
}

wxIconBundle ApplicationIcons() {
  wxIconBundle icons;
  const wxBitmapBundle b = IconBundle("pelix", wxSize(64, 64));
  if (!b.IsOk()) return icons;
  for (int s : {16, 24, 32, 48, 64}) {
    wxIcon icon;
    icon.CopyFromBitmap(b.GetBitmap(wxSize(s, s)));
    if (icon.IsOk()) icons.AddIcon(icon);
  }
  return icons;
}

}  // namespace pelix_res
