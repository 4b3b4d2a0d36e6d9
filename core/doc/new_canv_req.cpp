/*
 * Describes the next canvas as per-layer numbers in a NewCanvReq, taken from a source canvas or
 * from the figures a file reader reports; no pixels are copied here. The source builders begin
 * with StartFromSource, which empties the record and stores the source pointer, so the source has
 * to stay alive until the request has been used. Resizing and rotation first run
 * NewCanvReqDuplicate and then rewrite its geometry, while cropping packs the layers that survive
 * into consecutive entries. The source builders do not call NewCanvReqValid, so that check is a
 * separate step.
 */
#include "core/doc/new_canv_req.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/dib/dib.h"
#include "core/doc/layers.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"

// Static storage starts as all zeros, so layerCount is 0 and NewCanvReqValid refuses the record
// until something fills it.
NewCanvReq g_NewCanvReq;

namespace {

bool SideOk(int64_t side) { return side >= 1 && side <= kNewCanvSideMax; }

// Starts a request made from a source canvas.
void StartFromSource(NewCanvReq* req, CanvData* source, int kind) {
  // The clear comes first because it also zeroes the three fields set below.
  NewCanvReqClear(req);
  req->source = source;
  req->kind = kind;
  req->resolution = source->resolution;
}

// Layer i of the request takes the source layer's bits and plane count.
void TakeLayerDepths(NewCanvReq* req, int i, const CanvData* source, int layer) {
  // A depth other than 32 is recorded as 24. The indices i and layer are separate because a crop
  // may move a layer to a lower entry.
  req->bits[i] = source->planes[layer][kPlaneColor].bits == 32 ? 32 : 24;
  req->planes[i] = CanvLayerPlaneCount(source, layer);
}

}  // namespace

void NewCanvReqClear(NewCanvReq* req) {
  // The source pointer is dropped here, not freed; the request does not own that canvas. The path
  // is written after the memset, which would otherwise wipe it.
  std::memset(req, 0, sizeof(*req));
  DbcsCopy(req->path, sizeof(req->path), DocText(IDS_UNTITLED));
}

int NewCanvReqGeometry(const NewCanvReq& req, CanvLayerGeom* layers) {
  // The clamp keeps the loop inside the arrays even for a request that NewCanvReqValid would
  // refuse: a count of -1 gives 0 entries.
  const int count = std::clamp(req.layerCount, 0, kLayerMax);
  for (int i = 0; i < count; ++i) layers[i] = {req.x[i], req.y[i], req.width[i], req.height[i], req.bits[i]};
  return count;
}

bool NewCanvReqValid(const NewCanvReq& req) {
  // The count is tested before the loop because it bounds the array indices. Offsets, kind and
  // source are not examined.
  if (req.layerCount < 1 || req.layerCount > kLayerMax) return false;
  for (int i = 0; i < req.layerCount; ++i) {
    if (!SideOk(req.width[i]) || !SideOk(req.height[i])) return false;
    if (req.planes[i] < 0 || req.planes[i] > kNewCanvPlanesMax) return false;
    if (req.bits[i] != 24 && req.bits[i] != 32) return false;
  }
  return true;
}

bool NewCanvReqTakeImageInfo(NewCanvReq* req, const char* path, int width, int height, const int* widths,
                             const int* heights, const int* planeCounts, int layerCount) {
  // The checks finish before the first write, so a refused file changes nothing in the request.
  // The layer count is tested first because it limits how far the three arrays are read.
  if (layerCount < 1 || layerCount > kLayerMax || !SideOk(width) || !SideOk(height)) return false;
  for (int i = 0; i < layerCount; ++i)
    if (!SideOk(widths[i]) || !SideOk(heights[i]) || planeCounts[i] < 0 || planeCounts[i] > kNewCanvPlanesMax)
      return false;
  for (int i = 0; i < layerCount; ++i) {
    // Offsets, resolution and source are not set here and keep what the request held before the
    // call.
    req->width[i] = widths[i];
    req->height[i] = heights[i];
    req->planes[i] = planeCounts[i];
    req->bits[i] = 24;
  }
  // Layer 0 is the canvas.
  req->width[0] = width;
  // Written after the loop on purpose: the picture's size replaces whatever the reader gave for
  // layer 0.
  req->height[0] = height;
  DbcsCopy(req->path, sizeof(req->path), path);
  req->layerCount = layerCount;
  req->kind = kNewCanvFile;
  return true;
}

int CanvLayerPlaneCount(const CanvData* canvas, int layer) {
  int count = 0;
  // Starts at 1 to leave out the colour plane. The result is a count, not a highest index: images
  // in planes 1 and 3 give 2.
  for (int p = 1; p < kPlanesPerLayer; ++p)
    if (canvas->planes[layer][p].image) ++count;
  return count;
}

int NewCanvReqMerge(NewCanvReq* req, CanvData* source) {
  StartFromSource(req, source, kNewCanvMerge);
  req->layerCount = 1;
  req->width[0] = source->width;
  req->height[0] = source->height;
  req->bits[0] = 24;
  // One plane besides colour, the alpha. The offsets and alphaFlag stay 0 from the clear.
  req->planes[0] = 1;
  return 1;
}

int NewCanvReqDuplicate(NewCanvReq* req, CanvData* source) {
  StartFromSource(req, source, kNewCanvDuplicate);
  const int count = CanvLayerCount(source);
  for (int l = 0; l < count; ++l) {
    // Size and position come from the colour plane and stand for the whole layer.
    const PlaneData& p = source->planes[l][kPlaneColor];
    req->width[l] = p.width;
    req->height[l] = p.height;
    req->x[l] = p.x;
    req->y[l] = p.y;
    TakeLayerDepths(req, l, source, l);
  }
  req->layerCount = count;
  return count > 0;
}

int NewCanvReqResizedDup(NewCanvReq* req, CanvData* source, int newWidth, int newHeight) {
  // Besides the new size, the source's sides are tested because they are the divisors below.
  if (!SideOk(newWidth) || !SideOk(newHeight) || source->width < 1 || source->height < 1) {
    NewCanvReqClear(req);
    return 0;
  }
  if (!NewCanvReqDuplicate(req, source)) return 0;
  // Replaces the kind that NewCanvReqDuplicate stored; source and resolution stay as it set them.
  req->kind = kNewCanvResizedDup;
  // 64-bit operands keep the products from overflowing: an offset of 80,000 times a new width of
  // 30,000 is 2,400,000,000, more than an int holds. Multiplying before dividing keeps the
  // fraction until the end. Going from width 200 to 50, a layer 3 wide gives 150 / 200 = 0 and is
  // raised to 1.
  const int64_t w = source->width, h = source->height;
  for (int l = 0; l < req->layerCount; ++l) {
    // A layer narrower than one new pixel keeps one column (or row).
    req->width[l] = static_cast<int>(std::max<int64_t>(1, newWidth * static_cast<int64_t>(req->width[l]) / w));
    req->height[l] = static_cast<int>(std::max<int64_t>(1, req->height[l] * static_cast<int64_t>(newHeight) / h));
    // Offsets may be negative and have no lower limit; the division truncates toward zero, so -3
    // scaled from 200 to 50 becomes 0.
    req->x[l] = static_cast<int>(req->x[l] * static_cast<int64_t>(newWidth) / w);
    req->y[l] = static_cast<int>(req->y[l] * static_cast<int64_t>(newHeight) / h);
  }
  return 1;
}

int NewCanvReqRotation(NewCanvReq* req, CanvData* source, float degrees) {
  // An exact 0 skips the duplication, and either refusal leaves a cleared request with no layers.
  if (degrees == 0.0f || !NewCanvReqDuplicate(req, source)) {
    NewCanvReqClear(req);
    return 0;
  }
  req->kind = kNewCanvRotation;
  req->angle = degrees;
  const int cx = source->width / 2, cy = source->height / 2;
  int originX = 0, originY = 0;
  for (int l = 0; l < req->layerCount; ++l) {
    int width = 0, height = 0;
    g_Dib.GetRotatedSize(source->planes[l][kPlaneColor].image, static_cast<int>(degrees), &width, &height);
    // Earlier layers may already have been rewritten when this one fails, so the whole request is
    // emptied rather than left half turned.
    if (!SideOk(width) || !SideOk(height)) {
      NewCanvReqClear(req);
      return 0;
    }
    // The layer's corners about the canvas centre, turned; the smallest x
    // and y are where the turned layer starts.
    const double left = req->x[l] - cx, top = req->y[l] - cy;
    // The far corners are the last pixels, hence the -1: a layer 100 wide starting at -50 ends at
    // 49.
    const double right = left + req->width[l] - 1, bottom = top + req->height[l] - 1;
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    int mx = 60000, my = 60000;
    for (const auto& c : corners) {
      int x, y;
      RotatePointDeg(c[0], c[1], &x, &y, degrees);
      mx = std::min(mx, x);
      my = std::min(my, y);
    }
    req->width[l] = width;
    req->height[l] = height;
    // Layer 0 has to be handled first, because its turned corner is the origin for the others. If
    // its smallest x is -25 and a later layer's is -10, that layer lands at x = 15.
    if (l == 0) {
      originX = mx;
      originY = my;
      req->x[0] = req->y[0] = 0;
    } else {
      req->x[l] = mx - originX;
      req->y[l] = my - originY;
    }
  }
  return 1;
}

bool CanvCropBox(const CanvData* canvas, CanvRect* box) {
  // The selection's edges may come in either order. On a canvas 100 wide, left 120 and right 40
  // give 40..99. With both edges left of the canvas, x1 stays negative while x0 is 0, and the
  // final test fails; the box has been written even then.
  const SelShape& sel = canvas->selShapes[kSelCommitted];
  box->x0 = std::max(std::min(sel.left, sel.right), 0);
  box->x1 = std::min(std::max(sel.left, sel.right), canvas->width - 1);
  box->y0 = std::max(std::min(sel.top, sel.bottom), 0);
  box->y1 = std::min(std::max(sel.top, sel.bottom), canvas->height - 1);
  return box->x0 <= box->x1 && box->y0 <= box->y1;
}

bool CanvCropLayerPart(const CanvData* canvas, int layer, const CanvRect& box, CanvRect* part) {
  const LayerBox l = CanvLayerBox(canvas, layer);
  // The comparison runs in 64 bits because a layer's far edge may exceed an int. After clipping to
  // the box the values fit again, and part is written only when the two meet.
  const int64_t x0 = std::max<int64_t>(l.x, box.x0), x1 = std::min<int64_t>(l.Right(), box.x1);
  const int64_t y0 = std::max<int64_t>(l.y, box.y0);
  const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(l.y) + l.height - 1, box.y1);
  if (x0 > x1 || y0 > y1) return false;
  *part = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
  return true;
}

int NewCanvReqCrop(NewCanvReq* req, CanvData* source) {
  StartFromSource(req, source, kNewCanvCrop);
  CanvRect box;
  if (!CanvCropBox(source, &box)) {
    NewCanvReqClear(req);
    return 0;
  }
  // Layers outside the box are left out, so the new layers stay
  // consecutive. The base layer covers the canvas, so it meets the box and
  // becomes the new canvas of the box's size at (0, 0); a base layer that
  // does not is no canvas to crop.
  const int count = CanvLayerCount(source);
  // Reads go by l and writes by n: if layer 1 of three is outside the box, layer 2 fills entry 1.
  int n = 0;
  for (int l = 0; l < count; ++l) {
    CanvRect part;
    if (!CanvCropLayerPart(source, l, box, &part)) {
      if (l > 0) continue;
      NewCanvReqClear(req);
      return 0;
    }
    // Both ends are inclusive, hence the +1. With a box of 10..59 and a layer covering -5..29, the
    // part is 10..29: width 20 at x = 0.
    req->width[n] = part.x1 - part.x0 + 1;
    req->height[n] = part.y1 - part.y0 + 1;
    req->x[n] = part.x0 - box.x0;
    req->y[n] = part.y0 - box.y0;
    TakeLayerDepths(req, n, source, l);
    ++n;
  }
  req->layerCount = n;
  return n > 0;
}
