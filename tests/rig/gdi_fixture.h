// A 32-bit memory bitmap selected into a device context, with direct access
// to its pixels, for the drawing tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Owns the context and the bitmap until destruction. m_bits points into the bitmap's own memory
// and is valid as long as the bitmap; drawing through dc() and direct access reach the same
// pixels, one uint32_t each.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_previous = SelectObject(m_dc, m_bitmap);
    Fill(fill);
  }
  ~MemoryCanvas() {
    // A bitmap still selected into a context cannot be deleted, so the earlier one goes back
    // first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  void Fill(COLORREF c) {
    // GDI may hold drawing calls in a batch; the flush completes them before the memory is touched
    // directly.
    GdiFlush();
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = ToPixel(c);
  }
  // Fills with a pattern so that inversions are visible everywhere.
  void FillPattern() {
    GdiFlush();
    // The product wraps at 32 bits and the mask clears the top byte: pixel 0 is 0 and pixel 1 is
    // 0x3779B1.
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = (i * 2654435761u) & 0x00FFFFFFu;
  }
  COLORREF At(int x, int y) const {
    GdiFlush();
    uint32_t p = m_bits[y * m_width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::vector<uint32_t> Pixels() const {
    GdiFlush();
    return std::vector<uint32_t>(m_bits, m_bits + m_width * m_height);
  }
  // Bounding box of the pixels that differ from colour; false when none do.
  bool InkBox(COLORREF background, RECT* box) const {
    GdiFlush();
    bool any = false;
    // Starts inside out, so that the first differing pixel sets all four sides; without one the
    // box keeps these values. Right and bottom are inclusive: a single pixel at (3, 2) gives 3, 2,
    // 3, 2.
    RECT b = {m_width, m_height, -1, -1};
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (At(x, y) != background) {
          any = true;
          if (x < b.left) b.left = x;
          if (y < b.top) b.top = y;
          if (x > b.right) b.right = x;
          if (y > b.bottom) b.bottom = y;
        }
    *box = b;
    return any;
  }

 private:
  // COLORREF has red in its low byte, the bitmap blue: RGB(255, 0, 0) is 0x0000FF and becomes
  // 0xFF0000.
  static uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
  int m_width, m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_previous;
  uint32_t* m_bits = nullptr;
};
