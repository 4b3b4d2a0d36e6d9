// A picture that a writer encodes, one row at a time: `row` fills width × 3
// bytes (blue, green, red) of row y (0 = top) and returns 1, or 0 when the
// row cannot be had, which fails the write. `alpha`, when set, fills width
// bytes of the row's transparency (255 opaque) the same way; a picture
// without transparency has none.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"

struct PlugRowSource {
  int width = 0;
  int height = 0;
  int dpiX = 0;
  int dpiY = 0;
  int (*row)(void* context, int y, uint8_t* bgr) = nullptr;
  int (*alpha)(void* context, int y, uint8_t* alpha) = nullptr;
  void* context = nullptr;
};

// The rows of the program's first entry through GetLine, as a flat writer
// takes them.
struct PlugHostRows {
  const PlugWriteCallbacks* callbacks;
  int width;
  static int Row(void* context, int y, uint8_t* bgr) {
    auto* self = static_cast<PlugHostRows*>(context);
    return self->callbacks->getLine(y, 0, self->width - 1, bgr, 0) ? 1 : 0;
  }
  static int Alpha(void* context, int y, uint8_t* alpha) {
    auto* self = static_cast<PlugHostRows*>(context);
    return self->callbacks->getPlane && self->callbacks->getPlane(y, 0, self->width - 1, alpha, 0, PLUG_PLANE_ALPHA)
               ? 1
               : 0;
  }
};
