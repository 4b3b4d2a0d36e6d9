// The selection commands: select all, the layer rectangle, invert, grow,
// shrink, soften, and the after-shape action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tests/tools/sel_fixture.h"
#include "tools/select/sel_commands.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"

namespace {

constexpr int kW = 30, kH = 26;
constexpr int kAmountSoften = 0, kAmountShrink = 1, kAmountGrow = 2;

class SelCommandsTest : public SelFixture {
 protected:
  SelCommandsTest() : SelFixture(kW, kH) {}
  // A committed rectangle, as the rectangle tool leaves it.
  void Rect(int l, int t, int r, int b) {
    SelShape& s = Record(kSelWorking);
    s.kind = kSelKindRect;
    s.left = l;
    s.top = t;
    s.right = r;
    s.bottom = b;
    s.count = 0;
    SelCommit(canvas.get(), 0);
  }
  // The mask's selected pixels as a box; the empty box when none is.
  SelBox Selected() {
    const std::vector<std::string> rows = Mask();
    SelBox box{kW, kH, -1, -1};
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (rows[y][x] == '.') box = {std::min(box.l, x), std::min(box.t, y), std::max(box.r, x), std::max(box.b, y)};
    return box;
  }
};

TEST_F(SelCommandsTest, SelectAllAndTheLayerRectangleLeaveAnUncommittedRectangle) {
  Rect(2, 2, 5, 5);
  SelAll(canvas.get());
  EXPECT_EQ(KindOf(kSelWorking), kSelKindRect);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{0, 0, kW - 1, kH - 1}));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindNone);
  EXPECT_EQ(canvas->selMask, nullptr) << "no mask selects the same pixels";
  EXPECT_TRUE(host.ShowsOutline(canvas.get()));

  const int layer = canvas.AddLayer(7, 4, 12, 9, {0, 0, 0}, 255);
  canvas->curPlane = layer * kPlanesPerLayer + 1;  // any plane of the layer
  SelLayerRect(canvas.get());
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{7, 4, 18, 12}));
  EXPECT_EQ(canvas->selMask, nullptr);
  // The canvas's rebuild before the next command commits it.
  SelCommit(canvas.get(), 0);
  EXPECT_EQ(Selected(), (SelBox{7, 4, 18, 12}));
}

TEST_F(SelCommandsTest, InvertTwiceGivesTheMaskBackAndBoxesWhatIsSelected) {
  // Without a mask everything is selected: inverted, nothing is, and the box
  // is empty (never INT_MAX / INT_MIN, which would overflow every width).
  SelInvert(canvas.get());
  ASSERT_NE(canvas->selMask, nullptr);
  EXPECT_EQ(Mask(), std::vector<std::string>(kH, std::string(kW, '#')));
  EXPECT_EQ(KindOf(kSelWorking), kSelKindMask);
  EXPECT_LT(BoxOf(kSelWorking).r, BoxOf(kSelWorking).l);

  Rect(4, 5, 10, 12);
  const std::vector<std::string> rect = Mask();
  SelInvert(canvas.get());
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{0, 0, kW - 1, kH - 1}));
  EXPECT_EQ(KindOf(kSelCommitted), kSelKindRect) << "the committed selection is not changed";
  SelInvert(canvas.get());
  EXPECT_EQ(Mask(), rect);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindMask);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{4, 5, 10, 12}));
}

TEST_F(SelCommandsTest, AnInversionHoldsAcrossTheRebuildOfAFeatheredMask) {
  Rect(4, 5, 10, 12);
  SelInvert(canvas.get());
  // The rebuild before a command keeps the mask-only selection and feathers
  // it (a blur stands in for the feather here).
  SelCommit(canvas.get(), 0);
  g_Dib.MaskBlur3x3(canvas->selMask);
  SelInvert(canvas.get());
  SelCommit(canvas.get(), 0);
  const std::vector<std::string> rows = Mask();
  EXPECT_EQ(rows[8][7], '.') << "inside the rectangle, selected again";
  EXPECT_EQ(rows[20][20], '#');
}

TEST_F(SelCommandsTest, GrowAndShrinkPassByPassAndMoveTheBox) {
  struct Case {
    bool grow;
    int n;
    SelBox rect, box, selected;
  } cases[] = {
      {true, 1, {10, 10, 20, 20}, {8, 8, 22, 22}, {9, 9, 21, 21}},
      {true, 1, {0, 0, 5, 5}, {0, 0, 7, 7}, {0, 0, 6, 6}},  // edges raised to 0, no upper clamp
      {true, 3, {10, 10, 20, 20}, {6, 6, 24, 24}, {7, 7, 23, 23}},
      {false, 3, {10, 10, 20, 20}, {12, 12, 18, 18}, {13, 13, 17, 17}},
      {false, 1, {0, 0, 5, 5}, {0, 0, 5, 5}, {0, 0, 4, 4}},  // the edge repeats: the selection keeps touching it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.grow ? "grow " : "shrink ") << c.n << " of " << c.rect);
    Rect(c.rect.l, c.rect.t, c.rect.r, c.rect.b);
    s_amount = c.n;
    s_amountTypes.clear();
    if (c.grow) SelGrow(canvas.get());
    else SelShrink(canvas.get());
    EXPECT_EQ(s_amountTypes, std::vector<int>{c.grow ? kAmountGrow : kAmountShrink});
    EXPECT_EQ(KindOf(kSelWorking), kSelKindMask);
    EXPECT_EQ(BoxOf(kSelWorking), c.box);
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(KindOf(kSelCommitted), kSelKindRect);
  }
}

TEST_F(SelCommandsTest, WithoutAMaskOrAnAmountNothingChanges) {
  // No mask (everything selected): no dialog, nothing changes.
  SelAll(canvas.get());
  s_amount = 4;
  SelGrow(canvas.get());
  SelShrink(canvas.get());
  SelSoften(canvas.get(), 0);
  SelSoften(canvas.get(), 1);
  EXPECT_TRUE(s_amountTypes.empty());
  EXPECT_EQ(KindOf(kSelWorking), kSelKindRect);
  EXPECT_EQ(canvas->selMask, nullptr);
  // A cancelled amount leaves the mask and the shape.
  Rect(3, 3, 9, 9);
  const std::vector<std::string> rect = Mask();
  for (int amount : {0, -1}) {
    s_amount = amount;
    SelGrow(canvas.get());
    SelShrink(canvas.get());
    SelSoften(canvas.get(), 0);
  }
  EXPECT_EQ(s_amountTypes, (std::vector<int>{kAmountGrow, kAmountShrink, kAmountSoften, kAmountGrow, kAmountShrink,
                                             kAmountSoften}));
  EXPECT_EQ(Mask(), rect);
  EXPECT_EQ(KindOf(kSelWorking), kSelKindRect);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{3, 3, 9, 9}));
}

TEST_F(SelCommandsTest, SoftenKeepsTheSoftEdgeInsideTheBorder) {
  Rect(10, 10, 20, 20);
  SelSoften(canvas.get(), 1);
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{11, 11, 19, 19}));
  EXPECT_EQ(KindOf(kSelWorking), kSelKindMask);
  EXPECT_TRUE(s_amountTypes.empty()) << "the one-pass mode asks nothing";
  std::vector<uint8_t> row(kW);
  SelMaskReadRow(canvas.get(), 15, 0, kW - 1, row.data());
  EXPECT_EQ(row[9], 255) << "nothing beyond the former border";
  EXPECT_EQ(row[10], 170) << "(6 x 255 + 3 x 0) / 9 on the border";
  EXPECT_EQ(row[11], 85);
  EXPECT_EQ(row[12], 0);
  // The amount mode blurs by the radius and grows the box by it and one.
  Rect(10, 10, 20, 20);
  s_amount = 2;
  SelSoften(canvas.get(), 0);
  EXPECT_EQ(s_amountTypes, std::vector<int>{kAmountSoften});
  EXPECT_EQ(BoxOf(kSelWorking), (SelBox{7, 7, 23, 23}));
  SelMaskReadRow(canvas.get(), 15, 0, kW - 1, row.data());
  EXPECT_GT(row[9], 0);
  EXPECT_LT(row[9], 255);
}

TEST_F(SelCommandsTest, TheAfterShapeActionDeselectsAllButOpenPathsFromAFill) {
  struct Case {
    int setting, kind, kindAfter;
  } cases[] = {
      {0, kSelKindRect, kSelKindRect},
      {1, kSelKindRect, kSelKindNone},     // stroked, then deselected
      {1, kSelKindPolyline, kSelKindNone},
      {2, kSelKindRect, kSelKindNone},     // filled, then deselected
      {2, kSelKindPolyline, kSelKindPolyline},  // an open path is not filled
      {2, kSelKindSpline, kSelKindSpline},
  };
  g_EnvData.selDisplayStyle = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << c.setting << ", kind " << c.kind);
    Rect(3, 3, 9, 9);
    Record(kSelWorking).kind = c.kind;
    g_SelAfterShape = c.setting;
    const int repaints = host.Repaints();
    SelAfterShape(canvas.get());
    EXPECT_EQ(KindOf(kSelWorking), c.kindAfter);
    EXPECT_EQ(host.Repaints(), repaints + 1);
    EXPECT_EQ(g_EnvData.selDisplayStyle, 2) << "the display style comes back";
  }
}

}  // namespace
