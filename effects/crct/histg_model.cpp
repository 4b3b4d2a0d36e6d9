// Levels.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/vms/vms.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/histg_model.h"

// Holds the arithmetic of the levels dialog: counting a plane's levels, moving the black, mid and
// white handles, and remapping pixels by them. HistgMap defines the mapping for one level,
// HistgMapRow turns it into a table for a row, and HistgApply runs that over a preview image or
// over the canvas plane. Pixels are four bytes, of which the first three are blue, green and red.
void HistgResetLevels(HistgLevels* levels) {
  levels->black = 0;
  levels->mid = 128;
  levels->white = 255;
}

int HistgMap(const HistgLevels& l, int v) {
  if (v <= l.black) return 0;
  if (v >= l.white) return 255;
  // Each half is stretched by itself and meets at 127. With handles at 50, 100 and 200, level 75
  // gives 25 * 127 / 50 = 63 and level 150 gives 50 * 128 / 100 + 127 = 191. The minimum of 1
  // prevents a division by zero.
  const int hi = std::max(1, l.white - l.mid), lo = std::max(1, l.mid - l.black);
  const int n = v < l.mid ? (v - l.black) * 127 / lo : (v - l.mid) * 128 / hi + 127;
  return std::clamp(n, 0, 255);
}

int HistgLevelOf(int channel, const uint8_t* px) {
  switch (channel) {
    case kHistgRed: return px[2];
    case kHistgGreen: return px[1];
    case kHistgBlue: return px[0];
    // Brightness is the largest of the three colours, not their average.
    default: return std::max(px[0], std::max(px[1], px[2]));
  }
}

int32_t HistgCount(CanvData* canvas, int channel, int32_t counts[256]) {
  std::memset(counts, 0, 256 * sizeof(int32_t));
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (!plane->image) return 0;
  const int w = plane->width;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < plane->height; ++y) {
    // A row that cannot be read is left out of the counts.
    if (!g_LayerIo.PlaneReadRow(canvas, plane->y + y, plane->x, plane->x + w - 1, row.data())) continue;
    for (int i = 0; i < w; ++i) ++counts[HistgLevelOf(channel, &row[static_cast<size_t>(i) * 4])];
  }
  return *std::max_element(counts, counts + 256);
}

int HistgHitHandle(const HistgLevels& l, int x) {
  const int32_t v[3] = {l.black, l.mid, l.white};
  // Black is tested first, so it wins where handles overlap. A handle at level 128 stands at x =
  // 136 and is hit from 133 to 139.
  for (int k = 0; k < 3; ++k)
    if (std::abs(x - v[k] - 8) < 4) return k;
  return -1;
}

void HistgSetHandle(HistgLevels* l, int handle, int level) {
  level = std::clamp(level, 0, 255);
  switch (handle) {
    // Black stops 10 levels below mid: with mid at 128 it gets no further than 118.
    case kHistgBlack: l->black = std::min(std::min(level, 245), l->mid - 10); break;
    case kHistgMid:
      level = std::clamp(level, 10, 245);
      level = std::min(level, l->white - 10);
      // The distance from black is applied last, so it wins if there is no room for both gaps.
      l->mid = std::max(level, l->black + 10);
      break;
    case kHistgWhite: l->white = std::max(std::max(level, 10), l->mid + 10); break;
    default: break;
  }
}

void HistgDragEnd(HistgLevels* l, int handle, int d0, int d1) {
  if (handle != kHistgBlack && handle != kHistgWhite) return;
  if (d0 + d1 <= 0) return;
  // Mid keeps its share of the span. From 0, 128, 255, moving black to 118 gives (255 * 128 + 118
  // * 127) / 255 = 186.
  l->mid = (l->white * d0 + l->black * d1) / (d0 + d1);
}

void HistgMapRow(const HistgLevels& l, uint8_t* pixels, const uint8_t* weights, int count) {
  uint8_t map[256];
  for (int v = 0; v < 256; ++v) map[v] = static_cast<uint8_t>(HistgMap(l, v));
  for (int i = 0; i < count; ++i) {
    uint8_t* px = pixels + static_cast<size_t>(i) * 4;
    const int w = weights ? weights[i] : 255;
    for (int c = 0; c < 3; ++c) {
      const bool changes = l.channel == kHistgBrightness || (l.channel == kHistgRed && c == 2) ||
                           (l.channel == kHistgGreen && c == 1) || (l.channel == kHistgBlue && c == 0);
      // The fourth byte is left alone, and a single channel changes only its own byte.
      if (changes) px[c] = CrctBlend(w, px[c], map[px[c]]);
    }
  }
}

int HistgApply(int target, const HistgLevels& levels, CanvData* canvas, c_Vms* source, c_Vms* preview) {
  // The lambda captures nothing so that it can be passed as a plain function; the levels reach it
  // through the pointer.
  if (target == 0)
    return CrctMapImage(
        source, preview,
        [](const void* l, uint8_t* row, int n) { HistgMapRow(*static_cast<const HistgLevels*>(l), row, nullptr, n); },
        &levels);
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  if (!plane->image) return 0;
  const int w = plane->width;
  const size_t n = static_cast<size_t>(w);
  std::vector<uint8_t> row(n * 4), selection(n), weights(n);
  for (int y = 0; y < plane->height; ++y) {
    const int cy = plane->y + y;
    if (!g_LayerIo.PlaneReadRow(canvas, cy, plane->x, plane->x + w - 1, row.data())) continue;
    SelMaskReadRow(canvas, cy, plane->x, plane->x + w - 1, selection.data());
    // Selection and opacity weight the change on the canvas, whereas the preview passes no weights
    // and uses 255 throughout.
    CrctWeightRow(selection.data(), nullptr, nullptr, g_AppState.paint.opacity, w, weights.data());
    HistgMapRow(levels, row.data(), weights.data(), w);
    g_LayerIo.PlaneWriteRow(canvas, cy, plane->x, plane->x + w - 1, row.data());
  }
  return 1;
}
