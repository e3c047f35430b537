// Layer geometry records and the records of the other editions of the
// analysis program.
//
// CK5StructList: one member end and concrete layer of the frame edition, at
// whose point the hotspot drawing marks hits. The other editions' records are
// created and destroyed with the mesh and never filled in this viewer.
#pragma once

struct CK5StructList {
  int member_number = 1;
  int layer_number = 1;
  int node_index = 1;
  float x = 0, y = 0, z = 0;
  float width = 1.0f;      // Wc, mm
  float thickness = 1.0f;  // Dc, mm
};

struct CK2StructList {
  int i1 = 1, i2 = 2, i3 = 1;
  float x = 0, y = 0;
  float r = 1.0f;
};
struct CK3StructList {
  int i1 = 1, i2 = 2, i3 = 1, i4 = 2, i5 = 1;
  float x = 0, y = 0, z = 0;
};
struct CK4StructList {
  int i1 = 1, i2 = 1, i3 = 1, i4 = 1;
  float x = 0, y = 0, z = 0;
};
struct CK6StructList {
  int i1 = 1, i2 = 2, i3 = 1;
  float x = 0, y = 0, z = 0;
};

template <int Words, int OneAt = -1>
class CVitalSigns {
 public:
  CVitalSigns() {
    if (OneAt >= 0) w_[OneAt] = 1;
  }
  virtual ~CVitalSigns() = default;
  int GetWord(int i) const { return i >= 0 && i < Words ? w_[i] : 0; }

 private:
  int w_[Words] = {};
};
class CVitalSignsKX2 : public CVitalSigns<10> {};
class CVitalSignsKX3 : public CVitalSigns<11, 4> {};
class CVitalSignsKX4 : public CVitalSigns<10> {};
class CVitalSignsKX6 : public CVitalSigns<10> {};
class CLayerVitalSignsKX4 : public CVitalSigns<15> {};
