// The zoom maps: cached image-to-view and view-to-image conversions.
//
// Each first-pixel entry ("the first image x that shows at view v", "the first
// view x that shows image x") is found by walking the forward conversion once
// over its whole range and keeping the first hit of every target, so building
// costs one step per pixel instead of a search per entry.
#include <algorithm>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"

namespace {

// The part of a map that its index range can reach.
int LastIndex(int last) { return std::min(last, kZoomMapSize - 1); }

// map[k] := first i in 0..count - 1 with forward(i) == k, for k in 0..last;
// every other entry := none.
template <typename F>
void FirstHits(int32_t* map, int count, int last, int none, F forward) {
  std::fill(map, map + kZoomMapSize, none);
  last = LastIndex(last);
  for (int i = 0; i < count; ++i) {
    const int k = forward(i);
    if (k > last) break;  // the forward conversion never decreases
    if (k >= 0 && map[k] == none) map[k] = i;
  }
}

// map[i] := forward(i) for i in 0..last; every other entry := rest.
template <typename F>
void Direct(int32_t* map, int last, int rest, F forward) {
  std::fill(map, map + kZoomMapSize, rest);
  last = LastIndex(last);
  for (int i = 0; i <= last; ++i) map[i] = forward(i);
}

// One axis: size image pixels, zoomed view pixels.
template <typename ImageToView, typename ViewToImage>
void BuildAxis(double zoom, int size, int zoomed, int32_t* viewToImage, int32_t* imageToView,
               ImageToView shrink, ViewToImage grow) {
  if (zoom < 100.0) {
    FirstHits(viewToImage, size, zoomed, size, shrink);
    Direct(imageToView, size, zoomed, shrink);
  } else {
    std::fill(viewToImage, viewToImage + kZoomMapSize, size);
    if (zoom == 100.0)
      Direct(imageToView, size, zoomed, [](int x) { return x; });
    else
      FirstHits(imageToView, zoomed, size, zoomed, grow);
  }
}

}  // namespace

void CanvBuildZoomMaps(CanvData* canvas) {
  const double zoom = canvas->zoom;
  // Below 100 per cent the image-to-view conversion is a formula, above it the
  // view-to-image one; those forms never search.
  BuildAxis(
      zoom, canvas->width, CanvGetZoomedWidth(canvas), canvas->zoomMaps[kZoomViewToImageX],
      canvas->zoomMaps[kZoomImageToViewX], [canvas](int x) { return CanvCalcImageToViewX(canvas, x); },
      [canvas](int v) { return CanvCalcViewToImageX(canvas, v); });
  BuildAxis(
      zoom, canvas->height, CanvGetZoomedHeight(canvas), canvas->zoomMaps[kZoomViewToImageY],
      canvas->zoomMaps[kZoomImageToViewY], [canvas](int y) { return CanvCalcImageToViewY(canvas, y); },
      [canvas](int v) { return CanvCalcViewToImageY(canvas, v); });
}
