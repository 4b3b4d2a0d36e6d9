#include "tools/stroke/pen_blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/doc/layer_io.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/base/color_models.h"
#include "tools/stroke/paint_rand.h"
#include "tools/stroke/row_scratch.h"

namespace {

constexpr size_t kInlinePixels = 1024;

inline int Sum(int a, int b) { return std::min(255, a + b); }


bool AnyLock() {
  const AppState& app = g_AppState;
  return !(app.channelMayChange[0] == 1 && app.channelMayChange[1] == 1 && app.channelMayChange[2] == 1);
}

// The locked channels of the source take the destination's: red, green
// and blue for the three flags in the RGB mode, hue, saturation and value
// (hue on the 0..255 scale) in the HSV mode.
void ApplyLocks(const uint8_t* d, uint8_t* s) {
  const AppState& app = g_AppState;
  const int32_t* may = app.channelMayChange;
  if (app.channelLockMode == 1) {
    int sh, ss, sv, dh, ds, dv;
    RgbToHsv(s[2], s[1], s[0], &sh, &ss, &sv, 1);
    RgbToHsv(d[2], d[1], d[0], &dh, &ds, &dv, 1);
    if (may[0] != 1) sh = dh;
    if (may[1] != 1) ss = ds;
    if (may[2] != 1) sv = dv;
    int r, g, b;
    HsvToRgb(sh, ss, sv, &r, &g, &b, 1);
    s[0] = static_cast<uint8_t>(b);
    s[1] = static_cast<uint8_t>(g);
    s[2] = static_cast<uint8_t>(r);
    return;
  }
  if (may[0] != 1) s[2] = d[2];
  if (may[1] != 1) s[1] = d[1];
  if (may[2] != 1) s[0] = d[0];
}

// The colours of count source pixels over the destination's, each
// destination keeping its fourth byte.
void CopyColours(const uint8_t* source, uint8_t* dest, int count) {
  for (int k = 0; k < count; ++k) {
    uint32_t s, d;
    std::memcpy(&s, source + static_cast<size_t>(k) * 4, 4);
    std::memcpy(&d, dest + static_cast<size_t>(k) * 4, 4);
    d = (d & 0xFF000000u) | (s & 0x00FFFFFFu);
    std::memcpy(dest + static_cast<size_t>(k) * 4, &d, 4);
  }
}

}  // namespace

void PenAddProtect(CanvData* canvas, int y, int x0, int x1, uint8_t* maskRow) {
  const int plane = canvas->curPlane;
  if (x1 < x0 || !PlaneIndexValid(plane) || PlaneNumberOf(plane) != kPlaneColor) return;
  const size_t n = static_cast<size_t>(x1 - x0 + 1);
  RowScratch<kInlinePixels> protect(n);
  std::fill_n(protect.data(), n, 0);
  g_LayerIo.LayerGetProtectRow(canvas, y, x0, x1, protect.data(), PlaneIndexOf(PlaneLayerOf(plane), 0));
  for (size_t i = 0; i < n; ++i) maskRow[i] |= protect[i];
}

int PenKeepToCanvas(const CanvData* canvas, int y, int x0, int x1, uint8_t* maskRow) {
  if (!canvas || x1 < x0 || y < 0 || y > canvas->height - 1 || x1 < 0 || x0 > canvas->width - 1) return 0;
  const size_t n = static_cast<size_t>(static_cast<int64_t>(x1) - x0 + 1);
  const size_t before = static_cast<size_t>(std::max(0, -x0));
  const size_t upTo = static_cast<size_t>(static_cast<int64_t>(canvas->width) - x0);
  std::fill_n(maskRow, std::min(before, n), 255);
  if (upTo < n) std::fill(maskRow + upTo, maskRow + n, 255);
  return 1;
}

int PenApplyRow(CanvData* canvas, const uint8_t* colourRow, const uint8_t* weightRow, const uint8_t* alphaRow,
                uint8_t* maskRow, int kind, int y, int x0, int x1, int addProtect) {
  if (!canvas || x1 < x0) return 0;
  if (addProtect) PenAddProtect(canvas, y, x0, x1, maskRow);
  return PenBlendRow(canvas, colourRow, weightRow, alphaRow, maskRow, kind, y, x0, x1);
}

int PenBlendRow(CanvData* canvas, const uint8_t* colourRow, const uint8_t* weightRow, const uint8_t* alphaRow,
                const uint8_t* maskRow, int kind, int y, int x0, int x1) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (!plane->image) return 0;
  const int left = plane->x, top = plane->y;
  const int right = left + plane->width - 1, bottom = top + plane->height - 1;
  if (x0 > right || y < top || y > bottom || x1 < left || x1 < x0) return 0;
  // Only the part of the span on the plane is read and written.
  const int cx0 = std::max(x0, left), cx1 = std::min(x1, right);
  const int skip = cx0 - x0, n = cx1 - cx0 + 1;

  RowScratch<kInlinePixels * 4> dest(static_cast<size_t>(n) * 4);
  RowScratch<kInlinePixels> alpha(static_cast<size_t>(n));
  g_LayerIo.PlaneReadRow(canvas, y, cx0, cx1, dest.data());

  const int layer = PlaneLayerOf(canvas->curPlane);
  const bool locked = AnyLock();
  const bool alphaUpdate = PlaneNumberOf(canvas->curPlane) == kPlaneColor && canvas->planes[layer][kPlaneAlpha].image &&
                           kind != kSrcKeepAlpha && !g_AppState.noAlphaUpdate && !locked;
  if (alphaUpdate) g_LayerIo.LayerReadPlaneRow(canvas, y, cx0, cx1, alpha.data(), kPlaneAlpha);

  const PaintState& paint = g_AppState.paint;
  const uint8_t* byOpacity = MulTable[std::clamp(paint.opacity, 0, 255)];
  const int density = std::clamp(paint.density, 0, 255);
  const bool paintKind = alphaUpdate && kind == kSrcPaint;
  // A pixel of full weight (e = 255) takes the source colour as it stands,
  // and the source alpha, or full opacity for paint: so the blends below
  // give. At full opacity and density and without locks, every pixel of a
  // run of full weights and no mask has it, and the run is copied whole.
  const bool copyRuns = byOpacity == MulTable[255] && density == 255 && !locked;
  auto fullWeight = [&](int k) { return weightRow[skip + k] == 255 && maskRow[skip + k] == 0; };
  for (int k = 0; k < n; ++k) {
    const int i = skip + k;
    if (copyRuns && fullWeight(k)) {
      int end = k + 1;
      while (end < n && fullWeight(end)) ++end;
      CopyColours(colourRow + static_cast<size_t>(i) * 4, &dest[static_cast<size_t>(k) * 4], end - k);
      if (paintKind)
        std::fill_n(&alpha[k], end - k, 255);
      else if (alphaUpdate)
        std::copy_n(alphaRow + i, end - k, &alpha[k]);
      k = end - 1;
      continue;
    }
    int w = byOpacity[weightRow[i]];
    if (w > 0 && density < 255 && PaintRand() % 255 > density) w = 0;
    const int e = MulTable[w][255 - maskRow[i]];
    uint8_t* d = &dest[static_cast<size_t>(k) * 4];
    // A pixel of no weight keeps its colour and alpha, also a fully
    // transparent one: its colour shows again once its alpha is raised.
    if (e == 0) continue;
    uint8_t s[3] = {colourRow[i * 4], colourRow[i * 4 + 1], colourRow[i * 4 + 2]};
    if (locked) ApplyLocks(d, s);
    const uint8_t* byE = MulTable[e];
    const uint8_t* byRest = MulTable[255 - e];
    if (paintKind) {
      const int a = alpha[k];
      for (int c = 0; c < 3; ++c) {
        // The destination counts in proportion to its opacity, so paint on
        // transparent pixels takes the source colour without a dark fringe.
        const int t = (a * d[c] + e * s[c]) / (a + e);
        d[c] = static_cast<uint8_t>(Sum(byRest[t], byE[s[c]]));
      }
      alpha[k] = static_cast<uint8_t>(Sum(byRest[a], e));
      continue;
    }
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(Sum(byRest[d[c]], byE[s[c]]));
    if (alphaUpdate) alpha[k] = static_cast<uint8_t>(Sum(byE[alphaRow[i]], byRest[alpha[k]]));
  }
  if (alphaUpdate) g_LayerIo.LayerWritePlaneRow(canvas, y, cx0, cx1, alpha.data(), kPlaneAlpha);
  g_LayerIo.PlaneWriteRow(canvas, y, cx0, cx1, dest.data());
  return 1;
}
