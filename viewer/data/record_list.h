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
//
// A list given a block length b is a block table instead (the layer lists:
// b = the layers of one member in one stage with their minimum and maximum).
// Its records live in one array, a block of b records at a time, and an index
// of one entry per block says where each block starts, or that the block reads
// the shared zero record, or nothing. A block is made whole (all zero) when a
// record of it is first written, so a table of a large frame costs its blocks'
// records and four bytes per member and stage, not a pointer and an allocation
// per record. Reads and bounds are those of the pointer list.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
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
  int GetSize() const { return block_ ? size_ : static_cast<int>(items_.size()); }
  bool IsEmpty() const { return GetSize() == 0; }
  // Grows or shrinks to n slots; records beyond n are released.
  void SetSize(int n) {
    if (n < 0) n = 0;
    if (!block_) {
      items_.resize(static_cast<size_t>(n));
      return;
    }
    if (n == 0) return RemoveAll();
    size_ = n;
    start_.resize(static_cast<size_t>((n + block_ - 1) / block_), kNone);
  }
  // Takes ownership of r; a slot outside the list releases r and stores nothing.
  // In a block table the record is copied into the slot's block (a null r
  // makes the slot read nothing when blocks are single records, else zero).
  bool SetAt(int i, T* r) {
    if (i < 0 || i >= GetSize()) {
      delete r;
      return false;
    }
    if (!block_) {
      items_[static_cast<size_t>(i)].reset(r);
      return true;
    }
    if (!r && block_ == 1) {
      start_[static_cast<size_t>(i)] = kNone;
      return true;
    }
    const std::unique_ptr<T> owned(r);
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
      T* at = OwnAt(i);
      *at = r ? *r : T();
    }
    return true;
  }
  bool SetAt(int i, std::unique_ptr<T> r) { return SetAt(i, r.release()); }
  // Appends r (owned) and returns its index.
  int Add(T* r) {
    if (block_) {
      SetSize(size_ + 1);
      SetAt(size_ - 1, r);
      return size_ - 1;
    }
    items_.emplace_back(r);
    return GetSize() - 1;
  }
  // Makes slot i hold the type's shared record (made from the prototype the
  // first time; every caller gives the same all-zero record). In a block
  // table a slot whose block has records of its own gets a zero record.
  bool ShareAt(int i, const T& prototype) {
    if (i < 0 || i >= GetSize()) return false;
    T* shared = MakeShared(prototype);
    if (!block_) {
      items_[static_cast<size_t>(i)].reset(shared);
      return true;
    }
    int32_t& s = start_[static_cast<size_t>(i / block_)];
    if (s >= 0)
      records_[static_cast<size_t>(s + i % block_)] = *shared;
    else
      s = kShared;
    return true;
  }
  bool IsShared(int i) const {
    if (block_) return i >= 0 && i < size_ && start_[static_cast<size_t>(i / block_)] == kShared;
    const T* r = GetAt(i);
    return r && r == SharedRecord().load(std::memory_order_relaxed);
  }
  T* GetAt(int i) const {
    if (!block_) return i >= 0 && i < GetSize() ? items_[static_cast<size_t>(i)].get() : nullptr;
    if (i < 0 || i >= size_) return nullptr;
    const int32_t s = start_[static_cast<size_t>(i / block_)];
    if (s >= 0) return const_cast<T*>(records_.data()) + s + i % block_;
    return s == kShared ? SharedRecord().load(std::memory_order_relaxed) : nullptr;
  }
  T* operator[](int i) const { return GetAt(i); }
  // The record of slot i, one of its own that the caller may write: a slot
  // that reads nothing or the shared record first gets a zero record (in a
  // block table, its whole block). Null outside the list. The pointer holds
  // until the list is next changed.
  T* OwnAt(int i) {
    if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
      if (i < 0 || i >= GetSize()) return nullptr;
      if (!block_) {
        auto& slot = items_[static_cast<size_t>(i)];
        if (!slot || slot.get() == SharedRecord().load(std::memory_order_relaxed)) slot.reset(new T());
        return slot.get();
      }
      int32_t& s = start_[static_cast<size_t>(i / block_)];
      if (s < 0) {
        s = static_cast<int32_t>(records_.size());
        records_.resize(records_.size() + static_cast<size_t>(block_));
      }
      return records_.data() + s + i % block_;
    } else {
      (void)i;
      return nullptr;
    }
  }

  // ---- block tables ----
  // Makes the list a block table of b records a block (b > 0), or a pointer
  // list again (b = 0); the list is emptied when the length changes.
  void SetBlockLength(int b) {
    static_assert(std::is_default_constructible_v<T>, "a block table's records start as zero records");
    if (b < 0) b = 0;
    if (b == block_) return;
    RemoveAll();
    block_ = b;
  }
  int GetBlockLength() const { return block_; }
  // Makes every block of the slots [from, to) read the shared zero record.
  // Their records are released when no other block's follow them in the array
  // (a stage read again into the last slot it filled); else they stay unused
  // until the list is emptied.
  void ShareRange(int from, int to) {
    if (!block_) {
      for (int i = from < 0 ? 0 : from; i < to && i < GetSize(); ++i) ShareAt(i, T());
      return;
    }
    MakeShared(T());
    const int nb = static_cast<int>(start_.size());
    const int b0 = from < 0 ? 0 : from / block_;
    int b1 = (to + block_ - 1) / block_;
    if (b1 > nb) b1 = nb;
    int32_t first = -1;
    for (int b = b0; b < b1; ++b) {
      int32_t& s = start_[static_cast<size_t>(b)];
      if (s >= 0 && (first < 0 || s < first)) first = s;
      s = kShared;
    }
    if (first < 0) return;
    for (int b = 0; b < nb; ++b)
      if (start_[static_cast<size_t>(b)] >= first) return;
    records_.resize(static_cast<size_t>(first));
  }
  // Gives back the room the array has grown beyond its records.
  void Compact() {
    records_.shrink_to_fit();
    start_.shrink_to_fit();
  }

  // Makes this list a deep copy of o (records are copied, not shared; a slot
  // holding the shared zero record holds it in the copy too).
  void CopyFrom(const CRecordList& o) {
    items_.clear();
    block_ = o.block_;
    size_ = o.size_;
    start_ = o.start_;
    records_ = o.records_;
    items_.resize(o.items_.size());
    const T* shared = SharedRecord().load(std::memory_order_relaxed);
    for (size_t i = 0; i < o.items_.size(); ++i)
      if (const T* r = o.items_[i].get()) items_[i].reset(r == shared ? const_cast<T*>(r) : new T(*r));
  }
  // Releases every record and empties the list (a block table stays one).
  void RemoveAll() {
    items_.clear();
    items_.shrink_to_fit();
    size_ = 0;
    std::vector<int32_t>().swap(start_);
    std::vector<T>().swap(records_);
  }

 private:
  static constexpr int32_t kNone = -1, kShared = -2;
  std::vector<std::unique_ptr<T, Release>> items_;
  // Block table: records per block (0: a pointer list), slots, each block's
  // first record in records_ (or kNone, kShared), the records.
  int block_ = 0;
  int size_ = 0;
  std::vector<int32_t> start_;
  std::vector<T> records_;
};
