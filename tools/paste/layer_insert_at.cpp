// A finished picture added as a new layer at an exact place.
#include "tools/paste/layer_insert.h"

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "tools/paste/paste.h"

namespace {

void StartUndo(CanvData* canvas, int layer) {
  LayerEnableUndo(canvas, 1, layer);
  LayerSetUndoDepth(canvas, kLayerUndoDepth, layer);
}

}  // namespace

int LayerInsertVmsAt(CanvData* canvas, c_Vms* colour, c_Vms* alpha, int x, int y, int recordUndo) {
  if (!canvas || !colour) return 0;
  const int index = LayerAdd(canvas, x, y, colour->width, colour->height);
  if (index < 0) return 0;
  const int layer = PlaneLayerOf(index);
  if (recordUndo) {
    // A new layer keeps no levels until its recording is on: the empty
    // layer is recorded once it is.
    StartUndo(canvas, layer);
    g_CanvUndo.CanvUndoSave(canvas, index, 1);
  }
  // The paste paints the current plane: the new layer's, for the call.
  const int saved = canvas->curPlane;
  canvas->curPlane = index;
  PastePlanes(canvas, colour, alpha, nullptr, x, y, colour->width, colour->height, 0, 0, 0);
  canvas->curPlane = saved;
  DocRefreshCanvas(canvas);
  if (!recordUndo) StartUndo(canvas, layer);
  return index;
}
