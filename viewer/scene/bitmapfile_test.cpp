/*
 * Checks the bitmap reader against files built in memory and written to temporary paths. Bitmap
 * composes header and pixels with Put32 and Put16, TempFile puts the bytes on disk for the length
 * of a test, and LoadBitmapFile reads them back.
 */
#include "bitmapfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Put32(std::vector<char>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& b, std::uint16_t v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char(v >> 8));
}

// A 24-bit bottom-up bitmap of w x h whose pixel (x, y) from the bottom is
// (x, y, 200) in RGB, stored as BGR rows padded to 4 bytes.
std::vector<char> Bitmap(int w, int h, std::uint16_t bits = 24) {
  const int stride = (w * 3 + 3) / 4 * 4;
  std::vector<char> b = {'B', 'M'};
  Put32(b, 54 + stride * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, std::uint32_t(w));
  Put32(b, std::uint32_t(h));
  Put16(b, 1);
  Put16(b, bits);
  // Six zero fields complete the 40-byte info header; the first is the compression field, which
  // the reader requires to be 0.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      b.push_back(char(200));
      b.push_back(char(y));
      b.push_back(char(x));
    }
    for (int p = w * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

struct TempFile {
  std::string path;
  explicit TempFile(const std::vector<char>& bytes) {
    char tmpl[] = "/tmp/kxbmpXXXXXX";
    int fd = ::mkstemp(tmpl);
    ::close(fd);
    // mkstemp has replaced the X characters in tmpl with the name it created.
    path = tmpl;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the reader opens the path.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  ~TempFile() { ::unlink(path.c_str()); }
};

}  // namespace

TEST(BitmapFile, ReadsA24BitBitmapAsRgbRowsFromTheBottom) {
  TempFile f(Bitmap(3, 2));  // a 9-byte row padded to 12
  auto img = LoadBitmapFile(f.path.c_str());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 3);
  EXPECT_EQ(img->height, 2);
  // 3 x 2 pixels of 3 bytes; the row padding is not kept.
  ASSERT_EQ(img->rgb.size(), 18u);
  // Pixel (2, 1): red 2, green 1, blue 200.
  const std::uint8_t* p = &img->rgb[(1 * 3 + 2) * 3];
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 1);
  EXPECT_EQ(p[2], 200);
}

TEST(BitmapFile, RefusesWhatItCannotRead) {
  EXPECT_FALSE(LoadBitmapFile(nullptr));
  EXPECT_FALSE(LoadBitmapFile(""));
  EXPECT_FALSE(LoadBitmapFile("/nonexistent/texture.bmp"));
  // Just the bit-count field differs from a readable file.
  TempFile eightBit(Bitmap(2, 2, 8));
  EXPECT_FALSE(LoadBitmapFile(eightBit.path.c_str()));
  std::vector<char> cut = Bitmap(4, 4);
  // The 4 x 4 file has 54 + 48 bytes; 43 pixel bytes remain where 48 are needed.
  cut.resize(cut.size() - 5);
  TempFile truncated(cut);
  EXPECT_FALSE(LoadBitmapFile(truncated.path.c_str()));
  // 100 bytes pass the length check, so the missing BM signature is what refuses this file.
  TempFile text(std::vector<char>(100, 'x'));
  EXPECT_FALSE(LoadBitmapFile(text.path.c_str()));
}
