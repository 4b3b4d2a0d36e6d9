// The brush sources: one row of each kind, and the images they paint from.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/layer_io.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "core/base/color_models.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tests/tools/tool_frame_recorder.h"
#include "res/ids.h"
#include "tools/select/sel_mask.h"
#include "tools/stroke/paint_rand.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/pen_src.h"
#include "tools/tone/tone.h"

namespace {

// The tests ask PenSrcRow for one row of brush source at a time and compare the colour, alpha and
// mask bytes it returns. The fixture's canvas holds a colour ramp that encodes the coordinates, so
// a returned colour tells which pixel was read. In the mask, 0 lets the source paint and 255 keeps
// the layer as it is. Much of the input travels through shared state such as g_AppState.paint,
// g_ToneMask and the clone offset, so a test sets that state before it asks for a row. The smudge
// and rotate pens also depend on call order: a row asked for at dab 0 is captured, and a later dab
// reads the capture. Further down, random layers are checked against a slow model that works point
// by point.
constexpr int kW = 40, kH = 20;

// The colour of the test layer at a point: red follows x, green follows y.
Bgr Ramp(int x, int y) { return Bgr{7, y * 10, x * 5}; }

// What one PenSrcRow call gave back. Colour takes four bytes a pixel in the order blue, green,
// red, with the fourth not compared here; alpha and mask take one byte a pixel.
struct SrcRow {
  std::vector<uint8_t> colour, alpha, mask;
  // A value the call has to replace, since the tests compare it with the kSrc constants after a
  // row that paints.
  int kind = -1;
  int result = 0;
  Bgr At(int i) const { return Bgr{colour[i * 4], colour[i * 4 + 1], colour[i * 4 + 2]}; }
};

class SrcTest : public ::testing::Test {
 protected:
  // On 40 by 20 pixels the ramp reaches red 39 * 5 = 195 and green 19 * 10 = 190, so no channel
  // overflows a byte and neighbouring pixels differ. A larger canvas would need smaller steps.
  SrcTest() : canvas(kW, kH) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) canvas.SetColor(0, x, y, Ramp(x, y));
  }
  // Puts the shared paint state at a known start: the colour plane of layer 0, no tiling offset,
  // first dab, no fill. The three brush channels differ, so a swap of red and blue shows up as
  // something other than Bgr{30, 20, 10}.
  void SetUp() override {
    canvas->curPlane = 0;
    PaintState& p = g_AppState.paint;
    p.patternMode = 0;
    p.dabCounter = 0;
    p.CurColor.r = 10;
    p.CurColor.g = 20;
    p.CurColor.b = 30;
    g_AppState.fillMode = 0;
    // With no tone shape chosen the mask comes from the source alone; the rainbow test turns one
    // on later.
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
  }

  // Asks for the pixels x0 to x1, both included, of row y. The last four arguments are the dab's
  // footprint, also inclusive, and matter to pens that place or average by it. The dab counter is
  // left alone, so a test that needs capture and lay-down steps has to set it between calls.
  SrcRow Row(int kind, int y, int x0, int x1, int l = 0, int t = 0, int r = 9, int b = 9) {
    g_AppState.paint.PenKind = kind;
    SrcRow row;
    const size_t n = static_cast<size_t>(x1 - x0 + 1);
    // The filler 0xEE shows which bytes the call left untouched; the off-canvas cases rely on it.
    row.colour.assign(n * 4, 0xEE);
    row.alpha.assign(n, 0xEE);
    row.mask.assign(n, 0xEE);
    row.result = PenSrcRow(canvas.get(), row.colour.data(), row.alpha.data(), row.mask.data(), y, x0, x1, l, t, r, b,
                           &row.kind);
    return row;
  }

  // Declared before the canvas, so it is constructed first and destroyed last, after the canvas is
  // gone.
  PaintGuard guard;
  DocCanvas canvas;
};

TEST_F(SrcTest, ColourEraserAndTheKindsWithoutASource) {
  SrcRow row = Row(kPenColour, 3, 2, 5);
  ASSERT_EQ(row.result, 1);
  EXPECT_EQ(row.kind, kSrcPaint);
  for (int i = 0; i < 4; ++i) {
    // The brush colour set as r 10, g 20, b 30 comes out in the byte order of the buffer.
    EXPECT_EQ(row.At(i), (Bgr{30, 20, 10}));
    EXPECT_EQ(row.mask[i], 0);
  }
  row = Row(kPenEraser, 3, 2, 5);
  EXPECT_EQ(row.kind, kSrcAlphaMove);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(row.At(i), Ramp(2 + i, 3)) << "the eraser keeps the colour";
    EXPECT_EQ(row.alpha[i], 0);
    EXPECT_EQ(row.mask[i], 0);
  }
  for (int kind : {int{kPenGradation}, 14, 19, int{kPenTexture}, int{kPenLayer}, int{kPenClipboard}})
    EXPECT_EQ(Row(kind, 3, 2, 5).result, 0) << "kind " << kind << " paints nothing";
  // Rows off the canvas are not written at all.
  for (auto [y, x0, x1] : {std::tuple{-1, 0, 3}, {kH, 0, 3}, {2, kW, kW + 3}, {2, -9, -1}}) {
    // The four spans lie above, below, right and left of the canvas. Besides the result 0, the
    // filler must survive in the mask, so a caller cannot take the buffers as filled.
    const SrcRow off = Row(kPenColour, y, x0, x1);
    EXPECT_EQ(off.result, 0);
    EXPECT_EQ(off.mask[0], 0xEE);
  }
}

TEST_F(SrcTest, BlurAveragesTheFivePoints) {
  const SrcRow row = Row(kPenBlur, 5, 3, 3);
  EXPECT_EQ(row.kind, kSrcAlphaMove);
  // The reds at x 2, 4, 3, 3, 3 are 10, 20, 15, 15, 15; their sum 75 plus 2 for rounding, divided
  // by 5, is 15, the red of the centre.
  EXPECT_EQ(row.At(0), Ramp(3, 5)) << "the mean of a linear ramp is its centre";
  EXPECT_EQ(row.alpha[0], 255);
  // At the corner the clamped points repeat the edge pixel.
  const SrcRow corner = Row(kPenBlur, 0, 0, 0);
  // Only the right neighbour has red, 5, as the points left of and above the corner fall back on
  // the corner itself. Five plus the rounding 2 over 5 gives 1.
  EXPECT_EQ(corner.At(0).r, (0 + 5 + 0 + 0 + 0 + 2) / 5);
}

TEST_F(SrcTest, SmudgeCapturesThenLaysDown) {
  // At dab 0 the row is stored by its place in the footprint 2..6 by 4..8; here that is footprint
  // row 0, columns 0 to 4.
  SrcRow row = Row(kPenSmudge, 4, 2, 6, 2, 4, 6, 8);
  EXPECT_EQ(row.kind, kSrcPaint);
  EXPECT_EQ(row.mask, std::vector<uint8_t>(5, 255)) << "the capture step paints nothing";
  g_AppState.paint.dabCounter = 1;
  // The next dab, one pixel to the right: the captured row at the same
  // place in the footprint.
  row = Row(kPenSmudge, 4, 3, 7, 3, 4, 7, 8);
  EXPECT_EQ(row.kind, kSrcAlphaMove);
  for (int i = 0; i < 5; ++i) {
    // The footprint has moved from x 2 to x 3, so pixel 3 + i receives what was captured at 2 + i:
    // the colour is dragged one pixel along.
    EXPECT_EQ(row.At(i), Ramp(2 + i, 4)) << i;
    EXPECT_EQ(row.mask[i], 0);
  }
  // Rows the capture did not reach are not laid down.
  row = Row(kPenSmudge, 6, 3, 7, 3, 4, 7, 8);
  // Row 6 is footprint row 2, but only row 0 was captured at dab 0, so the mask keeps the layer.
  EXPECT_EQ(row.mask, std::vector<uint8_t>(5, 255));
  // A footprint above 290 pixels paints nothing.
  EXPECT_EQ(Row(kPenSmudge, 4, 0, 3, 0, 0, 300, 8).result, 0);
}

TEST_F(SrcTest, RotateReadsTheCaptureTurned) {
  g_AppState.paint.dabCounter = 0;
  // The whole 9 by 9 footprint has to be captured before any turned read, because a turned pixel
  // can come from another row. Both directions below read this one capture.
  for (int y = 0; y <= 8; ++y) Row(kPenRotR, y, 0, 8, 0, 0, 8, 8);
  g_AppState.paint.dabCounter = 1;
  const SrcRow centre = Row(kPenRotR, 4, 4, 4, 0, 0, 8, 8);
  EXPECT_EQ(centre.At(0), Ramp(4, 4)) << "the centre stays";
  // The pixel sits 4 to the right of the centre (4, 4). Turned by 20 degrees its offset is about
  // 3.76 across and 1.37 up or down, which rounds to 4 and 1, so the column stays 8 and only the
  // row tells the directions apart.
  const SrcRow right = Row(kPenRotR, 4, 8, 8, 0, 0, 8, 8);
  const SrcRow left = Row(kPenRotL, 4, 8, 8, 0, 0, 8, 8);
  // (4, 0) turned by +20 degrees reads (4, -1) relative: row 3; by -20 row 5.
  EXPECT_EQ(right.At(0), Ramp(8, 3));
  EXPECT_EQ(left.At(0), Ramp(8, 5));
}

TEST_F(SrcTest, StirAndNoiseDrawFromTheSequence) {
  PaintRandSeed(11);
  const SrcRow stir = Row(kPenStir, 10, 5, 5);
  PaintRandSeed(11);
  // The same seed replays the two draws, the first for x and the second for y; drawing them the
  // other way round would predict another pixel. Each offset runs from -32 to 31, so from x 5 the
  // raw range is -27 to 36 and the clamp is needed at the left edge.
  const int r1 = PaintRand() % 64, r2 = PaintRand() % 64;
  const int sx = std::clamp(5 + r1 - 32, 0, kW - 1), sy = std::clamp(10 + r2 - 32, 0, kH - 1);
  EXPECT_EQ(stir.At(0), Ramp(sx, sy));
  // Noise stays within 0..255: a bright canvas gets at most 255.
  for (int x = 0; x < kW; ++x) canvas.SetColor(0, x, 2, Bgr{250, 250, 250});
  PaintRandSeed(3);
  const SrcRow noise = Row(kPenNoise, 2, 0, kW - 1);
  EXPECT_EQ(noise.kind, kSrcPaint);
  bool changed = false;
  for (int i = 0; i < kW; ++i) {
    const Bgr p = noise.At(i);
    for (int c : {p.b, p.g, p.r}) {
      // Noise may take at most 16 away, so 234 is the floor. A sum that wrapped past 255 would
      // come back as a small number and fail here.
      EXPECT_GE(c, 250 - 16);
      EXPECT_LE(c, 255);
    }
    changed = changed || p.r != 250;
  }
  // The range check alone would pass for a plain copy of the canvas; at least one red value must
  // really have moved.
  EXPECT_TRUE(changed);
}

TEST_F(SrcTest, AverageOfTheFootprint) {
  // The 3 by 3 footprint has reds 0, 5, 10 and greens 0, 10, 20 with means 5 and 10, which is the
  // ramp at (1, 1). The whole row gets that one mean.
  const SrcRow row = Row(kPenAverage, 1, 0, 2, 0, 0, 2, 2);
  EXPECT_EQ(row.kind, kSrcAlphaMove);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(row.At(i), Ramp(1, 1));
    EXPECT_EQ(row.alpha[i], 255);
    EXPECT_EQ(row.mask[i], 0);
  }
}

TEST_F(SrcTest, CloneCopiesFromTheOffsetInsideTheLayer) {
  PenCloneSrcX = 10;
  PenCloneSrcY = 0;
  const SrcRow row = Row(kPenClone, 3, 25, 34);
  EXPECT_EQ(row.kind, kSrcKeepAlpha);
  for (int i = 0; i < 10; ++i) {
    const int x = 25 + i;
    // The source column is x + 10, so x 25 to 29 read columns 35 to 39 and x 30 to 34 would read
    // beyond column 39.
    if (x + 10 < kW) {
      EXPECT_EQ(row.At(i), Ramp(x + 10, 3));
      EXPECT_EQ(row.mask[i], 0);
    } else {
      EXPECT_EQ(row.mask[i], 255) << "beyond the layer's right edge nothing is painted";
    }
    EXPECT_EQ(row.alpha[i], 255);
  }
  // A half-transparent source lets half the copy through.
  canvas.SetValue(0, 1, 12, 3, 100);
  // Pixel 2 reads column 12, whose alpha is 100, and the mask is the complement: 255 - 100 = 155.
  EXPECT_EQ(Row(kPenClone, 3, 2, 2).mask[0], 155);
}

TEST_F(SrcTest, PatternTilesOrStampsAndItsAlphaLimitsIt) {
  PaintState& p = g_AppState.paint;
  p.patternImage = g_Vms.VmsCreate(100, 4, 24, 0, 1);
  // The red of pattern row 1 is its column number, so a painted red names the column it came from.
  // The rows asked for below, 5 in tile mode and 8 with a dab top of 7, both land on this row.
  for (int x = 0; x < 100; ++x) g_Vms.VmsSetPixelRGB(p.patternImage, x, 1, x, 0, 0);
  // Tile mode: row y mod height, the column of x0 mod width.
  {
    // The fixture's canvas is only 40 wide, too narrow for a span that starts at 250 and passes
    // the pattern's width of 100 twice.
    DocCanvas big(400, 8);
    big->curPlane = 0;
    g_AppState.paint.PenKind = kPenColour;
    std::vector<uint8_t> colour(4 * 4), alpha(4), mask(4);
    int kind = -1;
    ASSERT_EQ(PenSrcRow(big.get(), colour.data(), alpha.data(), mask.data(), 5, 250, 253, 0, 0, 0, 0, &kind), 1);
    EXPECT_EQ(colour[2], 50) << "x0 = 250 starts at pattern column 50";
    EXPECT_EQ(colour[3 * 4 + 2], 53);
    EXPECT_EQ(mask[0], 0) << "no pattern alpha: the whole pattern paints";
    // A dab over the left edge wraps to the pattern's last columns.
    ASSERT_EQ(PenSrcRow(big.get(), colour.data(), alpha.data(), mask.data(), 5, -2, 1, -2, 0, 1, 0, &kind), 1);
    // Column -2 wraps to 98, and the third pixel, x 0, is column 0 again. A plain remainder in C++
    // would give -2 here, so the wrap has to handle negative values.
    EXPECT_EQ(colour[2], 98);
    EXPECT_EQ(colour[2 * 4 + 2], 0);
  }
  // Stamp mode: the pattern's top-left on the dab's.
  p.patternMode = 1;
  // The dab starts at (3, 7), so row 8 is pattern row 1 and x 3 to 5 are columns 0 to 2. Tiling
  // would have given row 0 and columns 3 to 5.
  SrcRow row = Row(kPenColour, 8, 3, 5, 3, 7, 9, 9);
  EXPECT_EQ(row.At(0).r, 0);
  EXPECT_EQ(row.At(2).r, 2);
  // A pattern pixel of alpha 0 leaves the layer unchanged.
  p.patternMode = 0;
  p.patternAlpha = g_Vms.VmsCreate(100, 4, 8, 255, 1);
  g_Vms.VmsSetPixel(p.patternAlpha, 4, 1, 0);
  row = Row(kPenColour, 5, 3, 5);
  // Row 5 is pattern row 1 and the middle pixel is column 4, the one whose alpha was cleared.
  EXPECT_EQ(row.mask, (std::vector<uint8_t>{0, 255, 0}));
}

TEST_F(SrcTest, RainbowHueFollowsTheDabCounterAndTheGradation) {
  SrcRow row = Row(kPenRainbow, 2, 0, 3, 0, 0, 3, 3);
  EXPECT_EQ(row.At(0), (Bgr{0, 0, 255})) << "the first dab is red";
  EXPECT_EQ(row.mask, std::vector<uint8_t>(4, 0)) << "with no shape on it paints fully";
  g_AppState.paint.dabCounter = 300;
  row = Row(kPenRainbow, 2, 0, 0, 0, 0, 3, 3);
  int r, g, b;
  // The hue wraps after 256 dabs, so dab 300 has hue 44.
  HsvToRgb(300 % 256, 255, 255, &r, &g, &b, 1);
  EXPECT_EQ(row.At(0), (Bgr{b, g, r}));
  g_ToneMask.Choice[ToneLeftRight] = 1;
  row = Row(kPenRainbow, 2, 0, 3, 0, 0, 3, 3);
  // The footprint is four wide, and column i paints with 255 * i / 4 rounded down: 0, 63, 127,
  // 191. The mask holds what is left of 255.
  EXPECT_EQ(row.mask, (std::vector<uint8_t>{255, 255 - 63, 255 - 127, 255 - 191}));
}

TEST_F(SrcTest, OnlyAFillKeepsToTheSelection) {
  SelMaskAlloc(canvas.get(), 1);
  SelMaskFill(canvas.get(), 1);
  EXPECT_EQ(Row(kPenColour, 3, 0, 3).mask, std::vector<uint8_t>(4, 0)) << "a freehand stroke crosses the selection";
  // Both rows see the same selection mask, so the fill mode alone makes the difference.
  g_AppState.fillMode = 1;
  EXPECT_EQ(Row(kPenColour, 3, 0, 3).mask, std::vector<uint8_t>(4, 255));
  SelMaskFree(canvas.get());
}

TEST_F(SrcTest, ProtectMasksLimitEverySource) {
  const int plane = canvas.AddMask(0, 0);
  // With protectSet the mask's own value becomes the protection, so the 200 written at (3, 3)
  // appears unchanged in the row's mask.
  canvas.Plane(0, plane).protectSet = 1;
  canvas.SetValue(0, plane, 3, 3, 200);
  EXPECT_EQ(Row(kPenColour, 3, 2, 4).mask, (std::vector<uint8_t>{0, 200, 0}));
  // The sampling sources pass a protected pixel over: the blur above it
  // averages four points.
  const SrcRow blur = Row(kPenBlur, 2, 3, 3);
  // The point below, (3, 3), is protected and drops out of both the sum and the divisor. Green
  // gives 72 / 4 = 18, whereas five points would give 20; red is 15 either way, so green is the
  // telling channel.
  EXPECT_EQ(blur.At(0).g, (20 + 20 + 20 + 10 + 2) / 4);
  EXPECT_EQ(blur.At(0).r, (10 + 20 + 15 + 15 + 2) / 4);
}

TEST_F(SrcTest, PatternPlaceAndSnapshotCopyThePlane) {
  DocCanvas canvas2(30, 20, Bgr{255, 255, 255}, 255);
  const int layer = canvas2.AddLayer(5, 4, 10, 6, Bgr{1, 2, 3}, 128);
  // A plane index is the layer times 8 plus the plane number, and plane 0 holds the colour.
  canvas2->curPlane = layer * 8;
  PaintState& p = g_AppState.paint;
  p.patternImage = g_Vms.VmsCreate(10, 6, 24, 77, 1);
  p.patternMode = 1;
  PenPatternPlace(canvas2.get());
  ASSERT_NE(p.patternImage, nullptr);
  // The stamp becomes an image as wide as the canvas with the pattern drawn at the layer's place,
  // so tiling from the origin now puts it where it belongs.
  EXPECT_EQ(p.patternMode, 0);
  EXPECT_EQ(p.patternImage->width, 30);
  int r = -1, g = -1, b = -1, a = -1;
  g_Vms.VmsGetPixelRGB(p.patternImage, 5, 4, &r, &g, &b);
  EXPECT_EQ(r, 77) << "placed at the plane's position";
  g_Vms.VmsGetPixelRGB(p.patternImage, 4, 4, &r, &g, &b);
  EXPECT_EQ(r, 0);
  ASSERT_NE(p.patternAlpha, nullptr);
  // The layer covers x 5 to 14 and y 4 to 9, so (14, 9) is its last pixel and x 15 is already
  // outside, where the alpha is 0.
  g_Vms.VmsGetPixel(p.patternAlpha, 14, 9, &a);
  EXPECT_EQ(a, 128) << "the layer alpha limits the pattern";
  g_Vms.VmsGetPixel(p.patternAlpha, 15, 9, &a);
  EXPECT_EQ(a, 0);

  PenSnapshot(canvas2.get());
  ASSERT_NE(p.snapshotImage, nullptr);
  ASSERT_NE(p.snapshotAlpha, nullptr);
  EXPECT_EQ(p.snapshotImage->width, 10);
  EXPECT_EQ(p.snapshotX, 5);
  EXPECT_EQ(p.snapshotY, 4);
  // The snapshot also records which images it was copied from; the pointers are compared, not the
  // pixels.
  EXPECT_EQ(p.snapshotColorPlane, canvas2.Plane(layer, 0).image);
  EXPECT_EQ(p.snapshotAlphaPlane, canvas2.Plane(layer, 1).image);
  // A mask plane's snapshot has no alpha.
  const int mask = canvas2.AddMask(layer, 9);
  canvas2->curPlane = layer * 8 + mask;
  PenSnapshot(canvas2.get());
  // The alpha of the earlier snapshot must not survive, or it would be paired with a mask plane it
  // does not belong to.
  EXPECT_EQ(p.snapshotAlpha, nullptr);
  EXPECT_EQ(p.snapshotAlphaPlane, nullptr);

  // Set to a non-zero value first, so that the reset is visible below.
  g_EnvData.patternSource = 1;
  PenSrcClear();
  EXPECT_EQ(p.patternImage, nullptr);
  EXPECT_EQ(p.patternAlpha, nullptr);
  EXPECT_EQ(p.snapshotImage, nullptr);
  EXPECT_EQ(g_EnvData.patternSource, 0);
  // Every reader copes with the images gone.
  canvas->curPlane = 0;
  EXPECT_EQ(Row(kPenColour, 2, 0, 2).At(0), (Bgr{30, 20, 10}));
}

// Freeing the sources leaves the brush, which would paint from them, for
// the layer tool; another tool stays.
TEST(PenSrcClear, TheBrushGivesWayToTheLayerTool) {
  PaintGuard guard;
  struct Case {
    int tool;
    std::vector<int> presses;
  } cases[] = {{CMD_TOOL_BRUSH, {CMD_TOOL_LAYER}}, {CMD_TOOL_LAYER, {}}, {CMD_TOOL_BRUSH + 1, {}}};
  for (const Case& c : cases) {
    // A new recorder for each case keeps the presses of one from counting in the next.
    ToolFrameRecorder frame;
    g_AppState.paint.ToolId = c.tool;
    PenSrcClear();
    EXPECT_EQ(frame.Presses(), c.presses) << c.tool;
  }
}

// The sampling sources read the layer a row at a time; what they make must
// be what the rule point by point makes: each point's colour clamped into
// the plane, the layer alpha there, and nothing where a mask protects the
// unclamped point.
struct PointSample {
  // Stays false for a protected point, which then counts neither in a sum nor in its divisor.
  bool usable = false;
  int b = 0, g = 0, r = 0, a = 0;
};

PointSample SampleAt(CanvData* canvas, int x, int y) {
  PointSample p;
  const bool colour = PlaneNumberOf(canvas->curPlane) == kPlaneColor;
  if (colour) {
    int protect = 0;
    g_LayerIo.LayerGetProtectPixel(canvas, x, y, PlaneIndexOf(PlaneLayerOf(canvas->curPlane), 0), &protect);
    // Any protection above 0 rules the point out as a source, even a faint one; strength matters
    // only for the pixel being painted.
    if (protect > 0) return p;
  }
  g_LayerIo.PlaneGetPixel(canvas, x, y, &p.r, &p.g, &p.b);
  if (colour) g_LayerIo.LayerGetPlanePixelClamped(canvas, x, y, kPlaneAlpha, &p.a);
  p.usable = true;
  return p;
}

// A layer placed off the canvas's corner with random colours and alpha, a
// mask that protects where set, one that protects where clear and one
// disabled, all with random values.
class SampledLayer {
 public:
  explicit SampledLayer(std::mt19937& random) : canvas(30, 24) {
    // The layer covers x -3 to 21 and y 2 to 20 of a 30 by 24 canvas, so spans can cross each of
    // its edges.
    layer = canvas.AddLayer(-3, 2, 25, 19, Bgr{0, 0, 0}, 0);
    const int set = canvas.AddMask(layer, 0), clear = canvas.AddMask(layer, 255), off = canvas.AddMask(layer, 0);
    canvas.Plane(layer, set).protectSet = 1;
    canvas.Plane(layer, clear).protectClear = 1;
    canvas.Plane(layer, off).protectSet = 1;
    canvas.Plane(layer, off).maskDisabled = 1;
    masks = {set, clear, off};
    // About one value in four is random and the rest are the given one, which protects nothing: 0
    // for the first mask, 255 for the second. Fully random masks would leave hardly any usable
    // points.
    auto value = [&](int rare) { return random() % 4 == 0 ? static_cast<int>(random() % 256) : rare; };
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 25; ++x) {
        canvas.SetColor(layer, x, y, Bgr{int(random() % 256), int(random() % 256), int(random() % 256)});
        canvas.SetValue(layer, kPlaneAlpha, x, y, static_cast<int>(random() % 256));
        canvas.SetValue(layer, set, x, y, value(0));
        canvas.SetValue(layer, clear, x, y, value(255));
        canvas.SetValue(layer, off, x, y, static_cast<int>(random() % 256));
      }
  }
  DocCanvas canvas;
  int layer = 0;
  std::vector<int> masks;
};

TEST(SampledSources, BlurAndSmudgeMatchThePointRuleOnRandomLayers) {
  PaintGuard guard;
  std::mt19937 random(33);
  for (int round = 0; round < 6; ++round) {
    SampledLayer s(random);
    CanvData* canvas = s.canvas.get();
    // The colour plane, then a mask plane (8 bits, no alpha, no protect).
    canvas->curPlane = PlaneIndexOf(s.layer, round % 3 == 2 ? s.masks[0] : kPlaneColor);
    for (int trial = 0; trial < 40; ++trial) {
      const int y = static_cast<int>(random() % 24);
      // Spans start from -6 to 29 and are 1 to 12 pixels long, so some begin off the canvas or run
      // past its right edge.
      const int x0 = static_cast<int>(random() % 36) - 6, x1 = x0 + static_cast<int>(random() % 12);
      const size_t n = static_cast<size_t>(x1 - x0 + 1);
      std::vector<uint8_t> colour(n * 4, 0xEE), alpha(n, 0xEE), mask(n, 0xEE);
      int kind = -1;
      g_AppState.paint.PenKind = kPenBlur;
      // A row the source declines leaves nothing to compare, and the smudge check for it is
      // skipped as well.
      if (!PenSrcRow(canvas, colour.data(), alpha.data(), mask.data(), y, x0, x1, 0, 0, 0, 0, &kind)) continue;
      std::vector<uint8_t> protect(n, 0);
      if (PlaneNumberOf(canvas->curPlane) == kPlaneColor)
        g_LayerIo.LayerGetProtectRow(canvas, y, x0, x1, protect.data(), PlaneIndexOf(s.layer, 0));
      for (size_t i = 0; i < n; ++i) {
        const int x = x0 + static_cast<int>(i);
        int sum[4] = {0, 0, 0, 0}, used = 0;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, 0}, {0, -1}, {0, 1}}) {
          const PointSample p = SampleAt(canvas, x + dx, y + dy);
          if (!p.usable) continue;
          sum[0] += p.b;
          sum[1] += p.g;
          sum[2] += p.r;
          sum[3] += p.a;
          ++used;
        }
        // With no usable point there is no colour to paint, so the mask is 255; otherwise it is
        // the protection of the pixel itself.
        ASSERT_EQ(mask[i], used ? protect[i] : 255) << "blur at " << x << ", " << y;
        if (!used) continue;
        // Half the divisor is added to round to nearest: with three points and a sum of 11, (11 +
        // 1) / 3 is 4.
        for (int c = 0; c < 3; ++c) ASSERT_EQ(colour[i * 4 + c], (sum[c] + used / 2) / used) << x << ", " << y;
        ASSERT_EQ(alpha[i], (sum[3] + used / 2) / used) << x << ", " << y;
      }

      // A smudge capture of a footprint around the span, then each of its
      // pixels laid down at the same place.
      const int l = x0 - static_cast<int>(random() % 3), t = y - static_cast<int>(random() % 3);
      const int r = x1 + static_cast<int>(random() % 3), b = y + 2;
      g_AppState.paint.PenKind = kPenSmudge;
      // An even counter captures and the odd one after it lays down, so trial 3 uses 6 and 7. The
      // footprint is the same in both calls, so each pixel should get its own colour back.
      g_AppState.paint.dabCounter = 2 * trial;
      PenSrcRow(canvas, colour.data(), alpha.data(), mask.data(), y, x0, x1, l, t, r, b, &kind);
      g_AppState.paint.dabCounter = 2 * trial + 1;
      ASSERT_TRUE(PenSrcRow(canvas, colour.data(), alpha.data(), mask.data(), y, x0, x1, l, t, r, b, &kind));
      for (size_t i = 0; i < n; ++i) {
        const int x = x0 + static_cast<int>(i);
        const PointSample p = SampleAt(canvas, x, y);
        if (!p.usable) {
          // A pixel protected at capture time has nothing stored, so nothing may be laid down
          // there.
          ASSERT_EQ(mask[i], 255) << "smudge at " << x << ", " << y;
          continue;
        }
        ASSERT_EQ(mask[i], protect[i]) << "smudge at " << x << ", " << y;
        ASSERT_EQ((Bgr{colour[i * 4], colour[i * 4 + 1], colour[i * 4 + 2]}), (Bgr{p.b, p.g, p.r})) << x << ", " << y;
        ASSERT_EQ(alpha[i], p.a) << x << ", " << y;
      }
    }
  }
}


TEST(CloneSource, AShiftDragSetsTheOffsetAtTheZoom) {
  PaintGuard guard;
  DocCanvas canvas(20, 20);
  canvas->zoom = 200;
  RecordingHost host;
  {
    ScriptedInput input({{500, 400}, {480, 410}, {480, 410}, {470, 421}});
    EXPECT_EQ(PenCloneSetSource(canvas.get()), 1);
  }
  // The offset is the start minus the end, scaled by the zoom: (500 - 470) / 2 = 15 and (400 -
  // 421) / 2 = -10.5, cut towards zero to -10.
  EXPECT_EQ(PenCloneSrcX, 15) << "30 screen pixels at 200 per cent";
  EXPECT_EQ(PenCloneSrcY, -10);
  // The dotted line was drawn and removed for every position it showed.
  EXPECT_EQ(host.Lines().size() % 2, 0u);
  EXPECT_EQ(PenCloneSetSource(nullptr), 0);
}


TEST(TextureSource, TilesTheCanvasFromItsOrigin) {
  PaintGuard guard;
  DocCanvas canvas(20, 10);
  canvas->curPlane = 0;
  g_AppState.paint.PenKind = kPenTexture;
  DibRec* texture = g_DibRec.Create(4, 3, 8);
  ASSERT_NE(texture, nullptr);
  // Tens give the column and units the row, so each texel's value names its place.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g_DibRec.PutPixel8(texture, x, y, 10 * x + y);
  g_PenWork.texture = texture;
  std::vector<uint8_t> colour(6 * 4), alpha(6), mask(6, 0xEE);
  int kind = -1;
  ASSERT_EQ(PenSrcRow(canvas.get(), colour.data(), alpha.data(), mask.data(), 4, 2, 7, 0, 0, 0, 0, &kind), 1);
  EXPECT_EQ(kind, kSrcPaint);
  // Row 4 is texture row 1; columns 2..7 are texture columns 2, 3, 0, 1, 2, 3,
  // grey through the palette.
  const int want[6] = {21, 31, 1, 11, 21, 31};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(colour[i * 4], want[i]) << i;
    EXPECT_EQ(colour[i * 4 + 2], want[i]) << i;
    EXPECT_EQ(mask[i], 0);
  }
  // The pointer is taken out of the shared state before the image is freed, so that no later row
  // reads a freed texture.
  g_PenWork.texture = nullptr;
  g_DibRec.Free(&texture);
}

}  // namespace
