// The readers on files that ImageMagick made with Debian's codecs: every
// kind of each format gives ImageMagick's pixels, depth, transparency and
// resolution; cut, mislabelled and empty files are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
// The last character of BuildFolder() is its path separator, so it is reused to close the
// subfolder: "out/" gives "out/file_r/". The build folder must therefore end in a separator, or
// the name runs on with a letter.
std::string Reader(const std::string& name) {
  return PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), name);
}

// One row ties a fixture to the plug-in that reads it and to what that plug-in must report. The
// expected pixels are not here but in a second file, named like the fixture with ".rgba" added.
struct Fixture {
  const char* file;
  const char* reader;
  // The depth the reader reports for the file, not that of the compared pixels, which are three
  // bytes each. Sixteen-bit samples count as 8 per channel, and 8 or less also means that one
  // palette call is expected.
  int bits;
  bool alpha;
  // Expected in both directions; 0 stands for a file from which the reader reports no resolution.
  int dpi;
  int maxDiff;  // colour against ImageMagick's decode
};

const Fixture kFixtures[] = {
    {"dpi300.png", "l_png", 24, false, 300, 0},
    {"dpi300.jpg", "l_jpg", 24, false, 300, 3},
    {"dpi300.tif", "l_tif", 24, false, 300, 0},
    {"dpi300.bmp", "l_bmp", 24, false, 300, 0},
    {"rgb.png", "l_png", 24, false, 0, 0},
    {"rgb16.png", "l_png", 24, false, 0, 1},
    {"grey8.png", "l_png", 8, false, 0, 0},
    {"grey16.png", "l_png", 8, false, 0, 1},
    {"bw1.png", "l_png", 1, false, 0, 0},
    {"pal4.png", "l_png", 4, false, 0, 0},
    {"pal8.png", "l_png", 8, false, 0, 0},
    {"interlaced.png", "l_png", 24, false, 0, 0},
    {"alpha.png", "l_png", 32, true, 0, 0},
    {"alpha16.png", "l_png", 32, true, 0, 1},
    {"trns.png", "l_png", 8, true, 0, 0},
    {"photo.jpg", "l_jpg", 24, false, 0, 3},
    {"progressive.jpg", "l_jpg", 24, false, 0, 3},
    {"grey.jpg", "l_jpg", 8, false, 0, 2},
    {"cmyk.jpg", "l_jpg", 24, false, 0, 3},
    {"lzw.tif", "l_tif", 24, false, 0, 0},
    {"zip.tif", "l_tif", 24, false, 0, 0},
    {"jpeg.tif", "l_tif", 24, false, 0, 3},
    {"tiled.tif", "l_tif", 24, false, 0, 0},
    {"palette.tif", "l_tif", 4, false, 0, 1},  // 16-bit map entries, rounded either way
    {"grey.tif", "l_tif", 8, false, 0, 0},
    {"fax.tif", "l_tif", 1, false, 0, 0},
    {"rgb16.tif", "l_tif", 24, false, 0, 1},
    {"grey16.tif", "l_tif", 8, false, 0, 1},  // ImageMagick rounds down
    {"multipage.tif", "l_tif", 24, false, 0, 0},
    {"alpha.tif", "l_tif", 32, true, 0, 2},
    {"orient-TopLeft.tif", "l_tif", 24, false, 0, 0},
    {"orient-TopRight.tif", "l_tif", 24, false, 0, 0},
    {"orient-BottomRight.tif", "l_tif", 24, false, 0, 0},
    {"orient-BottomLeft.tif", "l_tif", 24, false, 0, 0},
    {"orient-LeftTop.tif", "l_tif", 24, false, 0, 0},
    {"orient-RightTop.tif", "l_tif", 24, false, 0, 0},
    {"orient-RightBottom.tif", "l_tif", 24, false, 0, 0},
    {"orient-LeftBottom.tif", "l_tif", 24, false, 0, 0},
    {"rgb24.bmp", "l_bmp", 24, false, 0, 0},
    {"pal8.bmp", "l_bmp", 8, false, 0, 0},
    {"pal4.bmp", "l_bmp", 4, false, 0, 0},
    {"rle8.bmp", "l_bmp", 8, false, 0, 0},
    {"core.bmp", "l_bmp", 24, false, 0, 0},
    {"alpha.bmp", "l_bmp", 32, true, 0, 0},
};

// ASSERT lines guard what later lines index or divide the work on, and a failing one ends the
// whole table; EXPECT lines let the remaining fixtures run.
TEST(Fixtures, ReadersGiveWhatImageMagickDecodes) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.file);
    PlugLib lib(Reader(f.reader));
    ASSERT_TRUE(lib.Loaded());
    const std::string path = FixtureFolder() + f.file;
    // Raw reference pixels, four bytes each in the order of the picture's own three colour bytes,
    // then alpha, with no header.
    const std::vector<uint8_t> ref = LoadBytes(path + ".rgba");
    const ReadResult r = ReadWith(lib, path, 1);
    ASSERT_NE(r.sizeResult, 0);
    EXPECT_NE(r.execResult, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    // Holds for multipage.tif too: a file with several pages still delivers a single picture.
    ASSERT_EQ(r.pictures.size(), 1u);
    const Picture& p = r.pictures[0];
    EXPECT_EQ(r.entries[0].bits, f.bits);
    EXPECT_EQ(r.head.dpiX, f.dpi);
    EXPECT_EQ(r.head.dpiY, f.dpi);
    EXPECT_EQ(r.planes[0].present[0] != 0, f.alpha);
    EXPECT_EQ(r.paletteCalls[0], f.bits <= 8 ? 1 : 0);
    // Must come before the loop, which reads ref at 4 * i + 3 without a further check. A 10 x 5
    // picture needs exactly 200 bytes.
    ASSERT_EQ(ref.size(), static_cast<size_t>(p.width) * p.height * 4) << p.width << " x " << p.height;
    EXPECT_EQ(r.rowsDelivered[0], p.height);
    const std::vector<uint8_t>& alpha = p.planes[PLUG_PLANE_ALPHA];
    // An opaque file must leave the alpha plane empty, and a file with alpha must fill it, since
    // alpha[i] is read below.
    ASSERT_EQ(alpha.empty(), !f.alpha);
    int worst = 0, alphaWorst = 0;
    for (size_t i = 0; i < static_cast<size_t>(p.width) * p.height; ++i) {
      const uint8_t* want = &ref[4 * i];
      // Measured before the skip for transparent pixels, so alpha has to match exactly everywhere,
      // even where the colour is ignored.
      if (f.alpha) alphaWorst = std::max(alphaWorst, std::abs(alpha[i] - want[3]));
      // The colour of (nearly) transparent pixels is nobody's business.
      if (want[3] < 64) continue;
      // Keeps the largest error of a single channel, not a sum: differences of 1, 3 and 2 count as
      // 3, which still passes a maxDiff of 3.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p.rgb[3 * i + c] - want[c]));
    }
    EXPECT_LE(worst, f.maxDiff);
    EXPECT_EQ(alphaWorst, 0);
  }
}

struct Refused {
  const char* file;
  const char* reader;
};

const Refused kRefused[] = {
    {"truncated-rgb.png", "l_png"},   {"truncated-photo.jpg", "l_jpg"}, {"truncated-lzw.tif", "l_tif"},
    {"truncated-rgb24.bmp", "l_bmp"}, {"png-named.jpg", "l_jpg"},       {"jpeg-named.png", "l_png"},
    {"bmp-named.tif", "l_tif"},       {"tiff-named.bmp", "l_bmp"},      {"png-named.zka", "l_zka"},
    {"empty.jpg", "l_jpg"},           {"empty.png", "l_png"},           {"empty.bmp", "l_bmp"},
    {"empty.tif", "l_tif"},           {"empty.zka", "l_zka"},           {"missing.png", "l_png"},
};

// A reader may refuse in either call, as a cut file can still have a sound header; only success in
// both counts as acceptance. Refusing must not leave entries in the fault list either.
TEST(Fixtures, CutMislabelledAndEmptyFilesAreRefused) {
  for (const Refused& f : kRefused) {
    SCOPED_TRACE(f.file);
    PlugLib lib(Reader(f.reader));
    const ReadResult r = ReadWith(lib, FixtureFolder() + f.file, 1);
    EXPECT_FALSE(r.sizeResult && r.execResult);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  }
}

// The JPEG reader's quick preview: an eighth of each side, as a BMP file
// that the program loads and deletes.
TEST(Fixtures, JpegQuickPreviewIsAnEighthBmp) {
  PlugLib jpeg(Reader("l_jpg")), bmp(Reader("l_bmp"));
  char bmpPath[260] = {};
  ASSERT_NE(FastImage(jpeg, FixtureFolder() + "photo.jpg", bmpPath), 0);
  const ReadResult r = ReadWith(bmp, bmpPath, 0);
  ASSERT_NE(r.execResult, 0);
  EXPECT_EQ(r.entries[0].width, 8);
  EXPECT_EQ(r.entries[0].height, 6);
  // Removal returns 0 only if the file is there and can be deleted, so this also shows that the
  // preview was left for the caller to clean up.
  EXPECT_EQ(std::remove(bmpPath), 0);
  EXPECT_EQ(FastImage(jpeg, FixtureFolder() + "png-named.jpg", bmpPath), 0);
}
// 16-bit grey samples become the nearest 8-bit level, as 16-bit colour does.
TEST(Fixtures, SixteenBitGreyTiffRoundsToNearest) {
  const uint16_t samples[] = {0, 128, 200, 40000, 60000, 65535};
  const int n = 6;
  // The little-endian TIFF header: byte order mark, the number 42 and the offset 8 of the
  // directory that follows directly.
  std::vector<uint8_t> f = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto u16 = [&f](uint32_t v) { f.push_back(static_cast<uint8_t>(v)), f.push_back(static_cast<uint8_t>(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  // Each row is tag, type and value, in ascending tag order as TIFF requires; type 3 is a 16-bit
  // value and type 4 a 32-bit one. The strip offset, tag 273, is header 8, entry count 2, nine
  // entries of 12 and the closing 4, so 122. Adding a tag changes the 9 here and in the count
  // below.
  const uint32_t tags[][3] = {{256, 3, n}, {257, 3, 1}, {258, 3, 16}, {259, 3, 1}, {262, 3, 1},
                              {273, 4, 8 + 2 + 9 * 12 + 4}, {277, 3, 1}, {278, 3, 1}, {279, 4, 2 * n}};
  u16(9);
  for (const auto& t : tags) {
    u16(t[0]);
    u16(t[1]);
    u32(1);
    // A short value sits in the first two bytes of the four-byte field, so the padding follows it.
    if (t[1] == 3) u16(t[2]), u16(0);
    else u32(t[2]);
  }
  // A next-directory offset of zero ends the chain; the samples start right after it, at byte 122.
  u32(0);
  for (uint16_t v : samples) u16(v);
  TestFolder folder;
  const std::string path = folder.File("grey16.tif");
  ASSERT_TRUE(SaveBytes(path, f));
  PlugLib lib(Reader("l_tif"));
  const ReadResult r = ReadWith(lib, path, 1);
  ASSERT_NE(r.execResult, 0);
  ASSERT_EQ(r.pictures[0].width, n);
  for (int x = 0; x < n; ++x) {
    SCOPED_TRACE(samples[x]);
    // Adding half the divisor before dividing rounds to nearest: 200 gives 83767 / 65535 = 1,
    // where dropping the low byte would give 0, and 40000 gives 156 where plain division gives
    // 155.
    EXPECT_EQ(r.pictures[0].Pixel(x, 0)[0], (samples[x] * 255 + 32767) / 65535);
  }
}
}  // namespace
