// What the screen shows, for the tests that compare a window's pixels with
// the bitmaps the program draws: rectangles of the screen and the program's
// bitmap resources (linked into the test too) as drawn at 1:1.
#pragma once

#include <windows.h>

#include <vector>

// Row by row from the top, as COLORREF values.
std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height);
// The window's whole rectangle on the screen.
std::vector<COLORREF> WindowPixels(HWND window);
// A bitmap resource's pixels as a button draws it, cut or padded (black) to
// width by height.
std::vector<COLORREF> BitmapPixels(const char* name, int width, int height);
// The window's pixel at (x, y) after a fresh paint, read from the window's
// own surface (other test programs' windows may cover it on the screen).
COLORREF PaintedPixel(HWND window, int x, int y);
