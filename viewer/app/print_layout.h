// The sizes of a printed page's picture, without windows.
#pragma once

namespace pelix {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The size of the offscreen picture for a page of pageW x pageH pixels and
// a view of viewW x viewH: the view's aspect fitted to the page width or
// height, halved while above 20,000,000 pixels; the view's own size in
// preview. Zero when the view or the page has no area.
void PrintImageSize(int viewW, int viewH, int pageW, int pageH, bool preview, int& w, int& h);
// The picture's place on the page: scaled to fit whole and centred.
PixelRect PrintDestination(int imageW, int imageH, int pageW, int pageH);

}  // namespace pelix
