// Image and view coordinates at zooms below, at and above 100 per cent.
#include <gtest/gtest.h>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"

namespace {

class ViewCoordsTest : public ::testing::Test {
 protected:
  ViewCoordsTest() : canvas(static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)))) {
    canvas->width = 100;
    canvas->height = 60;
  }
  ~ViewCoordsTest() override { PlatGlobalFree(canvas); }
  CanvData* canvas;
};

}  // namespace

TEST_F(ViewCoordsTest, SmallAndLargeZoomsMapBothWays) {
  struct Case {
    double zoom;
    int image, view;        // image x shows at view x
    int viewBack, imageOf;  // view x shows image x
  } cases[] = {
      {100, 3, 3, 3, 3},   {100, -7, -7, 250, 250}, {50, 3, 1, 1, 2},  {50, 99, 49, 49, 98},
      {50, -3, -1, -5, 0}, {50, 0, 0, 50, 100},      {200, 3, 6, 7, 3}, {200, -3, 0, 6, 3},
      {200, 100, 200, 199, 99}, {33.3, 10, 3, 3, 10}, {250, 40, 100, -1, 0},
  };
  for (const Case& c : cases) {
    canvas->zoom = c.zoom;
    CanvBuildZoomMaps(canvas);
    EXPECT_EQ(CanvImageToViewX(canvas, c.image), c.view) << c.zoom << "% image " << c.image;
    EXPECT_EQ(CanvViewToImageX(canvas, c.viewBack), c.imageOf) << c.zoom << "% view " << c.viewBack;
    EXPECT_EQ(CanvCalcImageToViewX(canvas, c.image), c.view);
    EXPECT_EQ(CanvCalcViewToImageX(canvas, c.viewBack), c.imageOf);
  }
}

TEST_F(ViewCoordsTest, ZoomedSizesTruncate) {
  canvas->zoom = 33.3;
  EXPECT_EQ(CanvGetZoomedWidth(canvas), 33);
  EXPECT_EQ(CanvGetZoomedHeight(canvas), 19);
  canvas->zoom = 100;
  EXPECT_EQ(CanvGetZoomedWidth(canvas), 100);
  canvas->zoom = 1000;
  EXPECT_EQ(CanvGetZoomedHeight(canvas), 600);
}

// The searches give the smallest pixel that maps onto the target, as a scan
// from 0 does, for every pixel of the picture and one past it.
TEST_F(ViewCoordsTest, TheSearchesFindTheFirstPixelThatMapsThere) {
  for (double zoom : {10.0, 33.3, 75.0, 99.0, 101.0, 150.0, 333.0, 1000.0}) {
    canvas->zoom = zoom;
    CanvBuildZoomMaps(canvas);
    const int zoomedWidth = CanvGetZoomedWidth(canvas);
    for (int target = 0; target <= (zoom < 100 ? zoomedWidth : canvas->width); ++target) {
      int expected;
      if (zoom < 100) {
        expected = canvas->width;
        for (int x = canvas->width - 1; x >= 0; --x)
          if (static_cast<int>(x * zoom * 0.01) == target) expected = x;
        ASSERT_EQ(CanvViewToImageX(canvas, target), expected) << zoom << "% view " << target;
      } else {
        expected = zoomedWidth;
        for (int v = zoomedWidth - 1; v >= 0; --v)
          if (static_cast<int>(v * 100.0 / zoom) == target) expected = v;
        ASSERT_EQ(CanvImageToViewX(canvas, target), expected) << zoom << "% image " << target;
      }
    }
  }
  canvas->zoom = 50;
  CanvBuildZoomMaps(canvas);
  EXPECT_EQ(CanvViewToImageY(canvas, 30), 60);  // past the picture: the height
  EXPECT_EQ(CanvImageToViewY(canvas, 59), 29);
  canvas->zoom = 0;  // no picture at all, and no division fault
  CanvBuildZoomMaps(canvas);
  EXPECT_EQ(CanvViewToImageX(canvas, 0), 0);
}
