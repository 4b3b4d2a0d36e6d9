// A canvas redrawn through a memory device context in the screen's format,
// at the zooms of the view, against the picture computed pixel by pixel.
#include <gtest/gtest.h>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_zoom.h"
#include "core/model/app_state.h"
#include "core/win/view_draw.h"
#include "tests/core/doc_fixture.h"
#include "tests/core/screen_fixture.h"
#include "tests/rig/heap_bytes.h"

namespace {

constexpr int kWidth = 150, kHeight = 90;

class ScreenRedrawTest : public ::testing::Test {
 protected:
  ScreenRedrawTest() : doc(kWidth, kHeight) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) doc.SetColor(0, x, y, {x * 7 % 256, y * 5 % 256, (x + y) % 256});
    doc.AddLayer(20, 10, 60, 40, {10, 200, 90}, 160);
    HDC screen = GetDC(nullptr);
    g_AppState.screenBits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
  }
  ~ScreenRedrawTest() override { g_AppState.screenBits = 0; }
  void Zoom(double zoom) {
    doc->zoom = zoom;
    CanvBuildZoomMaps(doc.get());
  }
  // The whole view as it should look: every view pixel shows the composite's
  // pixel that the conversions name, dithered at its own view position.
  void DrawExpected(HDC dc) {
    const int zw = CanvGetZoomedWidth(doc.get()), zh = CanvGetZoomedHeight(doc.get());
    DibRec* composite = CanvComposite(doc.get(), 0, 0, kWidth - 1, kHeight - 1, 0, 1);
    DibRec* view = g_DibRec.Create(zw, zh, 32);
    for (int vy = 0; vy < zh; ++vy)
      for (int vx = 0; vx < zw; ++vx) {
        const int ix = CanvCalcViewToImageX(doc.get(), vx), iy = CanvCalcViewToImageY(doc.get(), vy);
        std::memcpy(DibRecRow(view, vy) + 4 * vx, DibRecRow(composite, iy) + 4 * ix, 4);
      }
    DitherDib16(view, 0, 0);
    g_DibRec.Draw(dc, view, 0, 0);
    g_DibRec.Free(&view);
    g_DibRec.Free(&composite);
  }
  DocCanvas doc;
};

}  // namespace

TEST_F(ScreenRedrawTest, TheRedrawShowsEveryViewPixelAtEveryZoom) {
  if (ExpectedScreenDepth()) {
    ASSERT_EQ(g_AppState.screenBits, ExpectedScreenDepth());
  }
  for (double zoom : {100.0, 50.0, 33.3, 200.0, 333.0}) {
    Zoom(zoom);
    const int zw = CanvGetZoomedWidth(doc.get()), zh = CanvGetZoomedHeight(doc.get());
    ScreenSurface drawn(zw, zh), expected(zw, zh);
    ASSERT_TRUE(drawn.ok() && expected.ok());
    PatBlt(drawn.dc(), 0, 0, zw, zh, BLACKNESS);
    CanvRedrawRect(doc.get(), drawn.dc(), 0, 0, zw - 1, zh - 1);
    DrawExpected(expected.dc());
    const int at = drawn.FirstDifference(expected);
    EXPECT_EQ(at, -1) << zoom << "% first difference at view (" << at % zw << ", " << at / zw << ")";
  }
}

// A part of the view is redrawn alone and leaves the rest as it was.
TEST_F(ScreenRedrawTest, APartialRedrawTouchesOnlyItsTiles) {
  Zoom(200);
  ScreenSurface drawn(300, 180);
  ASSERT_TRUE(drawn.ok());
  PatBlt(drawn.dc(), 0, 0, 300, 180, BLACKNESS);
  CanvRedrawRect(doc.get(), drawn.dc(), 10, 10, 49, 29);
  EXPECT_NE(GetPixel(drawn.dc(), 20, 20), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(drawn.dc(), 200, 150), RGB(0, 0, 0));
  PatBlt(drawn.dc(), 0, 0, 300, 180, BLACKNESS);
  CanvRedrawRect(doc.get(), drawn.dc(), 300, 0, 400, 100);  // right of the picture
  EXPECT_EQ(GetPixel(drawn.dc(), 299, 50), RGB(0, 0, 0));
}

TEST_F(ScreenRedrawTest, TheGridLiesOnTheLeftAndTopEdgesOfItsPixels) {
  Zoom(200);
  doc->grid[kGridShown] = 1;
  doc->grid[kGridStepX] = doc->grid[kGridStepY] = 16;
  doc->grid[kGridRed] = 255, doc->grid[kGridGreen] = 0, doc->grid[kGridBlue] = 0;
  ScreenSurface drawn(300, 180);
  ASSERT_TRUE(drawn.ok());
  CanvRedrawRect(doc.get(), drawn.dc(), 0, 0, 299, 179);
  const COLORREF red = RGB(255, 0, 0);
  EXPECT_EQ(GetPixel(drawn.dc(), 32, 5), red);   // image x 16
  EXPECT_EQ(GetPixel(drawn.dc(), 64, 100), red);  // image x 32
  EXPECT_EQ(GetPixel(drawn.dc(), 5, 32), red);   // image y 16
  EXPECT_NE(GetPixel(drawn.dc(), 33, 5), red);
  EXPECT_NE(GetPixel(drawn.dc(), 0, 5), red);    // no line on the picture's edge
  // A grid step of 0 draws a line at every pixel instead of dividing by zero.
  doc->grid[kGridStepX] = 0;
  CanvRedrawRect(doc.get(), drawn.dc(), 0, 0, 63, 63);
  EXPECT_EQ(GetPixel(drawn.dc(), 2, 5), red);
  EXPECT_EQ(GetPixel(drawn.dc(), 4, 5), red);
}

// The pictures of the tiles are kept from one redraw to the next, and they
// stay when the canvases close: a redraw of a view larger than two large
// screens keeps no more than two screens' pixels.
TEST(ScreenRedrawMemory, TheKeptTilePicturesStayWithinTwoLargeScreens) {
  constexpr int kSide = 4096;  // 64 MB of view pixels
  DocCanvas big(kSide, kSide);
  big->zoom = 100;
  CanvBuildZoomMaps(big.get());
  ScreenSurface drawn(kSide, kSide);
  ASSERT_TRUE(drawn.ok());
  const uint64_t before = HeapBytesInUse();
  CanvRedrawRect(big.get(), drawn.dc(), 0, 0, kSide - 1, kSide - 1);
  const uint64_t kept = HeapBytesInUse() - before;
  EXPECT_LE(kept, 2ull * 2560 * 1600 * 4 + (4u << 20)) << kept / (1 << 20) << " MB kept after the redraw";
}
