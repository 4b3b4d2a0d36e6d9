// The row callbacks of a read: pixels of every depth into a document's
// planes, one image with its alpha, or a shrinking preview; and every call
// that names something the target lacks refused without a write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/dib/packed_dib.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_read_calls.h"
#include "io/plugin/plug_shrink.h"
#include "tests/core/doc_fixture.h"

namespace {

// A palette whose entry k is (blue k, green 255 - k, red k / 2).
std::vector<PlugRgbQuad> Ramp() {
  // All 256 entries are filled whatever depth a test uses, so an entry copied past the end of a
  // smaller palette shows up as a non-zero blue.
  std::vector<PlugRgbQuad> palette(256);
  for (int k = 0; k < 256; ++k)
    palette[k] = {static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), static_cast<uint8_t>(k / 2), 0};
  return palette;
}

// Repeats the formula of Ramp in the order of Bgr, so index 200 is expected as blue 200, green 55,
// red 100.
Bgr RampColour(int k) { return {k, 255 - k, k / 2}; }

TEST(PlugReadCalls, EveryDepthIsExpandedIntoTheLayersColourPlane) {
  struct Case {
    int depth;
    // The row as a plug-in hands it over, packed from pixel x0 on and not from column 0: in the
    // 8-bit case the value 7 belongs to column 1.
    std::vector<uint8_t> data;
    // Both ends are inclusive, so a span holds x1 - x0 + 1 pixels.
    int x0, x1;
    std::vector<Bgr> expect;  // pixels x0..x1
  } cases[] = {
      // 1 bit: the most significant bit is the leftmost pixel.
      {1, {0xA0}, 0, 3, {RampColour(1), RampColour(0), RampColour(1), RampColour(0)}},
      // 4 bits, an odd span: the last pixel takes the high nibble.
      {4, {0x12, 0x30}, 0, 2, {RampColour(1), RampColour(2), RampColour(3)}},
      {8, {7, 200}, 1, 2, {RampColour(7), RampColour(200)}},
      {24, {1, 2, 3, 4, 5, 6}, 0, 1, {{1, 2, 3}, {4, 5, 6}}},
      // 32 bits still carry three bytes a pixel.
      {32, {9, 8, 7, 6, 5, 4}, 2, 3, {{9, 8, 7}, {6, 5, 4}}},
  };
  const std::vector<PlugRgbQuad> palette = Ramp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    DocCanvas canvas(4, 2);
    const int depths[1] = {c.depth};
    PlugReadScope scope(canvas.get(), 1, depths);
    ASSERT_TRUE(scope.Ready());
    const PlugReadCallbacks* cb = scope.Callbacks();
    // For a document the call answers with the layer's depth, also at 24 and 32 bits, where no
    // entry is copied.
    EXPECT_EQ(cb->setPalette(palette.data(), 0), c.depth);
    EXPECT_EQ(cb->putLine(1, c.x0, c.x1, c.data.data(), 0), 0);
    for (int x = c.x0; x <= c.x1; ++x) EXPECT_EQ(canvas.GetColor(0, x, 1), c.expect[x - c.x0]) << x;
    // Row 0 still has the white the canvas began with, which shows that the row number was
    // honoured.
    EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{255, 255, 255}));  // other rows untouched
    // 2, 16 or 256 entries reach the plane's palette, none beyond.
    const int entries = c.depth == 1 ? 2 : c.depth == 4 ? 16 : c.depth == 8 ? 256 : 0;
    // Byte 0 of an entry is its blue, which in the ramp equals the index. At 4 bits entry 15 must
    // read 15, while entry 16 must still be 0 and not the 16 the ramp holds there.
    const uint8_t(*table)[4] = canvas.Plane(0, kPlaneColor).colorTable;
    if (entries) { EXPECT_EQ(table[entries - 1][0], entries - 1); }
    if (entries < 256) { EXPECT_EQ(table[entries][0], 0); }
  }
}

// An unusable depth is no error to the plug-in: setPalette still answers 16 and putLine still
// answers 0, so only the canvas and its colour table can show that nothing was taken.
TEST(PlugReadCalls, AnUnusableDepthCopiesNoPaletteAndWritesNothing) {
  DocCanvas canvas(4, 1);
  const int depths[1] = {16};
  PlugReadScope scope(canvas.get(), 1, depths);
  const std::vector<PlugRgbQuad> palette = Ramp();
  // Zeros would come out as black, so a write would stand out against the white canvas.
  const uint8_t data[12] = {};
  EXPECT_EQ(scope.Callbacks()->setPalette(palette.data(), 0), 16);
  EXPECT_EQ(scope.Callbacks()->putLine(0, 0, 3, data, 0), 0);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(canvas.Plane(0, kPlaneColor).colorTable[1][0], 0);
}

TEST(PlugReadCalls, SpansReachingOutsideTheRowAreCut) {
  DocCanvas canvas(4, 1);
  const int depths[1] = {24};
  PlugReadScope scope(canvas.get(), 1, depths);
  // Pixels -2..1: the first two lie left of the row.
  const uint8_t data[12] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  // Cutting on the left must also skip the data of the lost pixels: columns -2 and -1 use up six
  // bytes, so column 0 starts at the seventh, which is 3.
  EXPECT_EQ(scope.Callbacks()->putLine(0, -2, 1, data, 0), 0);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{3, 3, 3}));
  EXPECT_EQ(canvas.GetColor(0, 1, 0), (Bgr{4, 4, 4}));
  EXPECT_EQ(canvas.GetColor(0, 2, 0), (Bgr{255, 255, 255}));
  // Pixels 3..6: only pixel 3 is in the row.
  EXPECT_EQ(scope.Callbacks()->putLine(0, 3, 6, data, 0), 0);
  // A cut on the right leaves the start of the data alone, so column 3 gets the first pixel, 1,
  // and the other three are dropped.
  EXPECT_EQ(canvas.GetColor(0, 3, 0), (Bgr{1, 1, 1}));
  // Wholly outside: nothing to write, and no harm.
  EXPECT_EQ(scope.Callbacks()->putLine(0, 10, 12, data, 0), 0);
}

TEST(PlugReadCalls, MasksGoToTheirPlanesByPlugInNumber) {
  DocCanvas canvas(3, 1);
  // The mask is filled with 9, a value absent from the data below, so an untouched pixel can be
  // told from a written one.
  const int mask = canvas.AddMask(0, 9);  // plane 2, the first mask
  ASSERT_EQ(mask, 2);
  const int depths[1] = {24};
  PlugReadScope scope(canvas.get(), 1, depths);
  const uint8_t data[3] = {10, 20, 30};
  const PlugReadCallbacks* cb = scope.Callbacks();
  // The flag is 0 as long as no mask row has come in; after the two accepted calls below it reads
  // 1.
  EXPECT_EQ(scope.MaskFlag(), 0);
  EXPECT_EQ(cb->putMask(0, 0, 2, data, 0, 1), 0);  // plug-in plane 1: the alpha
  EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, 2, 0), 30);
  EXPECT_EQ(cb->putMask(0, 1, 2, data, 0, 0), 0);  // plug-in plane 0: the first mask
  // The span starts at column 1, so that column takes the first byte, 10, and column 0 keeps its
  // 9.
  EXPECT_EQ(canvas.GetValue(0, 2, 1, 0), 10);
  EXPECT_EQ(canvas.GetValue(0, 2, 0, 0), 9);
  EXPECT_EQ(scope.MaskFlag(), 1);
  // Plug-in plane 2 is plane 3, which the layer lacks.
  EXPECT_EQ(cb->putMask(0, 0, 2, data, 0, 2), -1);
}

TEST(PlugReadCalls, ChannelsReplaceOneByteOfEachPixel) {
  DocCanvas canvas(3, 1, {50, 60, 70});
  const int depths[1] = {24};
  PlugReadScope scope(canvas.get(), 1, depths);
  const uint8_t data[3] = {1, 2, 3};
  // The channel number is the byte's place in a blue, green, red pixel. Column 1 takes the second
  // value, 2, as its red, and its blue 50 and green 60 stay.
  EXPECT_EQ(scope.Callbacks()->putChannel(0, 2, 0, 2, data, 0), 0);  // red
  EXPECT_EQ(canvas.GetColor(0, 1, 0), (Bgr{50, 60, 2}));
  // Channel 3 is accepted with 0 but changes no colour, unlike channel 4, which is refused as out
  // of range in the test of bad calls.
  EXPECT_EQ(scope.Callbacks()->putChannel(0, 3, 0, 2, data, 0), 0);  // the byte without colour
  EXPECT_EQ(canvas.GetColor(0, 1, 0), (Bgr{50, 60, 2}));
}

// Each call that names a layer, plane, channel or row the document lacks,
// or passes no data or an impossible span, gets -1 and changes nothing.
TEST(PlugReadCalls, BadCallsAreRefusedWithoutAWrite) {
  DocCanvas canvas(4, 2);
  const int depths[2] = {24, 24};
  PlugReadScope scope(canvas.get(), 2, depths);  // the reader reports two entries, the document has one
  const PlugReadCallbacks* cb = scope.Callbacks();
  // Large enough for the longest span below: -50000..3 is 50,004 pixels, or 150,012 bytes at 24
  // bits. The zeros differ from the white colour and the alpha of 255, so a stray write would be
  // seen.
  std::vector<uint8_t> data(3 * 100000, 0);
  const std::vector<PlugRgbQuad> palette = Ramp();
  // The calls run while the table is being initialised, so all of them have been made before the
  // first result is compared, and one look at the canvas afterwards covers them together. The span
  // from -50000 is refused for its length, although its end lies in the row; shorter spans that
  // reach outside are cut instead.
  struct Case {
    const char* what;
    int result;
  } cases[] = {
      {"putLine layer -1", cb->putLine(0, 0, 3, data.data(), -1)},
      {"putLine layer 1 (no such layer)", cb->putLine(0, 0, 3, data.data(), 1)},
      {"putLine layer 9", cb->putLine(0, 0, 3, data.data(), 9)},
      {"putLine row -1", cb->putLine(-1, 0, 3, data.data(), 0)},
      {"putLine row 2", cb->putLine(2, 0, 3, data.data(), 0)},
      {"putLine x0 > x1", cb->putLine(0, 3, 0, data.data(), 0)},
      {"putLine longer than any row", cb->putLine(0, -50000, 3, data.data(), 0)},
      {"putLine no data", cb->putLine(0, 0, 3, nullptr, 0)},
      {"putMask plane 7", cb->putMask(0, 0, 3, data.data(), 0, 7)},
      {"putMask plane -1", cb->putMask(0, 0, 3, data.data(), 0, -1)},
      {"putMask layer 1", cb->putMask(0, 0, 3, data.data(), 1, 1)},
      {"putMask row 5", cb->putMask(5, 0, 3, data.data(), 0, 1)},
      {"setPalette layer 3", cb->setPalette(palette.data(), 3)},
      {"setPalette no palette", cb->setPalette(nullptr, 0)},
      {"putChannel channel 4", cb->putChannel(0, 4, 0, 3, data.data(), 0)},
      {"putChannel channel -1", cb->putChannel(0, -1, 0, 3, data.data(), 0)},
      {"putChannel row 2", cb->putChannel(2, 0, 0, 3, data.data(), 0)},
      {"putChannel layer -2", cb->putChannel(0, 0, 0, 3, data.data(), -2)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, -1) << c.what;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(canvas.GetColor(0, x, y), (Bgr{255, 255, 255}));
      EXPECT_EQ(canvas.GetValue(0, kPlaneAlpha, x, y), 255);
    }
}

TEST(PlugReadCalls, ACallOutsideItsLoadIsRefused) {
  DocCanvas canvas(2, 1);
  const int depths[1] = {24};
  // Keeps the callback table beyond the scope that gave it, as a plug-in could that calls back
  // after its load has ended.
  const PlugReadCallbacks* late = nullptr;
  {
    PlugReadScope scope(canvas.get(), 1, depths);
    late = scope.Callbacks();
  }
  const uint8_t data[6] = {};
  EXPECT_EQ(late->putLine(0, 0, 1, data, 0), -1);
  // Nor does a document's table reach into a load of one image.
  c_Vms* colour = g_Vms.VmsCreate(2, 1, 24, 255, 1);
  {
    // While this load is open the old table must still answer -1, and only the table of this scope
    // may write to the image.
    PlugReadScope image(colour, nullptr, 24);
    EXPECT_EQ(late->putLine(0, 0, 1, data, 0), -1);
    EXPECT_EQ(image.Callbacks()->putLine(0, 0, 1, data, 0), 0);
  }
  g_Vms.VmsFree(&colour);
  EXPECT_EQ(canvas.GetColor(0, 0, 0), (Bgr{255, 255, 255}));
}

TEST(PlugReadCalls, OneImageTakesLayerZeroAndMultipliesItsAlpha) {
  c_Vms* colour = g_Vms.VmsCreate(2, 1, 24, 255, 1);
  c_Vms* alpha = g_Vms.VmsCreate(2, 1, 8, 255, 1);
  {
    PlugReadScope scope(colour, alpha, 24);
    const PlugReadCallbacks* cb = scope.Callbacks();
    const uint8_t half[2] = {128, 128};
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
    // Multiplying takes the alpha from 255 to 128, and the second call below gives 128 * 128 /
    // 255, about 64. Had the second row replaced the first, the value would have stayed 128.
    EXPECT_EQ(cb->putMask(0, 0, 1, half, 0, 2), 0);
    int value = 0;
    g_Vms.VmsGetPixel(alpha, 0, 0, &value);
    EXPECT_EQ(value, 128);
    EXPECT_EQ(cb->putMask(0, 0, 1, half, 0, 1), 0);  // planes 1 and 2 multiply into one alpha
    g_Vms.VmsGetPixel(alpha, 0, 0, &value);
    EXPECT_EQ(value, 64);
    // One image has no mask plane for plug-in plane 0 and no layer but 0, so this call and the
    // next get -1.
    EXPECT_EQ(cb->putMask(0, 0, 1, half, 0, 0), -1);
    EXPECT_EQ(cb->putLine(0, 0, 1, data, 1), -1);
    EXPECT_EQ(cb->putLine(0, 0, 1, data, 0), 0);
    EXPECT_EQ(scope.MaskFlag(), 1);
  }
  int r = 0, g = 0, b = 0;
  g_Vms.VmsGetPixelRGB(colour, 1, 0, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{4, 5, 6}));
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
}

TEST(PlugReadCalls, AnOuterLoadIsBackWhenAnInnerOneEnds) {
  // Both canvases start white, so the grey of 7 shows which of them the write reached.
  DocCanvas outer(2, 1), inner(2, 1);
  const int depths[1] = {24};
  const uint8_t data[6] = {7, 7, 7, 7, 7, 7};
  PlugReadScope first(outer.get(), 1, depths);
  { PlugReadScope second(inner.get(), 1, depths); }
  // The inner scope has ended here, and its end must make the outer load current again instead of
  // leaving none, or this call would get -1.
  EXPECT_EQ(first.Callbacks()->putLine(0, 0, 1, data, 0), 0);
  EXPECT_EQ(outer.GetColor(0, 1, 0), (Bgr{7, 7, 7}));
  EXPECT_EQ(inner.GetColor(0, 1, 0), (Bgr{255, 255, 255}));
}

// ---- previews -------------------------------------------------------------

Bgr PreviewPixel(PackedDib dib, uint64_t bytes, int x, int y) {
  // No colour has a component of -1, so a pixel that was not read cannot pass for an expected one.
  int r = -1, g = -1, b = -1;
  PackedDibGetRgb(dib, bytes, x, y, &r, &g, &b);
  return {b, g, r};
}

TEST(PlugPreview, APictureLargerThanThePreviewSideIsShrunkKeepingItsAspect) {
  // The longer side is brought down to 1024 and the other follows, rounded down: 2000 * 1024 /
  // 3000 is 682.67, giving 682. A side that would fall to 0, as in 30000 x 1, is held at 1, and a
  // picture that already fits keeps its size.
  struct Case {
    int width, height, tw, th;
  } cases[] = {{64, 48, 64, 48}, {1024, 1, 1024, 1}, {3000, 2000, 1024, 682}, {2000, 3000, 682, 1024},
               {30000, 1, 1024, 1}, {1, 30000, 1, 1024}};
  for (const Case& c : cases) {
    PlugShrink shrink;
    ASSERT_TRUE(shrink.Start(c.width, c.height)) << c.width << "x" << c.height;
    EXPECT_EQ(shrink.TargetWidth(), c.tw) << c.width << "x" << c.height;
    EXPECT_EQ(shrink.TargetHeight(), c.th) << c.width << "x" << c.height;
  }
}

TEST(PlugPreview, RowsAreAveragedIntoThePreviewAsTheyArrive) {
  PlugShrink shrink;
  ASSERT_TRUE(shrink.Start(4, 2, 2));  // 2 x 1: each preview pixel averages 2 x 2 pixels
  PlugReadScope scope(&shrink, 24);
  // The left preview pixel averages 0, 100, 100 and 200 to 100. The blue of the right one averages
  // 10, 10, 30 and 30 to 20.
  const uint8_t top[12] = {0, 0, 0, 100, 100, 100, 10, 20, 30, 10, 20, 30};
  const uint8_t bottom[12] = {100, 100, 100, 200, 200, 200, 30, 40, 50, 30, 40, 50};
  EXPECT_EQ(scope.Callbacks()->putLine(0, 0, 3, top, 0), 0);
  EXPECT_EQ(scope.Callbacks()->putLine(1, 0, 3, bottom, 0), 0);
  uint64_t bytes = 0;
  PackedDib dib = shrink.Finish(&bytes);
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(PreviewPixel(dib, bytes, 0, 0), (Bgr{100, 100, 100}));
  EXPECT_EQ(PreviewPixel(dib, bytes, 1, 0), (Bgr{20, 30, 40}));
  PackedDibFree(&dib);
}

// A transparent area of the file comes out white, also when the alpha rows
// arrive after all colour rows (as a layered file delivers its planes).
TEST(PlugPreview, AlphaCompositesOverWhiteWhateverTheOrderOfTheRows) {
  for (bool alphaFirst : {false, true}) {
    SCOPED_TRACE(alphaFirst);
    PlugShrink shrink;
    // The picture is within the preview side, so no averaging blurs the two alpha values.
    ASSERT_TRUE(shrink.Start(2, 2));
    PlugReadScope scope(&shrink, 24);
    const PlugReadCallbacks* cb = scope.Callbacks();
    // With black as the colour, white in the result can only come from the background: alpha 0
    // gives 255 and alpha 255 leaves 0.
    const uint8_t black[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t alpha[2] = {0, 255};
    auto colour = [&] {
      for (int y = 0; y < 2; ++y) EXPECT_EQ(cb->putLine(y, 0, 1, black, 0), 0);
    };
    auto masks = [&] {
      for (int y = 0; y < 2; ++y) EXPECT_EQ(cb->putMask(y, 0, 1, alpha, 0, 1), 0);
    };
    if (alphaFirst) {
      masks();
      colour();
    } else {
      colour();
      masks();
    }
    uint64_t bytes = 0;
    PackedDib dib = shrink.Finish(&bytes);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(PreviewPixel(dib, bytes, 0, 1), (Bgr{255, 255, 255}));
    EXPECT_EQ(PreviewPixel(dib, bytes, 1, 1), (Bgr{0, 0, 0}));
    PackedDibFree(&dib);
  }
}

TEST(PlugPreview, IndexedRowsGoThroughThePaletteAndPlanarRowsByChannel) {
  PlugShrink shrink;
  ASSERT_TRUE(shrink.Start(2, 1));
  {
    PlugReadScope scope(&shrink, 8);
    const std::vector<PlugRgbQuad> palette = Ramp();
    const uint8_t indices[2] = {3, 250};
    // A preview answers 0 here, where a document answers with the depth.
    EXPECT_EQ(scope.Callbacks()->setPalette(palette.data(), 0), 0);
    EXPECT_EQ(scope.Callbacks()->putLine(0, 0, 1, indices, 0), 0);
    EXPECT_EQ(scope.Callbacks()->putChannel(0, 0, 0, 1, indices, 0), 0);  // not at 8 bits
  }
  uint64_t bytes = 0;
  PackedDib dib = shrink.Finish(&bytes);
  // Index 250 becomes blue 250, green 5, red 125.
  EXPECT_EQ(PreviewPixel(dib, bytes, 1, 0), RampColour(250));
  PackedDibFree(&dib);

  PlugShrink planar;
  ASSERT_TRUE(planar.Start(2, 1));
  {
    PlugReadScope scope(&planar, 24);
    // One row for each channel, so a pixel is complete only after three calls: pixel 1 collects
    // the second value of each, 11, 21 and 31.
    const uint8_t values[3][2] = {{10, 11}, {20, 21}, {30, 31}};
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(scope.Callbacks()->putChannel(0, channel, 0, 1, values[channel], 0), 0);
    EXPECT_EQ(scope.Callbacks()->putLine(5, 0, 1, values[0], 0), -1);  // no such row
  }
  // Finish writes the length of the new block into the same variable, so the first preview had to
  // be read before this call.
  dib = planar.Finish(&bytes);
  EXPECT_EQ(PreviewPixel(dib, bytes, 1, 0), (Bgr{11, 21, 31}));
  PackedDibFree(&dib);
}

}  // namespace
