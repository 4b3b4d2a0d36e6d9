/*
 * Copies pixels of the screen, of a window's rectangle or of a bitmap resource into a Section and
 * reads them out as COLORREF values, row by row from the top. The Section lives for one call and
 * owns the contexts and the bitmap whose memory bits points to. PaintedPixel goes another way and
 * asks the window's own context for a single pixel.
 */
#include "tests/rig/screen_pixels.h"

namespace {

// A 32-bit top-down section selected into a memory context compatible with
// the screen.
struct Section {
  Section(int width, int height) : width(width), height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~Section() {
    // The bitmap must leave the context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  std::vector<COLORREF> Pixels() const {
    // A BitBlt may still be waiting in GDI's batch when the memory is read.
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    std::vector<COLORREF> pixels;
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
      pixels.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
    return pixels;
  }

  int width, height;
  HDC screen, dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

}  // namespace

std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height) {
  Section section(width, height);
  // section.screen covers the whole screen, so left and top are screen coordinates.
  BitBlt(section.dc, 0, 0, width, height, section.screen, left, top, SRCCOPY);
  return section.Pixels();
}

std::vector<COLORREF> WindowPixels(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  // Taken from the screen, so whatever covers the window is in the result as well.
  return ScreenPixels(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::vector<COLORREF> BitmapPixels(const char* name, int width, int height) {
  Section section(width, height);
  HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), name);
  HDC source = CreateCompatibleDC(section.screen);
  HGDIOBJ old = SelectObject(source, picture);
  BitBlt(section.dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(picture);
  return section.Pixels();
}

COLORREF PaintedPixel(HWND window, int x, int y) {
  // RDW_UPDATENOW has the window painted before the call returns, so GetPixel reads the new
  // content.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return pixel;
}
