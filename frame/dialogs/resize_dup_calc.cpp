#include "frame/dialogs/resize_dup_calc.h"

#include <algorithm>

namespace {

int Side(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 1, kResizeSideMax)); }

// The other side of `side` in the source's proportion (other / own), and
// back when that side had to be held at a bound: the pair keeps the aspect
// as far as the bounds allow.
void Follow(int64_t own, int64_t other, int* first, int* second) {
  const int64_t wanted = other * *first / own;
  *second = Side(wanted);
  if (wanted > kResizeSideMax) *first = Side(own * *second / other);
}

}  // namespace

ResizeDupValues ResizeDupOpen(int sourceWidth, int sourceHeight, int keepAspect, int ratio) {
  ResizeDupValues v = {};
  v.sourceWidth = std::max(sourceWidth, 1);
  v.sourceHeight = std::max(sourceHeight, 1);
  v.width = Side(v.sourceWidth);
  v.height = Side(v.sourceHeight);
  v.keepAspect = keepAspect ? 1 : 0;
  v.ratio = std::clamp(ratio, 0, kResizeRatioMax);
  return v;
}

void ResizeDupSetWidth(ResizeDupValues* v, int width) {
  v->width = Side(width);
  if (!v->keepAspect) return;
  Follow(v->sourceWidth, v->sourceHeight, &v->width, &v->height);
  v->ratio = static_cast<int>(static_cast<int64_t>(v->width) * 100 / v->sourceWidth);
}

void ResizeDupSetHeight(ResizeDupValues* v, int height) {
  v->height = Side(height);
  if (!v->keepAspect) return;
  Follow(v->sourceHeight, v->sourceWidth, &v->height, &v->width);
  v->ratio = static_cast<int>(static_cast<int64_t>(v->height) * 100 / v->sourceHeight);
}

void ResizeDupSetRatio(ResizeDupValues* v, int ratio) {
  v->ratio = std::clamp(ratio, 1, kResizeRatioMax);
  const int64_t w = static_cast<int64_t>(v->ratio) * v->sourceWidth / 100;
  const int64_t h = static_cast<int64_t>(v->ratio) * v->sourceHeight / 100;
  if (w <= kResizeSideMax && h <= kResizeSideMax) {
    v->width = Side(w);
    v->height = Side(h);
  } else if (w >= h) {
    // The longer side is held at the bound; the other keeps the aspect.
    v->width = kResizeSideMax;
    v->height = Side(static_cast<int64_t>(v->sourceHeight) * kResizeSideMax / v->sourceWidth);
  } else {
    v->height = kResizeSideMax;
    v->width = Side(static_cast<int64_t>(v->sourceWidth) * kResizeSideMax / v->sourceHeight);
  }
}

void ResizeDupSetKeep(ResizeDupValues* v, bool keep) {
  v->keepAspect = keep ? 1 : 0;
  if (keep) ResizeDupSetWidth(v, v->width);
}
