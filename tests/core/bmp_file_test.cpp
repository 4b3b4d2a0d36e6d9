// BMP files: round trips of every depth through every reader, the layout of
// written files, and malformed files that each reader refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "tests/core/dib_fixture.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/test_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#endif

namespace {
// A palette whose entries differ in every channel.
std::vector<uint32_t> TestPalette(int bits) {
  // Entries are 0xRRGGBB: k = 1 gives red 8, green 5, blue 254. Blue is 255 - k, so no two entries
  // are equal and a wrong index always shows up as a wrong colour.
  std::vector<uint32_t> p;
  for (int k = 0; k < (1 << bits); ++k)
    p.push_back(static_cast<uint32_t>(((k * 7 + 1) & 255) << 16 | ((k * 3 + 2) & 255) << 8 | (255 - k)));
  return p;
}

// The one call is in the part that Windows builds leave out, hence maybe_unused. The handle is
// compared after closing, but only as a value.
[[maybe_unused]] bool Exists(const std::string& path) {
  PlatFile f = PlatFileOpenRead(path.c_str());
  PlatFileClose(f);
  return f != kPlatNoFile;
}

class BmpFileTest : public DibTest {
 protected:
  // A failed write is recorded as a test failure, yet the path is still returned and the caller
  // goes on.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder.File(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }
  TestFolder folder;
};

struct Shape {
  int bits;
  // Size of the info header in bytes: 12 is the old core header, 40 the usual one, 108 and 124 the
  // longer later ones.
  uint32_t header;
  bool topDown;
  // Colours in the palette; 0 means all that the depth allows.
  uint32_t clrUsed;
};

// Serves as trace text and as file name, so shapes must differ in some field to get files of their
// own. {8, 40, false, 200} gives "8bit-h40-clr200".
std::string Name(const Shape& s) {
  return std::to_string(s.bits) + "bit-h" + std::to_string(s.header) + (s.topDown ? "-topdown" : "") +
         (s.clrUsed ? "-clr" + std::to_string(s.clrUsed) : "");
}
}  // namespace

// Each shape is written once and then read by four readers, which must all agree with the same
// colour function, with y counted from the top whichever way the file stores its rows.
TEST_F(BmpFileTest, EveryDepthAndShapeReadsBackItsPixels) {
  const Shape shapes[] = {
      {1, 40, false, 0}, {4, 40, false, 0}, {8, 40, false, 0}, {24, 40, false, 0}, {32, 40, false, 0},
      {1, 12, false, 0}, {4, 12, false, 0}, {8, 12, false, 0}, {24, 12, false, 0}, {8, 124, false, 0},
      {24, 108, false, 0}, {1, 40, true, 0}, {4, 40, true, 0}, {8, 40, true, 0},  {24, 40, true, 0},
      {32, 40, true, 0}, {8, 40, false, 200}, {4, 40, false, 13},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(Name(s));
    // An odd width makes rows need padding and leaves the last byte partly used at low depths: 13
    // pixels take 2 bytes at 1 bit, padded to 4, and 39 bytes at 24 bits, padded to 40.
    const int w = 13, h = 5;
    BmpLayout layout;
    layout.width = w;
    layout.height = s.topDown ? -h : h;
    layout.bits = s.bits;
    layout.headerSize = s.header;
    layout.clrUsed = s.clrUsed;
    // Pixels per metre: 3780 * 0.0254 is 96.01 and 2835 * 0.0254 is 72.01, which the reader must
    // give as 96 and 72 dots per inch.
    layout.ppmX = 3780;
    layout.ppmY = 2835;
    std::vector<uint32_t> palette = s.bits <= 8 ? TestPalette(s.bits) : std::vector<uint32_t>();
    const std::string path = Write(Name(s) + ".bmp", BuildBmp(layout, [&](int x, int y) {
      const uint32_t v = BmpPattern(s.bits, x, y);
      // With a shortened palette the index is wrapped so that it always has an entry: with 13
      // colours, a value of 14 is stored as 1.
      return s.clrUsed ? v % s.clrUsed : v;
    }, palette));
    // The expected colour as 0xRRGGBB, looked up through the palette for indexed depths with the
    // same wrapping as the stored index. The mask drops the top byte, which is not part of the
    // colour.
    auto colour = [&](int x, int y) {
      const uint32_t v = BmpPattern(s.bits, x, y);
      return s.bits <= 8 ? palette[s.clrUsed ? v % s.clrUsed : v] & 0xFFFFFF : v & 0xFFFFFF;
    };

    // Into a new paged image: indexes with their colour table, or colours.
    c_Vms* image = Keep(dib.LoadBmp(path.c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, w);
    EXPECT_EQ(image->height, h);
    // Depths of 1 and 4 bits are widened to one byte per pixel, and 24 bits to 32.
    EXPECT_EQ(image->bits, s.bits <= 8 ? 8 : 32);
    // The 12-byte header has no resolution fields, so the image reports 0.
    EXPECT_EQ(image->resX, s.header == 12 ? 0 : 96);
    EXPECT_EQ(image->resY, s.header == 12 ? 0 : 72);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t v = PixelAt(mgr(), image, x, y);
        if (s.bits <= 8) {
          // The index itself is compared as well as its colour, so a reader that renumbered the
          // palette would fail even if the picture looked right.
          const uint32_t index = s.clrUsed ? BmpPattern(s.bits, x, y) % s.clrUsed : BmpPattern(s.bits, x, y);
          ASSERT_EQ(v, index) << x << "," << y;
          const uint8_t* e = image->palette + 4 * v;
          ASSERT_EQ(static_cast<uint32_t>(e[2] << 16 | e[1] << 8 | e[0]), colour(x, y));
        } else {
          ASSERT_EQ(v & 0xFFFFFF, colour(x, y)) << x << "," << y;
        }
      }

    // Into an existing 32-bit image: colours.
    c_Vms* into = Make(w, h, 32, 9);
    EXPECT_EQ(dib.LoadBmpInto(into, path.c_str()), 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(PixelAt(mgr(), into, x, y) & 0xFFFFFF, colour(x, y)) << x << "," << y;

    // As a 32-bit packed bitmap.
    uint64_t packedSize = 0;
    PackedDib packed = PackedDibLoadBmp(path.c_str(), &packedSize);
    ASSERT_NE(packed, nullptr);
    int pw = 0, ph = 0, pbits = 0;
    PackedDibGetDims(packed, packedSize, &pw, &ph, &pbits);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(pbits, 32);
    std::vector<uint32_t> row(w);
    for (int y = 0; y < h; ++y) {
      // The run's ends are both included, so a whole row is 0 to w - 1.
      PackedDibGetRun32(packed, packedSize, y, 0, w - 1, row.data());
      for (int x = 0; x < w; ++x) ASSERT_EQ(row[x] & 0xFFFFFF, colour(x, y)) << x << "," << y;
    }
    PackedDibFree(&packed);

    // As a record of the file's own depth, converted to 32 bits for checking.
    DibRec* rec = g_DibRec.LoadBmp(path.c_str());
    ASSERT_NE(rec, nullptr);
    // Unlike the paged image, the record keeps 1, 4 and 24 bits as they are. Its height is
    // positive for top-down files too.
    EXPECT_EQ(rec->bitsPerPixel, s.bits);
    EXPECT_EQ(rec->height, h);
    // The conversion makes a second record and leaves the first one alive, so both are freed
    // below.
    DibRec* wide = g_DibRec.ConvertTo32(rec);
    ASSERT_NE(wide, nullptr);
    for (int y = 0; y < h; ++y) {
      g_DibRec.GetRun32(wide, y, 0, w - 1, row.data());
      for (int x = 0; x < w; ++x) ASSERT_EQ(row[x] & 0xFFFFFF, colour(x, y)) << x << "," << y;
    }
    g_DibRec.Free(&wide);
    g_DibRec.Free(&rec);
  }
}

TEST_F(BmpFileTest, SavedImagesReadBack) {
  // Values run up to 6 * 30 + 2 = 182, and pixel (1, 1) is 31, the index whose palette entry is
  // changed next. A writer that put out a plain grey ramp instead of the image's palette would
  // fail.
  c_Vms* grey = FromPixels(7, 3, 8, [](int x, int y) { return static_cast<uint32_t>(x * 30 + y); });
  grey->palette[4 * 31] = 77;  // a colour of its own for index 31
  grey->resX = grey->resY = 72;
  c_Vms* colour = FromPixels(9, 4, 32, [](int x, int y) { return Noise(x, y) & 0xFFFFFF; });
  // The file stores dots per metre as whole numbers. 350 per inch is about 13779.53 per metre; cut
  // to 13779 it would come back as 349.99, so the round trip depends on rounding.
  colour->resX = 350;
  colour->resY = 72;
  // Both images are saved under one name, so the second save also has to replace an existing file.
  for (c_Vms* image : {grey, colour}) {
    const std::string path = folder.File("saved.bmp");
    ASSERT_EQ(dib.SaveBmp(image, path.c_str()), 1);
    c_Vms* back = Keep(dib.LoadBmp(path.c_str()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bits, image->bits);
    EXPECT_EQ(back->resX, image->resX);
    EXPECT_EQ(back->resY, image->resY);
    EXPECT_EQ(PixelsOf(mgr(), back), PixelsOf(mgr(), image));
    if (image->bits == 8) {
      EXPECT_EQ(std::memcmp(back->palette, image->palette, 1024), 0);
    }
  }
}

TEST_F(BmpFileTest, SavedFileLayout) {
  c_Vms* image = Make(2, 2, 8, 5);
  const std::string path = folder.File("two.bmp");
  ASSERT_EQ(dib.SaveBmp(image, path.c_str()), 1);
  const std::vector<uint8_t> bytes = ReadBytes(path);
  // 14 bytes of file header, 40 of info header, 256 * 4 of palette and two rows of 2 pixels padded
  // to 4 bytes: 14 + 40 + 1024 + 8 = 1086. The rows start at 1078.
  ASSERT_EQ(bytes.size(), 1086u);
  BmpFileHeader fh;
  std::memcpy(&fh, bytes.data(), sizeof(fh));
  const uint16_t type = fh.bfType;  // copies: the packed fields are not aligned
  const uint32_t size = fh.bfSize, offBits = fh.bfOffBits;
  EXPECT_EQ(type, kBmpMagic);
  EXPECT_EQ(size, 1086u);
  EXPECT_EQ(offBits, 1078u);
  // Rows padded with zero bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1078, bytes.end()), (std::vector<uint8_t>{5, 5, 0, 0, 5, 5, 0, 0}));
  EXPECT_EQ(dib.SaveBmp(nullptr, path.c_str()), 0);
}

TEST_F(BmpFileTest, PackedBitmapsRoundTrip) {
  uint64_t size32 = 0;
  PackedDib dib32 = PackedDibCreate(6, 3, 32, &size32);
  std::vector<uint32_t> row(6);
  for (int y = 0; y < 3; ++y) {
    // The fourth byte is kept zero because the whole blocks are compared further down, that byte
    // included.
    for (int x = 0; x < 6; ++x) row[x] = Noise(x, y) & 0xFFFFFF;
    PackedDibPutRun32(dib32, size32, y, 0, 5, row.data());
  }
  PackedDibSetDpi(dib32, size32, 72, 72);
  const std::string path = folder.File("packed.bmp");
  ASSERT_EQ(PackedDibSaveBmp(path.c_str(), dib32, size32), 1);
  // A packed bitmap is the file without its 14-byte file header.
  EXPECT_EQ(ReadBytes(path).size(), 14 + size32);
  uint64_t backSize = 0;
  PackedDib back = PackedDibLoadBmp(path.c_str(), &backSize);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(backSize, size32);
  // The comparison covers the info header too, so the resolution set above must survive the trip.
  EXPECT_EQ(std::memcmp(back, dib32, static_cast<size_t>(size32)), 0);
  PackedDibFree(&back);
  EXPECT_EQ(PackedDibSaveBmp(path.c_str(), dib32, size32 - 1), 0) << "a block shorter than its rows";
  PackedDibFree(&dib32);

  uint64_t size8 = 0;
  PackedDib dib8 = PackedDibCreate(3, 2, 8, &size8);
  // Byte 1064 is the first after the 40-byte header and the 1024-byte palette. Rows are stored
  // bottom up, so it is the left pixel of the lower row, read back below as (0, 1).
  dib8[1064] = 200;
  ASSERT_EQ(PackedDibSaveBmp(path.c_str(), dib8, size8), 1);
  DibRec* rec = g_DibRec.LoadBmp(path.c_str());
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->bitsPerPixel, 8);
  int v = 0;
  EXPECT_TRUE(g_DibRec.GetPixel8(rec, 0, 1, &v));
  EXPECT_EQ(v, 200);
  g_DibRec.Free(&rec);
  PackedDibFree(&dib8);
}

TEST_F(BmpFileTest, FilesWithoutTheMagicAreReadOnlyByThePackedReaders) {
  BmpLayout layout;
  // Everything but the magic is valid, so it alone decides between the readers: the two that fill
  // paged images refuse the file, the packed and the record reader accept it.
  layout.magic = false;
  layout.bits = 24;
  const std::string path = Write("nomagic.bmp", BuildBmp(layout, [](int x, int y) { return BmpPattern(24, x, y); }));
  EXPECT_EQ(dib.LoadBmp(path.c_str()), nullptr);
  EXPECT_EQ(dib.LoadBmpInto(Make(4, 3, 32), path.c_str()), 0);
  PackedDib packed = PackedDibLoadBmp(path.c_str());
  EXPECT_NE(packed, nullptr);
  PackedDibFree(&packed);
  DibRec* rec = g_DibRec.LoadBmp(path.c_str());
  EXPECT_NE(rec, nullptr);
  g_DibRec.Free(&rec);
}

TEST_F(BmpFileTest, MalformedFilesAreRefusedByEveryReader) {
  struct Case {
    const char* name;
    BmpLayout layout;
  };
  // Starts each case from a valid 6 x 4 picture of 8 bits and lets the case spoil it. Unspoiled,
  // the palette ends at 54 + 1024 = 1078 and four rows of 8 bytes follow, 1110 bytes in all.
  auto with = [](auto change) {
    BmpLayout s;
    s.width = 6;
    s.height = 4;
    s.bits = 8;
    change(s);
    return s;
  };
  // "short-rows" ends five bytes into its fourth row. The cases with huge sizes also set
  // truncateTo, so the files stay small while their headers claim far more than they hold. 30001
  // is one above the largest side accepted.
  const Case cases[] = {
      {"empty", with([](BmpLayout& s) { s.truncateTo = 0; })},
      {"only-file-header", with([](BmpLayout& s) { s.truncateTo = 14; })},
      {"half-info-header", with([](BmpLayout& s) { s.truncateTo = 30; })},
      {"short-palette", with([](BmpLayout& s) { s.truncateTo = 54 + 500; })},
      {"short-rows", with([](BmpLayout& s) { s.truncateTo = 1078 + 8 * 3 + 5; })},
      {"no-rows", with([](BmpLayout& s) { s.truncateTo = 1078; })},
      {"offset-beyond-file", with([](BmpLayout& s) { s.offBits = 5000; s.truncateTo = 3000; })},
      {"offset-inside-palette", with([](BmpLayout& s) { s.offBits = 60; })},
      {"palette-count-too-large", with([](BmpLayout& s) { s.clrUsed = 300; })},
      {"depth-16", with([](BmpLayout& s) { s.bits = 16; })},
      {"depth-0", with([](BmpLayout& s) { s.bits = 0; })},
      {"depth-7", with([](BmpLayout& s) { s.bits = 7; })},
      {"compressed", with([](BmpLayout& s) { s.compression = 1; })},
      {"width-0", with([](BmpLayout& s) { s.width = 0; })},
      {"width-negative", with([](BmpLayout& s) { s.width = -6; })},
      {"height-0", with([](BmpLayout& s) { s.height = 0; })},
      {"height-most-negative", with([](BmpLayout& s) { s.height = INT32_MIN; s.truncateTo = 2000; })},
      {"huge-width", with([](BmpLayout& s) { s.width = 2000000000; s.bits = 32; s.truncateTo = 4000; })},
      {"huge-height", with([](BmpLayout& s) { s.height = 2000000000; s.truncateTo = 4000; })},
      {"wide-without-a-row", with([](BmpLayout& s) { s.width = 436207674; s.bits = 1; s.truncateTo = 2000; })},
      {"header-size-20", with([](BmpLayout& s) { s.headerSize = 20; })},
      {"header-size-huge", with([](BmpLayout& s) { s.headerSize = 0x7FFFFFF0; s.truncateTo = 2000; })},
      {"core-truncated", with([](BmpLayout& s) { s.headerSize = 12; s.truncateTo = 20; })},
      {"wider-than-a-picture", with([](BmpLayout& s) { s.width = 30001; s.height = 1; })},
      {"taller-than-a-picture", with([](BmpLayout& s) { s.width = 1; s.height = 30001; })},
      {"taller-than-a-picture-top-down", with([](BmpLayout& s) { s.width = 1; s.height = -30001; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 8-bit pattern serves for every depth, since no pixel of these files is ever compared.
    const std::string path = Write(std::string(c.name) + ".bmp", BuildBmp(c.layout, [](int x, int y) {
      return BmpPattern(8, x, y);
    }));
    EXPECT_EQ(dib.LoadBmp(path.c_str()), nullptr);
    c_Vms* into = Make(6, 4, 32, 9);
    c_Vms* grey = Make(6, 4, 8, 9);
    // In these two files the headers are valid and only pixel data is missing, so rows may already
    // have been stored when the end is met. The check for an untouched image leaves them out.
    const bool shortRows = std::string(c.name) == "short-rows" || std::string(c.name) == "no-rows";
    EXPECT_EQ(dib.LoadBmpInto(into, path.c_str()), 0);
    EXPECT_EQ(dib.LoadBmpGrey(grey, path.c_str(), 0), 0);
    if (!shortRows) {
      // 24 is 6 * 4 pixels, each still holding the fill of 9 in all three channels.
      EXPECT_EQ(ColoursOf(mgr(), into), std::vector<uint32_t>(24, 0x090909u));  // untouched
    }
    PackedDib packed = PackedDibLoadBmp(path.c_str());
    EXPECT_EQ(packed, nullptr);
    // Runs even after the expected null, so that a block returned against expectation is still
    // released.
    PackedDibFree(&packed);
    DibRec* rec = g_DibRec.LoadBmp(path.c_str());
    EXPECT_EQ(rec, nullptr);
    g_DibRec.Free(&rec);
  }
  EXPECT_EQ(dib.LoadBmp(folder.File("missing.bmp").c_str()), nullptr);
  EXPECT_EQ(PackedDibLoadBmp(nullptr), nullptr);
}

// Each header size is tried one byte short and exactly complete: 14 + 39 against 54, and 14 + 11
// against 14 + 12. The complete ones end right after the header, without palette or rows, because
// reading the info needs neither.
TEST_F(BmpFileTest, HeaderInfoOfShortFilesIsRefused) {
  struct Case {
    uint32_t header;  // header size in the file
    int64_t length;   // bytes the file keeps
    bool read;
  } cases[] = {{40, 0, false},  {40, 3, false},  {40, 14, false}, {40, 14 + 39, false},
               {40, 54, true},  {12, 14 + 11, false}, {12, 14 + 12, true}};
  for (const Case& c : cases) {
    BmpLayout layout;
    layout.width = 7;
    layout.height = 5;
    layout.bits = c.header == 12 ? 24 : 8;
    layout.headerSize = c.header;
    layout.truncateTo = c.length;
    const std::string path = Write("info.bmp", BuildBmp(layout, [](int x, int y) { return BmpPattern(8, x, y); }));
    // -1 is none of the expected results, so it shows whether a refused file has left the outputs
    // alone.
    int w = -1, h = -1, bits = -1;
    EXPECT_EQ(dib.ReadBmpInfo(path.c_str(), 1, &w, &h, &bits), c.read ? 1 : 0) << c.header << " " << c.length;
    if (c.read)
      EXPECT_TRUE(w == 7 && h == 5 && bits == layout.bits) << c.header;
    else
      EXPECT_TRUE(w == -1 && h == -1 && bits == -1) << "nothing is written for a short file";
  }
}

// The height is returned with its sign, so a top-down file gives -5. INT32_MIN has no positive
// counterpart in 32 bits, which makes it the value that a plain negation would get wrong.
TEST_F(BmpFileTest, HeaderInfoOfSizesNoPictureHasIsRefused) {
  struct Case {
    int32_t width, height;
    bool read;
  } cases[] = {{7, 5, true},           {7, -5, true},         {30000, -30000, true}, {0, 5, false},
               {-7, 5, false},         {7, 0, false},         {7, INT32_MIN, false}, {30001, 5, false},
               {7, 30001, false},      {7, -30001, false},    {INT32_MIN, 5, false}};
  for (const Case& c : cases) {
    // The header is laid out by hand: its size at byte 14, width at 18, height at 22 and depth at
    // 28. All other fields stay zero, and no pixel data follows, which lets even 30000 x 30000 be
    // tried with 54 bytes.
    std::vector<uint8_t> bytes(54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    const uint32_t headerSize = 40;
    const uint16_t bits = 24;
    std::memcpy(&bytes[14], &headerSize, 4);
    std::memcpy(&bytes[18], &c.width, 4);
    std::memcpy(&bytes[22], &c.height, 4);
    std::memcpy(&bytes[28], &bits, 2);
    const std::string path = Write("sizes.bmp", bytes);
    int w = -1, h = -1, depth = -1;
    EXPECT_EQ(dib.ReadBmpInfo(path.c_str(), 1, &w, &h, &depth), c.read ? 1 : 0) << c.width << "x" << c.height;
    if (c.read)
      EXPECT_TRUE(w == c.width && h == c.height && depth == 24) << c.width << "x" << c.height;
    else
      EXPECT_TRUE(w == -1 && h == -1 && depth == -1) << c.width << "x" << c.height;
  }
}

TEST_F(BmpFileTest, ShortFileIntoAnImageKeepsTheRowsItHolds) {
  BmpLayout layout;
  layout.width = 4;
  layout.height = 6;
  layout.bits = 24;
  // A row is 4 * 3 = 12 bytes and needs no padding. The rows are stored bottom up, so the file
  // holds picture rows 5 and 4 and seven bytes of row 3; that partial row must not reach the
  // image.
  layout.truncateTo = 54 + 12 * 2 + 7;  // two whole rows: the bottom two picture rows
  const std::string path = Write("short.bmp", BuildBmp(layout, [](int x, int y) { return BmpPattern(24, x, y); }));
  c_Vms* image = Make(4, 6, 32, 9);
  EXPECT_EQ(dib.LoadBmpInto(image, path.c_str()), 0);  // reported as not read whole
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(PixelAt(mgr(), image, x, y) & 0xFFFFFF, y >= 4 ? BmpPattern(24, x, y) & 0xFFFFFF : 0x090909u) << x << "," << y;
  // A larger picture than the image is clipped to it.
  layout.truncateTo = -1;
  // The picture is now 9 x 6 and goes into a 3 x 2 image. Pixel (2, 1) matches the picture's own
  // (2, 1), so the top left corner is kept, and clipping still counts as success.
  layout.width = 9;
  const std::string big = Write("big.bmp", BuildBmp(layout, [](int x, int y) { return BmpPattern(24, x, y); }));
  c_Vms* small = Make(3, 2, 32, 9);
  EXPECT_EQ(dib.LoadBmpInto(small, big.c_str()), 1);
  EXPECT_EQ(PixelAt(mgr(), small, 2, 1) & 0xFFFFFF, BmpPattern(24, 2, 1) & 0xFFFFFF);
  EXPECT_EQ(dib.LoadBmpInto(Make(3, 2, 8), big.c_str()), 0);  // 32-bit images only
}

TEST_F(BmpFileTest, WriteFailuresLeaveNoFile) {
  c_Vms* image = Make(40, 30, 32, 100);
  // The folder does not exist, so the file cannot even be created.
  const std::string nowhere = folder.File("missing-folder/x.bmp");
  EXPECT_EQ(dib.SaveBmp(image, nowhere.c_str()), 0);
  uint64_t packedSize = 0;
  PackedDib packed = PackedDibCreate(4, 4, 32, &packedSize);
  EXPECT_EQ(PackedDibSaveBmp(nowhere.c_str(), packed, packedSize), 0);
  EXPECT_EQ(PackedDibSaveBmp(nowhere.c_str(), nullptr, 0), 0);
#ifndef _WIN32
  // A file that cannot be written to its end (the size limit stands in for a
  // full disk) is reported and removed.
  const std::string path = folder.File("cut.bmp");
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the writer can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit limit = old;
  // The image needs 54 + 40 * 30 * 4 = 4854 bytes, well over the limit. Only the soft limit is
  // lowered, so it can be raised again without special rights.
  limit.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  // The limit applies to the whole process, so the results are only stored here and checked once
  // it is lifted. An ASSERT in between could return with the limit still in force.
  const int saved = dib.SaveBmp(image, path.c_str());
  const int savedPacked = PackedDibSaveBmp(folder.File("cut2.bmp").c_str(), packed, packedSize);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(savedPacked, 1);  // 14 + 40 + 64 bytes fit
  EXPECT_TRUE(ReadBytes(path).empty());
  // An empty read alone would not tell a removed file from one left with no bytes.
  EXPECT_FALSE(Exists(path));
#endif
  PackedDibFree(&packed);
}
