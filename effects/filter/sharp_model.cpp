// Focus and grain on regions and on the plane.
#include "effects/filter/sharp_model.h"

#include <vector>

#include "core/vms/vms.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/preview_model.h"
#include "effects/filter/work_mix.h"

// Blurs or sharpens, and denoises or adds noise to, a preview image or the canvas's current plane.
// The sign of the setting picks the filter in Focus and Grain, which alter the image they are
// given in place. The preview path mixes focus with its source here, row by row; the apply path
// hands a filtered work copy to WorkMixIntoPlane, which also honours the masks. SharpPreview runs
// focus first, so the grain works on focused pixels.
int SharpMixWeight(int focus) { return (focus < 0 ? -focus : focus) * 255 / 20; }

namespace {

void Focus(c_Vms* image, int focus) {
  if (focus < 0)
    g_Dib.Blur3x3(image);
  else
    g_Dib.Sharpen3x3(image);
}

void Grain(c_Vms* image, int grain, DibProgressFn progress) {
  if (grain < 0)
    g_Dib.NoiseReduce(image, SharpGrainAmount(grain), progress);
  else
    g_Dib.AddNoise(image, SharpGrainAmount(grain));
}

}  // namespace

int SharpPreviewFocus(c_Vms* image, c_Vms* source, c_Vms* alpha, int focus) {
  if (!image || !source || image->bits != 32 || source->bits != 32 || image->width != source->width ||
      image->height != source->height)
    return 0;
  Focus(image, focus);
  // The focus filters take no strength, so k makes the effect gradual: at focus 10 it is 127 and
  // about half of the filtered pixel shows; at 0 the sharpened pixel gets no weight.
  const int k = SharpMixWeight(focus);
  const int w = image->width;
  const size_t n = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> mixed(n), original(n);
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, w - 1, mixed.data());
    g_Vms.VmsReadRow(source, y, 0, w - 1, original.data());
    // Only the first three bytes are mixed; the fourth stays as the filter left it.
    for (size_t i = 0; i < n; i += 4)
      for (size_t c = 0; c < 3; ++c) mixed[i + c] = CrctBlend(k, original[i + c], mixed[i + c]);
    g_Vms.VmsWriteRow(image, y, 0, w - 1, mixed.data());
  }
  PreviewComposite(image, alpha);
  return 1;
}

int SharpPreviewGrain(c_Vms* image, c_Vms* alpha, int grain, DibProgressFn progress) {
  if (!image) return 0;
  if (grain == 0) return 1;
  Grain(image, grain, progress);
  PreviewComposite(image, alpha);
  return 1;
}

c_Vms* SharpPreview(c_Vms* source, c_Vms* alpha, int focus, int grain, DibProgressFn progress) {
  c_Vms* image = PreviewCopy32(source);
  if (!image) return nullptr;
  SharpPreviewFocus(image, source, alpha, focus);
  SharpPreviewGrain(image, alpha, grain, progress);
  return image;
}

int SharpApplyFocus(CanvData* canvas, int focus) {
  c_Vms* work = WorkCopyOfPlane(canvas);
  if (!work) return 0;
  Focus(work, focus);
  const int done = WorkMixIntoPlane(canvas, work, SharpMixWeight(focus));
  g_Vms.VmsFree(&work);
  return done;
}

int SharpApplyGrain(CanvData* canvas, int grain) {
  if (grain == 0) return 1;
  c_Vms* work = WorkCopyOfPlane(canvas);
  if (!work) return 0;
  Grain(work, grain, nullptr);
  // The strength is already in the filter's amount, so 255 takes the grained pixels whole and only
  // the masks hold them back.
  const int done = WorkMixIntoPlane(canvas, work, 255);
  g_Vms.VmsFree(&work);
  return done;
}
