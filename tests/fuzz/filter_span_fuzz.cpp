// Fuzz target of the filter host's row callbacks: the input picks a box, a
// current plane and whether a preview bitmap is attached, then a list of
// calls (kind, row, span ends, plane) that a plug-in might make. Each call
// gets a buffer exactly as long as the part of its span from x0 up to the
// run's last column, so that any entry the host touches beyond it is an
// overrun; no pixel outside the run may change. A call with bit 2 of its
// kind set writes the size record the plug-in was given instead (width x0,
// height y), as a plug-in may.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "effects/filter/filter_host.h"

namespace {

constexpr int kW = 24, kH = 16;
constexpr int kLayerX = 5, kLayerY = 3, kLayerW = 9, kLayerH = 7;
constexpr uint32_t kColour = 0x00C85A28u;  // red 200, green 90, blue 40
constexpr size_t kCallBytes = 17;
constexpr int64_t kBufferMax = 1 << 20;

void Check(bool ok) {
  if (!ok) std::abort();
}

int32_t Int(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

CanvData* MakeCanvas(int* layer) {
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  const CanvLayerGeom geometry = {0, 0, kW, kH, 24};
  CanvDataInit(canvas, nullptr, &geometry, 1);
  canvas->planes[0][kPlaneColor].image = g_Vms.VmsCreate(kW, kH, 24, 255, 1);
  canvas->planes[0][kPlaneAlpha].image = g_Vms.VmsCreate(kW, kH, 8, 255, 1);
  const int index = LayerAdd(canvas, kLayerX, kLayerY, kLayerW, kLayerH);
  Check(index >= 0);
  *layer = PlaneLayerOf(index);
  uint32_t row[kLayerW];
  std::fill(row, row + kLayerW, kColour);
  uint8_t opaque[kLayerW];
  std::fill(opaque, opaque + kLayerW, 255);
  for (int y = 0; y < kLayerH; ++y) {
    g_Vms.VmsWriteRow(canvas->planes[*layer][kPlaneColor].image, y, 0, kLayerW - 1, row);
    g_Vms.VmsWriteRow(canvas->planes[*layer][kPlaneAlpha].image, y, 0, kLayerW - 1, opaque);
  }
  Check(PlaneAdd(canvas, index, 0, 128) >= 0);
  return canvas;
}

// The pixels of the layer's colour plane and of its planes 1 and 2 outside
// the run (canvas box) are as made.
void CheckOutside(CanvData* canvas, int layer, int l, int t, int r, int b) {
  uint32_t colour[kLayerW];
  uint8_t values[kLayerW];
  for (int y = 0; y < kLayerH; ++y) {
    g_Vms.VmsReadRow(canvas->planes[layer][kPlaneColor].image, y, 0, kLayerW - 1, colour);
    for (int x = 0; x < kLayerW; ++x) {
      const bool in = x + kLayerX >= l && x + kLayerX <= r && y + kLayerY >= t && y + kLayerY <= b;
      if (!in) Check((colour[x] & 0xFFFFFFu) == kColour);
    }
    for (int plane : {kPlaneAlpha, kPlaneFirstMask}) {
      g_Vms.VmsReadRow(canvas->planes[layer][plane].image, y, 0, kLayerW - 1, values);
      for (int x = 0; x < kLayerW; ++x) {
        const bool in = x + kLayerX >= l && x + kLayerX <= r && y + kLayerY >= t && y + kLayerY <= b;
        if (!in) Check(values[x] == (plane == kPlaneAlpha ? 255 : 128));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  g_AppState.paint.opacity = 255;
  g_AppState.paint.density = 255;
  for (int32_t& may : g_AppState.channelMayChange) may = 1;
  int layer = 0;
  CanvData* canvas = MakeCanvas(&layer);
  const uint8_t flags = data[0];
  SelShape& sel = canvas->selShapes[kSelCommitted];
  sel.left = static_cast<int8_t>(data[1]);
  sel.top = static_cast<int8_t>(data[2]);
  sel.right = static_cast<int8_t>(data[3]);
  sel.bottom = static_cast<int8_t>(data[4]);
  canvas->curPlane = PlaneIndexOf(layer, flags & 1 ? kPlaneAlpha : kPlaneColor);
  const bool attach = flags & 2;
  if (attach) Check(FilterPlaneToDib(canvas, 1, 1, 6, 4) == 1);
  FilterMakeParams(flags & 4 ? 11 : FILTER_KIND_LINE, canvas);
  FilterLineInfo* record = FilterLineInfoOf();
  const FilterLineInfo run = *record;
  const FilterPutTable put = *FilterPutTableOf();
  const FilterGetTable get = *FilterGetTableOf();

  for (size_t at = 5; at + kCallBytes <= size; at += kCallBytes) {
    const uint8_t op = data[at] & 3;
    const int32_t y = Int(data + at + 1), x0 = Int(data + at + 5), x1 = Int(data + at + 9);
    const int32_t plane = Int(data + at + 13);
    if (data[at] & 4) {
      record->width = x0;
      record->height = y;
      continue;
    }
    const int64_t last = std::min<int64_t>(x1, run.width - 1);
    const int64_t entries = std::max<int64_t>(last - x0 + 1, 0);
    const int64_t bytes = entries * (op < 2 ? 3 : 1);
    if (bytes > kBufferMax) continue;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(bytes)]);
    for (int64_t i = 0; i < bytes; ++i) buffer[i] = data[(at + static_cast<size_t>(i)) % size];
    switch (op) {
      case 0: get.getLine(y, x0, x1, buffer.get()); break;
      case 1: put.putLine(y, x0, x1, buffer.get()); break;
      case 2: get.getPlaneLine(y, x0, x1, buffer.get(), 0, plane); break;
      case 3: put.putPlaneLine(y, x0, x1, buffer.get(), 0, plane); break;
    }
  }
  const c_FilterHost& host = g_FilterHost;
  if (attach) CheckOutside(canvas, layer, 0, 0, -1, -1);
  else CheckOutside(canvas, layer, host.left, host.top, host.right, host.bottom);
  FilterFreeDib();
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
  return 0;
}
