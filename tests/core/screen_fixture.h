// A memory device context holding a DIB section in the screen's own format,
// the kind of surface the display window and the screen-row blitter draw on,
// with access to its rows as stored.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/dib/dib.h"

class ScreenSurface {
 public:
  ScreenSurface(int width, int height) : m_width(width), m_height(height) {
    HDC screen = GetDC(nullptr);
    m_bits = GetDeviceCaps(screen, BITSPIXEL);
    m_dc = CreateCompatibleDC(screen);
    DibSection section = {};
    if (g_Dib.CreateScreenDibSection(screen, width, height, &section)) {
      m_section = section.bitmap;
      m_pixels = static_cast<uint8_t*>(section.bits);
      m_previous = SelectObject(m_dc, m_section);
    }
    ReleaseDC(nullptr, screen);
  }
  ~ScreenSurface() {
    if (m_section) {
      SelectObject(m_dc, m_previous);
      DeleteObject(m_section);
    }
    DeleteDC(m_dc);
  }
  ScreenSurface(const ScreenSurface&) = delete;
  ScreenSurface& operator=(const ScreenSurface&) = delete;

  bool ok() const { return m_pixels != nullptr; }
  HDC dc() const { return m_dc; }
  int bitsPerPixel() const { return m_bits; }
  size_t stride() const { return (static_cast<size_t>(m_width) * m_bits + 31) / 32 * 4; }
  // The stored bytes of row y (0 = top; the section is bottom up).
  const uint8_t* Row(int y) const {
    GdiFlush();
    return m_pixels + static_cast<size_t>(m_height - 1 - y) * stride();
  }
  bool SameAs(const ScreenSurface& other) const {
    GdiFlush();
    return stride() == other.stride() && std::memcmp(m_pixels, other.m_pixels, stride() * m_height) == 0;
  }
  // The first differing pixel as x + y * width, or -1.
  int FirstDifference(const ScreenSurface& other) const {
    const int bytes = m_bits / 8;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x)
        if (std::memcmp(Row(y) + x * bytes, other.Row(y) + x * bytes, bytes) != 0) return x + y * m_width;
    return -1;
  }

 private:
  int m_width, m_height, m_bits = 0;
  HDC m_dc;
  HBITMAP m_section = nullptr;
  HGDIOBJ m_previous = nullptr;
  uint8_t* m_pixels = nullptr;
};

// The depth the virtual display was started with, when the run names one.
inline int ExpectedScreenDepth() {
  const char* depth = std::getenv("LUMIVO_XVFB_DEPTH");
  return depth && *depth ? std::atoi(depth) : 0;
}
