// A weak reference to a modeless tool window. wx deletes a window's object
// when the window is destroyed, so owners never keep raw pointers to their
// tool windows: "open" means the window is alive (shown or hidden).
#pragma once
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace winui {

template <class T>
class ToolWindowRef {
 public:
  ToolWindowRef() = default;
  explicit ToolWindowRef(T* w) : ref_(w) {}
  ToolWindowRef& operator=(T* w) {
    ref_ = w;
    return *this;
  }
  T* Get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }
  bool IsOpen() const { return ref_.get() != nullptr; }
  bool IsShown() const { return ref_.get() != nullptr && ref_.get()->IsShown(); }
  // Hides a live window; nothing happens when there is none.
  void Hide() const {
    if (T* w = ref_.get()) w->Hide();
  }
  // Destroys a live window (wx frees it once the event loop turns); the
  // reference reads as closed at once.
  void Destroy() {
    if (T* w = ref_.get()) {
      ref_ = nullptr;
      w->Destroy();
    }
  }

 private:
  wxWeakRef<T> ref_;
};

}  // namespace winui
