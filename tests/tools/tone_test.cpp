// The gradation mask: rows per shape and combined, the dither, the reset,
// and tone.dat with the texture folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/doc/mul_table.h"
#include "core/plat/plat.h"
#include "core/model/app_state.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"
#include "tools/stroke/paint_rand.h"
#include "tools/tone/tone.h"
#include "tools/tone/tone_choose.h"
#include "tools/tone/tone_sel_grid.h"

namespace {

// Checks the mask by its numbers: a test switches shapes on in the global g_ToneMask, asks
// ToneMaskRow for one row of a box through Row, and compares the bytes with the shape's formula.
// ToneFileTest redirects the program folder to a temporary one and follows the texture paths
// through load, save and folder listing. The last tests cover the choice of a shape, the angle
// bar, the previews and the selector's grid arithmetic. Since the state is global, the fixtures
// reset what they use before and after a test.
class ToneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
    g_ToneMask.Angle = 45;
    g_ToneMask.Dither = 0;
  }
  // The same reset after the test keeps a chosen shape or the dither from reaching tests outside
  // this fixture.
  void TearDown() override { SetUp(); }

  // Both ends count, so x0 = 0 and x1 = 9 give 10 bytes. With fresh 1 the row starts from 255
  // whatever start holds; with fresh 0 start is the caller's weight, and the shapes are multiplied
  // into it.
  static std::vector<uint8_t> Row(int y, int x0, int x1, int l, int t, int r, int b, uint8_t start = 0, int fresh = 1) {
    std::vector<uint8_t> row(static_cast<size_t>(x1 - x0 + 1), start);
    ToneMaskRow(y, x0, x1, l, t, r, b, row.data(), fresh);
    return row;
  }
  static void Only(int shape) {
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
    g_ToneMask.Choice[shape] = 1;
  }
};

TEST_F(ToneTest, NoShapeLeavesTheRowAsGiven) {
  EXPECT_EQ(Row(3, 0, 9, 0, 0, 9, 9), std::vector<uint8_t>(10, 255));
  EXPECT_EQ(Row(3, 0, 9, 0, 0, 9, 9, 128, 0), std::vector<uint8_t>(10, 128));
  // The dither acts only through a shape: a caller's half weight is kept.
  g_ToneMask.Dither = 1;
  EXPECT_EQ(Row(3, 0, 99, 0, 0, 99, 9, 128, 0), std::vector<uint8_t>(100, 128));
  EXPECT_EQ(Row(3, 0, 99, 0, 0, 99, 9), std::vector<uint8_t>(100, 255));
}

TEST_F(ToneTest, LinearShapes) {
  Only(ToneLeftRight);
  std::vector<uint8_t> row = Row(0, 10, 265, 10, 0, 265, 9);
  // The divisor is the box's width of 256 pixels, not the distance between its ends, so the ramp
  // stops short of full strength: 255 * 255 / 256 is cut to 254.
  for (int k = 0; k < 256; ++k) ASSERT_EQ(row[k], k * 255 / 256) << k;
  EXPECT_EQ(row[255], 254);
  Only(ToneRightLeft);
  row = Row(0, 10, 265, 10, 0, 265, 9);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(row[k], 255 - k * 255 / 256) << k;
  Only(ToneTopBottom);
  EXPECT_EQ(Row(5, 0, 3, 0, 0, 3, 9), std::vector<uint8_t>(4, 5 * 255 / 10));
  Only(ToneBottomTop);
  // The division is cut before the subtraction: 5 * 255 / 10 gives 127 and the reverse ramp 128,
  // so the two directions add up to 255.
  EXPECT_EQ(Row(5, 0, 3, 0, 0, 3, 9), std::vector<uint8_t>(4, 255 - 5 * 255 / 10));
}

TEST_F(ToneTest, Ellipses) {
  Only(ToneEllipseIn);
  // The centre of a 21 by 21 box is full; a corner lies outside: 0, also
  // when the row held a weight of the caller's.
  EXPECT_EQ(Row(10, 10, 10, 0, 0, 20, 20)[0], 255);
  EXPECT_EQ(Row(0, 0, 0, 0, 0, 20, 20, 200, 0)[0], 0);
  const std::vector<uint8_t> in = Row(10, 0, 20, 0, 0, 20, 20);
  Only(ToneEllipseOut);
  const std::vector<uint8_t> out = Row(10, 0, 20, 0, 0, 20, 20);
  EXPECT_EQ(out[10], 0);
  for (int i = 0; i <= 20; ++i) {
    EXPECT_EQ(in[i], in[20 - i]);
    EXPECT_EQ(in[i] + out[i], 255) << "the two ellipses are complements inside";
  }
  // Together with the mirror check above, this makes the strength fall, or stay level, from the
  // centre to both sides.
  for (int i = 10; i < 20; ++i) EXPECT_GE(in[i], in[i + 1]);
}

TEST_F(ToneTest, AngledRamp) {
  Only(ToneAngled);
  g_ToneMask.Angle = 0;
  std::vector<uint8_t> row = Row(4, 0, 10, 0, 0, 10, 10);
  // Unlike the left-to-right shape, the divisor here is the distance between the ends, 10 for 11
  // pixels, so the last pixel reaches 255.
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(row[x], x * 255 / 10) << x;
  // At 90 degrees the value depends on the row alone and rises downward.
  g_ToneMask.Angle = 90;
  for (int y = 0; y <= 10; ++y) EXPECT_EQ(Row(y, 0, 10, 0, 0, 10, 10), std::vector<uint8_t>(11, y * 255 / 10)) << y;
  // A box one pixel wide has no ramp: the row is kept.
  EXPECT_EQ(Row(2, 5, 5, 5, 0, 5, 10), std::vector<uint8_t>(1, 255));
}

TEST_F(ToneTest, ShapesCombineThroughTheProductTable) {
  // One shape on a fresh row gives its own values, so this equals the
  // single-shape rows; two shapes weigh each other.
  g_ToneMask.Choice[ToneLeftRight] = 1;
  g_ToneMask.Choice[ToneTopBottom] = 1;
  const std::vector<uint8_t> both = Row(7, 0, 19, 0, 0, 19, 19);
  // At x = 10 the table gets 127 from the columns and 7 * 255 / 20 = 89 from the row.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(both[x], MulT(x * 255 / 20, 7 * 255 / 20)) << x;
  // A caller's weight (fresh 0) counts like a shape.
  Only(ToneLeftRight);
  const std::vector<uint8_t> half = Row(0, 0, 19, 0, 0, 19, 19, 128, 0);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(half[x], MulT(128, x * 255 / 20));
}

TEST_F(ToneTest, DitherKeepsTheEndsAndFollowsTheValue) {
  g_ToneMask.Dither = 1;
  Only(ToneLeftRight);
  PaintRandSeed(5);
  int onAtHalf = 0;
  for (int y = 0; y < 400; ++y) {
    const std::vector<uint8_t> row = Row(y, 0, 255, 0, 0, 255, 399);
    ASSERT_EQ(row[0], 0) << "0 stays 0";
    for (uint8_t v : row) ASSERT_TRUE(v == 0 || v == 255);
    onAtHalf += row[128] == 255;
  }
  // Column 128 has strength 128 * 255 / 256 = 127, so about half of the 400 rows should set it.
  // The spread of such a count is about 10, which makes 40 a wide margin; the fixed seed makes the
  // run repeatable.
  EXPECT_NEAR(onAtHalf, 200, 40);
  // Full strength stays full.
  Only(ToneEllipseIn);
  PaintRandSeed(9);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(Row(10, 10, 10, 0, 0, 20, 20)[0], 255);
}

TEST_F(ToneTest, RingsFillTheBoxFromTheRimInward) {
  Only(ToneRings);
  const std::vector<uint8_t> mid = Row(50, 0, 99, 0, 0, 99, 99);
  EXPECT_GT(mid[50], mid[5]);
  Only(ToneRingsInv);
  const std::vector<uint8_t> inv = Row(50, 0, 99, 0, 0, 99, 99);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(inv[x], 255 - mid[x]);
}

TEST_F(ToneTest, ResetClearsEveryChoiceExceptDuringTheTextPaste) {
  // The tool is not part of the fixture's reset, so the test puts it back itself.
  const int32_t tool = g_AppState.paint.ToolId;
  for (int32_t& c : g_ToneMask.Choice) c = 1;
  g_AppState.paint.ToolId = CMD_TOOL_PASTE_IMAGE;
  ToneMaskReset();
  EXPECT_EQ(g_ToneMask.Choice[ToneAngled], 1);
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  ToneMaskReset();
  for (int32_t c : g_ToneMask.Choice) EXPECT_EQ(c, 0);
  g_AppState.paint.ToolId = tool;
}

// --- tone.dat ------------------------------------------------------------------

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps the bytes as they are on disk; a file that cannot be opened gives an empty
  // vector.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Opening replaces an existing file, and the stream closes on return, so a load right after it
  // finds the bytes written.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ToneFileTest : public ::testing::Test {
 protected:
  // The old folder must be copied before it is overwritten, as TearDown restores it from
  // savedFolder. The paths are cleared so that a slot filled later can come from the test alone.
  void SetUp() override {
    std::snprintf(savedFolder, sizeof(savedFolder), "%s", g_AppState.programFolder);
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.Path().c_str());
    std::memset(g_ToneMask.texturePaths, 0, sizeof(g_ToneMask.texturePaths));
  }
  void TearDown() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", savedFolder);
    std::memset(g_ToneMask.texturePaths, 0, sizeof(g_ToneMask.texturePaths));
  }
  std::string Dat() const { return folder.File("tone.dat"); }
  TestFolder folder;
  char savedFolder[kAppFolderMax];
};

TEST_F(ToneFileTest, RoundTripIsByteForByte) {
  std::vector<uint8_t> image(kToneFileBytes, 0);
  for (int i = 0; i < kToneTextureCount; ++i) {
    const std::string path = "C:\\tex\\" + std::to_string(i) + ".bmp";
    // Each path starts at a multiple of kTonePathBytes; the zeros already there end it and fill
    // its slot.
    std::memcpy(&image[static_cast<size_t>(i) * kTonePathBytes], path.c_str(), path.size());
  }
  WriteAll(Dat(), image);
  ASSERT_EQ(ToneMaskLoad(), 1);
  EXPECT_STREQ(g_ToneMask.texturePaths[5], "C:\\tex\\5.bmp");
  // With the file removed, the bytes compared below must come from the save.
  std::remove(Dat().c_str());
  ASSERT_EQ(ToneMaskSave(), 1);
  EXPECT_EQ(ReadAll(Dat()), image);
}

TEST_F(ToneFileTest, ShortLongAndUnterminatedFiles) {
  for (int i = 0; i < kToneTextureCount; ++i) std::snprintf(g_ToneMask.texturePaths[i], kTonePathBytes, "old%d", i);
  // A short file replaces the start of the paths; the rest keeps its content.
  WriteAll(Dat(), std::vector<uint8_t>{'n', 'e', 'w', 0, 'x'});
  ASSERT_EQ(ToneMaskLoad(), 1);
  EXPECT_STREQ(g_ToneMask.texturePaths[0], "new");
  EXPECT_STREQ(g_ToneMask.texturePaths[1], "old1");
  // What follows a terminator is written as zeros: no stale bytes survive.
  ASSERT_EQ(ToneMaskSave(), 1);
  std::vector<uint8_t> saved = ReadAll(Dat());
  ASSERT_EQ(saved.size(), static_cast<size_t>(kToneFileBytes));
  // The load put the 'x' at byte 4, behind the end of "new"; the save must not carry it along.
  EXPECT_EQ(saved[4], 0);
  // A long file is read to 1,536 bytes; an unterminated path ends at its
  // 256th byte.
  std::vector<uint8_t> longer(4000, 'A');
  WriteAll(Dat(), longer);
  ASSERT_EQ(ToneMaskLoad(), 1);
  for (int i = 0; i < kToneTextureCount; ++i) EXPECT_EQ(std::strlen(g_ToneMask.texturePaths[i]), 255u) << i;
  ASSERT_EQ(ToneMaskSave(), 1);
  saved = ReadAll(Dat());
  ASSERT_EQ(saved.size(), static_cast<size_t>(kToneFileBytes));
  // The first slot's last byte is its terminator, and the second slot begins with its own text
  // right after it.
  EXPECT_EQ(saved[255], 0);
  EXPECT_EQ(saved[256], 'A');
}

TEST_F(ToneFileTest, WithoutTheFileTheTextureFolderIsListed) {
  const std::string textures = folder.File("ttexture");
  ASSERT_TRUE(PlatFolderCreate(textures.c_str()));
  // The files hold a single byte, so the listing goes by the name's ending, in either case, and
  // not by a valid picture. The order found is left open below.
  for (const char* name : {"a.bmp", "b.BMP", "c.txt"}) WriteAll(textures + kPlatPathSeparator + name, {1});
  ASSERT_EQ(ToneMaskLoad(), 1);
  std::vector<std::string> found;
  for (auto& slot : g_ToneMask.texturePaths)
    if (slot[0]) found.push_back(slot);
  ASSERT_EQ(found.size(), 2u);
  for (const std::string& path : found) EXPECT_EQ(path.rfind(textures, 0), 0u) << path;
  EXPECT_EQ(ToneMaskFindTextures(), 1);
}

TEST_F(ToneFileTest, StoredTexturesStopAtARepeatAndSkipWhatDoesNotFit) {
  const std::string tooLong(300, 'n');
  const char* names[] = {"one.bmp", tooLong.c_str(), "two.bmp", "TWO.bmp", "three.bmp"};
  // The 300-character name does not fit a path and uses no slot, so two.bmp lands in slot 1.
  // TWO.bmp equals it apart from case and ends the list, which leaves three.bmp out.
  EXPECT_EQ(ToneMaskStoreTextures("F\\", names, 5), 1);
  EXPECT_STREQ(g_ToneMask.texturePaths[0], "F\\one.bmp");
  EXPECT_STREQ(g_ToneMask.texturePaths[1], "F\\two.bmp");
  EXPECT_STREQ(g_ToneMask.texturePaths[2], "") << "the repeated name ends the list";
  EXPECT_EQ(ToneMaskStoreTextures("F\\", names, 0), 0);
  const char* many[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  ToneMaskStoreTextures("", many, 8);
  // Eight names meet six slots: the sixth name is the last one kept.
  EXPECT_STREQ(g_ToneMask.texturePaths[5], "6");
}

TEST_F(ToneTest, ChoosingAShapeLeavesExactlyThatOneOn) {
  g_ToneMask.Choice[kToneTextureFirst + 2] = 1;
  g_ToneMask.Choice[ToneRings] = 1;
  // ToneLeftRight comes twice because choosing a shape that is already on must leave it on, not
  // toggle it.
  for (int shape : {ToneAngled, ToneLeftRight, ToneLeftRight, ToneEllipseOut}) {
    ToneChooseShape(shape);
    for (int k = 0; k < kToneChoiceCount; ++k) ASSERT_EQ(g_ToneMask.Choice[k], k == shape ? 1 : 0) << shape;
    EXPECT_EQ(ToneAnyChoice(), 1);
    EXPECT_EQ(g_ToneMask.textureImage, nullptr);
  }
  ToneChooseShape(kToneDlgShapes);  // no button of that number: nothing on
  EXPECT_EQ(ToneAnyChoice(), 0);
}

TEST_F(ToneTest, TheAngleBarMapsItsWidthOntoTheDegrees) {
  // The thumb's centre travels from 4 to w - 5. At 368 that is 359 pixels, one a degree, so 183
  // gives 179 and the round trip below is exact. Widths of 9 and less leave no travel and give 0.
  struct Case {
    int x, w, angle;
  } cases[] = {{4, 368, 0}, {363, 368, 359}, {183, 368, 179}, {-50, 368, 0}, {5000, 368, 359}, {10, 9, 0}, {10, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(ToneAngleAtX(c.x, c.w), c.angle) << c.x << " in " << c.w;
  for (int angle : {0, 45, 180, 359}) EXPECT_EQ(ToneAngleAtX(ToneAngleThumbX(angle, 368), 368), angle);
  EXPECT_EQ(ToneAngleThumbX(0, 100), 4);
  EXPECT_EQ(ToneAngleThumbX(359, 100), 95);
  EXPECT_EQ(ToneAngleThumbX(9999, 100), 95);
}

TEST_F(ToneTest, ButtonPreviewsDrawOneShapeAndLeaveTheChoices) {
  g_ToneMask.Choice[ToneTopBottom] = 1;
  std::vector<uint32_t> px = ToneShapePreview(ToneLeftRight, 32, 8);
  ASSERT_EQ(px.size(), 32u * 8);
  EXPECT_EQ(g_ToneMask.Choice[ToneTopBottom], 1);
  EXPECT_EQ(g_ToneMask.Choice[ToneLeftRight], 0);
  // Grey 255 - strength: white at the left, dark at the right, the same in
  // every row (the top-to-bottom choice was off meanwhile).
  EXPECT_EQ(px[0], 0xFFFFFFu);
  // The last column's strength is 31 * 255 / 32 = 247, which leaves a grey of 8.
  EXPECT_LT(px[31] & 0xFF, 16u);
  for (int y = 1; y < 8; ++y) EXPECT_EQ(px[static_cast<size_t>(y) * 32 + 20], px[20]);
  // Random dots: every pixel black or white.
  g_ToneMask.Dither = 1;
  px = ToneShapePreview(ToneLeftRight, 32, 8);
  for (uint32_t p : px) ASSERT_TRUE(p == 0u || p == 0xFFFFFFu) << std::hex << p;
  EXPECT_TRUE(ToneShapePreview(ToneLeftRight, 0, 8).empty());
}

}  // namespace

TEST(ToneSelGrid, ColumnsFromTheWidthAndRowsHeldToWhatScrolls) {
  // Seven cells of 96 pixels are laid out: two columns need four rows, and with one row visible
  // the first can be at most 3. A height of 0 shows no row.
  struct Case {
    int w, h, first;
    PenGridLayout want;
  } cases[] = {
      {2 * 96, 2 * 96, 0, {2, 4, 2, 0}},
      {3 * 96 - 1, 96, 9, {2, 4, 1, 3}},   // a pixel short of three columns; first held to 4 - 1
      {95, 200, 2, {1, 7, 2, 2}},          // narrower than a cell: still one column
      {7 * 96, 96, 1, {7, 1, 1, 0}},       // all in one row: nothing scrolls
      {800, 0, 0, {8, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const PenGridLayout l = ToneSelLayoutFor(c.w, c.h, c.first);
    EXPECT_EQ(l.columns, c.want.columns) << c.w;
    EXPECT_EQ(l.rows, c.want.rows) << c.w;
    EXPECT_EQ(l.visible, c.want.visible) << c.w;
    EXPECT_EQ(l.first, c.want.first) << c.w;
  }
  int x = -1, y = -1;
  // Cell 5 of three columns sits in column 2, row 1. With row 1 scrolled to the top, that is x = 2
  // * 96 and y = 0.
  ToneSelCellPlace({3, 3, 1, 1}, 5, &x, &y);
  EXPECT_EQ(x, 192);
  EXPECT_EQ(y, 0);
  // A page is four rows, held at the last first row.
  const PenGridLayout one = ToneSelLayoutFor(96, 2 * 96, 0);
  // The result is a step, not a position. Seven rows with two visible allow a first row up to 5,
  // so from 4 a page down, or a thumb at 9, moves by 1.
  EXPECT_EQ(PenGridScrollStep(one, kPenScrollPageDown, 0), 4);
  EXPECT_EQ(PenGridScrollStep(ToneSelLayoutFor(96, 2 * 96, 4), kPenScrollPageDown, 0), 1);
  EXPECT_EQ(PenGridScrollStep(ToneSelLayoutFor(96, 2 * 96, 4), kPenScrollLineUp, 0), -1);
  EXPECT_EQ(PenGridScrollStep(ToneSelLayoutFor(96, 2 * 96, 4), kPenScrollThumbPosition, 9), 1);
}

TEST(ToneSelGrid, WhatEachCellShows) {
  const struct {
    int cell;
    // The cases stand on both sides of the limits: previews run from 1 to 6, and a negative number
    // is as flat as one past the end.
    ToneSelLook look;
  } cases[] = {{-1, kToneSelFlat}, {0, kToneSelInsetBox}, {1, kToneSelShapePreview},
               {6, kToneSelShapePreview}, {7, kToneSelFlat}, {20, kToneSelFlat}};
  for (const auto& c : cases) EXPECT_EQ(ToneSelLookOf(c.cell), c.look) << c.cell;
}
