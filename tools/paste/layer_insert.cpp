// Finished images added to a canvas as new layers: composited pictures,
// text, the clipboard and picture files.
#include "core/port/doc_ui.h"
#include "io/clip/clip.h"
#include "io/plugin/plugin.h"
#include "tools/paste/layer_insert.h"
#include "tools/paste/paste.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"

namespace {

// The image point shown at the top-left of the visible view.
void ViewCorner(const CanvData* canvas, int* x, int* y) {
  *x = CanvViewToImageX(canvas, canvas->hScrollPos);
  *y = CanvViewToImageY(canvas, canvas->vScrollPos);
}

void StartUndo(CanvData* canvas, int planeIndex) {
  LayerEnableUndo(canvas, 1, PlaneLayerOf(planeIndex));
  LayerSetUndoDepth(canvas, kLayerUndoDepth, PlaneLayerOf(planeIndex));
}

// Paints the images into a new layer made by add(); its colour plane's
// index, or 0 when none was added.
template <typename Add, typename Paint>
int IntoNewLayer(CanvData* canvas, Add add, Paint paint) {
  const int index = add();
  if (index < 0) return 0;
  const int saved = canvas->curPlane;
  canvas->curPlane = index;
  paint();
  canvas->curPlane = saved;
  DocRefreshCanvas(canvas);
  return index;
}

}  // namespace

int LayerInsertVms(CanvData* canvas, c_Vms* colour, c_Vms* alpha, c_Vms* mask, int x, int y) {
  if (!colour) return 0;
  if (x < 0) ViewCorner(canvas, &x, &y);
  return IntoNewLayer(
      canvas, [&] { return LayerAdd(canvas, x, y, colour->width, colour->height); },
      [&] {
        if (alpha && mask && alpha->bits == 8 && mask->bits == 8) {
          // The alpha weighed by the mask, in the caller's alpha image.
          const int w = std::min(alpha->width, mask->width), h = std::min(alpha->height, mask->height);
          std::vector<uint8_t> a(w), m(w);
          for (int row = 0; row < h; ++row) {
            g_Vms.VmsReadRow(alpha, row, 0, w - 1, a.data());
            g_Vms.VmsReadRow(mask, row, 0, w - 1, m.data());
            for (int k = 0; k < w; ++k) a[k] = MulTable[a[k]][255 - m[k]];
            g_Vms.VmsWriteRow(alpha, row, 0, w - 1, a.data());
          }
        }
        PastePlanes(canvas, colour, alpha, nullptr, x, y, colour->width, colour->height, 0, 0, 0);
      });
}

int LayerInsertVmsFit(CanvData* canvas, c_Vms* colour, c_Vms* alpha, int x, int y, int fit) {
  if (!colour) return 0;
  c_Vms* fittedColour = nullptr;
  c_Vms* fittedAlpha = nullptr;
  if (fit) {
    int width = colour->width, height = colour->height;
    g_Dib.FitSize(colour->width, colour->height, canvas->width, canvas->height, &width, &height, 0);
    fittedColour = g_Dib.Resize(colour, width, height, 0, 1);
    if (alpha) fittedAlpha = g_Dib.Resize(alpha, width, height, 0, 1);
    if (!fittedColour || (alpha && !fittedAlpha)) {
      g_Vms.VmsFree(&fittedColour);
      g_Vms.VmsFree(&fittedAlpha);
      return 0;
    }
  }
  if (x < 0) ViewCorner(canvas, &x, &y);
  const int index = LayerInsertVmsAt(canvas, fit ? fittedColour : colour, fit ? fittedAlpha : alpha, x, y);
  g_Vms.VmsFree(&fittedColour);
  g_Vms.VmsFree(&fittedAlpha);
  return index;
}

int LayerInsertVmsOffset(CanvData* canvas, c_Vms* colour, c_Vms* mask, int shadowX, int shadowY) {
  if (!colour) return 0;
  int x, y;
  ViewCorner(canvas, &x, &y);
  // Room for the shadow on the side it falls to; the text keeps its place
  // when the shadow falls right and down, and moves over when it falls left
  // or up.
  const int index = IntoNewLayer(
      canvas,
      [&] { return LayerAdd(canvas, x, y, colour->width + std::abs(shadowX), colour->height + std::abs(shadowY)); },
      [&] {
        PastePlanes(canvas, colour, mask, nullptr, x + std::max(0, -shadowX), y + std::max(0, -shadowY), colour->width,
                    colour->height, shadowX, shadowY, 1);
      });
  if (index <= 0) return 0;
  StartUndo(canvas, index);
  return 1;
}

int LayerPasteClip(CanvData* canvas) {
  int width, height, bits;
  if (!ClipGetDibInfo(&width, &height, &bits)) return 0;
  c_Vms* image = ClipPasteImage();
  c_Vms* transp = ClipPasteTransp();
  c_Vms* area = ClipPasteSelArea();
  const int index = LayerInsertVms(canvas, image, transp, area, -1, -1);
  if (index > 0) StartUndo(canvas, index);
  g_Vms.VmsFree(&image);
  g_Vms.VmsFree(&transp);
  g_Vms.VmsFree(&area);
  return index;
}

int LayerInsertFile(CanvData* canvas, int mode, const char* path, int x, int y, int fit) {
  char chosen[MAX_PATH] = "", name[MAX_PATH] = "";
  if (mode == 0) {
    if (!FileDlgOpen(g_hFrameWnd, chosen, name, g_AppState.startFolder)) return 0;
    path = chosen;
  } else if (mode != 2 || !path) {
    return 0;
  }
  c_Vms* colour = nullptr;
  c_Vms* alpha = nullptr;
  if (!PlugLoadImage(path, &colour, &alpha)) return 0;
  const int index = LayerInsertVmsFit(canvas, colour, alpha, x, y, fit);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
  return index;
}
