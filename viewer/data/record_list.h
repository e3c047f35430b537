// Owned record lists of the viewer's data layer.
//
// A record list is an ordered array of owned pointers: a reader sizes it (new
// slots hold no record), stores a record at an index (the record that held the
// slot is released) and reads the record at an index. Reads outside the list
// give null, so a lookup with a stale or bad index finds nothing instead of
// touching memory it does not own.
//
// Slots may also share one record: the all-zero record of their type, which
// the layer lists hold for every member without results (most of the members
// of a large frame, in every stage). Such slots read that record; it is never
// released, and a writer makes its slot hold a record of its own first.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class CRecordList {
  // The one shared record of the type, made from the first prototype given.
  static std::atomic<T*>& SharedRecord() {
    static std::atomic<T*> shared{nullptr};
    return shared;
  }
  static T* MakeShared(const T& prototype) {
    static T* made = [&] {
      T* r = new T(prototype);
      SharedRecord().store(r);
      return r;
    }();
    return made;
  }
  struct Release {
    void operator()(T* r) const {
      if (r != SharedRecord().load(std::memory_order_relaxed)) delete r;
    }
  };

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
  // Makes slot i hold the type's shared record (made from the prototype the
  // first time; every caller gives the same all-zero record).
  bool ShareAt(int i, const T& prototype) {
    if (i < 0 || i >= GetSize()) return false;
    items_[static_cast<size_t>(i)].reset(MakeShared(prototype));
    return true;
  }
  bool IsShared(int i) const {
    const T* r = GetAt(i);
    return r && r == SharedRecord().load(std::memory_order_relaxed);
  }
  T* GetAt(int i) const { return i >= 0 && i < GetSize() ? items_[static_cast<size_t>(i)].get() : nullptr; }
  T* operator[](int i) const { return GetAt(i); }
  // Makes this list a deep copy of o (records are copied, not shared; a slot
  // holding the shared zero record holds it in the copy too).
  void CopyFrom(const CRecordList& o) {
    items_.clear();
    items_.resize(o.items_.size());
    const T* shared = SharedRecord().load(std::memory_order_relaxed);
    for (size_t i = 0; i < o.items_.size(); ++i)
      if (const T* r = o.items_[i].get()) items_[i].reset(r == shared ? const_cast<T*>(r) : new T(*r));
  }
  // Releases every record and empties the list.
  void RemoveAll() {
    items_.clear();
    items_.shrink_to_fit();
  }

 private:
  std::vector<std::unique_ptr<T, Release>> items_;
};
