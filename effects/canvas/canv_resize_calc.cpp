// The geometry of a canvas with pixels added to or taken from its sides.
#include <cstring>

#include "core/doc/layers.h"
#include "core/doc/new_canv_req.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "effects/canvas/canvas_ops.h"
#include "res/ids.h"

CanvSideSetting g_CanvSides[4] = {{0, 8, 0}, {0, 8, 0}, {0, 8, 0}, {0, 8, 0}};

namespace {

// The signed change of a side: +amount to grow, -amount to shrink, 0 when off.
int64_t Change(const CanvSideSetting& side) {
  if (!side.on) return 0;
  return side.direction ? -static_cast<int64_t>(side.amount) : side.amount;
}

int PlanesAfterColour(const CanvData* canvas, int layer) {
  int count = 0;
  for (int p = 1; p < kPlanesPerLayer; ++p)
    if (canvas->planes[layer][p].image) ++count;
  return count;
}

}  // namespace

int CanvResizeCompute(const CanvData* canvas, const CanvSideSetting sides[4], NewCanvReq* req) {
  const int64_t left = Change(sides[kSideLeft]), right = Change(sides[kSideRight]);
  const int64_t top = Change(sides[kSideTop]), bottom = Change(sides[kSideBottom]);
  const int count = CanvLayerCount(canvas);
  // Every layer's own size is checked, those that keep it too, before the
  // request is touched.
  for (int i = 0; i < count; ++i) {
    const PlaneData& p = canvas->planes[i][kPlaneColor];
    if (p.width + left + right <= 0 || p.height + top + bottom <= 0) {
      DocMessage(DocText(IDS_SIZE_BELOW_ONE));
      return 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    const PlaneData& p = canvas->planes[i][kPlaneColor];
    const bool whole = p.width == canvas->width && p.height == canvas->height && p.x == 0 && p.y == 0;
    req->bits[i] = p.bits;
    req->planes[i] = PlanesAfterColour(canvas, i);
    if (whole) {
      req->width[i] = static_cast<int32_t>(p.width + left + right);
      req->height[i] = static_cast<int32_t>(p.height + top + bottom);
      req->x[i] = 0;
      req->y[i] = 0;
      req->shiftX[i] = static_cast<int32_t>(left);
      req->shiftY[i] = static_cast<int32_t>(top);
    } else {
      req->width[i] = p.width;
      req->height[i] = p.height;
      req->x[i] = static_cast<int32_t>(p.x + left);
      req->y[i] = static_cast<int32_t>(p.y + top);
      req->shiftX[i] = 0;
      req->shiftY[i] = 0;
    }
  }
  req->layerCount = count;
  return 1;
}
