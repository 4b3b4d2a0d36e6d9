#include "tests/rig/screen_pixels.h"

namespace {

// The pixels of a 32-bit section that dc's contents were copied into.
template <typename Copy>
std::vector<COLORREF> ThroughSection(int width, int height, const Copy& copy) {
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
  copy(dc, screen);
  GdiFlush();
  const DWORD* p = static_cast<const DWORD*>(bits);
  std::vector<COLORREF> pixels;
  for (size_t i = 0; p && i < static_cast<size_t>(width) * height; ++i)
    pixels.push_back(RGB((p[i] >> 16) & 255, (p[i] >> 8) & 255, p[i] & 255));
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace

std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height) {
  return ThroughSection(width, height,
                        [&](HDC dc, HDC screen) { BitBlt(dc, 0, 0, width, height, screen, left, top, SRCCOPY); });
}

std::vector<COLORREF> WindowPixels(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return ScreenPixels(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::vector<COLORREF> BitmapPixels(const char* name, int width, int height) {
  return ThroughSection(width, height, [&](HDC dc, HDC screen) {
    HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), name);
    HDC source = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(source, picture);
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
  });
}
