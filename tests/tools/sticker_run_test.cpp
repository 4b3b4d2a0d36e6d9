// A decorated-text rendering through exports of the test's own: the three
// passes with their blocks, the pass files, the blur of the text pass and
// the inverted pictures; then the composition of the pictures with the
// shadow, the frame, the backing paper and the brush of a canvas.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "plugins/sticker/sticker_draw.h"
#include "plugins/sticker/sticker_job.h"
#include "tests/core/doc_fixture.h"
#include "tests/plugins/sticker/sticker_fixture.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/text_set_guard.h"
#include "tools/stroke/pen_src.h"
#include "tools/text/sticker_block.h"
#include "tools/text/sticker_run.h"

namespace {

// The exports of the fake DLL: each call recorded, each rendering drawn by
// the test's drawer (by default the DLL's own drawing with block letters).
struct FakeDll {
  std::vector<StickerParam> opened;
  std::string calls;
  std::function<void(const StickerParam&)> draw;
  const StickerParam* current = nullptr;
};
FakeDll* g_fake = nullptr;

int32_t STICKER_CALL FakeOpen(StickerParam* block) {
  g_fake->opened.push_back(*block);
  g_fake->current = block;
  g_fake->calls += "o";
  return 1;
}
int32_t STICKER_CALL FakeRender() {
  g_fake->calls += "r";
  if (g_fake->draw) g_fake->draw(*g_fake->current);
  return 1;
}
int32_t STICKER_CALL FakeClose() {
  g_fake->calls += "c";
  return 1;
}
const StickerCalls kFakeCalls = {FakeOpen, FakeRender, FakeClose};

void DrawWithBlocks(const StickerParam& block) {
  BlockGlyphs glyphs;
  StickerJob job;
  if (StickerJobRead(&block, &job)) StickerDraw(job, glyphs);
}

// Every pixel of the block's target set to value.
void FillTarget(const StickerParam& block, uint8_t value) {
  uint8_t* dib = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(block.target));
  std::memset(dib + 1064, value, static_cast<size_t>((block.width + 3) & ~3) * block.height);
}

std::vector<uint8_t> Row(c_Vms* image, int y) {
  std::vector<uint8_t> row(static_cast<size_t>(image->width) * (image->bits / 8));
  g_Vms.VmsReadRow(image, y, 0, image->width - 1, row.data());
  return row;
}

int Value(c_Vms* image, int x, int y) { return Row(image, y)[x]; }

class StickerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_folder.Path().c_str());
    g_fake = &m_fake;
    m_fake.draw = DrawWithBlocks;
  }
  void TearDown() override { g_fake = nullptr; }
  int Run(c_Vms** text, c_Vms** frame, c_Vms** backing, int shadow = 0) {
    return StickerRunWith(kFakeCalls, 0x4321, shadow, text, frame, backing);
  }
  PaintGuard m_guard;
  TestFolder m_folder;
  FakeDll m_fake;
  TextSetGuard m_settings{true};
};

TEST_F(StickerRunTest, ASizeTheDllDoesNotDrawGivesNoPictures) {
  struct Size {
    int width, height;
  } sizes[] = {{30001, 2}, {2, 30001}, {4097, 4096}};
  for (const Size& size : sizes) {
    g_TextSet.stickerWidth = size.width;
    g_TextSet.stickerHeight = size.height;
    c_Vms *text = nullptr, *frame = nullptr, *backing = nullptr;
    EXPECT_EQ(Run(&text, &frame, &backing), 0) << size.width << "x" << size.height;
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(m_fake.calls, "") << "the DLL is not asked";
  }
  EXPECT_TRUE(StickerSizeRenders(30000, 559));
  EXPECT_TRUE(StickerSizeRenders(4096, 4096));
  EXPECT_FALSE(StickerSizeRenders(0, 5));
}

TEST_F(StickerRunTest, RendersThreePassesAndHandsThemOutInverted) {
  g_TextSet.stickerWidth = 120;
  g_TextSet.stickerHeight = 40;
  g_TextSet.backingOn = 1;
  g_TextSet.frameType = kTextFrameNone;
  g_TextSet.frameThickness = 2;
  std::strcpy(g_TextSet.text, "AB\r\nCD");
  c_Vms *text = nullptr, *frame = nullptr, *backing = nullptr;
  ASSERT_EQ(Run(&text, &frame, &backing), 1);
  EXPECT_EQ(m_fake.calls, "orcorcorc");
  ASSERT_EQ(m_fake.opened.size(), 3u);
  for (int pass = 0; pass < 3; ++pass) {
    const StickerParam& b = m_fake.opened[pass];
    EXPECT_EQ(b.owner, 0x4321u);
    EXPECT_EQ(b.width, 120);
    EXPECT_EQ(b.height, 40);
    EXPECT_EQ(b.lineCount, 2);
    EXPECT_EQ(b.ink, pass == 0 ? 255 : pass == 1 ? -1 : 0) << pass;
    EXPECT_EQ(b.paper, pass == 2 ? -1 : 0) << pass;
    EXPECT_EQ(std::string(b.lines[1]), pass == 2 ? "" : "CD") << pass;
    EXPECT_EQ(b.target, m_fake.opened[0].target);  // one target for the three
  }
  for (c_Vms* picture : {text, frame, backing}) {
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->bits, 8);
    EXPECT_EQ(picture->width, 120);
    EXPECT_EQ(picture->height, 40);
  }
  // 0 is full ink: the corners hold none, the backing paper's middle is
  // full, the letters and their rim are ink.
  EXPECT_EQ(Value(text, 0, 0), 255);
  EXPECT_EQ(Value(backing, 60, 20), 0);
  EXPECT_EQ(Value(backing, 0, 0), 255);  // rounded corner
  int textInk = 0, frameInk = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      textInk += Value(text, x, y) < 128;
      frameInk += Value(frame, x, y) < 128;
    }
  EXPECT_GT(textInk, 50);
  EXPECT_GT(frameInk, textInk);  // the rim holds the letters and more
  // The pass pictures stay in the work folder.
  for (int pass = 1; pass <= 3; ++pass) {
    char path[512];
    StickerPassPath(pass, path, sizeof(path));
    EXPECT_EQ(std::string(path), m_folder.Path() + (pass == 1 ? "temp.tmp" : "temp" + std::to_string(pass) + ".tmp"));
    FILE* f = std::fopen(path, "rb");
    EXPECT_NE(f, nullptr) << path;
    if (f) std::fclose(f);
  }
  for (c_Vms** p : {&text, &frame, &backing}) g_Vms.VmsFree(p);
}

TEST_F(StickerRunTest, TheTargetIsNotClearedBetweenPassesAndOnlyTheTextPassIsBlurred) {
  g_TextSet.stickerWidth = 9;
  g_TextSet.stickerHeight = 9;
  // A DLL that draws one full pixel in its first rendering only.
  m_fake.draw = [](const StickerParam& b) {
    if (b.ink != 255) return;
    FillTarget(b, 0);
    uint8_t* dib = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(b.target));
    dib[1064 + 4 * 12 + 4] = 255;  // (4, 4): rows are 12 bytes, bottom up
  };
  for (int blur : {0, 1}) {
    g_TextSet.textBlur = blur;
    g_TextSet.shadowBlur = 1 - blur;  // the other count must not be taken
    c_Vms *text = nullptr, *frame = nullptr, *backing = nullptr;
    ASSERT_EQ(Run(&text, &frame, &backing), 1);
    EXPECT_EQ(Value(text, 4, 4), blur ? 255 - 255 / 9 : 0) << blur;
    EXPECT_EQ(Value(text, 3, 3), blur ? 255 - 255 / 9 : 255) << blur;
    // The later passes find what the first one left, blur included.
    EXPECT_EQ(Value(frame, 4, 4), Value(text, 4, 4)) << blur;
    EXPECT_EQ(Value(backing, 3, 3), Value(text, 3, 3)) << blur;
    for (c_Vms** p : {&text, &frame, &backing}) g_Vms.VmsFree(p);
  }
  // With the shadow flag the shadow's count softens the text pass.
  g_TextSet.textBlur = 0;
  g_TextSet.shadowBlur = 1;
  c_Vms* text = nullptr;
  ASSERT_EQ(Run(&text, nullptr, nullptr, 1), 1);
  EXPECT_EQ(Value(text, 4, 4), 255 - 255 / 9);
  g_Vms.VmsFree(&text);
}

TEST_F(StickerRunTest, APassThatCannotBeWrittenGivesNothing) {
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_folder.File("missing/").c_str());
  c_Vms* text = reinterpret_cast<c_Vms*>(1);
  c_Vms *frame = reinterpret_cast<c_Vms*>(1), *backing = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(Run(&text, &frame, &backing), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(backing, nullptr);
  EXPECT_EQ(m_fake.calls, "orc");  // the first pass ends the run
}

// Three 8-bit pictures of w by h, 0 meaning full ink, with ink in the given
// columns of every row.
struct Pictures {
  c_Vms *text, *frame, *backing;
  Pictures(int w, int h, int textColumn, int frameColumn, int backingFrom) {
    text = g_Vms.VmsCreate(w, h, 8, 255, 1);
    frame = g_Vms.VmsCreate(w, h, 8, 255, 1);
    backing = g_Vms.VmsCreate(w, h, 8, 255, 1);
    for (int y = 0; y < h; ++y) {
      g_Vms.VmsSetPixel(text, textColumn, y, 0);
      g_Vms.VmsSetPixel(frame, frameColumn, y, 0);
      for (int x = backingFrom; x < w; ++x) g_Vms.VmsSetPixel(backing, x, y, 0);
    }
  }
};

Bgr ColourAt(c_Vms* image, int x, int y) {
  const std::vector<uint8_t> row = Row(image, y);
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

class StickerComposeTest : public StickerRunTest {
 protected:
  void SetUp() override {
    StickerRunTest::SetUp();
    c_TextSet& s = g_TextSet;
    s.shadowR = s.shadowG = s.shadowB = 0;
    s.frameR = 10, s.frameG = 20, s.frameB = 30;
    s.backingR = 200, s.backingG = 210, s.backingB = 220;
    s.shadowBlur = 0;
    CurColorRec& c = g_AppState.paint.CurColor;
    c.r = 1, c.g = 2, c.b = 3;
    g_AppState.paint.PenKind = kPenColour;
  }
};

TEST_F(StickerComposeTest, LaysBackingShadowFrameAndTextInTheirColours) {
  struct Case {
    int shadowOn, shadowX, shadowY;
    int textX, textY, shadeX, shadeY;
  } cases[] = {
      {1, -4, 6, 4, 0, 0, 6},
      {1, 3, -2, 0, 2, 3, 0},
      {0, -4, 6, 0, 0, -1, -1},  // no shadow: still as large, the text at the top left
  };
  for (const Case& c : cases) {
    DocCanvas canvas(40, 30);
    g_TextSet.shadowOn = c.shadowOn;
    g_TextSet.shadowX = c.shadowX;
    g_TextSet.shadowY = c.shadowY;
    Pictures in(10, 8, 1, 3, 6);
    c_Vms *colour = nullptr, *mask = nullptr;
    c_Vms* picture = StickerComposeImages(canvas.get(), in.text, in.frame, in.backing, &colour, &mask);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(mask, nullptr);
    const int W = 10 + std::abs(c.shadowX), H = 8 + std::abs(c.shadowY);
    EXPECT_EQ(picture->width, W);
    EXPECT_EQ(picture->height, H);
    EXPECT_EQ(mask->width, W);
    EXPECT_EQ(colour->height, H);
    const int row = c.textY + 2;
    EXPECT_EQ(ColourAt(colour, c.textX + 1, row), (Bgr{3, 2, 1})) << c.shadowX;       // the brush colour
    EXPECT_EQ(ColourAt(colour, c.textX + 3, row), (Bgr{30, 20, 10})) << c.shadowX;    // the frame colour
    EXPECT_EQ(ColourAt(colour, c.textX + 8, row), (Bgr{220, 210, 200})) << c.shadowX; // the backing paper
    EXPECT_EQ(Value(mask, c.textX + 1, row), 255);
    EXPECT_EQ(Value(mask, c.textX + 5, row), c.shadeX >= 0 && c.shadeX + 1 == c.textX + 5 ? 255 : 0);
    // The picture over white by its coverage.
    EXPECT_EQ(ColourAt(picture, c.textX + 3, row), (Bgr{30, 20, 10}));
    if (c.shadeX >= 0) {
      // The shadow of text and frame at its own offset, in its colour.
      int shadowRow = c.shadeY + 2;
      for (int column : {1, 3}) {
        const int x = c.shadeX + column;
        if (x == c.textX + 1 || x == c.textX + 3 || (x >= c.textX + 6 && x < c.textX + 10 && shadowRow >= c.textY &&
                                                     shadowRow < c.textY + 8))
          continue;  // covered by what lies above the shadow
        EXPECT_EQ(ColourAt(colour, x, shadowRow), (Bgr{0, 0, 0})) << c.shadowX << " column " << column;
        EXPECT_EQ(Value(mask, x, shadowRow), 255) << c.shadowX << " column " << column;
      }
    } else {
      EXPECT_EQ(Value(mask, 5, row), 0);
    }
    for (c_Vms** p : {&picture, &colour, &mask}) g_Vms.VmsFree(p);
  }
}

TEST_F(StickerComposeTest, TheTextKeepsOffTheCanvasProtectionAndOutlivesItsRows) {
  // A canvas of 4 rows, protected in its left half: the brush source leaves
  // the protected text out, and the rows beyond the canvas take the current
  // colour.
  DocCanvas canvas(6, 4);
  const int plane = canvas.AddMask(0, 0);
  canvas.Plane(0, plane).protectSet = 1;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) canvas.SetValue(0, plane, x, y, 255);
  g_TextSet.shadowOn = 0;
  g_TextSet.shadowX = g_TextSet.shadowY = 0;
  Pictures left(6, 8, 1, 5, 6), right(6, 8, 4, 5, 6);
  for (Pictures* in : {&left, &right}) {
    c_Vms* mask = nullptr;
    c_Vms* colour = nullptr;
    c_Vms* picture = StickerComposeImages(canvas.get(), in->text, in->frame, in->backing, &colour, &mask);
    ASSERT_NE(picture, nullptr);
    const int column = in == &left ? 1 : 4;
    EXPECT_EQ(Value(mask, column, 1), in == &left ? 0 : 255);  // protected on the canvas
    EXPECT_EQ(Value(mask, column, 6), 255);                       // below the canvas
    EXPECT_EQ(ColourAt(colour, column, 6), (Bgr{3, 2, 1}));
    for (c_Vms** p : {&picture, &colour, &mask}) g_Vms.VmsFree(p);
  }
}

TEST_F(StickerComposeTest, PicturesThatDoNotMatchGiveNothing) {
  DocCanvas canvas(8, 8);
  c_Vms* a = g_Vms.VmsCreate(5, 5, 8, 255, 1);
  c_Vms* b = g_Vms.VmsCreate(6, 5, 8, 255, 1);
  c_Vms* c = g_Vms.VmsCreate(5, 5, 8, 255, 1);
  c_Vms* colour = reinterpret_cast<c_Vms*>(1);
  c_Vms* mask = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(StickerComposeImages(canvas.get(), a, b, c, &colour, &mask), nullptr);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(StickerComposeImages(canvas.get(), nullptr, nullptr, nullptr, &colour, &mask), nullptr);
}

}  // namespace
