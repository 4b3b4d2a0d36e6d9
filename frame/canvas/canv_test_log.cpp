#include "frame/canvas/canv_test_log.h"

#include <cstdint>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "frame/controls/test_hook.h"
#include "io/plugin/plug_paths.h"
#include "io/plugin/plug_row_render.h"

namespace {

constexpr uint32_t kSumStart = 2166136261u, kSumStep = 16777619u;

void Add(uint32_t* sum, uint8_t byte) { *sum = (*sum ^ byte) * kSumStep; }

// The colour (three bytes a pixel) or grey values of the image, row by row.
void AddImage(uint32_t* sum, c_Vms* image) {
  const int bytes = image->bits == 8 ? 1 : 4;
  std::vector<uint8_t> row(static_cast<size_t>(image->width) * bytes, 0);
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, image->width - 1, row.data());
    for (int x = 0; x < image->width; ++x)
      for (int c = 0; c < (bytes == 1 ? 1 : 3); ++c) Add(sum, row[static_cast<size_t>(x) * bytes + c]);
  }
}

uint32_t LayersSum(const CanvData* canvas, int* layers) {
  uint32_t sum = kSumStart;
  int n = 0;
  for (; n < kLayerMax && canvas->planes[n][kPlaneColor].image; ++n)
    for (int plane : {kPlaneColor, kPlaneAlpha})
      if (c_Vms* image = canvas->planes[n][plane].image) AddImage(&sum, image);
  *layers = n;
  return sum;
}

bool Transparent(c_Vms* alpha) {
  if (!alpha || alpha->bits != 8) return false;
  std::vector<uint8_t> row(static_cast<size_t>(alpha->width));
  for (int y = 0; y < alpha->height; ++y) {
    g_Vms.VmsReadRow(alpha, y, 0, alpha->width - 1, row.data());
    for (uint8_t a : row)
      if (a != 255) return true;
  }
  return false;
}

// True when the layers' composite is not opaque somewhere on the base
// layer's extent.
bool CompositeTransparent(CanvData* canvas, int width, int height) {
  PlugRowRender render;
  for (int y = 0; y < height; ++y) {
    const uint8_t* alpha = render.AlphaRow(canvas, y, 0, width - 1);
    for (int x = 0; alpha && x < width; ++x)
      if (alpha[x] != 255) return true;
  }
  return false;
}

// The picture a one-layer save of the canvas writes, as it opens again:
// the canvas rows as shown without overlays over the base layer's extent
// (a lone layer with transparency saved to a type that keeps it gives its
// own colour, and several layers shown as their composite the composite's
// colour without the white), then its alpha (the lone layer's, or the
// composite's) where that type keeps it, else opaque.
uint32_t FlatSum(CanvData* canvas, const char* path) {
  const PlaneData& base = canvas->planes[0][kPlaneColor];
  c_Vms* alpha = canvas->planes[0][kPlaneAlpha].image;
  const bool several = CanvLayerCount(canvas) > 1;
  const bool ownColour = !several && PlugKeepsAlphaExt(path) && Transparent(alpha);
  const uint8_t shown = CanvPlane(canvas, canvas->curPlane)->dispKind;
  const bool composite = several && PlugKeepsAlphaExt(path) && (shown == kDispComposite || shown == kDispComposite2) &&
                         CompositeTransparent(canvas, base.width, base.height);
  uint32_t sum = kSumStart;
  if (ownColour) {
    AddImage(&sum, base.image);
  } else {
    const int32_t selStyle = g_EnvData.selDisplayStyle, dim = g_EnvData.dimOutsideLayer;
    g_EnvData.selDisplayStyle = 0;
    g_EnvData.dimOutsideLayer = 0;
    PlugRowRender render;
    std::vector<uint8_t> pixels(static_cast<size_t>(base.width) * 4);
    for (int y = 0; y < base.height; ++y) {
      const uint8_t* row = render.Row(canvas, y, 0, base.width - 1);
      if (!row) continue;
      pixels.assign(row, row + pixels.size());
      if (composite)
        if (const uint8_t* shares = render.AlphaRow(canvas, y, 0, base.width - 1))
          PlugTakeOutWhite(pixels.data(), 4, shares, base.width);
      for (int x = 0; x < base.width; ++x)
        for (int c = 0; c < 3; ++c) Add(&sum, pixels[4 * static_cast<size_t>(x) + c]);
    }
    g_EnvData.selDisplayStyle = selStyle;
    g_EnvData.dimOutsideLayer = dim;
  }
  if (ownColour) {
    AddImage(&sum, alpha);
  } else if (composite) {
    PlugRowRender render;
    for (int y = 0; y < base.height; ++y)
      if (const uint8_t* shares = render.AlphaRow(canvas, y, 0, base.width - 1))
        for (int x = 0; x < base.width; ++x) Add(&sum, shares[x]);
  } else {
    for (int64_t i = 0; i < static_cast<int64_t>(base.width) * base.height; ++i) Add(&sum, 255);
  }
  return sum;
}

}  // namespace

void CanvLogOpened(const CanvData* canvas) {
  if (!canvas || !TestHookOn()) return;
  int layers = 0;
  const uint32_t sum = LayersSum(canvas, &layers);
  TestHookLog("opened %dx%d layers %d dpi %d sum %08x", canvas->width, canvas->height, layers, canvas->resolution,
              sum);
}

void CanvLogSaving(CanvData* canvas, const char* path) {
  if (!canvas || !path || !TestHookOn() || !canvas->planes[0][kPlaneColor].image) return;
  int layers = 0;
  const uint32_t sum = LayersSum(canvas, &layers);
  const PlaneData& base = canvas->planes[0][kPlaneColor];
  TestHookLog("saving %dx%d layers %d dpi %d sum %08x flat %dx%d %08x to %s", canvas->width, canvas->height, layers,
              canvas->resolution, sum, base.width, base.height, FlatSum(canvas, path), path);
}
