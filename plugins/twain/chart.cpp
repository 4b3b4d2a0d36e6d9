// The chart source's picture: see chart.h.
#include "plugins/twain/chart.h"

#include <cstring>

namespace {

// The order counts twice: it is the bars' order from the left and palette entries 0 to 7.
constexpr ChartRgb kBars[8] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};

// Multiplied out in 64 bits to avoid rounding and overflow: for height 480, rows 0 to 319 are
// bars.
bool InBars(int y, int height) { return static_cast<int64_t>(y) * 3 < static_cast<int64_t>(height) * 2; }
int Bar(int x, int width) { return static_cast<int>(static_cast<int64_t>(x) * 8 / width); }
uint8_t Ramp(int x, int width) {
  // A width of 1 would divide by zero, hence the fixed black.
  return width < 2 ? 0 : static_cast<uint8_t>(static_cast<int64_t>(x) * 255 / (width - 1));
}

}  // namespace

ChartRgb ChartPixel(int x, int y, int width, int height) {
  if (InBars(y, height)) return kBars[Bar(x, width)];
  const uint8_t level = Ramp(x, width);
  return {level, level, level};
}

// The weights add up to 1000, so white stays 255; the 500 rounds to nearest.
uint8_t ChartGrey(ChartRgb c) { return static_cast<uint8_t>((c.red * 299 + c.green * 587 + c.blue * 114 + 500) / 1000); }

uint8_t ChartIndex(int x, int y, int width, int height) {
  if (InBars(y, height)) return static_cast<uint8_t>(Bar(x, width));
  return static_cast<uint8_t>(8 + Ramp(x, width) * 247 / 255);
}

ChartRgb ChartPaletteEntry(int index) {
  if (index < 8) return kBars[index];
  // Undoes the scaling in ChartIndex: entry 8 gives grey 0 and entry 255 gives 255.
  const uint8_t level = static_cast<uint8_t>((index - 8) * 255 / 247);
  return {level, level, level};
}

int ChartBits(int type) { return type == kChartBw ? 1 : type == kChartRgb ? 24 : 8; }

uint32_t ChartStride(int type, int width) {
  // A 24-bit row of 1001 pixels has 24024 bits, which round up to 751 words or 3004 bytes.
  return static_cast<uint32_t>((static_cast<uint64_t>(ChartBits(type)) * width + 31) / 32 * 4);
}

void ChartRow(int type, int width, int height, int y, uint8_t* out) {
  // Needed for more than the padding: the 1-bit case only sets bits and relies on the others being
  // 0.
  std::memset(out, 0, ChartStride(type, width));
  for (int x = 0; x < width; ++x) {
    switch (type) {
      case kChartBw:
        if (ChartGrey(ChartPixel(x, y, width, height)) >= 128) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
        break;
      case kChartGray:
        out[x] = ChartGrey(ChartPixel(x, y, width, height));
        break;
      case kChartPalette:
        out[x] = ChartIndex(x, y, width, height);
        break;
      default: {
        const ChartRgb c = ChartPixel(x, y, width, height);
        out[x * 3 + 0] = c.red;
        out[x * 3 + 1] = c.green;
        out[x * 3 + 2] = c.blue;
        break;
      }
    }
  }
}
