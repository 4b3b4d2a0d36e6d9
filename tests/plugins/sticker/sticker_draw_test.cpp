// The decorated-text drawing with block letters: where the lines go, what
// each pass draws (letters, paper, frames, the rim), how every warp bends
// the letters, and the sub-sample and distance arithmetic beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_geometry.h"
#include "plugins/sticker/sticker_job.h"
#include "tests/plugins/sticker/sticker_fixture.h"

namespace {

// Column readings of the letters across their width: the ink's height and
// mean row at the left quarter, the middle and the right quarter.
struct Profile {
  int height[3];
  double mean[3];
};

// Finds the ink's box, then reads columns a quarter in from each side and in the middle: ink from
// column 20 to 300 gives columns 90, 160 and 230. A picture with no pixel of 128 or more returns
// all zeros, so callers must check a height before trusting the means.
Profile ProfileOf(const StickerFixture& f) {
  int left, top, right, bottom;
  Profile p = {};
  if (!f.InkBox(128, &left, &top, &right, &bottom)) return p;
  const int xs[3] = {left + (right - left) / 4, (left + right) / 2, right - (right - left) / 4};
  for (int i = 0; i < 3; ++i) {
    // The widest reading near the place, so that the gaps between letters
    // do not count.
    for (int dx = -3; dx <= 3; ++dx) {
      double mean;
      const int h = f.ColumnInk(xs[i] + dx, &mean);
      // The strict comparison keeps the leftmost of equally tall columns. The mean is replaced
      // together with the height, so both describe the same column.
      if (h > p.height[i]) {
        p.height[i] = h;
        p.mean[i] = mean;
      }
    }
  }
  return p;
}

// Reads the box at a threshold of 1, so that faint edge pixels count as well as full ones. The
// second ink level shows that the placing does not depend on the ink value.
TEST(StickerDraw, PlainLettersSitCentredInTheBoxAtTheInkLevel) {
  for (int ink : {255, 128}) {
    StickerFixture f(256, 72);
    f.Lines({"WWWW"});
    f.block.ink = ink;
    BlockGlyphs glyphs;
    f.Draw(glyphs);
    int left, top, right, bottom;
    ASSERT_TRUE(f.InkBox(1, &left, &top, &right, &bottom)) << ink;
    // Columns run from 0 to 255, so equal margins mean left equals 255 - right. Rows 0 to 71 are
    // compared the same way.
    EXPECT_NEAR(left, 255 - right, 1) << ink;
    EXPECT_NEAR(top, 71 - bottom, 1) << ink;
    // Four letters half a cell wide, the cell 80 % of the box's height.
    const StickerFrame frame = StickerFrameOf([&] {
      StickerJob job;
      StickerJobRead(&f.block, &job);
      return job;
    }());
    const double cell = frame.box.Height() * 0.8;
    // Four half-cell advances make two cells, but BlockGlyphs leaves a margin of about a sixteenth
    // of a cell at both ends. A 56-pixel cell gives 112 columns of advance and 106 of ink. The
    // tolerance of cell / 8 + 2 covers that loss and the rounding.
    EXPECT_NEAR(right - left + 1, 2 * cell, cell / 8 + 2) << ink;
    EXPECT_GE(left, static_cast<int>(frame.box.x0)) << ink;
    EXPECT_LE(right, static_cast<int>(std::ceil(frame.box.x1))) << ink;
    EXPECT_EQ(f.Maximum(), ink);
  }
}

// Selects passes through ink, paper, frame flag, thickness, line fill and line band, then tells
// the pictures apart by a few sample pixels. An ink of -1 asks for the frame or rim, and with
// frame flag 1 the thickness decides between a border along the edge and a ring that leaves the
// corners empty.
TEST(StickerDraw, EachPassDrawsItsOwnPicture) {
  struct Case {
    const char* what;
    int ink, paper, frameFlag, thickness;
    int fill, band;
  } cases[] = {
      {"letters", 255, 0, 1, 0, 1, 0},       {"no letters without their fill", 255, 0, 1, 0, 0, 0},
      {"nothing", 0, 0, 1, 0, 1, 0},         {"border", -1, 0, 1, 0, 1, 0},
      {"ring", -1, 0, 1, 4, 1, 0},           {"paper in a ring", 0, 1, 1, 4, 0, 0},
      {"paper with rounded corners", 0, 1, 0, 2, 0, 0},
      {"band of the line", 0, 0, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    StickerFixture f(120, 60);
    f.Lines({"MM"});
    f.block.ink = c.ink;
    f.block.paper = c.paper;
    f.block.frameFlag = c.frameFlag;
    f.block.frameThickness = c.thickness;
    f.block.lineFill[0] = c.fill;
    f.block.lineBand[0] = c.band;
    f.Fill(77);  // every pixel of the picture is drawn anew
    BlockGlyphs glyphs;
    f.Draw(glyphs);
    // The centre lies in the gap between the two letters, so the letters case checks the maximum
    // instead of this pixel.
    const int centre = f.At(60, 30), corner = f.At(0, 0), edgeTop = f.At(60, 0), edgeLeft = f.At(0, 30);
    const std::string what = c.what;
    if (what == "letters") {
      EXPECT_EQ(corner, 0);
      EXPECT_GT(f.Maximum(), 250);
    } else if (what == "border") {
      EXPECT_EQ(corner, 255);
      EXPECT_EQ(edgeTop, 255);
      EXPECT_EQ(edgeLeft, 255);
      EXPECT_EQ(centre, 0);
    } else if (what == "ring") {
      EXPECT_EQ(corner, 0);
      EXPECT_EQ(edgeTop, 255);
      EXPECT_EQ(edgeLeft, 255);
      // The ring is 4 thick and starts at column 0, so column 6 is already past its inner edge.
      EXPECT_EQ(f.At(6, 30), 0);  // inside the ring
      EXPECT_EQ(centre, 0);
    } else if (what == "paper in a ring") {
      EXPECT_EQ(corner, 0);
      EXPECT_EQ(centre, 255);
      EXPECT_EQ(f.At(60, 1), 255);
    } else if (what == "paper with rounded corners") {
      EXPECT_EQ(corner, 0);
      EXPECT_EQ(centre, 255);
      EXPECT_EQ(edgeTop, 255);
      EXPECT_EQ(edgeLeft, 255);
    } else if (what == "band of the line") {
      EXPECT_EQ(centre, 255);
      EXPECT_EQ(edgeTop, 0);  // the band is the line's share of the box
    } else {
      // Reached by the cases that must draw nothing. A maximum of 0 also proves that the 77s were
      // overwritten, not merely left alone.
      EXPECT_EQ(f.Maximum(), 0) << what;
    }
    // Each shape is symmetric left to right and top to bottom.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x) {
        // The break leaves just the inner loop, which is enough because the condition holds for
        // all rows. Letters are exempt from the symmetry check, and the two blank cases were
        // already checked as a whole.
        if (what == "letters" || what == "no letters without their fill" || what == "nothing") break;
        ASSERT_EQ(f.At(x, y), f.At(119 - x, y)) << what << " " << x << "," << y;
        ASSERT_EQ(f.At(x, y), f.At(x, 59 - y)) << what << " " << x << "," << y;
      }
  }
}

// Draws the same text twice, first as plain letters and then as the rim alone, and compares the
// two ink boxes. The fill must be on for the first drawing and is switched off for the second.
TEST(StickerDraw, TheRimGrowsTheLettersByItsThickness) {
  for (int thickness : {1, 3, 6}) {
    StickerFixture f(200, 80);
    f.Lines({"I I"});
    f.block.frameFlag = 0;
    f.block.frameThickness = thickness;
    BlockGlyphs glyphs;
    f.block.ink = 255;
    f.Draw(glyphs);
    int l0, t0, r0, b0, l1, t1, r1, b1;
    ASSERT_TRUE(f.InkBox(128, &l0, &t0, &r0, &b0));
    f.block.ink = -1;
    f.block.lineFill[0] = 0;  // the rim does not need the fill
    f.Draw(glyphs);
    ASSERT_TRUE(f.InkBox(128, &l1, &t1, &r1, &b1)) << thickness;
    // Growth moves the left and top edges to smaller coordinates and the right and bottom edges to
    // larger ones, hence the swapped subtractions. With thickness 3, a left edge at 50 should move
    // to 47, give or take one pixel.
    EXPECT_NEAR(l0 - l1, thickness, 1) << thickness;
    EXPECT_NEAR(r1 - r0, thickness, 1) << thickness;
    EXPECT_NEAR(t0 - t1, thickness, 1) << thickness;
    EXPECT_NEAR(b1 - b0, thickness, 1) << thickness;
  }
  StickerFixture f(60, 30);
  f.Lines({"I"});
  f.block.frameFlag = 0;
  f.block.frameThickness = 0;
  // The line's fill is still on here, so an empty picture also shows that ink -1 does not draw the
  // letters themselves. With frame flag 1, the same zero thickness would give a border.
  f.block.ink = -1;
  BlockGlyphs glyphs;
  f.Draw(glyphs);
  EXPECT_EQ(f.Maximum(), 0);  // no frame and no rim
}

TEST(StickerDraw, WarpsBendTheLetters) {
  // The shape expected across the three readings of a Profile: the letters' height at the left,
  // middle and right, or the row their middle lies on.
  enum Expect { kFlat, kHighMiddle, kLowMiddle, kTallMiddle, kShortMiddle, kTallRight, kTallLeft, kRise, kFall };
  struct Case {
    int style;
    double p, q;
    Expect expect;
  } cases[] = {
      {STICKER_WARP_PLAIN, 2, 1, kFlat},       {STICKER_WARP_NONE, 2, 1, kFlat},
      {STICKER_WARP_ARC_UP, 2, 1, kHighMiddle}, {STICKER_WARP_ARC_DOWN, 2, 1, kLowMiddle},
      {STICKER_WARP_BULGE, 2, 1, kTallMiddle},  {STICKER_WARP_PINCH, 2, 1, kShortMiddle},
      {STICKER_WARP_GROW_RIGHT, 2, 1, kTallRight}, {STICKER_WARP_GROW_LEFT, 2, 1, kTallLeft},
      {STICKER_WARP_RISE, 2, 1, kRise},         {STICKER_WARP_FALL, 2, 1, kFall},
      // The wave is high over its first half and low over its second.
      {STICKER_WARP_ARC_UP, 1.5, 2, kFall},     {STICKER_WARP_ARC_DOWN, 1.5, 2, kRise},
  };
  for (const Case& c : cases) {
    StickerFixture f(320, 96);
    // A long row of narrow letters puts ink near all three reading places, so the profile follows
    // the warp and not the shape of a letter.
    f.Lines({"IIIIIIIIIIIIIIIIIIIIIIIIIIIIII"}, c.style, c.p, c.q);
    f.block.ink = 255;
    BlockGlyphs glyphs;
    f.Draw(glyphs);
    const Profile p = ProfileOf(f);
    // An empty picture gives a profile of zeros, which would pass the flat case, so ink in the
    // middle is required first.
    ASSERT_GT(p.height[1], 0) << c.style;
    // Rows count downwards, so a smaller mean is higher up. Means of 50, 30 and 50 give a lift of
    // 20.
    const double lift = (p.mean[0] + p.mean[2]) / 2 - p.mean[1];  // > 0: the middle is higher
    switch (c.expect) {
      case kFlat:
        EXPECT_NEAR(p.mean[0], p.mean[1], 1) << c.style;
        EXPECT_NEAR(p.height[0], p.height[2], 1) << c.style;
        break;
      case kHighMiddle: EXPECT_GT(lift, 5) << c.style; break;
      case kLowMiddle: EXPECT_LT(lift, -5) << c.style; break;
      case kTallMiddle: EXPECT_GT(p.height[1], p.height[0] + 5) << c.style; break;
      case kShortMiddle: EXPECT_LT(p.height[1] + 5, p.height[0]) << c.style; break;
      case kTallRight: EXPECT_GT(p.height[2], p.height[0] + 5) << c.style; break;
      case kTallLeft: EXPECT_GT(p.height[0], p.height[2] + 5) << c.style; break;
      // Rising text starts low and ends high, so the left mean row is the larger number, for
      // example 60 against 40.
      case kRise: EXPECT_GT(p.mean[0], p.mean[2] + 3) << c.style << " " << c.q; break;
      case kFall: EXPECT_LT(p.mean[0] + 3, p.mean[2]) << c.style << " " << c.q; break;
    }
  }
}

// Counts inked pixels in the upper and lower halves and in the 59 by 59 square around the centre.
// A half that should be empty must not hold a single pixel of 128 or more.
TEST(StickerDraw, RingsSetTheLettersAlongTheEllipse) {
  struct Case {
    int style;
    bool upper, lower;
  } cases[] = {{STICKER_WARP_RING_UP, true, false}, {STICKER_WARP_RING_DOWN, false, true}, {STICKER_WARP_RING, true, true}};
  for (const Case& c : cases) {
    StickerFixture f(200, 200);
    f.Lines({std::string(60, 'I')}, c.style);
    f.block.ink = 255;
    BlockGlyphs glyphs;
    f.Draw(glyphs);
    int upper = 0, lower = 0, middle = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        if (f.At(x, y) < 128) continue;
        (y < 100 ? upper : lower) += 1;
        if (std::abs(x - 100) < 30 && std::abs(y - 100) < 30) ++middle;
      }
    EXPECT_EQ(upper > 0, c.upper) << c.style;
    EXPECT_EQ(lower > 0, c.lower) << c.style;
    EXPECT_EQ(middle, 0) << c.style;  // the letters keep to the ring's band
  }
}

TEST(StickerDraw, LinesShareTheBoxAndLeaveOutWhatCannotBeSet) {
  StickerFixture f(160, 100);
  f.Lines({"II", "", "II"});
  f.block.ink = 255;
  BlockGlyphs glyphs;
  f.Draw(glyphs);
  int bands = 0;
  bool inked = false;
  for (int y = 0; y < 100; ++y) {
    bool row = false;
    for (int x = 0; x < 160; ++x) row = row || f.At(x, y) >= 128;
    // A band begins where an inked row follows one without ink, so ink in rows 10 to 25 and 70 to
    // 85 counts as two. Lines that touched would count as one.
    if (row && !inked) ++bands;
    inked = row;
  }
  EXPECT_EQ(bands, 2);  // the empty middle line keeps its share

  f.block.lineOn[0] = 0;
  f.Draw(glyphs);
  int left, top, right, bottom;
  ASSERT_TRUE(f.InkBox(128, &left, &top, &right, &bottom));
  // Switching the first line off must not move the last one up: it stays in the lower half, where
  // it was with all three lines.
  EXPECT_GT(top, 50);  // only the last line is left

  BlockGlyphs refusing;
  refusing.refuse = true;
  f.Draw(refusing);
  // The previous drawing left letters in the bitmap, so a maximum of 0 means they were cleared
  // although no line could be set.
  EXPECT_EQ(f.Maximum(), 0);
  // Each try asks for smaller letters, down to the smallest.
  ASSERT_GE(refusing.cells.size(), 2u);
  EXPECT_LT(refusing.cells[1], refusing.cells[0]);
}

TEST(StickerDraw, OnlyTheClipRectangleIsDrawn) {
  StickerFixture f(64, 32);
  f.Lines({"WW"});
  f.block.ink = -1;
  f.block.frameFlag = 1;
  f.block.clip = {8, 4, 55, 27};
  f.Fill(77);
  BlockGlyphs glyphs;
  f.Draw(glyphs);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // The clip rectangle includes its right and bottom edges, so columns 8 to 55 and rows 4 to
      // 27 may change.
      const bool inside = x >= 8 && x <= 55 && y >= 4 && y <= 27;
      if (!inside) {
        ASSERT_EQ(f.At(x, y), 77) << x << "," << y;
      }
    }
  EXPECT_EQ(f.At(8, 4), 255);  // the border lies on the clip rectangle's edge
  // This pixel held 77 before, so 0 shows that the inside of the border is redrawn as empty and
  // not skipped.
  EXPECT_EQ(f.At(31, 15), 0);
}

TEST(StickerDraw, FontsFollowTheCharacters) {
  StickerFixture f(200, 60);
  // The literal is split before the last letter because a hex escape would otherwise take the "c"
  // as another digit.
  f.Lines({"ab\x82\xa0\xb1" "c"});  // "ab", a double-byte character, a half-width kana, "c"
  f.block.ink = 255;
  BlockGlyphs glyphs;
  f.Draw(glyphs);
  // BlockGlyphs adds faces at each call, so this exact list also shows that the line was set at
  // the first try. The double-byte character and the kana share one run.
  EXPECT_EQ(glyphs.faces, (std::vector<std::string>{"Latin", "Japanese", "Latin"}));
}

TEST(StickerSplitRuns, CutsShiftJisIntoRunsOfOneFont) {
  struct Case {
    const char* text;
    // Starts and lengths count bytes, not characters. Skipped bytes belong to no run and end the
    // one before them, so the letters around them stay separate runs even in the same font.
    std::vector<int> starts, lengths, japanese;
  } cases[] = {
      {"abc", {0}, {3}, {0}},
      {"\x93\xfa\x96\x7b", {0}, {4}, {1}},
      {"a\x93\xfa" "b", {0, 1, 3}, {1, 2, 1}, {0, 1, 0}},
      {"\xb1\xb2" "x", {0, 2}, {2, 1}, {1, 0}},
      {"a\x93", {0}, {1}, {0}},             // a lead byte without its trail byte
      {"\x80" "a\xa0\xfd" "b", {1, 4}, {1, 1}, {0, 0}},  // bytes that are no character
      {"", {}, {}, {}},
  };
  for (const Case& c : cases) {
    StickerRun runs[8];
    const int n = StickerSplitRuns(c.text, static_cast<int>(std::strlen(c.text)), runs, 8);
    ASSERT_EQ(n, static_cast<int>(c.starts.size())) << c.text;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(runs[i].start, c.starts[i]) << c.text;
      EXPECT_EQ(runs[i].length, c.lengths[i]) << c.text;
      EXPECT_EQ(runs[i].japanese, c.japanese[i]) << c.text;
    }
  }
  StickerRun one[1];
  // The text would make three runs, but the result counts those stored and not those needed.
  EXPECT_EQ(StickerSplitRuns("a\x93\xfa" "b", 4, one, 1), 1);  // no more runs than room
}

// A sub-sample counts when its centre lies in the span. At 4 per pixel the centres are at .125,
// .375, .625 and .875, so 2.5 to 4.5 takes two in pixel 2, four in pixel 3 and two in pixel 4. A
// span from 3.0 to 3.1 misses the first centre, and a reversed span counts nothing.
TEST(StickerCountSpan, CountsTheSubSampleColumnsOfEachPixel) {
  struct Case {
    double a, b;
    int s;
    std::vector<int> counts;  // pixels 2..6
  } cases[] = {
      {2.0, 7.0, 4, {4, 4, 4, 4, 4}}, {2.5, 4.5, 4, {2, 4, 2, 0, 0}}, {3.0, 3.1, 4, {0, 0, 0, 0, 0}},
      {3.1, 3.2, 4, {0, 1, 0, 0, 0}}, {3.1, 3.4, 4, {0, 2, 0, 0, 0}}, {-10, 100, 2, {2, 2, 2, 2, 2}}, {5.0, 4.0, 4, {0, 0, 0, 0, 0}},
      {2.0, 7.0, 1, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> counts(5, 0);
    StickerCountSpan(c.a, c.b, 2, 6, c.s, counts.data());
    EXPECT_EQ(std::vector<int>(counts.begin(), counts.end()), c.counts) << c.a << ".." << c.b;
  }
}

// Compares the rim with a brute-force search over all letter pixels. The fixed seed repeats the
// same planes at each run, and unequal sides make a mix-up of width and height show.
TEST(StickerRim, MatchesTheDistanceToTheNearestLetterPixel) {
  srand(7);
  const int w = 37, h = 23;
  for (int radius : {1, 2, 5, 9}) {
    std::vector<uint8_t> plane(w * h, 0);
    for (int k = 0; k < 6; ++k) plane[(rand() % h) * w + rand() % w] = 255;
    // StickerRim works in place, so the untouched plane is kept for the search.
    std::vector<uint8_t> grown = plane;
    ASSERT_EQ(StickerRim(grown.data(), w, h, radius), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double nearest = 1e9;
        for (int yy = 0; yy < h; ++yy)
          for (int xx = 0; xx < w; ++xx)
            if (plane[yy * w + xx]) nearest = std::min(nearest, std::hypot(x - xx, y - yy));
        // Coverage falls from full to none over one pixel around the radius. For radius 2, a
        // distance of 2 gives 0.5 and the value 128, the root of 5 gives 67, and 2.5 or more gives
        // 0.
        const double cover = std::min(1.0, std::max(0.0, radius + 0.5 - nearest));
        ASSERT_EQ(grown[y * w + x], static_cast<uint8_t>(cover * 255 + 0.5)) << radius << " at " << x << "," << y;
      }
  }
  // With no letter pixel there is no nearest distance; the call must still succeed and leave the
  // plane empty.
  std::vector<uint8_t> empty(w * h, 0);
  ASSERT_EQ(StickerRim(empty.data(), w, h, 4), 1);
  EXPECT_EQ(*std::max_element(empty.begin(), empty.end()), 0);
}

}  // namespace
