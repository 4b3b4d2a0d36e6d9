// The picture of the chart source: eight colour bars over the upper two
// thirds (white, yellow, cyan, green, magenta, red, blue, black from the
// left) and a grey ramp from black to white below, at any size, in the
// pixel types a scanner delivers. Free of the platform.
#pragma once

#include <cstdint>

// The pixel types the chart is made in (the TWAIN pixel types).
enum ChartType {
  kChartBw = 0,       // 1 bit, most significant bit first, 1 is white
  kChartGray = 1,     // 8 bits
  kChartRgb = 2,      // 24 bits, red, green, blue
  kChartPalette = 3,  // 8-bit indices into ChartPalette
};

struct ChartRgb {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The colour of a pixel of a chart of that size.
ChartRgb ChartPixel(int x, int y, int width, int height);
// Its grey (luma, rounded) and its palette index.
uint8_t ChartGrey(ChartRgb c);
uint8_t ChartIndex(int x, int y, int width, int height);
// The 256 colours of the palette chart.
ChartRgb ChartPaletteEntry(int index);

// Bits per pixel and the bytes of a row padded to four bytes.
int ChartBits(int type);
uint32_t ChartStride(int type, int width);

// Writes row y of the chart, top first, in the type's pixels, with the row's
// padding zero (stride bytes).
void ChartRow(int type, int width, int height, int y, uint8_t* out);
