// The print's pixels: where target rows and columns sample, the whole-percent
// blending, the ink plates, bands filled from a canvas or an image, the band
// schedule and the rows the driver stretches a band to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/base/color_models.h"
#include "core/dib/dib_rec.h"
#include "core/doc/view_render.h"
#include "core/vms/vms.h"
#include "io/print/prt_bands.h"
#include "tests/core/doc_fixture.h"

namespace {

Bgr PixelOf(const uint8_t* p) { return {p[0], p[1], p[2]}; }

std::vector<uint8_t> Row(std::initializer_list<Bgr> pixels) {
  std::vector<uint8_t> row;
  for (const Bgr& p : pixels) {
    row.push_back(static_cast<uint8_t>(p.b));
    row.push_back(static_cast<uint8_t>(p.g));
    row.push_back(static_cast<uint8_t>(p.r));
    row.push_back(0);
  }
  return row;
}

TEST(PrtSampling, RowsAndColumnsSampleInWholePercent) {
  const struct {
    int r, n, t;
    PrtSample s;
  } cases[] = {
      {0, 4, 8, {0, 0}},
      {1, 4, 8, {0, 50}},
      {2, 4, 8, {1, 0}},    // exactly on a source row: that row alone
      {7, 4, 8, {3, 0}},    // the last target row: the last source row alone
      {3, 2, 8, {0, 75}},
      {1, 10, 4, {2, 50}},  // shrinking
      {3, 10, 4, {7, 50}},
      {0, 1, 5, {0, 0}},
      {5, 3, 0, {2, 0}},    // a target of no size counts as one
  };
  for (const auto& c : cases) {
    const PrtSample s = PrtSampleAt(c.r, c.n, c.t);
    EXPECT_EQ(s.index, c.s.index) << c.r << " of " << c.t << " from " << c.n;
    EXPECT_EQ(s.percent, c.s.percent) << c.r << " of " << c.t << " from " << c.n;
  }
}

TEST(PrtSampling, RowsBlendTowardTheLowerRowAndColumnsTowardTheNext) {
  const std::vector<uint8_t> upper = Row({{0, 100, 255}}), lower = Row({{200, 0, 55}});
  uint8_t out[4];
  PrtBlendRows(upper.data(), lower.data(), 1, 0, out);
  EXPECT_EQ(PixelOf(out), (Bgr{0, 100, 255}));
  PrtBlendRows(upper.data(), lower.data(), 1, 25, out);
  EXPECT_EQ(PixelOf(out), (Bgr{50, 75, 205}));  // (25 * lower + 75 * upper) / 100
  PrtBlendRows(upper.data(), lower.data(), 1, 99, out);
  EXPECT_EQ(PixelOf(out), (Bgr{198, 1, 57}));

  // Two pixels to eight: quarters toward the next; the last pixel has no
  // next one, and nothing past the row is read (the sanitizer would see it).
  std::vector<uint8_t> row = Row({{0, 0, 0}, {200, 100, 40}});
  row.shrink_to_fit();
  const c_PrtColumns columns(2, 8);
  ASSERT_TRUE(columns.Ok());
  std::vector<uint8_t> target(8 * 4);
  PrtResampleRow(row.data(), 2, columns, kPrtChannelRgb, target.data());
  const Bgr expected[8] = {{0, 0, 0},       {50, 25, 10},  {100, 50, 20},  {150, 75, 30},
                           {200, 100, 40}, {200, 100, 40}, {200, 100, 40}, {200, 100, 40}};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(PixelOf(&target[static_cast<size_t>(j) * 4]), expected[j]) << j;
}

TEST(PrtSampling, ChannelTypesPrintOneInkPlateAsGrey) {
  const int b = 40, g = 120, r = 200;
  int cmy[3], cmyk[4];
  RgbToCmy(r, g, b, &cmy[0], &cmy[1], &cmy[2]);
  RgbToCmyk(r, g, b, &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3]);
  const int plates[8] = {-1, cmy[0], cmy[1], cmy[2], cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
  for (int type = -1; type <= 8; ++type) {
    uint8_t p[4] = {b, g, r, 9};
    PrtChannelPixel(p, type);
    if (type < 1 || type > 7) {
      EXPECT_EQ(PixelOf(p), (Bgr{b, g, r})) << type;
    } else {
      const int grey = 255 - plates[type];
      EXPECT_EQ(PixelOf(p), (Bgr{grey, grey, grey})) << type;
    }
  }
  EXPECT_NE(cmyk[3], 0);  // the black plate is not empty for this colour
}

// A 2 by 2 canvas: black and white above, red and blue below.
class PrtBandCanvas : public ::testing::Test {
 protected:
  PrtBandCanvas() : m_doc(2, 2) {
    m_doc.SetColor(0, 0, 0, {0, 0, 0});
    m_doc.SetColor(0, 1, 0, {200, 200, 200});
    m_doc.SetColor(0, 0, 1, {0, 0, 100});
    m_doc.SetColor(0, 1, 1, {100, 0, 0});
  }
  DocCanvas m_doc;
};

TEST_F(PrtBandCanvas, BandsOfTheBilinearRendererComeFromTheCanvas) {
  c_PrtSource source(m_doc.get(), nullptr);
  ASSERT_TRUE(source.Ok());
  EXPECT_EQ(source.Width(), 2);
  EXPECT_EQ(source.Height(), 2);
  const c_PrtColumns columns(2, 4);
  // Target 4 by 4, in two bands of two rows.
  DibRec* band = g_DibRec.Create(4, 2, 32);
  ASSERT_NE(band, nullptr);
  PrtFillBilinearBand(source, columns, 4, 2, kPrtChannelRgb, band);
  // Target row 2 is canvas row 1 alone; row 3 also (the last row).
  const Bgr row2[4] = {{0, 0, 100}, {50, 0, 50}, {100, 0, 0}, {100, 0, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(DibPixel(band, x, y), row2[x]) << x << "," << y;
  PrtFillBilinearBand(source, columns, 4, 0, kPrtChannelRgb, band);
  // Row 1 lies half way: (50 * lower + 50 * upper) / 100, then across.
  const Bgr row1[4] = {{0, 0, 50}, {75, 50, 75}, {150, 100, 100}, {150, 100, 100}};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(DibPixel(band, x, 1), row1[x]) << x;
  g_DibRec.Free(&band);
}

TEST_F(PrtBandCanvas, TheCanvasPrintsAsTheDisplayShowsItsCurrentPlane) {
  // The base layer's alpha plane shown in red over black.
  m_doc.SetValue(0, kPlaneAlpha, 0, 0, 10);
  m_doc->curPlane = kPlaneAlpha;
  DibRec* shown = CanvRender(m_doc.get(), 0, 0, 1, 1, 0, 0);
  ASSERT_NE(shown, nullptr);
  c_PrtSource source(m_doc.get(), nullptr);
  DibRec* band = g_DibRec.Create(2, 2, 32);
  ASSERT_NE(band, nullptr);
  PrtFillSourceBand(source, 0, kPrtChannelRgb, band);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(DibPixel(band, x, y), DibPixel(shown, x, y)) << x << "," << y;
  EXPECT_EQ(DibPixel(band, 0, 0).r, 10);
  g_DibRec.Free(&band);
  g_DibRec.Free(&shown);
}

TEST(PrtBandImage, ImagesOfEitherDepthAreTheSource) {
  c_Vms* grey = g_Vms.VmsCreate(3, 2, 8, 0, 1);
  ASSERT_NE(grey, nullptr);
  g_Vms.VmsSetPixel(grey, 2, 1, 90);
  c_PrtSource source(nullptr, grey);
  ASSERT_TRUE(source.Ok());
  DibRec* band = g_DibRec.Create(3, 2, 32);
  ASSERT_NE(band, nullptr);
  // The stretching renderer's band: whole rows, one plate of the colours.
  PrtFillSourceBand(source, 0, 4, band);
  uint8_t cyan[4] = {90, 90, 90, 0};
  PrtChannelPixel(cyan, 4);
  EXPECT_EQ(DibPixel(band, 2, 1), PixelOf(cyan));
  EXPECT_EQ(DibPixel(band, 0, 0).b, 255 - 0);  // black has no cyan beyond its black plate
  g_DibRec.Free(&band);

  c_Vms* colour = g_Vms.VmsCreate(1, 1, 24, 0, 1);
  g_Vms.VmsSetPixelRGB(colour, 0, 0, 10, 20, 30);
  c_PrtSource single(nullptr, colour);
  const uint8_t *upper, *lower;
  single.Pair(0, &upper, &lower);
  EXPECT_EQ(PixelOf(upper), (Bgr{30, 20, 10}));
  EXPECT_EQ(lower, upper);  // below the last row the row itself
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&grey);

  EXPECT_FALSE(c_PrtSource(nullptr, nullptr).Ok());
}

TEST(PrtBandSchedule, BandsOf32RowsWithProgressBeforeEveryFifth) {
  std::vector<int> heights, progress;
  for (int first = 0, band = 0; first < 330; ++band) {
    heights.push_back(PrtBandHeight(330, first));
    progress.push_back(PrtBandProgress(band, first, 330));
    first += heights.back();
  }
  EXPECT_EQ(heights, (std::vector<int>{32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 10}));
  EXPECT_EQ(progress, (std::vector<int>{0, -1, -1, -1, -1, 48, -1, -1, -1, -1, 96}));
}

TEST(PrtBandSchedule, StretchedBandsCoverTheTargetWithoutPassingIt) {
  const struct {
    int y, th, first, rows, height, y0, y1;
  } cases[] = {
      {0, 300, 0, 32, 100, 0, 95},
      {0, 300, 32, 32, 100, 96, 192},
      {10, 300, 96, 4, 100, 299, 309},  // the scale reaches 311: the last band ends on the last row
      {0, 5, 0, 1, 1, 0, 4},            // a single picture row fills the target
      {0, 1000, 0, 32, 1000, 0, 31},
  };
  for (const auto& c : cases) {
    int y0 = -1, y1 = -1;
    PrtStretchRows(c.y, c.th, c.first, c.rows, c.height, &y0, &y1);
    EXPECT_EQ(y0, c.y0) << c.first << " of " << c.height;
    EXPECT_EQ(y1, c.y1) << c.first << " of " << c.height;
  }
  EXPECT_TRUE(PrtStretchTakes(1000, 800, 1000, 800));
  EXPECT_FALSE(PrtStretchTakes(999, 800, 1000, 800));
  EXPECT_FALSE(PrtStretchTakes(1000, 799, 1000, 800));
}

}  // namespace
