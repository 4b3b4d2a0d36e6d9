/*
 * Shrinks a canvas to a small 32-bit picture by picking nearest source pixels. CanvSampleSize
 * works out a size that a caller can ask for, CanvSampleIndex maps sample rows and columns to
 * source ones, and CanvSampleComposite composites one source row per sample row and copies four
 * bytes per pixel from it.
 */
#include "frame/dialogs/canvas_sample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/model/canv_data.h"

void CanvSampleSize(int width, int height, int maxWidth, int maxHeight, int* outWidth, int* outHeight) {
  const int64_t w = std::max(width, 1), h = std::max(height, 1);
  const int64_t mw = std::max(maxWidth, 1), mh = std::max(maxHeight, 1);
  // The products are 64-bit so that large sides cannot overflow. For 4000 x 3000 into 200 x 200
  // the width binds, giving 200 x 150.
  if (w <= mw && h <= mh) {
    *outWidth = static_cast<int>(w);
    *outHeight = static_cast<int>(h);
  } else if (w * mh >= h * mw) {
    *outWidth = static_cast<int>(mw);
    *outHeight = static_cast<int>(std::max<int64_t>(h * mw / w, 1));
  } else {
    *outHeight = static_cast<int>(mh);
    *outWidth = static_cast<int>(std::max<int64_t>(w * mh / h, 1));
  }
}

int CanvSampleIndex(int i, int count, int size) {
  if (count < 2 || size < 2) return 0;
  // Both ends map to ends: 5 samples over 9 give 0, 2, 4, 6, 8.
  return static_cast<int>(static_cast<int64_t>(i) * (size - 1) / (count - 1));
}

DibRec* CanvSampleComposite(CanvData* canvas, int width, int height) {
  if (!canvas || canvas->width < 1 || canvas->height < 1 || width < 1 || height < 1) return nullptr;
  DibRec* sample = g_DibRec.Create(width, height, 32);
  if (!sample) return nullptr;
  for (int i = 0; i < height; ++i) {
    const int y = CanvSampleIndex(i, height, canvas->height);
    DibRec* row = CanvComposite(canvas, 0, y, canvas->width - 1, y, 0, 0);
    if (!row) {
      DibRecRelease(&sample);
      return nullptr;
    }
    const uint8_t* in = DibRecRow(row, 0);
    uint8_t* out = DibRecRow(sample, i);
    for (int j = 0; j < width; ++j) std::memcpy(out + 4 * j, in + 4 * CanvSampleIndex(j, width, canvas->width), 4);
    DibRecRelease(&row);
  }
  return sample;
}
