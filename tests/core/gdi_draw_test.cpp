// The drawing primitives on a memory bitmap.
#include <gtest/gtest.h>

#include <functional>

#include "core/win/gdi_draw.h"
#include "tests/rig/gdi_fixture.h"

namespace {

// Drawing by inversion undoes itself when repeated, so a second identical call must bring back the
// exact pixels. The patterned background checks this over varied colours and not just over white.
TEST(GdiXor, EveryReversibleShapeDrawnTwiceRestoresThePixels) {
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"XorRect", [](HDC dc) { GdiXorRect(dc, 5, 5, 40, 30); }},
      {"XorRectThick", [](HDC dc) { GdiXorRectThick(dc, 5, 5, 40, 30, 3); }},
      {"XorColorRect", [](HDC dc) { GdiXorColorRect(dc, 5, 5, 40, 30, RGB(200, 30, 90)); }},
      {"XorStyleRect", [](HDC dc) { GdiXorStyleRect(dc, 5, 5, 40, 30, PS_DOT); }},
      {"XorStyleRectThick", [](HDC dc) { GdiXorStyleRectThick(dc, 5, 5, 40, 30, 2, PS_DASH); }},
      {"XorDotLine", [](HDC dc) { GdiXorDotLine(dc, 2, 3, 45, 33); }},
      {"XorPenLine", [](HDC dc) { GdiXorPenLine(dc, 2, 3, 45, 33, PS_SOLID, RGB(10, 200, 60)); }},
      {"XorEllipse", [](HDC dc) { GdiXorEllipse(dc, 4, 4, 44, 34); }},
  };
  for (const Case& c : cases) {
    MemoryCanvas canvas(50, 40);
    canvas.FillPattern();
    std::vector<uint32_t> before = canvas.Pixels();
    SetROP2(canvas.dc(), R2_MERGEPEN);  // a mode set by the caller is not kept
    c.draw(canvas.dc());
    // Without this check a shape that draws nothing would pass the restore test below.
    EXPECT_NE(canvas.Pixels(), before) << c.name << " drew nothing";
    // The functions leave R2_COPYPEN, the default mode of a device context, whatever mode was set
    // before the call.
    EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN) << c.name;
    c.draw(canvas.dc());
    EXPECT_EQ(canvas.Pixels(), before) << c.name;
  }
}

// Right and bottom are inclusive here, unlike in GDI's own Rectangle: the frame reaches column 12
// and row 15, and column 13 stays white.
TEST(GdiRectFrame, SetsAllFourCornersTheLowerRightIncluded) {
  MemoryCanvas canvas(20, 20);
  GdiRectFrame(canvas.dc(), 2, 3, 12, 15, RGB(255, 0, 0));
  for (POINT p : {POINT{2, 3}, POINT{12, 3}, POINT{2, 15}, POINT{12, 15}})
    EXPECT_EQ(canvas.At(p.x, p.y), RGB(255, 0, 0)) << p.x << "," << p.y;
  EXPECT_EQ(canvas.At(7, 9), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(13, 15), RGB(255, 255, 255));
}

// The filled area is columns 2 to 4 and rows 2 to 5.
TEST(GdiFillRect, CoversLeftTopButNotRightBottom) {
  MemoryCanvas canvas(10, 10);
  GdiFillRect(canvas.dc(), 2, 2, 5, 6, RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(4, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(4, 6), RGB(255, 255, 255));
  std::vector<uint32_t> before = canvas.Pixels();
  // Equal left and right, or equal top and bottom, make an empty area, and no pixel may change.
  GdiFillRect(canvas.dc(), 3, 3, 3, 8, RGB(0, 0, 0));
  GdiFillRect(canvas.dc(), 3, 3, 8, 3, RGB(0, 0, 0));
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST(GdiBox, RaisedAndSunkenTones) {
  // The light tone is the mean of each channel and 255, rounded down: (200 + 255) / 2 = 227, then
  // 177 and 127. The dark tone halves each channel.
  EXPECT_EQ(GdiLightTone(RGB(200, 100, 0)), RGB(227, 177, 127));
  EXPECT_EQ(GdiDarkTone(RGB(200, 100, 0)), RGB(100, 50, 0));
  const COLORREF c = RGB(200, 100, 0), light = RGB(227, 177, 127), dark = RGB(100, 50, 0);
  MemoryCanvas canvas(20, 20);
  GdiRaisedBox(canvas.dc(), 2, 2, 12, 12, c);
  EXPECT_EQ(canvas.At(5, 2), light);   // top
  EXPECT_EQ(canvas.At(2, 5), light);   // left
  EXPECT_EQ(canvas.At(5, 12), dark);   // bottom
  EXPECT_EQ(canvas.At(12, 5), dark);   // right
  EXPECT_EQ(canvas.At(6, 6), c);       // inside
  MemoryCanvas sunken(20, 20);
  // Two rings run along 2 and 3 at the top and left and along 12 and 11 at the bottom and right.
  // The lower right corner of each ring takes the light tone.
  GdiSunkenBoxN(sunken.dc(), 2, 2, 12, 12, c, 2);
  EXPECT_EQ(sunken.At(5, 2), dark);
  EXPECT_EQ(sunken.At(5, 3), dark);    // second ring
  EXPECT_EQ(sunken.At(5, 12), light);
  EXPECT_EQ(sunken.At(12, 12), light); // the corner of the outer ring
  EXPECT_EQ(sunken.At(11, 11), light); // and of the inner one
  EXPECT_EQ(sunken.At(6, 6), c);
}

TEST(GdiEllipse, FrameLeavesTheInsideAndFillUsesTheColour) {
  MemoryCanvas canvas(40, 40);
  GdiEllipseFrame(canvas.dc(), 0, 0, 40, 40, RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(20, 20), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(20, 0), RGB(0, 0, 0));
  // The fill goes over the framed ellipse in the same box. Its centre changes colour, while (1, 1)
  // lies outside the curve and stays white.
  GdiFillEllipse(canvas.dc(), 0, 0, 40, 40, RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(20, 20), RGB(0, 255, 0));
  EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
}

TEST(GdiEdges, RaisedEdgeIsWhiteAlongTheTopAndLeft) {
  // On a grey ground neither the white nor the black sides can be confused with pixels that were
  // never drawn.
  MemoryCanvas canvas(20, 20, RGB(128, 128, 128));
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
  GdiRaisedEdge(canvas.dc(), 2, 2, 15, 15);
  EXPECT_EQ(canvas.At(8, 2), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(2, 8), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(8, 15), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(15, 8), RGB(0, 0, 0));
  // The sunken edge is drawn over the raised one without clearing, so it has to replace the tones
  // on the same pixels.
  GdiSunkenEdge(canvas.dc(), 2, 2, 15, 15);
  EXPECT_EQ(canvas.At(8, 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(8, 15), RGB(255, 255, 255));
}

// Dots fall on 2, 4 and 6 in both directions, counted from the left and top bounds. The next step,
// 8, is past the bound of 6 and stays white.
TEST(GdiDotGrid, SetsEverySecondPixelBothBoundsIncluded) {
  MemoryCanvas canvas(10, 10);
  GdiDotGrid(canvas.dc(), 2, 2, 6, 6, RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(6, 6), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(3, 2), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(2, 3), RGB(255, 255, 255));
  EXPECT_EQ(canvas.At(8, 8), RGB(255, 255, 255));
}

}  // namespace
