// Pixel effects on colour images: the 3 by 3 mean and sharpening against a
// plain reference over the unprocessed picture, dodge and burn by hand,
// the colour-temperature tables, grain reduction, the grain generator and
// the progress each operation reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "core/dib/dib.h"
#include "core/port/status_msg.h"
#include "tests/core/dib_fixture.h"

namespace {

using PixelFxTest = DibTest;

// Expects 0 to 255; a larger value would carry into the next channel.
uint32_t Grey(int v) { return 0x010101u * static_cast<uint32_t>(v); }
// Channel 0 is blue, 1 green and 2 red.
int Channel(uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

// The progress an operation reported.
std::vector<std::pair<int, int>> g_progress;
// Handed to the operations as their callback. The list is global and keeps growing across calls,
// so a test that examines it must clear it first.
void Record(int code, intptr_t value) { g_progress.emplace_back(code, static_cast<int>(value)); }

// A 3 by 3 operation computed from an untouched copy of the picture, the
// outermost rows and columns kept.
std::vector<uint32_t> Reference3x3(const std::vector<uint32_t>& in, int w, int h,
                                   const std::function<int(int corners, int edges, int centre)>& kernel) {
  // Starting from a copy keeps the border, and a picture with fewer than three rows or columns
  // never enters the inner loop and comes back whole.
  std::vector<uint32_t> out = in;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      uint32_t v = 0;
      for (int c = 0; c < 3; ++c) {
        // Reads from in, not out, so pixels already computed cannot feed into their neighbours.
        auto at = [&](int dx, int dy) { return Channel(in[(y + dy) * w + x + dx], c); };
        const int corners = at(-1, -1) + at(1, -1) + at(-1, 1) + at(1, 1);
        const int edges = at(0, -1) + at(0, 1) + at(-1, 0) + at(1, 0);
        // Packing relies on the kernel returning 0 to 255; a negative or larger result would spill
        // into other channels.
        v |= static_cast<uint32_t>(kernel(corners, edges, at(0, 0))) << (8 * c);
      }
      out[y * w + x] = v;
    }
  return out;
}

// Adding 4 before dividing by 9 rounds to the nearest value: a sum of 13 gives 1 and a sum of 14
// gives 2.
int MeanKernel(int corners, int edges, int centre) { return (corners + edges + centre + 4) / 9; }
// Corners and edges are sums of four pixels, so the weights total 8 - 376 + 488 = 120, the
// divisor, and a uniform area keeps its value. Strong contrast can leave the range at both ends,
// hence the limits.
int SharpKernel(int corners, int edges, int centre) {
  const int v = (2 * corners - 94 * edges + 488 * centre) / 120;
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

}  // namespace

// Each operation is paired with the kernel it must match. On noise, an operation that read back
// its own results from the row above or the pixel to the left would drift from the reference.
TEST_F(PixelFxTest, ThreeByThreeOperationsReadOnlyTheUnprocessedPicture) {
  struct Case {
    const char* name;
    int (c_Dib::*op)(c_Vms*);
    int (*kernel)(int, int, int);
  } cases[] = {{"blur", &c_Dib::Blur3x3, MeanKernel}, {"sharpen", &c_Dib::Sharpen3x3, SharpKernel}};
  const int w = 11, h = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c_Vms* image = FromPixels(w, h, 32, [](int x, int y) { return Noise(x, y, 7) & 0xFFFFFF; });
    const std::vector<uint32_t> before = ColoursOf(mgr(), image);
    ASSERT_EQ((dib.*c.op)(image), 1);
    EXPECT_EQ(ColoursOf(mgr(), image), Reference3x3(before, w, h, c.kernel));
  }
}

TEST_F(PixelFxTest, ThreeByThreeOperationsKeepShortPicturesAndEdges) {
  // None of these sizes has a pixel with all eight neighbours, so nothing may change; the call
  // still counts as a success and returns 1.
  for (auto op : {&c_Dib::Blur3x3, &c_Dib::Sharpen3x3})
    for (auto [w, h] : {std::pair{7, 1}, std::pair{7, 2}, std::pair{1, 6}, std::pair{2, 6}, std::pair{1, 1}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      c_Vms* image = FromPixels(w, h, 32, [](int x, int y) { return Noise(x, y, 3) & 0xFFFFFF; });
      const std::vector<uint32_t> before = ColoursOf(mgr(), image);
      ASSERT_EQ((dib.*op)(image), 1);
      EXPECT_EQ(ColoursOf(mgr(), image), before);
    }
}

// Rounding must not shift a flat picture: the mean of 37 is (333 + 4) / 9 = 37, and grain
// reduction gives 5 * 37 / 5. Three different channel values would also reveal swapped channels.
TEST_F(PixelFxTest, UniformPicturesKeepTheirValue) {
  const std::vector<std::function<int(c_Dib&, c_Vms*)>> ops = {
      [](c_Dib& d, c_Vms* i) { return d.Blur3x3(i); },
      [](c_Dib& d, c_Vms* i) { return d.Sharpen3x3(i); },
      [](c_Dib& d, c_Vms* i) { return d.NoiseReduce(i, 4, Record); },
      [](c_Dib& d, c_Vms* i) { return d.NoiseReduce(i, 80, Record); },
  };
  for (size_t k = 0; k < ops.size(); ++k) {
    SCOPED_TRACE(k);
    c_Vms* image = Make(8, 6, 24, 0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) mgr().VmsSetPixelRGB(image, x, y, 200, 37, 91);
    const std::vector<uint32_t> before = ColoursOf(mgr(), image);
    ASSERT_EQ(ops[k](dib, image), 1);
    EXPECT_EQ(ColoursOf(mgr(), image), before);
  }
}

TEST_F(PixelFxTest, SharpeningASingleWhitePixel) {
  c_Vms* image = FromPixels(5, 5, 32, [](int x, int y) { return x == 2 && y == 2 ? Grey(255) : 0u; });
  ASSERT_EQ(dib.Sharpen3x3(image), 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // The centre reaches 488 * 255 / 120 and is cut to 255. A diagonal neighbour gets 2 * 255 /
      // 120 = 4, and a direct one goes negative and is cut to 0.
      const int dx = std::abs(x - 2), dy = std::abs(y - 2);
      const int want = dx == 0 && dy == 0 ? 255 : dx == 1 && dy == 1 ? 4 : 0;
      EXPECT_EQ(PixelAt(mgr(), image, x, y) & 0xFFFFFF, Grey(want)) << x << "," << y;
    }
}

// The dodge results follow in * 255 / (255 - b), rounded down and limited to 255: 50 at strength
// 140 gives 12750 / 115 = 110. Burn is the same on the inverted value: 200 gives 255 - 55 * 255 /
// 115 = 255 - 121 = 134. Strength 0 changes nothing, and a negative strength counts as 0.
TEST_F(PixelFxTest, DodgeAndBurnByHand) {
  struct Case {
    bool dodge;
    int b, in, out;
  } cases[] = {
      {true, 0, 77, 77},    {true, 140, 115, 255}, {true, 140, 50, 110},  {true, 140, 0, 0},
      {true, 40, 200, 237}, {true, 999, 115, 255},  // strengths beyond the slider count as 140
      {false, 0, 77, 77},   {false, 140, 140, 0},   {false, 140, 200, 134}, {false, 140, 255, 255},
      {false, 40, 60, 24},  {false, -5, 60, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.dodge ? "dodge " : "burn ") << c.b << " " << c.in);
    c_Vms* image = Make(3, 2, 24, c.in);
    ASSERT_EQ(c.dodge ? dib.Dodge(image, c.b, Record) : dib.Burn(image, c.b, Record), 1);
    for (uint32_t v : ColoursOf(mgr(), image)) EXPECT_EQ(v, Grey(c.out));
  }
}

TEST_F(PixelFxTest, ProgressEveryTwentyOrTenRowsThenDone) {
  using Progress = std::vector<std::pair<int, int>>;
  // The value is the percentage of rows done, rounded down. For 45 rows, row 20 gives 2000 / 45 =
  // 44 and row 40 gives 88; the closing message carries 0.
  const Progress every20 = {{kStatusWorking, 0}, {kStatusWorking, 44}, {kStatusWorking, 88}, {kStatusDone, 0}};
  const Progress every10 = {{kStatusWorking, 0},  {kStatusWorking, 22}, {kStatusWorking, 44},
                            {kStatusWorking, 66}, {kStatusWorking, 88}, {kStatusDone, 0}};
  struct Case {
    const char* name;
    std::function<int(c_Dib&, c_Vms*)> op;
    Progress want;
  } cases[] = {
      {"dodge", [](c_Dib& d, c_Vms* i) { return d.Dodge(i, 10, Record); }, every20},
      {"burn", [](c_Dib& d, c_Vms* i) { return d.Burn(i, 10, Record); }, every20},
      {"temperature", [](c_Dib& d, c_Vms* i) { return d.ColorTemp(i, 3, Record); }, every20},
      {"grain reduction", [](c_Dib& d, c_Vms* i) { return d.NoiseReduce(i, 8, Record); }, every10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case recorded, since the whole list is compared.
    g_progress.clear();
    ASSERT_EQ(c.op(dib, Make(2, 45, 24, 90)), 1);
    EXPECT_EQ(g_progress, c.want);
  }
}

// Pixel i of a 256-pixel row holds level i in every channel, so the row
// after the operation shows its three tables.
TEST_F(PixelFxTest, ColourTemperatureTables) {
  for (int v = -20; v <= 20; ++v) {
    SCOPED_TRACE(v);
    c_Vms* image = FromPixels(256, 1, 32, [](int x, int) { return Grey(x); });
    ASSERT_EQ(dib.ColorTemp(image, v, Record), 1);
    const std::vector<uint32_t> row = ColoursOf(mgr(), image);
    // The middle level moves by 4 per step, red down and blue up for positive values: at 20 red is
    // 48 and blue 208. One less is accepted because a table entry may be truncated.
    const int red128 = Channel(row[128], 2), blue128 = Channel(row[128], 0);
    EXPECT_TRUE(red128 == 128 - 4 * v || red128 == 127 - 4 * v) << red128;
    EXPECT_TRUE(blue128 == 128 + 4 * v || blue128 == 127 + 4 * v) << blue128;
    for (int i = 0; i < 256; ++i) {
      const int red = Channel(row[i], 2), green = Channel(row[i], 1), blue = Channel(row[i], 0);
      EXPECT_EQ(green, i);
      // Even the neutral setting may lose one level to truncation.
      if (v == 0) {
        EXPECT_TRUE(red == i || red == i - 1) << i;
        EXPECT_TRUE(blue == i || blue == i - 1) << i;
      } else if (i > 0 && i < 255) {
        // Positive values lower red and raise blue; negative ones the
        // reverse (a raised entry may truncate back to its own level).
        if (v > 0) {
          EXPECT_LT(red, i) << i;
          EXPECT_GE(blue, i) << i;
        } else {
          EXPECT_GE(red, i) << i;
          EXPECT_LT(blue, i) << i;
        }
      }
      if (i > 0) {
        EXPECT_GE(red, Channel(row[i - 1], 2));  // the curves never fall
      }
    }
    // The red curve stays fixed at its ends whatever the setting, except that 255 may truncate to
    // 254.
    EXPECT_EQ(Channel(row[0], 2), 0);
    EXPECT_GE(Channel(row[255], 2), 254);
  }
}

TEST_F(PixelFxTest, ColourTemperatureBeyondTheSliderCountsAsItsEnd) {
  // Each run starts from a fresh row, because the operation changes the image in place and a
  // second pass would add to the first.
  auto run = [&](int v) {
    c_Vms* image = FromPixels(256, 1, 32, [](int x, int) { return Grey(x); });
    dib.ColorTemp(image, v, Record);
    return ColoursOf(mgr(), image);
  };
  EXPECT_EQ(run(20), run(99));
  EXPECT_EQ(run(-20), run(-1000));
}

TEST_F(PixelFxTest, GrainReductionAveragesOnlyCloseNeighbours) {
  // A 3 by 3 picture of 100 with the centre raised by 4 (an isolated spike
  // that stays) or by 3 (averaged with all four neighbours).
  for (int raise : {4, 3}) {
    SCOPED_TRACE(raise);
    c_Vms* image = FromPixels(3, 3, 32, [raise](int x, int y) { return Grey(x == 1 && y == 1 ? 100 + raise : 100); });
    ASSERT_EQ(dib.NoiseReduce(image, 4, Record), 1);
    // Closeness is a strict less-than: a difference of 4 at threshold 4 keeps the spike out, while
    // 3 lets it in and gives 503 / 5 = 100.
    const int centre = raise == 4 ? 104 : (103 + 400) / 5;
    // Pixel (1, 0) has three neighbours inside the picture, so with itself it averages four
    // values: 403 / 4 = 100.
    const int edge = raise == 4 ? 100 : (300 + 103) / 4;  // (1, 0) counts the centre only when close
    EXPECT_EQ(PixelAt(mgr(), image, 1, 1) & 0xFFFFFF, Grey(centre));
    EXPECT_EQ(PixelAt(mgr(), image, 1, 0) & 0xFFFFFF, Grey(edge));
    EXPECT_EQ(PixelAt(mgr(), image, 0, 0) & 0xFFFFFF, Grey(100));
  }
  // One channel far off keeps a neighbour out even when the others match.
  c_Vms* image = FromPixels(2, 1, 32, [](int x, int) { return x == 0 ? 0x0A6464u : 0x646464u; });
  // Red differs by 100 - 10 = 90, far over 20, though green and blue are equal.
  ASSERT_EQ(dib.NoiseReduce(image, 20, Record), 1);
  EXPECT_EQ(PixelAt(mgr(), image, 1, 0) & 0xFFFFFF, 0x646464u);
}

TEST_F(PixelFxTest, GrainReductionReadsTheUnprocessedPicture) {
  const int w = 9, h = 7, t = 40;
  // The mask limits channels to 0 to 63, so differences fall on both sides of the threshold of 40
  // and both outcomes can occur.
  c_Vms* image = FromPixels(w, h, 32, [](int x, int y) { return Noise(x, y, 11) & 0x3F3F3F; });
  const std::vector<uint32_t> in = ColoursOf(mgr(), image);
  std::vector<uint32_t> want(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t centre = in[y * w + x];
      // The pixel itself is counted, so the divisor is at least 1 even when no neighbour is close.
      int sum[3], count = 1;
      for (int c = 0; c < 3; ++c) sum[c] = Channel(centre, c);
      const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        // Neighbours outside the picture are skipped, not replaced by the edge pixel, so the
        // divisor shrinks there.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const uint32_t n = in[ny * w + nx];
        bool close = true;
        // All three channels must be close; one distant channel rejects the whole neighbour.
        for (int c = 0; c < 3; ++c) close = close && std::abs(Channel(n, c) - Channel(centre, c)) < t;
        if (!close) continue;
        for (int c = 0; c < 3; ++c) sum[c] += Channel(n, c);
        ++count;
      }
      want[y * w + x] = Grey(0);
      for (int c = 0; c < 3; ++c) want[y * w + x] |= static_cast<uint32_t>(sum[c] / count) << (8 * c);
    }
  ASSERT_EQ(dib.NoiseReduce(image, t, Record), 1);
  EXPECT_EQ(ColoursOf(mgr(), image), want);
}

TEST_F(PixelFxTest, GrainFollowsItsOwnGenerator) {
  // Grey pixels keep hue and saturation 0, so the value moves alone:
  // 100 + (r mod 40) - 20 with r = 41, 18467, 6334, ... from seed 1.
  c_Vms* row = Make(12, 1, 24, 100);
  ASSERT_EQ(dib.AddNoise(row, 40), 1);
  // The first three by hand: 41 mod 40 = 1 gives 81, 18467 mod 40 = 27 gives 107, and 6334 mod 40
  // = 14 gives 94.
  const int golden[12] = {81, 107, 94, 100, 89, 84, 118, 118, 82, 104, 105, 105};
  for (int x = 0; x < 12; ++x) EXPECT_EQ(PixelAt(mgr(), row, x, 0) & 0xFFFFFF, Grey(golden[x])) << x;
  // Values are limited to 0..255 at both ends.
  c_Vms* light = Make(8, 1, 24, 250);
  c_Vms* dark = Make(8, 1, 24, 10);
  // Both calls start from the same seed, so the two rows get equal offsets, here +1, +27, -26 and
  // so on. 250 + 27 is cut to 255 and 10 - 26 to 0.
  ASSERT_EQ(dib.AddNoise(light, 80), 1);
  ASSERT_EQ(dib.AddNoise(dark, 80), 1);
  const int lightWant[8] = {251, 255, 224, 230, 255, 254, 248, 255};
  const int darkWant[8] = {11, 37, 0, 0, 19, 14, 8, 48};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(PixelAt(mgr(), light, x, 0) & 0xFFFFFF, Grey(lightWant[x])) << x;
    EXPECT_EQ(PixelAt(mgr(), dark, x, 0) & 0xFFFFFF, Grey(darkWant[x])) << x;
  }
}

TEST_F(PixelFxTest, GrainIsRepeatableAndKeepsHue) {
  // The picture is the same on each call, so a difference between results can come only from the
  // seed.
  auto grained = [&](uint32_t seed) {
    c_Vms* image = FromPixels(10, 4, 32, [](int x, int y) { return Noise(x, y, 5) & 0xFFFFFF; });
    dib.AddNoise(image, 30, seed);
    return ColoursOf(mgr(), image);
  };
  EXPECT_EQ(grained(1), grained(1));
  EXPECT_NE(grained(1), grained(2));
  // A pure red keeps its hue: only its value changes.
  c_Vms* red = FromPixels(6, 1, 32, [](int, int) { return 0x800000u; });
  ASSERT_EQ(dib.AddNoise(red, 40), 1);
  // The mask picks green and blue, which must stay 0 while red is free to move.
  for (uint32_t v : ColoursOf(mgr(), red)) EXPECT_EQ(v & 0x00FFFF, 0u);
  // No amount, no grain.
  c_Vms* flat = Make(4, 2, 24, 60);
  ASSERT_EQ(dib.AddNoise(flat, 0), 1);
  for (uint32_t v : ColoursOf(mgr(), flat)) EXPECT_EQ(v, Grey(60));
}

TEST_F(PixelFxTest, MasksAndMissingImagesAreRefused) {
  c_Vms* mask = FromPixels(5, 4, 8, [](int x, int y) { return static_cast<uint32_t>(x * 40 + y); });
  const std::vector<uint32_t> before = PixelsOf(mgr(), mask);
  // Cleared so that the last check can show that a refused call reports no progress, not even a
  // first or closing message.
  g_progress.clear();
  for (c_Vms* image : {mask, static_cast<c_Vms*>(nullptr)}) {
    EXPECT_EQ(dib.Blur3x3(image), 0);
    EXPECT_EQ(dib.Sharpen3x3(image), 0);
    EXPECT_EQ(dib.Dodge(image, 20, Record), 0);
    EXPECT_EQ(dib.Burn(image, 20, Record), 0);
    EXPECT_EQ(dib.ColorTemp(image, 5, Record), 0);
    EXPECT_EQ(dib.NoiseReduce(image, 5, Record), 0);
    EXPECT_EQ(dib.AddNoise(image, 5), 0);
  }
  EXPECT_EQ(PixelsOf(mgr(), mask), before);
  EXPECT_TRUE(g_progress.empty());
}
