/*
 * Builds canvases in the program's own CanvData form and dumps a colour image to disk, moving
 * pixels a row at a time through g_Vms. A canvas starts with a painted base layer, and further
 * layers are painted as they are added. Pixel values depend only on position and layer number, so
 * equal sizes give equal pictures.
 */
#include "bench/bench_canvas.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"

namespace {

void Paint(CanvData* canvas, int layer) {
  PlaneData* planes = canvas->planes[layer];
  const int width = canvas->width, height = canvas->height;
  std::vector<uint32_t> colour(width);
  std::vector<uint8_t> alpha(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t seed = static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u + layer * 977u);
      colour[x] = (seed >> 8) & 0x00FFFFFFu;
      // Above the base the sum wraps at 256: on layer 2, x = 200 and y = 0 give 274, stored as 18.
      alpha[x] = layer == 0 ? 255 : static_cast<uint8_t>((x + y + 37 * layer) & 255);
    }
    g_Vms.VmsWriteRow(planes[kPlaneColor].image, y, 0, width - 1, colour.data());
    g_Vms.VmsWriteRow(planes[kPlaneAlpha].image, y, 0, width - 1, alpha.data());
  }
}

}  // namespace

CanvData* BenchNewCanvas(int width, int height) {
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  if (!canvas) return nullptr;
  const CanvLayerGeom base = {0, 0, width, height, 24};
  CanvDataInit(canvas, nullptr, &base, 1);
  canvas->planes[0][kPlaneColor].image = g_Vms.VmsCreate(width, height, 24, 255, 1);
  canvas->planes[0][kPlaneAlpha].image = g_Vms.VmsCreate(width, height, 8, 255, 1);
  if (!canvas->planes[0][kPlaneAlpha].image) {
    BenchFreeCanvas(canvas);
    return nullptr;
  }
  Paint(canvas, 0);
  return canvas;
}

// A count the canvas already has succeeds without a change; after a failure the layers added so
// far stay.
bool BenchAddLayers(CanvData* canvas, int count) {
  while (CanvLayerCount(canvas) < count) {
    const int index = LayerAdd(canvas, 0, 0, canvas->width, canvas->height);
    if (index < 0) return false;
    Paint(canvas, PlaneLayerOf(index));
  }
  return true;
}

void BenchFreeCanvas(CanvData* canvas) {
  // The layers are reached through the canvas, so they go before its block.
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
}

bool BenchWritePpm(c_Vms* image, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const int w = image->width, h = image->height;
  std::fprintf(f, "P6\n%d %d\n255\n", w, h);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4), rgb(static_cast<size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    g_Vms.VmsReadRow(image, y, 0, w - 1, row.data());
    // Rows hold four bytes a pixel, blue first: for x = 1, c = 0 takes byte 6 into byte 3.
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[static_cast<size_t>(x) * 3 + c] = row[static_cast<size_t>(x) * 4 + 2 - c];
    std::fwrite(rgb.data(), 1, rgb.size(), f);
  }
  return std::fclose(f) == 0;
}
