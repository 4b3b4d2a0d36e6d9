#include "tests/rig/screen_pixels.h"

std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, section);
  BitBlt(dc, 0, 0, width, height, screen, left, top, SRCCOPY);
  GdiFlush();
  const DWORD* p = static_cast<const DWORD*>(bits);
  std::vector<COLORREF> pixels;
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    pixels.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}
