// Each filter plug-in's kernel at the dialog's weakest and strongest level
// on the 16 x 12 picture, run as the host runs it (the parameter file the
// dialog writes, the script call's option text, the colour block), against
// the reference version of the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "plugins/filter/kernel/filter_catalog.h"
#include "plugins/filter/kernel/filter_pixel.h"
#include "plugins/filter/kernel/filter_run.h"
#include "tests/plugins/filter/filter_fixture.h"
#include "tests/rig/test_folder.h"

namespace {
const RefColour kColour = {30, 60, 220};

// The Gaussian effects run in single precision; their reference does not.
int Tolerance(const std::string& name) { return name == "zk_lowp2" || name == "soft" ? 1 : 0; }

struct KernelCase {
  const FilterPlugin* plugin;
  int level;
};

std::string CaseName(const testing::TestParamInfo<KernelCase>& info) {
  return std::string(info.param.plugin->name) + "_level" + std::to_string(info.param.level + 1);
}

std::vector<KernelCase> AllCases() {
  std::vector<KernelCase> cases;
  for (const FilterPlugin* plugin : kFilterPlugins)
    for (int level : {0, 4}) cases.push_back({plugin, level});
  return cases;
}

// Runs the plug-in on the fixture as the host would at the level.
RefPic RunAsHost(const FilterPlugin& plugin, int level, const RefPic& source, int* rowFaults) {
  TestFolder folder;
  std::string datPath;
  if (plugin.datName) {
    datPath = folder.File(plugin.datName);
    EXPECT_TRUE(WriteFileBytes(datPath, RefDat(plugin.name, level)));
  }
  if (plugin.kind >= kFilterKindLine) {
    RowsFromPicture rows(source);
    EXPECT_EQ(FilterRunLines(plugin, rows.Rows(), 24, plugin.datName ? datPath.c_str() : nullptr), 1);
    *rowFaults = rows.Faults() + rows.Unput();
    return rows.Result();
  }
  std::vector<uint8_t> packed = PackPicture(source);
  uint8_t param[20] = {};
  param[4] = static_cast<uint8_t>(kColour.b), param[5] = static_cast<uint8_t>(kColour.g);
  param[6] = static_cast<uint8_t>(kColour.r), param[8] = param[12] = 255;
  const std::string options = OptionsForLevel(level);
  const bool script = plugin.kind == kFilterKindScript;
  const bool colour = plugin.kind <= kFilterKindColourDots;
  EXPECT_EQ(FilterRunBitmap(plugin, packed.data(), plugin.datName ? datPath.c_str() : nullptr,
                            script ? options.c_str() : nullptr, colour ? param : nullptr),
            1);
  *rowFaults = 0;
  return UnpackPicture(packed);
}

class FilterKernelTest : public testing::TestWithParam<KernelCase> {};

TEST_P(FilterKernelTest, MatchesTheReferenceOnTheFixture) {
  const FilterPlugin& plugin = *GetParam().plugin;
  const int level = GetParam().level;
  const RefEffect reference = RefFind(plugin.name);
  ASSERT_NE(reference, nullptr) << plugin.name;
  const RefPic source = RefFixture();
  int rowFaults = 0;
  const RefPic got = RunAsHost(plugin, level, source, &rowFaults);
  const RefPic want = reference(source, level, kColour);
  EXPECT_EQ(rowFaults, 0) << "rows read after they were put, put twice or never put";
  EXPECT_EQ(CountDifferences(got, want, Tolerance(plugin.name)), 0);
  EXPECT_GT(CountDifferences(got, source, 0), 0) << "the effect changed nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, FilterKernelTest, testing::ValuesIn(AllCases()), CaseName);

// The row kernels on a picture taller and wider than their windows and in
// one row: every row is read before it is put and never again, and a
// picture of one row or one column keeps its size.
TEST(FilterRowKernelTest, ReadEachRowBeforePuttingItOnAnyShape) {
  for (const FilterPlugin* plugin : kFilterPlugins) {
    if (plugin->kind < kFilterKindLine) continue;
    for (const auto& size : std::vector<std::pair<int, int>>{{40, 150}, {1, 9}, {9, 1}, {1, 1}}) {
      SCOPED_TRACE(std::string(plugin->name) + " " + std::to_string(size.first) + "x" + std::to_string(size.second));
      const RefPic source = RefFixture(size.first, size.second);
      RowsFromPicture rows(source);
      EXPECT_EQ(FilterRunLines(*plugin, rows.Rows(), 24, nullptr), 1);
      EXPECT_EQ(rows.Faults(), 0);
      EXPECT_EQ(rows.Unput(), 0);
      const RefPic want = RefFind(plugin->name)(source, 2, kColour);
      EXPECT_EQ(CountDifferences(rows.Result(), want, Tolerance(plugin->name)), 0);
    }
  }
}

// The Gaussian in single precision as a plain loop: the weights of taps k
// away, each row summed across and the sums summed down, every sum
// weights[0] x centre and then + weights[k] x (the pair k away) for k = 1,
// 2, ..., rounded to nearest; the border continues outwards.
RefPic SinglePrecisionGauss(const RefPic& src, int reach, double sigma) {
  std::vector<float> weights(reach + 1);
  double total = 0;
  for (int k = -reach; k <= reach; ++k) total += std::exp(-(k * k) / (2.0 * sigma * sigma));
  for (int k = 0; k <= reach; ++k) weights[k] = static_cast<float>(std::exp(-(k * k) / (2.0 * sigma * sigma)) / total);
  auto clamp = [](int v, int n) { return v < 0 ? 0 : v >= n ? n - 1 : v; };
  std::vector<float> across(static_cast<size_t>(src.w) * src.h * 3);
  auto at = [&](int x, int y, int c) -> float& { return across[(static_cast<size_t>(y) * src.w + x) * 3 + c]; };
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = weights[0] * static_cast<float>(src.Get(x, y, c));
        for (int k = 1; k <= reach; ++k)
          sum += weights[k] * (static_cast<float>(src.Get(clamp(x - k, src.w), y, c)) +
                               static_cast<float>(src.Get(clamp(x + k, src.w), y, c)));
        at(x, y, c) = sum;
      }
  RefPic out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < 3; ++c) {
        float sum = weights[0] * at(x, y, c);
        for (int k = 1; k <= reach; ++k) sum += weights[k] * (at(x, clamp(y - k, src.h), c) + at(x, clamp(y + k, src.h), c));
        out.Set(x, y, c, FilterByte(static_cast<int32_t>(sum + 0.5f)));
      }
  return out;
}

// The blur and the soft glow, made in batches of rows on several threads,
// give exactly the single-precision rule on random pictures of many shapes
// and at every radius, the large ones on the threads.
TEST(FilterGaussTest, MatchesTheSinglePrecisionRuleExactly) {
  std::mt19937 random(6);
  struct Shape {
    int w, h;
  };
  for (const Shape shape : {Shape{37, 150}, Shape{130, 3}, Shape{1, 200}, Shape{600, 450}, Shape{5, 129}}) {
    RefPic source(shape.w, shape.h);
    // Flats and noise, so that sums fall on every side of the rounding.
    for (size_t i = 0; i < source.px.size(); ++i)
      source.px[i] = static_cast<uint8_t>(i % 97 < 40 ? 128 + (i / 300) % 3 : random() % 256);
    const int radius = 2 + static_cast<int>(random() % 9), strength = 20 + static_cast<int>(random() % 81);
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " radius " + std::to_string(radius));
    {
      RowsFromPicture rows(source);
      const int32_t params[1] = {radius};
      ASSERT_EQ(kFilterGauss.lines(rows.Rows(), params), 1);
      EXPECT_EQ(rows.Faults() + rows.Unput(), 0);
      EXPECT_EQ(CountDifferences(rows.Result(), SinglePrecisionGauss(source, radius, radius / 3.0), 0), 0);
    }
    RowsFromPicture rows(source);
    const int32_t params[2] = {strength, radius};
    ASSERT_EQ(kFilterSoftGlow.lines(rows.Rows(), params), 1);
    EXPECT_EQ(rows.Faults() + rows.Unput(), 0);
    const RefPic blur = SinglePrecisionGauss(source, 2 * radius, 2 * radius / 3.0);
    RefPic want(shape.w, shape.h);
    const int cover = strength * 255 / 100;
    for (size_t i = 0; i < want.px.size(); ++i) {
      const int glow = (blur.px[i] + FilterScreen(source.px[i], blur.px[i]) + 1) / 2;
      want.px[i] = FilterBlend(source.px[i], glow, cover);
    }
    EXPECT_EQ(CountDifferences(rows.Result(), want, 0), 0);
  }
}

// The bitmap kernels on pictures whose rows need padding, one pixel wide
// or high: the padding stays zero and the pixels match the reference.
TEST(FilterBitmapKernelTest, KeepThePaddingOnOddShapes) {
  for (const FilterPlugin* plugin : kFilterPlugins) {
    if (plugin->kind >= kFilterKindLine) continue;
    for (const auto& size : std::vector<std::pair<int, int>>{{5, 3}, {1, 7}, {7, 1}, {1, 1}}) {
      SCOPED_TRACE(std::string(plugin->name) + " " + std::to_string(size.first) + "x" + std::to_string(size.second));
      const RefPic source = RefFixture(size.first, size.second);
      std::vector<uint8_t> packed = PackPicture(source);
      uint8_t param[20] = {};
      param[6] = 255;
      EXPECT_EQ(FilterRunBitmap(*plugin, packed.data(), nullptr, nullptr, param), 1);
      const int stride = (size.first * 3 + 3) / 4 * 4;
      for (int y = 0; y < size.second; ++y)
        for (int i = size.first * 3; i < stride; ++i) EXPECT_EQ(packed[40 + y * stride + i], 0);
      // Without a parameter file and option text the default level runs.
      const RefPic want = RefFind(plugin->name)(source, 2, {0, 0, 255});
      EXPECT_EQ(CountDifferences(UnpackPicture(packed), want, 0), 0);
    }
  }
}
}  // namespace
