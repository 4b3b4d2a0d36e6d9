// The overview, the region rectangle and the region images.
#include "effects/crct/overview_model.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"

// Converts between overview pixels, in which the user drags, and plane pixels, from which the
// region is cut. PreviewRegionFrame scales a plane size down to the overview, PreviewRegionClamp
// limits the dragged offset, and PreviewRegionBuild scales that offset back up and copies the
// pixels there. Divisions truncate, and an image that fails to be made stays null for the caller
// to test.
c_Vms* PreviewOverviewBuild(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight) {
  PreviewImages fitted{};
  PreviewFitBuild(canvas, planeIndex, maxWidth, maxHeight, &fitted);
  c_Vms* overview = fitted.source ? fitted.preview : nullptr;
  // The overview now belongs to the caller; clearing the field keeps PreviewFree from freeing it
  // with the rest.
  if (overview) fitted.preview = nullptr;
  PreviewFree(&fitted);
  return overview;
}

RegionFrame PreviewRegionFrame(int gw, int gh, int ow, int oh, int pw, int ph) {
  if (pw <= 0 || ph <= 0) return {0, 0};
  // The products are 64-bit so that large planes do not overflow. A region 270 wide of a plane
  // 1000 wide on an overview of 288 gives 270 * 288 / 1000 = 77.
  return {static_cast<int>(int64_t(gw) * ow / pw), static_cast<int>(int64_t(gh) * oh / ph)};
}

// With an overview of 288 and a frame of 77, x ends at 210. A frame as wide as the overview gives
// a limit of -1, and the outer max turns that into 0.
void PreviewRegionClamp(int* x, int* y, const RegionFrame& frame, int ow, int oh) {
  *x = std::max(0, std::min(*x, ow - frame.width - 1));
  *y = std::max(0, std::min(*y, oh - frame.height - 1));
}

namespace {

// Row y of the image from column x0 into count pixels of the buffer (4
// bytes each, or 1 for an 8-bit image), leaving the parts outside alone.
void ReadClipped(c_Vms* image, int y, int x0, int count, uint8_t* buffer) {
  if (y < 0 || y >= image->height) return;
  // For x0 = -3, count = 10 and an image 5 wide, first is 0 and last is 4; the pixels land from
  // buffer position 3, and the other positions keep their fill.
  const int first = std::max(x0, 0), last = std::min(x0 + count, image->width) - 1;
  if (first > last) return;
  const int bytes = image->bits == 8 ? 1 : 4;
  g_Vms.VmsReadRow(image, y, first, last, buffer + static_cast<size_t>(first - x0) * bytes);
}

}  // namespace

void PreviewRegionBuild(CanvData* canvas, int planeIndex, c_Vms* sourceCopy, int rx, int ry, int ow, int oh,
                        int boxWidth, int boxHeight, PreviewImages* images) {
  // Freed before the checks, so every early return leaves no stale image behind. No worker may be
  // reading the old ones at this point.
  PreviewFree(images);
  if (!canvas || !sourceCopy || !PlaneIndexValid(planeIndex) || ow <= 0 || oh <= 0) return;
  const int pw = sourceCopy->width, ph = sourceCopy->height;
  const int gw = std::min(boxWidth, pw), gh = std::min(boxHeight, ph);
  if (gw <= 0 || gh <= 0) return;
  // Offset 210 on an overview of 288 for a plane of 1000 becomes column 729.
  const int ox = static_cast<int>(int64_t(rx) * pw / ow), oy = static_cast<int>(int64_t(ry) * ph / oh);
  const size_t n = static_cast<size_t>(gw);
  std::vector<uint8_t> row(n * 4), grey(n), alpha(n);
  c_Vms* alphaImage = nullptr;
  if (planeIndex % kPlanesPerLayer == 0) alphaImage = CanvPlane(canvas, planeIndex + 1)->image;
  if (alphaImage) {
    images->alpha = g_Vms.VmsCreate(gw, gh, 8, 255, 1);
    // Returns before the preview exists, so a region whose alpha failed is not shown as if it were
    // opaque.
    if (!images->alpha) return;
    for (int y = 0; y < gh; ++y) {
      // Refilled for every row, since ReadClipped leaves outside pixels untouched and they would
      // otherwise repeat the row before.
      std::fill(alpha.begin(), alpha.end(), uint8_t{255});
      ReadClipped(alphaImage, oy + y, ox, gw, alpha.data());
      g_Vms.VmsWriteRow(images->alpha, y, 0, gw - 1, alpha.data());
    }
  }
  images->preview = g_Vms.VmsCreate(gw, gh, 24, 255, 1);
  if (!images->preview) return;
  for (int y = 0; y < gh; ++y) {
    std::fill(row.begin(), row.end(), uint8_t{255});
    if (sourceCopy->bits == 8) {
      std::fill(grey.begin(), grey.end(), uint8_t{255});
      ReadClipped(sourceCopy, oy + y, ox, gw, grey.data());
      for (size_t i = 0; i < n; ++i) std::memset(&row[i * 4], grey[i], 4);
    } else {
      ReadClipped(sourceCopy, oy + y, ox, gw, row.data());
    }
    if (images->alpha) {
      g_Vms.VmsReadRow(images->alpha, y, 0, gw - 1, alpha.data());
      PreviewCompositeRow(row.data(), alpha.data(), gw);
    }
    g_Vms.VmsWriteRow(images->preview, y, 0, gw - 1, row.data());
  }
  // Copied after compositing, so the worker starts from the same pixels that the panel shows
  // uncorrected.
  images->source = PreviewCopy32(images->preview);
}
