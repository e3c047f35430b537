// Colours: the 256-entry contour colour table and the four-byte colour of the
// model records.
#pragma once
#include <cstdint>

// Red, green, blue and alpha bytes. A default colour is (0, 0, 0, 0); one
// built from red, green and blue is opaque (alpha 255).
class CRgba {
 public:
  CRgba() = default;
  CRgba(uint8_t r, uint8_t g, uint8_t b) { Set(r, g, b); }
  void Set(uint8_t r, uint8_t g, uint8_t b) {
    r_ = r;
    g_ = g;
    b_ = b;
    a_ = 255;
  }
  void Assign(const CRgba& o) { *this = o; }
  uint8_t GetRed() const { return r_; }
  uint8_t GetGreen() const { return g_; }
  uint8_t GetBlue() const { return b_; }
  uint8_t GetAlpha() const { return a_; }

 private:
  uint8_t r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

// A value scaled to an entry index 0..255 becomes a contour colour through
// this table. Colours are set at a few key entries and filled in between by
// straight-line interpolation in single precision, truncated toward zero.
// A new table is the grey ramp; BuildSpectrum gives the default contour scale
// blue - cyan - green - yellow - orange - dark red - red.
class CSpectrumTable {
 public:
  CSpectrumTable() { BuildGreyRamp(); }
  void BuildGreyRamp();
  int BuildSpectrum();
  // Entry i, the index taken as a byte (300 reads entry 44).
  uint8_t GetRed(int i) const { return red_[static_cast<uint8_t>(i)]; }
  uint8_t GetGreen(int i) const { return green_[static_cast<uint8_t>(i)]; }
  uint8_t GetBlue(int i) const { return blue_[static_cast<uint8_t>(i)]; }
  int GetKeyCount() const { return key_count_; }
  uint8_t GetKey(int k) const { return key_list_[k & 255]; }
  bool IsKey(int i) const { return key_mark_[i & 255] != 0; }

  void ResetKeys();
  int CollectKeys();
  int InterpolateKeys();

 private:
  void SetKey(int i, uint8_t r, uint8_t g, uint8_t b);

  uint8_t red_[256] = {};
  uint8_t green_[256] = {};
  uint8_t blue_[256] = {};
  uint8_t key_mark_[256] = {};
  uint8_t key_list_[256] = {};
  int entry_count_ = 256;
  int key_count_ = 0;
};
