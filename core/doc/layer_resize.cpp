/*
 * Turns per-side size changes into a rectangle and back, and applies them to the images of one
 * layer. The signed growth from LayResizeGrowth feeds both the rectangle and the resize, so the
 * two agree on the same input. LayResizeApply checks the new size, makes the new images, copies
 * the surviving pixels and then swaps images and geometry record by record. For the base layer it
 * goes on to update the canvas size, the other layers' positions and the selection.
 */
#include "core/doc/layer_resize.h"

#include <algorithm>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_text.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"

namespace {

constexpr int64_t kSideMax = 30000;

// Where the old pixels land in the new image: the rows and columns of the
// old image that the new one still holds, and their offset.
struct CopyPlan {
  int dx, dy;      // new position = old position + (dx, dy)
  // Both ends are inclusive; x0 greater than x1 means that no column survives.
  int x0, x1;      // old columns kept
};

void CopyRows(c_Vms* from, c_Vms* to, int bytes, int oldWidth, int oldHeight, int newWidth, int newHeight,
              const CopyPlan& p) {
  // Shrinking one side by more than the width while the other grows leaves no overlap. With width
  // 10, left shrunk by 15 and right grown by 20, x0 is 15 and x1 is 9, so the new image keeps its
  // fill.
  if (p.x0 > p.x1) return;
  std::vector<uint8_t> row(static_cast<size_t>(oldWidth) * bytes);
  for (int y = 0; y < oldHeight; ++y) {
    const int ty = y + p.dy;
    // Rows are clipped here one by one, while columns were clipped in the plan. With dy = -5, old
    // row 3 would land on -2 and is skipped.
    if (ty < 0 || ty >= newHeight) continue;
    g_Vms.VmsReadRow(from, y, p.x0, p.x1, row.data());
    g_Vms.VmsWriteRow(to, ty, p.x0 + p.dx, p.x1 + p.dx, row.data());
  }
  (void)newWidth;
}

}  // namespace

int LayResizeGrowth(const LayResizeSides& s, int side) {
  if (!s.changes[side]) return 0;
  // An amount of 0 on a changing side counts as 1.
  const int amount = std::clamp(s.amount[side], 1, kLayResizeAmountMax);
  return s.shrink[side] ? -amount : amount;
}

LayResizeRect LayResizeRectOf(const LayerBox& box, const LayResizeSides& s) {
  LayResizeRect r;
  r.left = box.x - LayResizeGrowth(s, kSideLeft);
  r.right = box.x + box.width - 1 + LayResizeGrowth(s, kSideRight);
  r.top = box.y - LayResizeGrowth(s, kSideTop);
  r.bottom = box.y + box.height - 1 + LayResizeGrowth(s, kSideBottom);
  return r;
}

void LayResizeSidesOf(const LayerBox& box, const LayResizeRect& r, LayResizeSides* s) {
  const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  // Outward distance of each edge from the layer's.
  const int64_t out[4] = {static_cast<int64_t>(box.x) - left, static_cast<int64_t>(right) - box.Right(),
                          static_cast<int64_t>(box.y) - top,
                          static_cast<int64_t>(bottom) - (static_cast<int64_t>(box.y) + box.height - 1)};
  for (int side = 0; side < 4; ++side) {
    s->changes[side] = out[side] != 0;
    if (!out[side]) continue;
    s->shrink[side] = out[side] < 0;
    // A distance over the limit is cut, so an edge dragged 1,500 pixels out becomes a growth of
    // 1,000 and LayResizeRectOf then gives a smaller rectangle than the one passed in.
    s->amount[side] = static_cast<int32_t>(std::min<int64_t>(out[side] < 0 ? -out[side] : out[side], kLayResizeAmountMax));
  }
}

int LayResizeApply(CanvData* canvas, int planeIndex, const LayResizeSides& s) {
  if (!canvas || !PlaneIndexValid(planeIndex)) return 0;
  const int layer = PlaneLayerOf(planeIndex);
  if (!CanvLayerExists(canvas, layer)) return 0;
  PlaneData* planes = canvas->planes[layer];
  const LayerBox box = CanvLayerBox(canvas, layer);
  const int gl = LayResizeGrowth(s, kSideLeft), gr = LayResizeGrowth(s, kSideRight);
  const int gt = LayResizeGrowth(s, kSideTop), gb = LayResizeGrowth(s, kSideBottom);
  const int64_t newWidth = static_cast<int64_t>(box.width) + gl + gr;
  const int64_t newHeight = static_cast<int64_t>(box.height) + gt + gb;
  if (newWidth < 1 || newHeight < 1) {
    DocMessage(DocText(IDS_SIZE_BELOW_ONE));
    return 0;
  }
  if (newWidth > kSideMax || newHeight > kSideMax) {
    DocMessage(DocText(IDS_LAYER_SIZE_TOO_LARGE));
    return 0;
  }
  const int w = static_cast<int>(newWidth), h = static_cast<int>(newHeight);
  const bool base = layer == 0;

  // Every new image first, so that a refusal leaves the layer untouched.
  c_Vms* made[kPlanesPerLayer] = {};
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    if (!planes[p].image) continue;
    const int bits = p == kPlaneColor ? 24 : 8;
    // Above the base layer the grown area is transparent, because alpha starts at 0 there; mask
    // planes start at 0 in every layer.
    const int fill = p == kPlaneColor || (base && p == kPlaneAlpha) ? 255 : 0;
    made[p] = g_Vms.VmsCreate(w, h, bits, fill, 1);
    if (made[p]) continue;
    for (c_Vms*& image : made)
      if (image) g_Vms.VmsFree(&image);
    DocMessage(DocText(IDS_LAYER_RESIZE_FAILED));
    return 0;
  }

  CopyPlan plan;
  plan.dx = gl;
  plan.dy = gt;
  plan.x0 = std::max(0, -gl);
  // Old column x lands on x + gl, which must stay below w. With width 100, left grown by 10 and
  // right shrunk by 20, w is 90 and x1 is 79, so columns 0..79 land on 10..89.
  plan.x1 = std::min(box.width - 1, w - 1 - gl);
  const int newX = box.x - gl, newY = box.y - gt;
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    PlaneData& plane = planes[p];
    if (made[p]) {
      const int bytes = p == kPlaneColor ? 4 : 1;
      // This needs the plane's old width and height, so the record's geometry is updated further
      // down.
      CopyRows(plane.image, made[p], bytes, plane.width, plane.height, w, h, plan);
      g_Vms.VmsFree(&plane.image);
      plane.image = made[p];
      // The high-precision image still has the old size; it is dropped, not resized.
      if (plane.imageDbl) g_Vms.VmsFree(&plane.imageDbl);
    }
    if (plane.cachedDib) DibRecRelease(&plane.cachedDib);
    plane.width = w;
    plane.height = h;
    plane.x = newX;
    plane.y = newY;
  }

  if (base) {
    canvas->width = w;
    canvas->height = h;
    // The base layer's corner is the canvas origin. If its left side grows by 10 from x = 0, newX
    // is -10, so the other layers move right by 10 and the base goes back to 0.
    for (int l = 1; l < kLayerMax; ++l)
      for (int p = 0; p < kPlanesPerLayer; ++p) {
        canvas->planes[l][p].x -= newX;
        canvas->planes[l][p].y -= newY;
      }
    for (int p = 0; p < kPlanesPerLayer; ++p) planes[p].x = planes[p].y = 0;
    SelShape& sel = canvas->selShapes[kSelCommitted];
    sel.kind = kSelKindNone;
    sel.left = sel.top = 0;
    sel.right = w - 1;
    sel.bottom = h - 1;
    // The mask had the old canvas size.
    if (canvas->selMask) g_Vms.VmsFree(&canvas->selMask);
    canvas->selMaskStale = 0;
    // Needs the new canvas width and height set above.
    CanvBuildZoomMaps(canvas);
  }
  g_CanvUndo.CanvUndoReset(canvas);
  CanvSetTitle(canvas);
  return 1;
}
