// The brush textures without windows: the texture dialog's rules, the grid
// of cells, the composite over white, the cell's cache, the pattern made
// from a slot of small fixture BMPs in a scratch program folder, and the
// import into a slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/packed_dib.h"
#include "core/doc/mul_table.h"
#include "core/model/tex_resize_state.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "frame/panels/tex_grid.h"
#include "frame/panels/tex_slot.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/test_folder.h"

namespace {

TEST(TexResizeRules, MaximaAndFirstOpenings) {
  struct Case {
    int width, height, transparent;
    int sizeMax, spacingMax, size, spacing;
  };
  const Case cases[] = {
      {400, 200, 1, 125, 250, 15, 112},
      {400, 200, 0, 125, 250, 100, 112},  // an opaque opening leaves the spacing
      {20, 20, 1, 2500, 5000, 15, 112},
      {4000, 100, 1, 12, 25, 12, 25},     // held to the maxima
      {4000, 100, 0, 12, 25, 12, 112},
  };
  for (const Case& c : cases) {
    TexResizeState s;
    TexResizeInit(s);
    TexResizeBegin(s, c.width, c.height, c.transparent);
    TexResizeOpen(s);
    EXPECT_EQ(s.sizeMax, c.sizeMax) << c.width;
    EXPECT_EQ(s.spacingMax, c.spacingMax) << c.width;
    EXPECT_EQ(s.size, c.size) << c.width << " transparent " << c.transparent;
    EXPECT_EQ(s.spacing, c.spacing) << c.width << " transparent " << c.transparent;
    EXPECT_EQ(s.rotation, kTexRotateNone);
  }
}

TEST(TexResizeRules, LaterOpeningsRememberTheSizeOfTheirKind) {
  TexResizeState s;
  TexResizeInit(s);
  TexResizeBegin(s, 400, 200, 1);
  TexResizeOpen(s);
  s.size = 60;
  s.spacing = 200;
  s.rotation = kTexRotateFree;
  s.angle = 45.5f;
  TexResizeClose(s);  // cancelled or not: the size is remembered
  EXPECT_EQ(s.preview, nullptr);
  TexResizeBegin(s, 400, 200, 0);
  TexResizeOpen(s);
  EXPECT_EQ(s.size, 100);     // the first opaque one
  EXPECT_EQ(s.spacing, 200);  // left alone
  s.size = 80;
  TexResizeClose(s);
  TexResizeBegin(s, 400, 200, 1);
  TexResizeOpen(s);
  EXPECT_EQ(s.size, 60);
  EXPECT_EQ(s.spacing, 200);
  EXPECT_EQ(s.rotation, kTexRotateNone);
  EXPECT_EQ(s.angle, 0.0f);
  TexResizeBegin(s, 4000, 100, 0);  // a remembered size above the new maximum
  TexResizeOpen(s);
  EXPECT_EQ(s.size, 12);
  TexResizeReset(s);  // reset in an opaque dialog
  EXPECT_LE(s.size, 15);
}

TEST(TexResizeRules, SliderValuesKnobsAndSides) {
  struct Case {
    int x, width, max, step, value;
  };
  const Case cases[] = {
      {0, 109, 100, 0, 5},      // far left
      {-50, 109, 100, 0, 5},
      {108, 109, 100, 0, 100},  // far right
      {41, 109, 100, 0, 37},
      {41, 109, 100, 1, 35},    // Shift
      {500, 109, 123, 1, 120},  // right button at the end of a maximum of 123
      {0, 109, 3, 1, 3},        // a maximum below 5
      {20, 9, 100, 0, 100},     // a track too narrow to divide by
      {0, 0, 12, 0, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TexSliderValue(c.x, c.width, c.max, c.step), c.value) << c.x << " " << c.width << " " << c.max;
  EXPECT_EQ(TexKnobX(109, 50, 100), 50);
  EXPECT_EQ(TexKnobX(109, 50, 0), 5000);  // no division by zero
  EXPECT_EQ(TexScaledSide(10, 5), 1);     // 5 % of 10 pixels is still a pixel
  EXPECT_EQ(TexScaledSide(400, 50), 200);
  EXPECT_EQ(TexStampDistance(40, 20, 112), 33);
}

TEST(TexGrid, ColumnsRowsAndScrolling) {
  TexGridMetrics g = TexGridLayout(250, 400, 64, 0);
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.rows, 22);
  EXPECT_EQ(g.visible, 5);
  EXPECT_EQ(TexGridLayout(250, 400, 64, 100).top, 17);
  EXPECT_EQ(TexGridLayout(250, 400, 64, -3).top, 0);
  EXPECT_EQ(TexGridLayout(40, 10, 64, 5).columns, 1);
  EXPECT_EQ(TexGridLayout(640, 2000, 64, 9).top, 0);  // everything shown
  struct Case {
    int top, code, thumb, step;
  };
  const Case cases[] = {
      {16, 3, 0, 1},    // page down from 16 ends at 17, not 20
      {2, 2, 0, -2},    // page up stops at the top
      {0, 0, 0, 0},     // line up at the top
      {5, 1, 0, 1},
      {5, 6, 0, -5},    // top
      {5, 7, 0, 12},    // bottom
      {5, 5, 9, 4},     // thumb track
      {5, 4, 30, 12},   // thumb position past the end
      {5, 8, 0, 0},     // end scroll: nothing
  };
  for (const Case& c : cases) {
    g.top = c.top;
    EXPECT_EQ(TexGridScrollStep(c.code, c.thumb, g), c.step) << "top " << c.top << " code " << c.code;
  }
}

TEST(TexComposite, TheTextureOverWhiteByItsMask) {
  MulTableInit();
  struct Case {
    uint8_t colour, mask, out;
  };
  const Case cases[] = {{200, 128, 227}, {200, 0, 255}, {200, 255, 200}, {0, 128, 127}, {255, 1, 255}, {10, 64, 194}};
  for (const Case& c : cases) {
    uint8_t texture[4] = {c.colour, c.colour, c.colour, 77};
    const uint8_t mask[4] = {c.mask, 9, 9, 9};
    TexCompositeRow(texture, mask, 1);
    EXPECT_EQ(texture[0], c.out) << int(c.colour) << " by " << int(c.mask);
    EXPECT_EQ(texture[2], c.out);
    EXPECT_EQ(texture[3], 77);  // the fourth byte is left alone
  }
}

// A scratch program folder with a pattern folder, and the slots' fixtures.
class TextureSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    MulTableInit();
    PlatFolderCreate((m_folder.Path() + "pattern").c_str());
  }
  std::string Path(int slot, TexSlotFile file) {
    char path[kPlatMaxPath];
    EXPECT_TRUE(TexSlotPath(path, sizeof(path), m_folder.Path().c_str(), slot, file));
    return path;
  }
  // A 24-bit texture of 2 by 2 blocks of one colour each.
  void Texture(int slot, int width, int height) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    ASSERT_TRUE(WriteBytes(Path(slot, kTexTexture), BuildBmp(layout, [](int x, int y) { return Block(x / 2, y / 2); })));
  }
  // An 8-bit grey mask whose level is the function's.
  template <typename Level>
  void Mask(int slot, int width, int height, Level level) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 8;
    ASSERT_TRUE(WriteBytes(Path(slot, kTexMask), BuildBmp(layout, [&](int x, int y) { return uint32_t(level(x, y)); })));
  }
  static uint32_t Block(int bx, int by) {
    return (static_cast<uint32_t>(40 + 50 * bx) << 16) | (static_cast<uint32_t>(200 - 90 * by) << 8) |
           static_cast<uint32_t>(10 + 60 * bx + 20 * by);
  }
  static int BlockMask(int bx, int by) { return 255 - 40 * bx - 100 * by; }

  TestFolder m_folder;
};

// The dialog of the tests: records what it got and answers as told.
struct FakeDialog {
  int calls = 0, transparent = -1, width = 0, height = 0;
  int ok = 1, size = 100, rotation = kTexRotateNone;
  float angle = 0;
  std::vector<uint8_t> previewRow;
  static int Run(c_Vms* preview, int transparent, int* size, float* angle, int* rotation, void* context) {
    auto* d = static_cast<FakeDialog*>(context);
    ++d->calls;
    d->transparent = transparent;
    d->width = preview->width;
    d->height = preview->height;
    d->previewRow.resize(4 * static_cast<size_t>(preview->width));
    g_Vms.VmsReadRow(preview, 0, 0, preview->width - 1, d->previewRow.data());
    *size = d->size;
    *angle = d->angle;
    *rotation = d->rotation;
    return d->ok;
  }
};

struct Pattern {
  PaintState paint = {};
  ~Pattern() {
    g_Vms.VmsFree(&paint.patternImage);
    g_Vms.VmsFree(&paint.patternAlpha);
    g_Vms.VmsFree(&paint.snapshotImage);
  }
};

uint32_t PixelOf(c_Vms* image, int x, int y) {
  int r, g, b;
  g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}
int AlphaOf(c_Vms* image, int x, int y) {
  int v = -1;
  g_Vms.VmsGetPixel(image, x, y, &v);
  return v;
}

TEST_F(TextureSlots, FileNamesOfTheSlots) {
  char path[kPlatMaxPath];
  const std::string sep(1, kPlatPathSeparator);
  ASSERT_TRUE(TexSlotPath(path, sizeof(path), "F\\", 1, kTexTexture));
  EXPECT_EQ(std::string(path), "F\\pattern" + sep + "00001.bmp");
  ASSERT_TRUE(TexSlotPath(path, sizeof(path), "F\\", 1, kTexMask));
  EXPECT_EQ(std::string(path), "F\\pattern" + sep + "00001t.bmp");
  ASSERT_TRUE(TexSlotPath(path, sizeof(path), "F\\", 64, kTexCache));
  EXPECT_EQ(std::string(path), "F\\pattern" + sep + "00064_t.bmp");
  EXPECT_FALSE(TexSlotPath(path, sizeof(path), "F\\", 0, kTexTexture));
  EXPECT_FALSE(TexSlotPath(path, sizeof(path), "F\\", 65, kTexTexture));
  EXPECT_FALSE(TexSlotPath(path, 8, "F\\", 1, kTexTexture));
}

TEST_F(TextureSlots, TheCacheIsWhatTheBmpWriterMakesOfTheComposite) {
  Texture(1, 4, 3);
  Mask(1, 4, 3, [](int x, int y) { return BlockMask(x / 2, y / 2); });
  DibRec* picture = TexCellPicture(m_folder.Path().c_str(), 1);
  ASSERT_NE(picture, nullptr);
  // The expected composite, computed by hand.
  DibRec* expected = g_DibRec.Create(4, 3, 32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint32_t c = Block(x / 2, y / 2);
      const int m = BlockMask(x / 2, y / 2);
      uint8_t* p = DibRecRow(expected, y) + 4 * x;
      const int channels[3] = {int(c & 255), int((c >> 8) & 255), int(c >> 16)};
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::min(255, (m * channels[k] + 128) / 255 + 255 - m));
    }
  const std::string want = m_folder.File("expected.bmp");
  ASSERT_TRUE(PackedDibSaveBmp(want.c_str(), expected->block, DibRecBlockBytes(expected)));
  EXPECT_EQ(ReadBytes(Path(1, kTexCache)), ReadBytes(want));
  EXPECT_EQ(std::memcmp(DibRecRow(picture, 1), DibRecRow(expected, 1), 16), 0);
  g_DibRec.Free(&picture);
  g_DibRec.Free(&expected);
  // A second paint reads the cache alone.
  const std::vector<uint8_t> cache = ReadBytes(Path(1, kTexCache));
  PlatFileDelete(Path(1, kTexMask).c_str());
  picture = TexCellPicture(m_folder.Path().c_str(), 1);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ReadBytes(Path(1, kTexCache)), cache);
  g_DibRec.Free(&picture);
}

TEST_F(TextureSlots, ACacheThatDoesNotFitItsTextureIsBuiltAnew) {
  struct Case {
    const char* name;
    int maskWidth, maskHeight;  // 0: no mask
    bool staleCache, wrongSizeCache, garbageCache;
  };
  const Case cases[] = {
      {"no mask", 0, 0, false, false, false},
      {"a mask of another size", 2, 6, false, false, false},
      {"a cache older than the texture", 0, 0, true, false, false},
      {"a cache of another size", 0, 0, false, true, false},
      {"an unreadable cache", 0, 0, false, false, true},
  };
  for (const Case& c : cases) {
    PlatFileDelete(Path(2, kTexMask).c_str());
    PlatFileDelete(Path(2, kTexCache).c_str());
    if (c.staleCache || c.wrongSizeCache || c.garbageCache) {
      BmpLayout layout;
      layout.width = c.wrongSizeCache ? 3 : 4;
      layout.height = 3;
      layout.bits = 32;
      std::vector<uint8_t> bytes = BuildBmp(layout, [](int, int) { return 0xFF123456u; });
      if (c.garbageCache) bytes.assign(30, 0x42);
      ASSERT_TRUE(WriteBytes(Path(2, kTexCache), bytes));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Texture(2, 4, 3);
    if (c.maskWidth) Mask(2, c.maskWidth, c.maskHeight, [](int x, int) { return x == 0 ? 0 : 255; });
    DibRec* picture = TexCellPicture(m_folder.Path().c_str(), 2);
    ASSERT_NE(picture, nullptr) << c.name;
    EXPECT_EQ(picture->width, 4) << c.name;
    EXPECT_EQ(picture->height, 3) << c.name;
    // The left half of the texture is hidden by a mask resized to its size.
    const uint8_t* row = DibRecRow(picture, 0);
    const uint32_t block = Block(0, 0);
    EXPECT_EQ(row[2], c.maskWidth ? 255 : (block >> 16)) << c.name;
    EXPECT_EQ(DibRecRow(picture, 0)[4 * 3 + 2], Block(1, 0) >> 16) << c.name;
    g_DibRec.Free(&picture);
    DibRec* cache = g_DibRec.LoadBmp(Path(2, kTexCache).c_str());
    ASSERT_NE(cache, nullptr) << c.name;
    EXPECT_EQ(cache->width, 4) << c.name;
    EXPECT_EQ(DibRecRow(cache, 0)[2], c.maskWidth ? 255 : (block >> 16)) << c.name;
    g_DibRec.Free(&cache);
  }
}

TEST_F(TextureSlots, AnUnreadableTextureIsAMissingOne) {
  ASSERT_TRUE(WriteBytes(Path(3, kTexTexture), std::vector<uint8_t>(50, 0x37)));
  EXPECT_EQ(TexCellPicture(m_folder.Path().c_str(), 3), nullptr);
  EXPECT_EQ(TexCellPicture(m_folder.Path().c_str(), 4), nullptr);  // no file at all
  EXPECT_TRUE(ReadBytes(Path(3, kTexCache)).empty());
  Pattern p;
  FakeDialog dialog;
  p.paint.patternMode = 1;
  EXPECT_EQ(TexSlotLoadPattern(m_folder.Path().c_str(), 3, p.paint, FakeDialog::Run, &dialog), kTexNoTexture);
  EXPECT_EQ(p.paint.patternImage, nullptr);
  EXPECT_EQ(p.paint.patternMode, 0);
  EXPECT_EQ(dialog.calls, 0);
}

TEST_F(TextureSlots, EachMaskGivesItsPatternMode) {
  struct Case {
    const char* name;
    int mask;  // 0 none, 1 all 255, 2 transparent, 3 unreadable, 4 transparent of another size
    int dialogCalls, transparent, mode;
    bool alpha;
  };
  const Case cases[] = {
      {"no mask", 0, 0, -1, 0, false},
      {"an opaque mask", 1, 1, 0, 0, true},
      {"a transparent mask", 2, 1, 1, 1, true},
      {"an unreadable mask", 3, 0, -1, 0, false},
      {"a mask of another size", 4, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    PlatFileDelete(Path(5, kTexMask).c_str());
    Texture(5, 8, 4);
    if (c.mask == 1) Mask(5, 8, 4, [](int, int) { return 255; });
    if (c.mask == 2) Mask(5, 8, 4, [](int x, int y) { return BlockMask(x / 2, y / 2); });
    if (c.mask == 3) { ASSERT_TRUE(WriteBytes(Path(5, kTexMask), std::vector<uint8_t>(60, 1))); }
    if (c.mask == 4) Mask(5, 2, 2, [](int x, int) { return x ? 255 : 0; });
    Pattern p;
    p.paint.snapshotImage = g_Vms.VmsCreate(2, 2, 24, 0, 1);
    FakeDialog dialog;
    dialog.ok = 0;  // cancel: the pattern stays at its file size
    const int result = TexSlotLoadPattern(m_folder.Path().c_str(), 5, p.paint, FakeDialog::Run, &dialog);
    EXPECT_EQ(result, c.dialogCalls ? kTexCancelled : kTexPatternSet) << c.name;
    EXPECT_EQ(dialog.calls, c.dialogCalls) << c.name;
    EXPECT_EQ(dialog.transparent, c.transparent) << c.name;
    EXPECT_EQ(p.paint.patternMode, c.mode) << c.name;
    EXPECT_EQ(p.paint.snapshotImage, nullptr) << c.name;
    ASSERT_NE(p.paint.patternImage, nullptr) << c.name;
    EXPECT_EQ(p.paint.patternImage->bits, 32) << c.name;
    EXPECT_EQ(p.paint.patternImage->width, 8) << c.name;
    EXPECT_EQ(p.paint.patternAlpha != nullptr, c.alpha) << c.name;
    if (p.paint.patternAlpha) {
      EXPECT_EQ(p.paint.patternAlpha->width, 8) << c.name;
      EXPECT_EQ(p.paint.patternAlpha->height, 4) << c.name;
    }
    if (c.mask == 2) {
      // The preview is the texture over white.
      EXPECT_EQ(dialog.width, 8);
      const int m = BlockMask(0, 0);
      EXPECT_EQ(dialog.previewRow[2], std::min(255, (m * int(Block(0, 0) >> 16) + 128) / 255 + 255 - m));
    }
    if (c.mask == 4) {
      EXPECT_EQ(AlphaOf(p.paint.patternAlpha, 0, 0), 0) << c.name;  // nearest of the small mask
      EXPECT_EQ(AlphaOf(p.paint.patternAlpha, 7, 3), 255) << c.name;
    }
  }
}

TEST_F(TextureSlots, OkTurnsAndScalesThePatternAndItsAlphaAlike) {
  Texture(6, 8, 4);
  Mask(6, 8, 4, [](int x, int y) { return BlockMask(x / 2, y / 2); });
  Pattern p;
  FakeDialog dialog;
  dialog.size = 50;
  dialog.rotation = kTexRotateRight;
  ASSERT_EQ(TexSlotLoadPattern(m_folder.Path().c_str(), 6, p.paint, FakeDialog::Run, &dialog), kTexPatternSet);
  c_Vms* image = p.paint.patternImage;
  c_Vms* alpha = p.paint.patternAlpha;
  ASSERT_NE(image, nullptr);
  ASSERT_NE(alpha, nullptr);
  ASSERT_EQ(image->width, 2);
  ASSERT_EQ(image->height, 4);
  ASSERT_EQ(alpha->width, 2);
  ASSERT_EQ(alpha->height, 4);
  EXPECT_EQ(p.paint.patternMode, 1);
  // A quarter turn clockwise of 4 by 2 blocks, each block then one pixel:
  // pixel (i, j) shows block (j, 1 - i).
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(PixelOf(image, i, j), Block(j, 1 - i)) << i << "," << j;
      EXPECT_EQ(AlphaOf(alpha, i, j), BlockMask(j, 1 - i)) << i << "," << j;
    }
}

TEST_F(TextureSlots, SizesFromPercentagesAndAnglesAreAtLeastAPixelAndKeepTheFraction) {
  Texture(7, 10, 4);
  Mask(7, 10, 4, [](int x, int) { return x * 20; });
  struct Case {
    int size, rotation;
    float angle;
    int width, height;
  };
  const RotatedBox turned = RotatedBounds(10, 4, 45.5);
  const Case cases[] = {
      {5, kTexRotateNone, 0, 1, 1},
      {100, kTexRotateFree, 45.5f, turned.Width(), turned.Height()},
      {100, kTexRotateHalf, 0, 10, 4},
      {100, kTexRotateLeft, 0, 4, 10},
      {100, kTexRotateFree, 0, 10, 4},  // a free angle of 0 turns nothing
  };
  for (const Case& c : cases) {
    Pattern p;
    FakeDialog dialog;
    dialog.size = c.size;
    dialog.rotation = c.rotation;
    dialog.angle = c.angle;
    ASSERT_EQ(TexSlotLoadPattern(m_folder.Path().c_str(), 7, p.paint, FakeDialog::Run, &dialog), kTexPatternSet);
    ASSERT_NE(p.paint.patternImage, nullptr) << c.size;
    ASSERT_NE(p.paint.patternAlpha, nullptr) << c.size;
    EXPECT_EQ(p.paint.patternImage->width, c.width) << c.size << " " << c.angle;
    EXPECT_EQ(p.paint.patternImage->height, c.height) << c.size << " " << c.angle;
    EXPECT_EQ(p.paint.patternAlpha->width, c.width) << c.size << " " << c.angle;
  }
}

TEST_F(TextureSlots, AnImportReplacesTheSlotOrLeavesItAsItWas) {
  Texture(8, 4, 3);
  Mask(8, 4, 3, [](int, int) { return 128; });
  DibRec* cell = TexCellPicture(m_folder.Path().c_str(), 8);  // builds the cache
  g_DibRec.Free(&cell);
  ASSERT_FALSE(ReadBytes(Path(8, kTexCache)).empty());
  c_Vms* colour = g_Vms.VmsCreate(6, 5, 24, 0, 1);
  g_Vms.VmsSetPixelRGB(colour, 1, 1, 10, 20, 30);
  c_Vms* alpha = g_Vms.VmsCreate(6, 5, 8, 200, 1);
  ASSERT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, colour, alpha), 1);
  c_Vms* texture = g_Dib.LoadBmp(Path(8, kTexTexture).c_str());
  c_Vms* mask = g_Dib.LoadBmp(Path(8, kTexMask).c_str());
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(texture->width, 6);
  EXPECT_EQ(PixelOf(texture, 1, 1), 0x0A141Eu);
  EXPECT_EQ(mask->width, 6);
  EXPECT_TRUE(ReadBytes(Path(8, kTexCache)).empty());  // the cache goes, to be built anew
  g_Vms.VmsFree(&texture);
  g_Vms.VmsFree(&mask);
  // Without an alpha the mask goes.
  ASSERT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, colour, nullptr), 1);
  EXPECT_TRUE(ReadBytes(Path(8, kTexMask)).empty());
  // A slot whose files cannot be written keeps what it had.
  const std::vector<uint8_t> before = ReadBytes(Path(8, kTexTexture));
  // A folder where the new mask would be written.
  const std::string blocked = Path(8, kTexMask) + ".new";
  PlatFolderCreate(blocked.c_str());
  EXPECT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, colour, alpha), 0);
  EXPECT_EQ(ReadBytes(Path(8, kTexTexture)), before);
  EXPECT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, nullptr, alpha), 0);
  // A mask that cannot be replaced, or removed when the picture has no
  // alpha, after the texture was: the slot keeps its old texture, and no
  // file is left beside it.
  ASSERT_TRUE(PlatFolderCreate(Path(8, kTexMask).c_str()));
  ASSERT_TRUE(WriteBytes(Path(8, kTexMask) + kPlatPathSeparator + "keep", {1}));
  for (c_Vms* a : {alpha, static_cast<c_Vms*>(nullptr)}) {
    EXPECT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, colour, a), 0) << (a ? "alpha" : "none");
    EXPECT_EQ(ReadBytes(Path(8, kTexTexture)), before) << (a ? "alpha" : "none");
    EXPECT_TRUE(ReadBytes(Path(8, kTexTexture) + ".old").empty());
    EXPECT_TRUE(ReadBytes(Path(8, kTexTexture) + ".new").empty());
  }
  // An empty slot whose mask cannot be written stays empty.
  PlatFileDelete(Path(8, kTexTexture).c_str());
  EXPECT_EQ(TexSlotStore(m_folder.Path().c_str(), 8, colour, alpha), 0);
  EXPECT_TRUE(ReadBytes(Path(8, kTexTexture)).empty());
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
}

}  // namespace
