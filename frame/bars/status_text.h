// The texts of the status bar that are pure arithmetic: the dragged
// rectangle's description and the packed points of the status messages.
#pragma once

#include <cstddef>
#include <cstdint>

// The point packed in lParam: x in the low word, y in the high word, each a
// signed 16-bit value.
void StatusUnpackPoint(intptr_t packed, int* x, int* y);

// Fills format (the rectangle text "[%d,%d]-[%d,%d], ｻｲｽﾞ[%dx%d],中心[%d,%d]")
// from the two corners: left, top, right, bottom, width |x1 - x0| + 1,
// height |y1 - y0| + 1, and the centre ((x0 + x1) / 2, (y0 + y1) / 2)
// truncated toward zero. The format must take exactly eight ints.
void StatusRectText(const char* format, int x0, int y0, int x1, int y1, char* out, size_t capacity);
