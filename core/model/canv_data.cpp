/*
 * Fills in a new canvas record and snaps image points to its grid. CanvDataInit sets only some
 * fields and relies on the block being zero-filled for the rest; the grid settings it writes are
 * the ones CanvSnapPoint reads.
 */
#include "core/model/canv_data.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/model/app_state.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"

int32_t g_CanvSerialCounter = 0;
int32_t g_CanvBusy = 0;

namespace {
constexpr int kGridStep = 16;
}

void CanvDataInit(CanvData* record, HWND window, const CanvLayerGeom* layers, int layerCount) {
  record->marginLeft = record->marginTop = kCanvMargin;
  record->zoom = 100.0;
  record->hCanvas = window;
  DbcsCopy(record->path, sizeof(record->path), DocText(IDS_UNTITLED));
  // Layers beyond the table's 128 are dropped, which keeps the writes below inside planes.
  if (layerCount > kLayerMax) layerCount = kLayerMax;
  for (int l = 0; l < layerCount; ++l)
    for (int p = 0; p < kPlanesPerLayer; ++p) {
      PlaneData& plane = record->planes[l][p];
      plane.x = layers[l].x;
      plane.y = layers[l].y;
      plane.width = layers[l].width;
      plane.height = layers[l].height;
      plane.bits = p == kPlaneColor ? layers[l].bits : 8;
      plane.image = plane.imageDbl = nullptr;
      plane.cachedDib = nullptr;
      plane.dispKind = p == kPlaneColor ? kDispComposite : kDispPlaneRed;
      plane.blendMode = BlendNormal;
      plane.layerFlag = 1;
      plane.maskDisabled = 0;
    }
  record->curPlane = 0;
  if (layerCount > 0) {
    record->width = layers[0].width;
    record->height = layers[0].height;
  }
  SelShape& committed = record->selShapes[kSelCommitted];
  committed.kind = kSelKindNone;
  committed.left = committed.top = 0;
  // The box is inclusive, so a width of 640 ends at 639; without layers the width is still 0 and
  // right becomes -1.
  committed.right = record->width - 1;
  committed.bottom = record->height - 1;
  // The order must follow CanvGrid, because the block is copied whole.
  const int grid[8] = {kGridStep, kGridStep, 0, 0, g_EnvData.gridColor[0], g_EnvData.gridColor[1],
                       g_EnvData.gridColor[2], 1};
  std::memcpy(record->grid, grid, sizeof(grid));
  record->rememberedPlane = -1;
  record->reservedFlag = 0;
}

int CanvGridSnap(int v, int step, int offset) {
  if (step <= 0) return v;
  // With step 16 and offset 20, v = 23 gives 31 / 16 = 1 and so 16 + 4 = 20, while v = 24 gives
  // 36.
  return ((v + step / 2) / step) * step + offset % step;
}

void CanvSnapPoint(const CanvData* canvas, int* x, int* y, int offsetX, int offsetY) {
  if (!canvas->grid[kGridSnap] || !canvas->grid[kGridShown]) return;
  *x = CanvGridSnap(*x, canvas->grid[kGridStepX], offsetX);
  *y = CanvGridSnap(*y, canvas->grid[kGridStepY], offsetY);
}
