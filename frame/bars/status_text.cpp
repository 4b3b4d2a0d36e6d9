/*
 * Decodes packed points and formats rectangle descriptions with integer arithmetic alone, keeping
 * no state.
 */
#include "frame/bars/status_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void StatusUnpackPoint(intptr_t packed, int* x, int* y) {
  // Cutting to 32 bits first discards the upper half of a 64-bit value; 0xFFFE0005 gives x = 5, y
  // = -2.
  uint32_t bits = static_cast<uint32_t>(packed);
  *x = static_cast<int16_t>(bits & 0xFFFFu);
  *y = static_cast<int16_t>(bits >> 16);
}

void StatusRectText(const char* format, int x0, int y0, int x1, int y1, char* out, size_t capacity) {
  if (capacity == 0) return;
  // The corners are 16-bit values, so none of these sums can overflow.
  std::snprintf(out, capacity, format, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
                std::abs(x1 - x0) + 1, std::abs(y1 - y0) + 1, (x0 + x1) / 2, (y0 + y1) / 2);
}
