// Owned record lists of the viewer's data layer.
//
// A record list is an ordered array of owned pointers: a reader sizes it (new
// slots hold no record), stores a record at an index (the record that held the
// slot is released) and reads the record at an index. Reads outside the list
// give null, so a lookup with a stale or bad index finds nothing instead of
// touching memory it does not own.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class CRecordList {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // Grows or shrinks to n slots; records beyond n are released.
  void SetSize(int n) { items_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  // Takes ownership of r; a slot outside the list releases r and stores nothing.
  bool SetAt(int i, T* r) {
    if (i < 0 || i >= GetSize()) {
      delete r;
      return false;
    }
    items_[static_cast<size_t>(i)].reset(r);
    return true;
  }
  bool SetAt(int i, std::unique_ptr<T> r) { return SetAt(i, r.release()); }
  // Appends r (owned) and returns its index.
  int Add(T* r) {
    items_.emplace_back(r);
    return GetSize() - 1;
  }
  T* GetAt(int i) const { return i >= 0 && i < GetSize() ? items_[static_cast<size_t>(i)].get() : nullptr; }
  T* operator[](int i) const { return GetAt(i); }
  // Makes this list a deep copy of o (records are copied, not shared).
  void CopyFrom(const CRecordList& o) {
    items_.clear();
    items_.resize(o.items_.size());
    for (size_t i = 0; i < o.items_.size(); ++i)
      if (o.items_[i]) items_[i] = std::make_unique<T>(*o.items_[i]);
  }
  // Releases every record and empties the list.
  void RemoveAll() {
    items_.clear();
    items_.shrink_to_fit();
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};
