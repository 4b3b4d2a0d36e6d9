// The alpha cut inside the selection and the mirrors of the whole canvas.
#include <algorithm>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "effects/canvas/canvas_ops.h"

namespace {

// Mirrors every plane of every layer in place and gives each layer the
// position that place() computes from its colour plane.
template <typename Place>
int MirrorAll(CanvData* canvas, int (c_Dib::*colour)(c_Vms*), int (c_Dib::*mask)(c_Vms*), Place place) {
  const int count = CanvLayerCount(canvas);
  for (int l = 0; l < count; ++l) {
    for (PlaneData& p : canvas->planes[l]) {
      if (!p.image) continue;
      (g_Dib.*(p.image->bits == 8 ? mask : colour))(p.image);
      // The cached bitmap was made from the pixels before the mirroring, so it is dropped.
      g_DibRec.Free(&p.cachedDib);
    }
    // Both coordinates start from the colour plane, so a place() that sets just one leaves the
    // other as it was.
    int x = canvas->planes[l][kPlaneColor].x, y = canvas->planes[l][kPlaneColor].y;
    place(canvas->planes[l][kPlaneColor], &x, &y);
    // Planes without an image are moved too, which keeps the whole layer at one position.
    for (PlaneData& p : canvas->planes[l]) {
      p.x = x;
      p.y = y;
    }
  }
  DocRefreshCanvas(canvas);
  return 1;
}

}  // namespace

int SelClearAlpha(CanvData* canvas) {
  const int saved = canvas->curPlane;
  // The row calls below work with the layer's colour plane as the current one; the caller's plane
  // is put back before the refresh.
  canvas->curPlane = PlaneLayerOf(saved) * kPlanesPerLayer;
  const SelShape& s = canvas->selShapes[kSelCommitted];
  // The shape's corners may be stored in either order, so they are sorted into an inclusive box.
  const int left = std::min(s.left, s.right), right = std::max(s.left, s.right);
  const int top = std::min(s.top, s.bottom), bottom = std::max(s.top, s.bottom);
  const int opacity = std::clamp(static_cast<int>(g_AppState.paint.opacity), 0, 255);
  const PlaneData& alphaPlane = canvas->planes[PlaneLayerOf(saved)][kPlaneAlpha];
  if (alphaPlane.image && right >= left) {
    const size_t width = static_cast<size_t>(right - left + 1);
    std::vector<uint8_t> sel(width), alpha(width);
    for (int y = top; y <= bottom; ++y) {
      SelMaskReadRow(canvas, y, left, right, sel.data());
      if (!g_LayerIo.LayerReadPlaneRow(canvas, y, left, right, alpha.data(), kPlaneAlpha)) continue;
      // A mask byte of 0 means fully selected: with opacity 200 such a pixel gets alpha 55. Other
      // bytes scale the old alpha, the less the farther outside the selection the pixel lies.
      for (size_t k = 0; k < width; ++k)
        alpha[k] = sel[k] ? MulTable[sel[k]][alpha[k]] : static_cast<uint8_t>(255 - opacity);
      g_LayerIo.LayerWritePlaneRow(canvas, y, left, right, alpha.data(), kPlaneAlpha);
    }
  }
  canvas->curPlane = saved;
  DocRefreshCanvas(canvas);
  StatusMsg(kStatusToFrame, kStatusDone, 0);
  return 1;
}

int SelCutAlpha(CanvData* canvas) {
  // The undo level has to be saved before SelClearAlpha overwrites the alpha.
  g_CanvUndo.CanvUndoSave(canvas, PlaneLayerOf(canvas->curPlane) * kPlanesPerLayer, 1);
  return SelClearAlpha(canvas);
}

int CanvFlipH(CanvData* canvas) {
  // Keeps the layer's distance from the opposite edge: on a canvas 100 wide, a layer of width 30
  // at x = 10 moves to 100 - 30 - 10 = 60.
  return MirrorAll(canvas, &c_Dib::MirrorHorizontal, &c_Dib::MaskMirrorH,
                   [&](const PlaneData& p, int* x, int*) { *x = canvas->width - p.width - p.x; });
}

int CanvFlipV(CanvData* canvas) {
  // One routine serves both kinds of plane here, while the horizontal mirror needs a separate one
  // for masks.
  return MirrorAll(canvas, &c_Dib::FlipVertical, &c_Dib::FlipVertical,
                   [&](const PlaneData& p, int*, int* y) { *y = canvas->height - p.height - p.y; });
}
