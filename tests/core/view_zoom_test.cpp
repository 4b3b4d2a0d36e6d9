// Nearest-pixel zoom of rendered rectangles and the 16-bit screen dither.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/doc/view_zoom.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "tests/core/doc_fixture.h"

namespace {

// A source whose pixel (x, y) holds blue x, green y.
DibRec* Numbered(int width, int height) {
  // Coordinates are stored in single bytes, so sources must stay within 256 x 256 for each pixel
  // to be told apart. The constant 7 in red shows that the third channel is copied as well.
  DibRec* rec = g_DibRec.Create(width, height, 32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = DibRecRow(rec, y) + 4 * x;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
  return rec;
}

// Holds a bare 200 x 100 canvas record without a picture, since the zoom needs only its size, zoom
// factor and maps. Each test sets the zoom and then builds the maps.
class ZoomDibTest : public ::testing::Test {
 protected:
  ZoomDibTest() : canvas(static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)))) {
    canvas->width = 200;
    canvas->height = 100;
  }
  ~ZoomDibTest() override { PlatGlobalFree(canvas); }
  CanvData* canvas;
};

// The screen depth is global and decides whether dithering happens, so it is put back to 0 after
// each test.
class DitherTest : public ::testing::Test {
 protected:
  ~DitherTest() override { g_AppState.screenBits = 0; }
};

}  // namespace

TEST_F(ZoomDibTest, EveryTargetPixelTakesTheNearestSourcePixel) {
  struct Case {
    double zoom;
    // The 40 x 30 source is large enough that no position here needs clamping. The farthest is at
    // 33.3%: target column 11 is view column 21, about image column 63, or source column 33 after
    // taking off the origin 30.
    int ix0, iy0, dx, dy;  // source origin in the image, target origin in the view
  } cases[] = {{50, 10, 4, 5, 2}, {200, 10, 4, 20, 8}, {333, 3, 5, 10, 17}, {33.3, 30, 9, 10, 3}};
  for (const Case& c : cases) {
    canvas->zoom = c.zoom;
    // The maps depend on the zoom, so they have to be rebuilt after each change of it and before
    // any conversion or zooming.
    CanvBuildZoomMaps(canvas);
    DibRec* source = Numbered(40, 30);
    DibRec* target = g_DibRec.Create(12, 9, 32);
    ASSERT_EQ(CanvZoomDib(canvas, source, c.ix0, c.iy0, target, c.dx, c.dy), 1);
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 12; ++j) {
        // The source pixel's blue and green are its own coordinates, so the expected colour is
        // simply the image position under the target pixel, less the source's origin.
        const Bgr expected = {CanvCalcViewToImageX(canvas, c.dx + j) - c.ix0,
                              CanvCalcViewToImageY(canvas, c.dy + i) - c.iy0, 7};
        ASSERT_EQ(DibPixel(target, j, i), expected) << c.zoom << "% target " << j << "," << i;
      }
    g_DibRec.Free(&source);
    g_DibRec.Free(&target);
  }
}

// A target wider than the source reaches: the columns past the source's last
// one repeat it instead of reading beyond the row.
TEST_F(ZoomDibTest, PositionsPastTheSourceAreClamped) {
  canvas->zoom = 50;
  CanvBuildZoomMaps(canvas);
  DibRec* source = Numbered(3, 2);
  DibRec* target = g_DibRec.Create(8, 4, 32);
  ASSERT_EQ(CanvZoomDib(canvas, source, 0, 0, target, 0, 0), 1);
  EXPECT_EQ(DibPixel(target, 0, 0), (Bgr{0, 0, 7}));
  // At 50% view column 1 falls on image column 2, the source's last. Column 7 would fall on 14 and
  // is held at 2, just as row 3 would fall on 6 and is held at 1.
  EXPECT_EQ(DibPixel(target, 1, 0), (Bgr{2, 0, 7}));
  EXPECT_EQ(DibPixel(target, 7, 0), (Bgr{2, 0, 7}));
  EXPECT_EQ(DibPixel(target, 7, 3), (Bgr{2, 1, 7}));
  // The source origin right of the view's first pixel: negative positions
  // clamp to column 0.
  ASSERT_EQ(CanvZoomDib(canvas, source, 10, 10, target, 0, 0), 1);
  EXPECT_EQ(DibPixel(target, 0, 0), (Bgr{0, 0, 7}));
  // An 8-bit source and a null target are both refused with 0.
  DibRec* grey = g_DibRec.Create(4, 4, 8);
  EXPECT_EQ(CanvZoomDib(canvas, grey, 0, 0, target, 0, 0), 0);
  EXPECT_EQ(CanvZoomDib(canvas, source, 0, 0, nullptr, 0, 0), 0);
  g_DibRec.Free(&grey);
  g_DibRec.Free(&source);
  g_DibRec.Free(&target);
}

TEST_F(DitherTest, OnlyFifteenAndSixteenBitScreensAreDithered) {
  // Pattern rows of the levels c mod 8, bit k = column k.
  const uint8_t pattern[8][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},                         {0x88, 0, 0, 0, 0x88, 0, 0, 0},
      {0xaa, 0, 0xaa, 0, 0xaa, 0, 0xaa, 0},             {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55},
      {0xaa, 0x55, 0xaa, 0xdd, 0xaa, 0x55, 0xaa, 0xdd}, {0xaa, 0x77, 0xaa, 0xff, 0xaa, 0x77, 0xaa, 0xff},
      {0xaa, 0xff, 0xbb, 0xff, 0xaa, 0xff, 0xbb, 0xff}, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
  // The depths 8, 24 and 32 must leave the bitmap as it was.
  for (int bits : {8, 15, 16, 24, 32}) {
    g_AppState.screenBits = bits;
    const bool dithered = bits == 15 || bits == 16;
    // Row r holds the values 32 r .. 32 r + 31 over its columns.
    DibRec* rec = g_DibRec.Create(32, 8, 32);
    // The 8 x 32 pixels run through all 256 values in blue, and through the same values backwards
    // in green, so each value is tried at two positions.
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 32; ++j) {
        uint8_t* p = DibRecRow(rec, i) + 4 * j;
        p[0] = static_cast<uint8_t>(32 * i + j);
        p[1] = static_cast<uint8_t>(255 - (32 * i + j));
        p[2] = 4;
        p[3] = 99;
      }
    // The phases differ modulo 8 (3 and 5), so exchanging them would be noticed, and 13 also needs
    // wrapping to the pattern's eight rows.
    const int phaseX = 3, phaseY = 13;
    DitherDib16(rec, phaseX, phaseY);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 32; ++j) {
        const uint8_t* p = DibRecRow(rec, i) + 4 * j;
        const int values[3] = {32 * i + j, 255 - (32 * i + j), 4};
        for (int c = 0; c < 3; ++c) {
          int expected = values[c];
          if (dithered) {
            int q = values[c] / 8;
            // A channel is cut to 5 bits, and its lost low three bits pick the pattern that may
            // raise it by one step; 31 cannot rise. Red 4 at column 1, row 0 looks at
            // pattern[4][5] = 0x55, bit 4, which is set: q goes from 0 to 1 and comes out as 255 /
            // 31 = 8. At column 0, bit 3 is clear and it stays 0.
            if (q < 31 && (pattern[values[c] % 8][(i + phaseY) % 8] >> ((phaseX + j) % 8) & 1)) ++q;
            expected = q * 255 / 31;
          }
          ASSERT_EQ(p[c], expected) << bits << " bits, pixel " << j << "," << i << " channel " << c;
        }
        // The fourth byte is not a colour and must survive at each depth.
        ASSERT_EQ(p[3], 99);
      }
    g_DibRec.Free(&rec);
  }
}

TEST_F(DitherTest, FullAndEmptyChannelsStayAndLowValuesDependOnThePosition) {
  g_AppState.screenBits = 16;
  DibRec* rec = g_DibRec.Create(8, 8, 32);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      uint8_t* p = DibRecRow(rec, i) + 4 * j;
      p[0] = 255, p[1] = 0, p[2] = 4;
    }
  DitherDib16(rec, 0, 0);
  int raised = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      const Bgr p = DibPixel(rec, j, i);
      EXPECT_EQ(p.b, 255);
      EXPECT_EQ(p.g, 0);
      ASSERT_TRUE(p.r == 0 || p.r == 8) << p.r;
      raised += p.r == 8;
    }
  EXPECT_EQ(raised, 36);  // the pattern of level 4 (aa 55 aa dd ...) has 36 of 64 bits set
  // The first pattern row of level 4 is 0xaa, with bit 1 set and bit 0 clear; the lowest bit
  // belongs to column 0.
  EXPECT_EQ(DibPixel(rec, 1, 0).r, 8);
  EXPECT_EQ(DibPixel(rec, 0, 0).r, 0);
  g_DibRec.Free(&rec);
}

// Rendering only the shown rows gives the picture of rendering the whole
// rectangle and zooming it, for every display kind's path.
TEST(RenderZoomed, EqualsRenderingEverythingThenZooming) {
  DocCanvas doc(90, 70, {30, 60, 90});
  // Colours that change with the position make a row or column taken from the wrong place visible.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) doc.SetColor(0, x, y, {x, y, (x * y) % 256});
  const int layer = doc.AddLayer(10, 5, 50, 40, {200, 10, 100}, 150);
  doc.AddMask(layer, 77);
  // With dimming on and overlays asked for below, the tint passes compare the overlay too, which
  // has to land on the same rows either way.
  g_EnvData.dimOutsideLayer = 1;
  for (double zoom : {10.0, 33.3, 50.0, 75.0, 200.0}) {
    for (int kind : {kDispComposite, kDispPlaneTint}) {
      doc->curPlane = kind == kDispComposite ? 0 : layer * 8 + 2;
      doc.Plane(PlaneLayerOf(doc->curPlane), PlaneNumberOf(doc->curPlane)).dispKind = static_cast<uint8_t>(kind);
      doc->zoom = zoom;
      CanvBuildZoomMaps(doc.get());
      const int ix0 = 7, iy0 = 3, ix1 = 88, iy1 = 70;  // the last row lies past the picture
      const int dx = CanvImageToViewX(doc.get(), ix0), dy = CanvImageToViewY(doc.get(), iy0);
      // The size is the distance between the view positions of the first pixel and the one after
      // the last. At 200% that is 2 * 89 - 14 = 164 columns and 2 * 71 - 6 = 136 rows.
      const int w = CanvImageToViewX(doc.get(), ix1 + 1) - dx, h = CanvImageToViewY(doc.get(), iy1 + 1) - dy;
      DibRec* whole = CanvRender(doc.get(), ix0, iy0, ix1, iy1, 1, 0);
      DibRec* expected = g_DibRec.Create(w, h, 32);
      DibRec* shown = g_DibRec.Create(w, h, 32);
      ASSERT_EQ(CanvZoomDib(doc.get(), whole, ix0, iy0, expected, dx, dy), 1);
      ASSERT_EQ(CanvRenderZoomed(doc.get(), ix0, iy0, ix1, iy1, shown, dx, dy, 1, 0), 1);
      // All four bytes of each pixel are compared, so both ways must agree in the fourth byte as
      // well.
      for (int i = 0; i < h; ++i)
        ASSERT_EQ(std::memcmp(DibRecRow(shown, i), DibRecRow(expected, i), 4 * w), 0) << zoom << "% row " << i;
      g_DibRec.Free(&whole);
      g_DibRec.Free(&expected);
      g_DibRec.Free(&shown);
    }
  }
  g_EnvData.dimOutsideLayer = 0;
}
