// Row access for the kernels of the line plug-ins: they read and write the
// picture one whole row at a time through the host's callbacks, so that a
// picture larger than the address space can be filtered. A row that has
// been put may come back changed (the host mixes it through its masks), so
// a kernel reads every row before it puts it and never reads it again.
#pragma once

#include <cstdint>

struct FilterRows {
  int32_t width = 0;
  int32_t height = 0;
  void* context = nullptr;
  // Fills row y, 3 * width bytes of blue, green, red.
  void (*get)(void* context, int32_t y, uint8_t* row) = nullptr;
  // Hands row y back.
  void (*put)(void* context, int32_t y, const uint8_t* row) = nullptr;

  bool Empty() const { return width <= 0 || height <= 0 || !get || !put; }
  void Get(int32_t y, uint8_t* row) const { get(context, y, row); }
  void Put(int32_t y, const uint8_t* row) const { put(context, y, row); }
};
