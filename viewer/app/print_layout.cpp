/*
 * Works out a printed picture's pixel size and its place on the page; both functions choose the
 * limiting side by comparing the page's height with its width times the aspect.
 */
#include "print_layout.h"

namespace pelix {

void PrintImageSize(int viewW, int viewH, int pageW, int pageH, bool preview, int& w, int& h) {
  w = h = 0;
  if (viewW <= 0 || viewH <= 0) return;
  if (preview) {
    w = viewW;
    h = viewH;
    return;
  }
  if (pageW <= 0 || pageH <= 0) return;
  const double r = static_cast<double>(viewH) / viewW;
  long long iw, ih;
  if (pageH > pageW * r) {
    iw = pageW;
    ih = static_cast<long long>(pageW * r);
  } else {
    iw = static_cast<long long>(pageH / r);
    ih = pageH;
  }
  // Each pass quarters the pixel count and keeps the aspect to within truncation.
  while (iw * ih > 20000000LL) {
    iw /= 2;
    ih /= 2;
  }
  // A very flat view can truncate to nothing: 1000 x 1 on a page 600 wide gives a height of 0.6,
  // so w and h stay 0.
  if (iw <= 0 || ih <= 0) return;
  w = static_cast<int>(iw);
  h = static_cast<int>(ih);
}

PixelRect PrintDestination(int imageW, int imageH, int pageW, int pageH) {
  PixelRect d;
  if (imageW <= 0 || imageH <= 0 || pageW <= 0 || pageH <= 0) return d;
  // Fitted by the same test that sized the picture, so the whole picture
  // is on the page.
  const double r = static_cast<double>(imageH) / imageW;
  if (pageH > pageW * r) {
    d.width = pageW;
    d.height = static_cast<int>(pageW * r);
  } else {
    d.width = static_cast<int>(pageH / r);
    d.height = pageH;
  }
  d.x = (pageW - d.width) / 2;
  d.y = (pageH - d.height) / 2;
  return d;
}

}  // namespace pelix
