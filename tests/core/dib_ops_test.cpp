// Bitmap operations on paged images: fitted sizes, resizing, boxes, quarter
// turns, flips, crops, depth conversions and the smaller helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec24.h"
#include "core/dib/packed_dib.h"
#include "tests/core/dib_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
using OpsTest = DibTest;

// Reads an 8-bit image of letters back as text, rows separated by '/'.
std::string Letters(c_VmsMgr& mgr, c_Vms* image) {
  // Only the low byte of a pixel is kept, so an 8-bit image and a 32-bit one with the same letter
  // in its three channels give the same text, and one expected string serves both depths.
  std::string text;
  for (int y = 0; y < image->height; ++y) {
    if (y) text += '/';
    for (int x = 0; x < image->width; ++x) text += static_cast<char>(PixelAt(mgr, image, x, y) & 0xFF);
  }
  return text;
}

// The factor copies the letter into blue, green and red: (2, 1) is 'a' + 5 = 'f', or 0x666666. The
// row step of 3 is fixed, so the letters follow reading order just for images three pixels wide.
uint32_t Letter32(int x, int y) { return 0x00010101u * static_cast<uint32_t>('a' + y * 3 + x); }
}  // namespace

// The aspect ratio is kept and the tighter side decides. A picture that already fits keeps its
// size unless force is 1, when 100 by 50 grows by 1.6 to 160 by 80. A side that would vanish
// becomes 1: 5000 by 2 shrinks by 50, which leaves a height of 0.04.
TEST(FitSizeTest, Table) {
  c_Dib& dib = g_Dib;
  struct Case {
    int w, h, mw, mh, force, ow, oh;
  } cases[] = {
      {640, 480, 160, 120, 0, 160, 120}, {100, 50, 160, 120, 0, 100, 50}, {100, 50, 160, 120, 1, 160, 80},
      {160, 50, 160, 120, 0, 160, 50},   {5000, 2, 100, 100, 0, 100, 1},  {2, 5000, 100, 100, 0, 1, 100},
      {1, 1, 1, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // No case expects these start values, so an output left unwritten fails the comparison.
    int ow = -1, oh = -1;
    EXPECT_EQ(dib.FitSize(c.w, c.h, c.mw, c.mh, &ow, &oh, c.force), 1);
    EXPECT_EQ(ow, c.ow) << c.w << "x" << c.h << " in " << c.mw << "x" << c.mh;
    EXPECT_EQ(oh, c.oh) << c.w << "x" << c.h << " in " << c.mw << "x" << c.mh;
  }
}

// With 1 as the fifth argument Resize averages the source pixels under a target pixel; with 0 it
// picks one of them. Half the columns hold 100 and half 200, so a width of one pixel must give
// 150, or 0x96 per channel.
TEST_F(OpsTest, ResizeToOnePixelAverages) {
  c_Vms* grey = FromPixels(640, 480, 8, [](int x, int) { return x < 320 ? 100u : 200u; });
  c_Vms* colour = FromPixels(640, 480, 32, [](int x, int) { return x < 320 ? 0x646464u : 0xC8C8C8u; });
  c_Vms* thinGrey = Keep(dib.Resize(grey, 1, 100, 0, 1, 0));
  c_Vms* thinColour = Keep(dib.Resize(colour, 1, 100, 0, 1, 0));
  ASSERT_NE(thinGrey, nullptr);
  ASSERT_NE(thinColour, nullptr);
  EXPECT_EQ(thinGrey->width, 1);
  EXPECT_EQ(thinGrey->height, 100);
  EXPECT_EQ(PixelAt(mgr(), thinGrey, 0, 50), 150u);
  EXPECT_EQ(PixelAt(mgr(), thinColour, 0, 50) & 0xFFFFFF, 0x969696u);
  // Nearest sampling to one pixel takes a pixel.
  c_Vms* nearest = Keep(dib.Resize(colour, 1, 1, 0, 0, 0));
  EXPECT_EQ(PixelAt(mgr(), nearest, 0, 0) & 0xFFFFFF, 0x646464u);
  EXPECT_EQ(dib.Resize(nullptr, 4, 4), nullptr);
}

// Plain resizing takes source column x * 3 / 7, rounded down: 0, 0, 0, 1, 1, 2, 2, hence
// "aaabbcc". Rows follow y * 2 / 3, which gives 0, 0, 1.
TEST_F(OpsTest, NearestResizes) {
  c_Vms* grey = FromPixels(3, 2, 8, [](int x, int y) { return static_cast<uint32_t>('a' + y * 3 + x); });
  // The altered entry is a marker that shows whether the palette travels with the pixels.
  grey->palette[4 * 'a'] = 1;
  c_Vms* wide = Keep(dib.Resize(grey, 7, 3));
  EXPECT_EQ(Letters(mgr(), wide), "aaabbcc/aaabbcc/dddeeff");
  EXPECT_EQ(wide->palette[4 * 'a'], 1);
  c_Vms* colour = FromPixels(3, 2, 32, Letter32);
  c_Vms* small = Keep(dib.Resize(colour, 2, 1));
  EXPECT_EQ(ColoursOf(mgr(), small), (std::vector<uint32_t>{Letter32(0, 0), Letter32(1, 0)}));
  // The phased version fills an image made by the caller. Its samples match the centres of the
  // target pixels: 0.5 * 1.5 = 0.75 and 1.5 * 1.5 = 2.25 give columns 0 and 2, and 0.5 * 2 = 1
  // gives row 1.
  c_Vms* phased = Make(2, 1, 32);
  ASSERT_TRUE(dib.ResizeNearestPhased32(colour, phased));
  EXPECT_EQ(ColoursOf(mgr(), phased), (std::vector<uint32_t>{Letter32(0, 1), Letter32(2, 1)}));
}

// A smaller picture is not enlarged. The margins are (160 - 100) / 2 = 30 and (120 - 50) / 2 = 35,
// so it covers columns 30 to 129 and rows 35 to 84, and the checks sit on both sides of those
// borders. The margin is white at 32 bits and 0 at 8 bits.
TEST_F(OpsTest, FitIntoBoxCentresTheImage) {
  c_Vms* colour = Make(100, 50, 32, 40);
  c_Vms* box = Keep(dib.FitIntoBox(colour, 160, 120));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->width, 160);
  EXPECT_EQ(box->height, 120);
  EXPECT_EQ(PixelAt(mgr(), box, 29, 35) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(PixelAt(mgr(), box, 30, 35) & 0xFFFFFF, 0x282828u);
  EXPECT_EQ(PixelAt(mgr(), box, 129, 84) & 0xFFFFFF, 0x282828u);
  EXPECT_EQ(PixelAt(mgr(), box, 130, 84) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(PixelAt(mgr(), box, 129, 85) & 0xFFFFFF, 0xFFFFFFu);

  c_Vms* grey = Make(100, 50, 8, 40);
  grey->palette[4 * 40] = 7;
  c_Vms* greyBox = Keep(dib.FitIntoBox(grey, 160, 120));
  EXPECT_EQ(PixelAt(mgr(), greyBox, 0, 0), 0u);
  EXPECT_EQ(PixelAt(mgr(), greyBox, 30, 35), 40u);
  EXPECT_EQ(greyBox->palette[4 * 40], 7);

  // Larger pictures shrink to touch the box; a one-pixel-wide one keeps its pixels.
  c_Vms* big = Make(400, 100, 32, 40);
  // 400 by 100 shrinks to 160 by 40, which leaves (120 - 40) / 2 = 40 rows above it, so row 39 is
  // still margin.
  c_Vms* bigBox = Keep(dib.FitIntoBox(big, 160, 120));
  EXPECT_EQ(PixelAt(mgr(), bigBox, 0, 40) & 0xFFFFFF, 0x282828u);
  EXPECT_EQ(PixelAt(mgr(), bigBox, 0, 39) & 0xFFFFFF, 0xFFFFFFu);
  c_Vms* line = Make(1, 300, 32, 40);
  c_Vms* lineBox = Keep(dib.FitIntoBox(line, 160, 120));
  EXPECT_EQ(PixelAt(mgr(), lineBox, 79, 60) & 0xFFFFFF, 0x282828u);  // 1 by 120 at column 79
  // The versions for one depth return null for an image of the other.
  EXPECT_EQ(dib.FitIntoBox8(colour, 10, 10), nullptr);
  EXPECT_EQ(dib.FitIntoBox32(grey, 10, 10), nullptr);
}

// The source reads "abc/def". Type 0 turns clockwise, 1 by half a turn, 2 counter-clockwise. The
// row breaks in the strings also check that quarter turns swap width and height.
TEST_F(OpsTest, QuarterTurnsOfLetters) {
  struct Case {
    int type;
    const char* want;
  } cases[] = {{0, "da/eb/fc"}, {1, "fed/cba"}, {2, "cf/be/ad"}};
  for (int bits : {8, 32}) {
    c_Vms* image = FromPixels(3, 2, bits, Letter32);
    for (const Case& c : cases) {
      c_Vms* turned = Keep(dib.RotateQuarter(image, c.type));
      ASSERT_NE(turned, nullptr);
      EXPECT_EQ(Letters(mgr(), turned), c.want) << bits << " bits, type " << c.type;
    }
    EXPECT_EQ(Letters(mgr(), Keep(dib.Rotate(image, 90.0))), "da/eb/fc");
    EXPECT_EQ(Letters(mgr(), Keep(dib.Rotate(image, -90.0))), "cf/be/ad");
    // 450 degrees must act as 90, with the full turn taken off.
    EXPECT_EQ(Letters(mgr(), Keep(dib.Rotate(image, 450.0))), "da/eb/fc");
    EXPECT_EQ(Letters(mgr(), Keep(dib.Rotate(image, 0.0))), "abc/def");
    EXPECT_EQ(Letters(mgr(), Keep(dib.Rotate(image, 360.0))), "abc/def");
  }
}

TEST_F(OpsTest, QuarterTurnOfAWideImageInBands) {
  // 30,000 pixels of 4 bytes: bands of two source rows, the last one half used.
  const int w = 30000, h = 5;
  // Because y stays below 8, x * 8 + y differs for every pixel, so one fetched from a wrong row or
  // band cannot pass for the right one.
  c_Vms* image = FromPixels(w, h, 32, [](int x, int y) { return static_cast<uint32_t>(x * 8 + y); });
  for (int type : {0, 2}) {
    c_Vms* turned = Keep(dib.RotateQuarter(image, type));
    ASSERT_NE(turned, nullptr);
    ASSERT_EQ(turned->width, h);
    ASSERT_EQ(turned->height, w);
    // Four target rows are compared over their full width, so each source row is read, including
    // the one alone in the last band. Clockwise, target (0, 1) must hold 1 * 8 + 4 = 12.
    for (int i : {0, 1, 12345, w - 1})
      for (int j = 0; j < h; ++j) {
        // Clockwise: target (j, i) = source (i, h - 1 - j); counter-clockwise: source (w - 1 - i, j).
        const uint32_t want = type == 0 ? static_cast<uint32_t>(i * 8 + (h - 1 - j)) : static_cast<uint32_t>((w - 1 - i) * 8 + j);
        ASSERT_EQ(PixelAt(mgr(), turned, j, i), want) << "type " << type << " at " << j << "," << i;
      }
  }
}

// These calls work in place, so the checks on grey build on one another: the refused mirror must
// leave the flipped letters, and MaskMirrorH then starts from them.
TEST_F(OpsTest, FlipsAndMirrors) {
  c_Vms* grey = FromPixels(3, 3, 8, [](int x, int y) { return static_cast<uint32_t>('a' + y * 3 + x); });
  EXPECT_EQ(dib.FlipVertical(grey), 1);
  EXPECT_EQ(Letters(mgr(), grey), "ghi/def/abc");
  EXPECT_EQ(dib.MirrorHorizontal(grey), 0);  // 32-bit images only
  EXPECT_EQ(Letters(mgr(), grey), "ghi/def/abc");
  c_Vms* colour = FromPixels(3, 2, 32, Letter32);
  EXPECT_EQ(dib.MirrorHorizontal(colour), 1);
  EXPECT_EQ(Letters(mgr(), colour), "cba/fed");
  EXPECT_EQ(dib.MaskMirrorH(grey), 1);
  EXPECT_EQ(Letters(mgr(), grey), "ihg/fed/cba");
  EXPECT_EQ(dib.MaskMirrorH(colour), 0);
}

TEST_F(OpsTest, CropFillsOutsideWithZero) {
  c_Vms* grey = FromPixels(3, 2, 8, [](int x, int y) { return static_cast<uint32_t>('a' + y * 3 + x); });
  // Both corners are inclusive: columns 1 to 3 make a width of 3 although the source ends at
  // column 2, hence the 0 closing each row.
  c_Vms* part = Keep(dib.Crop(grey, 3, 1, 1, 0));  // corners in any order
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->width, 3);
  EXPECT_EQ(part->height, 2);
  EXPECT_EQ(PixelsOf(mgr(), part), (std::vector<uint32_t>{'b', 'c', 0, 'e', 'f', 0}));
  c_Vms* colour = FromPixels(3, 2, 32, Letter32);
  c_Vms* outside = Keep(dib.Crop(colour, -1, 1, 0, 2));
  EXPECT_EQ(ColoursOf(mgr(), outside), (std::vector<uint32_t>{0, Letter32(0, 1), 0, 0}));
}

TEST_F(OpsTest, DepthConversions) {
  c_Vms* colour = Make(2, 1, 32);
  const uint8_t pixel[8] = {31, 20, 10, 0, 255, 255, 254, 0};  // blue, green, red, -
  mgr().VmsWriteRow(colour, 0, 0, 1, pixel);
  colour->resX = 300;
  c_Vms* grey = colour;
  // The new image comes back through the pointer, so the old one is held in a second variable for
  // Replaced and not used afterwards.
  ASSERT_EQ(dib.ConvertTo8(&grey), 1);
  Replaced(colour, grey);
  // Grey is the plain mean of the channels, rounded down: 61 / 3 gives 20 and 764 / 3 gives 254.
  EXPECT_EQ(PixelsOf(mgr(), grey), (std::vector<uint32_t>{20, 254}));
  EXPECT_EQ(grey->resX, 300);

  c_Vms* one = Make(10, 1, 1);
  // The leftmost pixel is the highest bit: 0x81 sets pixels 0 and 7, 0x40 sets pixel 9.
  uint8_t bits[4] = {0x81, 0x40, 0, 0};
  mgr().VmsWriteRow(one, 0, 0, 9, bits);
  one->palette[4] = 9;  // entry 1: blue 9
  c_Vms* eight = one;
  ASSERT_EQ(dib.ConvertTo8(&eight), 1);
  Replaced(one, eight);
  EXPECT_EQ(PixelsOf(mgr(), eight), (std::vector<uint32_t>{1, 0, 0, 0, 0, 0, 0, 1, 0, 1}));
  EXPECT_EQ(eight->palette[4], 9);
  c_Vms* wide = eight;
  ASSERT_EQ(dib.ConvertTo32(&wide), 1);
  Replaced(eight, wide);
  // The index goes through the palette: entry 1 still has green and red at 1, but blue at the 9
  // set above.
  EXPECT_EQ(ColoursOf(mgr(), wide)[0], 0x010109u);
  EXPECT_EQ(ColoursOf(mgr(), wide)[1], 0u);

  c_Vms* four = Make(3, 1, 4);
  // The left pixel sits in the high half of a byte, so these are 2, 15 and 1, and the last four
  // bits are padding.
  const uint8_t nibbles[2] = {0x2F, 0x10};
  mgr().VmsWriteRow(four, 0, 0, 2, nibbles);
  c_Vms* wide4 = four;
  ASSERT_EQ(dib.ConvertTo32(&wide4), 1);
  Replaced(four, wide4);
  EXPECT_EQ(ColoursOf(mgr(), wide4), (std::vector<uint32_t>{0x020202u, 0x0F0F0Fu, 0x010101u}));
  c_Vms* same = wide4;
  EXPECT_EQ(dib.ConvertTo32(&same), 1);
  EXPECT_EQ(same, wide4);
}

TEST(DepthConversionTest, AFailedConversionKeepsTheImage) {
  // The probe reads this by reference, which lets the test take the free space away once both
  // images exist. It is declared before the manager so that it outlives it.
  uint64_t freeBytes = uint64_t(1) << 40;
  VmsConfig config = SmallVmsConfig(16);
  config.swap.freeSpaceProbe = [&freeBytes] { return freeBytes; };
  c_VmsMgr mgr(config);
  c_Dib dib(mgr);
  c_Vms* flat = mgr.VmsCreate(8, 2, 1, 0, 1);
  c_Vms* tiled = mgr.VmsCreate(8, 2, 8, 3, 1);
  ASSERT_NE(flat, nullptr);
  ASSERT_NE(tiled, nullptr);
  freeBytes = 0;  // no new tiled image can be made now
  // Proves that creation really fails now; otherwise the conversions below would not be tested
  // against a shortage.
  ASSERT_EQ(mgr.VmsCreate(8, 2, 8, 0, 1), nullptr);
  c_Vms* a = flat;
  EXPECT_EQ(dib.ConvertTo8(&a), 0);
  EXPECT_EQ(a, flat);
  c_Vms* b = tiled;
  EXPECT_EQ(dib.ConvertTo32(&b), 0);
  EXPECT_EQ(b, tiled);
  EXPECT_EQ(PixelAt(mgr, tiled, 7, 1), 3u);
  mgr.VmsFree(&flat);
  mgr.VmsFree(&tiled);
}

TEST_F(OpsTest, RecordsAndPackedBitmapsBecomeImages) {
  DibRec* rec = g_DibRec24.Create(3, 2, 24);
  // The bytes run blue, green, red, so 1, 2, 3 becomes 0x030201. The run is written to row 1 and
  // must turn up in row 1 of the image, which shows that the row order is kept.
  const uint8_t bgr[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  g_DibRec24.PutRun24(rec, 1, 0, 2, bgr);
  c_Vms* image = Keep(dib.DibRecToVms(rec));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->bits, 32);
  EXPECT_EQ(ColoursOf(mgr(), image), (std::vector<uint32_t>{0, 0, 0, 0x030201u, 0x060504u, 0x090807u}));
  g_DibRec24.Free(&rec);

  DibRec* grey = g_DibRec.Create(4, 2, 8);
  g_DibRec.PutPixel8(grey, 3, 0, 66);
  c_Vms* greyImage = Keep(dib.DibRecToVms(grey));
  EXPECT_EQ(greyImage->bits, 8);
  EXPECT_EQ(PixelAt(mgr(), greyImage, 3, 0), 66u);
  g_DibRec.Free(&grey);

  uint64_t size = 0;
  PackedDib packed = PackedDibCreate(2, 2, 32, &size);
  const uint32_t row[2] = {0x112233, 0x445566};
  PackedDibPutRun32(packed, size, 1, 0, 1, row);
  c_Vms* fromPacked = Keep(dib.ConvertToVms(packed, size));
  EXPECT_EQ(ColoursOf(mgr(), fromPacked), (std::vector<uint32_t>{0, 0, 0x112233u, 0x445566u}));
  PackedDibFree(&packed);
}

TEST_F(OpsTest, SmallHelpers) {
  struct Mask {
    uint32_t mask;
    int count, lowest, levels, result;
  } masks[] = {{0xF800, 5, 11, 32, 1}, {0x7E0, 6, 5, 64, 1}, {0xFF, 8, 0, 256, 1}, {0, 0, 0, 1, 0}};
  for (const Mask& m : masks) {
    // Left unset on purpose of the check: a mask of 0 returns 0 but must still fill all three
    // outputs, with one level. Otherwise levels is 2 to the power of count, as 32 for the five
    // bits of 0xF800.
    int count, lowest, levels;
    EXPECT_EQ(dib.AnalyseBitMask(m.mask, &count, &lowest, &levels), m.result);
    EXPECT_EQ(count, m.count);
    EXPECT_EQ(lowest, m.lowest);
    EXPECT_EQ(levels, m.levels);
  }
  EXPECT_EQ(dib.PaletteLength(4), 64);
  EXPECT_EQ(dib.PaletteBytes(nullptr), 0);
  c_Vms* grey = FromPixels(4, 4, 8, [](int x, int y) { return static_cast<uint32_t>(x + 4 * y); });
  EXPECT_EQ(dib.PaletteBytes(grey), 1024);
  int v = -1;
  // The far corner is clipped to (3, 3), and 50 / 4 rounds down to 12. The next region lies wholly
  // outside and leaves nothing to average, so it returns 0.
  EXPECT_EQ(dib.RegionAverage8(grey, 2, 2, 9, 9, &v), 1);  // 10, 11, 14, 15
  EXPECT_EQ(v, 12);
  EXPECT_EQ(dib.RegionAverage8(grey, 5, 5, 9, 9, &v), 0);
  int r, g, b;
  // Byte 2 of an entry is red. Pixel (1, 1) holds index 5, so 99 can come back only through the
  // palette.
  grey->palette[4 * 5 + 2] = 99;
  EXPECT_EQ(dib.GetPixelColor(grey, 1, 1, &r, &g, &b), 1);
  EXPECT_EQ(r, 99);
  EXPECT_EQ(g, 5);

  c_Vms* colour = FromPixels(3, 3, 32, [](int x, int y) { return 0x00010203u * static_cast<uint32_t>(x + y); });
  // x + y averages 2 over the nine pixels, and red, green and blue are 1, 2 and 3 times that.
  EXPECT_EQ(dib.RegionAverage32(colour, 0, 0, 2, 2, &r, &g, &b), 1);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(g, 4);
  EXPECT_EQ(b, 6);
  c_Vms* piece = Make(2, 2, 32, 0);
  // The piece's own size sets the area, so its (1, 1) is the source's (2, 2). PasteIn then puts
  // its (0, 0), with factor 2, over a pixel that was 0.
  EXPECT_EQ(dib.CopyOut(colour, 1, 1, piece), 1);
  EXPECT_EQ(PixelAt(mgr(), piece, 1, 1), 0x00010203u * 4);
  EXPECT_EQ(dib.PasteIn(colour, 0, 0, piece), 1);
  EXPECT_EQ(PixelAt(mgr(), colour, 0, 0), 0x00010203u * 2);
  EXPECT_EQ(dib.CopyOut(grey, 0, 0, piece), 0);  // depths differ
  EXPECT_EQ(dib.Invert32(piece), 1);
  EXPECT_EQ(PixelAt(mgr(), piece, 0, 0) & 0xFFFFFF, 0xFFFFFFu - 0x00010203u * 2);

  // Level 8 raises every other pixel in a checkerboard; 255 is never raised.
  c_Vms* flat = Make(8, 8, 32, 128);
  EXPECT_EQ(dib.Dither32(flat, 0, 0), 1);
  int raised = 0;
  for (uint32_t p : ColoursOf(mgr(), flat)) raised += p == 0x818181u;
  EXPECT_EQ(raised, 32);
  c_Vms* white = Make(8, 8, 32, 255);
  dib.Dither32(white, 3, 5);
  EXPECT_EQ(ColoursOf(mgr(), white), std::vector<uint32_t>(64, 0xFFFFFFu));
}

#ifdef _WIN32
TEST_F(OpsTest, DibSectionsAndFittedDrawing) {
  HDC screen = GetDC(nullptr);
  DibSection section;
  ASSERT_EQ(dib.CreateDibSection(screen, 4, 8, 8, &section), 1);
  HDC memory = CreateCompatibleDC(screen);
  // A colour table is read through the device context that holds the bitmap, and the bitmap must
  // be selected out again before it is deleted.
  HGDIOBJ old = SelectObject(memory, section.bitmap);
  RGBQUAD table[16] = {};
  ASSERT_EQ(GetDIBColorTable(memory, 0, 16, table), 16u);
  EXPECT_EQ(table[15].rgbRed, 15);
  EXPECT_EQ(table[15].rgbGreen, 15);
  EXPECT_EQ(table[15].rgbBlue, 15);
  SelectObject(memory, old);
  DeleteObject(section.bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  // A 50 by 20 white record fitted into (0, 0, 102, 102) lands 1:1 at (26, 41).
  DibSectionDc canvas;
  ASSERT_EQ(dib.CreateDibSectionDc(103, 103, 32, nullptr, &canvas), 1);
  std::memset(canvas.bits, 0, 103 * 103 * 4);
  DibRec* rec = g_DibRec.Create(50, 20, 32);
  std::vector<uint32_t> white(50, 0xFFFFFF);
  for (int y = 0; y < 20; ++y) g_DibRec.PutRun32(rec, y, 0, 49, white.data());
  EXPECT_EQ(g_DibRec.DrawFit(canvas.dc, rec, 0, 0, 102, 102), 1);
  // GDI may hold drawing calls back, so they are flushed before the pixels are read straight from
  // memory.
  GdiFlush();
  // Rows are stored bottom up: y = 0 is stored row 102.
  auto at = [&](int x, int y) { return static_cast<const uint32_t*>(canvas.bits)[(102 - y) * 103 + x] & 0xFFFFFF; };
  // The margins are (103 - 50) / 2 = 26 and (103 - 20) / 2 = 41, so white covers columns 26 to 75
  // and rows 41 to 60.
  EXPECT_EQ(at(26, 41), 0xFFFFFFu);
  EXPECT_EQ(at(75, 60), 0xFFFFFFu);
  EXPECT_EQ(at(25, 41), 0u);
  EXPECT_EQ(at(26, 40), 0u);
  EXPECT_EQ(at(76, 60), 0u);
  g_DibRec.Free(&rec);
  dib.ReleaseDibSectionDc(&canvas);
}
#endif
