/*
 * Reads a whole bitmap into memory, checks its header fields and size, and converts the pixels to
 * tightly packed RGB. U32 and U16 assemble little-endian numbers from bytes, so the result does
 * not depend on the host's byte order. LoadBitmapFile returns null at the first check that fails
 * and allocates the image after the last one.
 */
#include "bitmapfile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Reads at .. at + 3 without a bounds check, so the caller must have checked the buffer's size
// first.
std::uint32_t U32(const std::vector<char>& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::vector<char>& b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

}  // namespace

std::unique_ptr<CBitmapImage> LoadBitmapFile(const char* name) {
  if (!name || !*name) return nullptr;
  std::ifstream in(name, std::ios::binary);
  if (!in) return nullptr;
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // File header (14 bytes), then an info header of at least 40 bytes.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return nullptr;
  std::uint32_t offset = U32(b, 10);
  std::uint32_t infoSize = U32(b, 14);
  if (infoSize < 40) return nullptr;
  std::int32_t w = std::int32_t(U32(b, 18));
  std::int32_t h = std::int32_t(U32(b, 22));
  if (U16(b, 26) != 1 || U16(b, 28) != 24 || U32(b, 30) != 0) return nullptr;
  bool topDown = h < 0;
  if (topDown) h = -h;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  // Stored rows are padded to a multiple of 4 bytes: w = 3 gives (9 + 3) / 4 * 4 = 12.
  std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
  // The offset is compared first so that the unsigned subtraction cannot wrap.
  if (offset > b.size() || b.size() - offset < stride * std::size_t(h)) return nullptr;
  auto img = std::make_unique<CBitmapImage>();
  img->width = w;
  img->height = h;
  img->rgb.resize(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    // A top-down file is read from its last row, so output row 0 is the bottom one.
    int src = topDown ? h - 1 - y : y;
    const char* row = b.data() + offset + stride * src;
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = &img->rgb[(std::size_t(y) * w + x) * 3];
      px[0] = std::uint8_t(row[x * 3 + 2]);
      px[1] = std::uint8_t(row[x * 3 + 1]);
      px[2] = std::uint8_t(row[x * 3 + 0]);
    }
  }
  return img;
}
