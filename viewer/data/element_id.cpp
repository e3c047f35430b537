#include "viewer/data/element_id.h"

#include <cstddef>
#include <new>

bool CElementID::Allocate(int map, int n) {
  if (!ok(map) || maps_[map].allocated || n < 0) return false;
  try {
    maps_[map].values.assign(static_cast<size_t>(n), -1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  maps_[map].allocated = true;
  return true;
}

int CElementID::GetCount(int map) const { return ok(map) ? static_cast<int>(maps_[map].values.size()) : 0; }

bool CElementID::Set(int map, int i, int v) {
  if (!ok(map) || !maps_[map].allocated || i < 0 || i >= GetCount(map)) return false;
  maps_[map].values[static_cast<size_t>(i)] = v;
  return true;
}

int CElementID::Get(int map, int i) const {
  if (!ok(map) || !maps_[map].allocated || i < 0 || i >= GetCount(map)) return -1;
  return maps_[map].values[static_cast<size_t>(i)];
}

int CElementID::Find(int map, int v) const {
  if (!ok(map) || !maps_[map].allocated) return -1;
  const auto& vals = maps_[map].values;
  for (size_t i = 0; i < vals.size(); ++i)
    if (vals[i] == v) return static_cast<int>(i);
  return -1;
}
