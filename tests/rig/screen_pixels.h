// The screen's pixels in a rectangle, copied out in one go.
#pragma once

#include <windows.h>

#include <vector>

// Row by row from the top, as COLORREF values.
std::vector<COLORREF> ScreenPixels(int left, int top, int width, int height);
