/*
 * Makes, fills, reads and measures the selection mask that hangs on canvas->selMask, with g_Vms
 * doing the pixel access. A null mask is a valid state: the reads then answer as if everything
 * were selected and the writes do nothing, so callers need no test of their own. SelMaskAlloc
 * frees the old mask and its base copy before it makes a new one.
 */
#include "tools/select/sel_mask.h"

#include <algorithm>
#include <vector>

#include "core/vms/vms.h"
#include "core/model/canv_data.h"

namespace {

bool HasMask(const CanvData* canvas) { return canvas && canvas->selMask; }

}  // namespace

void SelMaskFree(CanvData* canvas) {
  g_Vms.VmsFree(&canvas->selMask);
  g_Vms.VmsFree(&canvas->selMaskBase);
}

void SelMaskAlloc(CanvData* canvas, int force) {
  if (!force && canvas->selMask) return;
  SelMaskFree(canvas);
  canvas->selMask = g_Vms.VmsCreate(canvas->width, canvas->height, 8, kSelMaskSelected, 1);
}

void SelMaskFill(CanvData* canvas, int outside) {
  if (!HasMask(canvas)) return;
  const int w = canvas->selMask->width;
  std::vector<uint8_t> row(static_cast<size_t>(w), outside ? kSelMaskOutside : kSelMaskSelected);
  for (int y = 0; y < canvas->selMask->height; ++y) g_Vms.VmsWriteRow(canvas->selMask, y, 0, w - 1, row.data());
}

int32_t SelMaskWriteRow(CanvData* canvas, int y, int x0, int x1, const uint8_t* buffer) {
  if (HasMask(canvas)) g_Vms.VmsWriteRow(canvas->selMask, y, x0, x1, buffer);
  return 1;
}

int32_t SelMaskGetPixel(CanvData* canvas, int x, int y, int* value) {
  *value = 0;
  if (!HasMask(canvas)) return 1;
  int v = 0;
  // A read that fails leaves *value at 0, which means selected.
  if (g_Vms.VmsGetPixel(canvas->selMask, x, y, &v)) *value = v;
  return 1;
}

int32_t SelMaskSetPixel(CanvData* canvas, int x, int y, int value) {
  if (HasMask(canvas)) g_Vms.VmsSetPixel(canvas->selMask, x, y, value);
  return 1;
}

int32_t SelMaskBounds(CanvData* canvas, int* left, int* top, int* right, int* bottom) {
  *left = *top = 0;
  *right = *bottom = -1;
  if (canvas->width < 1 || canvas->height < 1) return 0;
  if (!HasMask(canvas)) {
    *right = canvas->width - 1;
    *bottom = canvas->height - 1;
    return 1;
  }
  const int w = std::min(canvas->width, canvas->selMask->width);
  const int h = std::min(canvas->height, canvas->selMask->height);
  std::vector<uint8_t> row(static_cast<size_t>(std::max(w, 1)));
  // Left and top start past the end, right and bottom at -1, so the first selected pixel replaces
  // them all. A row with values below 255 at x 3 and 7 gives first 3 and last 7; r still at -1
  // after the loop means that nothing was selected.
  int l = w, t = h, r = -1, b = -1;
  for (int y = 0; y < h; ++y) {
    g_Vms.VmsReadRow(canvas->selMask, y, 0, w - 1, row.data());
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x) {
      if (row[x] == kSelMaskOutside) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    l = std::min(l, first);
    r = std::max(r, last);
    if (t == h) t = y;
    b = y;
  }
  if (r < 0) return 0;
  *left = l;
  *top = t;
  *right = r;
  *bottom = b;
  return 1;
}
