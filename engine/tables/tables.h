// Fixed-capacity, one-based tables of the engine. Entry k belongs to item k;
// entry 0 exists but is unused. Indices are checked in debug builds.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace kx {

template <class T, int N>
class Tab1;
template <class T, int N1, int N2>
class Tab2;

namespace tabdetail {
// True while a TableSet builds its tables in storage whose bytes are all
// zero already: the tables of plain values then leave their entries as
// they are instead of writing the whole capacity.
extern thread_local bool buildingOnZeroBytes;

template <class T>
struct IsTable : std::false_type {};

// Whether a default-made T is all zero bytes (a record whose members all
// start at zero, a table of such entries): a table of them on zeroed
// storage is then made without writing an entry. Found for a record by
// making one, once per type.
template <class T>
bool default_is_zero_bytes() {
  if constexpr (IsTable<T>::value) {
    return default_is_zero_bytes<typename T::value_type>();
  } else if constexpr (std::is_trivial_v<T>) {
    return true;
  } else if constexpr (sizeof(T) > 4096) {
    return false;
  } else {
    static const bool zero = [] {
      alignas(T) unsigned char b[sizeof(T)];
      std::memset(b, 0, sizeof b);
      T* t = ::new (static_cast<void*>(b)) T;
      bool z = true;
      for (unsigned char c : b) z = z && c == 0;
      t->~T();
      return z;
    }();
    return zero;
  }
}

// Storage of n entries, value-initialised. Entries of a plain type (numbers,
// pointers) are cleared with one memset, or not at all on zeroed storage.
// Records of plain members whose start values are all zero are left as they
// are on zeroed storage too, so that a table is only written where a job
// uses it; other entries (strings, records with other start values) are
// made one by one.
template <class T, size_t n, bool = std::is_trivial_v<T>,
          bool = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>>
struct Store {
  std::array<T, n> v{};
};
template <class T, size_t n>
struct Store<T, n, false, true> {
  union {
    std::array<T, n> v;
  };
  Store() {
    if (!(buildingOnZeroBytes && default_is_zero_bytes<T>())) ::new (static_cast<void*>(&v)) std::array<T, n>{};
  }
  Store(const Store& o) { ::new (static_cast<void*>(&v)) std::array<T, n>(o.v); }
  Store& operator=(const Store& o) {
    v = o.v;
    return *this;
  }
  ~Store() {}
};
template <class T, size_t n, bool plain>
struct Store<T, n, true, plain> {
  std::array<T, n> v;
  Store() {
    if (!buildingOnZeroBytes) std::memset(static_cast<void*>(v.data()), 0, sizeof v);
  }
};

// Zero-filled, page-aligned storage of the given size, and its release.
void* zero_pages(size_t bytes);
void free_pages(void* p, size_t bytes);
// Makes every byte of [p, p + bytes) zero again, writing only the pages that
// are in memory (those a run touched) and handing the rest back.
void clear_pages(void* p, size_t bytes);
template <class T, int N>
struct IsTable<Tab1<T, N>> : std::true_type {};
template <class T, int N1, int N2>
struct IsTable<Tab2<T, N1, N2>> : std::true_type {};
}  // namespace tabdetail

template <class T, int N>
class Tab1 {
 public:
  using value_type = T;
  static constexpr int capacity = N;
  T& operator()(int i) {
    assert(i >= 0 && i <= N);
    return s_.v[static_cast<size_t>(i)];
  }
  const T& operator()(int i) const {
    assert(i >= 0 && i <= N);
    return s_.v[static_cast<size_t>(i)];
  }
  void fill(const T& x) { s_.v.fill(x); }
  T* data() { return s_.v.data(); }  // data()[k] is entry k

 private:
  tabdetail::Store<T, static_cast<size_t>(N) + 1> s_;
};

// Two-dimensional table, entry (i, j) with 1 <= i <= N1, 1 <= j <= N2.
template <class T, int N1, int N2>
class Tab2 {
 public:
  using value_type = T;
  T& operator()(int i, int j) {
    assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
    return s_.v[static_cast<size_t>(j) * (N1 + 1) + static_cast<size_t>(i)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
    return s_.v[static_cast<size_t>(j) * (N1 + 1) + static_cast<size_t>(i)];
  }
  void fill(const T& x) { s_.v.fill(x); }

 private:
  tabdetail::Store<T, static_cast<size_t>(N1 + 1) * (N2 + 1)> s_;
};

// One table set of the engine (the model, the state, ...) in storage of its
// own that lives as long as the process. renew() gives the set its start
// state for the next run: every byte zero, then the set's constructor, which
// sets the members that start from other values. Only the pages the earlier
// runs touched are written; a fresh process faults in only what a job uses.
template <class T>
class TableSet {
 public:
  TableSet() : mem_(tabdetail::zero_pages(sizeof(T))) { build(); }
  ~TableSet() {
    p_->~T();
    tabdetail::free_pages(mem_, sizeof(T));
  }
  TableSet(const TableSet&) = delete;
  TableSet& operator=(const TableSet&) = delete;

  T& operator*() { return *p_; }
  void renew() {
    p_->~T();
    tabdetail::clear_pages(mem_, sizeof(T));
    build();
  }

 private:
  void build() {
    struct Flag {
      Flag() { tabdetail::buildingOnZeroBytes = true; }
      ~Flag() { tabdetail::buildingOnZeroBytes = false; }
    } flag;
    // Default-initialised on zero bytes: members without an initialiser
    // hold zero, as a value-initialised set would.
    p_ = ::new (mem_) T;
  }

  void* mem_;
  T* p_ = nullptr;
};

}  // namespace kx
