// Text drawn with the system's fonts (the IPA faces behind the Windows faces)
// into bitmap records, turned, XORed onto a context, and the plain-text
// renderer of the text settings. The checks look at extents and where the
// ink lies, not at the letters' pixels, which the hinting decides.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/vms/vms.h"
#include "tests/rig/gdi_fixture.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/text_set_guard.h"
#include "tools/text/text.h"

namespace {

class TextRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TextSetInit(); }
  static void TearDownTestSuite() { TextSetFree(); }
  static void Measure(int height, const char* text, int* w, int* h) {
    HDC dc = GetDC(nullptr);
    TextMeasure(dc, height, 0, 0, text, nullptr, w, h);
    ReleaseDC(nullptr, dc);
  }
  // The box of the pixels that are not the background.
  static bool InkBox(const DibRec* rec, COLORREF background, RECT* box) {
    *box = {rec->width, rec->height, -1, -1};
    for (int y = 0; y < rec->height; ++y)
      for (int x = 0; x < rec->width; ++x) {
        int r, g, b;
        g_DibRec.GetRgb(rec, x, y, &r, &g, &b);
        if (RGB(r, g, b) == background) continue;
        box->left = std::min<LONG>(box->left, x);
        box->top = std::min<LONG>(box->top, y);
        box->right = std::max<LONG>(box->right, x);
        box->bottom = std::max<LONG>(box->bottom, y);
      }
    return box->right >= 0;
  }
};

TEST_F(TextRenderTest, MeasuresTheTextWithABlankAndTwoPixels) {
  int w1, h1, w2, h2;
  Measure(24, "Lumivo", &w1, &h1);
  Measure(24, "Lumivo Lumivo", &w2, &h2);
  EXPECT_GT(w1, 40);
  EXPECT_NEAR(h1, 24 + 2, 2);  // the font's cell, as the system rounds it
  EXPECT_EQ(h1, h2);
  // Measured with a blank after the text: twice the text and one blank more.
  EXPECT_NEAR(w2 - 2, 2 * (w1 - 2), 1);
  int bold, h;
  HDC dc = GetDC(nullptr);
  TextMeasure(dc, 24, 1, 0, "Lumivo", nullptr, &bold, &h);
  ReleaseDC(nullptr, dc);
  EXPECT_GE(bold, w1);
}

TEST_F(TextRenderTest, DrawsTheTextAtTheTopLeftOfItsExtent) {
  int w, h;
  Measure(20, "Text", &w, &h);
  DibRec* rec = TextToDib(nullptr, 20, 0, 0, "Text", RGB(255, 0, 0), nullptr, 0, RGB(0, 0, 255));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->width, w);
  EXPECT_EQ(rec->height, h);
  EXPECT_EQ(rec->bitsPerPixel, 32);
  RECT ink;
  ASSERT_TRUE(InkBox(rec, RGB(0, 0, 255), &ink));
  EXPECT_LE(ink.left, 3);
  EXPECT_LE(ink.top, h / 2);
  // The blank and the two pixels stay background on the right.
  EXPECT_LT(ink.right, w - 3);
  int r, g, b;
  g_DibRec.GetRgb(rec, w - 1, h - 1, &r, &g, &b);
  EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 255));
  g_DibRec.Free(&rec);
}

TEST_F(TextRenderTest, TurningTradesWidthAndHeight) {
  int w, h;
  Measure(20, "Lumivo", &w, &h);
  struct Case {
    int angle;
    int width, height;
  } cases[] = {{90, h, w}, {-90, h, w}, {180, w, h}, {45, (w + h) * 707 / 1000, (w + h) * 707 / 1000}};
  for (const Case& c : cases) {
    DibRec* rec = TextToDib(nullptr, 20, 0, 0, "Lumivo", RGB(0, 0, 0), nullptr, c.angle, RGB(255, 255, 255));
    ASSERT_NE(rec, nullptr) << c.angle;
    EXPECT_NEAR(rec->width, c.width, 2) << c.angle;
    EXPECT_NEAR(rec->height, c.height, 2) << c.angle;
    RECT ink;
    ASSERT_TRUE(InkBox(rec, RGB(255, 255, 255), &ink)) << c.angle;
    // The turned letters lie inside the record, away from its far edges.
    if (c.angle == 90) {
      EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << c.angle;
    }
    g_DibRec.Free(&rec);
  }
}

TEST_F(TextRenderTest, DrawingXorTwiceRestoresTheContext) {
  MemoryCanvas canvas(120, 40);
  canvas.FillPattern();
  const std::vector<uint32_t> before = canvas.Pixels();
  TextDrawXor(canvas.dc(), 5, 5, 16, "XOR", nullptr);
  EXPECT_NE(canvas.Pixels(), before);
  TextDrawXor(canvas.dc(), 5, 5, 16, "XOR", nullptr);
  EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(TextRenderTest, PlainTextBecomesADensityImageAndAMask) {
  TestFolder folder;
  PaintGuard state;
  TextSetGuard settings(false);
  std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", folder.Path().c_str());
  std::strcpy(g_TextSet.text, "Ab");
  g_TextSet.size = 24;
  int w, h;
  Measure(24, "Ab", &w, &h);
  for (int hollow : {0, 1}) {
    g_TextSet.hollow = hollow;
    c_Vms *image = nullptr, *mask = nullptr;
    ASSERT_EQ(TextRenderMask(&image, &mask, 0), 1) << hollow;
    ASSERT_NE(image, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(image->bits, 8);
    EXPECT_EQ(image->width, w + 16) << hollow;
    EXPECT_EQ(image->height, h + 8) << hollow;
    EXPECT_EQ(mask->width, image->width);
    // Black letters on white, centred in the margin.
    int corner = -1, darkest = 255;
    g_Vms.VmsGetPixel(image, 0, 0, &corner);
    for (int y = 0; y < image->height; ++y)
      for (int x = 0; x < image->width; ++x) {
        int v;
        g_Vms.VmsGetPixel(image, x, y, &v);
        darkest = std::min(darkest, v);
      }
    EXPECT_EQ(corner, 255);
    EXPECT_LT(darkest, 64);
    g_Vms.VmsFree(&image);
    g_Vms.VmsFree(&mask);
  }
  // The files it passes through are gone.
  EXPECT_EQ(GetFileAttributesA(folder.File("fontc2.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(folder.File("fontm.bmp").c_str()), INVALID_FILE_ATTRIBUTES);
  g_TextSet.text[0] = 0;
  c_Vms *image = nullptr, *mask = nullptr;
  EXPECT_EQ(TextRenderMask(&image, &mask, 0), 0);
  EXPECT_EQ(image, nullptr);
}

}  // namespace
