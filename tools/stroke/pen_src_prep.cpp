// What some sources paint from: the pattern handed over by a correction
// dialog, the snapshot of the layer that restore painting paints back, and
// the clone source.
#include <algorithm>
#include <vector>

#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_src.h"

namespace {

PaintState& Paint() { return g_AppState.paint; }

// Copies every row of the source into the destination with its top-left
// corner at (x, y); rows and columns off the destination are dropped.
void CopyAt(c_Vms* destination, c_Vms* source, int x, int y, int rows, int cols) {
  rows = std::min(rows, source->height);
  cols = std::min(cols, source->width);
  if (rows < 1 || cols < 1) return;
  std::vector<uint8_t> row(static_cast<size_t>(cols) * std::max(source->bytesPerPixel, 1));
  for (int r = 0; r < rows; ++r) {
    if (!g_Vms.VmsReadRow(source, r, 0, cols - 1, row.data())) continue;
    g_Vms.VmsWriteRow(destination, y + r, x, x + cols - 1, row.data());
  }
}

}  // namespace

void PenPatternPlace(CanvData* canvas) {
  PaintState& p = Paint();
  p.patternMode = 0;
  if (!canvas || !p.patternImage || !PlaneIndexValid(canvas->curPlane)) return;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  c_Vms* placed = g_Vms.VmsCreate(canvas->width, canvas->height, 24, 0, 1);
  if (!placed) {
    g_Vms.VmsFree(&p.patternImage);
    return;
  }
  if (p.patternImage->bits == 32)
    CopyAt(placed, p.patternImage, plane->x, plane->y, p.patternImage->height, p.patternImage->width);
  g_Vms.VmsFree(&p.patternImage);
  p.patternImage = placed;

  c_Vms* alpha = g_Vms.VmsCreate(canvas->width, canvas->height, 8, 0, 1);
  if (!alpha) return;  // the former alpha stays
  // The plane after the current one: the layer alpha of a colour plane.
  const int next = canvas->curPlane + 1;
  c_Vms* source = PlaneNumberOf(canvas->curPlane) + 1 < kPlanesPerLayer ? CanvPlane(canvas, next)->image : nullptr;
  g_Vms.VmsFree(&p.patternAlpha);
  if (!source || source->bits != 8) {
    // Without such a plane the whole pattern paints.
    g_Vms.VmsFree(&alpha);
    return;
  }
  CopyAt(alpha, source, plane->x, plane->y, plane->height, plane->width);
  p.patternAlpha = alpha;
}

void PenSnapshot(CanvData* canvas) {
  PaintState& p = Paint();
  g_Vms.VmsFree(&p.snapshotImage);
  g_Vms.VmsFree(&p.snapshotAlpha);
  p.snapshotColorPlane = p.snapshotAlphaPlane = nullptr;
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (!plane->image) return;
  const bool colour = PlaneNumberOf(canvas->curPlane) == kPlaneColor;
  c_Vms* alphaPlane = colour ? canvas->planes[PlaneLayerOf(canvas->curPlane)][kPlaneAlpha].image : nullptr;
  p.snapshotImage = g_Vms.VmsCreate(plane->image->width, plane->image->height, 24, 255, 1);
  if (!p.snapshotImage || !g_Vms.VmsCopy(p.snapshotImage, plane->image)) {
    g_Vms.VmsFree(&p.snapshotImage);
    return;
  }
  if (alphaPlane) {
    p.snapshotAlpha = g_Vms.VmsCreate(alphaPlane->width, alphaPlane->height, 8, 0, 1);
    if (p.snapshotAlpha && !g_Vms.VmsCopy(p.snapshotAlpha, alphaPlane)) g_Vms.VmsFree(&p.snapshotAlpha);
  }
  p.snapshotColorPlane = plane->image;
  p.snapshotAlphaPlane = alphaPlane;
  p.snapshotX = plane->x;
  p.snapshotY = plane->y;
}

void PenSrcClear() {
  PaintSourcesFree();
  // The brush has nothing left to paint from: the layer tool takes over.
  if (Paint().ToolId == CMD_TOOL_BRUSH) ToolFrameHostGet()->pressTool(CMD_TOOL_LAYER);
}

int32_t PenCloneSetSource(CanvData* canvas) {
  if (!canvas) return 0;
  const PaintHost* host = PaintHostGet();
  int sx = 0, sy = 0;
  g_Input.InputCursor(&sx, &sy);
  int ex = sx, ey = sy;
  host->xorScreenLine(sx, sy, ex, ey);
  while (g_Input.InputLButton()) {
    int x = 0, y = 0;
    g_Input.InputCursor(&x, &y);
    if (x == ex && y == ey) continue;
    host->xorScreenLine(sx, sy, ex, ey);
    ex = x;
    ey = y;
    host->xorScreenLine(sx, sy, ex, ey);
  }
  host->xorScreenLine(sx, sy, ex, ey);
  const double zoom = canvas->zoom > 0 ? canvas->zoom : 100.0;
  PenCloneSrcX = static_cast<int32_t>((sx - ex) * 100 / zoom);
  PenCloneSrcY = static_cast<int32_t>((sy - ey) * 100 / zoom);
  return 1;
}
