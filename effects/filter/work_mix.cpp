// The work copy and its mix into the plane.
#include "effects/filter/work_mix.h"

#include <cstring>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/preview_model.h"
#include "tools/tone/tone.h"

// Copies the current plane for an effect to alter, then blends the altered pixels back under the
// masks. The caller makes the copy, changes it, passes it to WorkMixIntoPlane and frees it.
// Meanwhile the canvas must keep the same current plane at the same size, because the mix looks
// the plane up again and pairs pixels by position.
c_Vms* WorkCopyOfPlane(CanvData* canvas) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return nullptr;
  return PreviewCopy32(CanvPlane(canvas, canvas->curPlane)->image);
}

int WorkMixIntoPlane(CanvData* canvas, c_Vms* work, int k) {
  if (!canvas || !work || !PlaneIndexValid(canvas->curPlane)) return 0;
  const int p = canvas->curPlane;
  const PlaneData* plane = CanvPlane(canvas, p);
  const int w = plane->width, h = plane->height;
  if (!plane->image || work->bits != 32 || work->width != w || work->height != h || w <= 0 || h <= 0) return 0;
  const int x0 = plane->x, x1 = plane->x + w - 1;
  const SelShape& box = canvas->selShapes[kSelCommitted];
  const bool colourPlane = p % kPlanesPerLayer == 0;
  const int opacity = g_AppState.paint.opacity;
  const size_t n = static_cast<size_t>(w);
  std::vector<uint8_t> pixels(n * 4), result(n * 4), gradation(n), selection(n), protect(n), weights(n);
  for (int i = 0; i < h; ++i) {
    if (i % 20 == 0) StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(int64_t(i) * 100 / h));
    const int y = plane->y + i;
    // The buffer is reused, so clearing it keeps the previous row out of anything the read does
    // not fill. A row that cannot be read is skipped and stays unchanged, and the result is still
    // 1.
    std::memset(pixels.data(), 0, pixels.size());
    if (!g_LayerIo.PlaneReadRow(canvas, y, x0, x1, pixels.data())) continue;
    g_Vms.VmsReadRow(work, i, 0, w - 1, result.data());
    ToneMaskRow(i, 0, w - 1, box.left, box.top, box.right, box.bottom, gradation.data(), 1);
    SelMaskReadRow(canvas, y, x0, x1, selection.data());
    // Protect masks count only for a layer's colour plane; the other planes pass null in their
    // place.
    if (colourPlane) g_LayerIo.LayerGetProtectRow(canvas, y, x0, x1, protect.data(), p);
    CrctWeightRow(selection.data(), colourPlane ? protect.data() : nullptr, gradation.data(), opacity, w,
                  weights.data());
    for (size_t x = 0; x < n; ++x)
      for (size_t c = 0; c < 3; ++c) {
        uint8_t& d = pixels[x * 4 + c];
        // Both blends start from the plane's own value d. With k 127, d 100 and a work value of
        // 200, mixed is about 150; weight 255 then stores that, and weight 0 keeps 100.
        const uint8_t mixed = CrctBlend(k, d, result[x * 4 + c]);
        d = CrctBlend(weights[x], d, mixed);
      }
    g_LayerIo.PlaneWriteRow(canvas, y, x0, x1, pixels.data());
  }
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}
