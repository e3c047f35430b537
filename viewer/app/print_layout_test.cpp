// The printed picture's size and place on the page.
#include "print_layout.h"

#include <gtest/gtest.h>

using pelix::PrintDestination;
using pelix::PrintImageSize;

TEST(PrintLayout, PictureSizeFollowsTheViewsAspectAndTheLimit) {
  struct Case {
    int viewW, viewH, pageW, pageH;
    bool preview;
    int w, h;
  };
  const Case cases[] = {
      {800, 600, 4800, 6600, false, 4800, 3600},    // fitted to the width, below the limit
      {800, 1000, 4960, 7016, false, 2480, 3100},   // 4960 x 6200 is above the limit: halved once
      {1000, 300, 600, 800, false, 600, 180},
      {300, 1000, 600, 800, false, 240, 800},       // a tall view fills the page's height
      {801, 603, 4960, 7016, true, 801, 603},       // preview: the view's own size
      {0, 600, 4800, 6600, false, 0, 0},            // no view: nothing to draw
      {800, 0, 4800, 6600, true, 0, 0},
      {800, 600, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    PrintImageSize(c.viewW, c.viewH, c.pageW, c.pageH, c.preview, w, h);
    EXPECT_EQ(w, c.w) << c.viewW << "x" << c.viewH;
    EXPECT_EQ(h, c.h) << c.viewW << "x" << c.viewH;
  }
}

TEST(PrintLayout, PictureIsFittedWholeAndCentred) {
  // 800 x 600 on 4800 x 6600: the full width, centred vertically.
  auto d = PrintDestination(4800, 3600, 4800, 6600);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 1500);
  EXPECT_EQ(d.width, 4800);
  EXPECT_EQ(d.height, 3600);
  // A picture taller than wide (r = 1.25) on a page of 4960 x 7016: scaled
  // to the page's width (never beyond the page's sides), centred.
  d = PrintDestination(2480, 3100, 4960, 7016);
  EXPECT_EQ(d.width, 4960);
  EXPECT_EQ(d.height, 6200);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 408);
  // Every page and picture: inside the page, touching two opposite sides.
  for (int pw : {600, 4960})
    for (int ph : {800, 7016})
      for (int iw : {100, 801, 3000})
        for (int ih : {100, 603, 4000}) {
          const auto r = PrintDestination(iw, ih, pw, ph);
          EXPECT_GE(r.x, 0);
          EXPECT_GE(r.y, 0);
          EXPECT_LE(r.x + r.width, pw);
          EXPECT_LE(r.y + r.height, ph);
          EXPECT_TRUE(r.width == pw || r.height == ph) << iw << "x" << ih << " on " << pw << "x" << ph;
          EXPECT_LE(std::abs((pw - r.width) - 2 * r.x), 1);
          EXPECT_LE(std::abs((ph - r.height) - 2 * r.y), 1);
        }
  EXPECT_EQ(PrintDestination(0, 100, 600, 800).width, 0);
}
