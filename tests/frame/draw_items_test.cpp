// Owner-drawn items and button faces on a memory bitmap.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/text_set.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "tests/rig/gdi_fixture.h"
#include "tools/text/text.h"

namespace {

// Paints check items, button faces and resource bitmaps into memory canvases and judges them by
// single pixels. Item fills in the few DRAWITEMSTRUCT fields the tests set and leaves the rest
// zero; the drawing functions take that structure, and the canvas is read back with At. One canvas
// may be drawn on several times, so a later drawing also has to cover what an earlier one left.
DRAWITEMSTRUCT Item(HDC dc, int w, int h, UINT state) {
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.hDC = dc;
  item.itemState = state;
  item.rcItem = {0, 0, w, h};
  return item;
}

TEST(DrawCheckItem, FaceBoxCrossAndSelectionOutline) {
  MemoryCanvas canvas(120, 24);
  DRAWITEMSTRUCT item = Item(canvas.dc(), 120, 24, 0);
  DrawCheckItem(&item, "", 1);
  EXPECT_EQ(canvas.At(100, 12), RGB(185, 208, 222));
  int top = (24 - 16) / 2;
  EXPECT_EQ(canvas.At(10, top + 8), RGB(0, 0, 0));  // the X crosses in the middle of the box
  EXPECT_EQ(canvas.At(6, top + 10), RGB(255, 255, 255));
  // Drawn over the crossed box on the same canvas: the middle turns white only if the box is
  // repainted.
  DrawCheckItem(&item, "", 0);
  EXPECT_EQ(canvas.At(10, top + 8), RGB(255, 255, 255));
  item.itemState = ODS_SELECTED;
  DrawCheckItem(&item, "", 0);
  EXPECT_NE(canvas.At(60, 0), RGB(185, 208, 222));   // inverted outline
  // The bottom of a RECT is exclusive, so row 23 is the last one of a 24-pixel item. Row 22 keeps
  // the face colour, which shows that the outline is one pixel thick.
  EXPECT_NE(canvas.At(60, 23), RGB(185, 208, 222));  // on the last row, inside the bottom edge
  EXPECT_NE(canvas.At(119, 12), RGB(185, 208, 222));
  EXPECT_EQ(canvas.At(60, 22), RGB(185, 208, 222));
}

TEST(DrawButtonFace, PressedLabelMovesTwoPixels) {
  TextSetInit();
  MemoryCanvas up(80, 24), pressed(80, 24);
  DRAWITEMSTRUCT a = Item(up.dc(), 80, 24, 0), b = Item(pressed.dc(), 80, 24, ODS_SELECTED);
  DrawButtonFace(&a, "OK", 0, 1);
  DrawButtonFace(&b, "OK", 0, 1);
  EXPECT_EQ(up.At(40, 1), GdiLightTone(kDlgFaceColor));
  RECT inkUp, inkPressed;
  // The label is the black ink; the box edges are not black.
  auto blackBox = [](const MemoryCanvas& c, RECT* r) {
    // The box starts inside out, so the first black pixel sets all four sides. Without any black
    // pixel, right stays at -1 and the lambda returns false.
    RECT box = {1000, 1000, -1, -1};
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.At(x, y) == RGB(0, 0, 0)) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x);
          box.bottom = std::max<LONG>(box.bottom, y);
        }
    *r = box;
    return box.right >= 0;
  };
  ASSERT_TRUE(blackBox(up, &inkUp));
  ASSERT_TRUE(blackBox(pressed, &inkPressed));
  // Comparing the two ink boxes with each other keeps the test independent of the font's metrics
  // and of where the label starts.
  EXPECT_EQ(inkPressed.left - inkUp.left, 2);
  EXPECT_EQ(inkPressed.top - inkUp.top, 2);
  MemoryCanvas down(80, 24);
  DRAWITEMSTRUCT c = Item(down.dc(), 80, 24, 0);
  DrawButtonFace(&c, "", 1, 1);
  EXPECT_EQ(down.At(40, 12), RGB(244, 243, 247));  // lightened by 20
  TextSetFree();
}

TEST(DrawResBitmap, AMissingBitmapDrawsNothing) {
  MemoryCanvas canvas(10, 10);
  EXPECT_EQ(DrawResBitmapFull("no_such_bitmap", canvas.dc(), 0, 0, SRCCOPY), 0);
  EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
}

}  // namespace
