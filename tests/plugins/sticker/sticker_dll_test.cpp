// Sticker.dll itself under Wine, with the system's fonts (the IPA faces behind
// the Windows faces): its exports, letters that come out where the block
// puts them whatever the hinting, Japanese text, and calls out of order or
// with blocks it must refuse.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "tests/plugins/sticker/sticker_fixture.h"

namespace {

class StickerDll : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dll = LoadLibraryA(LUMIVO_STICKER_DLL);
    if (!s_dll) return;
    s_open = reinterpret_cast<StickerOpenFn>(reinterpret_cast<void*>(GetProcAddress(s_dll, STICKER_EXPORT_OPEN)));
    s_render = reinterpret_cast<StickerRenderFn>(reinterpret_cast<void*>(GetProcAddress(s_dll, STICKER_EXPORT_RENDER)));
    s_close = reinterpret_cast<StickerCloseFn>(reinterpret_cast<void*>(GetProcAddress(s_dll, STICKER_EXPORT_CLOSE)));
  }
  static void TearDownTestSuite() {
    if (s_dll) FreeLibrary(s_dll);
  }
  void SetUp() override {
    ASSERT_NE(s_dll, nullptr) << LUMIVO_STICKER_DLL;
    ASSERT_NE(s_open, nullptr);
    ASSERT_NE(s_render, nullptr);
    ASSERT_NE(s_close, nullptr);
  }
  // One rendering; the results of the three calls.
  static std::string Render(StickerFixture& f) {
    std::string calls;
    calls += std::to_string(s_open(&f.block));
    calls += std::to_string(s_render());
    calls += std::to_string(s_close());
    return calls;
  }
  static void Faces(StickerFixture& f) {
    for (int i = 0; i < STICKER_MAX_LINES; ++i) {
      std::strcpy(f.block.font1[i].faceName, "MS UI Gothic");
      f.block.font1[i].weight = 400;
      std::strcpy(f.block.font2[i].faceName, "MS UI Gothic");
      f.block.font2[i].weight = 700;
      f.block.font2[i].charSet = SHIFTJIS_CHARSET;
    }
  }
  static HMODULE s_dll;
  static StickerOpenFn s_open;
  static StickerRenderFn s_render;
  static StickerCloseFn s_close;
};
HMODULE StickerDll::s_dll = nullptr;
StickerOpenFn StickerDll::s_open = nullptr;
StickerRenderFn StickerDll::s_render = nullptr;
StickerCloseFn StickerDll::s_close = nullptr;

TEST_F(StickerDll, SetsLatinAndJapaneseLettersCentredInThePicture) {
  // "Lumivo" and "文字" in code page 932.
  for (const char* text : {"Lumivo", "\x95\xb6\x8e\x9a"}) {
    StickerFixture f(256, 72);
    f.Lines({text});
    Faces(f);
    f.block.ink = 255;
    EXPECT_EQ(Render(f), "111") << text;
    int left, top, right, bottom;
    ASSERT_TRUE(f.InkBox(128, &left, &top, &right, &bottom)) << text;
    EXPECT_NEAR(left, 255 - right, 3) << text;
    EXPECT_GT(right - left, 40) << text;
    EXPECT_GT(bottom - top, 20) << text;
    EXPECT_GT(f.Maximum(), 240) << text;  // the letters' insides are full ink
    // Nothing spills into the rectangle frame's margin.
    EXPECT_GE(top, 3) << text;
    EXPECT_LE(bottom, 68) << text;
  }
}

TEST_F(StickerDll, RimsTheSystemsLettersByTheThickness) {
  StickerFixture f(256, 72);
  f.Lines({"Lumivo"});
  Faces(f);
  f.block.frameFlag = 0;
  f.block.frameThickness = 4;
  f.block.ink = 255;
  Render(f);
  int l0, t0, r0, b0, l1, t1, r1, b1;
  ASSERT_TRUE(f.InkBox(128, &l0, &t0, &r0, &b0));
  f.block.ink = -1;
  f.block.lineFill[0] = 0;
  Render(f);
  ASSERT_TRUE(f.InkBox(128, &l1, &t1, &r1, &b1));
  EXPECT_NEAR(l0 - l1, 4, 1);
  EXPECT_NEAR(r1 - r0, 4, 1);
  EXPECT_NEAR(t0 - t1, 4, 1);
}

TEST_F(StickerDll, DrawsNothingWithoutAnOpenBlockItCanTake) {
  StickerFixture f(64, 32);
  f.Lines({"A"});
  Faces(f);
  f.block.ink = 255;
  f.Fill(77);
  EXPECT_EQ(s_render(), 0);  // nothing opened
  EXPECT_EQ(s_open(nullptr), 0);
  EXPECT_EQ(s_render(), 0);
  f.block.width = 65;  // the target is not that wide
  EXPECT_EQ(s_open(&f.block), 0);
  EXPECT_EQ(s_render(), 0);
  f.block.width = 64;
  EXPECT_EQ(s_open(&f.block), 1);
  EXPECT_EQ(s_close(), 1);
  EXPECT_EQ(s_render(), 0);  // closed
  EXPECT_EQ(f.Maximum(), 77);
  EXPECT_EQ(f.At(0, 0), 77);
}

}  // namespace
