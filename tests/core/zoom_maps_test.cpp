// The zoom maps against the searching definition of every entry, and the
// conversions that read them.
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "tests/core/canvas_record.h"

namespace {

// The cast drops the fraction toward zero, so for the non-negative products here it rounds down.
int Trunc(double value) { return static_cast<int>(value); }

// The definition, searched from 0 for every entry.
struct Reference {
  std::vector<int> maps[4];
  Reference(int width, int height, double zoom) {
    // At 100 per cent the size is taken as it is, so floating-point rounding can't truncate it to
    // one less.
    const int zw = zoom == 100 ? width : Trunc(width * zoom * 0.01);
    const int zh = zoom == 100 ? height : Trunc(height * zoom * 0.01);
    Axis(width, zw, zoom, &maps[kZoomViewToImageX], &maps[kZoomImageToViewX]);
    Axis(height, zh, zoom, &maps[kZoomViewToImageY], &maps[kZoomImageToViewY]);
  }
  static void Axis(int size, int zoomed, double zoom, std::vector<int>* toImage, std::vector<int>* toView) {
    // Entries that no search below sets keep these values, one past the last pixel. From 100 per
    // cent up that is the whole view-to-image map.
    toImage->assign(kZoomMapSize, size);
    toView->assign(kZoomMapSize, zoomed);
    if (zoom < 100) {
      // Several image pixels can share a view pixel, and the break keeps the first: at 50 per cent
      // x = 2 and 3 both land on 1, so entry 1 is 2. The loop includes zoomed because a partly
      // covered last view pixel can still be hit: 997 at 50 per cent gives zoomed 498, and x = 996
      // lands on 498.
      for (int v = 0; v <= zoomed; ++v)
        for (int x = 0; x < size; ++x)
          if (Trunc(x * zoom * 0.01) == v) {
            (*toImage)[v] = x;
            break;
          }
      for (int x = 0; x <= size; ++x) (*toView)[x] = Trunc(x * zoom * 0.01);
    } else if (zoom == 100) {
      for (int x = 0; x <= size; ++x) (*toView)[x] = x;
    } else {
      // Here the first view pixel that maps back to x is wanted, not x times the zoom. At 333 per
      // cent entry 3 is 10, since 9 maps back to 2, while 3 * 3.33 truncated would give 9. For x
      // == size no v is found and the entry stays zoomed.
      for (int x = 0; x <= size; ++x)
        for (int v = 0; v < zoomed; ++v)
          if (Trunc(v * 100.0 / zoom) == x) {
            (*toView)[x] = v;
            break;
          }
    }
  }
};

class ZoomMapsTest : public ::testing::Test {
 protected:
  void Set(int width, int height, double zoom) { record.Set(width, height, zoom); }
  CanvasRecord record;
  // Must be declared after record, whose get() initializes it. It is read only once, so the tests
  // rely on the pointer staying valid across Set.
  CanvData* canvas = record.get();
};

// Values below, at and above 100 reach all three branches of Axis; 33.3 and 333 make the
// truncation matter.
const double kZooms[] = {10, 33.3, 50, 75, 100, 200, 333, 1000};

}  // namespace

TEST_F(ZoomMapsTest, EveryEntryIsTheSearchedValue) {
  for (double zoom : kZooms) {
    Set(997, 613, zoom);
    const Reference expected(997, 613, zoom);
    for (int m = 0; m < 4; ++m)
      for (int i = 0; i < kZoomMapSize; ++i)
        ASSERT_EQ(canvas->zoomMaps[m][i], expected.maps[m][i]) << zoom << "% map " << m << " entry " << i;
  }
}

// The conversions give the computed value everywhere, inside the maps and
// around their edges.
TEST_F(ZoomMapsTest, ConversionsThroughTheMapsEqualTheComputedOnes) {
  for (double zoom : kZooms) {
    Set(641, 377, zoom);
    // The zoomed width also bounds the Y checks, so with 377 rows against 641 columns they run far
    // past the lower edge.
    for (int p = -3; p <= CanvGetZoomedWidth(canvas) + 3; ++p) {
      ASSERT_EQ(CanvViewToImageX(canvas, p), CanvCalcViewToImageX(canvas, p)) << zoom << "% view " << p;
      ASSERT_EQ(CanvViewToImageY(canvas, p), CanvCalcViewToImageY(canvas, p)) << zoom << "% view " << p;
    }
    for (int p = -3; p <= 645; ++p) {
      ASSERT_EQ(CanvImageToViewX(canvas, p), CanvCalcImageToViewX(canvas, p)) << zoom << "% image " << p;
      ASSERT_EQ(CanvImageToViewY(canvas, p), CanvCalcImageToViewY(canvas, p)) << zoom << "% image " << p;
    }
  }
}

// The largest picture at the largest zoom: 300,000 view pixels map back onto
// 30,000 image pixels, and the map stays inside its 30,005 entries.
TEST_F(ZoomMapsTest, TheWidestPictureAtTheLargestZoom) {
  Set(30000, 30000, 1000);
  for (int x = 0; x <= 30000; ++x) ASSERT_EQ(canvas->zoomMaps[kZoomImageToViewX][x], x * 10) << x;
  for (int x = 30001; x < kZoomMapSize; ++x) ASSERT_EQ(canvas->zoomMaps[kZoomImageToViewX][x], 300000);
  EXPECT_EQ(canvas->zoomMaps[kZoomViewToImageX][123], 30000);  // not used above 100 per cent
  // At 10 per cent the zoomed width is 3000, so entry 3001 is the first one past it and holds the
  // image width.
  Set(30000, 30000, 10);
  for (int v = 0; v <= 3000; ++v) ASSERT_EQ(canvas->zoomMaps[kZoomViewToImageX][v], CanvCalcViewToImageX(canvas, v));
  EXPECT_EQ(canvas->zoomMaps[kZoomViewToImageX][3001], 30000);
}
