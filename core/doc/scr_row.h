// The screen-row blitter: puts rows of 4-byte pixels (blue, green, red and a
// fourth byte that is neither read nor written) on a device context and reads
// them back, through one memory device context that holds a one-row DIB
// section at the screen's own depth. Each row of 20 pixels or more costs one
// conversion and one BitBlt; shorter runs are set pixel by pixel. On 15- and
// 16-bit screens the colours are dithered when the settings ask for it.
// User-interface thread only: the section is one shared row.
#pragma once

#include <cstdint>

// Packing one colour for a 15-bit (5-5-5) or 16-bit (5-6-5) pixel at screen
// point (x, y), dithered or not. The dither raises a channel by one step of
// its bits where an 8 x 8 pattern of its low bits' level says so.
uint16_t ScrRowPack(int depth, int red, int green, int blue, int x, int y, bool dither);
// One channel dithered and cut to 5 (bits 5) or 6 bits.
int ScrRowDither(int value, int bits, int x, int y);

#ifdef _WIN32
#include <windows.h>

constexpr int kScrRowWidth = 16384;  // pixels of the section
constexpr int kScrRowGetMax = 2000;  // a read covers at most this many pixels past x0

struct c_ScrRow {
  void* bits;           // pixels of the section
  HBITMAP section;      // the one-row section at the screen's depth
  HDC memoryDc;         // compatible with the screen; holds the section
  HGDIOBJ oldBitmap;    // what the memory DC held before
  int32_t redOffset;    // byte offsets inside a 24- or 32-bit pixel
  int32_t greenOffset;
  int32_t blueOffset;
  int32_t depth;        // 15, 16, 24, 32; any other value draws nothing
  int32_t plainOrder;   // 1 when the pixel bytes are blue, green, red
};
extern c_ScrRow g_ScrRow;

// Builds the blitter on the window's screen (null: the whole screen) and
// learns its pixel layout; a section that cannot be made is reported with a
// plain message box, after which nothing is drawn.
void ScrRowInit(HWND window);
void ScrRowExit();

// Draws pixels x0..x1 of row (entry k = column x0 + k) at row y of the DC.
// Spans longer than the section are cut; a negative x0 skips entries.
// Returns the result of the last drawing call, or 0.
int ScrRowPut(HDC dc, int y, int x0, int x1, const void* row);
// One pixel with SetPixelV, dithered on a 16-bit screen when the settings
// ask for it.
int ScrRowPixel(HDC dc, int x, int y, int red, int green, int blue);
// Reads screen pixels x0..x1 of row y (at most 2,001 of them) into 4-byte
// pixels; the fourth bytes stay as they were. Returns the BitBlt's result.
int ScrRowGet(HDC dc, int y, int x0, int x1, void* row);

// Blends a rectangle toward a colour: channel := (colour * w + channel *
// (255 - w)) / 255. Mode 0: w = 128 * k / rows for row k; mode 1: w = 128 *
// k / columns for column k; any other mode is the weight itself. Weights and
// colours out of 0..255 are taken as the nearest of 0 and 255.
void ScrRowShadeRect(HDC dc, int x0, int y0, int x1, int y1, int blue, int green, int red, int mode);
// The constant-weight blend with the colour given red first.
void ScrRowTintRect(HDC dc, int x0, int y0, int x1, int y1, int red, int green, int blue, int weight);
#endif
