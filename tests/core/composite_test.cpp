// Compositing: the ten blend modes, the layer weight, white outside the
// layers, the raw base, the combined alpha and the two display overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/base/color_models.h"
#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "tests/core/doc_fixture.h"

namespace {

// The pixel (0, 0) of the composite of a base of colour below with one
// canvas-sized layer over it.
Bgr Over(Bgr below, Bgr layer, int alpha, int mode, int transparency = 0) {
  // The base is opaque unless told otherwise, so the result depends only on the layer's colour,
  // alpha, mode and transparency.
  DocCanvas doc(2, 1, below);
  doc.AddLayer(0, 0, 2, 1, layer, alpha, mode, transparency);
  // The corners are inclusive, so (0, 0) to (1, 0) is two pixels. The last two arguments ask for a
  // raw base and for the display overlays; both are off here.
  DibRec* rec = CanvComposite(doc.get(), 0, 0, 1, 0, 0, 0);
  const Bgr result = DibPixel(rec, 0, 0);
  // The caller owns the record. The colour has been copied out before it goes.
  g_DibRec.Free(&rec);
  return result;
}

// The four bytes of pixel x of row y of a 32-bit record.
std::vector<int> Bytes(const DibRec* rec, int x, int y) {
  uint8_t p[4];
  // First and last column are the same because the run is inclusive. The bytes come as blue,
  // green, red and the fourth byte, and are widened to int so that a failure prints numbers, not
  // characters.
  g_DibRec.GetRun32(rec, y, x, x, p);
  return {p[0], p[1], p[2], p[3]};
}

// Restores the display settings that a test changes.
class SettingsGuard {
 public:
  SettingsGuard() : m_saved(g_EnvData) {}
  // Being a destructor, this also runs when an ASSERT leaves a test early, so changed settings
  // can't leak into the next test.
  ~SettingsGuard() { g_EnvData = m_saved; }

 private:
  EnvData m_saved;
};

}  // namespace

TEST(Blend, EachModeAtItsExtremes) {
  // The cases use alpha 255 and no transparency, so the layer has full weight and the result is
  // the bare blend function. Highlight is a sum capped at 255 and difference an absolute
  // difference.
  struct Case {
    const char* what;
    int mode;
    // Overlay switches formula at a value below of 128. Under it the result is 2 * below * layer /
    // 255, so 100 and 200 give 156. From 128 on it is 255 - 2 * (255 - below) * (255 - layer) /
    // 255, so 128 and 128 give 129, while 127 and 128 give 127 by the first formula.
    Bgr below, layer, expected;
  } cases[] = {
      {"normal", BlendNormal, {10, 20, 30}, {200, 100, 50}, {200, 100, 50}},
      {"multiply", BlendMultiply, {255, 128, 0}, {128, 128, 128}, {128, 64, 0}},
      {"multiply by white", BlendMultiply, {7, 99, 201}, {255, 255, 255}, {7, 99, 201}},
      {"lighter", BlendLighter, {10, 200, 30}, {100, 100, 100}, {100, 200, 100}},
      {"darker", BlendDarker, {10, 200, 30}, {100, 100, 100}, {10, 100, 30}},
      // Hue 20 degrees (14 scaled) and saturation 191 of the colour below,
      // value of the layer.
      {"luminosity", BlendLuminosity, {50, 100, 200}, {100, 100, 100}, {25, 48, 100}},
      {"luminosity of white", BlendLuminosity, {50, 100, 200}, {255, 255, 255}, {64, 124, 255}},
      {"luminosity of black", BlendLuminosity, {50, 100, 200}, {0, 0, 0}, {0, 0, 0}},
      {"hue and saturation", BlendHueSat, {100, 100, 100}, {50, 100, 200}, {25, 48, 100}},
      {"hue and saturation over white", BlendHueSat, {255, 255, 255}, {50, 100, 200}, {64, 124, 255}},
      {"hue and saturation of grey", BlendHueSat, {50, 100, 200}, {9, 9, 9}, {200, 200, 200}},
      {"highlight", BlendHighlight, {100, 200, 250}, {100, 100, 100}, {200, 255, 255}},
      {"highlight of white", BlendHighlight, {3, 4, 5}, {255, 255, 255}, {255, 255, 255}},
      {"difference", BlendDifference, {10, 200, 30}, {30, 50, 30}, {20, 150, 0}},
      {"difference with itself", BlendDifference, {10, 200, 30}, {10, 200, 30}, {0, 0, 0}},
      {"overlay", BlendOverlay, {0, 255, 100}, {77, 77, 200}, {0, 255, 156}},
      {"overlay at the middle", BlendOverlay, {128, 127, 128}, {128, 128, 0}, {129, 127, 1}},
      {"hidden", BlendHidden, {10, 20, 30}, {200, 100, 50}, {10, 20, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(Over(c.below, c.layer, 255, c.mode), c.expected) << c.what;
}

// The weight w is alpha times (255 - transparency), and the result is below * (255 - w) + blended
// * w, each product looked up in MulTable. Half transparency gives w = 127, so white under black
// keeps 128.
TEST(Blend, TheLayerWeightsItsColour) {
  struct Case {
    const char* what;
    Bgr below, layer;
    int alpha, transparency, mode;
    Bgr expected;
  } cases[] = {
      {"invisible", {10, 20, 30}, {200, 100, 50}, 255, 255, BlendNormal, {10, 20, 30}},
      {"transparent", {10, 20, 30}, {200, 100, 50}, 0, 0, BlendMultiply, {10, 20, 30}},
      {"half alpha", {0, 0, 0}, {255, 255, 255}, 128, 0, BlendNormal, {128, 128, 128}},
      {"half transparency", {255, 255, 255}, {0, 0, 0}, 255, 128, BlendNormal, {128, 128, 128}},
      // w = T[200][205] = 161: T[100][94] + T[0][161].
      {"alpha and transparency", {100, 100, 100}, {0, 0, 0}, 200, 50, BlendNormal, {37, 37, 37}},
      // F = (0, 0, 156), weighed by 128 over (0, 255, 100).
      {"weighed overlay", {0, 255, 100}, {77, 77, 200}, 128, 0, BlendOverlay, {0, 255, 128}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Over(c.below, c.layer, c.alpha, c.mode, c.transparency), c.expected) << c.what;
}

TEST(Composite, AnOpaqueBaseAloneGivesItsOwnPixels) {
  DocCanvas doc(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) doc.SetColor(0, x, y, {x * 50, y * 100, x * y * 9});
  DibRec* rec = CanvComposite(doc.get(), 0, 0, 4, 2, 0, 0);
  // The rectangle of inclusive corners (0, 0) to (4, 2) must come out as 5 by 3. No two pixels
  // share a colour, so a swapped or shifted row or column would show.
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->width, 5);
  EXPECT_EQ(rec->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(DibPixel(rec, x, y), (Bgr{x * 50, y * 100, x * y * 9})) << x << "," << y;
  g_DibRec.Free(&rec);
}

TEST(Composite, PixelsOutsideEveryLayerStayWhite) {
  DocCanvas doc(4, 2, {0, 0, 0});
  doc.AddLayer(1, 0, 2, 1, {9, 9, 9}, 255);
  // The rectangle reaches past the canvas on all four sides: columns -2 to 5 and rows -1 to 2 make
  // an 8 by 4 record, whose pixel (x, y) is canvas (x - 2, y - 1).
  DibRec* rec = CanvComposite(doc.get(), -2, -1, 5, 2, 0, 0);
  ASSERT_NE(rec, nullptr);
  const std::vector<int> white = {255, 255, 255, 255};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(Bytes(rec, x, 0), white) << x;  // canvas row -1
    EXPECT_EQ(Bytes(rec, x, 3), white) << x;  // canvas row 2
  }
  EXPECT_EQ(Bytes(rec, 0, 1), white);
  EXPECT_EQ(Bytes(rec, 7, 2), white);
  // Record (2, 1) is canvas (0, 0), left of the layer. Blending changes only the three colour
  // bytes, so the 255 from the white fill remains in the fourth.
  EXPECT_EQ(Bytes(rec, 2, 1), (std::vector<int>{0, 0, 0, 255}));  // base only: the fourth byte stays
  EXPECT_EQ(Bytes(rec, 3, 1), (std::vector<int>{9, 9, 9, 255}));  // the layer
  EXPECT_EQ(Bytes(rec, 5, 1), (std::vector<int>{0, 0, 0, 255}));
  g_DibRec.Free(&rec);

  // A span far outside the canvas touches nothing and stays white.
  rec = CanvComposite(doc.get(), -100000, 0, -99990, 0, 1, 1);
  ASSERT_NE(rec, nullptr);
  for (int x = 0; x < 11; ++x) EXPECT_EQ(Bytes(rec, x, 0), white);
  g_DibRec.Free(&rec);
  // An empty rectangle, with the right edge before the left, gives no record at all.
  EXPECT_EQ(CanvComposite(doc.get(), 3, 0, 2, 0, 0, 0), nullptr);
}

TEST(Composite, ARawBaseShowsItsColourWhateverItsAlpha) {
  DocCanvas doc(3, 1, {1, 2, 3}, 0);
  // The fourth byte is set to an odd value because it tells a copied pixel from a blended one:
  // blending would leave 255 there.
  const uint8_t pixel[4] = {1, 2, 3, 77};
  g_Vms.VmsWriteRow(doc.Plane(0, 0).image, 0, 0, 0, pixel);
  DibRec* plain = CanvComposite(doc.get(), 0, 0, 2, 0, 0, 0);
  DibRec* raw = CanvComposite(doc.get(), 0, 0, 2, 0, 1, 0);
  // With alpha 0 the base has no weight, so the plain composite stays white. The raw one copies
  // the pixel whole, its 77 included.
  EXPECT_EQ(Bytes(plain, 0, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Bytes(raw, 0, 0), (std::vector<int>{1, 2, 3, 77}));
  EXPECT_EQ(DibPixel(raw, 2, 0), (Bgr{1, 2, 3}));
  g_DibRec.Free(&plain);
  g_DibRec.Free(&raw);

  // With the base hidden, the first layer shown on the row is the raw one,
  // and the layers above it blend as usual.
  doc.Plane(0, 0).blendMode = BlendHidden;
  // Alpha 0 would make this layer vanish in a plain composite; its colour shows only because it
  // takes over the raw role from the hidden base.
  doc.AddLayer(0, 0, 3, 1, {50, 60, 70}, 0);
  // This layer covers only column 2. Multiplying by black gives black there, which proves that it
  // was blended over the raw pixels and not copied or skipped.
  doc.AddLayer(2, 0, 1, 1, {0, 0, 0}, 255, BlendMultiply);
  raw = CanvComposite(doc.get(), 0, 0, 2, 0, 1, 0);
  EXPECT_EQ(DibPixel(raw, 0, 0), (Bgr{50, 60, 70}));
  EXPECT_EQ(DibPixel(raw, 2, 0), (Bgr{0, 0, 0}));
  g_DibRec.Free(&raw);
}

TEST(Composite, MasksThatMultiplyTheAlphaWeighTheLayer) {
  DocCanvas doc(2, 1, {0, 0, 0});
  const int layer = doc.AddLayer(0, 0, 2, 1, {255, 255, 255}, 255);
  const int mask = doc.AddMask(layer, 0);
  doc.SetValue(layer, mask, 1, 0, 128);
  // The mask takes part in the weight only with this flag. Its value 0 at column 0 then hides the
  // white layer, and 128 at column 1 gives 255 * 128 / 255 = 128 over black.
  doc.Plane(layer, mask).mulAlpha = 1;
  DibRec* rec = CanvComposite(doc.get(), 0, 0, 1, 0, 0, 0);
  EXPECT_EQ(DibPixel(rec, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(DibPixel(rec, 1, 0), (Bgr{128, 128, 128}));
  g_DibRec.Free(&rec);
}

TEST(CompositeAlpha, TheUnionOfTheShownLayersWeights) {
  DocCanvas doc(4, 2, {0, 0, 0}, 0);
  doc.AddLayer(0, 0, 4, 2, {0, 0, 0}, 0);
  // Only this layer has any alpha. It covers columns 1 and 2 of row 1, so those two pixels alone
  // are expected to be 255.
  doc.AddLayer(1, 1, 2, 1, {0, 0, 0}, 255);
  DibRec* rec = CanvCompositeAlpha(doc.get(), 0, 0, 3, 1);
  ASSERT_NE(rec, nullptr);
  // The combined alpha is a record of one byte per pixel, which is why DibValue reads it and not
  // DibPixel.
  ASSERT_EQ(rec->bitsPerPixel, 8);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(DibValue(rec, x, y), y == 1 && (x == 1 || x == 2) ? 255 : 0) << x << "," << y;
  g_DibRec.Free(&rec);

  struct Case {
    const char* what;
    // Weights join as a union: what stays uncovered is the product of the uncovered parts. Two
    // weights of 128 leave 127 * 127 / 255 = 63, so the union is 255 - 63 = 192. A highlight layer
    // only brightens what is below and adds no cover, even at alpha 255.
    int alpha1, mode1, alpha2, transparency2, mode2, expected;
  } cases[] = {
      {"two halves", 128, BlendNormal, 128, 0, BlendNormal, 192},
      {"highlight adds nothing", 128, BlendNormal, 255, 0, BlendHighlight, 128},
      {"hidden adds nothing", 128, BlendHidden, 255, 0, BlendHidden, 0},
      {"transparency", 0, BlendNormal, 255, 255, BlendDifference, 0},
  };
  for (const Case& c : cases) {
    // The base has alpha 0, so the value read comes from the two added layers alone.
    DocCanvas two(1, 1, {0, 0, 0}, 0);
    two.AddLayer(0, 0, 1, 1, {0, 0, 0}, c.alpha1, c.mode1);
    two.AddLayer(0, 0, 1, 1, {0, 0, 0}, c.alpha2, c.mode2, c.transparency2);
    DibRec* one = CanvCompositeAlpha(two.get(), 0, 0, 0, 0);
    EXPECT_EQ(DibValue(one, 0, 0), c.expected) << c.what;
    g_DibRec.Free(&one);
  }
}

// A 20 by 20 grey picture (200) with a committed selection whose mask marks
// the given pixels as outside.
class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() : doc(20, 20, {200, 200, 200}) {
    // The mask is shown only while the committed shape has a kind other than none; without this
    // line the overlay tests would see plain grey.
    doc->selShapes[0].kind = kSelKindRect;
    // A new mask is taken as all 0, meaning selected everywhere, until Outside marks pixels. The
    // canvas record holds the pointer.
    doc->selMask = g_Vms.VmsCreate(20, 20, 8, 0, 1);
  }
  void Outside(int x, int y, int value = 255) { g_Vms.VmsSetPixel(doc->selMask, x, y, value); }
  Bgr Shown(int x, int y, int overlays = 1) {
    // A composite of a single pixel, placed at its own canvas position, so overlays that depend on
    // the position still see the true coordinates.
    DibRec* rec = CanvComposite(doc.get(), x, y, x, y, 0, overlays);
    const Bgr result = DibPixel(rec, 0, 0);
    g_DibRec.Free(&rec);
    return result;
  }
  // GoogleTest builds a new fixture for each test, so the settings are saved before each body and
  // restored after it.
  SettingsGuard settings;
  DocCanvas doc;
};

TEST_F(OverlayTest, TheDarkerStyleShadesWhatLiesOutsideTheSelection) {
  g_EnvData.selDisplayStyle = kSelShadeDarker;
  Outside(3, 4);
  Outside(5, 4, 128);
  // Full shading turns 200 into 175. A mask value between 0 and 255 mixes the shaded and the plain
  // colour in proportion, so soft selection edges fade.
  EXPECT_EQ(Shown(3, 4), (Bgr{175, 175, 175}));
  EXPECT_EQ(Shown(5, 4), (Bgr{188, 188, 188}));  // T[127][200] + T[128][175]
  EXPECT_EQ(Shown(4, 4), (Bgr{200, 200, 200}));  // selected
  EXPECT_EQ(Shown(3, 4, 0), (Bgr{200, 200, 200}));  // without overlays
  g_EnvData.selDisplayStyle = kSelShadeNone;
  EXPECT_EQ(Shown(3, 4), (Bgr{200, 200, 200}));
  // Without a committed selection the mask is not shown.
  g_EnvData.selDisplayStyle = kSelShadeDarker;
  doc->selShapes[0].kind = kSelKindNone;
  EXPECT_EQ(Shown(3, 4), (Bgr{200, 200, 200}));
}

TEST_F(OverlayTest, TheCheckStyleDrawsCellsOfEightViewPixels) {
  g_EnvData.selDisplayStyle = kSelShadeChecks;
  // The whole canvas is marked as outside so that the check pattern covers every pixel the cases
  // look at.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) Outside(x, y);
  // 15 * 200 / 16 = 187, plus 16 on the cells of the first colour.
  struct Case {
    // The cells are measured in view pixels, so their size on the canvas follows the zoom. At 50%
    // canvas column 8 is view column 4, still in the first cell, and column 16 starts the second.
    // At 200% column 4 already is view column 8. A cell has the first colour when its column and
    // row numbers add up to an even number, as (8, 8) at 100% shows.
    double zoom;
    int x, y, shade;
  } cases[] = {{100, 0, 0, 203}, {100, 7, 7, 203}, {100, 8, 0, 187}, {100, 0, 8, 187}, {100, 8, 8, 203},
               {100, 16, 3, 203}, {50, 8, 0, 203}, {50, 16, 0, 187}, {200, 4, 0, 187}, {200, 4, 4, 203}};
  for (const Case& c : cases) {
    doc->zoom = c.zoom;
    // The zoom maps are built from the zoom, so they have to be rebuilt after it changes and
    // before the next composite.
    CanvBuildZoomMaps(doc.get());
    EXPECT_EQ(Shown(c.x, c.y), (Bgr{c.shade, c.shade, c.shade})) << c.zoom << "% (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(OverlayTest, ShadingLongSpansReachesEveryPixelAndNothingBeyond) {
  DocCanvas wide(6000, 1, {200, 200, 200});
  wide->selMask = g_Vms.VmsCreate(6000, 1, 8, 0, 1);
  g_Vms.VmsSetPixel(wide->selMask, 5000, 0, 255);
  g_EnvData.selDisplayStyle = kSelShadeDarker;
  // The span starts 3000 pixels before the canvas and ends 3000 past its last column, 12001 pixels
  // in all, so the row function has to clip it to the mask itself.
  const int x0 = -3000, x1 = 9000;
  std::vector<uint8_t> row(4 * static_cast<size_t>(x1 - x0 + 1), 200);
  // The buffer's first pixel stands for column x0, not for canvas column 0: column 5000 lies at
  // pixel 8000 of the row. An index taken from the canvas column would shade the wrong place.
  CanvShadeSelRow(wide.get(), 0, x0, x1, row.data());
  for (int x = x0; x <= x1; ++x) ASSERT_EQ(row[4 * static_cast<size_t>(x - x0)], x == 5000 ? 175 : 200) << x;
}

TEST_F(OverlayTest, ACompositeShadesAcrossTheMasksTileColumns) {
  DocCanvas wide(2100, 2, {200, 200, 200});
  wide->selShapes[0].kind = kSelKindEllipse;
  wide->selMask = g_Vms.VmsCreate(2100, 2, 8, 0, 1);
  // The marks sit on the first and last column of the mask and on the neighbours 999 and 1000, so
  // a piece of the row that starts or ends one column off would be caught.
  const int outside[] = {0, 999, 1000, 2001, 2099};
  for (int x : outside) g_Vms.VmsSetPixel(wide->selMask, x, 1, 255);
  g_EnvData.selDisplayStyle = kSelShadeDarker;
  // Five columns are added on either side, so record column x + 5 holds canvas column x. Only
  // canvas row 1 is taken, the row that carries the marks.
  DibRec* rec = CanvComposite(wide.get(), -5, 1, 2104, 1, 0, 1);
  ASSERT_NE(rec, nullptr);
  for (int x = -5; x <= 2104; ++x) {
    const bool shaded = std::find(std::begin(outside), std::end(outside), x) != std::end(outside);
    // Outside the canvas the white must stay 255: the shading applies to the picture only. The
    // colours are grey, so checking green is enough.
    const int expected = x < 0 || x >= 2100 ? 255 : shaded ? 175 : 200;
    ASSERT_EQ(DibPixel(rec, x + 5, 0).g, expected) << x;
  }
  g_DibRec.Free(&rec);
}

TEST_F(OverlayTest, DimmingDarkensWhatLiesOutsideTheCurrentLayer) {
  g_EnvData.dimOutsideLayer = 1;
  // The selection is switched off so that only the dimming can change a pixel.
  doc->selShapes[0].kind = kSelKindNone;
  const int layer = doc.AddLayer(5, 6, 3, 2, {255, 100, 0}, 255);
  // The current plane is the layer's alpha, which shows that the dimming goes by the layer that
  // owns the plane and not by the colour plane.
  doc->curPlane = PlaneIndexOf(layer, 1);
  // The layer covers columns 5 to 7 and rows 6 to 7. Column 4 is just left of it, row 8 just below
  // it and (7, 7) its last pixel, so both edges are tested to the pixel. Dimming keeps four
  // fifths: 200 becomes 160.
  EXPECT_EQ(Shown(4, 6), (Bgr{160, 160, 160}));
  EXPECT_EQ(Shown(6, 8), (Bgr{160, 160, 160}));
  EXPECT_EQ(Shown(7, 7), (Bgr{255, 100, 0}));
  // The base layer is as large as the canvas, so with it current nothing lies outside.
  doc->curPlane = 0;
  EXPECT_EQ(Shown(4, 6), (Bgr{200, 200, 200}));
  std::vector<uint8_t> row = {255, 5, 0, 9};
  doc->curPlane = PlaneIndexOf(layer, 0);
  CanvDimOutsideLayerRow(doc.get(), 0, 0, 0, row.data());
  // The same four fifths on single bytes, 255 to 204 and 5 to 4, while the fourth byte is left as
  // it was.
  EXPECT_EQ(row, (std::vector<uint8_t>{204, 4, 0, 9}));
}

// Every weight, channel value and mode over wide rows, whose pixels the
// compositor blends four at a time, against the products pixel by pixel.
TEST(Blend, WideRowsMatchTheProductsForEveryWeight) {
  // 259 is 64 groups of four and a rest of three.
  const int width = 259;  // every alpha value, and a tail of three pixels
  for (int mode = BlendNormal; mode < kBlendModeCount; ++mode)
    for (int transparency : {0, 77}) {
      DocCanvas doc(width, 2);
      // The layer begins three columns left of the canvas, so canvas column x reads layer column x
      // + 3. The groups of four thus start at an offset within the layer's rows but not within the
      // base's.
      const int layer = doc.AddLayer(-3, 0, width + 3, 2, {0, 0, 0}, 0, mode, transparency);
      std::vector<uint8_t> below(4 * width), pixels(4 * (width + 3)), alpha(width + 3);
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) below[4 * x + c] = static_cast<uint8_t>(x * (c + 3) + 17 * c);
      for (int x = 0; x < width + 3; ++x) {
        for (int c = 0; c < 4; ++c) pixels[4 * x + c] = static_cast<uint8_t>(255 - x * (2 * c + 1) + 40 * c);
        // Taking off the offset of three makes the alpha at canvas column x equal to x, modulo
        // 256, so the 259 columns meet all 256 alpha values.
        alpha[x] = static_cast<uint8_t>(x - 3);
      }
      g_Vms.VmsWriteRow(doc.Plane(0, 0).image, 1, 0, width - 1, below.data());
      g_Vms.VmsWriteRow(doc.Plane(layer, 0).image, 1, 0, width + 2, pixels.data());
      g_Vms.VmsWriteRow(doc.Plane(layer, 1).image, 1, 0, width + 2, alpha.data());
      DibRec* rec = CanvComposite(doc.get(), 0, 1, width - 1, 1, 0, 0);
      for (int x = 0; x < width; ++x) {
        const uint8_t* A = &below[4 * x];
        const uint8_t* L = &pixels[4 * (x + 3)];
        // The weight as the compositor must form it. A transparency of 77 leaves a factor of 178,
        // which gives weights that alpha 255 alone never reaches.
        const int w = MulTable[alpha[x + 3]][255 - transparency];
        int F[3];
        if (mode == BlendLuminosity || mode == BlendHueSat) {
          // The two modes mirror each other: luminosity takes hue and saturation from below and
          // the value from the layer, the other the reverse. They mix the channels, so they can't
          // be expressed per channel in the table further down.
          const uint8_t* hueSat = mode == BlendLuminosity ? A : L;
          const uint8_t* value = mode == BlendLuminosity ? L : A;
          int h, s, v;
          // Pixels are stored blue first, so the indices run 2, 1, 0 for red, green, blue, here
          // and on the way back. The scaled hue is needed: it is coarser than degrees and rounds
          // to other colours.
          RgbToHsv(hueSat[2], hueSat[1], hueSat[0], &h, &s, &v, 1);
          HsvToRgb(h, s, std::max(value[0], std::max(value[1], value[2])), &F[2], &F[1], &F[0], 1);
        } else {
          for (int c = 0; c < 3; ++c) {
            const int l = L[c], a = A[c];
            // The table is indexed by the mode number, so the order of its entries must follow the
            // order of the modes. The zeros at 5 and 6 fill the places of the two modes handled
            // above, and the one at 0 that of the hidden mode, which the loop skips.
            const int values[kBlendModeCount] = {
                0, l, MulTable[l][a], std::max(l, a), std::min(l, a), 0, 0, std::min(255, l + a), std::abs(l - a),
                a < 128 ? std::min(255, 2 * a * l / 255) : std::max(0, 255 - 2 * (255 - a) * (255 - l) / 255)};
            F[c] = values[mode];
          }
        }
        const std::vector<int> got = Bytes(rec, x, 0);
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(got[c], MulTable[A[c]][255 - w] + MulTable[F[c]][w])
              << "mode " << mode << " transparency " << transparency << " x " << x << " channel " << c;
        ASSERT_EQ(got[3], 255);  // the base's blend kept white's fourth byte
      }
      g_DibRec.Free(&rec);
    }
}

// Each mode's colour for every pair of a layer value and a value below, at
// full weight, where the compositor computes four pixels at a time.
TEST(Blend, EveryModeForEveryPairOfValues) {
  // Column x sets the layer value and row y the value below, so the 65536 pixels hold each pair
  // once per channel.
  DocCanvas doc(256, 256);
  std::vector<uint8_t> row(4 * 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x)
      for (int c = 0; c < 3; ++c) row[4 * x + c] = static_cast<uint8_t>(y + 85 * c);  // A, per channel
    g_Vms.VmsWriteRow(doc.Plane(0, 0).image, y, 0, 255, row.data());
  }
  // With full weight the product for the colour below is 0 and the blended value passes unchanged,
  // so the result can be compared with the bare formula.
  const int layer = doc.AddLayer(0, 0, 256, 256, {0, 0, 0}, 255);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x)
      for (int c = 0; c < 3; ++c) row[4 * x + c] = static_cast<uint8_t>(x + 51 * c);  // L, per channel
    g_Vms.VmsWriteRow(doc.Plane(layer, 0).image, y, 0, 255, row.data());
  }
  for (int mode : {BlendMultiply, BlendLighter, BlendDarker, BlendHighlight, BlendDifference, BlendOverlay}) {
    // Only the mode changes between rounds; the pixels written above are reused.
    doc.Plane(layer, 0).blendMode = mode;
    DibRec* rec = CanvComposite(doc.get(), 0, 0, 255, 255, 0, 0);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const std::vector<int> got = Bytes(rec, x, y);
        for (int c = 0; c < 3; ++c) {
          // The offsets of 51 and 85 per channel wrap at 256 just as the casts above do. They make
          // the three channels of a pixel hold different pairs, so mixed up channels can't pass.
          const int l = (x + 51 * c) & 255, a = (y + 85 * c) & 255;
          const int want[] = {0, 0, MulTable[l][a], std::max(l, a), std::min(l, a), 0, 0, std::min(255, l + a),
                              std::abs(l - a),
                              a < 128 ? std::min(255, 2 * a * l / 255) : std::max(0, 255 - 2 * (255 - a) * (255 - l) / 255)};
          ASSERT_EQ(got[c], want[mode]) << "mode " << mode << " layer " << l << " below " << a;
        }
      }
    g_DibRec.Free(&rec);
  }
}

// A composite large enough to be loaded ahead and split into bands gives,
// with every tile paged out first, the pixels that small composites (read
// tile by tile on one thread) give: layers partly outside the canvas,
// masks that multiply the alpha, a hidden layer and several modes.
TEST(Composite, LoadingAheadOfTheBandsChangesNoPixel) {
  constexpr int kW = 420, kH = 320;
  DocCanvas doc(kW, kH, {40, 80, 120});
  struct Layer {
    int x, y, w, h, mode;
  } layers[] = {
      {0, 0, kW, kH, BlendNormal},     {-60, 30, 300, 260, BlendMultiply}, {200, -40, 300, 300, BlendLuminosity},
      {10, 10, 100, 90, BlendHidden}, {130, 150, 260, 200, BlendLighter},
  };
  // A fixed seed makes the picture the same on every run. It must not be 0, because shifts and
  // exclusive ors would then yield 0 forever.
  uint32_t state = 88172645u;
  auto next = [&state] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return state;
  };
  for (const Layer& l : layers) {
    // Sizes and positions are chosen to overhang the canvas on different sides. The rows below are
    // written in layer coordinates, so the overhanging parts hold random pixels too and a wrong
    // offset would show.
    const int layer = doc.AddLayer(l.x, l.y, l.w, l.h, {0, 0, 0}, 255, l.mode);
    std::vector<uint32_t> colour(l.w);
    std::vector<uint8_t> alpha(l.w);
    for (int y = 0; y < l.h; ++y) {
      for (int x = 0; x < l.w; ++x) colour[x] = next() & 0x00FFFFFFu, alpha[x] = static_cast<uint8_t>(next());
      g_Vms.VmsWriteRow(doc.Plane(layer, kPlaneColor).image, y, 0, l.w - 1, colour.data());
      g_Vms.VmsWriteRow(doc.Plane(layer, kPlaneAlpha).image, y, 0, l.w - 1, alpha.data());
    }
    if (l.mode == BlendMultiply || l.mode == BlendLighter) {
      const int mask = doc.AddMask(layer, 0);
      // The mask starts at 0, which hides the layer, and gets random values on every third row at
      // every fifth column. The start column shifts with y % 7, so the pattern doesn't line up
      // from row to row.
      for (int y = 0; y < l.h; y += 3)
        for (int x = y % 7; x < l.w; x += 5) doc.SetValue(layer, mask, x, y, static_cast<int>(next() & 255));
      doc.Plane(layer, mask).mulAlpha = 1;
      doc.Plane(layer, mask).mulAlpha2 = l.mode == BlendLighter;
    }
  }
  // Small pieces on one thread, tile by tile.
  std::vector<uint8_t> expected(4 * static_cast<size_t>(kW) * kH);
  // The canvas is cut into 5 by 4 pieces of at most 100 by 100 pixels. The last column and the
  // last row of pieces are only 20 pixels wide or high, which the std::min calls take care of.
  for (int y0 = 0; y0 < kH; y0 += 100)
    for (int x0 = 0; x0 < kW; x0 += 100) {
      DibRec* piece = CanvComposite(doc.get(), x0, y0, std::min(kW, x0 + 100) - 1, std::min(kH, y0 + 100) - 1, 0, 0);
      ASSERT_NE(piece, nullptr);
      for (int y = 0; y < piece->height; ++y)
        std::memcpy(&expected[4 * (static_cast<size_t>(y0 + y) * kW + x0)], DibRecRow(piece, y), 4 * piece->width);
      g_DibRec.Free(&piece);
    }
  // The same picture is composed under three settings of the work pool, since the result must not
  // depend on how the work is shared out.
  for (int limit : {0, 1, 3}) {
    SCOPED_TRACE(limit);
    WorkPoolSetLimit(limit);
    // Layers and planes are filled without gaps from index 0, so the first missing image ends each
    // loop.
    for (int l = 0; l < kLayerMax && doc->planes[l][kPlaneColor].image; ++l)
      for (int p = 0; p < kPlanesPerLayer && doc->planes[l][p].image; ++p) {
        c_VmsStore* store = doc->planes[l][p].image->store;
        // Evicting the tiles before each round forces the composite to load them again; otherwise
        // a later round would find them still in memory and test nothing about loading.
        for (size_t k = 0; k < store->TileCount(); ++k) g_Vms.Cache().VmsCacheEvictTile(store->TileAt(k));
      }
    DibRec* whole = CanvComposite(doc.get(), 0, 0, kW - 1, kH - 1, 0, 0);
    ASSERT_NE(whole, nullptr);
    bool same = true;
    // The loop stops at the first row that differs, and the check after it is an EXPECT, so the
    // record is freed either way.
    for (int y = 0; y < kH && same; ++y)
      same = std::memcmp(&expected[4 * static_cast<size_t>(y) * kW], DibRecRow(whole, y), 4 * kW) == 0;
    EXPECT_TRUE(same);
    g_DibRec.Free(&whole);
  }
  // The limit belongs to the shared pool, so the 3 of the last round would otherwise stay in force
  // for later tests.
  WorkPoolSetLimit(0);
}
