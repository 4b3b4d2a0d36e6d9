// The scanner's bitmap assembly against the colour-chart source's strips:
// whole transfers in every pixel type and buffer size land as the chart's
// pixels bottom-up, and every way the test mode makes the source misbehave
// is refused without writing past the block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/scan/scan_dib.h"
#include "plugins/twain/chart.h"
#include "plugins/twain/chart_job.h"

namespace {

// RunChart plays a whole transfer between the chart source and the scan functions and returns the
// outcome as a Transfer, which the first two tests compare with the chart or with the expected
// refusal. The plan has to come first, because it sizes the block and the strips; ScanStrips then
// carries the progress from one strip to the next, and the rows are reordered only after the last.
// The remaining tests call the plan, palette, resolution and mode parser directly.
struct Transfer {
  int planVerdict = -1;
  // 1 only when the source ended with TWRC_XFERDONE, its last strip was accepted and the strips
  // add up to the plan.
  int received = 0;
  ScanPlan plan = {};
  std::vector<uint8_t> block;  // the rows with a guard band behind them
};

constexpr uint8_t kGuard = 0xa5;
constexpr size_t kGuardBytes = 4096;

// Runs one image of the chart through the same steps as the program: the
// plan from the image information, strips offered at the preferred size
// into the block, each checked, the rows put in bitmap order.
Transfer RunChart(const char* modeText) {
  Transfer t;
  ChartMode mode = {};
  EXPECT_EQ(ChartModeParse(modeText, &mode), 1) << modeText;
  ChartJob job = {};
  ChartJobStart(&job, mode.hasSettings ? mode.settings : kChartDefaults, mode);
  TW_IMAGEINFO info = {};
  ChartJobInfo(job, &info);
  TW_SETUPMEMXFER setup = {};
  ChartJobSetup(job, &setup);
  t.planVerdict = ScanPlanMake(info, setup.Preferred, &t.plan);
  // Without a valid plan there is no size to allocate, so the block stays empty and received stays
  // 0.
  if (t.planVerdict != kScanInfoOk) return t;
  // The whole block gets the guard value, but only the bytes from dataSize on are checked later.
  t.block.assign(static_cast<size_t>(t.plan.dataSize) + kGuardBytes, kGuard);
  ScanStrips strips = {};
  // The limit ends the test even if a source keeps delivering and never reports its end.
  for (int guard = 0; guard < 100000; ++guard) {
    const uint32_t length = ScanNextLength(t.plan, strips);
    TW_IMAGEMEMXFER strip = {};
    // In TWAIN these flags say that the application owns the buffer and that TheMem is a plain
    // pointer.
    strip.Memory.Flags = TWMF_APPOWNS | TWMF_POINTER;
    strip.Memory.Length = length;
    // Strips are packed one behind the other: ScanStripTake moves strips.written on, and the next
    // strip starts there.
    uint8_t* at = t.block.data() + strips.written;
    strip.Memory.TheMem = at;
    const TW_UINT16 rc = ChartJobStrip(&job, &strip);
    // The 0 marks a strip that is not the last. If it is refused, rc is still not TWRC_XFERDONE,
    // so the next statement leaves received at 0 and the loop ends.
    if (rc == TWRC_SUCCESS && length > 0 && ScanStripTake(t.plan, strip, length, 0, &strips, at)) continue;
    t.received = rc == TWRC_XFERDONE && ScanStripTake(t.plan, strip, length, 1, &strips, at) &&
                 ScanStripsComplete(t.plan, strips);
    break;
  }
  if (t.received) {
    EXPECT_EQ(ScanFixRows(t.plan, t.block.data()), 1);
  }
  // This runs for refused transfers too, since a misbehaving source is the likeliest to write too
  // far.
  for (size_t i = static_cast<size_t>(t.plan.dataSize); i < t.block.size(); ++i) {
    if (t.block[i] != kGuard) {
      ADD_FAILURE() << modeText << ": written past the block at " << i;
      break;
    }
  }
  return t;
}

TEST(ScanTransfer, WholeChartsArriveBottomUpInBitmapOrder) {
  // The sizes are picked for their row lengths. A 1001 pixel rgb row is 3003 bytes packed and 3004
  // padded, so preferred=9009 holds exactly three packed rows; 41 pixels make 123 bytes, padded to
  // 124.
  const struct {
    const char* mode;
    int type;
  } cases[] = {
      {"width=40,height=30,type=rgb", kChartRgb},
      {"width=41,height=7,type=rgb,preferred=124", kChartRgb},  // one row a strip
      {"width=13,height=9,type=gray,preferred=64", kChartGray},
      {"width=33,height=5,type=bw", kChartBw},
      {"width=17,height=12,type=palette,preferred=200", kChartPalette},
      {"width=1,height=1,type=rgb", kChartRgb},
      // Rows without the padding to 4 bytes, or with more, are laid out again.
      {"width=1001,height=5,type=rgb,rows=packed", kChartRgb},
      {"width=1001,height=7,type=rgb,rows=packed,preferred=9009", kChartRgb},  // three rows a strip
      {"width=13,height=9,type=gray,rows=packed,preferred=64", kChartGray},
      {"width=33,height=5,type=bw,rows=packed", kChartBw},
      {"width=17,height=12,type=palette,rows=packed,preferred=40", kChartPalette},
      {"width=41,height=7,type=rgb,rows=wide,preferred=128", kChartRgb},
      {"width=40,height=30,type=rgb,rows=wide", kChartRgb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const Transfer t = RunChart(c.mode);
    ASSERT_EQ(t.planVerdict, kScanInfoOk);
    ASSERT_EQ(t.received, 1);
    std::vector<uint8_t> row(t.plan.stride);
    for (int y = 0; y < t.plan.height; ++y) {
      ChartRow(c.type, t.plan.width, t.plan.height, y, row.data());
      // The chart counts rows from the top, the bitmap from the bottom: with 30 rows, chart row 0
      // lies in row 29 of the block.
      const uint8_t* got = t.block.data() + static_cast<size_t>(t.plan.height - 1 - y) * t.plan.stride;
      if (c.type == kChartRgb) {
        for (int x = 0; x < t.plan.width; ++x) {
          // The chart delivers red first, a bitmap stores blue first, so bytes 0 and 2 change
          // places.
          ASSERT_EQ(got[x * 3 + 0], row[x * 3 + 2]) << "blue at " << x << "," << y;
          ASSERT_EQ(got[x * 3 + 1], row[x * 3 + 1]);
          ASSERT_EQ(got[x * 3 + 2], row[x * 3 + 0]);
        }
      } else {
        // The comparison covers the padding as well: a 13 pixel gray row has 3 more bytes up to
        // its stride of 16.
        ASSERT_EQ(std::memcmp(got, row.data(), t.plan.stride), 0) << "row " << y;
      }
    }
  }
}

TEST(ScanTransfer, MisbehavingSourcesAreRefused) {
  // The verdict tells where a fault is caught: huge, negative and depth16 already fail in the
  // plan, while the others pass it and must be stopped by the checks on the strips.
  const struct {
    const char* mode;
    int verdict;
  } cases[] = {
      {"width=40,height=30,fault=short", kScanInfoOk},
      {"width=40,height=30,fault=overlong,preferred=1200", kScanInfoOk},
      {"width=40,height=30,fault=stride", kScanInfoOk},
      {"width=40,height=30,fault=offset,preferred=240", kScanInfoOk},
      {"width=40,height=30,fault=empty", kScanInfoOk},
      {"width=40,height=30,fault=close,preferred=240", kScanInfoOk},
      {"width=40,height=30,fault=huge", kScanInfoBadSize},
      {"width=40,height=30,fault=negative", kScanInfoBadSize},
      {"width=40,height=30,fault=depth16", kScanInfoUnsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const Transfer t = RunChart(c.mode);
    EXPECT_EQ(t.planVerdict, c.verdict);
    EXPECT_EQ(t.received, 0);
  }
}

TEST(ScanPlan, RefusesSizesAndModesTheProgramCannotHold) {
  TW_IMAGEINFO info = {};
  info.ImageWidth = 100;
  info.ImageLength = 100;
  info.BitsPerPixel = 24;
  info.PixelType = TWPT_RGB;
  // Width is tried on both sides of its limit, 30000 and 30001. A picture of 30000 by 30000 keeps
  // each side within it but needs 2,700,000,000 bytes, so the total is refused by itself.
  const struct {
    int32_t width, height;
    int16_t bits, type, planar, compression;
    uint32_t preferred;
    int verdict;
  } cases[] = {
      {100, 100, 24, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoOk},
      {30000, 1, 24, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoOk},
      {30001, 1, 24, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoBadSize},
      {100, 0, 24, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoBadSize},
      {100, 100, 24, TWPT_RGB, 0, TWCP_NONE, 0, kScanInfoBadSize},
      {30000, 30000, 24, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoBadSize},  // over the block limit
      {100, 100, 24, TWPT_RGB, 0, TWCP_NONE, 0xffffffffu, kScanInfoBadSize},
      {100, 100, 24, TWPT_RGB, 1, TWCP_NONE, 4096, kScanInfoUnsupported},
      {100, 100, 24, TWPT_RGB, 0, 1, 4096, kScanInfoUnsupported},
      {100, 100, 8, TWPT_RGB, 0, TWCP_NONE, 4096, kScanInfoUnsupported},
      {100, 100, 1, TWPT_GRAY, 0, TWCP_NONE, 4096, kScanInfoUnsupported},
      {100, 100, 4, TWPT_PALETTE, 0, TWCP_NONE, 4096, kScanInfoOk},
  };
  for (const auto& c : cases) {
    info.ImageWidth = c.width;
    info.ImageLength = c.height;
    info.BitsPerPixel = c.bits;
    info.PixelType = c.type;
    info.Planar = c.planar;
    info.Compression = c.compression;
    ScanPlan plan = {};
    EXPECT_EQ(ScanPlanMake(info, c.preferred, &plan), c.verdict) << c.width << "x" << c.height << " " << c.bits;
    if (c.verdict == kScanInfoOk) {
      // Bitmap rows end on a 4 byte boundary: 100 pixels of 4 bits are 50 bytes and take 52.
      EXPECT_EQ(plan.stride % 4, 0u);
      EXPECT_GE(plan.dataSize, plan.rowsBytes + 1);
    }
  }
}

TEST(ScanPalette, SourcePaletteOnlyWithAUsableCount) {
  ScanPlan plan = {};
  plan.bits = 4;
  plan.pixelType = TWPT_PALETTE;
  TW_PALETTE8 given = {};
  given.NumColors = 3;
  // A TWAIN palette entry is its index followed by three channels, here red 10, green 20 and blue
  // 30.
  given.Colors[1] = {1, 10, 20, 30};
  uint8_t palette[1024] = {};
  ASSERT_EQ(ScanFillPalette(plan, 0, &given, palette), 3);
  // Each output colour takes four bytes, so colour 1 starts at byte 4 and its red is at byte 6.
  EXPECT_EQ(palette[4], 30);  // blue first
  EXPECT_EQ(palette[6], 10);
  given.NumColors = 17;  // more than four bits index: greys
  ASSERT_EQ(ScanFillPalette(plan, 0, &given, palette), 16);
  // The grey ramp spreads over all 16 colours, so the last one is full white.
  EXPECT_EQ(palette[15 * 4], 255);
  plan.bits = 1;
  plan.pixelType = TWPT_BW;
  ASSERT_EQ(ScanFillPalette(plan, 1, nullptr, palette), 2);
  EXPECT_EQ(palette[0], 255);  // vanilla: 0 is white
  ASSERT_EQ(ScanFillPalette(plan, 0, nullptr, palette), 2);
  EXPECT_EQ(palette[0], 0);
}

TEST(ScanResolution, MetricFromTheSourceUnits) {
  // 300 dots per inch divided by 0.0254 metres is 11811.02, rounded to 11811.
  EXPECT_EQ(ScanPelsPerMeter(TWUN_INCHES, TW_FIX32{300, 0}), 11811);
  EXPECT_EQ(ScanPelsPerMeter(TWUN_CENTIMETERS, TW_FIX32{100, 0}), 10000);
  // Pixels have no physical length, so no resolution can be derived and the result is 0, as for a
  // negative value.
  EXPECT_EQ(ScanPelsPerMeter(TWUN_PIXELS, TW_FIX32{300, 0}), 0);
  EXPECT_EQ(ScanPelsPerMeter(TWUN_INCHES, TW_FIX32{-5, 0}), 0);
}

TEST(ChartMode, ParsesTheTestModeAndRefusesTheUnknown) {
  ChartMode mode = {};
  ASSERT_EQ(ChartModeParse("width=40,height=30,resolution=300,type=gray,fault=short,preferred=256,images=2", &mode), 1);
  EXPECT_EQ(mode.hasSettings, 1);
  EXPECT_EQ(mode.settings.width, 40);
  EXPECT_EQ(mode.settings.type, kChartGray);
  EXPECT_EQ(mode.fault, kChartFaultShort);
  EXPECT_EQ(mode.images, 2);
  ASSERT_EQ(ChartModeParse("", &mode), 1);
  // The same mode is parsed into again, so the 1 from the first call must be cleared.
  EXPECT_EQ(mode.hasSettings, 0);
  // In turn: an unknown key, an unknown type, a width below and one above the range, an unknown
  // fault, and a key without a value.
  for (const char* bad : {"colour=red", "type=cmyk", "width=0", "width=10001", "fault=melt", "width"})
    EXPECT_EQ(ChartModeParse(bad, &mode), 0) << bad;
}

}  // namespace
