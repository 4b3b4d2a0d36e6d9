// Pixels read back from the screen and from bitmap resources, for the tests
// that compare what a window shows with what it should draw.
#pragma once

#include <windows.h>

#include <vector>

// The screen's pixels in a rectangle, copied out in one go; row by row from
// the top, as COLORREF values.
std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height);
// The screen's pixels over the window, at its size.
std::vector<COLORREF> WindowPixels(HWND window);
// The pixels of a bitmap resource of the test program (which carries the
// program's resources), width by height from its top-left corner, as the
// screen shows them.
std::vector<COLORREF> BitmapPixels(const char* name, int width, int height);
