/*
 * Lays single dabs and lines of dabs on the current plane. PenDab tests a point's distance from
 * the last dab, shifts the tip by the point's fraction and, row by row, takes colours and mask
 * from PenSrcRow and hands them with the tip weights to PenApplyRow; with restore set,
 * PenDabRestore takes the rows from the snapshot instead. PaintLine steps along a segment through
 * PenDab and joins the reported boxes. The last centre outlives a stroke, so each stroke has to
 * raise its first flag, or its opening dab is measured against the stroke before.
 */
#include "tools/stroke/pen_dab.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "tools/input/input.h"
#include "tools/stroke/paint_host.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/pen_src.h"
#include "tools/tip/tip.h"

int32_t SkipNearDabs = 0;

namespace {

// The centre of the previous dab of the running stroke.
double g_lastX = 0.0, g_lastY = 0.0;

PaintState& Paint() { return g_AppState.paint; }

void Report(const PaintBox& box, int* left, int* top, int* right, int* bottom) {
  if (left) *left = box.left;
  if (top) *top = box.top;
  if (right) *right = box.right;
  if (bottom) *bottom = box.bottom;
}

// The integer part of a dab position: 0.0 gives -1 with the fraction 1.0,
// which lays the same weights as 0 with the fraction 0.
int DabFloor(double v) { return static_cast<int>(v > 0 ? v : v - 1.0); }

// The tip of one dab.
struct DabTip {
  int w = 0, h = 0;
  std::vector<uint8_t> high, low;
  bool Load() {
    PenTipDims(&w, &h);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    high.assign(n, 0);
    low.assign(n, 0);
    return PenTipImage(high.data(), low.data(), n, &w, &h) != 0;
  }
};

void WaitForDab() {
  const int delay = Paint().dabDelay;
  if (delay > 0) g_Input.Wait(static_cast<uint32_t>(delay));
}

}  // namespace

// A tip of size 100 gives a spacing of 5 and a line step of 12.5. The floor of 1 also keeps
// PaintLine's loops advancing for a tiny tip.
double PaintSpacing() { return std::max(1.0, 0.05 * PenTipSize()); }
double PaintLineStep() { return std::max(1.0, 0.125 * PenTipSize()); }

void PaintBegin(CanvData*, int) {}
void PaintEnd(CanvData*) {}

void PenDabRestore(CanvData* canvas, void* dc, int ix, int iy, int* left, int* top, int* right, int* bottom) {
  DabTip tip;
  if (!tip.Load() || tip.w < 1 || tip.h < 1) {
    Report({ix, iy, ix, iy}, left, top, right, bottom);
    return;
  }
  const PaintState& p = Paint();
  const int x0 = ix - tip.w / 2, y0 = iy - tip.h / 2;
  const size_t n = static_cast<size_t>(tip.w);
  std::vector<uint8_t> colour(n * 4), alpha(n), mask(n), plane(n * 4);
  c_Vms* snapshot = p.snapshotImage;
  c_Vms* snapshotAlpha = p.snapshotAlpha;
  for (int j = 0; j < tip.h; ++j) {
    const int y = y0 + j;
    // White with alpha 0 wherever the snapshot has nothing.
    std::fill(colour.begin(), colour.end(), 255);
    std::fill(alpha.begin(), alpha.end(), 0);
    std::fill(mask.begin(), mask.end(), 0);
    const int sy = y - p.snapshotY, sx = x0 - p.snapshotX;
    if (snapshot && snapshot->bits == 32) {
      g_Vms.VmsReadRow(snapshot, sy, sx, sx + tip.w - 1, colour.data());
    } else if (snapshot && snapshot->bits == 8) {
      // The snapshot of a mask plane: its value as grey.
      std::fill(plane.begin(), plane.begin() + n, 255);
      g_Vms.VmsReadRow(snapshot, sy, sx, sx + tip.w - 1, plane.data());
      for (size_t i = 0; i < n; ++i) std::fill_n(&colour[i * 4], 4, plane[i]);
    }
    // Without an alpha snapshot the row stays 0, and kSrcAlphaMove then moves the layer toward
    // transparent under the tip.
    if (snapshotAlpha && snapshotAlpha->bits == 8) g_Vms.VmsReadRow(snapshotAlpha, sy, sx, sx + tip.w - 1, alpha.data());
    if (!PenKeepToCanvas(canvas, y, x0, x0 + tip.w - 1, mask.data())) continue;
    // The protect row is asked for here because this path does not pass through PenSrcRow, which
    // adds it for PenDab.
    PenApplyRow(canvas, colour.data(), &tip.high[static_cast<size_t>(j) * tip.w], alpha.data(), mask.data(),
                kSrcAlphaMove, y, x0, x0 + tip.w - 1, 1);
  }
  const PaintBox box{x0, y0, x0 + tip.w, y0 + tip.h};
  if (dc) PaintHostGet()->redraw(canvas, dc, box.left, box.top, box.right, box.bottom);
  Report(box, left, top, right, bottom);
}

void PenDab(CanvData* canvas, void* dc, double x, double y, int restore, int* left, int* top, int* right, int* bottom,
            double spacing, int* first) {
  if (first && *first) {
    *first = 0;
  } else if (std::hypot(x - g_lastX, y - g_lastY) < spacing) {
    const int tx = static_cast<int>(x), ty = static_cast<int>(y);
    Report({tx, ty, tx, ty}, left, top, right, bottom);
    if (SkipNearDabs) return;
  }
  // Updated only past the skip, so distances run from the last dab laid: with SkipNearDabs set, a
  // spacing of 5 and points at 0, 3 and 6, the one at 3 is dropped and the one at 6 is painted.
  g_lastX = x;
  g_lastY = y;
  const int ix = DabFloor(x), iy = DabFloor(y);
  WaitForDab();
  if (restore) {
    PenDabRestore(canvas, dc, ix, iy, left, top, right, bottom);
    return;
  }
  DabTip tip;
  if (!tip.Load() || tip.w < 1 || tip.h < 1) {
    Report({ix, iy, ix, iy}, left, top, right, bottom);
    return;
  }
  const int w = tip.w, h = tip.h;
  // At x = 100.25 ix is 100 and fx 63, so a lone tip pixel of 255 weighs about 192 in its own
  // column and 63 in the next. A tip 5 wide therefore needs 6 columns, 98 to 103, and likewise one
  // extra row.
  const int fx = static_cast<int>((x - ix) * 255), fy = static_cast<int>((y - iy) * 255);
  const int dabLeft = ix + 1 - (w + 1) / 2, dabTop = iy + 1 - (h + 1) / 2;
  const size_t n = static_cast<size_t>(w) + 1;
  std::vector<uint8_t> colour(n * 4), alpha(n), mask(n), weight(n), above(n, 0), here(n);
  // The tip shifted right and down by the fractions, bilinearly; the tip's
  // pixels beyond its edges weigh 0. The product table is symmetric, so a
  // fraction's row serves every tip value.
  const uint8_t* keepX = MulTable[255 - fx];
  const uint8_t* takeX = MulTable[fx];
  const uint8_t* keepY = MulTable[255 - fy];
  const uint8_t* takeY = MulTable[fy];
  for (int j = 0; j <= h; ++j) {
    if (j < h) {
      const uint8_t* t = &tip.high[static_cast<size_t>(j) * w];
      here[0] = keepX[t[0]];
      for (int i = 1; i < w; ++i) here[i] = static_cast<uint8_t>(std::min(255, keepX[t[i]] + takeX[t[i - 1]]));
      here[w] = takeX[t[w - 1]];
    } else {
      std::fill(here.begin(), here.end(), 0);
    }
    for (int i = 0; i <= w; ++i) weight[i] = static_cast<uint8_t>(std::min(255, keepY[here[i]] + takeY[above[i]]));
    // Has to come before the source can refuse the row: the next row still needs this one as its
    // upper neighbour.
    above.swap(here);
    int kind = kSrcPaint;
    const int row = dabTop + j;
    if (!PenSrcRow(canvas, colour.data(), alpha.data(), mask.data(), row, dabLeft, dabLeft + w, dabLeft, dabTop,
                   dabLeft + w, dabTop + h, &kind))
      continue;
    // Comes after PenSrcRow, whose sources overwrite the mask. The result can be ignored, as
    // PenSrcRow has already refused rows and spans off the canvas.
    PenKeepToCanvas(canvas, row, dabLeft, dabLeft + w, mask.data());
    PenApplyRow(canvas, colour.data(), weight.data(), alpha.data(), mask.data(), kind, row, dabLeft, dabLeft + w, 0);
  }
  const PaintBox box{dabLeft, dabTop, dabLeft + w + 1, dabTop + h + 1};
  if (dc) PaintHostGet()->redraw(canvas, dc, box.left, box.top, box.right, box.bottom);
  Report(box, left, top, right, bottom);
}

void PaintLine(CanvData* canvas, void* dc, double x0, double y0, double x1, double y1, int continuing, int restore,
               int* left, int* top, int* right, int* bottom, int repaint, double spacing, int* first) {
  const double step = PaintLineStep();
  // Inverted at the start, so a line that lays no dab, such as one of no length, fails the test
  // before the redraw.
  PaintBox all{999999, 999999, 0, 0};
  auto dab = [&](double x, double y) {
    PaintBox box{0, 0, 0, 0};
    PenDab(canvas, dc, x, y, restore, &box.left, &box.top, &box.right, &box.bottom, spacing, first);
    all.left = std::min(all.left, box.left);
    all.top = std::min(all.top, box.top);
    all.right = std::max(all.right, box.right);
    all.bottom = std::max(all.bottom, box.bottom);
    ++Paint().dabCounter;
  };
  const bool alongX = std::abs(static_cast<long long>(10 * x0 - 10 * x1)) > std::abs(static_cast<long long>(10 * y0 - 10 * y1));
  // Along the major axis a, the other coordinate b follows; the end point is
  // never dabbed, so the next segment, which starts there, does not repeat it.
  const double a0 = alongX ? x0 : y0, b0 = alongX ? y0 : x0;
  double a1 = alongX ? x1 : y1;
  const double b1 = alongX ? y1 : x1;
  // Taken before a1 is shortened, so the slope stays that of the full line. It is zero only when
  // a1 equals a0, and then neither loop runs and nothing is divided by it.
  const double span = a1 - a0;
  auto at = [&](double a) {
    const double b = b0 + (a - a0) * (b1 - b0) / span;
    if (alongX) dab(a, b);
    else dab(b, a);
  };
  if (a1 > a0) {
    // Keeps the last dab off the start of the next segment: from 0 to 5.2 in steps of 1, the end
    // moves to 4.7 and the dabs stop at 4 instead of 5.
    if (!continuing && a1 - a0 > 1.5) a1 -= 0.5;
    for (double cur = a0; cur < a1; cur += step) at(cur);
  } else {
    if (!continuing && a0 - a1 > 1.5) a1 += 0.5;
    for (double cur = a0; cur > a1; cur -= step) at(cur);
  }
  if (repaint && all.left <= all.right) PaintHostGet()->redraw(canvas, dc, all.left, all.top, all.right, all.bottom);
  Report(all, left, top, right, bottom);
}
