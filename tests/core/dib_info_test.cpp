// The general bitmap class: geometry, attaching checked blocks, pixel
// decoding, the row cursor, rectangle copies, run-length expansion, and the
// rectangle type.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "core/dib/dib_info.h"
#include "core/dib/int_rect.h"
#include "tests/rig/dib_blocks.h"

namespace {

// Collects the header fields for PackedBlock. A negative height means top-down rows, compression 1
// and 2 are the run-length forms and 3 means bit fields, whose masks go to PackedBlock separately.
// With clrUsed 0 an 8-bit block carries the full palette of 256 entries, which is why the tests
// look for its pixels at 40 + 1024.
BmpLayout Layout(int width, int height, int bits, uint32_t compression = 0, uint32_t clrUsed = 0) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits = bits;
  layout.compression = compression;
  layout.clrUsed = clrUsed;
  return layout;
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits and take 12 bytes, 33
// pixels of 1 bit take 8. The total adds the 40-byte header and then either 4 bytes for each
// palette colour or 12 bytes of masks, so 5 x 3 at 4 bits comes to 40 + 64 + 3 * 4 = 116.
TEST(DibInfo, StridesAndSizesFollowWidthAndDepth) {
  struct Case {
    int width, height, bits;
    uint32_t stride;
    uint64_t total;
  } cases[] = {
      {3, 2, 24, 12, 40 + 24},           {33, 1, 1, 8, 40 + 8 + 8},  {1, 1, 1, 4, 40 + 8 + 4},
      {5, 3, 4, 4, 40 + 64 + 12},        {10, 10, 8, 12, 40 + 1024 + 120},
      {3, 2, 16, 8, 40 + 12 + 16},       {1, -4, 32, 4, 40 + 12 + 16},
  };
  for (const Case& c : cases) {
    c_DibInfo dib;
    ASSERT_EQ(dib.Create(c.width, c.height, c.bits, 0), 1) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(dib.Stride(), c.stride) << c.width << " " << c.bits;
    EXPECT_EQ(dib.Height(), c.height < 0 ? -c.height : c.height);
    EXPECT_EQ(dib.ImageSize(), uint64_t(c.stride) * dib.Height());
    EXPECT_EQ(dib.TotalSize(), c.total) << c.width << " " << c.bits;
  }
}

TEST(DibInfo, CreateRefusesWhatItCannotDescribe) {
  c_DibInfo dib;
  EXPECT_EQ(dib.Create(4, 4, 16, 1), 0);  // 16 bits without bit fields
  EXPECT_EQ(dib.Create(4, 4, 7, 0), 0);
  EXPECT_EQ(dib.Create(0, 4, 8, 0), 0);
  EXPECT_EQ(dib.Create(4, 0, 8, 0), 0);
  // INT_MIN has no positive counterpart in an int, so no row count can be formed from it.
  EXPECT_EQ(dib.Create(4, INT_MIN, 8, 0), 0);
  EXPECT_TRUE(dib.IsEmpty());
  ASSERT_EQ(dib.Create(4, 4, 32, 1), 1);  // plain 32 bits: no masks
  EXPECT_EQ(dib.MaskBytes(), 0);
  ASSERT_EQ(dib.Create(4, 4, 16, 0), 1);
  EXPECT_EQ(dib.MaskBytes(), 12);
  EXPECT_EQ(dib.ReadPixel32(0, 0), 0u);
  int x = 0, y = 0;
  dib.GetDpi(&x, &y);
  EXPECT_EQ(x, 96);
  // 96 dpi is 3779.5 pixels per metre and the header holds the whole part, 3779. That is 95.99 dpi
  // on the way back, so GetDpi has to round to return the 96 expected above.
  EXPECT_EQ(dib.Header()->biXPelsPerMeter, 3779);
  dib.SetDpi(300, 72);
  dib.GetDpi(&x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 72);
}

// Both orders must give the same picture through ReadPixelRaw, although the stored rows run
// opposite ways. Two 8-bit pixels make a stride of 4, so in the bottom-up block picture row 0
// starts 2 * 4 bytes after the first stored row. Rows 3 and -1 and column 2 lie just outside the
// image and have no address.
TEST(DibInfo, RowOrderFollowsTheSignOfTheHeight) {
  for (int height : {3, -3}) {
    std::vector<uint8_t> block =
        PackedBlock(Layout(2, height, 8), [](int x, int y) { return static_cast<uint32_t>(y * 10 + x); });
    c_DibInfo dib;
    // Attach works on the caller's memory in place: the row addresses checked below point into
    // this vector, so the vector has to outlive every use of the object.
    ASSERT_EQ(dib.Attach(block.data(), block.size()), 1);
    EXPECT_EQ(dib.IsTopDown(), height < 0);
    // Row 0 is the top picture row: the first stored row of a top-down image,
    // the last one of a bottom-up image.
    const uint8_t* first = block.data() + 40 + 1024;
    EXPECT_EQ(dib.RowAddress(0), height < 0 ? first : first + 2 * 4);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(dib.ReadPixelRaw(1, y), uint32_t(y * 10 + 1)) << height;
    EXPECT_EQ(dib.RowAddress(3), nullptr);
    EXPECT_EQ(dib.RowAddress(-1), nullptr);
    EXPECT_EQ(dib.PixelAddress(2, 0), nullptr);
  }
}

// Each case starts from a block that PackedBlock lays out and then spoils at most one thing, so a
// refusal can be traced to a single cause. For the cut masks, 1 x 1 at 16 bits is 40 + 12 + 4 = 56
// bytes; taking off 8 leaves 48, which ends inside the masks. The width 0x7FFFFFFF at 32 bits
// would need a row size beyond 32-bit arithmetic, so the check must not let that product wrap to a
// small number.
TEST(DibInfo, AttachChecksTheBlockAgainstItsLength) {
  struct Case {
    const char* what;
    BmpLayout layout;
    std::vector<uint32_t> masks;
    int cut;   // bytes taken off the end
    int patch; // offset of a header field to overwrite, or -1
    uint32_t value;
    int expected;
  } cases[] = {
      {"an 8-bit block", Layout(3, 2, 8), {}, 0, -1, 0, 1},
      {"one byte short", Layout(3, 2, 8), {}, 1, -1, 0, 0},
      {"a core header size", Layout(3, 2, 8), {}, 0, 0, 12, 0},
      {"run-length 8", Layout(3, 2, 8, 1), {}, 0, -1, 0, 0},
      {"run-length 4", Layout(3, 2, 4, 2), {}, 0, -1, 0, 0},
      {"16 bits without bit fields", Layout(3, 2, 16), {}, 0, -1, 0, 0},
      {"16 bits with bit fields", Layout(3, 2, 16, 3), {0x7C00, 0x3E0, 0x1F}, 0, -1, 0, 1},
      {"bit fields cut off", Layout(1, 1, 16, 3), {0x7C00, 0x3E0, 0x1F}, 8, -1, 0, 0},
      {"bit fields on 24 bits", Layout(3, 2, 24, 3), {0xFF0000, 0xFF00, 0xFF}, 0, -1, 0, 0},
      {"more colours than 8 bits hold", Layout(3, 2, 8), {}, 0, 32, 257, 0},
      {"a palette on 24 bits", Layout(3, 2, 24), {}, 0, 32, 1, 0},
      {"an unknown depth", Layout(3, 2, 8), {}, 0, 14, 7, 0},
      {"width 0", Layout(3, 2, 8), {}, 0, 4, 0, 0},
      {"the lowest height", Layout(3, 2, 8), {}, 0, 8, 0x80000000u, 0},
      {"rows beyond the block", Layout(3, 2, 24), {}, 0, 8, 1000, 0},
      {"a width whose stride overflows", Layout(3, 2, 32), {}, 0, 4, 0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = PackedBlock(c.layout, [](int, int) { return 1u; }, c.masks);
    // The field is overwritten after the block is built, so the length still belongs to the old
    // shape: 1000 rows of 12 bytes cannot fit behind a header made for 2. The depth at offset 14
    // is a 2-byte field; the other patched fields take 4 bytes, and writing 4 at offset 14 would
    // also destroy the compression.
    if (c.patch >= 0) std::memcpy(&block[c.patch], &c.value, c.patch == 14 ? 2 : 4);
    c_DibInfo dib;
    EXPECT_EQ(dib.Attach(block.data(), block.size() - c.cut), c.expected) << c.what;
    EXPECT_EQ(dib.IsEmpty(), c.expected == 0) << c.what;
  }
}

// A channel narrower than 8 bits is shifted up with zeros below it, so a full 5-bit channel reads
// 0xF8 and a full 6-bit one 0xFC, not 0xFF. A wider channel loses its low bits: 0x200 in a 10-bit
// mask becomes 0x80. Pixel bits outside the three masks form the fourth channel, which is how the
// single top bit of 5-5-5 turns into 0x80.
TEST(DibInfo, PixelsDecodeThroughPaletteOrMasks) {
  // 8 bits with a palette of two colours: index 5 lies past it and reads black.
  BmpLayout layout = Layout(3, 1, 8, 0, 2);
  std::vector<uint8_t> block =
      PackedBlock(layout, [](int x, int) { return x == 2 ? 5u : uint32_t(x); }, {}, {0x102030, 0x405060});
  c_DibInfo palette;
  ASSERT_EQ(palette.Attach(block.data(), block.size()), 1);
  EXPECT_EQ(palette.Colours(), 2);
  EXPECT_EQ(palette.ReadPixel32(0, 0), 0x102030u);
  EXPECT_EQ(palette.ReadPixel32(1, 0), 0x405060u);
  EXPECT_EQ(palette.ReadPixel32(2, 0), 0u);
  EXPECT_EQ(palette.PaletteEntry(2), 0u);
  // The palette has two colours, so index 2 is refused for writing just as it reads 0.
  EXPECT_EQ(palette.SetPaletteEntry(2, 1), 0);

  struct Case {
    const char* what;
    int bits;
    std::vector<uint32_t> masks;
    uint32_t raw;
    uint32_t expected;  // blue | green << 8 | red << 16 | fourth << 24
  } cases[] = {
      {"5-6-5 full channels", 16, {0xF800, 0x07E0, 0x001F}, 0xFFFF, 0x00F8FCF8},
      {"5-5-5 with the top bit as the fourth channel", 16, {0x7C00, 0x03E0, 0x001F}, 0x8000 | 0x7C00, 0x80F80000},
      // The green bits belong to no mask, so they make the fourth channel.
      {"a zero mask reads 0", 16, {0xF800, 0, 0x001F}, 0xFFFF, 0xFCF800F8},
      {"a 10-bit mask shifts down", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}, 0x3FF00000 | 0x200, 0x00FF0080},
      {"8-8-8 with alpha", 32, {0xFF0000, 0xFF00, 0xFF}, 0x80112233, 0x80112233},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> fields =
        PackedBlock(Layout(1, 1, c.bits, 3), [&c](int, int) { return c.raw; }, c.masks);
    c_DibInfo dib;
    ASSERT_EQ(dib.Attach(fields.data(), fields.size()), 1) << c.what;
    EXPECT_EQ(dib.ReadPixelRaw(0, 0), c.raw) << c.what;
    EXPECT_EQ(dib.ReadPixel32(0, 0), c.expected) << c.what;
  }
}

// Nine 1-bit pixels fill 2 bytes, and RowBytes counts these without the padding that makes the
// stride 4. The leftmost pixel sits in the highest bit: row 1 begins 1, 0, 1, 0 and so its first
// byte is 0xAA. The ninth pixel makes the read cross into the second byte.
TEST(DibInfo, SubBytePixelsAndRowsReadAsStored) {
  std::vector<uint8_t> block = PackedBlock(Layout(9, 2, 1), [](int x, int y) { return uint32_t((x + y) & 1); });
  c_DibInfo dib;
  ASSERT_EQ(dib.Attach(block.data(), block.size()), 1);
  EXPECT_EQ(dib.RowBytes(), 2u);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(dib.ReadPixelRaw(x, 1), uint32_t((x + 1) & 1)) << x;
  uint32_t row[9];
  ASSERT_EQ(dib.ReadRow32(0, row), 1);
  EXPECT_EQ(row[1], dib.PaletteEntry(1));
  uint8_t bytes[2];
  ASSERT_EQ(dib.ReadRow(1, bytes), 1);
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(dib.ReadRow(2, bytes), 0);
  EXPECT_EQ(dib.WritePixelRaw(0, 0, 1), 0);  // raw writes serve 24 and 32 bits only
}

// Both ends of a cursor range are included and the order of the two arguments gives the direction:
// 3 to 0 visits four rows upwards in the picture, 2 to 2 just one. The cursor hands out the
// addresses RowAddress gives, whatever the stored row order, and a null pointer ends the walk.
TEST(DibInfo, RowCursorWalksEitherWayInBothRowOrders) {
  for (int height : {4, -4}) {
    c_DibInfo dib;
    ASSERT_EQ(dib.Create(2, height, 24, 0), 1);
    for (auto range : {std::pair<int, int>{1, 3}, {3, 0}, {2, 2}}) {
      std::vector<uint8_t*> seen;
      for (uint8_t* row = dib.CursorStart(range.first, range.second); row; row = dib.CursorNext()) seen.push_back(row);
      const int step = range.second >= range.first ? 1 : -1;
      std::vector<uint8_t*> expected;
      // The exit test follows the push because the last row belongs to the range; a range of one
      // row still yields one address.
      for (int y = range.first;; y += step) {
        expected.push_back(dib.RowAddress(y));
        if (y == range.second) break;
      }
      EXPECT_EQ(seen, expected) << height << " " << range.first << ".." << range.second;
    }
    // Row 4 is past the last row, so the start is refused, and the following CursorNext must not
    // carry on from the earlier walk.
    EXPECT_EQ(dib.CursorStart(0, 4), nullptr);
    EXPECT_EQ(dib.CursorNext(), nullptr);
  }
}

// The rectangle is in source coordinates with right and bottom excluded, and x, y say where its
// corner lands. Clipping at the left or top moves the landing point along: for a rectangle
// starting at (-1, -1) placed at (0, 0), source pixel (0, 0) arrives at (1, 1). Placed at (-2,
// -2), the source pixel that reaches target (0, 0) is (2, 2), value 0x030003.
TEST(DibInfo, CopyRectClipsToBothImages) {
  c_DibInfo source, target;
  ASSERT_EQ(source.Create(4, 3, 24, 0), 1);
  // Red holds the row plus one and blue the column plus one, so no source pixel is 0 and a 0 in
  // the target means it was not written.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) source.WritePixelRaw(x, y, uint32_t(0x010000 * (y + 1) + x + 1));
  struct Case {
    IntRect rect;
    int x, y;
    std::vector<uint32_t> expected;  // target 3 x 2, rows from the top
  } cases[] = {
      {{0, 0, 4, 3}, 0, 0, {0x010001, 0x010002, 0x010003, 0x020001, 0x020002, 0x020003}},
      {{2, 1, 4, 3}, 1, 0, {0, 0x020003, 0x020004, 0, 0x030003, 0x030004}},
      {{-1, -1, 2, 2}, 0, 0, {0, 0, 0, 0, 0x010001, 0x010002}},
      {{0, 0, 4, 3}, -2, -2, {0x030003, 0x030004, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Creating the target again gives zeroed pixels, so nothing from the previous case remains.
    ASSERT_EQ(target.Create(3, 2, 24, 0), 1);
    EXPECT_EQ(target.CopyRect(source, c.rect, c.x, c.y), 1);
    std::vector<uint32_t> got;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) got.push_back(target.ReadPixelRaw(x, y));
    EXPECT_EQ(got, c.expected) << c.rect.left << "," << c.rect.top << " to " << c.x << "," << c.y;
  }
  EXPECT_EQ(target.CopyRect(source, IntRect{0, 0, 4, 3}, 3, 0), 0);  // nothing lands in the target
}

TEST(DibInfo, CopyRectKeepsBitsOrConvertsColours) {
  // 1 bit to 1 bit at offsets that do not meet on byte borders.
  std::vector<uint8_t> bits = PackedBlock(Layout(11, 1, 1), [](int x, int) { return uint32_t(x % 3 == 0); });
  c_DibInfo source, target;
  ASSERT_EQ(source.Attach(bits.data(), bits.size()), 1);
  ASSERT_EQ(target.Create(12, 1, 1, 0), 1);
  // Source column x lands at x + 2, so the set pixels 3, 6 and 9 appear at 5, 8 and 11. Source
  // column 10 would land at 12, one past the target, and is clipped.
  ASSERT_EQ(target.CopyRect(source, IntRect{1, 0, 11, 1}, 3, 0), 1);
  for (int x = 0; x < 12; ++x) EXPECT_EQ(target.ReadPixelRaw(x, 0), uint32_t(x >= 3 && x < 13 && (x - 2) % 3 == 0)) << x;

  // 8 bits through the palette into 32 bits with masks of another order.
  std::vector<uint8_t> indexes =
      PackedBlock(Layout(2, 1, 8, 0, 2), [](int x, int) { return uint32_t(x); }, {}, {0x112233, 0x445566});
  ASSERT_EQ(source.Attach(indexes.data(), indexes.size()), 1);
  // Here red has the lowest mask. Colour 0x112233 must therefore be stored as 0x332211, while
  // ReadPixel32 undoes the order again.
  std::vector<uint8_t> swapped = PackedBlock(Layout(2, 1, 32, 3), [](int, int) { return 0u; }, {0xFF, 0xFF00, 0xFF0000});
  ASSERT_EQ(target.Attach(swapped.data(), swapped.size()), 1);
  ASSERT_EQ(target.CopyRect(source, IntRect{0, 0, 2, 1}, 0, 0), 1);
  EXPECT_EQ(target.ReadPixelRaw(0, 0), 0x332211u);
  EXPECT_EQ(target.ReadPixel32(1, 0), 0x445566u);

  // An 8-bit target of another depth is not served.
  c_DibInfo grey;
  ASSERT_EQ(grey.Create(2, 1, 8, 0), 1);
  c_DibInfo colour;
  ASSERT_EQ(colour.Create(2, 1, 24, 0), 1);
  EXPECT_EQ(grey.CopyRect(colour, IntRect{0, 0, 2, 1}, 0, 0), 0);
}

// CopyFormat takes over the shape and row order; its second argument decides whether palette and
// pixels come along or stay zero. CopyPixels then fills in the pixels, but only between images of
// equal shape. Pixel (2, 1) holds 2 + 3 * 1 = 5. The last image differs from the source in row
// order alone, and a plain copy of the bytes would turn its picture upside down.
TEST(DibInfo, CopyFormatAndCopyPixelsNeedTheSameShape) {
  std::vector<uint8_t> block =
      PackedBlock(Layout(3, -2, 8), [](int x, int y) { return uint32_t(x + 3 * y); }, {}, {0xABCDEF});
  c_DibInfo source;
  ASSERT_EQ(source.Attach(block.data(), block.size()), 1);
  c_DibInfo empty, full;
  ASSERT_EQ(empty.CopyFormat(source, 0), 1);
  ASSERT_EQ(full.CopyFormat(source, 1), 1);
  EXPECT_EQ(empty.TotalSize(), source.TotalSize());
  EXPECT_TRUE(empty.IsTopDown());
  EXPECT_EQ(empty.PaletteEntry(0), 0u);
  EXPECT_EQ(empty.ReadPixelRaw(2, 1), 0u);
  EXPECT_EQ(full.PaletteEntry(0), 0xABCDEFu);
  EXPECT_EQ(full.ReadPixelRaw(2, 1), 5u);
  EXPECT_EQ(empty.CopyPixels(source), 1);
  EXPECT_EQ(empty.ReadPixelRaw(2, 1), 5u);

  c_DibInfo other;
  ASSERT_EQ(other.Create(3, 2, 8, 0), 1);  // bottom-up: another row order
  EXPECT_EQ(other.CopyPixels(source), 0);
}

// The expanded block is the 40-byte header, the full palette and padded uncompressed rows. The
// size is asked for first, because the caller supplies the target memory. Pixels the stream skips
// keep what the target held before, marked in the case table by a negative value.
TEST(DibInfo, RunLengthStreamsExpandWithinTheTarget) {
  for (const RleCase& c : RleCases()) {
    const std::vector<uint8_t> block = RleBlock(c);
    const uint64_t size = c_DibInfo::RleExpandedSize(block.data(), block.size());
    const uint64_t stride = (uint64_t(c.width) * c.bits + 31) / 32 * 4;
    ASSERT_EQ(size, 40 + (c.bits == 8 ? 1024u : 64u) + stride * c.height) << c.name;
    // The target's pixels start out as 0xAB so that untouched ones show.
    std::vector<uint8_t> target(static_cast<size_t>(size), 0xAB);
    ASSERT_EQ(c_DibInfo::RleExpand(block.data(), block.size(), target.data(), target.size()), 1) << c.name;
    // What remains of the size after the header and the rows is the palette, which has to arrive
    // unchanged.
    EXPECT_EQ(std::memcmp(target.data() + 40, block.data() + 40, size - 40 - stride * c.height), 0) << c.name;
    c_DibInfo expanded;
    ASSERT_EQ(expanded.Attach(target.data(), target.size()), 1) << c.name;
    EXPECT_EQ(expanded.Header()->biCompression, 0u);
    EXPECT_EQ(expanded.Header()->biSizeImage, stride * c.height);
    for (int stored = 0; stored < c.height; ++stored) {
      for (int x = 0; x < c.width; ++x) {
        const int want = c.rows[stored][x];
        // A skipped 4-bit pixel shows one half of 0xAB: the even column is the high half, 0xA, and
        // the odd column the low half, 0xB.
        const uint32_t untouched = c.bits == 8 ? 0xAB : (x & 1) ? 0xB : 0xA;
        // The case lists rows in stored order, bottom row first, so stored row 0 is picture row
        // height - 1.
        EXPECT_EQ(expanded.ReadPixelRaw(x, c.height - 1 - stored), want < 0 ? untouched : uint32_t(want))
            << c.name << ": stored row " << stored << ", x " << x;
      }
    }
  }
}

TEST(DibInfo, RunLengthExpansionRefusesOtherHeadersAndShortTargets) {
  const RleCase& c = RleCases().front();
  std::vector<uint8_t> block = RleBlock(c);
  const uint64_t size = c_DibInfo::RleExpandedSize(block.data(), block.size());
  // One byte more than needed, so that a refusal in the patch loop comes from the header and not
  // from a short target.
  std::vector<uint8_t> target(static_cast<size_t>(size) + 1);
  EXPECT_EQ(c_DibInfo::RleExpand(block.data(), block.size(), target.data(), size - 1), 0);
  EXPECT_EQ(c_DibInfo::RleExpand(block.data(), 40 + 1000, target.data(), size), 0);  // palette cut
  struct Patch {
    const char* what;
    int offset, bytes;
    uint32_t value;
  } patches[] = {
      {"top-down rows", 8, 4, 0xFFFFFFFD},
      {"compression 2 on 8 bits", 16, 4, 2},
      {"uncompressed", 16, 4, 0},
      {"header size 12", 0, 4, 12},
  };
  for (const Patch& p : patches) {
    std::vector<uint8_t> bad = block;
    std::memcpy(&bad[p.offset], &p.value, p.bytes);
    EXPECT_EQ(c_DibInfo::RleExpandedSize(bad.data(), bad.size()), 0u) << p.what;
    EXPECT_EQ(c_DibInfo::RleExpand(bad.data(), bad.size(), target.data(), target.size()), 0) << p.what;
  }
}

// Right and bottom are excluded, so rectangles that merely touch share nothing. An empty result on
// either axis sets all four sides to 0 and returns 0, instead of leaving a rectangle such as 10,
// 0, 10, 10 behind. In the last case the overlap runs from -5 to -4 and from -2 to 0, one wide and
// two high.
TEST(IntRect, EmptyOnEitherAxisByOneRule) {
  struct Case {
    IntRect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching on the right
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}},  // touching below
      {{0, 0, 10, 10}, {3, 4, 3, 8}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {3, 4, 8, 4}, {0, 0, 0, 0}},
      {{-5, -5, 0, 0}, {-10, -2, -4, 7}, {-5, -2, -4, 0}},
  };
  for (const Case& c : cases) {
    IntRect r = c.a;
    EXPECT_EQ(r.Intersect(c.b), c.expected.IsEmpty() ? 0 : 1);
    // Comparing the bytes checks all four sides at once, including the zeros of an empty result.
    EXPECT_EQ(std::memcmp(&r, &c.expected, sizeof(r)), 0)
        << c.b.left << "," << c.b.top << "," << c.b.right << "," << c.b.bottom << " gave " << r.left << ","
        << r.top << "," << r.right << "," << r.bottom;
  }
  IntRect r = {1, 2, 3, 4};
  // Offset adds to both sides of each axis, so bottom goes from 4 to -16; OffsetBack with the same
  // arguments subtracts them and restores the rectangle.
  r.Offset(10, -20);
  EXPECT_EQ(r.left, 11);
  EXPECT_EQ(r.bottom, -16);
  r.OffsetBack(10, -20);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 3);
}

}  // namespace
