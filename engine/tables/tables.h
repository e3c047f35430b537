// Fixed-capacity, one-based tables of the engine. Entry k belongs to item k;
// entry 0 exists but is unused. Indices are checked in debug builds.
#pragma once
#include <array>
#include <cassert>
#include <memory>
#include <new>

namespace kx {

template <class T, int N>
class Tab1 {
 public:
  static constexpr int capacity = N;
  T& operator()(int i) {
    assert(i >= 0 && i <= N);
    return v_[static_cast<size_t>(i)];
  }
  const T& operator()(int i) const {
    assert(i >= 0 && i <= N);
    return v_[static_cast<size_t>(i)];
  }
  void fill(const T& x) { v_.fill(x); }
  T* data() { return v_.data(); }  // data()[k] is entry k

 private:
  std::array<T, N + 1> v_{};
};

// Two-dimensional table, entry (i, j) with 1 <= i <= N1, 1 <= j <= N2.
template <class T, int N1, int N2>
class Tab2 {
 public:
  T& operator()(int i, int j) {
    assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
    return v_[static_cast<size_t>(j) * (N1 + 1) + static_cast<size_t>(i)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 0 && i <= N1 && j >= 0 && j <= N2);
    return v_[static_cast<size_t>(j) * (N1 + 1) + static_cast<size_t>(i)];
  }
  void fill(const T& x) { v_.fill(x); }

 private:
  std::array<T, (N1 + 1) * (N2 + 1)> v_{};
};

// Puts *p back into its value-initialised state in the storage it has, so
// that a table set of the engine's capacity keeps its pages mapped from one
// run to the next instead of being given back and faulted in anew.
template <class T>
void renew(std::unique_ptr<T>& p) {
  if (!p) {
    p = std::make_unique<T>();
    return;
  }
  T* q = p.release();
  q->~T();
  p.reset(::new (static_cast<void*>(q)) T());
}

}  // namespace kx
