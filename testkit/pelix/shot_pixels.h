// Test support: counting the pixels of one colour in a PNG screenshot.
#pragma once
#include <wx/image.h>

#include <string>

namespace kxtest {

// Pixels of exactly this colour in the PNG; -1 when it does not load.
inline int CountColour(const std::string& png, unsigned char r, unsigned char g, unsigned char b) {
  wxImage img;
  if (!img.LoadFile(png, wxBITMAP_TYPE_PNG)) return -1;
  int n = 0;
  const unsigned char* p = img.GetData();
  for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i, p += 3)
    if (p[0] == r && p[1] == g && p[2] == b) ++n;
  return n;
}

}  // namespace kxtest
