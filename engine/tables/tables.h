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

namespace tabdetail {
// True while a TableSet builds its tables in storage whose bytes are all
// zero already: the tables of plain values then leave their entries as
// they are instead of writing the whole capacity.
extern thread_local bool buildingOnZeroBytes;

// Storage of n entries, value-initialised. Entries of a plain type (numbers,
// pointers) are cleared with one memset, or not at all on zeroed storage.
template <class T, size_t n, bool = std::is_trivial_v<T>>
struct Store {
  std::array<T, n> v{};
};
template <class T, size_t n>
struct Store<T, n, true> {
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
}  // namespace tabdetail

template <class T, int N>
class Tab1 {
 public:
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
