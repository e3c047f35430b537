/*
 * Keeps the values of each map beside a hash table from value to smallest index and updates both
 * in every store. Until Allocate has succeeded on a map, Set gives false and Get and Find give -1.
 */
#include "viewer/data/element_id.h"

#include <cstddef>
#include <new>

bool CElementID::Allocate(int map, int n) {
  if (!ok(map) || maps_[map].allocated || n < 0) return false;
  try {
    maps_[map].values.assign(static_cast<size_t>(n), -1);
    maps_[map].first.clear();
    if (n > 0) maps_[map].first[-1] = 0;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set last, so a failed allocation leaves the map unallocated and Allocate can be tried again.
  maps_[map].allocated = true;
  return true;
}

int CElementID::GetCount(int map) const { return ok(map) ? static_cast<int>(maps_[map].values.size()) : 0; }

bool CElementID::Set(int map, int i, int v) {
  if (!ok(map) || !maps_[map].allocated || i < 0 || i >= GetCount(map)) return false;
  Map& m = maps_[map];
  const int old = m.values[static_cast<size_t>(i)];
  if (old == v) return true;
  m.values[static_cast<size_t>(i)] = v;
  // The old value's first index moves on when it was this one: any other
  // index holding it lies after i.
  auto at = m.first.find(old);
  if (at != m.first.end() && at->second == i) {
    // With values 7, 7, 9, storing 5 at index 0 moves the entry of 7 on to 1; had no other 7 been
    // left, its entry would go and Find would give -1.
    size_t k = static_cast<size_t>(i) + 1;
    while (k < m.values.size() && m.values[k] != old) ++k;
    if (k < m.values.size())
      at->second = static_cast<int>(k);
    else
      m.first.erase(at);
  }
  auto [it, inserted] = m.first.emplace(v, i);
  if (!inserted && i < it->second) it->second = i;
  return true;
}

int CElementID::Get(int map, int i) const {
  if (!ok(map) || !maps_[map].allocated || i < 0 || i >= GetCount(map)) return -1;
  return maps_[map].values[static_cast<size_t>(i)];
}

int CElementID::Find(int map, int v) const {
  if (!ok(map) || !maps_[map].allocated) return -1;
  const auto it = maps_[map].first.find(v);
  return it == maps_[map].first.end() ? -1 : it->second;
}
