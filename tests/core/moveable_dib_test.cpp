// The moveable-block bitmap: creation and its sizes, resolution, checked
// headers, conversion of palette bitmaps to 24 bits, copies, filling,
// drawing, bitmap resources, and the screen's colours.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "core/dib/moveable_dib.h"
#include "tests/rig/dib_blocks.h"

namespace {

// Copies the bytes into a moveable block that the caller owns and has to free with GlobalFree. The
// address from GlobalLock may be used until the unlock.
HGLOBAL ToBlock(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* p = GlobalLock(block);
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// A negative height asks for top-down rows. With clrUsed 0 the palette has the full size of the
// depth, 256 entries at 8 bits.
BmpLayout Layout(int width, int height, int bits, uint32_t clrUsed = 0) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits = bits;
  layout.clrUsed = clrUsed;
  return layout;
}

// Pixel (x, y) of a 24-bit bitmap (top row 0) as 0xRRGGBB.
uint32_t Rgb(c_MoveableDib& dib, int x, int y) {
  // A positive height means that the bottom row is stored first: at height 2, picture row 0 is
  // stored row 1.
  const int stored = dib.Height() > 0 ? dib.Height() - 1 - y : y;
  const uint8_t* p = dib.Pixels() + stored * dib.Stride() + x * 3;
  return p[2] << 16 | p[1] << 8 | p[0];
}

TEST(MoveableDib, CreateSizesAndResolution) {
  c_MoveableDib dib;
  ASSERT_EQ(dib.Create(10, 10, 8), 1);
  EXPECT_EQ(dib.TotalSize(), 1184u);  // (256 + 10 * 3) * 4 + 40
  EXPECT_EQ(dib.PaletteEntries(), 256);
  // Rows are padded to a multiple of 4 bytes, so 10 become 12.
  EXPECT_EQ(dib.Stride(), 12u);
  EXPECT_EQ(dib.Dpi(), 100);
  EXPECT_EQ(dib.Header()->biXPelsPerMeter, 3937);
  dib.SetDpi(72);
  // 72 dots per inch are 72 / 0.0254 = 2834.6 pixels per metre, cut to 2834. The way back gives
  // 71.98, which has to be rounded, or a bitmap set to 72 would read as 71.
  EXPECT_EQ(dib.Header()->biXPelsPerMeter, 2834);
  EXPECT_EQ(dib.Header()->biYPelsPerMeter, 2834);
  EXPECT_EQ(dib.Dpi(), 72);
  ASSERT_EQ(dib.ReadHeader(), 1);
  EXPECT_EQ(dib.Dpi(), 72);  // 2,834 pixels per metre read back rounded
  // Each total is header, palette and rows. At 1 bit, 33 pixels need 5 bytes, padded to 8, so two
  // rows take 16 after a palette of 2 * 4 bytes. At 24 and 32 bits there is no palette.
  struct Case {
    int width, height, bits;
    uint64_t total;
  } cases[] = {{33, 2, 1, 40 + 8 + 16}, {3, 3, 4, 40 + 64 + 12}, {3, 2, 24, 40 + 24}, {2, 2, 32, 40 + 16}};
  for (const Case& c : cases) {
    ASSERT_EQ(dib.Create(c.width, c.height, c.bits), 1) << c.bits;
    EXPECT_EQ(dib.TotalSize(), c.total) << c.bits;
  }
  EXPECT_EQ(dib.Create(0, 2, 8), 0);
  EXPECT_EQ(dib.Create(2, 2, 7), 0);
  // A refused Create leaves no block at all: the bitmap of the last successful call is gone too.
  EXPECT_EQ(dib.Block(), nullptr);
}

TEST(MoveableDib, PaletteBitmapsBecome24Bits) {
  const std::vector<uint32_t> palette = {0x102030, 0xA0B0C0, 0x445566, 0x778899};
  for (int bits : {1, 4, 8}) {
    // Three colours: index 3 lies past the palette and becomes black.
    const uint32_t entries = bits == 1 ? 2 : 3;
    auto index = [bits](int x, int y) { return uint32_t((x + 2 * y) % (bits == 1 ? 2 : 4)); };
    HGLOBAL block = ToBlock(PackedBlock(Layout(5, 2, bits, entries), index, {}, palette));
    c_MoveableDib dib;
    ASSERT_EQ(dib.CopyFrom(block), 1) << bits;
    // The source is freed before the conversion, so To24 has to work on the bitmap's own copy.
    GlobalFree(block);
    EXPECT_EQ(dib.PaletteEntries(), int(entries));
    ASSERT_EQ(dib.To24(), 1) << bits;
    EXPECT_EQ(dib.Bits(), 24);
    EXPECT_EQ(dib.PaletteEntries(), 0);
    EXPECT_EQ(dib.TotalSize(), 40u + 2 * 16);
    EXPECT_EQ(dib.Header()->biClrUsed, 0u);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) {
        const uint32_t i = index(x, y);
        EXPECT_EQ(Rgb(dib, x, y), i < entries ? palette[i] : 0u) << bits << " bits at " << x << "," << y;
      }
    EXPECT_EQ(dib.To24(), 1);  // already 24 bits
  }
  c_MoveableDib wide;
  ASSERT_EQ(wide.Create(2, 2, 32), 1);
  EXPECT_EQ(wide.To24(), 0);
}

TEST(MoveableDib, HeadersAreCheckedAgainstTheBlock) {
  struct Case {
    const char* what;
    BmpLayout layout;
    // cut is the number of bytes taken off the end. patch is the header offset that receives
    // value, or -1 for none: 0 is biSize, 8 biHeight, 16 biCompression and 32 biClrUsed. The whole
    // 8-bit block has 40 + 1024 + 12 = 1076 bytes, so cutting 1000 ends inside the palette and
    // cutting 1056 leaves 20 bytes of the header.
    int cut;
    int patch;
    uint32_t value;
    int expected;
  } cases[] = {
      {"a whole 8-bit block", Layout(4, 3, 8), 0, -1, 0, 1},
      {"rows cut short", Layout(4, 3, 8), 1, -1, 0, 0},
      {"a palette cut short", Layout(4, 3, 8), 1000, -1, 0, 0},
      {"a header cut short", Layout(4, 3, 8), 1076 - 20, -1, 0, 0},
      {"more colours than 256", Layout(4, 3, 8), 0, 32, 300, 0},
      {"more colours than 4 bits hold", Layout(4, 3, 4), 0, 32, 17, 0},
      {"a core header", Layout(4, 3, 8), 0, 0, 12, 0},
      {"run-length pixels", Layout(4, 3, 8), 0, 16, 1, 0},
      {"a height far beyond the block", Layout(4, 3, 24), 0, 8, 0x10000000, 0},
      {"top-down rows", Layout(4, -3, 24), 0, -1, 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = PackedBlock(c.layout, [](int, int) { return 1u; });
    if (c.patch >= 0) std::memcpy(&bytes[c.patch], &c.value, 4);
    bytes.resize(bytes.size() - c.cut);
    HGLOBAL block = ToBlock(bytes);
    c_MoveableDib dib;
    EXPECT_EQ(dib.CopyFrom(block), c.expected) << c.what;
    EXPECT_EQ(dib.Block() != nullptr, c.expected == 1) << c.what;
    // The source block stays with the caller, whether CopyFrom accepted it or not.
    GlobalFree(block);
  }
}

TEST(MoveableDib, AttachBorrowsOnly24BitHeaders) {
  std::vector<uint8_t> colour = PackedBlock(Layout(3, 2, 24), [](int x, int y) { return uint32_t(x * 16 + y); });
  c_MoveableDib dib;
  // The bitmap works directly in the vector's memory, so the vector must not be resized or
  // destroyed while it is attached.
  ASSERT_EQ(dib.Attach(reinterpret_cast<BITMAPINFOHEADER*>(colour.data())), 1);
  EXPECT_TRUE(dib.IsBorrowed());
  EXPECT_EQ(dib.Block(), nullptr);
  EXPECT_EQ(dib.TotalSize(), colour.size());
  EXPECT_EQ(Rgb(dib, 2, 1), 0x21u);
  dib.Fill(1, 2, 3);  // writes into the borrowed pixels
  // Offset 40 is the first byte after the header. Pixels are stored blue, green, red, so the blue
  // 3 comes first and the red 1 lies at 42.
  EXPECT_EQ(colour[40], 3);
  EXPECT_EQ(colour[42], 1);
  dib.Reset();  // nothing of the borrowed block is freed
  EXPECT_EQ(colour[40], 3);

  std::vector<uint8_t> grey = PackedBlock(Layout(3, 2, 8), [](int, int) { return 0u; });
  EXPECT_EQ(dib.Attach(reinterpret_cast<BITMAPINFOHEADER*>(grey.data())), 0);
  // This is the lowest byte of biSize: 40 becomes 12, the size of a core header.
  colour[0] = 12;
  EXPECT_EQ(dib.Attach(reinterpret_cast<BITMAPINFOHEADER*>(colour.data())), 0);
  EXPECT_EQ(dib.Attach(nullptr), 0);
}

TEST(MoveableDib, CopiesDuplicatesAndFills) {
  c_MoveableDib source;
  ASSERT_EQ(source.Create(3, 2, 8), 1);
  // One value fills an 8-bit bitmap, three values a 24-bit one. Each row here is 3 pixel bytes and
  // one byte of padding, which Fill leaves alone.
  ASSERT_EQ(source.Fill(uint8_t(9)), 1);
  EXPECT_EQ(source.Fill(1, 2, 3), 0);  // not 24 bits
  c_MoveableDib copy;
  ASSERT_EQ(copy.CopyFrom(source), 1);
  EXPECT_NE(copy.Block(), source.Block());
  EXPECT_EQ(copy.Pixels()[2], 9);
  EXPECT_EQ(copy.Pixels()[3], 0);  // padding stays
  // Freeing the old block before the new one is read would destroy the source here.
  ASSERT_EQ(copy.CopyFrom(copy.Block()), 1);  // its own block
  EXPECT_EQ(copy.Pixels()[2], 9);

  HGLOBAL duplicate = source.Duplicate();
  ASSERT_NE(duplicate, nullptr);
  // GlobalAlloc may give more bytes than asked for, so the block can be larger than the bitmap.
  EXPECT_GE(GlobalSize(duplicate), source.TotalSize());
  const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(duplicate));
  EXPECT_EQ(std::memcmp(bytes, source.Header(), static_cast<size_t>(source.TotalSize())), 0);
  GlobalUnlock(duplicate);
  GlobalFree(duplicate);

  // A copy of a borrowed bitmap owns its block.
  std::vector<uint8_t> colour = PackedBlock(Layout(2, 2, 24), [](int, int) { return 0x010203u; });
  c_MoveableDib borrowed;
  ASSERT_EQ(borrowed.Attach(reinterpret_cast<BITMAPINFOHEADER*>(colour.data())), 1);
  ASSERT_EQ(copy.CopyFrom(borrowed), 1);
  EXPECT_FALSE(copy.IsBorrowed());
  ASSERT_EQ(copy.Fill(0xAA, 0xBB, 0xCC), 1);
  EXPECT_EQ(Rgb(copy, 1, 1), 0xAABBCCu);
  EXPECT_EQ(Rgb(borrowed, 1, 1), 0x010203u);

  c_MoveableDib empty;
  EXPECT_EQ(empty.Duplicate(), nullptr);
  EXPECT_EQ(empty.CopyFrom(static_cast<HGLOBAL>(nullptr)), 0);
}

TEST(MoveableDib, DrawsPictureRectanglesAtTheirPlace) {
  // 2 x 2 colours: top row red, green; bottom row blue, white.
  const uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
  // Bottom-up rows (2) and top-down rows (-2) have to give the same picture on the target.
  for (int height : {2, -2}) {
    std::vector<uint8_t> bytes = PackedBlock(Layout(2, height, 24), [&](int x, int y) { return colours[y][x]; });
    HGLOBAL block = ToBlock(bytes);
    c_MoveableDib dib;
    ASSERT_EQ(dib.CopyFrom(block), 1);
    GlobalFree(block);

    HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    // A negative height puts the top row of the target first in memory, so at() can index it with
    // y * 4 + x.
    info.bmiHeader.biHeight = -4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    // The whole picture 1:1 at (0, 0), then its bottom-right pixel
    // stretched over (2, 2)-(4, 4).
    EXPECT_EQ(dib.Draw(memory, RECT{0, 0, 2, 2}, RECT{0, 0, 2, 2}), 1);
    EXPECT_EQ(dib.Draw(memory, RECT{2, 2, 4, 4}, RECT{1, 1, 2, 2}), 1);
    // GDI may hold drawing calls back in a batch, so they have to be flushed before the pixels are
    // read through the pointer.
    GdiFlush();
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(bits)[y * 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xFF0000u) << height;
    EXPECT_EQ(at(1, 0), 0x00FF00u) << height;
    EXPECT_EQ(at(0, 1), 0x0000FFu) << height;
    EXPECT_EQ(at(3, 3), 0xFFFFFFu) << height;
    EXPECT_EQ(at(2, 2), 0xFFFFFFu) << height;
    // The target has to be selected out of the device context before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
  }
  c_MoveableDib empty;
  EXPECT_EQ(empty.Draw(nullptr, RECT{0, 0, 1, 1}, RECT{0, 0, 1, 1}), 0);
}

TEST(MoveableDib, LoadsBitmapResources) {
  HMODULE module = GetModuleHandleA(nullptr);
  c_MoveableDib dib;
  ASSERT_EQ(dib.LoadBitmapResource(module, "tb_new"), 1);
  // The same picture as the system loads it.
  HBITMAP system = static_cast<HBITMAP>(LoadImageA(module, "tb_new", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(system, nullptr);
  DIBSECTION info = {};
  ASSERT_TRUE(GetObjectA(system, sizeof(info), &info));
  EXPECT_EQ(dib.Width(), info.dsBm.bmWidth);
  EXPECT_EQ(dib.Height(), info.dsBm.bmHeight);
  // This one stops the test, because the memcmp below would run over rows of different lengths if
  // the depths differed.
  ASSERT_EQ(dib.Bits(), info.dsBm.bmBitsPixel);
  EXPECT_EQ(std::memcmp(dib.Pixels(), info.dsBm.bmBits, dib.Stride() * dib.Height()), 0);
  DeleteObject(system);
  EXPECT_EQ(dib.LoadBitmapResource(module, "no_such_bitmap"), 0);
  EXPECT_EQ(dib.LoadBitmapResource(module, 32000), 0);
  // The failed loads also dropped the picture that was loaded before them.
  EXPECT_EQ(dib.Block(), nullptr);
}

TEST(MoveableDib, ScreenVariantKnowsTheScreensColours) {
  c_MoveableDibScreen dib;
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  // Depths above 24 count as 24, since the fourth byte of a 32-bit pixel adds no colours. The
  // limit also keeps the shift below 32, which would be undefined for a 32-bit value.
  EXPECT_EQ(dib.ScreenColours(), 1u << (bits < 24 ? bits : 24));
  ASSERT_EQ(dib.Create(2, 2, 24), 1);
}

}  // namespace
