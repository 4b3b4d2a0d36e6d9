// What the decorated-text DLL takes from a parameter block it must not
// trust: targets that are not the bitmap the block says are refused, and
// every count, size, text and number is brought into range before drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "plugins/sticker/sticker_job.h"
#include "tests/plugins/sticker/sticker_fixture.h"

namespace {

void Put32(std::vector<uint8_t>& dib, int at, int32_t v) { std::memcpy(&dib[at], &v, 4); }

TEST(StickerJobRead, RefusesBlocksWhoseTargetIsNotTheirBitmap) {
  struct Case {
    const char* what;
    std::function<void(StickerFixture&)> spoil;
  } cases[] = {
      {"no target", [](StickerFixture& f) { f.block.target = 0; }},
      {"wider than the bitmap", [](StickerFixture& f) { f.block.width = 33; }},
      {"taller than the bitmap", [](StickerFixture& f) { f.block.height = 17; }},
      {"no width", [](StickerFixture& f) { f.block.width = 0; }},
      {"negative height", [](StickerFixture& f) { f.block.height = -16; }},
      {"header of another size", [](StickerFixture& f) { Put32(f.dib, 0, 12); }},
      {"24-bit bitmap", [](StickerFixture& f) { f.dib[14] = 24; }},
      {"compressed bitmap", [](StickerFixture& f) { Put32(f.dib, 16, 1); }},
      {"top-down bitmap", [](StickerFixture& f) { Put32(f.dib, 8, -16); }},
      {"short palette", [](StickerFixture& f) { Put32(f.dib, 32, 16); }},
  };
  for (const Case& c : cases) {
    StickerFixture f(32, 16);
    c.spoil(f);
    StickerJob job;
    EXPECT_EQ(StickerJobRead(&f.block, &job), 0) << c.what;
    EXPECT_EQ(job.bits, nullptr) << c.what;
  }
  StickerJob job;
  EXPECT_EQ(StickerJobRead(nullptr, &job), 0);
}

TEST(StickerJobRead, RefusesPicturesBeyondItsLimits) {
  // The header agrees, but the picture is larger than the DLL draws; the
  // check comes before any pixel is touched.
  for (auto size : {std::make_pair(kStickerMaxSide + 1, 1), std::make_pair(4097, 4097)}) {
    StickerFixture f(1, 1);
    f.block.width = size.first;
    f.block.height = size.second;
    Put32(f.dib, 4, size.first);
    Put32(f.dib, 8, size.second);
    StickerJob job;
    EXPECT_EQ(StickerJobRead(&f.block, &job), 0) << size.first << " x " << size.second;
  }
}

TEST(StickerJobRead, BringsEveryFieldIntoRange) {
  StickerFixture f(40, 20);
  f.Lines({"ab"});
  f.block.lineCount = 100;
  f.block.frameThickness = 1000;
  f.block.ink = 9999;
  f.block.clip = {-5, -5, 500, 500};
  std::memset(f.block.lines[1], 'x', STICKER_LINE_BYTES);  // no terminating zero
  std::strcpy(f.block.lines[2], "a\r\nb");
  f.block.lineStyle[1] = 12345;
  f.block.lineSize[1] = -3;
  f.block.warpP[0] = std::numeric_limits<double>::quiet_NaN();
  f.block.warpQ[0] = 1e300;
  f.block.warpP[1] = 0.01;
  std::memset(f.block.font1[0].faceName, 'F', STICKER_FACE_BYTES);
  f.block.font1[0].weight = -7;
  f.block.font1[0].italic = 200;
  f.block.font1[0].height = 999;
  StickerJob job;
  ASSERT_EQ(StickerJobRead(&f.block, &job), 1);
  EXPECT_EQ(job.lineCount, STICKER_MAX_LINES);
  EXPECT_EQ(job.thickness, STICKER_MAX_THICKNESS);
  EXPECT_EQ(job.ink, 255);
  EXPECT_EQ(job.clipLeft, 0);
  EXPECT_EQ(job.clipTop, 0);
  EXPECT_EQ(job.clipRight, 39);
  EXPECT_EQ(job.clipBottom, 19);
  EXPECT_EQ(job.lines[1].length, STICKER_LINE_BYTES - 1);
  EXPECT_EQ(job.lines[1].text[STICKER_LINE_BYTES - 1], 0);
  EXPECT_STREQ(job.lines[2].text, "ab");
  EXPECT_EQ(job.lines[1].style, STICKER_WARP_PLAIN);
  EXPECT_EQ(job.lines[1].sizePercent, 80);
  EXPECT_EQ(job.lines[0].p, 2.0);
  EXPECT_EQ(job.lines[0].q, 16.0);
  EXPECT_EQ(job.lines[1].p, 1.0);
  EXPECT_EQ(job.lines[0].latin.faceName[STICKER_FACE_BYTES - 1], 0);
  EXPECT_EQ(job.lines[0].latin.weight, 0);
  EXPECT_EQ(job.lines[0].latin.italic, 1);
  EXPECT_EQ(job.lines[0].latin.height, 0);

  f.block.lineCount = -4;
  f.block.ink = -77;
  f.block.frameThickness = -1;
  f.block.clip = {30, 5, 10, 2};
  ASSERT_EQ(StickerJobRead(&f.block, &job), 1);
  EXPECT_EQ(job.lineCount, 0);
  EXPECT_EQ(job.ink, -1);
  EXPECT_EQ(job.thickness, 0);
  EXPECT_LT(job.clipRight, job.clipLeft);  // nothing to draw
}

TEST(StickerJobRead, DrawingAHostileBlockStaysInsideTheTarget) {
  // Every line at its longest, the thickest frame, a clip rectangle past the
  // picture: the drawing writes only the picture's rows (the sanitizers
  // watch the guard bytes after it).
  StickerFixture f(24, 12);
  f.dib.resize(f.dib.size() + 64, 0xA5);
  f.block.target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f.dib.data()));
  f.Lines({std::string(255, 'W'), std::string(255, 'W')});
  f.block.lineCount = 99;
  f.block.frameThickness = 64;
  f.block.clip = {-100, -100, 1000, 1000};
  BlockGlyphs glyphs;
  for (int ink : {255, -1, 0}) {
    f.block.ink = ink;
    f.block.paper = ink == 0;
    for (int flag : {0, 1}) {
      f.block.frameFlag = flag;
      f.Draw(glyphs);
    }
  }
  for (size_t i = f.dib.size() - 64; i < f.dib.size(); ++i) ASSERT_EQ(f.dib[i], 0xA5) << i;
}

}  // namespace
