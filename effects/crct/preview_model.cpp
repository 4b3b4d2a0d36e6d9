// Slider steps and the fitted preview's images.
#include <algorithm>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/crct/preview_model.h"

// Does the arithmetic and image work behind the slider dialogs without touching a window. The
// step, value and marker functions convert between slider values and pixel columns from their
// arguments alone. For a preview, the plane is shrunk, brought to 32 bits and duplicated as the
// source; then the preview, not the source, is blended over white. That order keeps uncomposited
// pixels at hand for a correction.
int PreviewArrowStep(int value, int up) {
  // Truncation makes the step depend on the side of zero: 5 up is 9 / 4 * 4 = 8, but -5 up is -1 /
  // 4 * 4 = 0.
  const int next = up ? (value + 4) / 4 * 4 : (value - 4) / 4 * 4;
  return std::clamp(next, kSliderMin, kSliderMax);
}

int PreviewSliderValue(int x, int width) {
  // Dividing by width - 1 lets the last column reach the top: at width 81, x = 80 gives 40, hence
  // +20. The width test avoids a division by zero.
  const int a = width > 1 ? x * 40 / (width - 1) : 0;
  return std::clamp(a, 0, 40) - 20;
}

int PreviewSliderMarker(int value, int width) { return (value + 20) * (width - 1) / 40; }

int PreviewLevelStep(int value, int up) {
  const int next = up ? (value + 4) / 4 * 4 : (value - 4) / 4 * 4;
  return std::clamp(next, 0, kLevelMax);
}

int PreviewLevelValue(int x, int width) { return PreviewSliderValue(x, width) + 20; }

int PreviewLevelMarker(int value, int width) { return value * (width - 1) / 40; }

c_Vms* PreviewCopy32(c_Vms* image) {
  if (!image) return nullptr;
  c_Vms* copy = g_Vms.VmsCreate(image->width, image->height, 24, 255, 1);
  if (!copy) return nullptr;
  if (image->bits == 32) {
    if (!g_Vms.VmsCopy(copy, image)) g_Vms.VmsFree(&copy);
    return copy;
  }
  const int w = image->width;
  std::vector<uint8_t> in(static_cast<size_t>(w)), out(static_cast<size_t>(w) * 4);
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, w - 1, in.data());
    for (int i = 0; i < w; ++i) std::fill_n(&out[static_cast<size_t>(i) * 4], 4, in[static_cast<size_t>(i)]);
    g_Vms.VmsWriteRow(copy, y, 0, w - 1, out.data());
  }
  return copy;
}

void PreviewCompositeRow(uint8_t* pixels, const uint8_t* alpha, int count) {
  for (int i = 0; i < count; ++i) {
    const int a = alpha[i];
    for (int c = 0; c < 3; ++c) {
      uint8_t& v = pixels[static_cast<size_t>(i) * 4 + c];
      // The two table products may add up to more than 255; without the cap the cast to a byte
      // would wrap. The fourth byte of the pixel stays as it was.
      v = static_cast<uint8_t>(std::min(255, MulTable[a][v] + MulTable[255 - a][255]));
    }
  }
}

void PreviewComposite(c_Vms* image, c_Vms* alpha) {
  if (!image || !alpha || alpha->width != image->width || alpha->height != image->height) return;
  const int w = image->width;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4), a(static_cast<size_t>(w));
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, w - 1, row.data());
    g_Vms.VmsReadRow(alpha, y, 0, w - 1, a.data());
    PreviewCompositeRow(row.data(), a.data(), w);
    g_Vms.VmsWriteRow(image, y, 0, w - 1, row.data());
  }
}

void PreviewFree(PreviewImages* images) {
  g_Vms.VmsFree(&images->preview);
  g_Vms.VmsFree(&images->source);
  g_Vms.VmsFree(&images->alpha);
}

void PreviewFitPlane(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight, PreviewImages* images) {
  // The old images are freed first, so the pointers must be null or valid before the first call.
  PreviewFree(images);
  if (!canvas || !PlaneIndexValid(planeIndex)) return;
  PlaneData* plane = CanvPlane(canvas, planeIndex);
  if (!plane->image) return;
  int w = 1, h = 1;
  g_Dib.FitSize(plane->width, plane->height, std::max(1, maxWidth), std::max(1, maxHeight), &w, &h, 0);
  c_Vms* fitted = g_Dib.Resize(plane->image, w, h, 0, 0);
  if (!fitted) return;
  if (fitted->bits == 32) {
    images->preview = fitted;
  } else {
    images->preview = PreviewCopy32(fitted);
    g_Vms.VmsFree(&fitted);
    if (!images->preview) return;
  }
  images->source = PreviewCopy32(images->preview);
}

void PreviewFitBuild(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight, PreviewImages* images) {
  PreviewFitPlane(canvas, planeIndex, maxWidth, maxHeight, images);
  if (!images->source) return;
  if (planeIndex % kPlanesPerLayer != 0) return;
  PlaneData* alphaPlane = CanvPlane(canvas, planeIndex + 1);
  if (!alphaPlane->image) return;
  // Resized to the preview's own size rather than fitted again, because PreviewComposite does
  // nothing when the sizes differ.
  images->alpha = g_Dib.Resize(alphaPlane->image, images->preview->width, images->preview->height, 0, 0);
  PreviewComposite(images->preview, images->alpha);
}
