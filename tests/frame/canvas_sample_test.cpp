// Small samples of a canvas for the dialogs' previews: their size, the rows
// and columns they take (one row or column too), and the composited pixels.
#include <gtest/gtest.h>

#include "core/dib/dib_rec.h"
#include "frame/dialogs/canvas_sample.h"
#include "tests/core/doc_fixture.h"

namespace {

// Checks the three steps of a preview sample: CanvSampleSize picks its size, CanvSampleIndex maps
// its rows and columns to the source, and CanvSampleComposite builds the bitmap, which the caller
// releases. Neither side drops below 1: 30000x1 in 60x60 gives 60x1.
TEST(CanvasSample, SizeFitsKeepingTheAspect) {
  struct Case {
    int w, h, mw, mh, ow, oh;
  } cases[] = {{100, 50, 200, 200, 100, 50}, {400, 100, 200, 200, 200, 50}, {100, 400, 200, 200, 50, 200},
               {30000, 1, 60, 60, 60, 1},    {1, 1, 0, 0, 1, 1},           {0, 0, 10, 10, 1, 1}};
  for (const Case& c : cases) {
    int ow = 0, oh = 0;
    CanvSampleSize(c.w, c.h, c.mw, c.mh, &ow, &oh);
    EXPECT_EQ(ow, c.ow) << c.w << "x" << c.h;
    EXPECT_EQ(oh, c.oh) << c.w << "x" << c.h;
  }
}

// The last index lands on the last source row: 2 of 5 over 100 gives 2 * 99 / 4 = 49, cut down.
TEST(CanvasSample, IndexesSpanTheSourceAndASingleRowTakesTheFirst) {
  struct Case {
    int i, count, size, index;
  } cases[] = {{0, 5, 100, 0}, {4, 5, 100, 99}, {2, 5, 100, 49}, {0, 1, 100, 0}, {0, 1, 1, 0}, {3, 4, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(CanvSampleIndex(c.i, c.count, c.size), c.index) << c.i << "/" << c.count;
}

TEST(CanvasSample, TakesTheCompositedPixels) {
  DocCanvas doc(20, 10, {255, 255, 255});
  doc.AddLayer(10, 0, 10, 10, {0, 0, 255}, 255);
  // Two samples over 20 columns take columns 0 and 19, one on each side of the layer's left edge
  // at 10.
  DibRec* sample = CanvSampleComposite(doc.get(), 2, 1);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(DibPixel(sample, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(DibPixel(sample, 1, 0), (Bgr{0, 0, 255}));
  DibRecRelease(&sample);
  EXPECT_EQ(CanvSampleComposite(doc.get(), 0, 3), nullptr);
}

}  // namespace
