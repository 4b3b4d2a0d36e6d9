// The selection mask and the commit of the working shape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_mask.h"

namespace {

// Writes shapes straight into the working record, commits them and checks the mask and the
// committed record that result, with no mouse involved; other tests call the mask functions
// directly. Mask values run from 0, selected, to 255, outside, and a canvas with no mask reads as
// wholly selected. The canvas is 12 by 8 so that an expected mask can be written as eight short
// strings.
constexpr int kW = 12, kH = 8;

class SelTest : public ::testing::Test {
 protected:
  SelTest() : canvas(kW, kH) {}
  // Runs before the canvas member is destroyed, so a mask left by the test is released while its
  // canvas still exists.
  void TearDown() override { SelMaskFree(canvas.get()); }

  SelShape& Working() { return canvas->selShapes[kSelWorking]; }
  SelShape& Committed() { return canvas->selShapes[kSelCommitted]; }
  // Stores the sides as given, unsorted, so a test can pass a reversed box. It also sets the point
  // count to 0, so a polygon's count must be set after this call.
  void Shape(int kind, int l, int t, int r, int b) {
    SelShape& s = Working();
    s.kind = kind;
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    s.count = 0;
  }
  // The mask as rows of '.' (selected), '#' (outside) and digits (between).
  std::vector<std::string> Mask() {
    std::vector<std::string> rows;
    std::vector<uint8_t> row(kW);
    for (int y = 0; y < kH; ++y) {
      SelMaskReadRow(canvas.get(), y, 0, kW - 1, row.data());
      std::string text;
      // Partial values scale down with truncation: 128 shows as 4, and 254 as 8, so the digit 9
      // does not occur.
      for (uint8_t v : row) text += v == 0 ? '.' : v == 255 ? '#' : '0' + v * 9 / 255;
      rows.push_back(text);
    }
    return rows;
  }
  DocCanvas canvas;
};

const std::vector<std::string> kAll(kH, std::string(kW, '.'));
const std::vector<std::string> kNone(kH, std::string(kW, '#'));

TEST_F(SelTest, NoMaskReadsAsEverythingSelected) {
  EXPECT_EQ(Mask(), kAll);
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int v = -1;
  SelMaskGetPixel(canvas.get(), 3, 3, &v);
  EXPECT_EQ(v, 0);
  SelMaskFill(canvas.get(), 1);  // nothing to fill
  EXPECT_EQ(Mask(), kAll);
}

TEST_F(SelTest, MaskRowsPerCommitKind) {
  std::vector<std::string> rect = kNone;
  // Both edges of a box belong to it: columns 3 to 8 are six pixels and rows 2 to 5 are four.
  for (int y = 2; y <= 5; ++y) rect[y].replace(3, 6, "......");
  // The 6 by 4 box: a circle of radius 3 about (5, 3), its rows squeezed
  // by 4 / 6.
  const std::vector<std::string> ellipse = {"############", "####...#####", "###.....####", "##.......###",
                                            "###.....####", "####...#####", "############", "############"};
  // The ellipse's widest row runs from 5 - 3 = 2 to 5 + 3 = 8, one column further left than the
  // box, which starts at 3.
  struct Case {
    int kind;
    std::vector<std::string> mask;
  } cases[] = {
      {kSelKindRect, rect},
      {kSelKindNone, kAll},
      {kSelKindLine, kAll},      // an open shape selects the whole canvas
      {kSelKindPolyline, kAll},
      {kSelKindSpline, kAll},
      {kSelKindLayerFrames, kNone},  // any other kind selects nothing
      {kSelKindEllipse, ellipse},
      {kSelKindGradEllipse, ellipse},
  };
  for (const Case& c : cases) {
    Shape(c.kind, 8, 5, 3, 2);  // drawn from bottom right to top left
    // Cleared first, so that the 1 checked after the commit must come from SelCommit.
    canvas->selMaskStale = 0;
    SelCommit(canvas.get(), 0);
    EXPECT_EQ(Mask(), c.mask) << "kind " << c.kind;
    EXPECT_EQ(canvas->selMaskStale, 1);
    EXPECT_EQ(Committed().kind, c.kind);
    if (c.kind == kSelKindLine) {
      EXPECT_EQ(Committed().left, 8) << "a line keeps its drawing direction";
    } else {
      // The reversed box comes out sorted, for the kind without a shape too, although its mask
      // covers the whole canvas.
      EXPECT_EQ(Committed().left, 3);
      EXPECT_EQ(Committed().right, 8);
      EXPECT_EQ(Committed().top, 2);
    }
    // Committed twice (the rebuild before a command), the same mask.
    SelCommit(canvas.get(), 0);
    EXPECT_EQ(Mask(), c.mask) << "kind " << c.kind;
  }
}

TEST_F(SelTest, PolygonsFillEvenOddAndHoldFarPoints) {
  Shape(kSelKindPolygon, 0, 0, 0, 0);
  const float square[][2] = {{2, 1}, {6, 1}, {6, 4}, {2, 4}, {2, 1}};
  std::memcpy(Working().points, square, sizeof(square));
  // Four corners and the first one repeated.
  Working().count = 5;
  SelCommit(canvas.get(), 0);
  const std::vector<std::string> mask = Mask();
  EXPECT_EQ(mask[0], "############");
  EXPECT_EQ(mask[2][4], '.');
  EXPECT_EQ(mask[2][8], '#');
  // Shape() set the sides to 0, so this box, 2 to 6 by 1 to 4, is worked out from the points.
  EXPECT_EQ(Committed().left, 2);
  EXPECT_EQ(Committed().bottom, 4);
  // Points far off the canvas (and not numbers) neither overrun the rows
  // nor leave a box outside the canvas.
  const float far[][2] = {{-1e30f, -1e30f}, {1e30f, -5}, {1e9f, 1e9f}, {std::nanf(""), 3}};
  // Converting such floats to int is undefined in C++, so they have to be bounded before they
  // become pixel positions.
  std::memcpy(Working().points, far, sizeof(far));
  Working().count = 4;
  SelCommit(canvas.get(), 0);
  EXPECT_GE(Committed().left, 0);
  EXPECT_LE(Committed().right, kW - 1);
  EXPECT_LE(Committed().bottom, kH - 1);
  // Fewer than 3 points select nothing.
  Working().count = 2;
  SelCommit(canvas.get(), 0);
  EXPECT_EQ(Mask(), kNone);
}

TEST_F(SelTest, AMaskOnlySelectionKeepsItsMaskAndFeathersFromTheUnfeatheredOne) {
  // A mask built directly, as invert or grow leave it.
  SelMaskAlloc(canvas.get(), 1);
  // Filling with 1 puts every pixel outside; the loop below then selects columns 4 to 7 of rows 2
  // to 5.
  SelMaskFill(canvas.get(), 1);
  const std::vector<uint8_t> zeros(4, 0);
  for (int y = 2; y < 6; ++y) SelMaskWriteRow(canvas.get(), y, 4, 7, zeros.data());
  Shape(kSelKindMask, 4, 2, 7, 5);
  const std::vector<std::string> built = Mask();
  // The rebuild before a command: commit, then feather by the amount.
  for (int pass = 0; pass < 3; ++pass) {
    // From the second pass on the mask arrives blurred. Had the commit kept that blur, each pass
    // would soften the edge further and the comparison would fail.
    SelCommit(canvas.get(), 0);
    EXPECT_EQ(Mask(), built) << "pass " << pass << ": the commit gives back the mask itself";
    g_Dib.MaskBlur3x3(canvas->selMask);
  }
  // The last blur has no commit after it, so this shows that the blur does change the mask and the
  // passes above prove something.
  EXPECT_NE(Mask(), built);
  // A shape committed afterwards starts afresh.
  Shape(kSelKindNone, 0, 0, kW - 1, kH - 1);
  SelCommit(canvas.get(), 0);
  EXPECT_EQ(canvas->selMaskBase, nullptr);
  EXPECT_EQ(Mask(), kAll);
}

TEST_F(SelTest, AFeatherThatCannotBeMadeLeavesTheSelectionAsDrawn) {
  Shape(kSelKindRect, 3, 2, 8, 5);
  SelCommit(canvas.get(), 0);
  const std::vector<std::string> drawn = Mask();
  // The amount and the image limit are global, so both are saved here and put back before the
  // checks, or later tests would run with them.
  const int amount = g_AppState.featherAmount;
  const uint64_t limit = g_Vms.ImageLimit();
  g_AppState.featherAmount = 2;
  // At one byte a pixel the 12 by 8 canvas takes 96 bytes, at three bytes 288.
  g_Vms.SetImageLimit(200);  // the mask fits, the feather's colour copies do not
  MessageLog log;
  canvas->selMaskStale = 1;
  CanvUpdateSelMask(canvas.get());
  g_Vms.SetImageLimit(limit);
  g_AppState.featherAmount = amount;
  EXPECT_EQ(Mask(), drawn) << "not shrunk with a hard edge";
  EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_NO_MEMORY)});
}

TEST_F(SelTest, BoundsAreInsideTheCanvasOrExplicitlyEmpty) {
  int l, t, r, b;
  EXPECT_EQ(SelMaskBounds(canvas.get(), &l, &t, &r, &b), 1) << "no mask: everything";
  EXPECT_EQ(r, kW - 1);
  EXPECT_EQ(b, kH - 1);
  SelMaskAlloc(canvas.get(), 1);
  SelMaskFill(canvas.get(), 1);
  // The return value tells an empty mask from a filled one. The box 0 to -1 makes a loop from left
  // to right run zero times.
  EXPECT_EQ(SelMaskBounds(canvas.get(), &l, &t, &r, &b), 0);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, -1) << "an empty box, never INT_MAX / INT_MIN";
  EXPECT_LT(r, l);
  // 254 is almost outside but still counts, as any value below 255 is partly selected. The two
  // pixels are opposite corners, giving columns 2 to 9 and rows 3 to 6.
  SelMaskSetPixel(canvas.get(), 9, 6, 254);
  SelMaskSetPixel(canvas.get(), 2, 3, 0);
  EXPECT_EQ(SelMaskBounds(canvas.get(), &l, &t, &r, &b), 1);
  EXPECT_EQ(l, 2);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(b, 6);
}

TEST_F(SelTest, DeselectGivesTheWholeCanvas) {
  Shape(kSelKindRect, 1, 1, 4, 4);
  SelCommit(canvas.get(), 0);
  SelNone(canvas.get());
  // Deselecting drops the mask instead of filling it with zeros; both read as everything selected.
  EXPECT_EQ(canvas->selMask, nullptr);
  EXPECT_EQ(Committed().kind, kSelKindNone);
  EXPECT_EQ(Committed().left, 0);
  EXPECT_EQ(Committed().right, kW - 1);
  EXPECT_EQ(Committed().bottom, kH - 1);
  EXPECT_EQ(Working().kind, kSelKindNone);
  EXPECT_EQ(Mask(), kAll);
}

TEST_F(SelTest, KindClasses) {
  // Only 0 and 20007 have no outline, and only 20002, 20008 and 20010 have no area; the other
  // kinds have both.
  struct Case {
    int kind, area, outline;
  } cases[] = {{0, 1, 0},     {20007, 1, 0}, {20001, 1, 1}, {20003, 1, 1}, {20004, 1, 1}, {20009, 1, 1},
               {20011, 1, 1}, {20012, 1, 1}, {20024, 1, 1}, {20002, 0, 1}, {20008, 0, 1}, {20010, 0, 1},
               {100, 1, 1},   {20014, 1, 1}};
  for (const Case& c : cases) {
    // -1 is neither answer, so an output the call fails to set is caught.
    int area = -1, outline = -1;
    SelKindClassOf(c.kind, &area, &outline);
    EXPECT_EQ(area, c.area) << c.kind;
    EXPECT_EQ(outline, c.outline) << c.kind;
  }
}

}  // namespace
