// An offscreen render target in the current GL context: a framebuffer
// object with a colour and a depth-stencil renderbuffer. It stands in for
// the memory device context and DIB section that printing rendered into.
#pragma once
#include <vector>

namespace winui {

class OffscreenTarget {
 public:
  OffscreenTarget() = default;
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  // Makes a target of w x h pixels in the current context and binds it for
  // drawing; false (nothing left bound) when the size is empty, beyond the
  // context's limits, or the framebuffer is incomplete.
  bool Begin(int w, int h);
  // Reads the target as top-down RGB rows (3 bytes a pixel, no padding),
  // then unbinds and frees it.
  std::vector<unsigned char> EndReadRgb();
  // Unbinds and frees the target.
  void Release();

  int Width() const { return m_w; }
  int Height() const { return m_h; }

 private:
  unsigned m_fbo = 0, m_color = 0, m_depth = 0;
  int m_previous = 0;
  int m_w = 0, m_h = 0;
};

}  // namespace winui
