// The resized-duplicate dialog's values: the sides in proportion while the
// aspect is kept, the ratio, and sizes held within what a canvas can have.
#include <gtest/gtest.h>

#include "frame/dialogs/resize_dup_calc.h"

namespace {

enum Edit { kWidth, kHeight, kRatio, kKeepOff, kKeepOn };

TEST(ResizeDup, EditsKeepTheAspectAndTheBounds) {
  struct Case {
    int sw, sh;
    Edit edit;
    int value;
    int width, height, ratio;
  } cases[] = {
      {1000, 500, kWidth, 300, 300, 150, 30},
      {1000, 500, kRatio, 50, 500, 250, 50},
      {1000, 500, kWidth, 1, 1, 1, 0},           // a height of 1, not 0
      {1000, 500, kHeight, 1000, 2000, 1000, 200},
      {5000, 2500, kRatio, 1000, 30000, 15000, 1000},
      {5000, 5000, kRatio, 1000, 30000, 30000, 1000},
      {1000, 5000, kWidth, 30000, 6000, 30000, 600},  // the height holds at the bound
      {1000, 500, kWidth, 40000, 30000, 15000, 3000},
      {1000, 500, kWidth, -3, 1, 1, 0},
      {1000, 500, kRatio, 0, 10, 5, 1},
      {1000, 500, kRatio, 5000, 10000, 5000, 1000},
      {1, 30000, kRatio, 200, 1, 30000, 200},
  };
  for (const Case& c : cases) {
    ResizeDupValues v = ResizeDupOpen(c.sw, c.sh, 1, 100);
    if (c.edit == kWidth) ResizeDupSetWidth(&v, c.value);
    else if (c.edit == kHeight) ResizeDupSetHeight(&v, c.value);
    else ResizeDupSetRatio(&v, c.value);
    EXPECT_EQ(v.width, c.width) << c.sw << "x" << c.sh << " edit " << c.edit << " " << c.value;
    EXPECT_EQ(v.height, c.height) << c.sw << "x" << c.sh << " edit " << c.edit << " " << c.value;
    EXPECT_EQ(v.ratio, c.ratio) << c.sw << "x" << c.sh << " edit " << c.edit << " " << c.value;
  }
}

TEST(ResizeDup, WithoutTheAspectEachSideStandsAlone) {
  ResizeDupValues v = ResizeDupOpen(1000, 500, 0, 37);
  EXPECT_EQ(v.width, 1000);
  EXPECT_EQ(v.ratio, 37) << "the opening shows the ratio left from before";
  ResizeDupSetWidth(&v, 300);
  ResizeDupSetHeight(&v, 900);
  EXPECT_EQ(v.width, 300);
  EXPECT_EQ(v.height, 900);
  EXPECT_EQ(v.ratio, 37);
  ResizeDupSetKeep(&v, true);  // the height and ratio follow the width
  EXPECT_EQ(v.height, 150);
  EXPECT_EQ(v.ratio, 30);
}

TEST(ResizeDup, OpensOnTheSourceSizeWithinTheBounds) {
  const ResizeDupValues v = ResizeDupOpen(0, -4, 1, 5000);
  EXPECT_EQ(v.sourceWidth, 1);
  EXPECT_EQ(v.sourceHeight, 1);
  EXPECT_EQ(v.ratio, 1000);
}

}  // namespace
