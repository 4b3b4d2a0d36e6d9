// The display overlays of a composited row: the shading of what lies outside
// the selection and the dimming of what lies outside the current layer.
#include <algorithm>

#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/vms/vms_tile.h"

namespace {

constexpr int kChunk = 4096;  // mask values read at a time, on the caller's stack
// The selection mask, an 8-bit canvas-sized image, is read in its own tile
// columns.
constexpr int kMaskBlock = 4 * c_VmsTile::kCells;
constexpr int kCheckViewPixels = 8;

}  // namespace

void CanvShadeSelRow(CanvData* canvas, int y, int x0, int x1, void* row) {
  if (x1 < x0) return;
  // Checks of 8 view pixels at the canvas's zoom.
  const int cell = std::max(1, CanvViewToImageX(canvas, kCheckViewPixels));
  const int64_t period = 2 * static_cast<int64_t>(cell);
  const bool rowInFirstHalf = y % period < cell;
  const int style = g_EnvData.selDisplayStyle;
  uint8_t* pixels = static_cast<uint8_t*>(row);
  for (int64_t first = x0; first <= x1; first += kChunk) {
    const int a = static_cast<int>(first);
    const int b = static_cast<int>(std::min<int64_t>(x1, first + kChunk - 1));
    uint8_t mask[kChunk];
    SelMaskReadRow(canvas, y, a, b, mask);
    uint8_t* p = pixels + 4 * (static_cast<int64_t>(a) - x0);
    for (int k = 0; k <= b - a; ++k, p += 4) {
      const int m = mask[k];
      if (m == 0) continue;
      const bool check = style == kSelShadeChecks && ((a + k) % period < cell) == rowInFirstHalf;
      const uint8_t* keep = MulTable[255 - m];
      const uint8_t* put = MulTable[m];
      for (int c = 0; c < 3; ++c) {
        const int v = p[c];
        int shaded = v;
        if (style == kSelShadeChecks)
          shaded = 15 * v / 16 + (check ? 16 : 0);
        else if (style == kSelShadeDarker)
          shaded = 7 * v / 8;
        p[c] = static_cast<uint8_t>(keep[v] + put[shaded]);
      }
    }
  }
}

void CanvDimOutsideLayerRow(CanvData* canvas, int y, int x0, int x1, void* row) {
  if (x1 < x0 || !PlaneIndexValid(canvas->curPlane)) return;
  const LayerBox box = CanvLayerBox(canvas, PlaneLayerOf(canvas->curPlane));
  const bool rowInside = box.HasRow(y);
  uint8_t* p = static_cast<uint8_t*>(row);
  for (int64_t x = x0; x <= x1; ++x, p += 4) {
    if (rowInside && x >= box.x && x <= box.Right()) continue;
    p[0] = static_cast<uint8_t>(4 * p[0] / 5);
    p[1] = static_cast<uint8_t>(4 * p[1] / 5);
    p[2] = static_cast<uint8_t>(4 * p[2] / 5);
  }
}

bool CanvHasOverlays(const CanvData* canvas) {
  return canvas->selShapes[kSelCommitted].kind > 0 || g_EnvData.dimOutsideLayer == 1;
}

void CanvOverlayRow(CanvData* canvas, int y, int x0, int x1, void* row) {
  uint8_t* pixels = static_cast<uint8_t*>(row);
  if (canvas->selShapes[kSelCommitted].kind > 0)
    for (int64_t a = x0; a <= x1;) {
      // Mask tile columns start at canvas column 0.
      const int64_t b = std::min<int64_t>(x1, a + (kMaskBlock - ((a % kMaskBlock) + kMaskBlock) % kMaskBlock) - 1);
      CanvShadeSelRow(canvas, y, static_cast<int>(a), static_cast<int>(b), pixels + 4 * (a - x0));
      a = b + 1;
    }
  if (g_EnvData.dimOutsideLayer == 1) CanvDimOutsideLayerRow(canvas, y, x0, x1, row);
}
