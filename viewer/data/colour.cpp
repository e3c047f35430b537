/*
 * Fills the three 256-byte colour channels from a few key entries. A build marks the keys and sets
 * their colours, CollectKeys lists the marks in ascending order, and InterpolateKeys then rewrites
 * the entries between neighbours in that list, so it must run last.
 */
#include "viewer/data/colour.h"

void CSpectrumTable::SetKey(int i, uint8_t r, uint8_t g, uint8_t b) {
  key_mark_[i] = 1;
  red_[i] = r;
  green_[i] = g;
  blue_[i] = b;
}

int CSpectrumTable::CollectKeys() {
  // Both ends are marked whatever else is, so no entry lies outside a pair of keys.
  key_mark_[0] = 1;
  key_mark_[entry_count_ - 1] = 1;
  key_count_ = 0;
  for (int i = 0; i < entry_count_; ++i)
    if (key_mark_[i]) key_list_[key_count_++] = static_cast<uint8_t>(i);
  return 1;
}

void CSpectrumTable::ResetKeys() {
  for (auto& m : key_mark_) m = 0;
  CollectKeys();
}

int CSpectrumTable::InterpolateKeys() {
  uint8_t* channels[3] = {red_, green_, blue_};
  for (uint8_t* v : channels) {
    for (int k = 0; k + 1 < key_count_; ++k) {
      const int a = key_list_[k];
      const int e = key_list_[k + 1];
      // Single precision throughout, truncated toward zero.
      const float slope = static_cast<float>(v[e] - v[a]) / static_cast<float>(e - a);
      const float intercept = static_cast<float>(v[a]) - static_cast<float>(a) * slope;
      // Entry e is left to the next pair, so the last key keeps its set colour. From 0 at entry 0
      // to 254 at entry 48, entry 10 gives 52.9 and stores 52.
      for (int i = a; i < e; ++i) {
        const float value = static_cast<float>(i) * slope + intercept;
        v[i] = static_cast<uint8_t>(static_cast<int>(value));
      }
    }
  }
  return 1;
}

void CSpectrumTable::BuildGreyRamp() {
  entry_count_ = 256;
  ResetKeys();
  red_[0] = green_[0] = blue_[0] = 0;
  red_[255] = green_[255] = blue_[255] = 255;
  InterpolateKeys();
}

int CSpectrumTable::BuildSpectrum() {
  entry_count_ = 256;
  ResetKeys();
  SetKey(0, 0, 0, 255);      // blue
  SetKey(48, 0, 254, 255);   // cyan
  SetKey(96, 0, 254, 0);     // green
  SetKey(144, 255, 255, 0);  // yellow
  SetKey(192, 255, 126, 0);  // orange
  SetKey(240, 128, 0, 0);    // dark red
  SetKey(255, 255, 0, 0);    // red
  CollectKeys();
  InterpolateKeys();
  return 1;
}
