// A reader of uncompressed 24-bit Windows bitmap files (BMP/DIB) for the
// scene's texture: width, height and RGB bytes, three per pixel, rows from the
// bottom up as GL expects them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct CBitmapImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Null for a null or empty name, a file that cannot be read, or a file that is
// not an uncompressed 24-bit bitmap of sensible size.
std::unique_ptr<CBitmapImage> LoadBitmapFile(const char* name);
