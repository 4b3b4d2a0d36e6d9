// The rotation dialog's preview turns and kept angle, and the
// trimming panel's corners, their ranges, the box selection they commit and
// the composite its preview shows.
#include <gtest/gtest.h>

#include <vector>

#include "core/vms/vms.h"
#include "effects/geometry/rotate_model.h"
#include "effects/geometry/trim_model.h"
#include "tests/core/doc_fixture.h"

namespace {

// Pixel (x, y) of a 3 by 2 source holds red 10 * x + y.
c_Vms* Source() {
  c_Vms* image = g_Vms.VmsCreate(3, 2, 24, 255, 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) g_Vms.VmsSetPixelRGB(image, x, y, 10 * x + y, 0, 0);
  return image;
}

int RedAt(c_Vms* image, int x, int y) {
  int r = -1, g, b;
  g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
  return r;
}

TEST(Rotate, PreviewTurnsByKind) {
  c_Vms* source = Source();
  struct Case {
    int kind;
    float angle;
    int width, height;
    std::vector<int> reds;  // row by row
  } cases[] = {
      // Clockwise: the left column, bottom up, becomes the top row.
      {kRotateRight, 0.0f, 2, 3, {1, 0, 11, 10, 21, 20}},
      {kRotateHalf, 0.0f, 3, 2, {21, 11, 1, 20, 10, 0}},
      {kRotateLeft, 0.0f, 2, 3, {20, 21, 10, 11, 0, 1}},
      // A free angle of a whole quarter turn is exact, clockwise.
      {kRotateFree, 90.0f, 2, 3, {1, 0, 11, 10, 21, 20}},
  };
  for (const Case& c : cases) {
    c_Vms* turned = RotatePreviewTurn(source, c.kind, c.angle);
    ASSERT_NE(turned, nullptr) << "kind " << c.kind;
    ASSERT_EQ(turned->width, c.width) << "kind " << c.kind;
    ASSERT_EQ(turned->height, c.height) << "kind " << c.kind;
    std::vector<int> reds;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) reds.push_back(RedAt(turned, x, y));
    EXPECT_EQ(reds, c.reds) << "kind " << c.kind;
    g_Vms.VmsFree(&turned);
  }
  // 45 degrees: the bounding box of the turned picture.
  c_Vms* square = g_Vms.VmsCreate(20, 20, 24, 0, 1);
  c_Vms* turned = RotatePreviewTurn(square, kRotateFree, 45.0f);
  ASSERT_NE(turned, nullptr);
  EXPECT_NEAR(turned->width, 28.3, 1.5);
  EXPECT_NEAR(turned->height, 28.3, 1.5);
  g_Vms.VmsFree(&turned);
  g_Vms.VmsFree(&square);
  EXPECT_EQ(RotatePreviewTurn(source, kRotateKinds, 0.0f), nullptr);
  EXPECT_EQ(RotatePreviewTurn(nullptr, kRotateRight, 0.0f), nullptr);
  g_Vms.VmsFree(&source);
}

// The first opening of the run (45 degrees) is seen on the screen; any
// opening after it keeps the angle the last dialog left.
TEST(Rotate, LaterOpeningsKeepTheAngle) {
  RotateFirstOpening();
  RotateAngle = 12.5f;
  RotateFirstOpening();
  EXPECT_EQ(RotateAngle, 12.5f);
}

TEST(Trim, CornersStayInTheirRanges) {
  struct Case {
    const char* name;
    int width, height;
    TrimRect rect;
    int corner, value;
    TrimRect expected;
  } cases[] = {
      {"start x past the end", 100, 80, {10, 20, 50, 60}, kTrimStartX, 70, {49, 20, 50, 60}},
      {"start y below 0", 100, 80, {10, 20, 50, 60}, kTrimStartY, -3, {10, 0, 50, 60}},
      {"end x before the start", 100, 80, {10, 20, 50, 60}, kTrimEndX, 5, {10, 20, 11, 60}},
      {"end y past the canvas", 100, 80, {10, 20, 50, 60}, kTrimEndY, 200, {10, 20, 50, 79}},
      {"inside the range", 100, 80, {10, 20, 50, 60}, kTrimEndX, 30, {10, 20, 30, 60}},
      // One pixel wide: the corners meet at 0 rather than leave the canvas.
      {"end on a 1-pixel canvas", 1, 80, {0, 0, 0, 79}, kTrimEndX, 5, {0, 0, 0, 79}},
      {"start on a 1-pixel canvas", 1, 80, {0, 0, 0, 79}, kTrimStartX, 3, {0, 0, 0, 79}},
  };
  for (const Case& c : cases) {
    TrimRect r = c.rect;
    TrimSet(&r, c.corner, c.value, c.width, c.height);
    EXPECT_EQ(r.startX, c.expected.startX) << c.name;
    EXPECT_EQ(r.startY, c.expected.startY) << c.name;
    EXPECT_EQ(r.endX, c.expected.endX) << c.name;
    EXPECT_EQ(r.endY, c.expected.endY) << c.name;
  }
  int x, y;
  TrimPointOf(0xFFFF0005u, &x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, -1);
  TrimPointOf(0x00108000u, &x, &y);
  EXPECT_EQ(x, -32768);
  EXPECT_EQ(y, 16);
}

TEST(Trim, InitialRectangleAndCommit) {
  DocCanvas canvas(12, 9);
  TrimRect r = TrimInitial(canvas.get());
  EXPECT_EQ(r.startX, 0);
  EXPECT_EQ(r.startY, 0);
  EXPECT_EQ(r.endX, 11);
  EXPECT_EQ(r.endY, 8);
  SelShape& working = canvas->selShapes[kSelWorking];
  working.kind = kSelKindEllipse;
  working.left = 2, working.top = 3, working.right = 7, working.bottom = 6;
  r = TrimInitial(canvas.get());
  EXPECT_EQ(r.startX, 2);
  EXPECT_EQ(r.endY, 6);

  TrimCommit(canvas.get(), TrimRect{3, 2, 8, 5}, 0);
  const SelShape& committed = canvas->selShapes[kSelCommitted];
  EXPECT_EQ(committed.kind, kSelKindRect);
  EXPECT_EQ(committed.left, 3);
  EXPECT_EQ(committed.top, 2);
  EXPECT_EQ(committed.right, 8);
  EXPECT_EQ(committed.bottom, 5);
  ASSERT_NE(canvas->selMask, nullptr);
  int v = -1;
  g_Vms.VmsGetPixel(canvas->selMask, 3, 2, &v);
  EXPECT_EQ(v, 0) << "the corner is inside";
  g_Vms.VmsGetPixel(canvas->selMask, 8, 5, &v);
  EXPECT_EQ(v, 0) << "the end corner is inside";
  g_Vms.VmsGetPixel(canvas->selMask, 2, 2, &v);
  EXPECT_EQ(v, 255);
  g_Vms.VmsGetPixel(canvas->selMask, 9, 5, &v);
  EXPECT_EQ(v, 255);
}

TEST(Trim, ViewImageIsTheRectanglesComposite) {
  DocCanvas canvas(8, 6);
  canvas.AddLayer(2, 1, 3, 2, {0, 0, 200}, 255);
  const Bgr white = {255, 255, 255}, red = {0, 0, 200};
  auto pixel = [](c_Vms* image, int x, int y) {
    Bgr p{-1, -1, -1};
    g_Vms.VmsGetPixelRGB(image, x, y, &p.r, &p.g, &p.b);
    return p;
  };
  // At its own size when it fits.
  c_Vms* image = TrimViewImage(canvas.get(), TrimRect{1, 1, 4, 2}, 304, 164);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(pixel(image, 0, 0), white);
  EXPECT_EQ(pixel(image, 1, 0), red);
  EXPECT_EQ(pixel(image, 3, 1), red);
  g_Vms.VmsFree(&image);
  // Shrunk to 4 by 3: every other column and row, from the corner.
  image = TrimViewImage(canvas.get(), TrimRect{0, 0, 7, 5}, 4, 3);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 3);
  const Bgr expected[3][4] = {{white, white, white, white}, {white, red, red, white}, {white, white, white, white}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(image, x, y), expected[y][x]) << x << "," << y;
  g_Vms.VmsFree(&image);
  EXPECT_EQ(TrimViewImage(canvas.get(), TrimRect{5, 0, 4, 3}, 304, 164), nullptr) << "an empty rectangle";
}

}  // namespace
