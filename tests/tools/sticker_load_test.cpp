// Decorated text through the real Sticker.dll of the program folder, with
// the system's fonts: the pictures the floating paste of a text receives
// (the text picture at the sticker size, the composed colour picture and
// its coverage grown by the shadow offset), and no pictures without the DLL.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/text_set_guard.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text.h"

namespace {

class StickerLoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TextSetInit(); }
  static void TearDownTestSuite() { TextSetFree(); }
  void SetUp() override {
    std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", LUMIVO_STICKER_FOLDER);
    std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", m_folder.Path().c_str());
    g_AppState.paint.CurColor.r = 200;
    g_AppState.paint.CurColor.g = g_AppState.paint.CurColor.b = 0;
  }
  // Pixels of an 8-bit picture below the value.
  static int Ink(c_Vms* picture, int below = 128) {
    int n = 0;
    for (int y = 0; y < picture->height; ++y)
      for (int x = 0; x < picture->width; ++x) {
        int v;
        g_Vms.VmsGetPixel(picture, x, y, &v);
        n += v < below;
      }
    return n;
  }
  PaintGuard m_guard;
  TestFolder m_folder;
  TextSetGuard m_settings{false};
};

TEST_F(StickerLoadTest, RendersTheThreePicturesOfEachFrameType) {
  g_TextSet.backingOn = 1;
  for (int frame : {kTextFrameNone, kTextFrameCircle, kTextFrameRect}) {
    g_TextSet.frameType = frame;
    g_TextSet.frameThickness = 3;
    c_Vms *text = nullptr, *edge = nullptr, *backing = nullptr;
    ASSERT_EQ(StickerRun(nullptr, 0, &text, &edge, &backing), 1) << frame;
    for (c_Vms* p : {text, edge, backing}) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->width, 256);
      EXPECT_EQ(p->height, 72);
    }
    EXPECT_GT(Ink(text), 200) << frame;
    // The rim holds the letters; the ring and the border lie along the edge.
    int corner, middle;
    g_Vms.VmsGetPixel(edge, 0, 0, &corner);
    g_Vms.VmsGetPixel(edge, 128, 0, &middle);
    if (frame == kTextFrameNone) {
      EXPECT_GT(Ink(edge), Ink(text)) << frame;
    } else {
      EXPECT_EQ(middle, 0) << frame;
      EXPECT_EQ(corner, frame == kTextFrameRect ? 0 : 255) << frame;
    }
    int paper;
    g_Vms.VmsGetPixel(backing, 128, 36, &paper);
    EXPECT_EQ(paper, 0) << frame;
    for (c_Vms** p : {&text, &edge, &backing}) g_Vms.VmsFree(p);
  }
}

TEST_F(StickerLoadTest, TheComposedTextIsLargerByTheShadowOffset) {
  g_TextSet.shadowOn = 1;
  g_TextSet.shadowX = -4;
  g_TextSet.shadowY = 6;
  g_TextSet.frameType = kTextFrameRect;
  c_Vms *colour = nullptr, *mask = nullptr;
  c_Vms* picture = StickerCompose(nullptr, &colour, &mask);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(picture->width, 260);
  EXPECT_EQ(picture->height, 78);
  EXPECT_EQ(mask->width, 260);
  EXPECT_EQ(colour->height, 78);
  // The border starts 4 pixels in; the shadow reaches the left edge and
  // 6 rows below the border's bottom.
  int v;
  g_Vms.VmsGetPixel(mask, 4, 10, &v);
  EXPECT_EQ(v, 255);
  g_Vms.VmsGetPixel(mask, 0, 77, &v);
  EXPECT_GT(v, 0);
  g_Vms.VmsGetPixel(mask, 259, 77, &v);
  EXPECT_EQ(v, 0);
  // Without a canvas the letters take the current colour.
  bool red = false;
  for (int y = 0; y < colour->height && !red; ++y)
    for (int x = 0; x < colour->width && !red; ++x) {
      int r, g, b;
      g_Vms.VmsGetPixelRGB(colour, x, y, &r, &g, &b);
      red = r == 200 && g == 0 && b == 0;
    }
  EXPECT_TRUE(red);
  for (c_Vms** p : {&picture, &colour, &mask}) g_Vms.VmsFree(p);
}

TEST_F(StickerLoadTest, WithoutTheDllNothingIsRendered) {
  TestFolder empty;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", empty.Path().c_str());
  c_Vms* text = reinterpret_cast<c_Vms*>(1);
  c_Vms *edge = reinterpret_cast<c_Vms*>(1), *backing = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(StickerRun(nullptr, 0, &text, &edge, &backing), 0);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(backing, nullptr);
  c_Vms *colour = reinterpret_cast<c_Vms*>(1), *mask = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(StickerCompose(nullptr, &colour, &mask), nullptr);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(mask, nullptr);
  // A file of that name that is no DLL is refused the same way.
  FILE* fake = std::fopen(empty.File("Sticker.dll").c_str(), "wb");
  ASSERT_NE(fake, nullptr);
  std::fputs("not a library", fake);
  std::fclose(fake);
  EXPECT_EQ(StickerRun(nullptr, 0, &text, &edge, &backing), 0);
  EXPECT_EQ(text, nullptr);
}

}  // namespace
