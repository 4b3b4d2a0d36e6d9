/*
 * Moves rows of 4-byte pixels, stored blue, green, red and a spare byte, between memory and a
 * device context by way of a one-row DIB section in g_ScrRow. ScrRowInit has to come first: it
 * makes the section, and Probe learns the screen's channel layout, which Convert and ScrRowGet
 * then rely on. ScrRowPut converts a row and blits it out; ScrRowGet blits one in and converts it
 * back. BlendRect joins the two for shading and tinting. Both directions overwrite the same
 * section, so two calls must not overlap.
 */
#include "core/doc/scr_row.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"

c_ScrRow g_ScrRow;

namespace {

// Rows asked for with fewer pixels than this are set one at a time and do not need the section.
constexpr int kPixelByPixelBelow = 20;

bool Dithering() { return g_EnvData.dither16 != 0; }

// Byte offset of the last non-zero byte among the first three of a pixel.
int LastLitByte(const uint8_t* pixel) {
  int offset = 0;
  for (int k = 0; k < 3; ++k)
    if (pixel[k]) offset = k;
  return offset;
}

// Draws known colours through GDI and looks at the bytes that arrive, so the layout is measured
// and not assumed. The section must already be selected into memoryDc.
void Probe(c_ScrRow& s) {
  uint8_t* bits = static_cast<uint8_t*>(s.bits);
  if (s.depth == 16) {
    SetPixelV(s.memoryDc, 0, 0, RGB(0, 255, 0));
    GdiFlush();
    uint16_t word;
    std::memcpy(&word, bits, sizeof(word));
    // Pure green fills all six bits of 0x07E0 in a 5-6-5 pixel, but gives only 0x03E0 in a 5-5-5
    // one. Depth 15 then marks the layout; a pixel still takes two bytes.
    if ((word & 0x07E0) != 0x07E0) s.depth = 15;  // 5-5-5
  } else if (s.depth == 24 || s.depth == 32) {
    const COLORREF probes[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int k = 0; k < 3; ++k) SetPixelV(s.memoryDc, k, 0, probes[k]);
    GdiFlush();
    const int size = s.depth / 8;
    s.redOffset = LastLitByte(bits);
    s.greenOffset = LastLitByte(bits + size);
    s.blueOffset = LastLitByte(bits + 2 * size);
    // This order equals that of the callers' rows, which lets Convert copy 32-bit rows whole.
    s.plainOrder = s.redOffset == 2 && s.greenOffset == 1 && s.blueOffset == 0 ? 1 : 0;
  }
}

// Converts n pixels into the section, entry k going to screen column x + k.
void Convert(const c_ScrRow& s, const uint8_t* in, int n, int x, int y) {
  // An earlier blit out of the section may still be batched and must finish before its pixels are
  // overwritten.
  GdiFlush();
  if (s.depth == 15 || s.depth == 16) {
    uint16_t* out = static_cast<uint16_t*>(s.bits);
    const bool dither = Dithering();
    // The dither gets the screen column, not the index in the row, so the pattern joins up between
    // pieces put separately.
    for (int k = 0; k < n; ++k, in += 4) out[k] = ScrRowPack(s.depth, in[2], in[1], in[0], x + k, y, dither);
    return;
  }
  uint8_t* out = static_cast<uint8_t*>(s.bits);
  if (s.depth == 32 && s.plainOrder) {
    std::memcpy(out, in, 4 * static_cast<size_t>(n));
    return;
  }
  const int size = s.depth / 8;
  for (int k = 0; k < n; ++k, in += 4, out += size) {
    out[s.blueOffset] = in[0];
    out[s.greenOffset] = in[1];
    out[s.redOffset] = in[2];
  }
}

// 5 or 6 bits back to 0..255.
int Expand(int value, int bits) { return value * 255 / ((1 << bits) - 1); }

}  // namespace

void ScrRowInit(HWND window) {
  c_ScrRow& s = g_ScrRow;
  HDC screen = GetDC(window);
  s.memoryDc = CreateCompatibleDC(screen);
  DibSection section = {};
  if (!g_Dib.CreateScreenDibSection(screen, kScrRowWidth, 1, &section)) {
    ModalMessageBox(nullptr, "ERROR1", "error", MB_OK);
  } else {
    s.bits = section.bits;
    s.section = section.bitmap;
    if (s.memoryDc) s.oldBitmap = SelectObject(s.memoryDc, s.section);
  }
  // Set even when the section could not be made; ScrRowPut and ScrRowGet test bits and memoryDc
  // before they use it. Probe may then lower 16 to 15.
  s.depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  if (s.bits && s.memoryDc) Probe(s);
  ReleaseDC(window, screen);
}

void ScrRowExit() {
  c_ScrRow& s = g_ScrRow;
  if (!s.memoryDc) return;
  // The section has to leave the DC before it can be deleted. Clearing the fields afterwards makes
  // later section transfers return 0.
  if (s.oldBitmap) SelectObject(s.memoryDc, s.oldBitmap);
  if (s.section) DeleteObject(s.section);
  DeleteDC(s.memoryDc);
  s.bits = nullptr;
  s.section = nullptr;
  s.memoryDc = nullptr;
  s.oldBitmap = nullptr;
}

int ScrRowPixel(HDC dc, int x, int y, int red, int green, int blue) {
  if (g_AppState.screenBits == 16 && Dithering()) {
    // Dithered and cut, then widened so that the screen keeps the same bits.
    red = ScrRowDither(red, 5, x, y) << 3;
    green = ScrRowDither(green, 6, x, y) << 2;
    blue = ScrRowDither(blue, 5, x, y) << 3;
  }
  return SetPixelV(dc, x, y, RGB(red, green, blue));
}

int ScrRowPut(HDC dc, int y, int x0, int x1, const void* row) {
  // Counted in 64 bits, since x1 - x0 can overflow an int for extreme columns.
  const int64_t count = static_cast<int64_t>(x1) - x0 + 1;
  if (count < 1) return 0;
  if (count > kScrRowWidth) x1 = x0 + kScrRowWidth - 1;
  const uint8_t* in = static_cast<const uint8_t*>(row);
  // Entry 0 of the row belongs to the x0 passed in, so clipping must also skip input: x0 = -3 and
  // x1 = 10 skip 12 bytes and put 11 pixels from column 0.
  if (x0 < 0) {
    if (x1 < 0) return 0;
    in += 4 * static_cast<int64_t>(-static_cast<int64_t>(x0));
    x0 = 0;
  }
  const int n = x1 - x0 + 1;
  int result = 0;
  // The test uses the width before clipping. The result here is that of the last pixel set.
  if (count < kPixelByPixelBelow) {
    for (int k = 0; k < n; ++k, in += 4) result = ScrRowPixel(dc, x0 + k, y, in[2], in[1], in[0]);
    return result;
  }
  const c_ScrRow& s = g_ScrRow;
  if (!s.bits || !s.memoryDc) return 0;
  if (s.depth != 15 && s.depth != 16 && s.depth != 24 && s.depth != 32) return 0;
  Convert(s, in, n, x0, y);
  return BitBlt(dc, x0, y, n, 1, s.memoryDc, 0, 0, SRCCOPY);
}

// Reads at most kScrRowGetMax + 1 pixels. Entries left of column 0 and the fourth byte of each
// pixel are not written, so the caller's values stay there.
int ScrRowGet(HDC dc, int y, int x0, int x1, void* row) {
  if (static_cast<int64_t>(x1) - x0 > kScrRowGetMax) x1 = x0 + kScrRowGetMax;
  uint8_t* out = static_cast<uint8_t*>(row);
  if (x0 < 0) {
    if (x1 < 0) return 0;
    out += 4 * static_cast<int64_t>(-static_cast<int64_t>(x0));
    x0 = 0;
  }
  const int n = x1 - x0 + 1;
  const c_ScrRow& s = g_ScrRow;
  if (n < 1 || !s.bits || !s.memoryDc) return 0;
  const int result = BitBlt(s.memoryDc, 0, 0, n, 1, dc, x0, y, SRCCOPY);
  // The blit must have reached the section before its memory is read.
  GdiFlush();
  if (s.depth == 15 || s.depth == 16) {
    const uint16_t* in = static_cast<const uint16_t*>(s.bits);
    const bool six = s.depth == 16;
    for (int k = 0; k < n; ++k, out += 4) {
      // Blue is in the low 5 bits. Green follows with 6 bits at depth 16 or 5 at depth 15, which
      // puts red at bit 11 or bit 10.
      const int p = in[k];
      out[0] = static_cast<uint8_t>(Expand(p & 31, 5));
      out[1] = static_cast<uint8_t>(six ? Expand(p >> 5 & 63, 6) : Expand(p >> 5 & 31, 5));
      out[2] = static_cast<uint8_t>(Expand(p >> (six ? 11 : 10) & 31, 5));
    }
  } else if (s.depth == 24 || s.depth == 32) {
    const uint8_t* in = static_cast<const uint8_t*>(s.bits);
    const int size = s.depth / 8;
    for (int k = 0; k < n; ++k, out += 4, in += size) {
      out[0] = in[s.blueOffset];
      out[1] = in[s.greenOffset];
      out[2] = in[s.redOffset];
    }
  }
  return result;
}

namespace {

enum class Weight { ByRow, ByColumn, Fixed };

// Reads each row from the screen, mixes the colour in and writes it back. Empty rectangles and
// those wider than kScrRowWidth are left untouched.
void BlendRect(HDC dc, int x0, int y0, int x1, int y1, int blue, int green, int red, Weight kind, int weight) {
  if (x1 < x0 || y1 < y0) return;
  const int64_t columns = static_cast<int64_t>(x1) - x0 + 1;
  const int64_t rows = static_cast<int64_t>(y1) - y0 + 1;
  if (columns > kScrRowWidth) return;
  // One screen read brings at most kScrRowGetMax + 1 pixels: wider rows are
  // blended piece by piece, so that nothing unread is written back.
  constexpr int64_t kPiece = kScrRowGetMax + 1;
  std::vector<uint8_t> row(4 * static_cast<size_t>(std::min(columns, kPiece)), 0);
  // A weight or colour out of 0..255 is taken at its nearest end: the blend
  // neither wraps a channel nor overflows its products.
  auto byte = [](int v) { return std::min(255, std::max(0, v)); };
  const int colour[3] = {byte(blue), byte(green), byte(red)};
  weight = byte(weight);
  for (int64_t k = 0; k < rows; ++k) {
    const int y = static_cast<int>(y0 + k);
    for (int64_t first = 0; first < columns; first += kPiece) {
      const int64_t n = std::min(kPiece, columns - first);
      const int px0 = static_cast<int>(x0 + first), px1 = static_cast<int>(x0 + first + n - 1);
      ScrRowGet(dc, y, px0, px1, row.data());
      for (int64_t j = 0; j < n; ++j) {
        // The gradients start at 0 and stay below 128, about half strength: four rows get 0, 32,
        // 64 and 96. The column weight uses first + j, so it runs on across pieces.
        const int w = kind == Weight::ByRow      ? static_cast<int>(128 * k / rows)
                      : kind == Weight::ByColumn ? static_cast<int>(128 * (first + j) / columns)
                                                 : weight;
        uint8_t* p = &row[4 * j];
        // Weight 255 gives the pure colour and 0 leaves the pixel. Colour 255 at weight 64 over
        // 100 gives (16320 + 19100) / 255 = 138.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((colour[c] * w + p[c] * (255 - w)) / 255);
      }
      ScrRowPut(dc, y, px0, px1, row.data());
    }
  }
}

}  // namespace

void ScrRowShadeRect(HDC dc, int x0, int y0, int x1, int y1, int blue, int green, int red, int mode) {
  // A mode other than 0 and 1 is itself the fixed weight, so 128 mixes in about half of the
  // colour.
  const Weight kind = mode == 0 ? Weight::ByRow : mode == 1 ? Weight::ByColumn : Weight::Fixed;
  BlendRect(dc, x0, y0, x1, y1, blue, green, red, kind, mode);
}

// Takes red first, whereas ScrRowShadeRect and BlendRect take blue first. Here 0 and 1 are
// ordinary weights and do not choose a gradient.
void ScrRowTintRect(HDC dc, int x0, int y0, int x1, int y1, int red, int green, int blue, int weight) {
  BlendRect(dc, x0, y0, x1, y1, blue, green, red, Weight::Fixed, weight);
}
