// The trimming panel's rectangle.
#include "effects/geometry/trim_model.h"

#include <algorithm>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/composite.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "tools/select/sel_commit.h"
#include "tools/select/sel_manager.h"

// Computes the trimming rectangle, keeps its corners in order and turns it into a selection or a
// preview image. The dialog starts from TrimWhole and TrimInitial, asks TrimRange for limits
// before it changes a corner through TrimValue, and hands the result to TrimCommit and
// TrimViewImage. Corners are inclusive, so a width is end - start + 1.
TrimRect TrimWhole(const CanvData* canvas) { return TrimRect{0, 0, canvas->width - 1, canvas->height - 1}; }

// The shape's box is returned as it is, not clamped to the canvas.
TrimRect TrimInitial(const CanvData* canvas) {
  const SelShape& s = canvas->selShapes[kSelWorking];
  if (s.kind == kSelKindNone) return TrimWhole(canvas);
  return TrimRect{s.left, s.top, s.right, s.bottom};
}

// The pointer leads into the caller's rectangle, so a write through it changes that corner at
// once.
int32_t* TrimValue(TrimRect* rect, int corner) {
  switch (corner) {
    case kTrimStartX: return &rect->startX;
    case kTrimStartY: return &rect->startY;
    case kTrimEndX: return &rect->endX;
    default: return &rect->endY;
  }
}

// For x from 20 to 60 on a width of 100, startX may be 0..59 and endX 21..99. On a width of 1 both
// ranges shrink to 0..0.
void TrimRange(const TrimRect& rect, int corner, int width, int height, int* max, int* min) {
  switch (corner) {
    case kTrimStartX: *min = 0, *max = std::max(0, rect.endX - 1); break;
    case kTrimStartY: *min = 0, *max = std::max(0, rect.endY - 1); break;
    case kTrimEndX: *max = width - 1, *min = std::min(rect.startX + 1, width - 1); break;
    default: *max = height - 1, *min = std::min(rect.startY + 1, height - 1); break;
  }
}

// std::clamp needs a lower bound not above the upper one, hence the inner max. With endX at 60, a
// startX of 80 becomes 59.
void TrimSet(TrimRect* rect, int corner, int value, int width, int height) {
  int max, min;
  TrimRange(*rect, corner, width, height, &max, &min);
  *TrimValue(rect, corner) = std::clamp(value, min, std::max(min, max));
}

// The casts restore the sign: 0xFFFB0003 gives x = 3 and y = -5.
void TrimPointOf(uint32_t packed, int* x, int* y) {
  *x = static_cast<int16_t>(packed & 0xFFFF);
  *y = static_cast<int16_t>(packed >> 16);
}

void TrimCommit(CanvData* canvas, const TrimRect& rect, int repaint) {
  // Must run before the assignments below, while the working shape still has its old corners.
  SelXorDraw(canvas, 1);
  SelShape& s = canvas->selShapes[kSelWorking];
  s.kind = kSelKindRect;
  s.left = rect.startX;
  s.top = rect.startY;
  s.right = rect.endX;
  s.bottom = rect.endY;
  s.count = 0;
  SelCommit(canvas, repaint);
}

c_Vms* TrimViewImage(CanvData* canvas, const TrimRect& rect, int maxWidth, int maxHeight) {
  // 64-bit, so that extreme corners cannot overflow the difference.
  const int64_t rw = int64_t(rect.endX) - rect.startX + 1, rh = int64_t(rect.endY) - rect.startY + 1;
  if (!canvas || rw <= 0 || rh <= 0 || rw > INT32_MAX || rh > INT32_MAX) return nullptr;
  // Only the pixels the view shows are composited: a large rectangle is
  // sampled at the nearest pixel of each shown one.
  int w = 1, h = 1;
  g_Dib.FitSize(static_cast<int>(rw), static_cast<int>(rh), std::max(1, maxWidth), std::max(1, maxHeight), &w, &h, 0);
  c_Vms* image = g_Vms.VmsCreate(w, h, 24, 255, 1);
  if (!image) return nullptr;
  std::vector<int> columns(static_cast<size_t>(w));
  // With startX 10, rw 400 and w 100, the columns are 10, 14, 18 and so on up to 406, inside the
  // rectangle's last column 409.
  for (int i = 0; i < w; ++i) columns[static_cast<size_t>(i)] = static_cast<int>(rect.startX + int64_t(i) * rw / w);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  c_ShownColumns shown(canvas, columns.data(), w);
  for (int j = 0; j < h; ++j) {
    const int y = static_cast<int>(rect.startY + int64_t(j) * rh / h);
    const int next = j + 1 < h ? static_cast<int>(rect.startY + int64_t(j + 1) * rh / h) : -1;
    // A row that is not composited keeps the fill the image was created with.
    if (!shown.Composite(y, row.data(), 0, next)) continue;
    g_Vms.VmsWriteRow(image, j, 0, w - 1, row.data());
  }
  return image;
}
