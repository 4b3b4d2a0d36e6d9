// What the read and the write callbacks share: cutting a span to a row and
// the document plane of a plug-in plane number.
#pragma once

#include <algorithm>
#include <cstdint>

#include "io/plugin/plug_abi.h"

// The part a..b of the span x0..x1 that lies in a row of width pixels.
// -1 for a span that no plug-in can mean (x0 > x1, or longer than any row
// can be), 0 when nothing of it lies in the row, 1 otherwise.
inline int PlugClipSpan(int x0, int x1, int width, int* a, int* b) {
  if (x0 > x1 || static_cast<int64_t>(x1) - x0 >= PLUG_MAX_SIDE) return -1;
  *a = std::max(x0, 0);
  *b = std::min(x1, width - 1);
  return *a <= *b ? 1 : 0;
}

// The plane of a layer that plug-in plane p (0..6) stands for: plug-in
// plane 0 is the first mask (plane 2), plane 1 the alpha (plane 1), planes
// 2..6 the masks after the first (planes 3..7).
inline int PlugDocPlaneOf(int plane) { return plane == 0 ? 2 : plane == 1 ? 1 : plane + 1; }
