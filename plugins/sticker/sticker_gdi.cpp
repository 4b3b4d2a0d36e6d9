/*
 * Turns one Shift-JIS line into a coverage bitmap by drawing it with GDI. SetLine cuts the text
 * into runs of one font, measures them to size a bitmap, draws them side by side on a common
 * baseline and copies the inverted pixels into a buffer that the caller frees. Both passes share a
 * static run table, so two calls must not overlap.
 */
#include "plugins/sticker/sticker_gdi.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(LOGFONTA) == sizeof(StickerFont), "a sticker font is a LOGFONTA");

namespace {

constexpr int kMaxRuns = 256;
// SetLine refuses a line beyond this width or kMaxPixels, and Prepare then tries a smaller cell.
constexpr int kMaxWidth = 32767;
constexpr int64_t kMaxPixels = 16 * 1024 * 1024;
constexpr UINT kShiftJis = 932;

HFONT MakeFont(const StickerFont& font, int cellHeight) {
  LOGFONTA lf;
  std::memcpy(&lf, &font, sizeof(lf));
  lf.lfHeight = cellHeight;  // the cell, ascent and descent together
  // Zero lets GDI choose the width that suits the height.
  lf.lfWidth = 0;
  lf.lfEscapement = lf.lfOrientation = 0;
  lf.lfQuality = ANTIALIASED_QUALITY;
  return CreateFontIndirectA(&lf);
}

struct Run {
  // Shift-JIS yields at most one UTF-16 unit a byte, so a run of a line this long fits.
  WCHAR text[STICKER_LINE_BYTES];
  int length;
  HFONT font;
  SIZE size;
};

}  // namespace

bool StickerGdiGlyphs::SetLine(const char* text, int length, const StickerFont& latin, const StickerFont& japanese,
                               int cellHeight, StickerCoverage* out) {
  *out = StickerCoverage();
  if (cellHeight < 1 || length < 1) return false;
  StickerRun cuts[kMaxRuns];
  const int count = StickerSplitRuns(text, length, cuts, kMaxRuns);
  if (count < 1) return false;

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  HFONT fonts[2] = {MakeFont(latin, cellHeight), MakeFont(japanese, cellHeight)};
  HGDIOBJ oldFont = nullptr;
  static Run runs[kMaxRuns];  // the DLL draws on one thread
  int width = 0, ascent = 0, descent = 0, italic = 0;
  bool ok = fonts[0] && fonts[1];
  for (int i = 0; ok && i < count; ++i) {
    Run& r = runs[i];
    r.font = fonts[cuts[i].japanese];
    r.length = MultiByteToWideChar(kShiftJis, 0, text + cuts[i].start, cuts[i].length, r.text, STICKER_LINE_BYTES);
    // Only the first call returns the context's own font; later ones return fonts made here, so
    // the first result alone is kept for restoring.
    HGDIOBJ previous = SelectObject(dc, r.font);
    if (!oldFont) oldFont = previous;
    TEXTMETRICA metrics;
    if (r.length < 1 || !GetTextExtentPoint32W(dc, r.text, r.length, &r.size) || !GetTextMetricsA(dc, &metrics)) {
      // Length 0 makes the drawing pass skip this run, whose size was not added to the width.
      r.length = 0;
      continue;
    }
    width += r.size.cx;
    // Ascent and descent are maximised separately to share a baseline: 80 + 20 and 75 + 25 need a
    // height of 105.
    ascent = std::max(ascent, static_cast<int>(metrics.tmAscent));
    descent = std::max(descent, static_cast<int>(metrics.tmDescent));
    if (metrics.tmItalic) italic = 1;
  }
  // Slanted letters lean past their advance.
  if (italic) width += cellHeight / 4;
  const int height = ascent + descent;
  ok = ok && width > 0 && height > 0 && width <= kMaxWidth && static_cast<int64_t>(width) * height <= kMaxPixels;

  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  if (ok) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels need no padding, so the copy below can run through them as one array.
    info.bmiHeader.biBitCount = 32;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ok = bitmap && bits;
  }
  if (ok) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    int x = 0;
    for (int i = 0; i < count; ++i) {
      if (runs[i].length < 1) continue;
      SelectObject(dc, runs[i].font);
      TextOutW(dc, x, ascent, runs[i].text, runs[i].length);
      x += runs[i].size.cx;
    }
    // GDI may batch its drawing; it must be finished before the bits are read directly.
    GdiFlush();
    out->data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height));
    if (out->data) {
      out->width = width;
      out->height = height;
      const uint8_t* pixels = static_cast<const uint8_t*>(bits);
      for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
        out->data[i] = static_cast<uint8_t>(255 - pixels[i * 4 + 1]);
    }
    // A bitmap must be out of the context before it can be deleted, and the same holds for the
    // fonts below.
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
  } else if (bitmap) {
    DeleteObject(bitmap);
  }
  if (oldFont) SelectObject(dc, oldFont);
  for (HFONT f : fonts)
    if (f) DeleteObject(f);
  DeleteDC(dc);
  return out->data != nullptr;
}
