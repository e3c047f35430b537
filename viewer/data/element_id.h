// Member number <-> list index maps.
//
// Result files name members by number; the mesh's lists are in member index
// order. Ten maps exist (0-9); this viewer fills maps 0 and 5 with the member
// numbers by member index. An unallocated map has no entries; an allocated
// one starts with every entry -1 (no number). Lookups outside a map give -1.
#pragma once
#include <unordered_map>
#include <vector>

class CElementID {
 public:
  static constexpr int kMaps = 10;

  CElementID() = default;
  virtual ~CElementID() = default;

  // Allocates n entries of -1; false when the map is already allocated or n < 0.
  bool Allocate(int map, int n);
  int GetCount(int map) const;
  // Stores v at i; false when i is outside the map or the map is unallocated.
  bool Set(int map, int i, int v);
  // The value at i, or -1.
  int Get(int map, int i) const;
  // The smallest index holding v, or -1.
  int Find(int map, int v) const;
  bool IsAllocated(int map) const { return ok(map) && maps_[map].allocated; }

#define KX_ELEMENT_ID_MAP(k)                                   \
  bool Allocate##k(const int& n) { return Allocate(k, n); }    \
  int GetCount##k() const { return GetCount(k); }              \
  bool Set##k(const int& i, const int& v) { return Set(k, i, v); } \
  int Get##k(const int& i) const { return Get(k, i); }         \
  int Find##k(const int& v) const { return Find(k, v); }
  KX_ELEMENT_ID_MAP(0)
  KX_ELEMENT_ID_MAP(1)
  KX_ELEMENT_ID_MAP(2)
  KX_ELEMENT_ID_MAP(3)
  KX_ELEMENT_ID_MAP(4)
  KX_ELEMENT_ID_MAP(5)
  KX_ELEMENT_ID_MAP(6)
  KX_ELEMENT_ID_MAP(7)
  KX_ELEMENT_ID_MAP(8)
  KX_ELEMENT_ID_MAP(9)
#undef KX_ELEMENT_ID_MAP

 private:
  // The values by index, and for every value held the smallest index that
  // holds it, kept with every store so a lookup by number is one probe.
  struct Map {
    bool allocated = false;
    std::vector<int> values;
    std::unordered_map<int, int> first;
  };
  static bool ok(int map) { return map >= 0 && map < kMaps; }
  Map maps_[kMaps];
};
